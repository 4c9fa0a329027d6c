// mkarc: packs a directory into an archive the engine reads in place of the directory.
//
//   mkarc [-k pack|ex|dx] [-s] <directory> <archive.dat>
//
// Every file under the directory becomes an entry named by its path below it, with "\"
// between directories and in Shift-JIS (so data/images packed as data/images.dat finds
// data/images/a.bmp as the entry a.bmp). Entries are LZSS-packed where that makes them
// smaller ("tuvopkEx", the default, and "tuvopkDx" for names of up to 255 characters);
// "tuvopack" and -s store them as they are.

#include "platform/sjis.h"
#include "tests/support/ArchiveWriter.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

int Usage() {
  fprintf(stderr, "usage: mkarc [-k pack|ex|dx] [-s] <directory> <archive.dat>\n");
  return 2;
}

bool ReadWhole(const fs::path& p, std::string& out) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), {});
  return !in.bad();
}

}  // namespace

int main(int argc, char** argv) {
  ArchiveKind kind = ArchiveKind::PackEx;
  bool pack = true;
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) {
    if (!strcmp(argv[i], "-k") && i + 1 < argc) {
      std::string k = argv[++i];
      if (k == "pack") kind = ArchiveKind::Pack;
      else if (k == "ex") kind = ArchiveKind::PackEx;
      else if (k == "dx") kind = ArchiveKind::PackDx;
      else return Usage();
    } else if (!strcmp(argv[i], "-s")) {
      pack = false;
    } else {
      args.push_back(argv[i]);
    }
  }
  if (args.size() != 2) return Usage();
  const fs::path root = args[0];
  const fs::path output = args[1];
  std::error_code ec;
  if (!fs::is_directory(root, ec)) {
    fprintf(stderr, "mkarc: %s is not a directory\n", root.c_str());
    return 1;
  }

  std::vector<std::pair<std::string, fs::path>> files;  // entry name, file
  const fs::path outAbs = fs::weakly_canonical(output, ec);
  for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::end(it); it.increment(ec)) {
    if (!it->is_regular_file()) continue;
    if (fs::weakly_canonical(it->path(), ec) == outAbs) continue;
    std::string name = Utf8ToSjis(fs::relative(it->path(), root).generic_string());
    std::replace(name.begin(), name.end(), '/', '\\');
    files.emplace_back(name, it->path());
  }
  if (ec) {
    fprintf(stderr, "mkarc: cannot list %s: %s\n", root.c_str(), ec.message().c_str());
    return 1;
  }
  std::sort(files.begin(), files.end());

  ArchiveWriter writer(kind);
  size_t total = 0;
  for (const auto& [name, path] : files) {
    std::string data;
    if (!ReadWhole(path, data)) {
      fprintf(stderr, "mkarc: cannot read %s\n", path.c_str());
      return 1;
    }
    if (data.size() >= 0xFFFFFFFFu) {
      fprintf(stderr, "mkarc: %s is too large\n", path.c_str());
      return 1;
    }
    total += data.size();
    // Packed only where it pays; equal sizes would read as stored anyway.
    bool worth = pack && ArchiveWriter::PackLzss(data).size() < data.size();
    writer.Add(name, data, worth);
  }
  if (!writer.NamesFit()) {
    fprintf(stderr, "mkarc: a name is too long for this kind (31 characters; use -k dx for 255)\n");
    return 1;
  }
  const std::string bytes = writer.Build();
  std::ofstream out(output, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), (std::streamsize)bytes.size());
  out.close();
  if (!out) {
    fprintf(stderr, "mkarc: cannot write %s\n", output.c_str());
    return 1;
  }
  printf("mkarc: %zu files, %zu bytes -> %s (%zu bytes)\n", files.size(), total, output.c_str(),
         bytes.size());
  return 0;
}

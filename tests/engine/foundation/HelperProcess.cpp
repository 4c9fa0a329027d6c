/*
 * Runs this test program again as a child process for one role. Spawn starts the child with the
 * current environment plus any overrides, limits it to the Helper tests and discards its standard
 * output. The child reads its role through Role. The parent waits for the child with WaitExit or
 * WaitForFile and exchanges text with it through WriteFile and ReadFile. WriteFile renames each
 * file into place only once it is complete.
 */
#include "tests/engine/foundation/HelperProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

// POSIX provides environ, but no header here is required to declare it.
extern char** environ;

namespace helper_process {

std::string Role() {
  const char* r = std::getenv("LUNO_HELPER_ROLE");
  return r ? r : "";
}

std::string SelfPath() { return std::filesystem::read_symlink("/proc/self/exe").string(); }

pid_t Spawn(const std::string& program, const std::map<std::string, std::string>& env) {
  std::map<std::string, std::string> all;
  // Entries without '=' are dropped. Later duplicates of a name replace earlier ones.
  for (char** e = environ; *e; ++e) {
    std::string s(*e);
    size_t eq = s.find('=');
    if (eq != std::string::npos) all[s.substr(0, eq)] = s.substr(eq + 1);
  }
  // Given variables replace inherited ones of the same name.
  for (auto& [k, v] : env) all[k] = v;
  std::vector<std::string> envStrings;
  for (auto& [k, v] : all) envStrings.push_back(k + "=" + v);
  std::vector<char*> envp;
  // These pointers point into envStrings, which must stay alive until posix_spawn returns.
  for (auto& s : envStrings) envp.push_back(s.data());
  envp.push_back(nullptr);
  std::string arg0 = program, filter = "--gtest_filter=Helper*.*";
  char* argv[] = {arg0.data(), filter.data(), nullptr};
  // The helper's own test report would read as this test's (a skip, for one).
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  const int r = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawn reports failure as an error number, not -1, so the result is mapped to -1 here.
  return r == 0 ? pid : -1;
}

int WaitExit(pid_t pid, int timeoutMs) {
  // Polls every 2 ms. waited counts sleeps rather than measured time, so the real wait can run
  // longer than timeoutMs.
  for (int waited = 0;; waited += 2) {
    int status = 0;
    pid_t r = waitpid(pid, &status, WNOHANG);
    // A child ended by a signal gives -1, the same as a timeout.
    if (r == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (r < 0 || waited >= timeoutMs) {
      // On timeout or a waitpid error, the child is killed and then reaped, so no zombie is left
      // behind.
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

bool WaitForFile(const std::string& path, int timeoutMs) {
  // This checks for the file up to timeoutMs / 2 + 1 times, including a check at the limit itself.
  for (int waited = 0; waited <= timeoutMs; waited += 2) {
    if (std::filesystem::exists(path)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return false;
}

void WriteFile(const std::string& path, const std::string& text) {
  // Written aside and renamed, so that a reader never sees half of it.
  std::string tmp = path + ".part";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out << text;
  }
  // On POSIX, rename replaces an existing file at path in one step.
  std::filesystem::rename(tmp, path);
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  // Copies the whole file in binary mode, so bytes come back unchanged.
  ss << in.rdbuf();
  return ss.str();
}

}  // namespace helper_process

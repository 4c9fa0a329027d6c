// A sound file opened through the PCM reader factory (plain WAVE, the multimedia-stream reader,
// then the ACM reader over WAVE or MP3), and a few blocks read, sought and read again as the
// streaming sound does. The first byte picks the extension, the loop flag, and whether the
// engine's own readers (plain WAVE, then ACM over jxMmioFile or jxMp3File) are driven directly:
// through the factory, the multimedia-stream reader takes most compressed files first.
#include "engine/sound/CPCMReaderFactory.h"
#include "engine/sound/CjxRawWave.h"
#include "engine/sound/jxACMtoPCM.h"
#include "tests/fuzz/FuzzSupport.h"

#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Setup();
  if (size < 1) return 0;
  const std::string name = (data[0] & 1) ? "s.mp3" : "s.wav";
  fuzz::WriteFile(name, data + 1, size - 1);

  IPCMReader* reader = nullptr;
  if (data[0] & 4) {
    for (IPCMReader* r : {CreateRawWaveReader(), CreateACMReader()}) {
      if (!reader && r->Open(name.c_str())) reader = r;
      else r->Release();
    }
  } else {
    CPCMReaderFactory factory;
    reader = factory.CreateReader(name);
  }
  if (!reader) return 0;
  const WAVEFORMATEX* format = reader->GetFormat();
  if (!format) __builtin_trap();
  reader->SetLoopMode((data[0] & 2) != 0);
  reader->GetLength();
  const DWORD total = reader->GetPCMLength();
  std::vector<BYTE> block(4096 + 3);  // an odd size, so block alignment is not assumed
  for (int i = 0; i < 6; ++i) reader->Read(block.data(), (DWORD)block.size());
  reader->GetCurrentPos();
  reader->SetCurrentPos(total / 2);
  reader->Read(block.data(), (DWORD)block.size());
  reader->SetCurrentPos(total + 12345);
  reader->Read(block.data(), (DWORD)block.size());
  reader->SetCurrentPos(0);
  reader->Read(block.data(), 1);
  reader->ByteToMs(total);
  reader->MsToByte(1000);
  reader->Release();
  return 0;
}

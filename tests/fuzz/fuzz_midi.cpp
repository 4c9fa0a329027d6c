// A MIDI file as the sequencer device plays it: opened by name through MCI, its length asked,
// played from the start and from a position picked by the first byte, rendered into the mixer,
// then closed. The file is also parsed directly and every event's time looked at.
#include "platform/mci.h"
#include "platform/midisynth.h"
#include "platform/testing.h"
#include "tests/fuzz/FuzzSupport.h"

#include <filesystem>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Setup();
  static const bool audio = (testing_hooks::UseManualAudio(true), true);
  (void)audio;
  if (size < 1) return 0;
  const unsigned pick = data[0];
  ++data;
  --size;

  MidiSong song;
  std::string error;
  if (song.Parse(data, size, &error)) {
    for (const MidiSong::Event& e : song.Events()) {
      if (e.status >= 0xF0 && e.blobSize) (void)song.Blob(e)[e.blobSize - 1];
      (void)song.TickToUsec(e.tick);
    }
  }

  fuzz::WriteFile("song.mid", data, size);
  const std::string path = std::filesystem::absolute("song.mid").string();
  MCI_OPEN_PARMS open{};
  open.lpstrDeviceType = reinterpret_cast<LPCSTR>((DWORD_PTR)MCI_DEVTYPE_SEQUENCER);
  open.lpstrElementName = path.c_str();
  if (mciSendCommandA(0, MCI_OPEN, MCI_OPEN_TYPE | MCI_OPEN_TYPE_ID | MCI_OPEN_ELEMENT, (DWORD_PTR)&open) != 0)
    return 0;
  const MCIDEVICEID id = open.wDeviceID;
  MCI_SET_PARMS set{};
  set.dwTimeFormat = MCI_FORMAT_MILLISECONDS;
  mciSendCommandA(id, MCI_SET, MCI_SET_TIME_FORMAT, (DWORD_PTR)&set);
  MCI_STATUS_PARMS status{};
  status.dwItem = MCI_STATUS_LENGTH;
  mciSendCommandA(id, MCI_STATUS, MCI_STATUS_ITEM, (DWORD_PTR)&status);
  const DWORD length = (DWORD)status.dwReturn;
  MCI_PLAY_PARMS play{};
  play.dwFrom = 0;
  mciSendCommandA(id, MCI_PLAY, MCI_FROM, (DWORD_PTR)&play);
  testing_hooks::RenderAudio(2048);
  MCI_SEEK_PARMS seek{};
  seek.dwTo = length ? (DWORD)((uint64_t)length * pick / 255) : 0;
  mciSendCommandA(id, MCI_SEEK, MCI_TO, (DWORD_PTR)&seek);
  play.dwFrom = seek.dwTo;
  mciSendCommandA(id, MCI_PLAY, MCI_FROM, (DWORD_PTR)&play);
  testing_hooks::RenderAudio(2048);
  status.dwItem = MCI_STATUS_POSITION;
  mciSendCommandA(id, MCI_STATUS, MCI_STATUS_ITEM, (DWORD_PTR)&status);
  mciSendCommandA(id, MCI_STOP, 0, 0);
  mciSendCommandA(id, MCI_CLOSE, 0, 0);
  return 0;
}

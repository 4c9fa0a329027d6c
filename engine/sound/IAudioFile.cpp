/*
 * Tries a RIFF WAVE file first and an MP3 file second, deleting each one that fails to open.
 */
#include "engine/sound/IAudioFile.h"

#include "engine/sound/jxMmioFile.h"
#include "engine/sound/jxMp3File.h"

IAudioFile* CreateAudioFile(const char* fileName) {
  IAudioFile* file = new jxMmioFile();
  if (file->Open(fileName)) return file;
  delete file;
  file = new jxMp3File();
  if (file->Open(fileName)) return file;
  delete file;
  return nullptr;
}

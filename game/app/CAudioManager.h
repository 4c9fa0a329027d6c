#pragma once

#include "engine/sound/CAudioMixer.h"
#include "engine/sound/CCDDA.h"
#include "engine/sound/CSELoader.h"
#include "engine/sound/CSoundLoader.h"
#include "engine/sound/CWaveLoader.h"
#include "platform/win32types.h"

// The game's one front for all sound: background music, voices, plain sounds and sound
// effects, each from its own numbered cache, with the game's on/off switches and volumes
// (0 to 10) on top. Operations answer 0 on success and 1 on failure; a category that is
// switched off answers 0 and does nothing. Main thread only.
class CAudioManager {
 public:
  enum { BGM_WAVE = 0, BGM_CDDA = 1, BGM_OFF = 2 };
  static constexpr int kMaxVolume = 10;

  CAudioManager();
  virtual ~CAudioManager();
  CAudioManager(const CAudioManager&) = delete;
  CAudioManager& operator=(const CAudioManager&) = delete;

  // A game volume 0..10 in hundredths of a decibel: (1000 v - 10000) / 3, toward zero.
  static int VolumeToCentiBel(int volume);

  int BGMLoad(int n);
  int BGMPlay(int n);
  int BGMPlayOnce(int n);
  int BGMResume();
  int BGMStop();
  int BGMRelease();
  int BGMFadeOut(int ms);
  int BGMFadeCancel();
  // Sets the volume of the music last started, at once.
  int SetBGMVolume(int centiBel);

  int VoiceLoad(int n);
  int VoicePlay(int n);
  int VoiceStop();
  bool IsVoicePlay(int n);
  int VoiceRelease();

  int SoundLoad(int n);
  int SoundPlay(int n);
  int SoundStop(int n);
  int SoundRelease();

  int SELoad(int n);
  int SEPlay(int n);
  int SEReplay(int n);
  int SEPlayLoop(int n);
  int SEPlayRepeat(int n, int count, int interval);
  int SEStop(int n);
  int SEFlush();
  int SERelease();

  CSoundLoader* GetBGMLoader() { return &m_BGMLoader; }
  CSoundLoader* GetVoiceLoader() { return &m_VoiceLoader; }
  CWaveLoader* GetSoundLoader() { return &m_SoundLoader; }
  CSELoader* GetSELoader() { return &m_SELoader; }
  CCDDA* GetCDDA() { return &m_CDDA; }

 private:
  int PlayBGM(int n, bool loop);
  int PlayCDTrack(int n, bool loop);
  static void ApplyVolume(ISound* sound, int volume);

  CAudioMixer m_Mixer;
  CSoundLoader m_BGMLoader;
  CSoundLoader m_VoiceLoader;
  CCDDA m_CDDA;
  CWaveLoader m_SoundLoader;
  CSELoader m_SELoader;

 public:
  // The game's settings, read and written by the start-up, the option scene and the sound
  // dialog.
  int m_nBGMNo;
  int m_nVoiceNo;
  int m_nCDDrive;
  int m_nOpenCDDrive;
  int m_nBGMMode;
  BYTE m_bVoice;
  BYTE m_bSE;
  int m_nBGMVolume;
  int m_nVoiceVolume;
  int m_nSEVolume;

 private:
  bool m_bCDOpen;
};

#pragma once

#include "engine/foundation/CElapsedTimer.h"
#include "engine/foundation/CIdleCallback.h"
#include "engine/sound/CAudioMixer.h"

// Fades mixer lines out over a given time, one step per message-loop turn.
class CAudioFader : public CIdleCallback {
 public:
  CAudioFader();
  ~CAudioFader() override;
  void OnIdle() override;
  // A duration of 0 silences the line at once. -1 for a line outside 0..3.
  int FadeOut(int line, DWORD durationMs);
  int CancelFade(int line);
  // Stops fading; the lines stay where the fades left them.
  void CancelAllFades();
  CAudioMixer* GetMixer() { return &m_Mixer; }

 private:
  struct Channel {
    CElapsedTimer timer;
    DWORD duration = 0;
    bool fadeOut = false;
  };

  CAudioMixer m_Mixer;
  Channel m_Channels[CAudioMixer::LINE_COUNT];
};

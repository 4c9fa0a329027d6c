/*
 * Fades mixer lines to silence, one step per idle turn. FadeOut arms a line and starts the idle
 * callback. OnIdle scales each armed line down from its saved volume, and stops the callback once
 * no line is armed.
 */
#include "engine/sound/CAudioFader.h"

CAudioFader::CAudioFader() = default;

CAudioFader::~CAudioFader() = default;

int CAudioFader::FadeOut(int line, DWORD durationMs) {
  if (line < 0 || line >= CAudioMixer::LINE_COUNT) return -1;
  Channel& c = m_Channels[line];
  c.timer.Reset();
  c.duration = durationMs;
  c.fadeOut = true;
  // Applies the first step at once, so a zero duration silences the line before FadeOut returns.
  OnIdle();
  if (!IsActive()) Start();
  return 0;
}

int CAudioFader::CancelFade(int line) {
  if (line < 0 || line >= CAudioMixer::LINE_COUNT) return -1;
  m_Channels[line].fadeOut = false;
  m_Mixer.RestoreVolume(line);
  return 0;
}

void CAudioFader::CancelAllFades() {
  Stop();
  for (Channel& c : m_Channels) c.fadeOut = false;
}

void CAudioFader::OnIdle() {
  if (!m_Mixer.IsOpened()) return;
  bool any = false;
  for (int line = 0; line < CAudioMixer::LINE_COUNT; ++line) {
    Channel& c = m_Channels[line];
    if (!c.fadeOut) continue;
    any = true;
    double done = 1.0;
    if (c.duration == 0) {
      c.fadeOut = false;  // a zero-length fade is over at once (never 0/0)
    } else {
      // Example: 500 ms into a 2000 ms fade gives 0.25, so the line is set to 0.75 of its saved
      // volume.
      done = (double)c.timer.GetElapsed() / c.duration;
      if (done > 1.0) {
        c.fadeOut = false;
        done = 1.0;
      }
    }
    m_Mixer.SetVolume(line, 1.0 - done, 0);
  }
  if (!any) Stop();
}

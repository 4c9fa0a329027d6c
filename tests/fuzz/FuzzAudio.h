// The sound device of a harness that plays sounds: silent (mixed only when a harness asks) and
// open for the whole run. Without it every input's first sound opens an audio device and its
// last one closes it again, waiting for the device's thread, which costs more than the input.
#pragma once

#include "engine/sound/CDirectSound.h"
#include "platform/testing_audio.h"

namespace fuzz {

inline void KeepSoundDevice() {
  // Manual audio must be chosen before the first device opens.
  static const bool kept = (testing_hooks::UseManualAudio(true), CDirectSound::AddSoundRef(), true);
  (void)kept;
}

}  // namespace fuzz

#pragma once

#include "platform/dsound.h"

// The streamed sound's side of the shared sound device: a count of live users and the
// device they play on (null when there is no sound device).
namespace SharedSoundDevice {
void AddRef();
void ReleaseRef();
IDirectSound* Get();
}  // namespace SharedSoundDevice

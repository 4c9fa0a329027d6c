// Test hooks of the sound layer; included by platform/testing.h.
#pragma once

#include "platform/win32types.h"

#include <vector>

// Sound (platform/dsound.h, platform/audio_sdl.h).
class IDirectSoundBuffer;
namespace testing_hooks {

// With manual audio on, the audio callback never mixes (set it before the first sound device
// opens; then no SDL device is opened at all). RenderAudio mixes the given frames at once and
// returns them: interleaved stereo 16-bit at AudioDeviceRate(); cursors advance by them.
void UseManualAudio(bool on);
std::vector<short> RenderAudio(int frames);
// Marks the buffer's data lost (status BUFFERLOST; Lock and Play fail) until its Restore.
void SetSoundBufferLost(IDirectSoundBuffer* buffer, bool lost);
// Marks the data of every live buffer lost, as when the application was in the background.
void SetAllSoundBuffersLost();
// Records every buffer SetVolume value (after clamping) while on; turning it on clears.
void RecordSoundVolumes(bool on);
std::vector<LONG> TakeSoundVolumes();
// DirectSound objects created so far (CreateDirectSoundObject calls).
int DirectSoundObjectsCreated();
// The next IDirectSound::Initialize fails as if no device could be initialised.
void FailNextDirectSoundInitialize();
bool TakeDirectSoundInitFailure();

// Mixer device (platform/mixerapi.h): how many devices mixerGetNumDevs reports (1 by
// default), a line whose volume control is missing, and the lines' channel volumes
// (0..0xFFFF; every line starts at 0xFFFF).
void SetMixerDeviceCount(int count);
void SetMixerLineControlMissing(int line, bool missing);
void SetMixerLineVolume(int line, DWORD left, DWORD right);
void GetMixerLineVolume(int line, DWORD* left, DWORD* right);

}  // namespace testing_hooks

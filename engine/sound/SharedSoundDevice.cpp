/*
 * Keeps one sound device shared by every user of the streamed sound: the first AddRef creates and
 * initializes it, the last ReleaseRef releases it, and one mutex guards both the count and the
 * pointer.
 */
#include "engine/sound/SharedSoundDevice.h"

#include <mutex>

// Interim device holder until the process-wide CDirectSound serves the streamed sound.
namespace {
std::mutex g_lock;
int g_refs = 0;
IDirectSound* g_device = nullptr;
}  // namespace

namespace SharedSoundDevice {

void AddRef() {
  std::lock_guard<std::mutex> g(g_lock);
  if (g_refs++ == 0) {
    IDirectSound* d = nullptr;
    // A failed Initialize still counts the user, so Get gives null until the count drops to zero
    // and a later AddRef tries again.
    if (SUCCEEDED(CreateDirectSoundObject(&d)) && d && FAILED(d->Initialize(nullptr))) {
      d->Release();
      d = nullptr;
    }
    g_device = d;
  }
}

void ReleaseRef() {
  std::lock_guard<std::mutex> g(g_lock);
  if (g_refs > 0 && --g_refs == 0 && g_device) {
    g_device->Release();
    g_device = nullptr;
  }
}

IDirectSound* Get() {
  std::lock_guard<std::mutex> g(g_lock);
  return g_device;
}

}  // namespace SharedSoundDevice

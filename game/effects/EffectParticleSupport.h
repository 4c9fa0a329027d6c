// What the particle effects share: the scale class by speed, the sway, the drawn size and
// the adjusting of a particle collection to a count.
#pragma once

#include "engine/draw/CAbstractPlane.h"
#include "engine/foundation/CCosTable.h"

#include <algorithm>
#include <deque>

namespace EffectParticleSupport {

// Faster particles are drawn larger.
inline int ScaleClassOf(int speed) {
  if (speed == 1 || speed == 2) return 4;
  if (speed == 3) return 3;
  if (speed == 4 || speed == 5) return 2;
  return 1;
}

inline int Sway(int angle, int shift) {
  static const CCosTable filled;
  (void)filled;
  return CosTable[(angle - 128) & 511] >> shift;
}

// The picture's size scaled by the class, truncated.
inline void ScaledSize(CAbstractPlane* plane, int scaleClass, int size[2]) {
  int w = 0, h = 0;
  if (plane) plane->GetSize(&w, &h);
  const double f = 1.0 - 0.2 * scaleClass;
  size[0] = (int)(f * w);
  size[1] = (int)(f * h);
}

// More particles than any screen shows apart; a count beyond it (an effect level of billions)
// would take the whole memory and time.
constexpr int kMaxParticles = 4096;

// A negative count changes nothing; a lower count drops particles from the front, a higher
// one appends new ones made by make(), up to kMaxParticles.
template <class T, class Make>
void Adjust(std::deque<T>& particles, int n, Make make) {
  if (n < 0) return;
  const size_t want = (size_t)std::min(n, kMaxParticles);
  while (particles.size() > want) particles.pop_front();
  while (particles.size() < want) particles.push_back(make());
}

}  // namespace EffectParticleSupport

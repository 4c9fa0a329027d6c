/*
 * A linear congruential generator with per-thread state; rand advances the state and returns bits
 * 16 to 30.
 */
#include "engine/transition/TransitionRandom.h"

namespace TransitionRandom {

namespace {
thread_local unsigned int t_state = 1;
}

void srand(unsigned int seed) { t_state = seed; }

int rand() {
  t_state = t_state * 214013u + 2531011u;
  return (int)((t_state >> 16) & 0x7FFF);
}

unsigned int GetState() { return t_state; }

}  // namespace TransitionRandom

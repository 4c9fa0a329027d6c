// The random generator of the transitions (and of the game's screen effects, which draw from
// the same sequence). The pictures of the random effects depend on its exact sequence, so it
// is our own and not the C library's. The state belongs to the calling thread and is 1 when
// the thread starts.
#pragma once

namespace TransitionRandom {

void srand(unsigned int seed);
// state = state * 214013 + 2531011; returns (state >> 16) & 0x7FFF.
int rand();

// The raw state, for code that must put the sequence back where it was.
unsigned int GetState();

}  // namespace TransitionRandom

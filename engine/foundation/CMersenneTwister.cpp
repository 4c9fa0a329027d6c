/*
 * SetSeed fills the state, Generate rebuilds all of it once every word has been read, and GetRand
 * tempers each word it hands out.
 */
#include "engine/foundation/CMersenneTwister.h"

void CMersenneTwister::SetSeed(DWORD seed) {
  for (int i = 0; i < kN; ++i) {
    DWORD word = seed & 0xFFFF0000u;
    seed = 69069u * seed + 1u;
    word |= seed >> 16;
    seed = 69069u * seed + 1u;
    m_state[i] = word;
  }
  m_index = kN;
}

void CMersenneTwister::Generate() {
  for (int k = 0; k < kN; ++k) {
    DWORD y = (m_state[k] & 0x80000000u) | (m_state[(k + 1) % kN] & 0x7FFFFFFFu);
    m_state[k] = m_state[(k + kM) % kN] ^ (y >> 1) ^ ((y & 1u) ? 0x9908B0DFu : 0u);
  }
  m_index = 0;
}

DWORD CMersenneTwister::GetRand() {
  // kN + 1 marks a generator never seeded, so the first call seeds with 4357 before generating.
  if (m_index == kN + 1) SetSeed(4357);
  if (m_index >= kN) Generate();
  DWORD y = m_state[m_index++];
  y ^= y >> 11;
  y ^= (y << 7) & 0x9D2C5680u;
  y ^= (y << 15) & 0xEFC60000u;
  y ^= y >> 18;
  return y;
}

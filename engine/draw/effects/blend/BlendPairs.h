// The pairs of surface types (destination, source) that the blend families serve.
#pragma once

#include "engine/draw/BltPairTable.h"

// clang-format off
// An alpha source onto each of its opaque partners.
inline constexpr BltTypePair kAlphaPartnerPairs[] = {
  {3, 10}, {4, 11}, {5, 12}, {7, 12}, {6, 13}, {8, 13},
};
// Every type with pixels mixed with itself, and the partner pairs above.
inline constexpr BltTypePair kBlendPairs[] = {
  {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}, {8, 8}, {10, 10}, {11, 11}, {12, 12}, {13, 13},
  {3, 10}, {4, 11}, {5, 12}, {7, 12}, {6, 13}, {8, 13},
};
// clang-format on

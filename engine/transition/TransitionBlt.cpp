/*
 * Routes a transition number either to a built-in effect through a function table or to a
 * registered user transition. A phase past 256 is turned into the partner effect at the mirrored
 * phase, so one number can play forwards and then backwards. The partners come from a table built
 * at compile time. TransitionBltByKind is the one place where a blit kind becomes a call on the
 * destination plane.
 */
#include "engine/transition/TransitionBlt.h"

#include "engine/transition/Transitions.h"

#include <array>

std::vector<CRingPtr<ITransition>> s_UserTransitionList;

namespace {

// Indexed by transition number; entries 0 and 1 both point at Transition00, so there is still one
// slot per number.
const TransitionFunc s_TransitionFuncTable[kTransitionCount] = {
    Transition00, Transition00, Transition02, Transition03, Transition04, Transition05,
    Transition06, Transition07, Transition08, Transition09, Transition10, Transition11,
    Transition12, Transition13, Transition14, Transition15, Transition16, Transition17,
    Transition18, Transition19, Transition20, Transition21, Transition22, Transition23,
    Transition24, Transition25, Transition26, Transition27, Transition28, Transition29,
    Transition30, Transition31, Transition32, Transition33, Transition34, Transition35,
    Transition36, Transition37, Transition38, Transition39, Transition40, Transition41,
    Transition42, Transition43, Transition44, Transition45, Transition46, Transition47,
    Transition48, Transition49, Transition50, Transition51, Transition52, Transition53,
    Transition54, Transition55, Transition56, Transition57, Transition58, Transition59,
    Transition60, Transition61, Transition62, Transition63, Transition64, Transition65,
    Transition66, Transition67, Transition68, Transition69, Transition70, Transition71,
    Transition72, Transition73, Transition74, Transition75, Transition76, Transition77,
    Transition78, Transition79, Transition80, Transition81, Transition82,
};

// Partners by groups: an effect played backwards by itself, by its twin (lowest bit flipped),
// by the opposite corner, or by the neighbouring stripe direction.
constexpr std::array<signed char, kTransitionCount> MakePartners() {
  std::array<signed char, kTransitionCount> t{};
  for (int n = 0; n < kTransitionCount; ++n) {
    // -1 marks an effect with no partner; for example 13 pairs with 16, 14 with 15, 71 with 72 and
    // 9 with 8.
    int q = -1;
    if (n == 5 || n == 7 || (n >= 17 && n <= 21) || (n >= 54 && n <= 60) || n == 67 || n == 68)
      q = n;
    else if ((n >= 8 && n <= 11) || n == 22 || n == 23 || n == 26 || n == 27 ||
             (n >= 36 && n <= 45))
      q = n ^ 1;
    else if (n >= 13 && n <= 16)
      q = 29 - n;
    else if (n >= 71 && n <= 78)
      q = (n & 1) ? n + 1 : n - 1;
    t[n] = (signed char)q;
  }
  return t;
}

constexpr std::array<signed char, kTransitionCount> s_Partners = MakePartners();

}  // namespace

int GetTransitionPartner(int number) {
  if (number < 0 || number >= kTransitionCount) return -1;
  return s_Partners[number];
}

int AddUserTransition(ITransition* transition) {
  s_UserTransitionList.emplace_back(transition);
  // The first entry added gives -1 and the second -2; TransitionBlt maps -1 - k back to index k.
  return -(int)s_UserTransitionList.size();
}

int TransitionBltByKind(CAbstractPlane* dst, CAbstractPlane* src, int x, int y,
                        const RECT* srcRect, const int* dstSize, int kind, int rate,
                        const RECT* clip) {
  switch (kind) {
    case eTransBlt_Opaque:
      return dst->BltOpaque(src, x, y, srcRect, dstSize, clip);
    case eTransBlt_Transparent:
      return dst->BltTransparent(src, x, y, srcRect, dstSize, clip);
    case eTransBlt_BlendAlpha:
      return dst->BlendBltAlpha(src, x, y, rate, srcRect, dstSize, clip);
    case eTransBlt_Auto:
      return dst->BltAuto(src, x, y, srcRect, dstSize, clip);
    default:
      return 0;
  }
}

int TransitionBlt(int number, CAbstractPlane* dst, CAbstractPlane* src, int x, int y, int phase,
                  int kind, int rate, const RECT* clip) {
  if (number < 0) {
    // Worked in 64 bits; -1 picks entry 0 and -3 picks entry 2. A missing or null entry answers 1.
    const size_t k = (size_t)(-1 - (long long)number);
    if (k >= s_UserTransitionList.size() || !s_UserTransitionList[k]) return 1;
    return s_UserTransitionList[k]->Blt(dst, src, x, y, phase, kind, rate, clip);
  }
  if (number >= kTransitionCount) return 1;
  // Example: effect 13 at phase 300 runs effect 16 at phase 212. Without a partner the phase
  // becomes 0, which Run treats as drawing nothing. Above 512 the mirrored phase is negative, and
  // Run likewise draws nothing.
  if (phase > 256) {
    const int partner = s_Partners[number];
    if (partner < 0) {
      phase = 0;
    } else {
      number = partner;
      phase = 512 - phase;
    }
  }
  return s_TransitionFuncTable[number](dst, src, x, y, phase, kind, rate, clip);
}

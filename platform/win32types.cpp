/*
 * Rectangle helpers and MulDiv with Win32 behaviour. Each rectangle function returns FALSE rather
 * than writing through a null pointer. IntersectRect and UnionRect both rely on IsRectEmpty, so
 * any rectangle with right <= left or bottom <= top counts as empty, whatever its coordinates.
 */
#include "platform/win32types.h"

#include <algorithm>
#include <climits>

BOOL SetRect(RECT* r, int left, int top, int right, int bottom) {
  if (!r) return FALSE;
  r->left = left;
  r->top = top;
  r->right = right;
  r->bottom = bottom;
  return TRUE;
}

BOOL SetRectEmpty(RECT* r) { return SetRect(r, 0, 0, 0, 0); }

BOOL IsRectEmpty(const RECT* r) {
  return !r || r->right <= r->left || r->bottom <= r->top;
}

// Example: {0,0,10,10} and {5,5,20,20} give {5,5,10,10}. Disjoint or merely touching inputs give
// an empty result, so dst is zeroed and FALSE is returned.
BOOL IntersectRect(RECT* dst, const RECT* a, const RECT* b) {
  if (!dst || !a || !b) return FALSE;
  RECT out{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
           std::min(a->bottom, b->bottom)};
  if (IsRectEmpty(&out)) {
    SetRectEmpty(dst);
    return FALSE;
  }
  *dst = out;
  return TRUE;
}

// Empty inputs are ignored, not widened to include their corner: {0,0,0,0} with {5,5,10,10} gives
// {5,5,10,10}, not {0,0,10,10}.
BOOL UnionRect(RECT* dst, const RECT* a, const RECT* b) {
  if (!dst || !a || !b) return FALSE;
  bool ea = IsRectEmpty(a), eb = IsRectEmpty(b);
  if (ea && eb) {
    SetRectEmpty(dst);
    return FALSE;
  }
  if (ea) {
    *dst = *b;
    return TRUE;
  }
  if (eb) {
    *dst = *a;
    return TRUE;
  }
  RECT out{std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
           std::max(a->bottom, b->bottom)};
  *dst = out;
  return TRUE;
}

BOOL OffsetRect(RECT* r, int dx, int dy) {
  if (!r) return FALSE;
  r->left += dx;
  r->right += dx;
  r->top += dy;
  r->bottom += dy;
  return TRUE;
}

// Right and bottom edges are exclusive, so {0,0,10,10} holds x 0..9.
BOOL PtInRect(const RECT* r, POINT p) {
  return r && p.x >= r->left && p.x < r->right && p.y >= r->top && p.y < r->bottom;
}

BOOL EqualRect(const RECT* a, const RECT* b) {
  return a && b && a->left == b->left && a->top == b->top && a->right == b->right &&
         a->bottom == b->bottom;
}

BOOL CopyRect(RECT* dst, const RECT* src) {
  if (!dst || !src) return FALSE;
  *dst = *src;
  return TRUE;
}

BOOL InflateRect(RECT* r, int dx, int dy) {
  if (!r) return FALSE;
  r->left -= dx;
  r->right += dx;
  r->top -= dy;
  r->bottom += dy;
  return TRUE;
}

int MulDiv(int a, int b, int c) {
  if (c == 0) return -1;
  long long p = (long long)a * (long long)b;
  long long q = p / c;
  long long rem = p % c;
  // round half away from zero
  if (2 * (rem < 0 ? -rem : rem) >= (c < 0 ? -(long long)c : (long long)c)) {
    q += ((p < 0) != (c < 0)) ? -1 : 1;
  }
  // The 64-bit product of two ints cannot overflow, so only the quotient needs the range check.
  if (q > INT_MAX || q < INT_MIN) return -1;
  return (int)q;
}

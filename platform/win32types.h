// Base Win32-shaped types and constants used across the engine.
#pragma once

#include <cstddef>
#include <cstdint>

typedef uint8_t BYTE;
typedef uint16_t WORD;
typedef uint32_t DWORD;
typedef int32_t LONG;
typedef uint32_t ULONG;
typedef int32_t INT;
typedef uint32_t UINT;
// BOOL is a plain int, so any nonzero value is true; test it against FALSE rather than TRUE.
typedef int BOOL;
typedef char CHAR;
typedef int16_t SHORT;
typedef uint16_t USHORT;
typedef int64_t LONGLONG;
typedef uint64_t ULONGLONG;
typedef intptr_t INT_PTR;
typedef uintptr_t UINT_PTR;
typedef intptr_t LONG_PTR;
typedef uintptr_t ULONG_PTR;
typedef ULONG_PTR DWORD_PTR;
typedef UINT_PTR WPARAM;
typedef LONG_PTR LPARAM;
typedef LONG_PTR LRESULT;
typedef LONG HRESULT;
typedef DWORD COLORREF;
typedef void* LPVOID;
typedef const void* LPCVOID;
typedef char* LPSTR;
typedef const char* LPCSTR;
typedef BYTE* LPBYTE;
typedef DWORD* LPDWORD;
typedef LONG* LPLONG;

typedef void* HANDLE;
// Each handle kind is a pointer to its own incomplete struct, so an HWND does not convert
// implicitly to an HDC or HMENU.
struct HWND__;
typedef HWND__* HWND;
struct HDC__;
typedef HDC__* HDC;
struct HINSTANCE__;
typedef HINSTANCE__* HINSTANCE;
typedef HINSTANCE HMODULE;
struct HMENU__;
typedef HMENU__* HMENU;
struct HICON__;
typedef HICON__* HICON;
// HCURSOR is the same type as HICON, just as the bitmap, font, brush, pen and palette handles
// below all share HGDIOBJ and interconvert freely.
typedef HICON HCURSOR;
struct HGDIOBJ__;
typedef HGDIOBJ__* HGDIOBJ;
typedef HGDIOBJ HBITMAP;
typedef HGDIOBJ HFONT;
typedef HGDIOBJ HBRUSH;
typedef HGDIOBJ HPEN;
typedef HGDIOBJ HPALETTE;
typedef HANDLE HGLOBAL;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

// All bits set, which keeps it distinct from a null handle.
#define INVALID_HANDLE_VALUE ((HANDLE)(intptr_t)-1)
#define MAX_PATH 260
#define INFINITE 0xFFFFFFFFu

#define S_OK ((HRESULT)0)
#define S_FALSE ((HRESULT)1)
// These codes have the top bit set, so once cast to the signed 32-bit HRESULT they are negative
// and FAILED reports them.
#define E_FAIL ((HRESULT)0x80004005L)
#define E_NOTIMPL ((HRESULT)0x80004001L)
#define E_OUTOFMEMORY ((HRESULT)0x8007000EL)
#define E_INVALIDARG ((HRESULT)0x80070057L)
#define E_POINTER ((HRESULT)0x80004003L)
#define E_NOINTERFACE ((HRESULT)0x80004002L)
// Any non-negative code succeeds, so S_FALSE passes SUCCEEDED just as S_OK does.
#define SUCCEEDED(hr) (((HRESULT)(hr)) >= 0)
#define FAILED(hr) (((HRESULT)(hr)) < 0)

struct RECT {
  LONG left;
  LONG top;
  LONG right;
  LONG bottom;
};
typedef RECT* LPRECT;
typedef const RECT* LPCRECT;

struct POINT {
  LONG x;
  LONG y;
};
typedef POINT* LPPOINT;

struct SIZE {
  LONG cx;
  LONG cy;
};

// Red sits in the low byte: RGB(0x12,0x34,0x56) == 0x00563412, and the Get*Value functions below
// undo this.
inline constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b) {
  return (COLORREF)r | ((COLORREF)g << 8) | ((COLORREF)b << 16);
}
inline constexpr BYTE GetRValue(COLORREF c) { return (BYTE)(c & 0xFF); }
inline constexpr BYTE GetGValue(COLORREF c) { return (BYTE)((c >> 8) & 0xFF); }
inline constexpr BYTE GetBValue(COLORREF c) { return (BYTE)((c >> 16) & 0xFF); }

// Only the low 32 bits of the pointer-sized value are read: LOWORD(0xABCD1234) == 0x1234 and
// HIWORD == 0xABCD.
inline constexpr WORD LOWORD(DWORD_PTR v) { return (WORD)(v & 0xFFFF); }
inline constexpr WORD HIWORD(DWORD_PTR v) { return (WORD)((v >> 16) & 0xFFFF); }
inline constexpr BYTE LOBYTE(DWORD_PTR v) { return (BYTE)(v & 0xFF); }
inline constexpr BYTE HIBYTE(DWORD_PTR v) { return (BYTE)((v >> 8) & 0xFF); }
// MAKELONG(0x1234, 0xABCD) == 0xABCD1234.
inline constexpr DWORD MAKELONG(WORD lo, WORD hi) { return (DWORD)lo | ((DWORD)hi << 16); }
// The value passes through DWORD, so it is zero-extended: on a 64-bit LPARAM a high word of 0xFFFF
// still gives a positive value.
inline constexpr LPARAM MAKELPARAM(WORD lo, WORD hi) { return (LPARAM)(DWORD)MAKELONG(lo, hi); }

// Rectangle helpers with Win32 semantics (empty when right <= left or bottom <= top).
BOOL SetRect(RECT* r, int left, int top, int right, int bottom);
BOOL SetRectEmpty(RECT* r);
BOOL IsRectEmpty(const RECT* r);
BOOL IntersectRect(RECT* dst, const RECT* a, const RECT* b);
BOOL UnionRect(RECT* dst, const RECT* a, const RECT* b);
BOOL OffsetRect(RECT* r, int dx, int dy);
BOOL PtInRect(const RECT* r, POINT p);
BOOL EqualRect(const RECT* a, const RECT* b);
BOOL CopyRect(RECT* dst, const RECT* src);
BOOL InflateRect(RECT* r, int dx, int dy);

// Win32 MulDiv: a * b / c rounded half away from zero, -1 on division by zero or overflow.
int MulDiv(int a, int b, int c);

// COM-style identifiers (interfaces, classes, device instances).
struct GUID {
  DWORD Data1;
  WORD Data2;
  WORD Data3;
  BYTE Data4[8];
};
typedef GUID IID;
typedef GUID CLSID;
typedef const GUID& REFGUID;
typedef const IID& REFIID;
typedef const CLSID& REFCLSID;
// Compares all sixteen bytes: the three leading fields, then each byte of Data4.
inline bool IsEqualGUID(const GUID& a, const GUID& b) {
  if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3) return false;
  for (int i = 0; i < 8; ++i)
    if (a.Data4[i] != b.Data4[i]) return false;
  return true;
}
// Lets GUIDs, IIDs and CLSIDs be compared with == directly.
inline bool operator==(const GUID& a, const GUID& b) { return IsEqualGUID(a, b); }

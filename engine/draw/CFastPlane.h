// The plane of every picture of the game: a DirectDraw surface or plain memory in one of the
// surface types, drawn on by the software blitters.
#pragma once

#include "engine/draw/CAbstractPlane.h"
#include "engine/draw/SurfaceInfo.h"
#include "engine/draw/SurfaceType.h"
#include "platform/win32types.h"

#include <set>
#include <string>

// Declared rather than included, so the header can hold a surface pointer without pulling in the
// DirectDraw headers.
struct IDirectDrawSurface;
// Needed only as the source type of BltFromDIB32, whose body reads the picture through
// src->GetImpl()->GetSurfaceInfo().
class CDIBPlane;

// Pivot of the rotate-and-zoom blit, relative to the unturned destination box at (x, y).
enum RotateAnchor : int {
  // Values 0 to 3 name the four corners and 4 the middle; RotateBlt takes the anchor as a plain
  // int, so these numbers are what callers pass.
  eRotateAnchor_TopLeft = 0,
  eRotateAnchor_TopRight = 1,
  eRotateAnchor_BottomLeft = 2,
  eRotateAnchor_BottomRight = 3,
  eRotateAnchor_Center = 4,
};

// Overrides the slots of CAbstractPlane and adds its own blend, effect and load slots. The inner
// blits read each plane's SurfaceInfo and surface type and choose a drawing loop by the pair of
// types.
class CFastPlane : public CAbstractPlane {
 public:
  CFastPlane();
  ~CFastPlane() override;
  // Copying is removed because a member-wise copy would leave two planes holding the same surface
  // pointer, DIB section handle and device context.
  CFastPlane(const CFastPlane&) = delete;
  CFastPlane& operator=(const CFastPlane&) = delete;

  // Slots of the plane interface.
  int GetPlaneKind() override;
  int BltTransparent(CAbstractPlane* src, int x, int y, const RECT* srcRect = nullptr,
                     const int* dstSize = nullptr, const RECT* clip = nullptr) override;
  int BltOpaque(CAbstractPlane* src, int x, int y, const RECT* srcRect = nullptr,
                const int* dstSize = nullptr, const RECT* clip = nullptr) override;
  int BlendBltTransparent(CAbstractPlane* src, int x, int y, int ratio,
                          const RECT* srcRect = nullptr, const int* dstSize = nullptr,
                          const RECT* clip = nullptr) override;
  int BlendBltTransparentRGB(CAbstractPlane* src, int x, int y, DWORD dstRates, DWORD srcRates,
                             const RECT* srcRect = nullptr, const int* dstSize = nullptr,
                             const RECT* clip = nullptr) override;
  int BlendBltOpaque(CAbstractPlane* src, int x, int y, int ratio, const RECT* srcRect = nullptr,
                     const int* dstSize = nullptr, const RECT* clip = nullptr) override;
  int BlendBltOpaqueRGB(CAbstractPlane* src, int x, int y, DWORD dstRates, DWORD srcRates,
                        const RECT* srcRect = nullptr, const int* dstSize = nullptr,
                        const RECT* clip = nullptr) override;
  int BlendBltAlpha(CAbstractPlane* src, int x, int y, int ratio, const RECT* srcRect = nullptr,
                    const int* dstSize = nullptr, const RECT* clip = nullptr) override;
  int BlendBltAlphaRGB(CAbstractPlane* src, int x, int y, DWORD dstRates, DWORD srcRates,
                       const RECT* srcRect = nullptr, const int* dstSize = nullptr,
                       const RECT* clip = nullptr) override;
  int BltAlpha(CAbstractPlane* src, int x, int y, const RECT* srcRect = nullptr,
               const int* dstSize = nullptr, const RECT* clip = nullptr) override;
  int BlendBltAlphaWhole(CAbstractPlane* src, int x, int y, int ratio) override;
  int MosaicBlt(int blockSize, const RECT* rc = nullptr) override;
  int FlushBlt(const RECT* rc = nullptr) override;
  void GetSize(int* width, int* height) override;
  bool IsLoaded() override;
  bool HasAlpha() override;
  int Clear(const RECT* rc = nullptr) override;
  // The name is taken by value, so callers may pass temporaries; LoadForDepth takes two names with
  // the same restoreFirst default of 0.
  int Load(std::string name, int restoreFirst = 0) override;
  int LoadForDepth(std::string name8, std::string nameOther, int restoreFirst = 0) override;
  void Release() override;
  int SetColorKey(int r, int g, int b) override;
  int SetColorKeyPos(int x, int y) override;
  // alpha defaults to false; InnerCreateSurface takes the same arguments plus forcedSurface, and
  // IsForcedSurface reads back m_bForcedSurface.
  int CreateSurface(int width, int height, bool alpha = false) override;
  int GetPixelAlpha(int x, int y) override;
  void BltTiles(CAbstractPlane* src, int slot, int ratio, const BltTile* tiles, int count,
                 const RECT* clip) override;

  // Slots of its own.
  virtual int SetColorKeyRGB(COLORREF colour);
  // InnerBltTransparent and BltPieces read this on the locked source, cast it to DWORD and hand it
  // to the keyed loop as its key, so what this returns is exactly what those loops receive.
  virtual int GetColorKey();
  // From here to PatternBlendBlt the slots take CFastPlane sources rather than the abstract kind,
  // so a plane of another kind cannot be passed to them directly.
  virtual int RatioBlendKey(CFastPlane* src, int x, int y, int ratio, const RECT* srcRect = nullptr,
                            const int* dstSize = nullptr, const RECT* clip = nullptr);
  virtual int RatioBlend(CFastPlane* src, int x, int y, int ratio, const RECT* srcRect = nullptr,
                         const int* dstSize = nullptr, const RECT* clip = nullptr);
  virtual int TwoRatioBlendKey(CFastPlane* src, int x, int y, DWORD srcRatio, DWORD dstRatio,
                               const RECT* srcRect = nullptr, const int* dstSize = nullptr,
                               const RECT* clip = nullptr);
  virtual int TwoRatioBlend(CFastPlane* src, int x, int y, DWORD srcRatio, DWORD dstRatio,
                            const RECT* srcRect = nullptr, const int* dstSize = nullptr,
                            const RECT* clip = nullptr);
  virtual int AlphaRatioBlendAlt(CFastPlane* src, int x, int y, int ratio,
                                 const RECT* srcRect = nullptr, const int* dstSize = nullptr,
                                 const RECT* clip = nullptr);
  virtual int AlphaBlend(CFastPlane* src, int x, int y, const RECT* srcRect = nullptr,
                         const int* dstSize = nullptr, const RECT* clip = nullptr);
  virtual int AlphaRatioBlend(CFastPlane* src, int x, int y, int ratio,
                              const RECT* srcRect = nullptr, const int* dstSize = nullptr,
                              const RECT* clip = nullptr);
  // RuleAlphaBltRect works on a rectangle of this plane only, while RuleAlphaBlt adds a
  // destination point, source rectangle, size and clip like the other blits.
  virtual int RuleAlphaBltRect(CFastPlane* src, int len, int end, int startValue, int endValue,
                               const RECT* rc = nullptr);
  virtual int RuleAlphaBlt(CFastPlane* src, int len, int end, int startValue, int endValue, int x,
                           int y, const RECT* srcRect = nullptr, const int* dstSize = nullptr,
                           const RECT* clip = nullptr);
  virtual int AddBltKey(CFastPlane* src, int x, int y, const RECT* srcRect = nullptr,
                        const int* dstSize = nullptr, const RECT* clip = nullptr);
  virtual int AddBlt(CFastPlane* src, int x, int y, const RECT* srcRect = nullptr,
                     const int* dstSize = nullptr, const RECT* clip = nullptr);
  virtual int SubBltKey(CFastPlane* src, int x, int y, const RECT* srcRect = nullptr,
                        const int* dstSize = nullptr, const RECT* clip = nullptr);
  virtual int SubBlt(CFastPlane* src, int x, int y, const RECT* srcRect = nullptr,
                     const int* dstSize = nullptr, const RECT* clip = nullptr);
  virtual int AddRatioBlt(CFastPlane* src, int x, int y, int ratio, const RECT* srcRect = nullptr,
                          const int* dstSize = nullptr, const RECT* clip = nullptr);
  virtual int AddRatioBltKey(CFastPlane* src, int x, int y, int ratio,
                             const RECT* srcRect = nullptr, const int* dstSize = nullptr,
                             const RECT* clip = nullptr);
  virtual int SubRatioBlt(CFastPlane* src, int x, int y, int ratio, const RECT* srcRect = nullptr,
                          const int* dstSize = nullptr, const RECT* clip = nullptr);
  virtual int SubRatioBltKey(CFastPlane* src, int x, int y, int ratio,
                             const RECT* srcRect = nullptr, const int* dstSize = nullptr,
                             const RECT* clip = nullptr);
  virtual int CopyColorKeepAlpha(CFastPlane* src, int x, int y, const RECT* srcRect = nullptr,
                                 const int* dstSize = nullptr, const RECT* clip = nullptr);
  virtual int NullBlt(CFastPlane* src, int x, int y, int ratio, const RECT* srcRect = nullptr,
                      const int* dstSize = nullptr, const RECT* clip = nullptr);
  virtual int PatternBlendBlt(CFastPlane* src, int x, int y, const BYTE* pattern,
                              const RECT* srcRect = nullptr, const int* dstSize = nullptr,
                              const RECT* clip = nullptr);
  virtual int AddColorBlt(COLORREF colour, const RECT* rc = nullptr);
  virtual int SubColorBlt(COLORREF colour, const RECT* rc = nullptr);
  virtual int Restore();
  virtual int OnRestore();
  virtual void ResetColorKey();
  virtual int InnerLoad(std::string name, int restoreFirst);
  virtual int InnerCreateSurface(int width, int height, bool alpha, bool forcedSurface);

  // The blit engine's entry points on the destination plane (opaque and keyed copies, clear,
  // ARGB import). ConvertARGB* callers lock and unlock the planes themselves.
  int InnerBltOpaque(CFastPlane* src, int x, int y, const RECT* srcRect = nullptr,
                     const int* dstSize = nullptr, const RECT* clip = nullptr);
  // Returns eBlt_LockFailed for a null source or any failed lock; otherwise the pair's loop
  // decides the result, except that a same-type pair with no keyed loop gives eBlt_OK with nothing
  // drawn.
  int InnerBltTransparent(CFastPlane* src, int x, int y, const RECT* srcRect = nullptr,
                          const int* dstSize = nullptr, const RECT* clip = nullptr);
  // Locks only this plane and fills with GetFillColor cast to DWORD; it returns eBlt_OK whenever
  // the lock succeeds.
  int InnerClear(const RECT* rc = nullptr);
  // Refuses a null source or one whose SurfaceInfo is not valid; the source's HasAlpha answer goes
  // to the ARGB import alongside the picture.
  int BltFromDIB32(CDIBPlane* src, int x, int y, const RECT* srcRect = nullptr,
                   const int* dstSize = nullptr, const RECT* clip = nullptr);

  // Geometry and fade blits of the effect families.
  int PolygonBlt(CFastPlane* src, const POINT* srcPoints, const POINT* dstPoints,
                 const RECT* clip, BYTE edgeFlag, int count);
  int RotateBlt(CFastPlane* src, int x, int y, int angle, int zoom, int anchor,
                const RECT* srcRect = nullptr, const RECT* clip = nullptr);
  int FadeBlt(int level, const RECT* rc = nullptr);

  // Pixel access: every blitter brackets its reads and writes with these.
  int Lock();
  // Both return 0 on success, as every caller tests with != 0; callers unlock in the reverse order
  // of locking, source before destination, and unlock the destination themselves when the source
  // lock fails.
  int Unlock();

  // Hands out the stored pointer as is, with no reference taken, so it is only good while the
  // plane keeps it.
  IDirectDrawSurface* GetSurface() { return m_lpSurface; }
  int SetSystemMemory(bool systemMemory);
  // EndPaint takes no argument, so each BeginPaint must be ended on the same plane.
  HDC BeginPaint();
  void EndPaint();
  int CreatePrimary(int width, int height);
  int CreateSecondary(CFastPlane* primary);
  int UpdateSurfaceInfo();
  int CreateMemorySurface(int width, int height, int type);
  int RGBToPixel(COLORREF colour);
  COLORREF GetPixel(int x, int y);
  // GetFillColor returns an int, not the COLORREF set here; InnerClear passes that int as a DWORD
  // to ClearSurface.
  int SetFillColor(COLORREF colour);
  int GetFillColor();
  int ApplyColorKey();
  int LoadAlpha(std::string name);
  void ClearAlphaByte();
  static int RestoreAll();

  // State read by the blitters and the screen.
  SurfaceInfo* GetSurfaceInfo() { return &m_SurfaceInfo; }
  // The inner blits pass this together with the source's type to pick a loop for the pair of
  // types.
  int GetSurfaceType() const { return m_nSurfaceType; }
  void SetKeepContents(bool keep) { m_bKeepContents = keep; }
  void SetUseDIBSection(bool use) { m_bUseDIBSection = use; }
  bool IsForcedSurface() const { return m_bForcedSurface != 0; }
  bool IsMadeFor8Bit() const { return m_bMadeFor8Bit != 0; }
  // Returns a reference to the member, valid until the name changes or the plane is destroyed.
  const std::string& GetFileName() const { return m_strFileName; }

  // Largest width or height a plane may have; larger requests are refused.
  static constexpr int kMaxPlaneSide = 16384;

  // The global set of planes, ordered by address.
  static const std::set<CFastPlane*>& GetPlaneSet();
  static bool IsInPlaneSet(CFastPlane* plane);

 private:
  int LoadThroughPictureLoader(const std::string& name);
  int LoadThroughDIB(const std::string& name);

  IDirectDrawSurface* m_lpSurface = nullptr;
  // Value-initialised to all zeros; the inner blits reach it through GetSurfaceInfo, and
  // BltFromDIB32 checks bValid on the DIB source's info before drawing.
  SurfaceInfo m_SurfaceInfo = {};
  BYTE m_bLocked = 0;
  BYTE m_bMadeFor8Bit = 0;
  HBITMAP m_hDIBSection = nullptr;
  HDC m_hDC = nullptr;
  int m_nWidth = 0;
  int m_nHeight = 0;
  std::string m_strFileName;
  BYTE m_bRestoreFirst = 0;
  // Starts at 1, as does m_bSystemMemory, unlike the other BYTE flags, which start at 0.
  BYTE m_bColorKeyByPos = 1;
  // The key is held both as a COLORREF and, in m_nColorKey, as an int, with m_nColorKeyX and
  // m_nColorKeyY starting at 0.
  COLORREF m_rgbColorKey = 0;
  int m_nColorKeyX = 0;
  int m_nColorKeyY = 0;
  int m_nColorKey = 0;
  BYTE m_bSystemMemory = 1;
  COLORREF m_rgbFillColor = 0;
  int m_nFillColor = 0;
  int m_nSurfaceType = 0;
  BYTE m_bHasAlpha = 0;
  BYTE m_bKeepContents = 0;
  BYTE m_bOwnsMemory = 0;
  BYTE m_bForcedSurface = 0;
  BYTE m_bUseDIBSection = 0;
};

#include "engine/sprite/CSpriteChara.h"

#include "engine/draw/CAbstractPlane.h"
#include "engine/draw/IPlaneFactory.h"
#include "engine/foundation/CErrorLog.h"
#include "engine/foundation/CFileObject.h"
#include "engine/foundation/CMissingFileLog.h"
#include "engine/foundation/CStringScanner.h"
#include "engine/foundation/FilePath.h"
#include "engine/foundation/CPastIntRecord.h"
#include "platform/sjis.h"

#include <climits>
#include <cstring>
#include <string>

namespace {

constexpr DWORD kLineBufferSize = 256;

bool FitsInt(int64_t v) { return v >= INT_MIN && v <= INT_MAX; }

// Names from data may only reach files inside the program's directory.
bool IsAllowedName(const char* name) {
  return IsInsideProgramDir(MakeFullPath(name));
}

}  // namespace

// One load of one file: the working frame table and the line being read.
class CSpriteChara::Loader {
 public:
  Loader(CSpriteChara& chara, const char* fileName) : m_Chara(chara), m_lpFileName(fileName) {
    std::memset(m_aFrame, 0, sizeof(m_aFrame));
  }

  int Run() {
    if (!IsAllowedName(m_lpFileName)) {
      ErrorLog.Out(SJ("CSpriteChara::Loadで(%s)はプログラムのフォルダの外"), m_lpFileName);
      return 1;
    }
    CFileObject file;
    if (file.Read(m_lpFileName) != 0) {
      // The sprite cache names the file with its entry; here only that loader is told.
      CMissingFileLog::Tell(m_lpFileName);
      return 1;
    }
    char line[kLineBufferSize];
    for (;;) {
      const int r = file.ReadLineBuffer(line, sizeof(line));
      if (r == 1 || r == 3) return 0;
      ++m_nLine;
      if (r == 2) {
        // The rest of an over-long line stays in the reader: drop it with its head.
        ErrorLog.Out(SJ("CSpriteChara::Loadで%sの%d行が255文字を超える"), m_lpFileName, m_nLine);
        while (file.ReadLineBuffer(line, sizeof(line)) == 2) {}
        continue;
      }
      const int result = DoLine(line);
      if (result != 0) return result;
    }
  }

 private:
  int DoLine(const char* line) {
    m_PastInts.Clear();
    CStringScanner s;
    s.SetText(line);
    if (s.SkipSpace() != '#') return 0;
    if (s.MatchKeyword("#SpriteMax")) return SpriteMax(s);
    if (s.MatchKeyword("#SpriteF")) return Sprite(s, true);
    if (s.MatchKeyword("#SpritePlaneF")) return SpritePlane(s, true);
    if (s.MatchKeyword("#SpritePlane")) return SpritePlane(s, false);
    if (s.MatchKeyword("#Sprite")) return Sprite(s, false);
    if (s.MatchKeyword("#Plane")) return Plane(s);
    if (s.MatchKeyword("#ColorKeyA")) return ColorKeyA(s);
    if (s.MatchKeyword("#ColorKeyB")) return ColorKeyB(s);
    if (s.MatchKeyword("#ColorKey")) return ColorKey(s);
    if (s.MatchKeyword("#RectOffset")) return RectOffset(s);
    if (s.MatchKeyword("#RectA")) return RectA(s);
    if (s.MatchKeyword("#Rect")) return Rect(s);
    ErrorLog.Out(SJ("CSpriteChara::Loadで%sの%d行に不明な命令"), m_lpFileName, m_nLine);
    return 1;
  }

  // One number; a number past the int range is named as written (and read as the nearest
  // int, which no range check takes).
  int Num(CStringScanner& s, int* out) {
    const char* at = s.GetCursor();
    const int r = s.GetNum(out);
    const std::string past = r == 0 ? m_PastInts.Read(at, *out) : std::string();
    if (!past.empty()) {
      ErrorLog.Out(SJ("CSpriteChara::Loadで%sの%d行の数%sがintの範囲外"), m_lpFileName, m_nLine, past.c_str());
    }
    return r;
  }

  // Reads count numbers; false (logged) when one is missing.
  bool Nums(CStringScanner& s, int* out, int count) {
    for (int i = 0; i < count; ++i) {
      if (Num(s, &out[i]) != 0) {
        ErrorLog.Out(SJ("CSpriteChara::Loadで%sの%d行に数値が足りない"), m_lpFileName, m_nLine);
        return false;
      }
    }
    return true;
  }

  // Logs a number outside its table; the line is skipped. A number past the int range was
  // named already: one mistake, one line.
  int OutOfRange() {
    if (m_PastInts.Any()) return 0;
    ErrorLog.Out(SJ("CSpriteChara::Loadで%sの%d行の番号が範囲外"), m_lpFileName, m_nLine);
    return 0;
  }

  static bool IsFrameNo(int64_t f) { return f >= 0 && f < kFrameTableSize; }
  bool IsMotionNo(int64_t m) const { return m >= 0 && m < m_Chara.m_nSpriteMax && m_Chara.m_aMotion.get(); }
  bool IsPlaneNo(int64_t p) const { return p >= 0 && p < (int64_t)m_Chara.m_vPlane.size(); }

  // Makes planes up to number n (below kMaxPlanes); false when n is not a plane number.
  bool GrowPlanes(int n) {
    if (n < 0 || n >= kMaxPlanes) return false;
    while ((int)m_Chara.m_vPlane.size() <= n) m_Chara.m_vPlane.emplace_back(CreatePlane(), true);
    return true;
  }

  int SpriteMax(CStringScanner& s) {
    int n = 0;
    if (Num(s, &n) != 0 || n < 0 || n > kMaxSpriteMax) {
      ErrorLog.Out(SJ("CSpriteChara::Loadで#SpriteMaxに失敗"));
      return 2;
    }
    if (n == 0) {
      // No motions: no table, so that nobody takes a pointer to motion 0 that is not there.
      m_Chara.m_aMotion.Free();
    } else if (!m_Chara.m_aMotion.Alloc((uint32_t)n)) {
      ErrorLog.Out(SJ("CSpriteChara::Loadで#SpriteMaxに失敗"));
      return 2;
    }
    CSpriteMotion::MarkTable(m_Chara.m_aMotion.get(), n);
    m_Chara.m_nSpriteMax = n;
    return 0;
  }

  int Sprite(CStringScanner& s, bool opaque) {
    int m = 0;
    if (Num(s, &m) != 0) return 0;
    if (!IsMotionNo(m)) return OutOfRange();
    CSpriteMotion& motion = m_Chara.m_aMotion[(uint32_t)m];
    int f = 0;
    while (Num(s, &f) == 0) {
      if (!IsFrameNo(f)) return OutOfRange();
      m_aFrame[f].bOpaque = opaque ? 1 : 0;
      motion.AddFrame(m_aFrame[f]);
    }
    return 0;
  }

  int SpritePlane(CStringScanner& s, bool opaque) {
    int v[3];
    if (!Nums(s, v, 3)) return 0;
    const int m = v[0], p = v[1], n = v[2];
    if (n <= 0) return 0;
    const int64_t lastMotion = (int64_t)m + n - 1;
    if (!IsMotionNo(m) || !IsMotionNo(lastMotion) || !IsPlaneNo((int64_t)m + p) ||
        !IsPlaneNo(lastMotion + p))
      return OutOfRange();
    for (int k = 0; k < n; ++k) {
      SpriteFrame frame = {};
      frame.lpPlane = m_Chara.m_vPlane[(size_t)(m + k + p)].lpPlane;
      int w = 0, h = 0;
      if (frame.lpPlane) frame.lpPlane->GetSize(&w, &h);
      SetRect(&frame.rcSrc, 0, 0, w, h);
      frame.bOpaque = opaque ? 1 : 0;
      m_Chara.m_aMotion[(uint32_t)(m + k)].AddFrame(frame);
    }
    return 0;
  }

  int Plane(CStringScanner& s) {
    int n = 0;
    if (!Nums(s, &n, 1)) return 0;
    if (!GrowPlanes(n)) return OutOfRange();
    std::string file;
    if (s.GetQuotedString(file) != 0) file.clear();
    CAbstractPlane* plane = m_Chara.m_vPlane[(size_t)n].lpPlane;
    if (!plane) return 0;
    if (!file.empty() && !IsAllowedName(file.c_str())) {
      ErrorLog.Out(SJ("CSpriteChara::Load #Planeで(%s)はプログラムのフォルダの外"), file.c_str());
      return 0;
    }
    // A missing picture is reported here (with the place that names it) once a run, not by
    // the plane's own layers.
    CMissingFileLog::LoadOrLog(
        file, [&] { return plane->Load(file, 0); },
        [&](int) {
          ErrorLog.Out(SJ("CSpriteChara::Load #Planeで(%s)の読み込みに失敗"), file.c_str());
          // The line above names only the picture; this one names the definition that asked for it.
          ErrorLog.Out(SJ("CSpriteChara::Load #Planeは%sの%d行"), m_lpFileName, m_nLine);
        });
    return 0;
  }

  int ColorKey(CStringScanner& s) {
    int v[3];
    if (!Nums(s, v, 3)) return 0;
    if (!GrowPlanes(v[0])) return OutOfRange();
    if (CAbstractPlane* plane = m_Chara.m_vPlane[(size_t)v[0]].lpPlane) plane->SetColorKeyPos(v[1], v[2]);
    return 0;
  }

  int ColorKeyA(CStringScanner& s) {
    int v[4];
    if (!Nums(s, v, 4)) return 0;
    const int first = v[0], last = v[1];
    if (first < 0 || !GrowPlanes(last)) return OutOfRange();
    for (int i = first; i <= last; ++i)
      if (CAbstractPlane* plane = m_Chara.m_vPlane[(size_t)i].lpPlane) plane->SetColorKeyPos(v[2], v[3]);
    return 0;
  }

  int ColorKeyB(CStringScanner& s) {
    int v[5];
    if (!Nums(s, v, 5)) return 0;
    const int first = v[0], last = v[1];
    if (first < 0 || !GrowPlanes(last)) return OutOfRange();
    for (int i = first; i <= last; ++i)
      if (CAbstractPlane* plane = m_Chara.m_vPlane[(size_t)i].lpPlane)
        plane->SetColorKey((BYTE)v[2], (BYTE)v[3], (BYTE)v[4]);
    return 0;
  }

  int RectOffset(CStringScanner& s) {
    int v[4];
    if (!Nums(s, v, 4)) return 0;
    const int first = v[0], last = v[1];
    if (first > last) return 0;
    if (!IsFrameNo(first) || !IsFrameNo(last)) return OutOfRange();
    for (int f = first; f <= last; ++f) {
      m_aFrame[f].nOffsetX = v[2];
      m_aFrame[f].nOffsetY = v[3];
    }
    return 0;
  }

  int RectA(CStringScanner& s) {
    int v[8];
    if (!Nums(s, v, 8)) return 0;
    const int f = v[0], p = v[1], x = v[2], y = v[3], w = v[4], h = v[5], nx = v[6], ny = v[7];
    if (nx <= 0 || ny <= 0) return 0;
    const int64_t lastFrame = (int64_t)f + (int64_t)nx * ny - 1;
    if (!IsFrameNo(f) || !IsFrameNo(lastFrame) || !IsPlaneNo(p)) return OutOfRange();
    // Grid corners must be ints; nx and ny are at most 256 here.
    if (!FitsInt(x + (int64_t)nx * w) || !FitsInt(y + (int64_t)ny * h) || !FitsInt(x + (int64_t)(nx - 1) * w) ||
        !FitsInt(y + (int64_t)(ny - 1) * h))
      return OutOfRange();
    for (int r = 0; r < ny; ++r)
      for (int c = 0; c < nx; ++c) {
        SpriteFrame& frame = m_aFrame[f + r * nx + c];
        SetRect(&frame.rcSrc, x + c * w, y + r * h, x + (c + 1) * w, y + (r + 1) * h);
        frame.lpPlane = m_Chara.m_vPlane[(size_t)p].lpPlane;
      }
    return 0;
  }

  int Rect(CStringScanner& s) {
    int v[6];
    if (!Nums(s, v, 6)) return 0;
    const int f = v[0], p = v[1], x = v[2], y = v[3];
    const int64_t right = (int64_t)x + v[4], bottom = (int64_t)y + v[5];
    if (!IsFrameNo(f) || !IsPlaneNo(p) || !FitsInt(right) || !FitsInt(bottom)) return OutOfRange();
    SpriteFrame& frame = m_aFrame[f];
    SetRect(&frame.rcSrc, x, y, (int)right, (int)bottom);
    frame.lpPlane = m_Chara.m_vPlane[(size_t)p].lpPlane;
    if (frame.lpPlane) {
      int pw = 0, ph = 0;
      frame.lpPlane->GetSize(&pw, &ph);
      if (right > pw || bottom > ph)
        ErrorLog.Out(SJ("CSpriteChara::Load #Rectで矩形がPlaneのサイズをオーバー(%d %d No=%d)"), (int)right,
                     (int)bottom, f);
    }
    return 0;
  }

  CSpriteChara& m_Chara;
  const char* m_lpFileName;
  SpriteFrame m_aFrame[kFrameTableSize];
  int m_nLine = 0;
  // The numbers past the int range the line being read named.
  CPastIntRecord m_PastInts;
};

CSpriteChara::CSpriteChara() : m_nSpriteMax(0) {}

CSpriteChara::~CSpriteChara() { Release(); }

int CSpriteChara::Load(const char* fileName) {
  if (!fileName) return 1;
  Loader loader(*this, fileName);
  return loader.Run();
}

void CSpriteChara::Release() {
  // Frames point into the planes: the motions go first.
  m_aMotion.Free();
  m_nSpriteMax = 0;
  std::vector<SpritePlaneEntry> planes;
  planes.swap(m_vPlane);
}

CSpriteMotion* CSpriteChara::GetMotion(int n) const {
  if (n < 0 || n >= m_nSpriteMax || !m_aMotion.get()) return nullptr;
  return &m_aMotion[(uint32_t)n];
}

CAbstractPlane* CSpriteChara::GetPlane(int i) const {
  if (i < 0 || i >= (int)m_vPlane.size()) return nullptr;
  return m_vPlane[(size_t)i].lpPlane;
}

int CSpriteChara::FindPlane(const CAbstractPlane* plane) const {
  for (size_t i = 0; i < m_vPlane.size(); ++i)
    if (m_vPlane[i].lpPlane == plane) return (int)i;
  return -1;
}

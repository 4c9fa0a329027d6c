#include "engine/sprite/CSpriteLoader.h"

#include "engine/foundation/CErrorLog.h"
#include "engine/foundation/CMissingFileLog.h"
#include "platform/sjis.h"

#include <string>

CSpriteLoader::~CSpriteLoader() { FreeEntries(); }

CSpriteMotion* CSpriteLoader::GetSprite(int n) {
  if (Load(n, -1) != 0) return nullptr;
  return m_aChara[(uint32_t)n].GetSpriteBase();
}

CSpriteChara* CSpriteLoader::GetSpriteChara(int n) {
  if (n < 0 || n >= m_nCount || !m_aChara.get()) {
    ErrorLog.Out(SJ("CSpriteLoader::GetSpriteCharaで番号(%d)が範囲外(%d個)"), n, m_nCount);
    return nullptr;
  }
  return &m_aChara[(uint32_t)n];
}

int CSpriteLoader::InnerLoad(int n) {
  if (!m_aChara.get() || !m_lpList) return 1;
  CSpriteChara& chara = m_aChara[(uint32_t)n];
  // A missing definition file is this line's alone, once a run: it names the entry too.
  const char* name = m_lpList[n].name;
  const int r = CMissingFileLog::LoadOrLog(
      name, [&] { return chara.Load(name); },
      [&](int code) { ErrorLog.Out(SJ("CSpriteLoader::InnerLoadで%s"), DescribeFailure(n, code).c_str()); });
  // A failed load leaves nothing behind, so every fetch answers alike until the release.
  if (r != 0) chara.Release();
  return r;
}

int CSpriteLoader::InnerRelease(int n) {
  if (m_aChara.get()) m_aChara[(uint32_t)n].Release();
  return 0;
}

void CSpriteLoader::AllocEntries() {
  if (m_nCount > 0) m_aChara.Alloc((uint32_t)m_nCount);
}

void CSpriteLoader::FreeEntries() { m_aChara.Free(); }

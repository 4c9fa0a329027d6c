#pragma once

#include "engine/foundation/CRingArray.h"
#include "engine/foundation/CRingPtr.h"
#include "engine/text/CTextSource.h"

// One page of read scenario text: its own copy of the markup and a source over that copy
// that carries the character format of the page's start.
class CBackLogPage {
 public:
  CBackLogPage() = default;
  virtual ~CBackLogPage() = default;

  CRingPtr<CTextSource> GetText() const { return m_lpSource; }

  CRingArray<char> m_Text;
  CRingPtr<CTextSource> m_lpSource;
};

// A screen-format plane that shows one text rendered through a temporary CTextPlane, and
// renders it again when its surface has to be restored. Its owner renders it after every
// change of m_Font.
#pragma once

#include "engine/draw/CFastPlane.h"
#include "engine/text/CTextFont.h"

class CTextFastPlane : public CFastPlane {
 public:
  CTextFastPlane();
  ~CTextFastPlane() override;

  // The plane takes the size of the text. 0 done, 1 the surface cannot be made.
  int UpdateText();
  // The same, antialiased into a surface with alpha.
  int UpdateTextAA();
  // Repeats the last render; 0 when there was none.
  int OnRestore() override;

  CTextFont* GetFont() { return &m_Font; }
  int GetMode() const { return m_nMode; }

  CTextFont m_Font;
  int m_nX;
  int m_nY;
  bool m_bVertical;
  // How the text was rendered last: 0 not yet, 1 plain, 2 antialiased.
  int m_nMode;

 private:
  int Render(bool antialiased);
};

#pragma once

#include "engine/foundation/CPastIntRecord.h"
#include "engine/foundation/CRingPtr.h"
#include "engine/text/CScenarioQuery.h"
#include "engine/text/CTextSource.h"
#include "engine/text/TextDrawResult.h"
#include "platform/win32types.h"

#include <array>
#include <string>
#include <unordered_map>
#include <vector>

class CFastPlane;
class CSpriteChara;
class CTextFont;
struct SpriteFrame;

// The text engine for the scenario's HTML-like markup: reads the markup one item at a
// time, applies the formatting tags to the working format, evaluates conditions and
// collects every tag it does not know as a command for the scenario drawer. The game's
// classes add the character plane that a laid-out page is rendered into.
class CTextDraw {
 public:
  CTextDraw();
  CTextDraw(const CTextDraw&) = delete;
  CTextDraw& operator=(const CTextDraw&) = delete;

  // The plane holding the rendered characters of the current page.
  virtual CFastPlane* GetPlane() = 0;
  virtual ~CTextDraw();
  // Renders one character in format into the character plane at its item rectangle.
  virtual void RenderChar(const CTextSource& format, int code, RECT* item) = 0;
  // Makes the page's character plane of that size; 0 done.
  virtual int CreatePlane(int width, int height) = 0;
  // Draws an external character's picture into the character plane at (x, y).
  virtual void DrawItem(const SpriteFrame& frame, int x, int y) {}

  // The next item of the markup at the working cursor (a TextDrawResult); a character's
  // code goes through code.
  int GetChar(int* code);

  // Lays out the page at m_Source and, with bRender, renders it into a new character
  // plane. 0 the page is done; else the TextDrawResult (3, 4) that ended the text, or -1
  // when a character cannot be measured.
  int LayoutPage(bool bRender);
  // Reads over the page at m_Source, collecting its commands. 0 at the page break, else
  // the result that ended the text.
  int SkipPage();
  // Reads from the start of the text until the offset is reached; m_Source then stands
  // there. 0 reached, 1 the text ended first.
  int SeekPosition(int offset);
  // The variable values, shared: writing entry 0 sets "result".
  std::vector<CRingPtr<int>> GetSelectList() const { return m_vVarValue; }
  // Reads the next item into m_nCode and measures it. 0 a character, else the reader's
  // result, or -1 when the character cannot be measured.
  int MeasureNextChar(RECT* size);
  bool IsProhibitChar(int code) const;
  // The font for text in format (the backlog colours in backlog mode), unsmoothed.
  void SetupFont(CTextFont& font, const CTextSource& format, const char* text);

  // Bodies the game's classes install as RenderChar and DrawItem: a character drawn
  // plainly or with 2 x 2 antialiasing, and an external character's frame.
  void RenderCharPlain(const CTextSource& format, int code, RECT* item);
  void RenderCharAA(const CTextSource& format, int code, RECT* item);
  void DrawItemDefault(const SpriteFrame& frame, int x, int y);

  void SetQuery(CRingPtr<CScenarioQuery> query) { m_lpQuery = query; }
  CRingPtr<CScenarioQuery> GetQuery() const { return m_lpQuery; }
  void SetProhibitString(const std::string& text) { m_strProhibit = text; }
  // The external characters: sprite n's first frame is character n.
  void SetGaiji(CRingPtr<CSpriteChara> gaiji);
  CRingPtr<CSpriteChara> GetGaiji() const;
  // The strings "<ReplaceString n>" hands out; any replacement in progress is dropped.
  void SetReplaceList(CRingPtr<std::vector<std::string>> list);
  // The values the last "<VDATA>" tag for a slot left there; empty outside 0 to 15.
  const std::vector<int>& GetData(int slot) const;
  // The name the log lines give the text (the scenario file; empty for none); a new name
  // also forgets which faults were reported and what was learnt of the text's conditions
  // (a new text may stand where the old one stood).
  void SetTextName(const std::string& name) {
    m_strTextName = name;
    m_vReported.clear();
    m_OpenConditions.clear();
    m_lpOpenText = nullptr;
    m_bQuiet = false;
    m_PastInts.Clear();
  }
  // The "<if " at tag, left open at the end of text, was named when the text was loaded: a
  // false branch that reads to the end adds no line of its own.
  void SetConditionNamed(const char* text, const char* tag);
  // The page laid out last was larger than a character plane may be and was cut (and
  // logged so).
  bool IsPageCut() const { return m_bPageCut; }
  // The size of the page laid out last is no mistake of its own to name: it was cut (and
  // logged so), or a character on it stands in a FONT size past the int range, which was
  // named where it was read.
  bool IsPageSizeNamed() const { return m_bPageCut || m_bPageHeldSize; }
  // With quiet set the reader reports nothing more of the text (one already named as
  // unreadable as a whole); a new name clears it.
  void SetQuiet(bool quiet) { m_bQuiet = quiet; }
  // Where the text of the page at m_Source begins: past blanks, comments, the head and the
  // html, body and declaration tags; the line log lines name for the page.
  const char* PageTextStart() const;
  // Steps p (at a "<") over a comment or head section, as the reader does; false when none
  // begins there or it is never closed.
  static bool SkipHidden(const char** p);
  const std::string& GetTextName() const { return m_strTextName; }
  // The text of collected command i, from behind its "<" up to its ">" (or the end of
  // the text), so that a reader need not walk the markup itself.
  std::string GetCommandText(size_t i) const;

  // The text-scanning functions on a cursor, with their results.
  static bool MatchKeyword(const char** cursor, const char* keyword);
  static int SkipToString(const char** cursor, const char* text);
  static int SkipSpace(const char** cursor);
  static int GetQuotedNum(const char** cursor, int* n);
  static int GetNum(const char** cursor, int* n);
  static int GetQuotedColor(const char** cursor, COLORREF* color);

  // Most choices a page may open with "<Select n>".
  static constexpr int kMaxSelect = 256;
  // Largest hanging-indent count of "<IndentForBracket n>".
  static constexpr int kMaxIndent = 64;
  static constexpr int kDataSlots = 16;
  // Largest side of a page's character plane; a page beyond it is cut off.
  static constexpr int kMaxPlaneSize = 4096;

  bool m_bGaiji;
  CTextSource m_Source;
  CTextSource m_Work;
  std::vector<RECT> m_vItems;
  std::array<std::vector<int>, kDataSlots> m_vData;
  std::vector<const char*> m_vCommands;
  int m_nIndent;
  std::vector<int> m_vSelect;
  std::string m_strProhibit;
  int m_nPushCode;
  int m_nPushResult;
  int m_nCode;
  bool m_bBackLog;
  COLORREF m_dwBackLogColor;
  COLORREF m_dwBackLogShadow;
  CRingPtr<CSpriteChara> m_lpGaiji;
  const char* m_lpReplace;
  CRingPtr<std::vector<std::string>> m_lpReplaceList;
  CRingPtr<CScenarioQuery> m_lpQuery;
  std::vector<CRingPtr<std::string>> m_vVarName;
  std::vector<CRingPtr<int>> m_vVarValue;

 private:
  // Forgets a pushed-back item and a replacement in progress: a page read starts afresh.
  void StartReading();
  // The first frame of external character n, null when there is none.
  const SpriteFrame* GaijiFrame(int n) const;
  void RenderCharWith(const CTextSource& format, int code, RECT* item, bool antialias);
  int NextReplaceChar(int* code);
  int FontTag();
  void CloseFontTag(const char* tag);
  int ParagraphTag();
  int DataTag();
  int IndentTag();
  int GaijiTag(int* code);
  int ReplaceTag(int* code, bool* handedOut);
  int SelectTag(const char* tag, bool end);
  // Logs the choices of the page just read that cannot be clicked because their tags do
  // not pair: a "<Select n>" closed by another number, or never closed, or a "</Select n>"
  // with no "<Select n>" before it.
  void CheckChoices();
  int IfTag(const char* tag);
  bool VariableCondition(const char* tag, bool* ok);
  int SkipFalseBlock(bool elseEnds);
  int SyntaxError(const char* tag);
  int UnclosedBlock(const char* tag);
  void StrayConditionTag(const char* tag, const char* name);
  // Logs a comment or head at tag that close never ends; the end of the text.
  int Unclosed(const char* tag, const char* open, const char* close);
  // Logs the command tag at tag when its text, up to end (its ">"), holds a "<".
  void CheckCommandEnd(const char* tag, const char* end);
  const char* OpenCondition(const char* tag);
  static void PairConditions(const char* start, std::unordered_map<const char*, const char*>* pairs);
  // Kinds of fault that may be reported at one place of the text.
  enum {
    eReport_Tag,
    eReport_Variable,
    eReport_Stray,
    eReport_RunOn,
    eReport_PastInt,
    eReport_Unclosed,
    eReport_Cut,
    eReport_Choice
  };
  // Logs number k (1 the first) of the tag name, read at at as v, when its digits lie beyond
  // the int range; true when they do (v is held at an end of the range).
  bool CheckIntRange(const char* at, int v, const char* name, int k);
  // The numbers past the int range read in the tag being read: a syntax error of the tag
  // adds no second line.
  CPastIntRecord m_PastInts;
  // False when the fault of this kind at this place was reported already, and always
  // while a backlog page is read.
  bool FirstReport(const char* at, int kind = eReport_Tag);
  // Records the fault of this kind at this place of text (forgetting another text's); false
  // when it was recorded already.
  bool NoteReport(const char* text, const char* at, int kind);
  // Where a log line points: "<name>の<line>行目", or "<line>行目" for a text without a name.
  std::string LogPlace(int line) const;

  std::string m_strTextName;
  struct Reported {
    const char* at;
    int kind;
  };
  std::vector<Reported> m_vReported;
  const char* m_lpReportedText = nullptr;
  // OpenCondition's answers for the text at m_lpOpenText, by tag.
  std::unordered_map<const char*, const char*> m_OpenConditions;
  const char* m_lpOpenText = nullptr;
  bool m_bQuiet = false;
  bool m_bPageCut = false;
  // A character of the page laid out last stands in a held FONT size (CTextSource::m_bHeldSize).
  bool m_bPageHeldSize = false;
  // Beside m_vSelect, the tag that set each of its entries (null for none).
  std::vector<const char*> m_vSelectTags;
};

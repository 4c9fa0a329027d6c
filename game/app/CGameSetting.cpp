/*
 * Holds the user's settings and moves them two ways. Serialize sends every field in one fixed
 * order through a binary archive. Load and Save walk the fields through VisitFields as named DWORD
 * values under one key of the current user's registry. Before the registry sees the flag vector,
 * VisitFields pads it to 85 entries.
 */
#include "game/app/CGameSetting.h"

#include "game/app/CRegistry.h"

#include <cstdio>
#include <type_traits>

namespace {
const char kKeyPath[] = "Software\\KVT\\pellowindra2";
}  // namespace

CGameSetting::CGameSetting()
    : m_nVersion(0),
      m_nTimeMode(2),
      m_nFpsMode(2),
      m_nPadType(0),
      m_nBGMMode(0),
      m_bUseSE(true),
      m_bUseVoice(true),
      m_nBGMVolume(9),
      m_nVoiceVolume(10),
      m_nSEVolume(10),
      m_nCDDADrive(0),
      m_nHighScore(0) {}

CGameSetting::~CGameSetting() = default;

void CGameSetting::Serialize(CBinarySerializer& archive) {
  // The same chain both reads and writes, so the bools travel as byte copies and are taken back
  // afterwards; when writing they come back unchanged.
  uint8_t se = m_bUseSE ? 1 : 0, voice = m_bUseVoice ? 1 : 0;
  archive.SerializeInt(m_nVersion)
      .SerializeInt(m_nTimeMode)
      .SerializeInt(m_nFpsMode)
      .SerializeInt(m_nPadType)
      .SerializeInt(m_nBGMMode)
      .SerializeByte(se)
      .SerializeByte(voice)
      .SerializeInt(m_nBGMVolume)
      .SerializeInt(m_nVoiceVolume)
      .SerializeInt(m_nSEVolume)
      .SerializeInt(m_nCDDADrive)
      .SerializeInt(m_nHighScore)
      .SerializeByteVector(m_Flags);
  m_bUseSE = se != 0;
  m_bUseVoice = voice != 0;
}

void CGameSetting::ClearFlags() {
  m_Flags.assign(kFlagCount, 0);
  m_nVersion = 0;
}

namespace {

// The registry holds "UseBGM" for the BGM mode and every other field under its own name.
template <class Visit>
void VisitFields(CGameSetting& s, Visit visit) {
  visit("Version", s.m_nVersion);
  visit("TimeMode", s.m_nTimeMode);
  visit("FpsMode", s.m_nFpsMode);
  visit("PadType", s.m_nPadType);
  visit("UseBGM", s.m_nBGMMode);
  visit("UseVoice", s.m_bUseVoice);
  visit("UseSE", s.m_bUseSE);
  visit("BGMVolume", s.m_nBGMVolume);
  visit("VoiceVolume", s.m_nVoiceVolume);
  visit("SEVolume", s.m_nSEVolume);
  visit("CDDADrive", s.m_nCDDADrive);
  // Padding before the loop keeps m_Flags[i] in range when ClearFlags never ran; a longer vector
  // keeps its extra entries, which the registry never sees.
  if (s.m_Flags.size() < (size_t)CGameSetting::kFlagCount) s.m_Flags.resize(CGameSetting::kFlagCount, 0);
  for (int i = 0; i < CGameSetting::kFlagCount; ++i) {
    char name[12];  // room for any int
    // Flag 7 is stored under the name "007".
    std::snprintf(name, sizeof(name), "%03d", i);
    visit(name, s.m_Flags[(size_t)i]);
  }
  visit("HighScore", s.m_nHighScore);
}

}  // namespace

int CGameSetting::Load() {
  CRegistry reg;
  if (reg.Open(HKEY_CURRENT_USER, kKeyPath, false) != 0) return 1;
  VisitFields(*this, [&](const char* name, auto& field) {
    DWORD v = 0;
    // A missing or non-DWORD value leaves the field as it is. The cast narrows to the field's
    // type: for a flag, 0x1FF becomes 0xFF, and for a bool any nonzero value becomes true.
    if (reg.ReadDWORD(name, &v) == 0) field = static_cast<std::remove_reference_t<decltype(field)>>(v);
  });
  return 0;
}

int CGameSetting::Save() {
  CRegistry reg;
  if (reg.Open(HKEY_CURRENT_USER, kKeyPath, true) != 0) return 1;
  int failures = 0;
  // Each write returns 0 or 1, so failures counts the values not written; every field is tried
  // even after one fails.
  VisitFields(*this, [&](const char* name, auto& field) { failures += reg.WriteDWORD(name, (DWORD)field); });
  return failures == 0 ? 0 : 1;
}

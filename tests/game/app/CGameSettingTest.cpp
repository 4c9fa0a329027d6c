/*
 * Checks CGameSetting's defaults, its storage in the registry through Save and Load, and its byte
 * form through Serialize. The registry is reset around each test, so Load starts with no stored
 * key. The tests read raw values back through CRegistry and the registry calls to see how each
 * field is named and typed.
 */
#include "game/app/CGameSetting.h"
#include "game/app/CRegistry.h"
#include "platform/registry.h"

#include <gtest/gtest.h>

namespace {

class CGameSettingTest : public ::testing::Test {
 protected:
  void SetUp() override { testing_hooks::ResetRegistry(); }
  void TearDown() override { testing_hooks::ResetRegistry(); }
};

TEST_F(CGameSettingTest, DefaultsOfEveryStart) {
  CGameSetting s;
  EXPECT_EQ(s.m_nVersion, 0);
  EXPECT_EQ(s.m_nTimeMode, 2);
  EXPECT_EQ(s.m_nFpsMode, 2);
  EXPECT_EQ(s.m_nPadType, 0);
  EXPECT_EQ(s.m_nBGMMode, 0);
  EXPECT_TRUE(s.m_bUseSE);
  EXPECT_TRUE(s.m_bUseVoice);
  EXPECT_EQ(s.m_nBGMVolume, 9);
  EXPECT_EQ(s.m_nVoiceVolume, 10);
  EXPECT_EQ(s.m_nSEVolume, 10);
  EXPECT_EQ(s.m_nCDDADrive, 0);
  EXPECT_EQ(s.m_nHighScore, 0);
  EXPECT_TRUE(s.m_Flags.empty());
  s.m_Flags.assign(3, 1);
  s.m_nVersion = 4;
  // ClearFlags sizes the flags to 85 zeros and puts the version back to 0.
  s.ClearFlags();
  EXPECT_EQ(s.m_Flags, std::vector<uint8_t>(85, 0));
  EXPECT_EQ(s.m_nVersion, 0);
}

TEST_F(CGameSettingTest, LoadWithoutAStoredKeyKeepsTheDefaults) {
  CGameSetting s;
  // With nothing stored, Load returns 1 and the fields keep their defaults, so the flags stay
  // empty.
  EXPECT_EQ(s.Load(), 1);
  EXPECT_EQ(s.m_nBGMVolume, 9);
  EXPECT_TRUE(s.m_Flags.empty());
}

TEST_F(CGameSettingTest, SaveThenLoadRestoresEveryFieldUnderTheProgramsKey) {
  CGameSetting a;
  a.ClearFlags();
  a.m_nVersion = 3;
  a.m_nTimeMode = 1;
  a.m_nFpsMode = 0;
  a.m_nPadType = 2;
  a.m_nBGMMode = 2;
  a.m_bUseSE = false;
  a.m_bUseVoice = false;
  a.m_nBGMVolume = 4;
  a.m_nVoiceVolume = 5;
  a.m_nSEVolume = 6;
  a.m_nCDDADrive = 7;
  a.m_nHighScore = 123456;
  a.m_Flags[0] = 1;
  a.m_Flags[84] = 1;
  ASSERT_EQ(a.Save(), 0);

  CRegistry reg;
  ASSERT_EQ(reg.Open(HKEY_CURRENT_USER, "Software\\KVT\\pellowindra2", false), 0);
  DWORD v = 0;
  // The music mode is stored under UseBGM, so the 2 set above reads back here.
  EXPECT_EQ(reg.ReadDWORD("UseBGM", &v), 0);
  EXPECT_EQ(v, 2u);
  // Each flag is stored as its own value, named by its index in three digits: flag 84 is 084. The
  // 85 flags run from 000 to 084, so there is no 085 and that read returns 1.
  EXPECT_EQ(reg.ReadDWORD("084", &v), 0);
  EXPECT_EQ(v, 1u);
  EXPECT_EQ(reg.ReadDWORD("HighScore", &v), 0);
  EXPECT_EQ(v, 123456u);
  EXPECT_EQ(reg.ReadDWORD("085", &v), 1);
  // A value of another type is not taken for a DWORD.
  const char text[] = "abc";
  HKEY raw = nullptr;
  // Registry key names match without regard to case, so this opens the key that Save wrote.
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "software\\kvt\\PELLOWINDRA2", 0, KEY_ALL_ACCESS, &raw), ERROR_SUCCESS);
  RegSetValueExA(raw, "Version", 0, REG_SZ, (const BYTE*)text, sizeof(text));
  RegCloseKey(raw);

  CGameSetting b;
  // Load still succeeds; only the version, which is now stored as text, stays at its default of 0
  // instead of 3.
  ASSERT_EQ(b.Load(), 0);
  EXPECT_EQ(b.m_nVersion, 0);
  EXPECT_EQ(b.m_nTimeMode, 1);
  EXPECT_EQ(b.m_nFpsMode, 0);
  EXPECT_EQ(b.m_nPadType, 2);
  EXPECT_EQ(b.m_nBGMMode, 2);
  EXPECT_FALSE(b.m_bUseSE);
  EXPECT_FALSE(b.m_bUseVoice);
  EXPECT_EQ(b.m_nBGMVolume, 4);
  EXPECT_EQ(b.m_nVoiceVolume, 5);
  EXPECT_EQ(b.m_nSEVolume, 6);
  EXPECT_EQ(b.m_nCDDADrive, 7);
  EXPECT_EQ(b.m_nHighScore, 123456);
  EXPECT_EQ(b.m_Flags, a.m_Flags);
}

TEST_F(CGameSettingTest, SerializeRoundTripsAndATruncatedArchiveFailsSafely) {
  CGameSetting a;
  a.ClearFlags();
  a.m_bUseVoice = false;
  a.m_nSEVolume = 3;
  a.m_Flags[10] = 1;
  CBinarySerializer out;
  a.Serialize(out);

  // A serializer built over the written bytes reads them back through the same Serialize call.
  CBinarySerializer in(out.GetBuffer());
  CGameSetting b;
  b.Serialize(in);
  EXPECT_FALSE(in.Failed());
  EXPECT_FALSE(b.m_bUseVoice);
  EXPECT_EQ(b.m_nSEVolume, 3);
  EXPECT_EQ(b.m_Flags, a.m_Flags);

  // Only the first 10 bytes are kept, so reading runs out and the serializer reports failure.
  std::vector<uint8_t> cut(out.GetBuffer().begin(), out.GetBuffer().begin() + 10);
  CBinarySerializer shortIn(cut);
  CGameSetting c;
  c.Serialize(shortIn);
  EXPECT_TRUE(shortIn.Failed());
}

}  // namespace

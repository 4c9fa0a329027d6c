/*
 * Exercises the CD audio device of the platform layer through MCI commands, using a fake disc and
 * a fake clock. The fixture opens the device, queries status items and records the wParam of every
 * MM_MCINOTIFY that reaches the notify sink. Each test inserts a disc with given track lengths in
 * milliseconds. It then checks the track table in minutes, seconds and frames, the drives that the
 * file-system calls report, and timed playback. A play's completion notification arrives only when
 * PollFakeCd runs after the clock has passed the end point.
 */
#include "platform/cdaudio.h"
#include "platform/mci.h"
#include "platform/testing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class CdAudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Play positions move only through AdvanceClock, so the expected positions below are exact.
    testing_hooks::UseFakeClock(1000);
    testing_hooks::SetMciNotifySink([this](HWND, UINT msg, WPARAM wp, LPARAM lp) {
      if (msg == MM_MCINOTIFY) codes.push_back(wp);
    });
  }
  void TearDown() override {
    // id is nonzero only after a successful Open, so a failed open leaves nothing to close. The
    // hooks are then undone so the next test starts with no disc and the real clock.
    if (id) mciSendCommandA(id, MCI_CLOSE, 0, 0);
    testing_hooks::EjectFakeCd();
    testing_hooks::SetMciNotifySink(nullptr);
    testing_hooks::UseRealClock();
  }
  MCIERROR Open(const char* element) {
    MCI_OPEN_PARMS p{};
    // The device type is passed as a numeric id cast into the string pointer, which
    // MCI_OPEN_TYPE_ID announces.
    p.lpstrDeviceType = (LPCSTR)(DWORD_PTR)MCI_DEVTYPE_CD_AUDIO;
    p.lpstrElementName = element;
    DWORD flags = MCI_OPEN_TYPE | MCI_OPEN_TYPE_ID | MCI_OPEN_SHAREABLE | (element ? MCI_OPEN_ELEMENT : 0);
    MCIERROR e = mciSendCommandA(0, MCI_OPEN, flags, (DWORD_PTR)&p);
    if (e == 0) id = p.wDeviceID;
    return e;
  }
  DWORD Status(DWORD item, DWORD track = 0) {
    MCI_STATUS_PARMS s{};
    s.dwItem = item;
    s.dwTrack = track;
    // MCI_TRACK is added only for a nonzero track, so track 0 asks for the disc-wide value of the
    // item.
    EXPECT_EQ(0u, mciSendCommandA(id, MCI_STATUS, MCI_STATUS_ITEM | (track ? MCI_TRACK : 0), (DWORD_PTR)&s));
    return (DWORD)s.dwReturn;
  }

  MCIDEVICEID id = 0;
  std::vector<WPARAM> codes;
};

TEST_F(CdAudioTest, NoDiscMeansNoDevice) {
  // Without a disc, neither the default device nor an explicit drive opens. Only the fixed drive
  // Z: is listed, as "Z:\" plus its terminator, which is 4 characters.
  EXPECT_EQ(MCIERR_DEVICE_NOT_READY, Open(nullptr));
  EXPECT_EQ(MCIERR_DEVICE_NOT_READY, Open("D:"));
  EXPECT_EQ(DRIVE_NO_ROOT_DIR, GetDriveTypeA("D:\\"));
  EXPECT_EQ(DRIVE_FIXED, GetDriveTypeA("Z:\\"));
  char label[32];
  EXPECT_FALSE(GetVolumeInformationA("D:\\", label, sizeof label, nullptr, nullptr, nullptr, nullptr, 0));
  char drives[16];
  DWORD n = GetLogicalDriveStringsA(sizeof drives, drives);
  EXPECT_EQ(std::string("Z:\\\0", 4), std::string(drives, n));
}

TEST_F(CdAudioTest, FakeDiscTrackTableAndDrives) {
  // Tracks of 4 s, 61 s and 2 s follow a 2 s lead-in. Track 1 starts at 0:02:00, track 2 at 2+4 =
  // 0:06:00 and track 3 at 6+61 = 67 s = 1:07:00. The disc length is 4+61+2 = 67 s, also 1:07:00.
  testing_hooks::InsertFakeCd('Q', {4000, 61000, 2000});
  EXPECT_EQ(MCIERR_DEVICE_NOT_READY, Open("D:"));
  ASSERT_EQ(0u, Open("Q:"));
  EXPECT_EQ(3u, Status(MCI_STATUS_NUMBER_OF_TRACKS));
  EXPECT_EQ(MCI_MAKE_MSF(1, 7, 0), Status(MCI_STATUS_LENGTH));
  EXPECT_EQ(MCI_MAKE_MSF(0, 2, 0), Status(MCI_STATUS_POSITION, 1));
  EXPECT_EQ(MCI_MAKE_MSF(0, 6, 0), Status(MCI_STATUS_POSITION, 2));
  EXPECT_EQ(MCI_MAKE_MSF(1, 7, 0), Status(MCI_STATUS_POSITION, 3));
  EXPECT_EQ(MCI_MAKE_MSF(1, 1, 0), Status(MCI_STATUS_LENGTH, 2));
  MCI_STATUS_PARMS bad{};
  bad.dwItem = MCI_STATUS_POSITION;
  bad.dwTrack = 4;
  // Only three tracks exist, so asking for track 4 must fail.
  EXPECT_NE(0u, mciSendCommandA(id, MCI_STATUS, MCI_STATUS_ITEM | MCI_TRACK, (DWORD_PTR)&bad));

  EXPECT_EQ(DRIVE_CDROM, GetDriveTypeA("Q:\\"));
  EXPECT_EQ(DRIVE_CDROM, GetDriveTypeA("q:"));
  char label[32];
  ASSERT_TRUE(GetVolumeInformationA("Q:\\", label, sizeof label, nullptr, nullptr, nullptr, nullptr, 0));
  EXPECT_STREQ("AUDIO_CD", label);
  char drives[16];
  DWORD n = GetLogicalDriveStringsA(sizeof drives, drives);
  EXPECT_EQ(std::string("Q:\\\0Z:\\\0", 8), std::string(drives, n));
  // The listing's 8 characters plus the final terminator make 9.
  EXPECT_EQ(n + 1, GetLogicalDriveStringsA(2, drives));  // too small: the size needed
}

TEST_F(CdAudioTest, PlaysARangeOnTheClockAndNotifiesAtItsEnd) {
  testing_hooks::InsertFakeCd('Q', {4000, 3000});
  ASSERT_EQ(0u, Open(nullptr));
  MCI_PLAY_PARMS p{};
  p.dwCallback = 0x77;
  p.dwFrom = MCI_MAKE_MSF(0, 2, 0);
  p.dwTo = MCI_MAKE_MSF(0, 6, 0);
  ASSERT_EQ(0u, mciSendCommandA(id, MCI_PLAY, MCI_NOTIFY | MCI_FROM | MCI_TO, (DWORD_PTR)&p));
  // Playing from 0:02:00 to 0:06:00 takes 4 s. After 1.5 s at 75 frames per second, 112.5 frames
  // truncate to 112, which is 1 s 37 frames, so the position is 0:03:37.
  testing_hooks::AdvanceClock(1500);
  EXPECT_EQ(MCI_MAKE_MSF(0, 3, 37), Status(MCI_STATUS_POSITION));  // 1.5 s = 112 frames
  EXPECT_EQ(MCI_MODE_PLAY, Status(MCI_STATUS_MODE));
  testing_hooks::AdvanceClock(2500);
  // The clock is now 4 s into the play, at its end. The success notification is delivered on the
  // poll, and the position stays at the end point.
  testing_hooks::PollFakeCd();
  ASSERT_EQ(1u, codes.size());
  EXPECT_EQ((WPARAM)MCI_NOTIFY_SUCCESSFUL, codes[0]);
  EXPECT_EQ(MCI_MODE_STOP, Status(MCI_STATUS_MODE));
  EXPECT_EQ(MCI_MAKE_MSF(0, 6, 0), Status(MCI_STATUS_POSITION));

  // Playing to the end of the disc, then stopping half way: aborted, position kept.
  p.dwFrom = MCI_MAKE_MSF(0, 6, 0);
  ASSERT_EQ(0u, mciSendCommandA(id, MCI_PLAY, MCI_NOTIFY | MCI_FROM, (DWORD_PTR)&p));
  testing_hooks::AdvanceClock(1000);
  // One second after 0:06:00, the stop aborts the pending notify at once and keeps the position at
  // 0:07:00. The later poll past the disc end at 0:09:00 sends nothing more.
  ASSERT_EQ(0u, mciSendCommandA(id, MCI_STOP, 0, 0));
  ASSERT_EQ(2u, codes.size());
  EXPECT_EQ((WPARAM)MCI_NOTIFY_ABORTED, codes[1]);
  EXPECT_EQ(MCI_MAKE_MSF(0, 7, 0), Status(MCI_STATUS_POSITION));
  testing_hooks::AdvanceClock(5000);
  testing_hooks::PollFakeCd();
  EXPECT_EQ(2u, codes.size());
  // Out of range.
  p.dwFrom = MCI_MAKE_MSF(0, 20, 0);
  // 0:20:00 lies past the disc end at 9 s, which is the 2 s lead-in plus tracks of 4 s and 3 s.
  EXPECT_EQ(MCIERR_OUTOFRANGE, mciSendCommandA(id, MCI_PLAY, MCI_FROM, (DWORD_PTR)&p));
}

}  // namespace

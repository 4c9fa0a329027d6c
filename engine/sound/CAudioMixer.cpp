/*
 * Opens the first mixer device and finds its speakers destination and the wave-out, synthesizer
 * and CD-audio sources under it. It reads each found line's volume once as the saved left and
 * right values. Every volume call goes through CheckLine, which queries the line's controls again
 * and leaves the volume control in m_Control and its channel values in m_Values. The setters then
 * overwrite m_Values, and WriteValues sends them. Close writes the saved volumes back before it
 * closes the handle.
 */
#include "engine/sound/CAudioMixer.h"

#include "engine/foundation/CErrorLog.h"
#include "platform/sjis.h"

#include <algorithm>
#include <cstring>

namespace {

const char* const kOpenFailed = "ミキサデバイスをオープンできませんでした\n";
const char* const kCloseFailed = "ミキサデバイスを閉じられませんでした\n";
const char* const kCapsFailed = "ミキサデバイス情報を得られませんでした\n";
const char* const kDestinationFailed = "ミキサデバイスのディスティネ―ション情報を得られませんでした\n";
const char* const kSourceFailed = "ミキサデバイスのソース情報を得られませんでした\n";
const char* const kControlsFailed = "オーディオラインのコントロール情報を得られませんでした\n";
const char* const kDetailsFailed = "ミキサコントロール状態情報構造体の取得ができませんでした\n";

bool ValidLine(int line) { return line >= 0 && line < CAudioMixer::LINE_COUNT; }

}  // namespace

// Takes the text of the matching table entry, or the unknown-error text when no entry matches, and
// logs it and the failing step as two lines.
void CAudioMixer::LogError(MMRESULT result, const char* step) {
  struct Text {
    MMRESULT code;
    const char* text;
  };
  static const Text kTexts[] = {
      {MMSYSERR_NOERROR, "CAudioMixer::あれ？NOERRORが返ってますよ"},
      {MMSYSERR_BADDEVICEID, "CAudioMixer::デバイス識別子が不正または有効範囲外でした"},
      {MMSYSERR_ALLOCATED, "CAudioMixer::指定したリソースは、最大許容数のクライアントにすでに割り当てられていました"},
      {MMSYSERR_INVALHANDLE, "CAudioMixer::指定したデバイスハンドルが不正です"},
      {MMSYSERR_NODRIVER, "CAudioMixer::デバイスドライバが存在しませんでした"},
      {MMSYSERR_NOMEM, "CAudioMixer::必要なメモリを割り当てることができませんでした"},
      {MMSYSERR_INVALFLAG, "CAudioMixer::フラグの指定が不正です"},
      {MMSYSERR_INVALPARAM, "CAudioMixer::アドレスが不正です"},
      {MIXERR_INVALCONTROL, "CAudioMixer::コントロールの参照が不正です"},
  };
  const char* text = "CAudioMixer::原因不明のエラーが起こりました";
  for (const Text& t : kTexts)
    if (t.code == result) text = t.text;
  ErrorLog.Out("%s", SJ(text));
  ErrorLog.Out("%s", SJ(step));
}

CAudioMixer::CAudioMixer()
    : m_bLineFound{},
      m_dwSavedLeft{},
      m_dwSavedRight{},
      m_hMixer(nullptr),
      m_uMixerID(0),
      m_Caps{},
      m_Lines{},
      m_Control{},
      m_LineControls{},
      m_Details{},
      m_bOpened(false) {
  // Only this first attempt sets m_bOpened; later Open or Close calls do not change what IsOpened
  // reports.
  m_bOpened = Open() == 0;
}

CAudioMixer::~CAudioMixer() { Close(); }

int CAudioMixer::Open() {
  // Reopening closes first, which also writes the saved volumes back through the old handle.
  if (Close() != 0) return 1;
  if (mixerGetNumDevs() == 0) {
    ErrorLog.Out("%s", SJ("ミキサデバイス数が 0か、エラーが発生しました"));
    return 2;
  }
  // With m_uMixerID at 0 this opens the first mixer device, with no callback.
  const MMRESULT r = mixerOpen(&m_hMixer, m_uMixerID, 0, 0, 0);
  if (r != MMSYSERR_NOERROR) {
    m_hMixer = nullptr;
    LogError(r, kOpenFailed);
    return 3;
  }
  if (!FindLines()) return 4;
  // A line whose control cannot be read keeps its earlier saved values, 0 after construction.
  for (int line = 0; line < LINE_COUNT; ++line) {
    if (CheckLine(line) != 0) continue;
    // m_Values was just filled by CheckLine. Index 1 exists even on a mono line, because
    // GetMixerLineControl sizes it to at least two entries.
    m_dwSavedLeft[line] = m_Values[0];
    m_dwSavedRight[line] = m_Values[1];
  }
  return 0;
}

bool CAudioMixer::FindLines() {
  // Cleared so that lines found on an earlier pass are not trusted again.
  std::fill(std::begin(m_bLineFound), std::end(m_bLineFound), false);
  MMRESULT r = mixerGetDevCaps(m_uMixerID, &m_Caps, sizeof(m_Caps));
  if (r != MMSYSERR_NOERROR) {
    LogError(r, kCapsFailed);
    return false;
  }
  const HMIXEROBJ obj = reinterpret_cast<HMIXEROBJ>(m_hMixer);
  for (DWORD d = 0; d < m_Caps.cDestinations; ++d) {
    MIXERLINE dest{};
    dest.cbStruct = sizeof(dest);
    dest.dwDestination = d;
    r = mixerGetLineInfo(obj, &dest, MIXER_OBJECTF_HMIXER | MIXER_GETLINEINFOF_DESTINATION);
    if (r != MMSYSERR_NOERROR) {
      LogError(r, kDestinationFailed);
      return false;
    }
    // Only a speakers destination with a readable volume control is used. With several such
    // destinations, each later one replaces the speakers entry, and the sources of each one are
    // scanned.
    if (dest.dwComponentType != MIXERLINE_COMPONENTTYPE_DST_SPEAKERS || GetMixerLineControl(dest) != 0)
      continue;
    m_Lines[LINE_SPEAKERS] = dest;
    m_bLineFound[LINE_SPEAKERS] = true;
    for (DWORD s = 0; s < dest.cConnections; ++s) {
      MIXERLINE src{};
      src.cbStruct = sizeof(src);
      src.dwDestination = d;
      src.dwSource = s;
      r = mixerGetLineInfo(obj, &src, MIXER_OBJECTF_HMIXER | MIXER_GETLINEINFOF_SOURCE);
      if (r != MMSYSERR_NOERROR) {
        LogError(r, kSourceFailed);
        return false;
      }
      int line = -1;
      if (src.dwComponentType == MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT) line = LINE_WAVEOUT;
      if (src.dwComponentType == MIXERLINE_COMPONENTTYPE_SRC_SYNTHESIZER) line = LINE_SYNTHESIZER;
      if (src.dwComponentType == MIXERLINE_COMPONENTTYPE_SRC_COMPACTDISC) line = LINE_CDAUDIO;
      // The first readable source of each kind is kept. Unknown kinds, later duplicates and
      // sources without a readable volume are skipped.
      if (line < 0 || m_bLineFound[line] || GetMixerLineControl(src) != 0) continue;
      m_Lines[line] = src;
      m_bLineFound[line] = true;
    }
  }
  // Returns true even when no line was found; CheckLine then refuses those lines one at a time.
  return true;
}

// Lists every control of ml and takes the first volume control whose current values can be read.
// On success, m_Control holds that control and m_Values its per-channel values, which every caller
// of CheckLine relies on. Returns 1 when the list fails or no volume control reads.
int CAudioMixer::GetMixerLineControl(const MIXERLINE& ml) {
  // At least one element, so data() points at storage even for a line that reports no controls.
  std::vector<MIXERCONTROL> controls(std::max<DWORD>(ml.cControls, 1));
  m_LineControls = MIXERLINECONTROLS{};
  m_LineControls.cbStruct = sizeof(m_LineControls);
  m_LineControls.dwLineID = ml.dwLineID;
  m_LineControls.cControls = ml.cControls;
  m_LineControls.cbmxctrl = sizeof(MIXERCONTROL);
  m_LineControls.pamxctrl = controls.data();
  const HMIXEROBJ obj = reinterpret_cast<HMIXEROBJ>(m_hMixer);
  const MMRESULT r = mixerGetLineControls(obj, &m_LineControls, MIXER_OBJECTF_HMIXER | MIXER_GETLINECONTROLSF_ALL);
  if (r != MMSYSERR_NOERROR) {
    LogError(r, kControlsFailed);
    ErrorLog.Out("CAudioMixer::GetMixerLineControl ml.dwLineID  = %d", (int)ml.dwLineID);
    ErrorLog.Out("CAudioMixer::GetMixerLineControl ml.cControls = %d", (int)ml.cControls);
    if (ml.dwComponentType == MIXERLINE_COMPONENTTYPE_SRC_SYNTHESIZER)
      ErrorLog.Out("CAudioMixer::MIXERLINE_COMPONENTTYPE_SRC_SYNTHESIZER");
    if (ml.dwComponentType == MIXERLINE_COMPONENTTYPE_SRC_COMPACTDISC)
      ErrorLog.Out("CAudioMixer::MIXERLINE_COMPONENTTYPE_SRC_COMPACTDISC");
    if (ml.dwComponentType == MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT)
      ErrorLog.Out("CAudioMixer::MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT");
    return 1;
  }
  for (DWORD i = 0; i < ml.cControls; ++i) {
    const MIXERCONTROL& c = controls[i];
    if (c.dwControlType != MIXERCONTROL_CONTROLTYPE_VOLUME) continue;
    if (ml.cChannels == 0) {
      ErrorLog.Out(SJ("%dのIDのオーディオ コンポーネントはチャンネル数が0でした"), (int)i);
      continue;
    }
    // At least two entries, so the setters can always write left and right, even on a mono line.
    m_Values.assign(std::max<DWORD>(ml.cChannels, 2), 0);
    m_Details = MIXERCONTROLDETAILS{};
    m_Details.cbStruct = sizeof(m_Details);
    m_Details.dwControlID = c.dwControlID;
    m_Details.cChannels = ml.cChannels;
    m_Details.cMultipleItems = c.cMultipleItems;
    m_Details.cbDetails = sizeof(DWORD);
    m_Details.paDetails = m_Values.data();
    const MMRESULT d = mixerGetControlDetails(obj, &m_Details, MIXER_OBJECTF_HMIXER | MIXER_GETCONTROLDETAILSF_VALUE);
    if (d == MMSYSERR_NOERROR) {
      m_Control = c;
      return 0;
    }
    LogError(d, kDetailsFailed);
  }
  ErrorLog.Out("%s", SJ("MixerControl構造体に関連付けられるオーディオラインコントロールがありませんでした"));
  return 1;
}

int CAudioMixer::CheckLine(int line) {
  if (!m_hMixer) {
    ErrorLog.Out("%s", SJ("ミキサデバイスのハンドルがありませんでした"));
    return 1;
  }
  if (!ValidLine(line) || !m_bLineFound[line]) {
    ErrorLog.Out(SJ("%dのIDのオーディオ コンポーネントは、このサウンドボードにはサポートされていませんでした"), line);
    return 1;
  }
  return GetMixerLineControl(m_Lines[line]);
}

int CAudioMixer::WriteValues(const MIXERLINE& ml) {
  m_Details = MIXERCONTROLDETAILS{};
  m_Details.cbStruct = sizeof(m_Details);
  m_Details.dwControlID = m_Control.dwControlID;
  // At most two channels are sent, matching the two entries that the setters fill.
  m_Details.cChannels = std::min<DWORD>(ml.cChannels, 2);
  m_Details.cMultipleItems = m_Control.cMultipleItems;
  m_Details.cbDetails = sizeof(DWORD);
  m_Details.paDetails = m_Values.data();
  const MMRESULT r = mixerSetControlDetails(reinterpret_cast<HMIXEROBJ>(m_hMixer), &m_Details,
                                            MIXER_OBJECTF_HMIXER | MIXER_SETCONTROLDETAILSF_VALUE);
  if (r != MMSYSERR_NOERROR) {
    LogError(r, kDetailsFailed);
    return 1;
  }
  return 0;
}

int CAudioMixer::SetVolumeRaw(int line, DWORD volume, int balance) {
  // Volume is capped at 0xFFFF and balance kept within -0x7FFF..0x8000. A positive balance lowers
  // the right channel and a negative one lowers the left.
  volume = std::min<DWORD>(volume, 0xFFFF);
  balance = std::clamp(balance, -0x7FFF, 0x8000);
  if (CheckLine(line) != 0) return -1;
  if (m_Lines[line].cChannels == 1) {
    m_Values[0] = volume;
  } else if (balance >= 0) {
    m_Values[0] = volume;
    // Example: balance 0x4000 with volume 0xFFFF gives right = (0x4000 * 0xFFFF) >> 15 = 0x7FFF,
    // about half. Balance 0x8000 silences the right channel.
    m_Values[1] = ((DWORD)(0x8000 - balance) * volume) >> 15;
  } else {
    // Balance -0x7FFF gives a silent left channel. Values near 0 leave it close to full volume.
    m_Values[0] = (DWORD)(balance + 0x7FFF) * volume / 0x7FFF;
    m_Values[1] = volume;
  }
  // Returns 0 once the line checks out, whatever WriteValues reports.
  WriteValues(m_Lines[line]);
  return 0;
}

// Turns the saved pair back into a full volume plus a balance, so scaling by level keeps the saved
// ratio between the channels. Example: saved left 0x8000 and right 0x4000 give balance 0x8000 -
// MulDiv(0x8000, 0x4000, 0x8000) = 0x4000 and full 0x8000. Level 0.5 then writes left 0x4000 and
// right 0x2000.
int CAudioMixer::SetVolume(int line, double level, int offset) {
  // An invalid line still goes through SetVolumeRaw, whose CheckLine logs it and returns -1.
  if (!ValidLine(line)) return SetVolumeRaw(line, 0, offset);
  const DWORD l = m_dwSavedLeft[line], r = m_dwSavedRight[line];
  // Both saved channels at 0 write volume 0, so no MulDiv divides by a zero channel.
  if (l == 0 && r == 0) return SetVolumeRaw(line, 0, offset);
  int balance;
  DWORD full;
  if (l >= r) {
    balance = 0x8000 - MulDiv(0x8000, (int)r, (int)l);
    full = l;
  } else {
    balance = MulDiv(0x7FFF, (int)l, (int)r) - 0x7FFF;
    full = r;
  }
  // Levels outside 0..1 are clamped, so the result never exceeds the saved volume.
  level = std::clamp(level, 0.0, 1.0);
  return SetVolumeRaw(line, (DWORD)(full * level), balance + offset);
}

int CAudioMixer::GetSavedVolume(int line, DWORD& left, DWORD& right) {
  // An invalid line also returns 0 and leaves left and right untouched.
  if (!ValidLine(line)) return 0;
  left = m_dwSavedLeft[line];
  right = m_dwSavedRight[line];
  return 0;
}

int CAudioMixer::RestoreVolume(int line) {
  // Returns 1 without a handle, 2 when the line cannot be read, and otherwise the write result.
  // The CheckLine call also sets m_Control, which WriteValues uses.
  if (!m_hMixer) return 1;
  if (CheckLine(line) != 0) return 2;
  m_Values[0] = m_dwSavedLeft[line];
  m_Values[1] = m_dwSavedRight[line];
  return WriteValues(m_Lines[line]) == 0 ? 0 : 1;
}

int CAudioMixer::Close() {
  int result = 0;
  if (m_hMixer) {
    // Each line is put back to its saved volume before the handle goes. A line that fails is only
    // logged.
    for (int line = 0; line < LINE_COUNT; ++line) RestoreVolume(line);
    const MMRESULT r = mixerClose(m_hMixer);
    if (r != MMSYSERR_NOERROR) {
      LogError(r, kCloseFailed);
      result = 1;
    }
  }
  m_hMixer = nullptr;
  // Emptied; the next CheckLine fills it again.
  m_Values.clear();
  return result;
}

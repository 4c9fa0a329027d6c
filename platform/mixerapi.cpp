/*
 * Presents the mixer API as one software mixer with one speaker destination and three sources
 * (wave, synthesizer and CD audio), each with one stereo volume control. Line and control ids come
 * straight from the line index, so the handles that mixerOpen returns carry no state. Volume reads
 * and writes go to audio::Core. Test hooks can change the device count and hide single line
 * controls, which then also drops them from line info and control queries.
 */
#include "platform/mixerapi.h"

#include "platform/audio_sdl.h"
#include "platform/testing_audio.h"

#include <algorithm>
#include <atomic>
#include <cstring>

struct HMIXER__ {
  int unused;
};

namespace {

// Line ids are the mixer's line numbers; each line has one stereo volume control whose id
// is the line number plus kControlBase.
constexpr DWORD kControlBase = 0x100;
constexpr DWORD kSources = 3;
const DWORD kTypes[4] = {MIXERLINE_COMPONENTTYPE_DST_SPEAKERS, MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT,
                         MIXERLINE_COMPONENTTYPE_SRC_SYNTHESIZER, MIXERLINE_COMPONENTTYPE_SRC_COMPACTDISC};
const char* const kNames[4] = {"Speakers", "Wave", "SW Synth", "CD Audio"};

// Set by tests; a negative count reads as zero devices.
std::atomic<int> g_devices{1};
std::atomic<unsigned> g_missing{0};  // bit per line whose volume control is missing

// Line ids of 4 and above also count as absent.
bool LinePresent(DWORD line) { return line < 4 && !(g_missing & (1u << line)); }

void FillLine(MIXERLINE* ml, DWORD line) {
  // cbStruct is kept because the memset wipes it; the zeroed buffer also leaves the names
  // terminated after the bounded copies.
  const DWORD keep = ml->cbStruct;
  std::memset(ml, 0, sizeof(*ml));
  ml->cbStruct = keep;
  ml->dwDestination = 0;
  // For example the CD line, id 3, is source 2.
  ml->dwSource = line ? line - 1 : 0;
  ml->dwLineID = line;
  ml->dwComponentType = kTypes[line];
  ml->cChannels = 2;
  ml->cConnections = line == 0 ? kSources : 0;
  ml->cControls = LinePresent(line) ? 1 : 0;
  std::strncpy(ml->szShortName, kNames[line], MIXER_SHORT_NAME_CHARS - 1);
  std::strncpy(ml->szName, kNames[line], MIXER_LONG_NAME_CHARS - 1);
}

bool ControlLine(DWORD controlId, DWORD* line) {
  if (controlId < kControlBase || controlId >= kControlBase + 4) return false;
  *line = controlId - kControlBase;
  return LinePresent(*line);
}

}  // namespace

UINT mixerGetNumDevs() { return (UINT)std::max(0, g_devices.load()); }

MMRESULT mixerOpen(LPHMIXER mixer, UINT deviceId, DWORD_PTR, DWORD_PTR, DWORD) {
  if (!mixer) return MMSYSERR_INVALPARAM;
  *mixer = nullptr;
  // *mixer is already null, so any failure leaves no handle.
  if (deviceId >= mixerGetNumDevs()) return MMSYSERR_BADDEVICEID;
  *mixer = new HMIXER__{0};
  return MMSYSERR_NOERROR;
}

MMRESULT mixerClose(HMIXER mixer) {
  if (!mixer) return MMSYSERR_INVALHANDLE;
  delete mixer;
  return MMSYSERR_NOERROR;
}

MMRESULT mixerGetDevCaps(UINT_PTR deviceId, MIXERCAPS* caps, UINT size) {
  if (!caps || size < sizeof(MIXERCAPS)) return MMSYSERR_INVALPARAM;
  if (deviceId >= mixerGetNumDevs()) return MMSYSERR_BADDEVICEID;
  std::memset(caps, 0, sizeof(*caps));
  std::strncpy(caps->szPname, "Software mixer", MAXPNAMELEN - 1);
  caps->cDestinations = 1;
  return MMSYSERR_NOERROR;
}

MMRESULT mixerGetLineInfo(HMIXEROBJ, MIXERLINE* ml, DWORD flags) {
  if (!ml) return MMSYSERR_INVALPARAM;
  switch (flags & MIXER_GETLINEINFOF_QUERYMASK) {
    case MIXER_GETLINEINFOF_DESTINATION:
      if (ml->dwDestination != 0) return MIXERR_INVALLINE;
      FillLine(ml, 0);
      return MMSYSERR_NOERROR;
    case MIXER_GETLINEINFOF_SOURCE:
      if (ml->dwDestination != 0 || ml->dwSource >= kSources) return MIXERR_INVALLINE;
      FillLine(ml, ml->dwSource + 1);
      return MMSYSERR_NOERROR;
    case MIXER_GETLINEINFOF_LINEID:
      if (ml->dwLineID >= 4) return MIXERR_INVALLINE;
      FillLine(ml, ml->dwLineID);
      return MMSYSERR_NOERROR;
    default:
      return MMSYSERR_INVALFLAG;
  }
}

MMRESULT mixerGetLineControls(HMIXEROBJ, MIXERLINECONTROLS* mlc, DWORD flags) {
  if (!mlc || !mlc->pamxctrl || mlc->cbmxctrl < sizeof(MIXERCONTROL)) return MMSYSERR_INVALPARAM;
  DWORD line = mlc->dwLineID;
  switch (flags & MIXER_GETLINECONTROLSF_QUERYMASK) {
    case MIXER_GETLINECONTROLSF_ALL:
      if (line >= 4) return MIXERR_INVALLINE;
      // The caller must ask for exactly the controls the line has: one, or none when it is hidden.
      if (mlc->cControls != (LinePresent(line) ? 1u : 0u)) return MMSYSERR_INVALPARAM;
      break;
    case MIXER_GETLINECONTROLSF_ONEBYID:
      if (!ControlLine(mlc->dwControlID, &line)) return MIXERR_INVALCONTROL;
      break;
    case MIXER_GETLINECONTROLSF_ONEBYTYPE:
      if (line >= 4 || !LinePresent(line) || mlc->dwControlType != MIXERCONTROL_CONTROLTYPE_VOLUME)
        return MIXERR_INVALCONTROL;
      break;
    default:
      return MMSYSERR_INVALFLAG;
  }
  // A hidden line queried with zero controls succeeds without writing anything.
  if (!LinePresent(line)) return MMSYSERR_NOERROR;
  MIXERCONTROL* c = mlc->pamxctrl;
  std::memset(c, 0, sizeof(*c));
  c->cbStruct = sizeof(*c);
  c->dwControlID = kControlBase + line;
  c->dwControlType = MIXERCONTROL_CONTROLTYPE_VOLUME;
  std::strncpy(c->szShortName, "Volume", MIXER_SHORT_NAME_CHARS - 1);
  std::strncpy(c->szName, "Volume", MIXER_LONG_NAME_CHARS - 1);
  c->Bounds.dwMinimum = 0;
  c->Bounds.dwMaximum = 0xFFFF;
  c->Metrics.cSteps = 0x10000;
  return MMSYSERR_NOERROR;
}

static MMRESULT CheckDetails(MIXERCONTROLDETAILS* d, DWORD* line) {
  if (!d || !d->paDetails || d->cbDetails < sizeof(DWORD) || d->cChannels == 0) return MMSYSERR_INVALPARAM;
  if (!ControlLine(d->dwControlID, line)) return MIXERR_INVALCONTROL;
  return MMSYSERR_NOERROR;
}

MMRESULT mixerGetControlDetails(HMIXEROBJ, MIXERCONTROLDETAILS* d, DWORD) {
  DWORD line = 0;
  if (MMRESULT r = CheckDetails(d, &line)) return r;
  DWORD left = 0, right = 0;
  audio::Core::Get().GetLineVolume((int)line, &left, &right);
  auto* values = static_cast<DWORD*>(d->paDetails);
  // A mono read reports the louder channel.
  if (d->cChannels == 1) {
    values[0] = std::max(left, right);
  } else {
    values[0] = left;
    values[1] = right;
  }
  return MMSYSERR_NOERROR;
}

MMRESULT mixerSetControlDetails(HMIXEROBJ, MIXERCONTROLDETAILS* d, DWORD) {
  DWORD line = 0;
  if (MMRESULT r = CheckDetails(d, &line)) return r;
  const auto* values = static_cast<const DWORD*>(d->paDetails);
  // Values are clamped to 0 to 0xFFFF, and a mono write sets both channels to the same value.
  const DWORD left = std::min<DWORD>(values[0], 0xFFFF);
  const DWORD right = d->cChannels == 1 ? left : std::min<DWORD>(values[1], 0xFFFF);
  audio::Core::Get().SetLineVolume((int)line, left, right);
  return MMSYSERR_NOERROR;
}

namespace testing_hooks {

void SetMixerDeviceCount(int count) { g_devices = count; }

void SetMixerLineControlMissing(int line, bool missing) {
  if (line < 0 || line > 3) return;
  if (missing)
    g_missing |= 1u << line;
  else
    g_missing &= ~(1u << line);
}

void SetMixerLineVolume(int line, DWORD left, DWORD right) {
  audio::Core::Get().SetLineVolume(line, left, right);
}

void GetMixerLineVolume(int line, DWORD* left, DWORD* right) {
  audio::Core::Get().GetLineVolume(line, left, right);
}

}  // namespace testing_hooks

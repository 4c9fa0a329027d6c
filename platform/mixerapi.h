// The mixer device of the layer: one device whose lines (speakers, wave out, synthesizer,
// CD audio) are gains inside the software mixer. The system's own volume is never touched.
#pragma once

#include "platform/mmio.h"
#include "platform/win32types.h"

// An opaque handle type: the struct is only declared, so callers hold and pass the pointer but
// never look inside it.
struct HMIXER__;
typedef HMIXER__* HMIXER;
typedef HMIXER* LPHMIXER;
// A separate handle type for the query calls. Following the Win32 mixer convention,
// MIXER_OBJECTF_HMIXER in the flags means an HMIXER is passed here by cast, and
// MIXER_OBJECTF_MIXER means a device number is passed.
struct HMIXEROBJ__;
typedef HMIXEROBJ__* HMIXEROBJ;

#define MMSYSERR_BADDEVICEID 2u
#define MMSYSERR_ALLOCATED 4u
#define MMSYSERR_NODRIVER 6u
#define MMSYSERR_NOMEM 7u
#define MMSYSERR_INVALFLAG 10u
#define MIXERR_BASE 1024u
// Mixer errors count up from MIXERR_BASE, so these are 1024, 1025 and 1026, well above the general
// MMSYSERR codes.
#define MIXERR_INVALLINE (MIXERR_BASE + 0)
#define MIXERR_INVALCONTROL (MIXERR_BASE + 1)
#define MIXERR_INVALVALUE (MIXERR_BASE + 2)

#define MIXER_OBJECTF_HANDLE 0x80000000u
#define MIXER_OBJECTF_MIXER 0x00000000u
// MIXER_OBJECTF_MIXER is zero, so this value is the handle bit alone.
#define MIXER_OBJECTF_HMIXER (MIXER_OBJECTF_HANDLE | MIXER_OBJECTF_MIXER)

#define MIXER_GETLINEINFOF_DESTINATION 0x00000000u
#define MIXER_GETLINEINFOF_SOURCE 0x00000001u
#define MIXER_GETLINEINFOF_LINEID 0x00000002u
// The query masks keep the low four bits of the flags, which select how a line or control is
// looked up.
#define MIXER_GETLINEINFOF_QUERYMASK 0x0000000Fu

#define MIXER_GETLINECONTROLSF_ALL 0x00000000u
#define MIXER_GETLINECONTROLSF_ONEBYID 0x00000001u
#define MIXER_GETLINECONTROLSF_ONEBYTYPE 0x00000002u
#define MIXER_GETLINECONTROLSF_QUERYMASK 0x0000000Fu

#define MIXER_GETCONTROLDETAILSF_VALUE 0x00000000u
#define MIXER_SETCONTROLDETAILSF_VALUE 0x00000000u

#define MIXERLINE_COMPONENTTYPE_DST_SPEAKERS 4u
#define MIXERLINE_COMPONENTTYPE_SRC_FIRST 0x00001000u
// Source component types are offsets from MIXERLINE_COMPONENTTYPE_SRC_FIRST; wave out, for
// example, is 0x1000 + 8 = 0x1008.
#define MIXERLINE_COMPONENTTYPE_SRC_SYNTHESIZER (MIXERLINE_COMPONENTTYPE_SRC_FIRST + 4)
#define MIXERLINE_COMPONENTTYPE_SRC_COMPACTDISC (MIXERLINE_COMPONENTTYPE_SRC_FIRST + 5)
#define MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT (MIXERLINE_COMPONENTTYPE_SRC_FIRST + 8)

#define MIXERCONTROL_CONTROLTYPE_VOLUME 0x50030001u

#define MAXPNAMELEN 32
#define MIXER_SHORT_NAME_CHARS 16
#define MIXER_LONG_NAME_CHARS 64

struct MIXERCAPS {
  WORD wMid;
  WORD wPid;
  DWORD vDriverVersion;
  char szPname[MAXPNAMELEN];
  DWORD fdwSupport;
  DWORD cDestinations;
};

struct MIXERLINE {
  DWORD cbStruct;
  DWORD dwDestination;
  DWORD dwSource;
  DWORD dwLineID;
  DWORD fdwLine;
  DWORD_PTR dwUser;
  DWORD dwComponentType;
  DWORD cChannels;
  DWORD cConnections;
  DWORD cControls;
  char szShortName[MIXER_SHORT_NAME_CHARS];
  char szName[MIXER_LONG_NAME_CHARS];
  struct {
    DWORD dwType;
    DWORD dwDeviceID;
    WORD wMid;
    WORD wPid;
    DWORD vDriverVersion;
    char szPname[MAXPNAMELEN];
  } Target;
};

struct MIXERCONTROL {
  DWORD cbStruct;
  DWORD dwControlID;
  DWORD dwControlType;
  DWORD fdwControl;
  DWORD cMultipleItems;
  char szShortName[MIXER_SHORT_NAME_CHARS];
  char szName[MIXER_LONG_NAME_CHARS];
  union {
    struct {
      DWORD dwMinimum;
      DWORD dwMaximum;
    };
    DWORD dwReserved[6];
  } Bounds;
  union {
    DWORD cSteps;
    DWORD dwReserved[6];
  } Metrics;
};

struct MIXERLINECONTROLS {
  DWORD cbStruct;
  DWORD dwLineID;
  // Which member is read depends on the query: the control ID for MIXER_GETLINECONTROLSF_ONEBYID,
  // the control type for MIXER_GETLINECONTROLSF_ONEBYTYPE.
  union {
    DWORD dwControlID;
    DWORD dwControlType;
  };
  DWORD cControls;
  // The size of one MIXERCONTROL in the pamxctrl array, which holds cControls entries.
  DWORD cbmxctrl;
  MIXERCONTROL* pamxctrl;
};

struct MIXERCONTROLDETAILS {
  DWORD cbStruct;
  DWORD dwControlID;
  DWORD cChannels;
  union {
    HWND hwndOwner;
    DWORD cMultipleItems;
  };
  // The size of one element of paDetails. With one 32-bit value per channel, a stereo control
  // needs a buffer of 2 times 4 = 8 bytes.
  DWORD cbDetails;
  void* paDetails;  // 32-bit unsigned values, one per channel
};

UINT mixerGetNumDevs();
MMRESULT mixerOpen(LPHMIXER mixer, UINT deviceId, DWORD_PTR callback, DWORD_PTR instance, DWORD flags);
MMRESULT mixerClose(HMIXER mixer);
MMRESULT mixerGetDevCaps(UINT_PTR deviceId, MIXERCAPS* caps, UINT size);
MMRESULT mixerGetLineInfo(HMIXEROBJ mixer, MIXERLINE* line, DWORD flags);
MMRESULT mixerGetLineControls(HMIXEROBJ mixer, MIXERLINECONTROLS* controls, DWORD flags);
MMRESULT mixerGetControlDetails(HMIXEROBJ mixer, MIXERCONTROLDETAILS* details, DWORD flags);
MMRESULT mixerSetControlDetails(HMIXEROBJ mixer, MIXERCONTROLDETAILS* details, DWORD flags);

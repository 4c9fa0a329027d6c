/*
 * Stands in for the Windows ACM stream calls, decoding IMA ADPCM, Microsoft ADPCM and MPEG layer
 * III to 16-bit PCM at the same rate and channel count. SetUpStream checks a source format and
 * fills a Stream; acmFormatSuggest and acmStreamOpen both go through it. An open handle owns its
 * Stream and, for MPEG, an mpg123 feed decoder. Calls go in the order open, size, prepare header,
 * convert any number of times, unprepare, close. ADPCM blocks are converted independently, while
 * MPEG keeps undecoded bytes and decoded audio between calls.
 */
#include "platform/acm.h"

#include <mpg123.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <vector>

namespace {

const int kImaIndex[16] = {-1, -1, -1, -1, 2, 4, 6, 8, -1, -1, -1, -1, 2, 4, 6, 8};
const int kImaStep[89] = {
    7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,
    25,    28,    31,    34,    37,    41,    45,    50,    55,    60,    66,    73,    80,
    88,    97,    107,   118,   130,   143,   157,   173,   190,   209,   230,   253,   279,
    307,   337,   371,   408,   449,   494,   544,   598,   658,   724,   796,   876,   963,
    1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,  2272,  2499,  2749,  3024,  3327,
    3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,  9493,  10442, 11487,
    12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
const int kMsAdapt[16] = {230, 230, 230, 230, 307, 409, 512, 614,
                          768, 614, 512, 409, 307, 230, 230, 230};
// 768 is the largest adapt factor, so 768 * delta stays inside an int.
const int kMsMaxDelta = INT32_MAX / 768;
const int kMsCoef[7][2] = {{256, 0}, {512, -256}, {0, 0}, {192, 64}, {240, 0}, {460, -208}, {392, -232}};

inline int16_t Clamp16(int v) { return (int16_t)std::clamp(v, -32768, 32767); }
inline int16_t Le16(const BYTE* p) { return (int16_t)(p[0] | (p[1] << 8)); }

// Per-handle state. The ADPCM fields and the MPEG fields are each used only by their own format.
struct Stream {
  WORD tag = 0;
  int channels = 0;
  DWORD rate = 0;
  DWORD blockAlign = 0;
  DWORD samplesPerBlock = 0;  // ADPCM
  DWORD srcAvg = 0;           // MPEG
  std::vector<int> coef;      // MS ADPCM pairs
  mpg123_handle* mpg = nullptr;
  std::vector<BYTE> pending;  // MPEG bytes not yet taken as whole frames
  bool synced = false;        // the pending bytes start where the last frame ended

  // PCM bytes one ADPCM block gives: 505 mono samples make 1010 bytes.
  DWORD BlockOut() const { return samplesPerBlock * channels * 2; }
  // A layer III frame holds 1152 samples at the MPEG-1 rates (32000 Hz and up) and 576 below them.
  DWORD FrameBytes() const { return (rate >= 32000 ? 1152 : 576) * channels * 2; }
  DWORD PcmAvg() const { return rate * channels * 2; }
};

// Samples per block that a block of the given size holds.
DWORD ImaSamplesPerBlock(DWORD align, int ch) {
  if (align <= 4u * ch) return 0;
  // The 4-byte channel header holds the first sample and each data byte holds two more. Mono with
  // 256-byte blocks gives (256 - 4) * 8 / 4 + 1 = 505.
  return (align - 4 * ch) * 8 / (4 * ch) + 1;
}
DWORD MsSamplesPerBlock(DWORD align, int ch) {
  if (align < 7u * ch) return 0;
  // The 7-byte channel header holds two samples. Mono with 256-byte blocks gives (256 - 7) * 8 / 4
  // + 2 = 500.
  return (align - 7 * ch) * 8 / (4 * ch) + 2;
}

void DecodeImaBlock(const Stream& s, const BYTE* in, int16_t* out) {
  const int ch = s.channels;
  int pred[2], index[2];
  for (int c = 0; c < ch; ++c) {
    pred[c] = Le16(in + 4 * c);
    // The step index is clamped so a bad byte cannot index past kImaStep; the fourth header byte
    // is not read.
    index[c] = std::clamp<int>(in[4 * c + 2], 0, 88);
    out[c] = (int16_t)pred[c];
  }
  const BYTE* data = in + 4 * ch;
  // Data comes as 4-byte groups, one channel after another, each holding 8 samples low nibble
  // first. SetUpStream's multiple-of-4*ch rule makes the groups fill the block exactly.
  const DWORD groups = (s.samplesPerBlock - 1) / 8;
  for (DWORD g = 0; g < groups; ++g) {
    for (int c = 0; c < ch; ++c) {
      const BYTE* p = data + (g * ch + c) * 4;
      for (int k = 0; k < 8; ++k) {
        const int n = (p[k / 2] >> ((k & 1) * 4)) & 0xF;
        const int step = kImaStep[index[c]];
        int diff = step >> 3;
        if (n & 4) diff += step;
        if (n & 2) diff += step >> 1;
        if (n & 1) diff += step >> 2;
        pred[c] = Clamp16((n & 8) ? pred[c] - diff : pred[c] + diff);
        index[c] = std::clamp(index[c] + kImaIndex[n], 0, 88);
        // Output is interleaved by channel, after the header sample in slot 0.
        out[(1 + g * 8 + k) * ch + c] = (int16_t)pred[c];
      }
    }
  }
}

void DecodeMsBlock(const Stream& s, const BYTE* in, int16_t* out) {
  const int ch = s.channels;
  const int ncoef = (int)s.coef.size() / 2;
  int c1[2], c2[2], delta[2], s1[2], s2[2];
  for (int c = 0; c < ch; ++c) {
    // Header fields go channel by channel within each field: predictor bytes, then deltas, then
    // first samples, then second samples. A predictor index past the coefficient table takes its
    // last pair.
    const int pi = std::min<int>(in[c], ncoef - 1);
    c1[c] = s.coef[2 * pi];
    c2[c] = s.coef[2 * pi + 1];
    delta[c] = Le16(in + ch + 2 * c);
    s1[c] = Le16(in + 3 * ch + 2 * c);
    s2[c] = Le16(in + 5 * ch + 2 * c);
    // The older sample s2 is output first, then s1.
    out[c] = (int16_t)s2[c];
    out[ch + c] = (int16_t)s1[c];
  }
  const BYTE* data = in + 7 * ch;
  const DWORD total = (s.samplesPerBlock - 2) * ch;
  for (DWORD i = 0; i < total; ++i) {
    const int c = (int)(i % ch);
    // High nibble first; in stereo the nibbles alternate between the channels.
    const int nib = (i & 1) ? (data[i / 2] & 0xF) : (data[i / 2] >> 4);
    const int signedNib = nib >= 8 ? nib - 16 : nib;
    // Coefficients come from the file: two full-scale products overflow an int.
    const int predicted = (int)(((int64_t)s1[c] * c1[c] + (int64_t)s2[c] * c2[c]) >> 8);
    const int sample = Clamp16(predicted + signedNib * delta[c]);
    s2[c] = s1[c];
    s1[c] = sample;
    // Damaged data can grow the step by 3 per nibble without end; past this it only clips.
    delta[c] = std::clamp((kMsAdapt[nib] * delta[c]) >> 8, 16, kMsMaxDelta);
    out[2 * ch + i] = (int16_t)sample;
  }
}

const WORD kMpegBitRates[5][16] = {
    {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448, 0},
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, 0},
    {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0},
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256, 0},
    {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0},
};
// Indexed by the header's version bits, then its rate index; the reserved version's row is zero.
const DWORD kMpegRates[4][3] = {{11025, 12000, 8000}, {0, 0, 0}, {22050, 24000, 16000}, {44100, 48000, 32000}};

constexpr DWORD kMpegMinAvg = 8000 / 8;
constexpr DWORD kMpegMaxAvg = 448000 / 8;

// Bytes of the MPEG audio frame whose header is at h, 0 when h is no header of a stream at
// the given rate (free-format and reserved values included).
int MpegFrameLength(const BYTE* h, DWORD rate) {
  if (h[0] != 0xFF || (h[1] & 0xE0) != 0xE0) return 0;
  const int version = (h[1] >> 3) & 3;  // 0 MPEG-2.5, 2 MPEG-2, 3 MPEG-1
  const int layerBits = (h[1] >> 1) & 3;  // 1 layer III, 2 layer II, 3 layer I
  const int bitIndex = h[2] >> 4, rateIndex = (h[2] >> 2) & 3, pad = (h[2] >> 1) & 1;
  if (version == 1 || layerBits == 0 || bitIndex == 0 || bitIndex == 15 || rateIndex == 3) return 0;
  // A header whose rate differs from the stream's is taken as stray bytes, not a frame.
  if (kMpegRates[version][rateIndex] != rate) return 0;
  const int layer = 4 - layerBits;
  const int table = version == 3 ? layer - 1 : (layer == 1 ? 3 : 4);
  const long br = kMpegBitRates[table][bitIndex] * 1000L;
  if (layer == 1) return (int)((12 * br / (long)rate + pad) * 4);
  if (layer == 3 && version != 3) return (int)(72 * br / (long)rate + pad);
  // For MPEG-1 layer III at 128 kbit/s and 44100 Hz: 144 * 128000 / 44100 = 417 bytes, or 418 with
  // padding.
  return (int)(144 * br / (long)rate + pad);
}

// Feeds the decoder whole frames only, so bytes that are not frames (the tail of an
// information frame whose header was skipped, the start of the data again after a loop)
// are dropped instead of stalling it. Without sync a frame counts only when the next one
// follows it; flush (no more input) takes a last frame without that check.
void FeedMpegFrames(Stream& s, bool flush) {
  std::vector<BYTE>& p = s.pending;
  size_t pos = 0;
  while (pos + 4 <= p.size()) {
    const int len = MpegFrameLength(&p[pos], s.rate);
    // Any length up to 4 means there is no header here. One byte is dropped, and sync stays lost
    // until a frame is confirmed.
    if (len <= 4) {
      s.synced = false;
      ++pos;
      continue;
    }
    // A frame not wholly here yet waits for the next call.
    if (pos + len > p.size()) break;
    if (!s.synced) {
      if (pos + len + 4 <= p.size()) {
        if (MpegFrameLength(&p[pos + len], s.rate) <= 4) {
          ++pos;
          continue;
        }
      } else if (!flush) {
        // The next header is not wholly here yet, so this waits for more input unless flushing.
        break;
      }
    }
    mpg123_feed(s.mpg, &p[pos], (size_t)len);
    pos += (size_t)len;
    s.synced = true;
  }
  // On flush, fewer than 4 bytes left can never make a frame, and they are dropped too.
  if (flush && pos + 4 > p.size()) pos = p.size();
  p.erase(p.begin(), p.begin() + (long)pos);
}

// mpg123_init runs at most once for all streams; from API version 46 no init call is made.
std::once_flag g_mpgInit;
bool g_mpgReady = false;

bool SetUpStream(const WAVEFORMATEX* src, Stream& s) {
  // One or two channels only: the decoders keep per-channel state in two-element arrays.
  if (!src || src->nChannels < 1 || src->nChannels > 2 || src->nSamplesPerSec == 0 ||
      src->nSamplesPerSec > 192000)
    return false;
  s.tag = src->wFormatTag;
  s.channels = src->nChannels;
  s.rate = src->nSamplesPerSec;
  s.blockAlign = src->nBlockAlign;
  const BYTE* extra = reinterpret_cast<const BYTE*>(src) + sizeof(WAVEFORMATEX);
  switch (src->wFormatTag) {
    case WAVE_FORMAT_IMA_ADPCM:
      // 4-bit only; each channel's data comes in 4-byte groups.
      if (src->wBitsPerSample != 4 || s.blockAlign % (4 * s.channels) != 0) return false;
      s.samplesPerBlock = ImaSamplesPerBlock(s.blockAlign, s.channels);
      return s.samplesPerBlock > 1;
    case WAVE_FORMAT_ADPCM: {
      if (src->wBitsPerSample != 4) return false;
      s.samplesPerBlock = MsSamplesPerBlock(s.blockAlign, s.channels);
      if (s.samplesPerBlock <= 2) return false;
      s.coef.assign(&kMsCoef[0][0], &kMsCoef[0][0] + 14);
      // The extra bytes start with a word not read here, then a coefficient count. A count of 1 to
      // 256 with all its pairs present replaces the 7 default pairs; anything else keeps them.
      if (src->cbSize >= 4) {
        const int n = extra[2] | (extra[3] << 8);
        if (n >= 1 && n <= 256 && src->cbSize >= 4 + 4 * n) {
          s.coef.resize(2 * n);
          for (int i = 0; i < 2 * n; ++i) s.coef[i] = Le16(extra + 4 + 2 * i);
        }
      }
      return true;
    }
    case WAVE_FORMAT_MPEGLAYER3:
      // Sizes are converted through the byte rate, so only the rates MPEG audio has (8 to
      // 448 kbit/s) are taken: a lying one would ask for gigabytes of buffer.
      s.srcAvg = src->nAvgBytesPerSec;
      return s.srcAvg >= kMpegMinAvg && s.srcAvg <= kMpegMaxAvg && s.rate >= 8000 && s.rate <= 48000;
    default:
      return false;
  }
}

}  // namespace

struct HACMSTREAM__ {
  Stream s;
};

MMRESULT acmFormatSuggest(HACMDRIVER, LPWAVEFORMATEX src, LPWAVEFORMATEX dst, DWORD dstSize,
                          DWORD flags) {
  // 16 bytes is WAVEFORMATEX without cbSize; at most dstSize bytes are written.
  if (!src || !dst || dstSize < 16) return MMSYSERR_INVALPARAM;
  if ((flags & ACM_FORMATSUGGESTF_WFORMATTAG) && dst->wFormatTag != WAVE_FORMAT_PCM)
    return ACMERR_NOTPOSSIBLE;
  Stream s;
  if (!SetUpStream(src, s)) return ACMERR_NOTPOSSIBLE;
  WAVEFORMATEX out{};
  out.wFormatTag = WAVE_FORMAT_PCM;
  out.nChannels = (WORD)s.channels;
  out.nSamplesPerSec = s.rate;
  out.wBitsPerSample = 16;
  out.nBlockAlign = (WORD)(s.channels * 2);
  out.nAvgBytesPerSec = s.rate * out.nBlockAlign;
  std::memcpy(dst, &out, std::min<DWORD>(dstSize, sizeof(out)));
  return MMSYSERR_NOERROR;
}

MMRESULT acmStreamOpen(LPHACMSTREAM stream, HACMDRIVER, LPWAVEFORMATEX src, LPWAVEFORMATEX dst,
                       void*, DWORD_PTR, DWORD_PTR, DWORD flags) {
  if (stream) *stream = nullptr;
  if (!src || !dst) return MMSYSERR_INVALPARAM;
  Stream s;
  if (!SetUpStream(src, s)) return ACMERR_NOTPOSSIBLE;
  // No resampling or channel change: the destination must be 16-bit PCM at the source's own rate
  // and channel count.
  if (dst->wFormatTag != WAVE_FORMAT_PCM || dst->wBitsPerSample != 16 ||
      dst->nChannels != s.channels || dst->nSamplesPerSec != s.rate)
    return ACMERR_NOTPOSSIBLE;
  // A query only checks the formats and creates no handle.
  if (flags & ACM_STREAMOPENF_QUERY) return MMSYSERR_NOERROR;
  if (!stream) return MMSYSERR_INVALPARAM;
  if (s.tag == WAVE_FORMAT_MPEGLAYER3) {
    std::call_once(g_mpgInit, [] {
#if MPG123_API_VERSION < 46
      g_mpgReady = mpg123_init() == MPG123_OK;
#else
      g_mpgReady = true;
#endif
    });
    if (!g_mpgReady) return ACMERR_NOTPOSSIBLE;
    int err = 0;
    s.mpg = mpg123_new(nullptr, &err);
    if (!s.mpg) return ACMERR_NOTPOSSIBLE;
    // Mono mix or forced stereo makes the decoder's channel count match the one promised in dst,
    // even when a frame differs.
    mpg123_param(s.mpg, MPG123_FLAGS,
                 MPG123_QUIET | (s.channels == 1 ? MPG123_MONO_MIX : MPG123_FORCE_STEREO), 0);
    // Only signed 16-bit output at the stream's rate and layout is allowed. Feed mode lets
    // acmStreamConvert push bytes in through FeedMpegFrames.
    mpg123_format_none(s.mpg);
    if (mpg123_format(s.mpg, (long)s.rate, s.channels == 1 ? MPG123_MONO : MPG123_STEREO,
                      MPG123_ENC_SIGNED_16) != MPG123_OK ||
        mpg123_open_feed(s.mpg) != MPG123_OK) {
      mpg123_delete(s.mpg);
      return ACMERR_NOTPOSSIBLE;
    }
  }
  *stream = new HACMSTREAM__{std::move(s)};
  return MMSYSERR_NOERROR;
}

MMRESULT acmStreamSize(HACMSTREAM stream, DWORD input, LPDWORD output, DWORD flags) {
  if (!stream || !output) return MMSYSERR_INVALHANDLE;
  const Stream& s = stream->s;
  unsigned long long out = 0;
  if (s.tag == WAVE_FORMAT_MPEGLAYER3) {
    const unsigned long long frame = s.FrameBytes();
    if (flags & ACM_STREAMSIZEF_DESTINATION) {
      // DESTINATION asks how many source bytes give input PCM bytes; for MPEG this is a byte-rate
      // ratio rounded up.
      out = ((unsigned long long)input * s.srcAvg + s.PcmAvg() - 1) / s.PcmAvg();
    } else {
      const unsigned long long pcm = ((unsigned long long)input * s.PcmAvg() + s.srcAvg - 1) / s.srcAvg;
      // 4096 bytes at 16000 bytes/s into 44100 Hz stereo give ceil(4096 * 176400 / 16000) = 45159,
      // rounded up to 10 frames of 4608 = 46080.
      out = (pcm + frame - 1) / frame * frame;
    }
  } else {
    const unsigned long long blockOut = s.BlockOut();
    // ADPCM counts whole blocks only: 1000 source bytes of mono 256-byte blocks hold 3 blocks,
    // giving 3 * 1010 = 3030 PCM bytes.
    if (flags & ACM_STREAMSIZEF_DESTINATION)
      out = ((unsigned long long)input + blockOut - 1) / blockOut * s.blockAlign;
    else
      out = (unsigned long long)(input / s.blockAlign) * blockOut;
  }
  // Less than one block's or frame's worth, and any result over 32 bits, return
  // ACMERR_NOTPOSSIBLE.
  if (out == 0 && input != 0) return ACMERR_NOTPOSSIBLE;
  if (out > 0xFFFFFFFFull) return ACMERR_NOTPOSSIBLE;
  *output = (DWORD)out;
  return MMSYSERR_NOERROR;
}

MMRESULT acmStreamPrepareHeader(HACMSTREAM stream, LPACMSTREAMHEADER h, DWORD) {
  if (!stream) return MMSYSERR_INVALHANDLE;
  if (!h || h->cbStruct < sizeof(ACMSTREAMHEADER) || (!h->pbSrc && h->cbSrcLength) ||
      (!h->pbDst && h->cbDstLength))
    return MMSYSERR_INVALPARAM;
  // Nothing is locked or copied; preparing only sets the flag that Convert and Unprepare check.
  h->fdwStatus |= ACMSTREAMHEADER_STATUSF_PREPARED;
  return MMSYSERR_NOERROR;
}

MMRESULT acmStreamUnprepareHeader(HACMSTREAM stream, LPACMSTREAMHEADER h, DWORD) {
  if (!stream) return MMSYSERR_INVALHANDLE;
  if (!h || !(h->fdwStatus & ACMSTREAMHEADER_STATUSF_PREPARED)) return ACMERR_UNPREPARED;
  h->fdwStatus &= ~ACMSTREAMHEADER_STATUSF_PREPARED;
  return MMSYSERR_NOERROR;
}

MMRESULT acmStreamConvert(HACMSTREAM stream, LPACMSTREAMHEADER h, DWORD) {
  if (!stream) return MMSYSERR_INVALHANDLE;
  if (!h || !(h->fdwStatus & ACMSTREAMHEADER_STATUSF_PREPARED)) return ACMERR_UNPREPARED;
  Stream& s = stream->s;
  h->cbSrcLengthUsed = 0;
  h->cbDstLengthUsed = 0;
  if (s.tag == WAVE_FORMAT_MPEGLAYER3) {
    // All source bytes are taken and reported used. A zero-length source is the flush that lets
    // the last frame through.
    s.pending.insert(s.pending.end(), h->pbSrc, h->pbSrc + h->cbSrcLength);
    FeedMpegFrames(s, h->cbSrcLength == 0);
    h->cbSrcLengthUsed = h->cbSrcLength;
    size_t used = 0;
    // Decoded audio that does not fit stays inside mpg123 for the next call.
    while (used < h->cbDstLength) {
      size_t done = 0;
      const int r = mpg123_read(s.mpg, h->pbDst + used, h->cbDstLength - used, &done);
      used += done;
      if (r == MPG123_NEW_FORMAT || (r == MPG123_OK && done > 0)) continue;
      break;  // needs more input, done, or an error in the data: what came so far stands
    }
    h->cbDstLengthUsed = (DWORD)used;
  } else {
    const DWORD blockOut = s.BlockOut();
    // Whole blocks only, limited by both buffers. Source bytes past them are reported unused so
    // the caller can pass them again.
    const DWORD blocks = std::min(h->cbSrcLength / s.blockAlign, h->cbDstLength / blockOut);
    for (DWORD b = 0; b < blocks; ++b) {
      int16_t* out = reinterpret_cast<int16_t*>(h->pbDst + b * blockOut);
      std::vector<int16_t> tmp;
      // The destination may be unaligned for 16-bit stores.
      if (reinterpret_cast<uintptr_t>(out) % alignof(int16_t)) {
        tmp.resize(blockOut / 2);
        out = tmp.data();
      }
      const BYTE* in = h->pbSrc + b * s.blockAlign;
      if (s.tag == WAVE_FORMAT_IMA_ADPCM)
        DecodeImaBlock(s, in, out);
      else
        DecodeMsBlock(s, in, out);
      if (!tmp.empty()) std::memcpy(h->pbDst + b * blockOut, tmp.data(), blockOut);
    }
    h->cbSrcLengthUsed = blocks * s.blockAlign;
    h->cbDstLengthUsed = blocks * blockOut;
  }
  h->fdwStatus |= ACMSTREAMHEADER_STATUSF_DONE;
  return MMSYSERR_NOERROR;
}

MMRESULT acmStreamClose(HACMSTREAM stream, DWORD) {
  if (!stream) return MMSYSERR_INVALHANDLE;
  if (stream->s.mpg) mpg123_delete(stream->s.mpg);
  delete stream;
  return MMSYSERR_NOERROR;
}

/*
 * Parses standard MIDI files into one time-ordered event list and plays sequences over those songs
 * through a single shared FluidSynth synthesizer, created lazily. Parse reads the header and each
 * MTrk chunk with a bounds-checked Reader, merges events by tick with a stable sort, builds a
 * tempo map and gives each event its time in microseconds. MidiSynthEngine is a never-deleted
 * singleton holding the synth, the registered sequences and the recursive lock that every public
 * call takes. MidiSynthRender renders in chunks that end at the next event of any playing
 * sequence, sends the events that are due, advances positions by the frames rendered and runs end
 * callbacks after the lock is released.
 */
#include "platform/midisynth.h"

#include <fluidsynth.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>

namespace {

const char kDefaultSoundFont[] = "/usr/share/sounds/sf2/TimGM6mb.sf2";

// Cursor over [p, end): reading past end returns 0 and clears ok instead of faulting, so callers
// check ok once after a group of reads.
struct Reader {
  const BYTE* p;
  const BYTE* end;
  bool ok = true;

  size_t Left() const { return (size_t)(end - p); }
  BYTE Byte() {
    if (p >= end) {
      ok = false;
      return 0;
    }
    return *p++;
  }
  // Big-endian value of n bytes; for example bytes 01 E0 with n = 2 give 0x01E0 = 480.
  uint32_t Be(int n) {
    uint32_t v = 0;
    for (int i = 0; i < n; ++i) v = (v << 8) | Byte();
    return v;
  }
  // Variable-length quantity: at most four bytes.
  uint32_t Vlq() {
    uint32_t v = 0;
    // Seven bits per byte, and a set high bit means more bytes follow; for example 81 00 gives (1
    // << 7) | 0 = 128. A fifth byte is never read, so the value stays within 28 bits.
    for (int i = 0; i < 4; ++i) {
      BYTE b = Byte();
      v = (v << 7) | (b & 0x7F);
      if (!(b & 0x80)) return v;
    }
    ok = false;
    return 0;
  }
};

}  // namespace

bool MidiSong::Parse(const BYTE* data, size_t size, std::string* error) {
  // Clears all three vectors so that a failed parse leaves an empty song rather than a half-built
  // one.
  auto fail = [&](const char* why) {
    if (error) *error = why;
    m_events.clear();
    m_blob.clear();
    m_tempo.clear();
    return false;
  };
  m_events.clear();
  m_blob.clear();
  m_tempo.clear();
  // Fourteen bytes cover the four-byte tag, the four-byte length and the six header fields.
  if (!data || size < 14 || std::memcmp(data, "MThd", 4) != 0) return fail("no MThd header");
  Reader r{data + 4, data + size};
  uint32_t hlen = r.Be(4);
  if (hlen < 6 || hlen > r.Left()) return fail("bad header length");
  // A header longer than six bytes is accepted; its extra bytes are skipped by jumping to this
  // point afterwards.
  const BYTE* afterHeader = r.p + hlen;
  uint32_t format = r.Be(2);
  uint32_t ntracks = r.Be(2);
  uint32_t division = r.Be(2);
  if (format > 2) return fail("unknown format");
  if (division == 0) return fail("zero time division");
  // In SMPTE division the high byte is minus the frames per second as a signed byte and the low
  // byte is ticks per frame; for example 0xE728 gives 25 fps times 40 = 1000 ticks per second.
  if (division & 0x8000) {
    int fps = -(int8_t)(division >> 8);
    int sub = division & 0xFF;
    if (fps <= 0 || sub == 0) return fail("bad SMPTE division");
    m_smpteTicksPerSecond = (double)fps * sub;
  } else {
    m_smpteTicksPerSecond = 0;
    m_division = (uint16_t)division;
  }
  r.p = afterHeader;

  struct Raw {
    uint32_t tick;
    uint32_t order;
    Event e;
  };
  std::vector<Raw> raw;
  uint32_t order = 0;
  uint32_t tracksSeen = 0;
  uint32_t maxTick = 0;
  // Stops after ntracks MTrk chunks or when fewer than eight bytes remain for a chunk header; any
  // trailing bytes are ignored.
  while (tracksSeen < ntracks && r.Left() >= 8) {
    char id[4];
    std::memcpy(id, r.p, 4);
    r.p += 4;
    uint32_t len = r.Be(4);
    // The length is checked before slicing, so the track reader t can never run outside the file.
    if (len > r.Left()) return fail("track runs past the end of the file");
    Reader t{r.p, r.p + len};
    r.p += len;
    // r has already moved past the chunk, and skipped chunks do not count toward ntracks.
    if (std::memcmp(id, "MTrk", 4) != 0) continue;  // unknown chunks are skipped
    ++tracksSeen;
    // Format 2 tracks are separate songs, played one after another.
    uint32_t tick = format == 2 ? maxTick : 0;
    // Running status does not carry from one track into the next.
    BYTE running = 0;
    while (t.Left() > 0) {
      uint32_t delta = t.Vlq();
      if (!t.ok) return fail("bad delta time");
      tick += delta;
      maxTick = std::max(maxTick, tick);
      BYTE b = t.Byte();
      if (!t.ok) return fail("truncated event");
      Event e{};
      e.tick = tick;
      if (b == 0xFF) {
        e.status = 0xFF;
        e.metaType = t.Byte();
        uint32_t mlen = t.Vlq();
        if (!t.ok || mlen > t.Left()) return fail("truncated meta event");
        e.blobOffset = (uint32_t)m_blob.size();
        e.blobSize = mlen;
        m_blob.insert(m_blob.end(), t.p, t.p + mlen);
        t.p += mlen;
        raw.push_back({tick, order++, e});
        // Bytes after end-of-track in the same chunk are ignored.
        if (e.metaType == 0x2F) break;  // end of track
        continue;
      }
      if (b == 0xF0 || b == 0xF7) {
        e.status = b;
        uint32_t slen = t.Vlq();
        if (!t.ok || slen > t.Left()) return fail("truncated sysex");
        e.blobOffset = (uint32_t)m_blob.size();
        e.blobSize = slen;
        m_blob.insert(m_blob.end(), t.p, t.p + slen);
        t.p += slen;
        // Sysex cancels running status, so a data byte that follows it fails the parse.
        running = 0;
        raw.push_back({tick, order++, e});
        continue;
      }
      // A status byte sets running status and a data byte reuses it; for example 90 3C 40 followed
      // by 3C 00 gives two note-on events on channel 0.
      if (b & 0x80) {
        if (b >= 0xF0) return fail("unexpected system message");
        running = b;
        e.data1 = t.Byte();
      } else {
        if (!running) return fail("data byte without running status");
        e.data1 = b;
      }
      e.status = running;
      BYTE kind = running & 0xF0;
      // Program change and channel pressure carry one data byte, so data2 stays 0.
      if (kind != 0xC0 && kind != 0xD0) e.data2 = t.Byte();
      if (!t.ok) return fail("truncated channel message");
      if ((e.data1 | e.data2) & 0x80) return fail("data byte out of range");
      raw.push_back({tick, order++, e});
    }
  }
  if (tracksSeen == 0) return fail("no MTrk chunk");

  // Sorts by tick only and keeps read order for equal ticks, so events keep their order within a
  // track and earlier tracks come first.
  std::stable_sort(raw.begin(), raw.end(), [](const Raw& a, const Raw& b) {
    return a.tick < b.tick;
  });

  // Tempo map from the merged tempo events.
  m_tempo.push_back({0, 0.0, 500000});
  for (const Raw& x : raw) {
    // Tempo is three big-endian bytes of microseconds per quarter; other lengths and zero are
    // ignored.
    if (x.e.status == 0xFF && x.e.metaType == 0x51 && x.e.blobSize == 3) {
      const BYTE* q = m_blob.data() + x.e.blobOffset;
      uint32_t us = ((uint32_t)q[0] << 16) | ((uint32_t)q[1] << 8) | q[2];
      if (us == 0) continue;
      // raw is sorted, so the map built so far already covers this tick; for example, with
      // division 480, a tempo event at tick 960 lands at 960 * 500000 / 480 = 1000000
      // microseconds.
      double at = TickToUsec(x.tick);
      // Two tempo events at the same tick leave the later one, which keeps ticks strictly
      // increasing in the map.
      if (m_tempo.back().tick == x.tick)
        m_tempo.back().usPerQuarter = us;
      else
        m_tempo.push_back({x.tick, at, us});
    }
  }
  m_events.reserve(raw.size());
  for (Raw& x : raw) {
    // Event times are computed only once the whole tempo map exists.
    x.e.usec = TickToUsec(x.tick);
    m_events.push_back(x.e);
  }
  m_lengthUsec = m_events.empty() ? 0.0 : m_events.back().usec;
  return true;
}

// Uses the last tempo entry at or before the tick plus the remaining ticks at its tempo; for
// example entry {960, 1000000, 250000} with division 480 puts tick 1440 at 1250000. Parse adds the
// first entry before any call.
double MidiSong::TickToUsec(uint32_t tick) const {
  if (m_smpteTicksPerSecond > 0) return tick * 1e6 / m_smpteTicksPerSecond;
  const Tempo* t = &m_tempo.front();
  for (const Tempo& x : m_tempo) {
    if (x.tick > tick) break;
    t = &x;
  }
  return t->usec + (double)(tick - t->tick) * t->usPerQuarter / m_division;
}

// ---------------------------------------------------------------------------

class MidiSynthEngine {
 public:
  static MidiSynthEngine& Get() {
    static MidiSynthEngine* engine = new MidiSynthEngine;  // lives to process exit
    return *engine;
  }

  // Guards every field here and the play state of every registered sequence.
  std::recursive_mutex lock;
  // Pointers added by each MidiSequence constructor and removed by its destructor.
  std::vector<MidiSequence*> sequences;
  std::string fontPath = kDefaultSoundFont;
  // Creation is attempted only once; SetSoundFontPath clears this to allow another attempt.
  bool tried = false;
  fluid_settings_t* settings = nullptr;
  fluid_synth_t* synth = nullptr;
  int rate = 44100;
  // Largest absolute sample rendered so far; it is never reset.
  float peak = 0;

  bool Ensure() {
    if (synth) return true;
    if (tried) return false;
    tried = true;
    return Create(rate);
  }

  bool Create(int sampleRate) {
    // Any previous synth is released first; on failure both pointers end up null and rate is left
    // unchanged.
    Destroy();
    // FluidSynth writes its own diagnostics to stderr; the engine stays quiet.
    for (int level = FLUID_PANIC; level <= FLUID_DBG; ++level)
      fluid_set_log_function(level, nullptr, nullptr);
    settings = new_fluid_settings();
    if (!settings) return false;
    fluid_settings_setnum(settings, "synth.sample-rate", sampleRate);
    // FluidSynth's own locking is off; all access goes through the engine lock.
    fluid_settings_setint(settings, "synth.threadsafe-api", 0);
    fluid_settings_setint(settings, "synth.cpu-cores", 1);
    fluid_settings_setint(settings, "synth.reverb.active", 1);
    fluid_settings_setint(settings, "synth.chorus.active", 0);
    synth = new_fluid_synth(settings);
    if (!synth || fluid_synth_sfload(synth, fontPath.c_str(), 1) == FLUID_FAILED) {
      Destroy();
      return false;
    }
    rate = sampleRate;
    return true;
  }

  void Destroy() {
    if (synth) delete_fluid_synth(synth);
    if (settings) delete_fluid_settings(settings);
    synth = nullptr;
    settings = nullptr;
  }

  // Releases the sustain pedal (CC 64) before all-notes-off so held notes stop too. It acts on all
  // 16 channels, so it cuts every sequence's notes.
  void Silence() {
    if (!synth) return;
    for (int ch = 0; ch < 16; ++ch) {
      fluid_synth_cc(synth, ch, 64, 0);
      fluid_synth_all_notes_off(synth, ch);
    }
  }

  // With chaseOnly, note on/off and key pressure are skipped and only state-setting messages are
  // replayed. Meta events fall into the 0xF0 case and are never sent.
  void Send(MidiSequence& s, const MidiSong::Event& e, bool chaseOnly) {
    if (!synth) return;
    int ch = e.status & 0x0F;
    switch (e.status & 0xF0) {
      case 0x80:
        if (!chaseOnly) fluid_synth_noteoff(synth, ch, e.data1);
        break;
      case 0x90:
        if (chaseOnly) break;
        if (e.data2)
          fluid_synth_noteon(synth, ch, e.data1, e.data2);
        else
          fluid_synth_noteoff(synth, ch, e.data1);
        break;
      case 0xA0:
        if (!chaseOnly) fluid_synth_key_pressure(synth, ch, e.data1, e.data2);
        break;
      case 0xB0:
        fluid_synth_cc(synth, ch, e.data1, e.data2);
        break;
      case 0xC0:
        fluid_synth_program_change(synth, ch, e.data1);
        break;
      case 0xD0:
        fluid_synth_channel_pressure(synth, ch, e.data1);
        break;
      case 0xE0:
        // Fourteen-bit value with data1 as the low seven bits; for example 00 40 gives 8192, the
        // centre.
        fluid_synth_pitch_bend(synth, ch, e.data1 | (e.data2 << 7));
        break;
      case 0xF0:
        if (e.status == 0xF0 && e.blobSize > 1) {
          // The payload ends with F7; FluidSynth takes the bytes between.
          const BYTE* b = s.m_song->Blob(e);
          int n = (int)e.blobSize;
          if (b[n - 1] == 0xF7) --n;
          fluid_synth_sysex(synth, (const char*)b, n, nullptr, nullptr, nullptr, 0);
        }
        break;
    }
  }

  // Replays the controller state from the start of the song up to the sequence's position.
  void Chase(MidiSequence& s) {
    const auto& ev = s.m_song->Events();
    // Replays from the first event those strictly before the position; events exactly at it are
    // left for Render to send normally.
    s.m_next = 0;
    while (s.m_next < ev.size() && ev[s.m_next].usec < s.m_posUsec) Send(s, ev[s.m_next++], true);
    s.m_chase = false;
  }

  // Renders the frames, dispatching each playing sequence's events at their sample.
  // Returns the end callbacks of the sequences that ended; they run after the lock is left.
  std::vector<MidiSequence::EndCallback> Render(float* stereo, int frames, int sampleRate) {
    std::vector<MidiSequence::EndCallback> ended;
    // A new synth starts with default channel state, so each sequence is marked to replay its
    // controllers.
    if (sampleRate > 0 && synth && sampleRate != rate) {
      // A new synth at the mixer's rate: every sequence replays its controllers into it.
      Create(sampleRate);
      for (MidiSequence* s : sequences) s->m_chase = true;
    }
    if (!synth) {
      // Without a synth, positions do not advance.
      std::memset(stereo, 0, sizeof(float) * 2 * frames);
      return ended;
    }
    // For example, at 44100 Hz a frame is about 22.68 microseconds.
    const double usPerFrame = 1e6 / rate;
    int done = 0;
    while (done < frames) {
      // Render up to the next event of any playing sequence, at most to the end of the request.
      int chunk = frames - done;
      for (MidiSequence* s : sequences) {
        if (!s->m_playing) continue;
        if (s->m_chase) Chase(*s);
        const auto& ev = s->m_song->Events();
        while (s->m_next < ev.size() && ev[s->m_next].usec <= s->m_posUsec) Send(*s, ev[s->m_next++], false);
        // After the last event, the chunk runs up to the song's length instead.
        double nextUsec = s->m_next < ev.size() ? ev[s->m_next].usec : s->m_song->LengthUsec();
        // The end callback is moved out here and runs later, once the lock is released.
        if (s->m_next >= ev.size() && s->m_posUsec >= s->m_song->LengthUsec()) {
          s->m_playing = false;
          Silence();
          if (s->m_onEnd) ended.push_back(std::move(s->m_onEnd));
          s->m_onEnd = nullptr;
          continue;
        }
        // In frames, compared before any conversion: a damaged file's next event may lie days
        // (more frames than an int holds) ahead.
        const double until = std::ceil((nextUsec - s->m_posUsec) / usPerFrame);
        // For example, at 44100 Hz an event 1000 microseconds ahead gives ceil(44.1) = 45 frames.
        // The floor of 1 frame keeps the loop moving.
        if (until < chunk) chunk = until < 1 ? 1 : (int)until;
      }
      float* out = stereo + 2 * done;
      // Left goes to offset 0 and right to offset 1, each with stride 2, giving interleaved
      // stereo.
      fluid_synth_write_float(synth, chunk, out, 0, 2, out, 1, 2);
      for (int i = 0; i < 2 * chunk; ++i) peak = std::max(peak, std::fabs(out[i]));
      for (MidiSequence* s : sequences)
        if (s->m_playing) s->m_posUsec += chunk * usPerFrame;
      done += chunk;
    }
    return ended;
  }
};

MidiSequence::MidiSequence(std::shared_ptr<const MidiSong> song) : m_song(std::move(song)) {
  MidiSynthEngine& e = MidiSynthEngine::Get();
  std::lock_guard<std::recursive_mutex> g(e.lock);
  // The destructor removes the pointer, so Render never touches a destroyed sequence.
  e.sequences.push_back(this);
}

MidiSequence::~MidiSequence() {
  MidiSynthEngine& e = MidiSynthEngine::Get();
  std::lock_guard<std::recursive_mutex> g(e.lock);
  if (m_playing) e.Silence();
  e.sequences.erase(std::remove(e.sequences.begin(), e.sequences.end(), this), e.sequences.end());
}

void MidiSequence::Play(DWORD fromMs, EndCallback onEnd) {
  MidiSynthEngine& e = MidiSynthEngine::Get();
  std::lock_guard<std::recursive_mutex> g(e.lock);
  if (m_playing) e.Silence();
  // Clamped to the song's length; the chase flag makes the next render replay controllers up to
  // this point.
  m_posUsec = std::min((double)fromMs * 1000.0, m_song->LengthUsec());
  m_chase = true;
  m_playing = true;
  // A previous end callback is replaced without being called.
  m_onEnd = std::move(onEnd);
}

void MidiSequence::Stop() {
  MidiSynthEngine& e = MidiSynthEngine::Get();
  std::lock_guard<std::recursive_mutex> g(e.lock);
  if (m_playing) e.Silence();
  m_playing = false;
  // Dropping the callback means a stopped play never reports an end.
  m_onEnd = nullptr;
}

void MidiSequence::Seek(DWORD ms) {
  MidiSynthEngine& e = MidiSynthEngine::Get();
  std::lock_guard<std::recursive_mutex> g(e.lock);
  if (m_playing) e.Silence();
  // Does not change whether the sequence plays; a stopped sequence just keeps the new position.
  m_posUsec = std::min((double)ms * 1000.0, m_song->LengthUsec());
  m_chase = true;
}

bool MidiSequence::IsPlaying() const {
  MidiSynthEngine& e = MidiSynthEngine::Get();
  std::lock_guard<std::recursive_mutex> g(e.lock);
  return m_playing;
}

DWORD MidiSequence::PositionMs() const {
  MidiSynthEngine& e = MidiSynthEngine::Get();
  std::lock_guard<std::recursive_mutex> g(e.lock);
  return UsecToMs(m_posUsec);
}

bool MidiSynthAvailable() {
  MidiSynthEngine& e = MidiSynthEngine::Get();
  std::lock_guard<std::recursive_mutex> g(e.lock);
  return e.Ensure();
}

void MidiSynthRender(float* stereo, int frames, int sampleRate) {
  if (frames <= 0) return;
  MidiSynthEngine& e = MidiSynthEngine::Get();
  std::vector<MidiSequence::EndCallback> ended;
  {
    std::lock_guard<std::recursive_mutex> g(e.lock);
    // After a failed first attempt this returns at once and Render outputs silence.
    e.Ensure();
    ended = e.Render(stereo, frames, sampleRate);
  }
  // Callbacks run without the engine lock, so any lock they take is not held together with it.
  for (auto& f : ended) f();
}

float MidiSynthPeak() {
  MidiSynthEngine& e = MidiSynthEngine::Get();
  std::lock_guard<std::recursive_mutex> g(e.lock);
  return e.peak;
}

namespace testing_hooks {
void SetSoundFontPath(const std::string& path) {
  MidiSynthEngine& e = MidiSynthEngine::Get();
  std::lock_guard<std::recursive_mutex> g(e.lock);
  // Destroying the synth and clearing tried makes the next Ensure load the new font.
  e.fontPath = path.empty() ? kDefaultSoundFont : path;
  e.Destroy();
  e.tried = false;
}
}  // namespace testing_hooks

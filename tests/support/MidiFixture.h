#pragma once

#include <cstdint>
#include <string>

// A small standard MIDI file written byte by byte for the tests: 480 ticks per quarter,
// 120 bpm for the first 960 ticks (1 s), then 60 bpm for 960 more (2 s): 3000 ms in all.
// A piano note sounds in each half.
inline std::string MidiVlq(uint32_t v) {
  std::string out(1, (char)(v & 0x7F));
  while (v >>= 7) out.insert(out.begin(), (char)((v & 0x7F) | 0x80));
  return out;
}

inline std::string MidiChunk(const char* id, const std::string& body) {
  std::string out(id, 4);
  uint32_t n = (uint32_t)body.size();
  out += (char)(n >> 24);
  out += (char)(n >> 16);
  out += (char)(n >> 8);
  out += (char)n;
  return out + body;
}

inline std::string TempoChangeMidi() {
  std::string hdr;
  hdr += std::string("\x00\x00", 2);  // format 0
  hdr += std::string("\x00\x01", 2);  // one track
  hdr += std::string("\x01\xE0", 2);  // 480 ticks per quarter
  std::string t;
  t += MidiVlq(0) + std::string("\xFF\x51\x03\x07\xA1\x20", 6);  // 500000 us per quarter
  t += MidiVlq(0) + std::string("\xC0\x00", 2);                  // piano
  t += MidiVlq(0) + std::string("\x90\x3C\x64", 3);              // note on
  t += MidiVlq(900) + std::string("\x80\x3C\x40", 3);            // note off
  t += MidiVlq(60) + std::string("\xFF\x51\x03\x0F\x42\x40", 6); // 1000000 us per quarter at tick 960
  t += MidiVlq(0) + std::string("\x90\x40\x64", 3);
  t += MidiVlq(480) + std::string("\x40\x00", 2);                // running status: note off by velocity 0
  t += MidiVlq(480) + std::string("\xFF\x2F\x00", 3);            // end of track at tick 1920
  return MidiChunk("MThd", hdr) + MidiChunk("MTrk", t);
}

#pragma once

#include <cstdint>
#include <string>
#include <vector>

// RIFF WAVE bytes of 16-bit PCM samples (interleaved when stereo), written for the tests.
inline std::string Wave16(const std::vector<int16_t>& samples, int channels, int rate) {
  auto u32 = [](uint32_t v) { return std::string{(char)v, (char)(v >> 8), (char)(v >> 16), (char)(v >> 24)}; };
  auto u16 = [](uint16_t v) { return std::string{(char)v, (char)(v >> 8)}; };
  std::string data((const char*)samples.data(), samples.size() * 2);
  std::string fmt = u16(1) + u16((uint16_t)channels) + u32((uint32_t)rate) + u32((uint32_t)(rate * channels * 2)) +
                    u16((uint16_t)(channels * 2)) + u16(16);
  std::string body = "WAVE" + std::string("fmt ") + u32((uint32_t)fmt.size()) + fmt + "data" + u32((uint32_t)data.size()) + data;
  return "RIFF" + u32((uint32_t)body.size()) + body;
}

// A counter ramp: sample i (counting every channel's sample) is (i * step) wrapped to 16 bits.
inline std::vector<int16_t> Ramp(size_t count, int step = 1) {
  std::vector<int16_t> v(count);
  for (size_t i = 0; i < count; ++i) v[i] = (int16_t)(uint16_t)(i * step);
  return v;
}

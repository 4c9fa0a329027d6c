#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

// Writes values into a byte buffer or reads them back, in memory order (little-endian).
// Each call returns the serialiser so that calls chain. Reading stops at the end of the
// buffer: a value that is not all there reads as 0 and the serialiser is marked failed.
class CBinarySerializer {
 public:
  // An empty buffer to write into.
  CBinarySerializer() = default;
  // A buffer to read from.
  explicit CBinarySerializer(std::vector<uint8_t> data) : m_buffer(std::move(data)), m_bWriting(false) {}

  CBinarySerializer& SerializeInt(int& value);
  CBinarySerializer& SerializeByte(uint8_t& value);
  CBinarySerializer& SerializeByteVector(std::vector<uint8_t>& value);
  CBinarySerializer& SerializeWordVector(std::vector<uint16_t>& value);

  const std::vector<uint8_t>& GetBuffer() const { return m_buffer; }
  bool IsWriting() const { return m_bWriting; }
  bool Failed() const { return m_bFailed; }

 private:
  void Bytes(void* p, size_t n);
  template <class T>
  CBinarySerializer& Vector(std::vector<T>& value);

  std::vector<uint8_t> m_buffer;
  bool m_bWriting = true;
  int m_nReadPos = 0;
  bool m_bFailed = false;
};

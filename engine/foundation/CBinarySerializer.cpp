/*
 * Moves raw bytes between values and a buffer in one direction fixed at construction: writing
 * appends to the buffer, reading copies from m_nReadPos onward. Bytes is the single path for every
 * value, so a failure sticks: once m_bFailed is set, every later read yields zeros.
 */
#include "engine/foundation/CBinarySerializer.h"

#include <cstring>

void CBinarySerializer::Bytes(void* p, size_t n) {
  auto* bytes = static_cast<uint8_t*>(p);
  if (m_bWriting) {
    m_buffer.insert(m_buffer.end(), bytes, bytes + n);
    return;
  }
  // The read position never passes the buffer size, so this subtraction cannot wrap.
  if (m_bFailed || m_buffer.size() - size_t(m_nReadPos) < n) {
    m_bFailed = true;
    std::memset(p, 0, n);
    return;
  }
  std::memcpy(p, m_buffer.data() + m_nReadPos, n);
  m_nReadPos += int(n);
}

CBinarySerializer& CBinarySerializer::SerializeInt(int& value) {
  Bytes(&value, sizeof(value));
  return *this;
}

CBinarySerializer& CBinarySerializer::SerializeByte(uint8_t& value) {
  Bytes(&value, 1);
  return *this;
}

template <class T>
CBinarySerializer& CBinarySerializer::Vector(std::vector<T>& value) {
  // A vector is written as its int count followed by the raw elements.
  int count = int(value.size());
  SerializeInt(count);
  if (!m_bWriting) {
    // A count beyond what the buffer still holds is corrupt: nothing is allocated for it.
    size_t left = m_buffer.size() - size_t(m_nReadPos);
    // Example: with 10 bytes left, a count of 6 words needs 12 bytes, so 6 > 10 / 2 fails.
    if (m_bFailed || count < 0 || size_t(count) > left / sizeof(T)) {
      m_bFailed = true;
      value.clear();
      return *this;
    }
    value.assign(size_t(count), T{});
  }
  for (T& element : value) Bytes(&element, sizeof(T));
  return *this;
}

CBinarySerializer& CBinarySerializer::SerializeByteVector(std::vector<uint8_t>& value) {
  return Vector(value);
}

CBinarySerializer& CBinarySerializer::SerializeWordVector(std::vector<uint16_t>& value) {
  return Vector(value);
}

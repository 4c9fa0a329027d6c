// Shared by the harnesses: one private program directory for the whole run, made current on
// first use, and files written into it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

// Makes the run's program directory current (once) and silences the error log, which
// would otherwise grow by a line per rejected input. FUZZ_LOG=1 keeps it.
void Setup();
void WriteFile(const std::string& name, const uint8_t* data, size_t size);
inline void WriteFile(const std::string& name, const std::string& bytes) {
  WriteFile(name, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}
void RemoveFile(const std::string& name);

}  // namespace fuzz

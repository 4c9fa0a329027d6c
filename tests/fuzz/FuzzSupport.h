// Shared by the harnesses: one private program directory for the whole run, made current on
// first use, and files written into it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

// Makes the run's program directory current (once) and silences the error log, which
// would otherwise grow by a line per rejected input. FUZZ_LOG=1 keeps it. Called at the start
// of every input.
void Setup();
// Leaves the run's directory and removes it: the replay tests call it, and a run that ends
// through exit() too. Files written once per run (WriteSamplePictures) are not written again
// after it.
void Teardown();
void WriteFile(const std::string& name, const uint8_t* data, size_t size);
inline void WriteFile(const std::string& name, const std::string& bytes) {
  WriteFile(name, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}
void RemoveFile(const std::string& name);
// Puts the test clock at ms for the coming input (turning it on first): time then passes only
// as the harness moves it, so that a wait or a sound's stop fade costs nothing, and every
// input starts at the same time, whatever the inputs before it waited. Sleeps recorded by the
// clock are dropped.
void StartClock(uint32_t ms);
// Writes (once per run) small pictures that the data under test may name: "a.bmp" (24 bits,
// 16 x 12), "b.bmp" (24 bits, 640 x 480, for backgrounds), "t.tqa" (16 x 8 with alpha) and the
// same under "data/images/".
void WriteSamplePictures();

}  // namespace fuzz

// Starting this test program again as a helper process that plays one role (selected by
// the environment) instead of running the tests.
#pragma once

#include <sys/types.h>

#include <map>
#include <string>

namespace helper_process {

// The role asked of this process, or empty in a normal test run.
std::string Role();
// Path of the running test program.
std::string SelfPath();
// Starts program (normally a link to this test program) with the helper filter and the
// environment variables given (added to or replacing ours); -1 on failure.
pid_t Spawn(const std::string& program, const std::map<std::string, std::string>& env);
// Exit code of the process, or -1 when it did not end normally within the limit.
int WaitExit(pid_t pid, int timeoutMs);
// True once the file exists (polling in short steps up to the limit).
bool WaitForFile(const std::string& path, int timeoutMs);
void WriteFile(const std::string& path, const std::string& text);
std::string ReadFile(const std::string& path);

}  // namespace helper_process

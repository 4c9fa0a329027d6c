// The demo game's data folder, written by the build's mkdemo tool from the demo texts. Test
// programs that use it are given the tool's path as LUNO_MKDEMO.
#pragma once

#include <cstdlib>
#include <string>

// Writes the demo data into folder (its "data/" and the files beside the program); false
// when the tool failed.
inline bool WriteDemoData(const std::string& folder) {
  const std::string cmd = std::string("\"") + LUNO_MKDEMO + "\" \"" + LUNO_SOURCE_DIR + "/tools/demo\" \"" + folder +
                          "\" > /dev/null";
  return std::system(cmd.c_str()) == 0;
}

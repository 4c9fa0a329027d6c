// A layout file (the scenario drawer's configuration: message window, fonts, parts, buttons,
// definition lists) read by a scenario drawer, which then shows a fixed scenario for a few
// frames with the advance key held every other frame.
#include "tests/fuzz/FuzzScenarioDraw.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Setup();
  fuzz::ScenarioDrawer drawer;
  static const bool scenario = (fuzz::WriteFile("s.html",
                                                "<BGCG 1><NamePlate 1><FaceMark 0 2><StandCharaIn 2 1 1 16>"
                                                "text of the first page<BR>second line<HR>"
                                                "<Select 0>one<BR>two</Select 0><HR>last<HR>"),
                                // A definition list the layout may name: small pictures, as
                                // the caches load a list anew for every input that names it.
                                fuzz::WriteFile("list.txt", "a.bmp\r\nt.tqa 1\r\nmissing.bmp\r\na.bmp 2\r\n"), true);
  (void)scenario;
  fuzz::WriteFile("layout.txt", data, size);
  drawer.d.SetConfigFile("layout.txt");
  if (drawer.d.LoadScenario("s.html") != 0) return 0;
  for (int frame = 0; frame < 24; ++frame) drawer.Frame(frame & 1 ? 1u << 5 : 0, frame * 37 % 640, 400, 0);
  // A second file replaces the first.
  drawer.d.SetConfigFile("layout.txt");
  drawer.Frame(0, 0, 0, 0);
  return 0;
}

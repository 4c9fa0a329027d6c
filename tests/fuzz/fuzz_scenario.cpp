// Scenario pages through the scenario drawer, as the game shows them: the whole file is
// loaded, then shown frame by frame (pictures, transitions, name plate, face marks, sounds,
// choices, labels, typewriter, backlog) while the first bytes decide the input of each frame.
// Layout: byte 0 picks the layout (message window and lists of the drawer), byte 1 the input
// pattern, the rest is the scenario file.
#include "tests/fuzz/FuzzScenarioDraw.h"

#include <string>

namespace {

const char* const kLayouts[] = {
    "",
    "#mes_width 540\r\n#mes_xy 44 372\r\n#mes_fontsize 20\r\n#mes_space 1\r\n#mes_Height 8\r\n"
    "#mes_parts 16 348 \"t.tqa\"\r\n#NamePlate 24 320\r\n#FaceMark 0 560 260\r\n#FaceMark 1 488 260\r\n"
    "#mes_buttonX 456 326 1\r\n#mes_buttonB 502 326 1\r\n#mes_buttonP 548 326 3\r\n#mes_next 592 446 32\r\n"
    "#backlog_color \"#C0C0C0\"\r\n",
    "#mes_width 200\r\n#mes_xy 0 0\r\n#mes_fontsize 12\r\n#mes_Height 2\r\n",
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Setup();
  if (size < 2) return 0;
  static const bool layouts = [] {
    for (size_t i = 0; i < sizeof kLayouts / sizeof kLayouts[0]; ++i)
      fuzz::WriteFile("layout" + std::to_string(i) + ".txt", kLayouts[i]);
    return true;
  }();
  (void)layouts;
  fuzz::ScenarioDrawer drawer;
  drawer.d.SetConfigFile("layout" + std::to_string(data[0] % 3) + ".txt");
  const unsigned pattern = data[1];
  fuzz::WriteFile("s.html", data + 2, size - 2);
  if (drawer.d.LoadScenario("s.html") != 0) return 0;
  for (int frame = 0; frame < 48; ++frame) {
    // Advance, skip and backlog keys and clicks come and go by the pattern.
    const unsigned bit = (pattern >> (frame & 7)) & 1;
    const unsigned keys = bit ? (1u << (5 + (frame % 3))) : 0;
    drawer.Frame(keys, (frame * 53 + int(pattern)) % 640, (frame * 29) % 480, (pattern & 0x80) && bit ? 2 : 0);
    if (frame == 20 && (pattern & 0x40)) drawer.d.SeekPage(int(pattern & 3));
    if (frame == 30 && (pattern & 0x20)) drawer.d.SetSkip(true);
  }
  drawer.d.ResetEffects();
  return 0;
}

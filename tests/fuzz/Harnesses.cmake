# Every fuzz harness and the library it reads through: the fuzz build makes a libFuzzer
# program of each, the test build a test that replays its seeds and found inputs.
set(LUNO_FUZZ_HARNESSES
  fuzz_archive engine_foundation
  fuzz_textfile engine_foundation
  fuzz_lzss engine_foundation
  fuzz_loadcache engine_foundation
  fuzz_textscan engine_foundation
  fuzz_picture engine_draw
  fuzz_dibplane engine_draw
  fuzz_sound engine_sound
  fuzz_markup engine_text
  fuzz_sprite engine_sprite
  fuzz_layout engine_text
  fuzz_scenario engine_text
  fuzz_telop game
  fuzz_namelist game_objects
  fuzz_midi engine_sound)

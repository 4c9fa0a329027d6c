#pragma once

// cos(i * pi / 256) * 65536 truncated toward zero, one entry per step of a 512-step turn.
// Sine of step i is CosTable[(i - 128) & 511].
extern int CosTable[512];

// Filling object: any source file whose static initialisers read CosTable constructs
// one first; only the first construction fills the table.
class CCosTable {
 public:
  CCosTable();
};

// The two tables the block effects share: the cosine table (filled through a CCosTable object
// the transitions own) and a fixed table of 256 random bytes. Both are made on the first call
// of a block effect and kept until the program ends.
#pragma once

#include "platform/win32types.h"

// Makes whichever of the two tables does not exist yet.
void PrepareTransitionTables();
void CreateTransitionCosTable();
// A table that cannot be allocated is left missing; the next PrepareTransitionTables tries again.
void CreateTransitionRandomTable();
// srand(0), then 256 times rand() & 255. This resets the transition generator.
BYTE* MakeTransitionRandomTable(BYTE* buffer);
// The random table, or null while it does not exist.
const BYTE* GetTransitionRandomTable();

// Frees both tables, so that a test sees the first making again.
void ReleaseTransitionTablesForTest();

/*
 * Holds the shared cosine object and the 256-byte random table as file-level pointers with owner
 * flags. PrepareTransitionTables makes whichever table is missing, and a static releaser frees the
 * owned ones at exit.
 */
#include "engine/transition/TransitionTables.h"

#include "engine/foundation/CCosTable.h"
#include "engine/transition/TransitionRandom.h"

#include <new>

namespace {

// Each table has an owner flag and a pointer; what is owned is freed when the program ends.
CCosTable* s_cosTable = nullptr;
bool s_cosOwner = false;
BYTE* s_randomTable = nullptr;
bool s_randomOwner = false;

void FreeCosTable() {
  if (s_cosOwner) delete s_cosTable;
  s_cosOwner = false;
  s_cosTable = nullptr;
}

void FreeRandomTable() {
  if (s_randomOwner) delete[] s_randomTable;
  s_randomOwner = false;
  s_randomTable = nullptr;
}

// Its destructor runs during static destruction and frees both tables.
struct TableReleaser {
  ~TableReleaser() {
    FreeCosTable();
    FreeRandomTable();
  }
} s_releaser;

}  // namespace

BYTE* MakeTransitionRandomTable(BYTE* buffer) {
  TransitionRandom::srand(0);
  // Seeding with 0 gives the same table on every run; it also leaves the generator in the state
  // reached after 256 draws.
  for (int i = 0; i < 256; ++i) buffer[i] = (BYTE)(TransitionRandom::rand() & 255);
  return buffer;
}

void CreateTransitionCosTable() {
  FreeCosTable();
  s_cosTable = new (std::nothrow) CCosTable;
  s_cosOwner = true;
}

void CreateTransitionRandomTable() {
  FreeRandomTable();
  BYTE* buffer = new (std::nothrow) BYTE[256];
  s_randomTable = buffer ? MakeTransitionRandomTable(buffer) : nullptr;
  s_randomOwner = true;
}

void PrepareTransitionTables() {
  if (!s_cosTable) CreateTransitionCosTable();
  if (!s_randomTable) CreateTransitionRandomTable();
}

const BYTE* GetTransitionRandomTable() { return s_randomTable; }

void ReleaseTransitionTablesForTest() {
  FreeCosTable();
  FreeRandomTable();
}

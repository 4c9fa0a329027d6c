/*
 * Fills CosTable once, either from the static object at start-up or from any earlier CCosTable
 * construction, whichever comes first.
 */
#include "engine/foundation/CCosTable.h"

#include <cmath>

int CosTable[512];

namespace {

bool Fill() {
  const double kPi = 3.14159265358979323846;
  for (int i = 0; i < 512; ++i) CosTable[i] = (int)(std::cos(i * kPi / 256.0) * 65536.0);
  return true;
}

CCosTable g_fillAtStart;

}  // namespace

CCosTable::CCosTable() {
  static const bool filled = Fill();
  (void)filled;
}

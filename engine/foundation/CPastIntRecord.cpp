/*
 * Read keeps textscan's digits for a number past the range and records place and held value once;
 * Named matches place by pointer, not by text.
 */
#include "engine/foundation/CPastIntRecord.h"

#include "engine/foundation/TextScan.h"

std::string CPastIntRecord::Read(const char* at, int v, const char* place) {
  std::string digits = textscan::PastIntRead(at, v);
  if (!digits.empty() && !Named(place, v)) m_vNamed.push_back({place, v});
  return digits;
}

bool CPastIntRecord::Named(const char* place, int v) const {
  for (const Entry& e : m_vNamed) {
    if (e.place == place && e.held == v) return true;
  }
  return false;
}

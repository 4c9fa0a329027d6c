#pragma once

// The shared empty body of operations that only answer 0.
inline int ReturnZero() { return 0; }

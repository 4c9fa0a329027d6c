// Compiled (not linked) by a test: a CRingPtr destroyed where its pointee's class is only
// declared must not compile, since deleting it would skip the pointee's destructor. With
// LUNO_COMPLETE_TYPE the class is defined and the same file must compile.
#include "engine/foundation/CRingPtr.h"

class Pointee;

#ifdef LUNO_COMPLETE_TYPE
class Pointee {
 public:
  ~Pointee() {}
};
#endif

struct Holder {
  CRingPtr<Pointee> ptr;
};

void DestroyHolder(Holder* h) { delete h; }

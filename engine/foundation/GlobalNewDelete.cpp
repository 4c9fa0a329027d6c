// The program-wide operator new/delete, served by the small-block pool. Sanitizer builds
// leave the runtime's own operators in place so that every heap error is seen.
#ifdef LUNO_MEMORY_POOL

#include "engine/foundation/CMemoryPool.h"

#include <new>

namespace {

// Held in a union whose destructor does nothing: the pool outlives every static object and
// every thread that is still running at exit.
union PoolHolder {
  CMemoryPool pool;
  constexpr PoolHolder() : pool() {}
  ~PoolHolder() {}
};
constinit PoolHolder g_holder;
constinit CMemoryPool& g_pool = g_holder.pool;

// The throwing form must never hand back null: the compiler constructs into the result.
void* AllocateOrThrow(std::size_t n) {
  for (;;) {
    if (void* p = g_pool.Allocate(n)) return p;
    std::new_handler handler = std::get_new_handler();
    if (!handler) throw std::bad_alloc();
    handler();
  }
}

void* AllocateOrNull(std::size_t n) noexcept {
  try {
    return AllocateOrThrow(n);
  } catch (...) {
    return nullptr;
  }
}

}  // namespace

void* operator new(std::size_t n) { return AllocateOrThrow(n); }
void* operator new[](std::size_t n) { return AllocateOrThrow(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return AllocateOrNull(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return AllocateOrNull(n); }

void operator delete(void* p) noexcept { g_pool.Free(p); }
void operator delete[](void* p) noexcept { g_pool.Free(p); }
void operator delete(void* p, std::size_t) noexcept { g_pool.Free(p); }
void operator delete[](void* p, std::size_t) noexcept { g_pool.Free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { g_pool.Free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { g_pool.Free(p); }

#endif

// The largest single heap block asked for while a watch is alive, seen through the
// sanitizer's allocation hooks; Available() is false in builds without AddressSanitizer.
#pragma once

#include <atomic>
#include <cstddef>

extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, size_t),
                                                         void (*)(const volatile void*))
    __attribute__((weak));

class AllocationWatch {
 public:
  AllocationWatch() {
    Largest() = 0;
    if (Available()) __sanitizer_install_malloc_and_free_hooks(&OnMalloc, &OnFree);
  }
  ~AllocationWatch() {
    if (Available()) __sanitizer_install_malloc_and_free_hooks(nullptr, nullptr);
  }
  AllocationWatch(const AllocationWatch&) = delete;
  AllocationWatch& operator=(const AllocationWatch&) = delete;

  static bool Available() { return &__sanitizer_install_malloc_and_free_hooks != nullptr; }
  size_t LargestBlock() const { return Largest().load(); }

 private:
  static std::atomic<size_t>& Largest() {
    static std::atomic<size_t> largest{0};
    return largest;
  }
  static void OnMalloc(const volatile void*, size_t size) {
    size_t seen = Largest().load();
    while (size > seen && !Largest().compare_exchange_weak(seen, size)) {
    }
  }
  static void OnFree(const volatile void*) {}
};

/*
 * Replaces the program's global operator new and delete, so allocations are counted without
 * changing the code that makes them. The forms of new here end in Allocate, over malloc, and those
 * of delete in free, so they match one another. Counting is switched per thread but the total is
 * shared and never reset: a measurement is the difference of two readings.
 */
#include "tests/formats/Allocations.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace kv::test {
namespace {

// Per thread: the audio thread counts its own calls, not the main thread's.
thread_local bool counting = false;
std::atomic<long> counted{0};

void* Allocate(std::size_t size) {
  if (counting) counted.fetch_add(1, std::memory_order_relaxed);
  // malloc(0) may return null, which would pass for a failure here; new must give a real pointer
  // even for size 0.
  if (void* p = std::malloc(size != 0 ? size : 1)) return p;
  throw std::bad_alloc();
}

}  // namespace

void CountAllocations(bool on) { counting = on; }
long AllocationsCounted() { return counted.load(std::memory_order_relaxed); }

}  // namespace kv::test

void* operator new(std::size_t size) { return kv::test::Allocate(size); }
void* operator new[](std::size_t size) { return kv::test::Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    // A bad_alloc leaving this noexcept function would end the program, so it becomes null.
    return kv::test::Allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

// Making fresh memory present on Linux. A page fault costs more than its share
// of one madvise call that populates a whole array, and a large snapshot's
// arrays run to thousands of pages.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

#include "platform/platform.h"

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23  // Linux 5.14; older kernels answer EINVAL
#endif

namespace {

// Below this the pages are few, and likely present already in the heap.
constexpr std::size_t SmallestPrefault = 64 * 1024;

}  // namespace

void PrefaultMemory(void* start, std::size_t size) {
  if (start == nullptr || size < SmallestPrefault) return;
  const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  // The pages from the one that holds start up to the last one the block
  // fills whole: all of them are mapped, and none is written.
  const auto first = reinterpret_cast<std::uintptr_t>(start) & ~(page - 1);
  const auto end = (reinterpret_cast<std::uintptr_t>(start) + size) & ~(page - 1);
  if (end > first) madvise(reinterpret_cast<void*>(first), end - first, MADV_POPULATE_WRITE);
}

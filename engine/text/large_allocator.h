// An allocator for buffers that may hold a whole script: from 1 MiB on, the
// memory is aligned to 2 MiB and on huge pages where the system has them
// (whole_file.h), so that first touching it costs far less; smaller buffers
// come from the usual heap.
#pragma once

#include <cstddef>
#include <new>

#include "text/whole_file.h"

namespace pennaril {

inline constexpr std::size_t kLargeAllocationBytes = std::size_t{1} << 20;

template <typename T>
class LargeAllocator {
 public:
  using value_type = T;

  LargeAllocator() = default;
  template <typename U>
  LargeAllocator(const LargeAllocator<U>&) noexcept {}

  T* allocate(std::size_t n) {
    if (n > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_array_new_length();
    const std::size_t bytes = n * sizeof(T);
    if (bytes < kLargeAllocationBytes) return static_cast<T*>(::operator new(bytes));
    void* memory = allocateLargeMemory(bytes);
    if (memory == nullptr) throw std::bad_alloc();
    return static_cast<T*>(memory);
  }

  void deallocate(T* memory, std::size_t n) noexcept {
    const std::size_t bytes = n * sizeof(T);
    if (bytes < kLargeAllocationBytes) {
      ::operator delete(memory);
    } else {
      releaseLargeMemory(memory, bytes);
    }
  }

  template <typename U>
  bool operator==(const LargeAllocator<U>&) const noexcept {
    return true;
  }
};

}  // namespace pennaril

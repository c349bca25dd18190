/*
 * Hands a file's buffer from one object to another and frees it; a moved-from object is left
 * empty, so its destructor frees nothing.
 */
#include "text/whole_file.h"

#include <utility>

namespace pennaril {

WholeFile::WholeFile(WholeFile&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      capacity_(std::exchange(other.capacity_, 0)) {}

WholeFile& WholeFile::operator=(WholeFile&& other) noexcept {
  if (this != &other) {
    release();
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
    capacity_ = std::exchange(other.capacity_, 0);
  }
  return *this;
}

WholeFile::~WholeFile() {
  release();
}

void WholeFile::release() {
  // Capacity, not size, is passed: POSIX unmapping needs the allocated length.
  if (data_ != nullptr) releaseLargeMemory(data_, capacity_);
  data_ = nullptr;
  size_ = capacity_ = 0;
}

}  // namespace pennaril

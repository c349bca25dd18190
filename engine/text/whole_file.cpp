/*
 * Moves a file's buffer between owners and repeats single reads until one finds the file
 * unchanged; size, capacity and stamp move and clear together with the buffer.
 */
#include "text/whole_file.h"

#include <utility>

#include "text/errors.h"

namespace pennaril {

WholeFile::WholeFile(WholeFile&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      capacity_(std::exchange(other.capacity_, 0)),
      stamp_(std::exchange(other.stamp_, {})) {}

WholeFile& WholeFile::operator=(WholeFile&& other) noexcept {
  // Moving onto itself would otherwise free the very bytes to be kept.
  if (this != &other) {
    release();
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
    capacity_ = std::exchange(other.capacity_, 0);
    stamp_ = std::exchange(other.stamp_, {});
  }
  return *this;
}

WholeFile::~WholeFile() {
  release();
}

void WholeFile::release() {
  // The length must be capacity_, not size_: a file of exactly 2 MiB has one byte more allocated,
  // so 4 MiB are mapped on POSIX.
  if (data_ != nullptr) releaseLargeMemory(data_, capacity_);
  data_ = nullptr;
  size_ = capacity_ = 0;
  stamp_ = {};
}

bool WholeFile::read(const std::string& path) {
  for (int read = 0; read <= kReadsAgainOnChange; ++read) {
    switch (readOnce(path, read)) {
      case Outcome::Whole:
        return true;
      case Outcome::Unreadable:
        return false;
      case Outcome::Changed:
        // Leaves only the switch, so the loop reads again.
        break;
    }
  }
  // Reached only when every read saw a change; readOnce has already released the buffer.
  throw FileChangedWhileReadError(path);
}

}  // namespace pennaril

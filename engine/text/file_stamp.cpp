/*
 * Holds one observer for the whole program, made on first use; while it is empty, afterFileRead
 * does nothing.
 */
#include "text/file_stamp.h"

#include <utility>

namespace pennaril {

namespace {

FileReadObserver& observer() {
  static FileReadObserver current;
  return current;
}

}  // namespace

void setFileReadObserver(FileReadObserver next) {
  observer() = std::move(next);
}

void afterFileRead(const std::string& path, int read) {
  if (observer()) observer()(path, read);
}

}  // namespace pennaril

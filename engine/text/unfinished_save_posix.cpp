#include <fcntl.h>
#include <limits.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

#include "text/unfinished_save.h"

namespace pennaril {

namespace {

// Filled by the saving thread while `noted` is false, read by a handler
// only while it is true.
char unfinishedName[NAME_MAX + 1];
int unfinishedFolder = -1;
std::atomic<bool> noted{false};
static_assert(std::atomic<bool>::is_always_lock_free, "read in a signal handler");

}  // namespace

void noteUnfinishedSave(int folder, const char* name) noexcept {
  noted.store(false);
  const std::size_t length = std::strlen(name);
  if (length >= sizeof unfinishedName) return;
  std::memcpy(unfinishedName, name, length + 1);
  unfinishedFolder = folder;
  noted.store(true);
}

void forgetUnfinishedSave() noexcept {
  noted.store(false);
}

void removeUnfinishedSave() noexcept {
  // unlinkat() is one of the calls a signal handler may make.
  if (noted.exchange(false)) ::unlinkat(unfinishedFolder, unfinishedName, 0);
}

}  // namespace pennaril

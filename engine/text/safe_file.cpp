// The parts of saving that are the same on every system.
#include "text/safe_file.h"

namespace pennaril {

void FileSink::finish() {
  if (!put_ || gathered_.empty()) return;
  put_(gathered_);
  gathered_.clear();
}

std::string notOnDiskYetWarning(std::string_view path, std::string_view reason) {
  return "The file \"" + std::string(path) +
         "\" is saved, but the system could not say that it is on the disk yet. " +
         std::string(reason);
}

}  // namespace pennaril

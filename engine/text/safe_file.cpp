// The parts of saving that are the same on every system.
#include "text/safe_file.h"

namespace pennaril {

void FileSink::write(std::string_view bytes) {
  digest_.add(bytes);
  if (text_ != nullptr) {
    text_->append(bytes);
    return;
  }
  // A large piece goes on as it is, without a copy, after what was gathered before it.
  if (bytes.size() >= kFilePieceBytes) {
    finish();
    put_(bytes);
    return;
  }
  gathered_.append(bytes);
  if (gathered_.size() >= kFilePieceBytes) finish();
}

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

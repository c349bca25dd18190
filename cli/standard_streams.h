// Standard output and error as the tool writes them: bytes exactly as given
// (no line-break translation), and UTF-8 text shown correctly on a console.
#pragma once

#include <memory>
#include <streambuf>

namespace pennaril::cli {

// Prepares std::cout and std::cerr for the tool's lifetime; flushes and puts
// the streams back when it ends.
class StandardStreams {
 public:
  StandardStreams();
  ~StandardStreams();
  StandardStreams(const StandardStreams&) = delete;
  StandardStreams& operator=(const StandardStreams&) = delete;

 private:
  std::unique_ptr<std::streambuf> consoleOut_, consoleError_;
  std::streambuf* oldOut_ = nullptr;
  std::streambuf* oldError_ = nullptr;
};

}  // namespace pennaril::cli

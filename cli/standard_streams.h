// Standard output and error as the tool writes them: bytes exactly as given
// (no line-break translation), UTF-8 text shown correctly on a console, one
// stream for standard output and error lines that all begin with the
// program's name.
#pragma once

#include <memory>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>

namespace pennaril::cli {

// Prepares std::cout, std::cerr and standard input for the tool's lifetime;
// flushes and puts the streams back when it ends.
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

// The standard output every command writes to.
std::ostream& standardOutput();

// The whole of standard input, as bytes.
std::string readStandardInput();

// The name that stands for standard input (FILE -) in messages.
inline constexpr const char* kStandardInputName = "standard input";

// Writes `message` to standard error, each of its lines beginning with
// "pennaril-cli: ".
void writeErrorLines(std::string_view message);

}  // namespace pennaril::cli

// Standard output and error as the tool writes them: text lines end as the
// system's text files do (CR LF on Windows, LF elsewhere), a whole file
// written to standard output goes byte for byte, UTF-8 text shows correctly
// on a console, and error lines all begin with the program's name.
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
  std::unique_ptr<std::streambuf> consoleOut_, consoleError_, linesOut_, linesError_;
  [[maybe_unused]] std::streambuf* oldOut_ = nullptr;  // kept where the streams are replaced
  [[maybe_unused]] std::streambuf* oldError_ = nullptr;
};

// The standard output every command writes to.
std::ostream& standardOutput();

// Writes a whole file (a script, an SVG picture) to `out` exactly as its
// bytes are, with no change to its line ends.
void writeWholeFile(std::ostream& out, std::string_view bytes);

// Whether output failed because the standard output's reader closed it;
// `reason` is errno just after the failed flush.
bool readerClosedStandardOutput(int reason);

// The whole of standard input, as bytes. A device other than a terminal is
// refused; a pipe is read up to the engine's limit for pipes.
std::string readStandardInput();

// What standard input is: a file, a pipe (or anything else whose size is not
// known), a terminal, or a device that is none.
enum class InputKind { File, Pipe, Terminal, Device };
InputKind standardInputKind();

// The name that stands for standard input (FILE -) in messages.
inline constexpr const char* kStandardInputName = "standard input";

// Writes `message` to standard error, each of its lines beginning with
// "pennaril-cli: ".
void writeErrorLines(std::string_view message);

}  // namespace pennaril::cli

/*
 * Reads standard input whole and writes prefixed error lines, leaving to standardInputKind the
 * question of what the input is.
 */
#include "standard_streams.h"

#include "text/safe_file.h"

#include <cstdio>
#include <iostream>
#include <stdexcept>
#include <string>

namespace pennaril::cli {

std::ostream& standardOutput() {
  return std::cout;
}

std::string readStandardInput() {
  const InputKind kind = standardInputKind();
  if (kind == InputKind::Device) {
    throw std::runtime_error(kDeviceReason);  // the file named is the standard input
  }
  std::string bytes;
  char buffer[65536];
  std::size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, stdin)) > 0) {
    bytes.append(buffer, got);
    // Tested after each piece, so at most one buffer beyond the limit is held before the pipe is
    // refused.
    if (kind == InputKind::Pipe && bytes.size() > kPipeReadLimit) {
      throw std::runtime_error(kPipeTooLongReason);
    }
  }
  if (std::ferror(stdin)) throw std::runtime_error("Cannot read the standard input.");
  return bytes;
}

void writeErrorLines(std::string_view message) {
  std::string text;
  std::size_t start = 0;
  do {
    const std::size_t end = message.find('\n', start);
    const std::string_view line = message.substr(start, end - start);
    text += "pennaril-cli: ";
    text += line;
    text += '\n';
    // Going past the end stops the loop: "a\n" gives one line, not a second empty one, and an
    // empty message still gives one.
    start = end == std::string_view::npos ? message.size() + 1 : end + 1;
  } while (start < message.size());
  std::cerr << text << std::flush;
}

}  // namespace pennaril::cli

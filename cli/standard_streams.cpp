#include "standard_streams.h"

#include <iostream>
#include <string>

namespace pennaril::cli {

std::ostream& standardOutput() {
  return std::cout;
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
    start = end == std::string_view::npos ? message.size() + 1 : end + 1;
  } while (start < message.size());
  std::cerr << text << std::flush;
}

}  // namespace pennaril::cli

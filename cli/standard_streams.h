// Where pennaril-cli writes: one stream for standard output, so that a port
// can switch it to binary in one place, and error lines that all begin with
// the program's name.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

namespace pennaril::cli {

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

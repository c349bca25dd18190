// Starts a program with arguments and waits for it, its standard output and
// error going to files. Every text is UTF-8.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace pennaril::test {

// The program's exit code, or -1 when it did not end normally.
int runProcess(const std::string& program, const std::vector<std::string>& arguments,
               const std::string& outputFile, const std::string& errorFile);

#ifdef _WIN32
// Starts a program with its standard output on a pipe, reads the first
// `firstBytes` of what it writes and then closes the pipe's read end, as a
// reader like `head` does while the program is still writing; standard error
// goes to a file. The exit code, or -1 when it did not start or run out.
int runProcessIntoClosedPipe(const std::string& program, const std::vector<std::string>& arguments,
                             std::size_t firstBytes, const std::string& errorFile);
#endif

}  // namespace pennaril::test

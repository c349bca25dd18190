// Starts a program with arguments and waits for it, its standard output and
// error going to files. Every text is UTF-8.
#pragma once

#include <string>
#include <vector>

namespace pennaril::test {

// The program's exit code, or -1 when it did not end normally.
int runProcess(const std::string& program, const std::vector<std::string>& arguments,
               const std::string& outputFile, const std::string& errorFile);

}  // namespace pennaril::test

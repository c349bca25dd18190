// Through the shell, each word quoted.
#include <sys/wait.h>

#include <cstdlib>

#include "run_process.h"

namespace pennaril::test {

namespace {

// Within single quotes the shell takes everything literally except the quote itself, which closes
// the word, is escaped and reopens it: it's becomes 'it'\''s'.
std::string quoted(const std::string& word) {
  std::string text = "'";
  for (const char c : word) text += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return text + "'";
}

}  // namespace

int runProcess(const std::string& program, const std::vector<std::string>& arguments,
               const std::string& outputFile, const std::string& errorFile) {
  std::string command = quoted(program);
  for (const auto& word : arguments) command += " " + quoted(word);
  command += " >" + quoted(outputFile) + " 2>" + quoted(errorFile);
  const int status = std::system(command.c_str());
  // A program the shell cannot find gives 127, the shell's own exit code, not -1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace pennaril::test

// pennaril-cli: the editor's commands without the window.
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "arguments.h"
#include "commands.h"
#include "standard_output.h"
#include "window_texts.h"

int main(int argc, char** argv) {
  using namespace pennaril::cli;
  const std::vector<std::string> words(argv + 1, argv + argc);
  std::string command = words.empty() ? "" : words[0];
  try {
    const Arguments arguments = parseArguments(words);
    int exitCode = 0;
    if (arguments.help) {
      std::cout << helpText(arguments.command);
    } else {
      exitCode = runCommand(arguments, std::cout);
    }
    finishStandardOutput(std::cout);
    return exitCode;
  } catch (const UsageError& error) {
    const std::string about = error.command().empty() ? "" : " " + error.command();
    std::cerr << "pennaril-cli: " << error.what() << "\nTry 'pennaril-cli" << about
              << " --help'.\n";
    return 2;
  } catch (const std::bad_alloc&) {
    std::cerr << "Not enough memory.\n";
    return 3;
  } catch (const std::exception& error) {
    // The same message the window's error box shows.
    std::cerr << pennaril::errorBoxText(error.what()) << "\n";
    return 3;
  }
}

// pennaril-cli: the editor's commands without the window.
#include <new>
#include <string>
#include <vector>

#include "arguments.h"
#include "commands.h"
#include "error_report.h"
#include "help_texts.h"
#include "standard_output.h"
#include "standard_streams.h"
#include "window_texts.h"

int main(int argc, char** argv) {
  using namespace pennaril::cli;
  const std::vector<std::string> words(argv + 1, argv + argc);
  Arguments arguments;
  try {
    arguments = parseArguments(words);
    int exitCode = 0;
    if (arguments.help) {
      standardOutput() << helpText(arguments.command);
    } else if (arguments.command == "version") {
      standardOutput() << versionText();
    } else {
      exitCode = runCommand(arguments, standardOutput());
    }
    finishStandardOutput(standardOutput());
    return exitCode;
  } catch (const UsageError& error) {
    const std::string about = error.command().empty() ? "" : " " + error.command();
    writeErrorLines(std::string(error.what()) + "\nTry 'pennaril-cli" + about + " --help'.");
    return 2;
  } catch (const std::bad_alloc&) {
    writeErrorLines("Not enough memory.");
    return 3;
  } catch (const StandardOutputError& error) {
    writeErrorLines(pennaril::errorBoxText(error.what()));
    return 3;
  } catch (const std::exception& error) {
    // The same message the window's error box shows, naming the file.
    writeErrorLines(messageNamingFile(pennaril::errorBoxText(error.what()), arguments));
    return 3;
  }
}

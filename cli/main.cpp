// pennaril-cli: the editor's commands without the window.
#include <new>
#include <string>
#include <vector>

#include "arguments.h"
#include "commands.h"
#include "editor/window_texts.h"
#include "error_report.h"
#include "help_texts.h"
#include "interruption.h"
#include "standard_output.h"
#include "standard_streams.h"

#ifdef _WIN32
#include "text/windows_text.h"
#endif

namespace {

// Runs the tool on the words after the program name, all UTF-8.
int runTool(const std::vector<std::string>& words) {
  using namespace pennaril::cli;
  removeUnfinishedSaveOnInterrupt();
  const StandardStreams streams;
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
  } catch (const StandardOutputClosed&) {
    return kClosedOutputExitCode;
  } catch (const StandardOutputError& error) {
    writeErrorLines(pennaril::errorBoxText(error.what()));
    return 3;
  } catch (const std::exception& error) {
    // The same message the window's error box shows, naming the file.
    writeErrorLines(messageNamingFile(pennaril::errorBoxText(error.what()), arguments));
    return 3;
  }
}

}  // namespace

#ifdef _WIN32
// The command line as the system holds it, in UTF-16, so that no file name
// or value loses characters the ANSI code page lacks.
int wmain(int argc, wchar_t** argv) {
  std::vector<std::string> words;
  for (int i = 1; i < argc; ++i) words.push_back(pennaril::utf8FromWide(argv[i]));
  return runTool(words);
}
#else
int main(int argc, char** argv) {
  return runTool(std::vector<std::string>(argv + 1, argv + argc));
}
#endif

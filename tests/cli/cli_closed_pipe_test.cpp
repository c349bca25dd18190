// A reader that stops early (`pennaril-cli show FILE | head`) ends the tool
// quietly, with the exit code a POSIX shell gives a command ended by SIGPIPE,
// on every system.
#include "cli_fixture.h"

#ifndef _WIN32
#include <signal.h>
#endif

namespace pennaril {
namespace {

// 128 + SIGPIPE, as a POSIX shell reports the end by the signal.
constexpr int kClosedPipeExitCode = 141;

class CliClosedPipeTest : public CliTest {
 protected:
  // A script whose every mission has checkpoints enough (near the most a
  // block may hold) for every command below to write far more than a pipe
  // holds (64 KiB on Linux): else the tool may end before its reader does.
  std::string longScript() {
    std::vector<std::string> lines = tenMissionScript();
    for (int k = 0; k < 10; ++k) {
      lines = withMissionBlock(
          lines, k, missionBlock(72 + k, {"1", "2", "3"}, "90", test::numberedRecords(900)));
    }
    const std::string path = dir.path("long.txt");
    test::writeBytes(path, joinLines(lines));
    return path;
  }

  // The tool's exit code and standard error when its reader goes away after
  // the first bytes.
  Outcome runIntoClosedPipe(const Lines& words) {
    const std::string errorFile = dir.path("err.txt");
#ifdef _WIN32
    const int exitCode = test::runProcessIntoClosedPipe(PENNARIL_CLI, words, 100, errorFile);
#else
    std::string command = quoted(PENNARIL_CLI);
    for (const auto& word : words) command += " " + quoted(word);
    const std::string status = dir.path("status.txt");
    command = "{ " + command + " 2>" + quoted(errorFile) + "; echo $? >" + quoted(status) +
              "; } | head -c 100 >/dev/null";
    const int shell = std::system(command.c_str());
    const int exitCode =
        WIFEXITED(shell) && WEXITSTATUS(shell) == 0 ? std::stoi(readBytes(status)) : -1;
#endif
    return {exitCode, "", readBytes(errorFile)};
  }
};

const Lines kLongOutputs[] = {
    {"show"},                                              // text lines
    {"list", "-m", "1", "--format", "json"},               // JSON rows, twice a pipe's room
    {"set", "-m", "1", "-c", "1", "--x", "5", "-o", "-"},  // the whole file
};

TEST_F(CliClosedPipeTest, AReaderThatStopsEarlyEndsTheToolQuietly) {
  const std::string path = longScript();
#ifndef _WIN32
  // As a shell starts the tool, whatever the test's own disposition is.
  const auto before = ::signal(SIGPIPE, SIG_DFL);
#endif
  for (Lines words : kLongOutputs) {
    SCOPED_TRACE(words[0]);
    words.insert(words.begin() + 1, path);
    const Outcome r = runIntoClosedPipe(words);
    EXPECT_EQ(r.exitCode, kClosedPipeExitCode);
    EXPECT_EQ(r.err, "");
  }
#ifndef _WIN32
  ::signal(SIGPIPE, before);
#endif
}

}  // namespace
}  // namespace pennaril

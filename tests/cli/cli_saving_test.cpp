// pennaril-cli saving where the system makes it hard: paths longer than the
// system takes in one call, links, and a save stopped by a signal.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <sstream>

#include "arguments.h"
#include "cli_fixture.h"
#include "commands.h"
#include "deep_folder.h"
#include "failing_file_calls.h"
#include "text/errors.h"

namespace pennaril {
namespace {

TEST_F(CliTest, AnEditInPlaceThroughALinkWhosePathIsTooLongForTheSystemKeepsTheLink) {
  // The edit as it comes out of a plain file.
  const std::string path = script();
  ASSERT_EQ(run({"set", path, "-m", "1", "-c", "1", "--x", "5", "-o", output()}).exitCode, 0);
  const std::string edited = readBytes(output());

  const test::DeepFolder deep(dir.root());
  ASSERT_GT(deep.path().size(), std::size_t{4096});
  deep.write("real.txt", readBytes(path));
  deep.link("link.txt", "real.txt");
  const Outcome r =
      run({"set", deep.path("link.txt"), "-m", "1", "-c", "1", "--x", "5", "--in-place"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_TRUE(deep.isLink("link.txt"));
  EXPECT_EQ(deep.read("real.txt"), edited);
  EXPECT_EQ(deep.entries(), (Lines{"link.txt", "real.txt"})) << "no temporary file stays";
}

// The edit is in place but its folder could not be synced: the command is
// done (exit code 0) and standard error warns, naming the file and the reason.
TEST_F(CliTest, AnEditWhoseFolderCannotBeSyncedIsDoneWithAWarning) {
  const std::string path = script();
  const Lines edit = {"set", path, "-m", "1", "-c", "1", "--x", "5"};
  Lines toCopy = edit;
  toCopy.insert(toCopy.end(), {"-o", output()});
  ASSERT_EQ(run(toCopy).exitCode, 0);
  const std::string edited = readBytes(output());
  Lines inPlace = edit;
  inPlace.push_back("--in-place");
  std::ostringstream out;
  int exitCode = -1;
  testing::internal::CaptureStderr();
  {
    // The second sync is the folder's, after the rename.
    const test::FailingFileCalls failing({test::Call::Fsync, 2});
    exitCode = cli::runCommand(cli::parseArguments(inPlace), out);
    EXPECT_TRUE(test::faultSeen.struckAfterRename);
  }
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(exitCode, 0);
  EXPECT_EQ(readBytes(path), edited);
  EXPECT_TRUE(err.starts_with("pennaril-cli: warning: ")) << err;
  EXPECT_NE(err.find("\"" + path + "\""), std::string::npos) << err;
  EXPECT_NE(err.find(systemReason(EIO) + "\n"), std::string::npos) << err;
}

// pennaril-cli started in the background with its output going to files.
pid_t startCli(const Lines& words, const std::string& outputFile, const std::string& errorFile) {
  std::vector<std::string> all = {PENNARIL_CLI};
  all.insert(all.end(), words.begin(), words.end());
  std::vector<char*> arguments;
  for (std::string& word : all) arguments.push_back(word.data());
  arguments.push_back(nullptr);
  const pid_t child = ::fork();
  if (child == 0) {
    const int out = ::open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = ::open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(out, 1);
    ::dup2(err, 2);
    // The signals as a shell gives them to a command it starts, whatever the test's own are.
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) ::signal(signal, SIG_DFL);
    ::execv(arguments[0], arguments.data());
    std::_Exit(127);
  }
  return child;
}

// Whether the folder holds a temporary file of a save of `name`.
bool holdsTemporaryOf(const fs::path& folder, const std::string& name) {
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string entryName = entry.path().filename().string();
    if (entryName.starts_with("." + name + ".") && entryName.ends_with(".tmp")) return true;
  }
  return false;
}

// A signal that stops the tool while it writes a large script in place
// takes the temporary file with it: the script is either untouched or
// wholly edited, and the tool ends by that very signal.
TEST_F(CliTest, ASaveStoppedByASignalLeavesNoTemporaryFile) {
  // Some 80 MB of lines after the ten missions.
  Lines lines = tenMissionScript();
  const std::string filler = "PushF 1234567,25\r\n";
  std::string tail;
  tail.reserve(std::size_t{80} << 20);
  while (tail.size() < (std::size_t{80} << 20)) tail += filler;
  const std::string path = dir.path("large.txt");
  const std::string original = fileBytes(TextEncoding::Ansi, joinLines(lines)) + tail;
  const Lines edit = {"set", path, "-m", "1", "-c", "1", "--x", "5"};
  Lines toCopy = edit;
  toCopy.insert(toCopy.end(), {"-o", output()});
  test::writeBytes(path, original);
  ASSERT_EQ(run(toCopy).exitCode, 0);
  const std::string edited = readBytes(output());
  fs::remove(output());
  ASSERT_NE(edited, original);

  Lines inPlace = edit;
  inPlace.push_back("--in-place");
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(::strsignal(signal));
    // The signal comes while the temporary file is there: the tool is held
    // still once it appears and signalled only if it is still there. A tool
    // that was quicker than the look is started once more.
    bool signalled = false;
    int status = 0;
    for (int attempt = 0; attempt < 20 && !signalled; ++attempt) {
      test::writeBytes(path, original);
      const pid_t child = startCli(inPlace, dir.path("out.txt"), dir.path("err.txt"));
      ASSERT_GT(child, 0);
      while (::waitpid(child, &status, WNOHANG) == 0) {
        if (!holdsTemporaryOf(dir.root(), "large.txt")) continue;
        ::kill(child, SIGSTOP);
        ::waitpid(child, &status, WUNTRACED);
        if (WIFSTOPPED(status) && holdsTemporaryOf(dir.root(), "large.txt")) {
          ::kill(child, signal);
          signalled = true;
        }
        ::kill(child, SIGCONT);
        ::waitpid(child, &status, 0);
        break;
      }
    }
    ASSERT_TRUE(signalled) << "the save was never caught while writing";
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal)
        << "the tool ended by the signal, status " << status << ": "
        << readBytes(dir.path("err.txt"));
    EXPECT_FALSE(holdsTemporaryOf(dir.root(), "large.txt")) << "no temporary file stays";
    const std::string after = readBytes(path);
    EXPECT_TRUE(after == original || after == edited) << "the script is untouched or wholly edited";
  }
}

}  // namespace
}  // namespace pennaril

// pennaril-cli on hostile input and a failing machine: every failure is
// reported with its message and exit code 3, and nothing is lost.
#include <sys/stat.h>

#include <algorithm>

#include "cli_fixture.h"

namespace pennaril {
namespace {

TEST_F(CliTest, DeeplyNestedJsonIsRefusedWithItsLimit) {
  test::writeBytes(dir.path("deep.json"), std::string(50000, '['));
  const std::string path = script();
  const std::string before = readBytes(path);
  const Outcome r = run({"import", path, "-m", "1", "--from", dir.path("deep.json"), "--in-place"});
  EXPECT_EQ(r.exitCode, 3);
  EXPECT_EQ(r.err, "Cannot read \"" + dir.path("deep.json") +
                       "\": line 1: arrays and objects are nested deeper than 64 levels.\n");
  EXPECT_EQ(readBytes(path), before);
}

TEST_F(CliTest, SavingOntoAPipeOrALinkToNothingIsRefused) {
  ASSERT_EQ(::mkfifo(dir.path("pipe").c_str(), 0644), 0);
  fs::create_symlink("nothing.txt", dir.path("dangling.txt"));
  for (const char* name : {"pipe", "dangling.txt"}) {
    const Outcome r = run({"renumber", script(), "-m", "1", "-o", dir.path(name)});
    EXPECT_EQ(r.exitCode, 3) << name;
    EXPECT_TRUE(r.err.starts_with("Cannot create file \"" + dir.path(name) +
                                  "\". It is not a regular file"))
        << r.err;
  }
  EXPECT_TRUE(fs::is_fifo(dir.path("pipe")));
  EXPECT_TRUE(fs::is_symlink(dir.path("dangling.txt")));
  EXPECT_FALSE(fs::exists(dir.path("nothing.txt")));
}

TEST_F(CliTest, OutputThatCannotBeWrittenIsAFailure) {
  const std::string path = script();
  Lines damaged = tenMissionScript();
  damaged.erase(std::find(damaged.begin(), damaged.end(), ":Label3380"));
  const std::string damagedPath = dir.path("damaged.txt");
  test::writeBytes(damagedPath, joinLines(damaged));
  const Lines commands[] = {
      {"--help"},
      {"list", "--help"},
      {"missions", path},
      {"list", path, "-m", "3", "--format", "csv"},
      {"list", path, "-m", "3", "--format", "json"},
      {"check", damagedPath},
  };
  const struct {
    const char* redirection;
    const char* reason;
  } places[] = {{">/dev/full", "No space left on device"}, {">&-", "Bad file descriptor"}};
  for (const auto& place : places) {
    for (const Lines& words : commands) {
      const Outcome r = runIn("", words, place.redirection);
      EXPECT_EQ(r.exitCode, 3) << words[0] << " " << place.redirection;
      EXPECT_EQ(r.err, std::string("Cannot write to the standard output. ") + place.reason + ".\n")
          << words[0] << " " << place.redirection;
    }
  }
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kLimitedMemoryWorks = false;  // the sanitizer's shadow memory needs more
#else
constexpr bool kLimitedMemoryWorks = true;
#endif

TEST_F(CliTest, AFileTooLargeForTheMemoryIsAFailureOfEveryCommand) {
  if (!kLimitedMemoryWorks) GTEST_SKIP() << "address space limits do not work under the sanitizer";
  // 16 million short lines take far more memory than the limit below.
  std::string lines;
  lines.reserve(48'000'000);
  for (int i = 0; i < 16'000'000; ++i) lines += "x\r\n";
  const std::string big = dir.path("big.txt");
  test::writeBytes(big, lines);
  lines.clear();
  test::writeBytes(dir.path("points.csv"), "x,y,z\r\n1,2,3\r\n");
  const Lines commands[] = {
      {"missions", big},
      {"list", big, "-m", "1"},
      {"set", big, "-m", "1", "-c", "1", "--x", "1", "-o", output()},
      {"add", big, "-m", "1", "-o", output()},
      {"delete", big, "-m", "1", "-c", "1", "-o", output()},
      {"renumber", big, "-m", "1", "-o", output()},
      {"import", big, "-m", "1", "--from", dir.path("points.csv"), "-o", output()},
      {"check", big},
  };
  for (const Lines& words : commands) {
    const Outcome r = runIn("ulimit -v 150000;", words);
    EXPECT_EQ(r.exitCode, 3) << words[0];
    EXPECT_EQ(r.err, "Not enough memory to read \"" + big + "\" (46 MB).\n") << words[0];
    EXPECT_EQ(r.out, "") << words[0];
  }
  EXPECT_FALSE(fs::exists(output()));
}

}  // namespace
}  // namespace pennaril

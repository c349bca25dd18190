// pennaril-cli on hostile input and a failing machine: every failure is
// reported with its message and exit code 3, and nothing is lost.
#include <sys/stat.h>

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

}  // namespace
}  // namespace pennaril

// pennaril-cli saving where the system makes it hard: paths longer than the
// system takes in one call, links, and a save stopped by a signal.
#include "cli_fixture.h"
#include "deep_folder.h"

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

}  // namespace
}  // namespace pennaril

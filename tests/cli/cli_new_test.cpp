// `new -o FILE` onto a file that is there: --into puts the new block into
// the script in its mission's place, --force replaces the whole file, and
// without either nothing is written.
#include "cli_fixture.h"
#include "editor/new_block.h"

namespace pennaril {
namespace {

// The block `new` writes for mission k.
Lines newBlock(int k) {
  Lines block = {":Label33" + std::to_string(72 + k)};
  for (std::string_view line : kNewBlockTemplate) block.emplace_back(line);
  return block;
}

Lines withoutMission(Lines lines, int k) {
  const auto label = std::find(lines.begin(), lines.end(), ":Label33" + std::to_string(72 + k));
  lines.erase(label, std::find(label, lines.end(), "Jump @Label3382") + 1);
  return lines;
}

TEST_F(CliTest, NewIntoPutsTheBlockInPlaceOfItsMissionsBlockInTheFilesEncoding) {
  for (TextEncoding encoding : kAllEncodings) {
    for (const int k : {0, 6, 9}) {
      SCOPED_TRACE(std::string(encodingName(encoding)) + ", mission " + std::to_string(k));
      const std::string path = script(encoding);
      const Outcome r = run({"new", "-m", kMissionNamesForTest[k], "-o", path, "--into"});
      EXPECT_EQ(r.exitCode, 0) << r.err;
      EXPECT_EQ(r.out, "");
      EXPECT_EQ(
          readBytes(path),
          fileBytes(encoding, joinLines(withMissionBlock(tenMissionScript(), k, newBlock(k)))));
    }
  }
}

TEST_F(CliTest, NewIntoAScriptWithoutTheMissionPutsTheBlockAfterTheLastBlock) {
  for (TextEncoding encoding : {TextEncoding::Utf8, TextEncoding::Utf16BE}) {
    const Lines lines = withoutMission(tenMissionScript(), 2);
    const std::string path = script(encoding, lines);
    const Outcome r = run({"new", "-m", "3", "-o", path, "--into"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    Lines expected = lines;
    const auto afterLastEnd =
        std::find(expected.rbegin(), expected.rend(), "Jump @Label3382").base();
    const Lines block = newBlock(2);
    expected.insert(afterLastEnd, block.begin(), block.end());
    EXPECT_EQ(readBytes(path), fileBytes(encoding, joinLines(expected))) << encodingName(encoding);
  }
}

TEST_F(CliTest, NewForceReplacesAWholeScriptAndWithoutEitherOptionWritesNothing) {
  const std::string path = script(TextEncoding::Utf16LE);
  const std::string before = readBytes(path);
  const Outcome refused = run({"new", "-m", "2", "-o", path});
  EXPECT_EQ(refused.exitCode, 3);
  EXPECT_EQ(refused.err, "pennaril-cli: \"" + path +
                             "\" exists already; give --force to replace it, or --into to put "
                             "the new block into the script in its mission's place.\n");
  EXPECT_EQ(readBytes(path), before);

  const Outcome forced = run({"new", "-m", "2", "-o", path, "--force"});
  EXPECT_EQ(forced.exitCode, 0) << forced.err;
  EXPECT_EQ(readBytes(path), joinLines(newBlock(1))) << "the block alone, in ANSI";
}

// Each refusal says what to give instead, and writes nothing.
TEST_F(CliTest, NewIntoRefusesWhatItCannotPutTheBlockInto) {
  const std::string notes = dir.path("notes.txt");
  test::writeBytes(notes, "some notes\r\n");
  const std::string noEnd = dir.path("no-end.txt");
  test::writeBytes(noEnd, ":Label3372\r\nPushF 0\r\n");
  const std::string path = script();
  const struct {
    Lines words;
    int exitCode;
    std::string err;
  } cases[] = {
      {{"new", "-m", "1", "-o", notes},
       3,
       "pennaril-cli: \"" + notes + "\" exists already; give --force to replace it.\n"},
      {{"new", "-m", "1", "-o", notes, "--into"},
       3,
       "pennaril-cli: \"" + notes +
           "\" holds no script to put the new block into; give --force to replace it.\n"},
      {{"new", "-m", "1", "-o", dir.path("missing.txt"), "--into"},
       3,
       "pennaril-cli: \"" + dir.path("missing.txt") +
           "\" does not exist; --into puts the new block into a script already there.\n"},
      {{"new", "-m", "5", "-o", noEnd, "--into"},
       3,
       "pennaril-cli: " + noEnd +
           ": The file holds no mission block ending in \"Jump @Label3382\", so the new block "
           "\":Label3376\" has no block to follow.\n"},
      {{"new", "-m", "1", "-o", path, "--into", "--force"},
       2,
       "pennaril-cli: give --into or --force, not both\n"},
      {{"new", "-m", "1", "-o", "-", "--into"},
       2,
       "pennaril-cli: --into needs a script to put the block into, not standard output\n"},
  };
  const std::string scriptBytes = readBytes(path);
  for (const auto& c : cases) {
    const Outcome r = run(c.words);
    EXPECT_EQ(r.exitCode, c.exitCode) << c.err;
    EXPECT_TRUE(r.err.starts_with(c.err)) << r.err;
    EXPECT_EQ(r.out, "");
  }
  EXPECT_EQ(readBytes(notes), "some notes\r\n");
  EXPECT_EQ(readBytes(noEnd), ":Label3372\r\nPushF 0\r\n");
  EXPECT_EQ(readBytes(path), scriptBytes);
  EXPECT_FALSE(fs::exists(dir.path("missing.txt")));
}

}  // namespace
}  // namespace pennaril

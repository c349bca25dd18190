// What a user meets first: help, the version, hints for typing mistakes, and
// error lines that say which program and which file they come from.
#include <sstream>

#include "cli_fixture.h"
#include "suggestions.h"

namespace pennaril {
namespace {

// Runs each command with only a help word and no script, so help must come before any check for a
// missing file. Help counts as success: exit code 0, nothing on standard error. The table gives
// long option names only; the help option is common to all commands and is checked apart from it.
TEST_F(CliTest, TheHelpOfEveryCommandListsItsOptionsExamplesAndExitCodes) {
  const struct {
    const char* command;
    Lines options;
  } commands[] = {
      {"missions", {"--format"}},
      {"list", {"--mission", "--format"}},
      {"set",
       {"--mission", "--checkpoint", "--x", "--y", "--z", "--angle", "--output", "--in-place",
        "--raw"}},
      {"add", {"--mission", "--x", "--y", "--z", "--output", "--in-place", "--raw"}},
      {"delete", {"--mission", "--checkpoint", "--renumber", "--output", "--in-place"}},
      {"renumber", {"--mission", "--output", "--in-place"}},
      {"import", {"--mission", "--from", "--output", "--in-place", "--raw", "--allow-empty"}},
      {"new", {"--mission", "--output", "--force", "--into"}},
      {"check", {"--format"}},
  };
  for (const auto& c : commands) {
    for (const char* help : {"--help", "-h"}) {
      const Outcome r = run({c.command, help});
      EXPECT_EQ(r.exitCode, 0) << c.command;
      EXPECT_EQ(r.err, "");
      for (const std::string& option : c.options) {
        // An option may be listed in two ways: at the start of an indented line, or after a short
        // name, as "--mission" would be in "  -m, --mission ". The second form needs a space after
        // the name, so a longer option that begins with the same letters does not match there.
        const bool listed = r.out.find("\n  " + option) != std::string::npos ||
                            r.out.find(", " + option + " ") != std::string::npos;
        EXPECT_TRUE(listed) << c.command << " lists no " << option << ":\n" << r.out;
      }
      EXPECT_NE(r.out.find("\n  -h, --help"), std::string::npos) << c.command;
      // The first example must stand right below the heading and call the command whose help was
      // asked for.
      EXPECT_NE(r.out.find("\nExamples:\n  pennaril-cli " + std::string(c.command)),
                std::string::npos)
          << r.out;
      EXPECT_NE(r.out.find("Exit codes: 0"), std::string::npos) << r.out;
    }
  }
}

// The whole output is compared, so the line holds the name and the build's version and nothing
// else.
TEST_F(CliTest, TheVersionComesFromTheBuild) {
  for (const char* word : {"--version", "version"}) {
    const Outcome r = run({word});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, std::string("pennaril-cli ") + PENNARIL_VERSION + "\n");
  }
}

// Each mistyped word ends with exit code 2. The cases also fix what the comparison leaves out:
// "CHECK" finds 'check' in spite of its capitals, and "--form=a.csv" is judged without the value
// after "=".
TEST_F(CliTest, MistypedCommandsAndOptionsGetTheNearestName) {
  const std::string path = script();
  const struct {
    Lines words;
    std::string hint;
  } cases[] = {
      {{"lst", path}, "unknown command \"lst\"; did you mean 'list'?"},
      {{"CHECK", path}, "did you mean 'check'?"},
      {{"renumbr", path}, "did you mean 'renumber'?"},
      {{"list", path, "--mision", "1"}, "unknown option \"--mision\"; did you mean '--mission'?"},
      {{"add", path, "-m", "1", "--inplace"}, "did you mean '--in-place'?"},
      {{"import", path, "--form=a.csv"}, "did you mean '--from'?"},
  };
  for (const auto& c : cases) {
    const Outcome r = run(c.words);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find(c.hint), std::string::npos) << r.err;
  }
  // A word far from every name gets no guess.
  const Outcome far = run({"frobnicate", path});
  EXPECT_EQ(far.err.find("did you mean"), std::string::npos) << far.err;
}

// Each word that gets no answer here is at least three edits from every known one: "listing" needs
// three letters deleted to become "list", and "xyz" three replaced to become "new".
TEST(Suggestions, NearestWordWithinTwoEditsThatKeepPartOfTheWord) {
  const std::vector<std::string> known = {"list", "missions", "import", "new"};
  const struct {
    const char* typed;
    std::optional<std::string> nearest;
  } cases[] = {{"lst", "list"},     {"lsit", "list"},     {"misions", "missions"},
               {"imprt", "import"}, {"ne", "new"},        {"xyz", std::nullopt},
               {"l", std::nullopt}, {"ab", std::nullopt}, {"listing", std::nullopt}};
  for (const auto& c : cases) EXPECT_EQ(cli::nearestWord(c.typed, known), c.nearest) << c.typed;
  // Two neighbouring letters swapped count as one edit; as two replacements they would make 2.
  EXPECT_EQ(cli::editDistance("abc", "acb"), 1u);
  EXPECT_EQ(cli::editDistance("", "abc"), 3u);
}

TEST_F(CliTest, EveryErrorLineNamesTheProgramAndTheFile) {
  const std::string path = script();
  Lines lines = tenMissionScript();
  // This is the label of mission 3, the one the two commands on the damaged file ask for.
  lines.erase(std::find(lines.begin(), lines.end(), ":Label3374"));
  const std::string damaged = dir.path("damaged.txt");
  test::writeBytes(damaged, joinLines(lines));
  const Lines commands[] = {
      {"lst", path},
      {"list", path, "-m", "cargo"},
      {"list", dir.path("missing.txt"), "-m", "1"},
      {"list", damaged, "-m", "3"},
      {"set", damaged, "-m", "3", "-c", "1", "--x", "1", "--in-place"},
  };
  for (const Lines& words : commands) {
    const Outcome r = run(words);
    EXPECT_NE(r.exitCode, 0);
    ASSERT_FALSE(r.err.empty());
    // Steps through standard error line by line; 14 is the length of the expected prefix. The line
    // feed of the last line takes the position to the end of the text, which stops the loop.
    std::size_t start = 0;
    while (start < r.err.size()) {
      EXPECT_EQ(r.err.compare(start, 14, "pennaril-cli: "), 0) << r.err;
      start = r.err.find('\n', start) + 1;
    }
    // The second word of every command above is its file. Only exit code 3 has to name it; a
    // mistyped command or mission ends with 2.
    if (r.exitCode == 3) {
      EXPECT_NE(r.err.find(words[1]), std::string::npos) << r.err;
    }
  }
}

// "cargo" is only part of "Cargo Haul", and part of a name does not choose a mission.
TEST_F(CliTest, AMissionThatMatchesNothingListsTheTen) {
  const Outcome r = run({"list", script(), "-m", "cargo"});
  EXPECT_EQ(r.exitCode, 2);
  for (int k = 0; k < 10; ++k) {
    EXPECT_NE(r.err.find(std::to_string(k + 1) + " " + kMissionNamesForTest[k]), std::string::npos)
        << r.err;
  }
}

}  // namespace
}  // namespace pennaril

namespace pennaril {
namespace {

// The script with mission k's end line taken out: its block then runs on to
// the next mission's end line.
Lines withoutEndLine(int k) {
  Lines lines = tenMissionScript();
  auto at = std::find(lines.begin(), lines.end(), ":Label33" + std::to_string(72 + k));
  // The search starts at the mission's own label because the end line reads the same in other
  // missions; from the top it could take out an earlier one.
  lines.erase(std::find(at, lines.end(), "Jump @Label3382"));
  return lines;
}

// A block without its own end line stops at the next mission's label: it is
// shown without an end line, and no two blocks share lines any more.
TEST_F(CliTest, MissionsMarksABlockRunningIntoTheNextInEveryFormat) {
  const std::string path = script(TextEncoding::Utf8, withoutEndLine(1));
  const Outcome table = run({"missions", path});
  EXPECT_EQ(table.exitCode, 0) << table.err;
  const Outcome csv = run({"missions", path, "--format", "csv"});
  EXPECT_EQ(csv.exitCode, 0) << csv.err;
  const Outcome json = run({"missions", path, "--format", "json"});
  EXPECT_EQ(json.exitCode, 0) << json.err;
  std::istringstream lines(table.out);
  std::string line;
  std::vector<std::string> rows;
  while (std::getline(lines, line)) rows.push_back(line);
  // One heading and ten missions, so the row's index is the mission's number.
  ASSERT_EQ(rows.size(), 11u) << table.out;
  EXPECT_TRUE(rows[2].ends_with("  no end line         runs into mission 3 Getting Wood"))
      << rows[2];
  for (std::size_t row : {1u, 2u, 3u, 4u, 10u}) {
    EXPECT_EQ(rows[row].find("overlaps"), std::string::npos) << rows[row];
  }
  EXPECT_TRUE(csv.out.starts_with(
      "number,mission,label,block,first_line,last_line,checkpoints,overlaps,runs_into\r\n"));
  // First line, last line, checkpoints and overlaps stay empty, which leaves five commas before
  // the 3.
  EXPECT_NE(csv.out.find("\r\n2,Long Way Round,:Label3373,no end line,,,,,3\r\n3,Getting Wood,"),
            std::string::npos)
      << csv.out;
  EXPECT_NE(json.out.find("\"mission\": \"Getting Wood\", \"label\": \":Label3374\", \"block\": "
                          "\"found\""),
            std::string::npos)
      << json.out;
  // Unknown numbers are null, while the overlaps are an empty list.
  EXPECT_NE(json.out.find("\"block\": \"no end line\", \"first_line\": null, \"last_line\": null, "
                          "\"checkpoints\": null, \"overlaps\": [], \"runs_into\": 3}"),
            std::string::npos)
      << json.out;
  EXPECT_EQ(run({"missions", path, "--format", "xml"}).exitCode, 2);
}

TEST_F(CliTest, CheckReportsAMissingEndLineOnceWithTheNextLabel) {
  const Lines lines = withoutEndLine(1);
  const std::string path = script(TextEncoding::Utf16LE, lines);
  // Line numbers are counted from 1 in the same lines the script was written from.
  const auto lineOf = [&](const std::string& text) {
    return std::to_string(std::find(lines.begin(), lines.end(), text) - lines.begin() + 1);
  };
  const Outcome r = run({"check", path});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.out, path + ":" + lineOf(":Label3373") +
                       ": mission Long Way Round: no end line \"Jump @Label3382\" before the "
                       "label \":Label3374\" of mission Getting Wood at line " +
                       lineOf(":Label3374") + "; the block runs on to line " +
                       std::to_string(std::stoi(lineOf(":Label3375")) - 4) +
                       " and overlaps that mission's block\n");
}

}  // namespace
}  // namespace pennaril

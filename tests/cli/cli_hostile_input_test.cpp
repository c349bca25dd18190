// Inputs that would damage a script or hide a failure are refused clearly,
// and nothing is written.
#include <algorithm>
#include <sstream>

#include "cli_fixture.h"

namespace pennaril {
namespace {

// The script with mission k's end line taken out and the label line of the
// next mission spelt `nextLabel`.
Lines withoutEndLine(int k, const std::string& nextLabel = "") {
  // Missions are counted from 0 here, unlike -m on the command line: k = 1 looks for :Label3373,
  // which the commands know as mission 2. The script must hold that label and an end line after
  // it, since erase has no valid element to take at end().
  Lines lines = tenMissionScript();
  auto at = std::find(lines.begin(), lines.end(), ":Label33" + std::to_string(72 + k));
  // The search starts at the mission's own label because every block closes with this same text. A
  // search from the top would take out the first mission's end line instead.
  lines.erase(std::find(at, lines.end(), "Jump @Label3382"));
  // An empty nextLabel leaves the next label as the sample has it. Otherwise the line is found by
  // its usual spelling, so for k = 1 :Label3374 becomes, say, :LABEL3374 on the same line.
  if (!nextLabel.empty()) {
    *std::find(lines.begin(), lines.end(), ":Label33" + std::to_string(73 + k)) = nextLabel;
  }
  return lines;
}

// Line numbers count from 1, as the messages print them. The whole line must match, case included,
// so a respelt label has to be looked up in its new spelling; a text that is not there gives the
// line after the last.
std::string lineOf(const Lines& lines, const std::string& text) {
  return std::to_string(std::find(lines.begin(), lines.end(), text) - lines.begin() + 1);
}

#ifndef _WIN32
// Runs Python's json module on `path` with `script` (which reads `d`); true when it passes.
bool pythonJsonPasses(const std::string& path, const std::string& script) {
  // With python3 -c the path is sys.argv[1]. Broken JSON and a failed assert both end Python with
  // a nonzero status, so one comparison with 0 covers the syntax and the content.
  const std::string python = "import json,sys; d=json.load(open(sys.argv[1])); " + script;
  return std::system(("python3 -c " + quoted(python) + " " + quoted(path)).c_str()) == 0;
}
#endif

// A line break in a value would add lines to the block: refused with and
// without --raw, before anything is written.
TEST_F(CliTest, AValueWithALineBreakOrAnotherControlCharacterIsRefused) {
  const std::string path = script(TextEncoding::Utf8);
  // The bytes are kept because one of the cases below edits the script in place; a refusal must
  // leave them exactly as they are.
  const std::string before = readBytes(path);
  const struct {
    std::string value, shown;
  } values[] = {
      {"5\r\nJump @Label3382", "5\\x0D\\x0AJump @Label3382"},
      {"5\n", "5\\x0A"},
      {"1\t2", "1\\x092"},
      {"5\x7f", "5\\x7F"},
      {"5\xc2\x85", "5\\u0085"},
  };
  for (const auto& v : values) {
    for (const bool raw : {false, true}) {
      // The cases are built inside the loops because they carry the value. They cover a coordinate
      // of a checkpoint, one of an added checkpoint and the angle of the start, once in place and
      // twice to a new file.
      const struct {
        Lines words;
        std::string option;
      } cases[] = {
          {{"set", path, "-m", "1", "-c", "1", "--x", v.value, "--in-place"}, "x"},
          {{"add", path, "-m", "1", "--z", v.value, "-o", output()}, "z"},
          {{"set", path, "-m", "1", "-c", "start", "--angle", v.value, "-o", output()}, "angle"},
      };
      // Each case is taken by value, since --raw may be added to its words.
      for (auto c : cases) {
        // --raw lets through text that the field itself would not take, so it has to be shown that
        // it does not let through a line break as well.
        if (raw) c.words.push_back("--raw");
        const Outcome r = run(c.words);
        // A bad value on the command line is a usage error, exit code 2. The same value inside an
        // imported table gives 3, as the next test shows.
        EXPECT_EQ(r.exitCode, 2) << v.shown << (raw ? " --raw" : "");
        // Only the two ends of the message are compared here, the option name in front and the
        // reason right before the line end; the exact escaped text is compared once, after the
        // loops.
        EXPECT_TRUE(r.err.starts_with("pennaril-cli: --" + c.option + " \"") &&
                    r.err.find("holds a line break or another control character, which no value "
                               "can hold\n") != std::string::npos)
            << r.err;
        EXPECT_FALSE(fs::exists(output())) << v.shown;
      }
    }
  }
  // One comparison after all the runs is enough: a write by any of them would still show here.
  EXPECT_EQ(readBytes(path), before);
  // The message shows the control characters escaped.
  const Outcome shown = run({"set", path, "-m", "1", "-c", "1", "--x", "5\r\n", "--in-place"});
  // Only the first line of the error output is compared. A raw line break in the message would cut
  // it short at the value and fail the comparison.
  EXPECT_EQ(shown.err.substr(0, shown.err.find('\n')),
            "pennaril-cli: --x \"5\\x0D\\x0A\" holds a line break or another control character, "
            "which no value can hold");
}

TEST_F(CliTest, ImportReportsEveryValueWithAControlCharacterAtItsPlace) {
  const std::string path = script();
  const std::string before = readBytes(path);
  test::writeBytes(dir.path("points.csv"),
                   "x,y,z\r\n\"5\r\nJump @Label3382\",1,2\r\n1,2,3\r\n4,\"\t\",\"6\x01\"\r\n");
  // The doubled backslashes put JSON escapes into the file, so the line break exists only once the
  // string has been parsed. The place is then given as checkpoint number and key, 2 and x, not as
  // a line.
  test::writeBytes(dir.path("points.json"),
                   "{\"checkpoints\": [{\"x\": 1, \"y\": 2, \"z\": 3}, "
                   "{\"x\": \"5\\r\\nJump @Label3382\", \"y\": 1, \"z\": 2}]}");
  for (const bool raw : {false, true}) {
    for (const char* table : {"points.csv", "points.json"}) {
      Lines words = {"import", path, "-m", "1", "--from", dir.path(table), "-o", output()};
      if (raw) words.push_back("--raw");
      const Outcome r = run(words);
      // The fault lies in the file that was read, not in the words of the command, hence 3 and not
      // 2.
      EXPECT_EQ(r.exitCode, 3) << table << r.err;
      const std::string csv = "pennaril-cli: " + dir.path("points.csv");
      const std::string json = "pennaril-cli: " + dir.path("points.json");
      const std::string tail =
          " holds a line break or another control character, which no value "
          "can hold";
      // The last line ends as every message does.
      const std::string expected =
          std::string(table) == "points.csv"
              ? csv + ":2:1: x \"5\\x0D\\x0AJump @Label3382\"" + tail + "\n" + csv +
                    ":5:2: y \"\\x09\"" + tail + "\n" + csv + ":5:3: z \"6\\x01\"" + tail + ".\n"
              : json + ":2:x: x \"5\\x0D\\x0AJump @Label3382\"" + tail + ".\n";
      EXPECT_EQ(r.err, expected) << (raw ? "--raw" : "");
      EXPECT_FALSE(fs::exists(output()));
    }
  }
  EXPECT_EQ(readBytes(path), before);
}

// A block without its own end line would take the next mission's: every
// command refuses it with the words of the check, and the file stays as it was.
TEST_F(CliTest, ABlockThatRunsIntoTheNextMissionIsRefusedByEveryCommand) {
  for (const TextEncoding encoding : {TextEncoding::Ansi, TextEncoding::Utf16LE}) {
    // Labels match whatever their case, so each spelling must stop the block in front of it. The
    // message names the label as :Label3374 every time.
    for (const std::string next : {":Label3374", ":LABEL3374", ":label3374"}) {
      const Lines lines = withoutEndLine(1, next);
      const std::string path = script(encoding, lines);
      const std::string before = readBytes(path);
      // The line number is taken from the changed script, where the next label has moved up by one
      // because the end line above it is gone.
      const std::string message = "pennaril-cli: " + path +
                                  ": The mission \"Long Way Round\" has no end line \"Jump "
                                  "@Label3382\" before the label \":Label3374\" of mission "
                                  "Getting Wood at line " +
                                  lineOf(lines, next) + ".\n";
      // The same mission is addressed as 2, by its name and as 73, and reading commands stand
      // beside editing ones. All must give one and the same message.
      const Lines commands[] = {
          {"delete", path, "-m", "2", "-c", "6", "--renumber", "--in-place"},
          {"set", path, "-m", "2", "-c", "7", "--x", "1", "--in-place"},
          {"add", path, "-m", "2", "--in-place"},
          {"renumber", path, "-m", "Long Way Round", "-o", output()},
          {"list", path, "-m", "73"},
          {"map", path, "-m", "2", "-o", output()},
      };
      // The file and the output are looked at after each command, so a failure names the command
      // that wrote something.
      for (const Lines& words : commands) {
        const Outcome r = run(words);
        EXPECT_EQ(r.exitCode, 3) << words[0] << " " << next;
        EXPECT_EQ(r.err, message) << words[0];
        // list and map must not print part of the block before they find the fault.
        EXPECT_EQ(r.out, "") << words[0];
        EXPECT_EQ(readBytes(path), before) << words[0];
        EXPECT_FALSE(fs::exists(output())) << words[0];
      }
      // The next mission itself is whole and can be edited.
      const Outcome next3 = run({"set", path, "-m", "3", "-c", "1", "--x", "1", "-o", output()});
      EXPECT_EQ(next3.exitCode, 0) << next3.err;
      // The file written by this edit has to go, because the next round expects that no output
      // exists after its refusals.
      fs::remove(output());
    }
  }
}

TEST_F(CliTest, MissionsShowsABlockWithoutItsEndLineAndTheMissionItRunsInto) {
  // The next label keeps its usual spelling here, and only the end line of mission 2 is taken out.
  const std::string path = script(TextEncoding::Utf8, withoutEndLine(1));
  const Outcome table = run({"missions", path});
  EXPECT_EQ(table.exitCode, 0) << table.err;
  std::istringstream lines(table.out);
  std::string line;
  std::vector<std::string> rows;
  while (std::getline(lines, line)) rows.push_back(line);
  // The header and ten missions make 11 rows. This is an ASSERT because the lines below index into
  // rows.
  ASSERT_EQ(rows.size(), 11u) << table.out;
  // The header is rows[0], so rows[2] is mission 2. The place of the missing line range is taken
  // by the mission that the block runs into.
  EXPECT_EQ(rows[2],
            "2   Long Way Round       :Label3373  no end line         runs into mission 3 Getting "
            "Wood");
  // Running into the next mission is told apart from overlapping it: no row may speak of an
  // overlap, not even that of mission 3.
  for (const std::string& row : rows) EXPECT_EQ(row.find("overlaps"), std::string::npos) << row;
  EXPECT_EQ(rows[3].find("no end line"), std::string::npos) << rows[3];

  const Outcome csv = run({"missions", path, "--format", "csv"});
  EXPECT_EQ(csv.exitCode, 0) << csv.err;
  EXPECT_TRUE(csv.out.starts_with(
      "number,mission,label,block,first_line,last_line,checkpoints,overlaps,runs_into\r\n"));
  // Four empty fields stand between the block state and the 3: first_line, last_line, checkpoints
  // and overlaps. The line breaks at both ends tie the match to one complete row.
  EXPECT_NE(csv.out.find("\r\n2,Long Way Round,:Label3373,no end line,,,,,3\r\n"),
            std::string::npos)
      << csv.out;
  EXPECT_NE(csv.out.find("\r\n3,Getting Wood,:Label3374,found,"), std::string::npos) << csv.out;

  const Outcome json = run({"missions", path, "--format", "json"});
  EXPECT_EQ(json.exitCode, 0) << json.err;
#ifndef _WIN32
  // In the JSON the mission run into is a number, and what is not known is null rather than empty.
  // The list counts from 0, so d[1] is mission 2.
  test::writeBytes(dir.path("missions.json"), json.out);
  EXPECT_TRUE(
      pythonJsonPasses(dir.path("missions.json"),
                       "assert d[1]['block']=='no end line' and d[1]['runs_into']==3 and "
                       "d[1]['first_line'] is None, d[1]; assert d[2]['block']=='found' and "
                       "d[2]['runs_into'] is None and d[2]['overlaps']==[], d[2]; "
                       "assert all(r['overlaps']==[] for r in d)"));
#endif
}

// Every file is checked, also after one that cannot be read; the exit code
// is the worst: 3 for a file that cannot be read beats 1 for problems.
TEST_F(CliTest, CheckGoesOnAfterAnUnreadableFileAndExitsWithTheWorst) {
  const Lines lines = withoutEndLine(1);
  test::writeBytes(dir.path("noend2.txt"), fileBytes(TextEncoding::Utf8, joinLines(lines)));
  // The extra byte leaves half a UTF-16 code unit at the end, so this file exists but cannot be
  // read.
  test::writeBytes(dir.path("odd16.txt"),
                   fileBytes(TextEncoding::Utf16LE, joinLines(tenMissionScript())) + "x");
  test::writeBytes(dir.path("clean.txt"), joinLines(tenMissionScript()));
  const std::string noEnd = dir.path("noend2.txt"), odd = dir.path("odd16.txt");
  const std::string missing = dir.path("missing.txt"), clean = dir.path("clean.txt");
  // The problem is reported at the label line of the mission. That line stands above the erased
  // one, so its number is the same as in the whole script.
  const std::string problem =
      noEnd + ":" + lineOf(lines, ":Label3373") + ": mission Long Way Round: no end line";

  // The unreadable file comes first, so the problem in the second one is reported only if the
  // command goes on.
  const Outcome text = run({"check", odd, noEnd, clean});
  EXPECT_EQ(text.exitCode, 3);
  EXPECT_TRUE(text.out.starts_with(problem)) << text.out;
  // Exactly one line: the clean file prints nothing, and the unreadable one appears on the error
  // output only.
  EXPECT_EQ(std::count(text.out.begin(), text.out.end(), '\n'), 1) << text.out;
  EXPECT_TRUE(text.err.starts_with("pennaril-cli: ") && text.err.find(odd) != std::string::npos)
      << text.err;
  EXPECT_EQ(std::count(text.err.begin(), text.err.end(), '\n'), 1) << text.err;

  // As JSON, a file that cannot be read gets an entry of its own besides the error message, so
  // that a script reading only the output still learns of it.
  const Outcome json = run({"check", noEnd, missing, "--format", "json"});
  EXPECT_EQ(json.exitCode, 3);
  EXPECT_TRUE(json.err.starts_with("pennaril-cli: ") && json.err.find(missing) != std::string::npos)
      << json.err;
#ifndef _WIN32
  test::writeBytes(dir.path("check.json"), json.out);
  // Python is handed a single path, so the path of noend2.txt is made from it by swapping the file
  // name; both files lie in the same directory.
  EXPECT_TRUE(pythonJsonPasses(
      dir.path("check.json"),
      "assert len(d)==2, d; assert d[0]['file']==sys.argv[1].replace('check.json','noend2.txt') "
      "and d[0]['mission']=='Long Way Round' and 'error' not in d[0], d[0]; "
      "assert d[1]['file'].endswith('missing.txt') and d[1]['error'] is True and "
      "d[1]['line']==0 and d[1]['mission'] is None and 'missing.txt' in d[1]['message'], d[1]"));
#endif
  // The unreadable file is tried last and first, since a clean file after it must not bring the
  // code back down to 0.
  EXPECT_EQ(run({"check", clean, missing}).exitCode, 3);
  EXPECT_EQ(run({"check", missing, clean, "--format", "json"}).exitCode, 3);
  EXPECT_EQ(run({"check", clean, noEnd}).exitCode, 1);
  EXPECT_EQ(run({"check", clean}).exitCode, 0);
}

// Read by its missing mark as ANSI text, a UTF-16 file has no label line:
// every command says that it looks like UTF-16 without a byte-order mark.
TEST_F(CliTest, AFileThatLooksLikeUtf16WithoutAMarkIsSaidToBeOne) {
  const std::string notice =
      "The file looks like UTF-16 without a byte-order mark: it is read as ANSI text, so add the "
      "mark (save it as UTF-16 with a byte-order mark) to edit it.";
  for (const TextEncoding encoding : {TextEncoding::Utf16LE, TextEncoding::Utf16BE}) {
    const std::string path = dir.path("nomark.txt");
    // The two bytes cut off are the byte-order mark; the text behind it stays UTF-16 in the byte
    // order under test.
    test::writeBytes(path, fileBytes(encoding, joinLines(tenMissionScript())).substr(2));
    const std::string before = readBytes(path);
    const Outcome listed = run({"list", path, "-m", "1"});
    EXPECT_EQ(listed.exitCode, 3);
    // The notice follows the usual message about the label, so the reader learns both what was not
    // found and why.
    EXPECT_EQ(listed.err, "pennaril-cli: " + path +
                              ": The mission \"Cargo Haul\" has no label line \":Label3372\" in "
                              "this file. " +
                              notice + "\n");
    const Outcome set = run({"set", path, "-m", "4", "-c", "1", "--x", "1", "--in-place"});
    EXPECT_EQ(set.exitCode, 3);
    EXPECT_NE(set.err.find(notice), std::string::npos) << set.err;
    EXPECT_EQ(readBytes(path), before);

    // missions still succeeds and shows the labels as missing; the notice goes to the error output
    // and leaves the table as it is.
    const Outcome missions = run({"missions", path});
    EXPECT_EQ(missions.exitCode, 0);
    EXPECT_EQ(missions.err, "pennaril-cli: " + path + ": " + notice + "\n");
    EXPECT_NE(missions.out.find("missing"), std::string::npos);

    const Outcome checked = run({"check", path});
    EXPECT_EQ(checked.exitCode, 1);
    // For check the notice is itself a problem: it goes to the normal output, stands first and
    // carries no line number, as it concerns the whole file.
    EXPECT_TRUE(checked.out.starts_with(path + ": " + notice + "\n")) << checked.out;
    // With its mark, the same text is read as UTF-16 and has no problem.
    test::writeBytes(path, fileBytes(encoding, joinLines(tenMissionScript())));
    EXPECT_EQ(run({"check", path}).exitCode, 0);
  }
}

// Only the first block with a label is edited; the second is a problem.
TEST_F(CliTest, ASecondBlockWithTheSameLabelIsACheckProblemAndNeverEdited) {
  Lines lines = tenMissionScript();
  const auto first = std::find(lines.begin(), lines.end(), ":Label3373");
  // The + 1 takes the end line into the copy, which makes the second block complete. It is copied
  // before the insertion below, which may invalidate iterators into lines.
  Lines copy(first, std::find(first, lines.end(), "Jump @Label3382") + 1);
  // The different case shows that labels are compared without regard to it. It also lets lineOf
  // find the first block by its exact spelling.
  copy.front() = ":label3373";
  // This has to be worked out before the copy is appended: the copy starts on the line after the
  // present last one.
  const std::string second = std::to_string(lines.size() + 1);
  lines.insert(lines.end(), copy.begin(), copy.end());
  const std::string path = script(TextEncoding::Utf16BE, lines);
  const Outcome checked = run({"check", path});
  EXPECT_EQ(checked.exitCode, 1);
  EXPECT_EQ(checked.out, path + ":" + second +
                             ": mission Long Way Round: a second block with the label "
                             "\":Label3373\"; only the first, at line " +
                             lineOf(lines, ":Label3373") + ", is edited\n");

  const Outcome set = run({"set", path, "-m", "2", "-c", "1", "--x", "-77", "-o", output()});
  ASSERT_EQ(set.exitCode, 0) << set.err;
  const std::string edited = readBytes(output());
  // The copy is encoded alone and loses its mark, since a mark stands only at the start of a file.
  // The edited file must then end with these very bytes.
  const std::string copyBytes = fileBytes(TextEncoding::Utf16BE, joinLines(copy)).substr(2);
  EXPECT_TRUE(edited.ends_with(copyBytes)) << "the second block stays as it was";
  const Outcome listed = run({"list", output(), "-m", "2", "--format", "csv"});
  // The row of entry 1, record 0 shows the new X, so the edit did reach the first block.
  EXPECT_NE(listed.out.find("\r\n1,0,-77,"), std::string::npos) << listed.out;
}

}  // namespace
}  // namespace pennaril

// diff and show run as a user runs them: two versions of a script compared
// mission by mission, and a script shown as text for git's textconv.
#include <cstdlib>
#include <functional>

#include "cli_fixture.h"
#include "text/json_reader.h"

namespace pennaril {
namespace {

using test::Record;

// Writes pairs of script files into the test's own folder, runs the diff and show commands on them
// as separate processes, and compares exit codes and output with expected text. The scripts start
// from the ten-mission fixture: withDocking alters one mission's block and write encodes the lines
// into a named file, so content, encoding and line breaks vary independently. For diff, exit code
// 0 means equal and 1 means different. The last test goes through git itself, with show as the
// textconv command.
class CliDiffTest : public CliTest {
 protected:
  // The ten-mission script with Docking's (mission 4's) parts changed by `edit`.
  static Lines withDocking(const std::function<void(test::MissionParts&)>& edit) {
    test::MissionParts parts = tenMissionParts(3);
    edit(parts);
    // Missions are counted from 0 here, so index 3 is mission 4, and 75 gives the last two digits
    // of its label, :Label3375 (72 + 3).
    return withMissionBlock(tenMissionScript(), 3,
                            missionBlock(75, parts.start, parts.angle, parts.records));
  }

  std::string write(const std::string& name, const Lines& lines,
                    TextEncoding encoding = TextEncoding::Ansi,
                    const std::string& lineBreak = "\r\n") {
    // Lines are joined first and encoded afterwards, so in UTF-16 the line breaks take two bytes
    // per character like the rest of the text.
    const std::string path = dir.path(name);
    test::writeBytes(path, fileBytes(encoding, joinLines(lines, lineBreak)));
    return path;
  }
};

// Docking holds (-00,5 01 02), (10,5 11 12), (20,5 21 22), (30,5 31 32),
// numbered 0 to 3; its Start is 3, 20,25, -3 at angle -35.
TEST_F(CliDiffTest, EachKindOfChangeIsOneLineNamingMissionEntryAndAxis) {
  // The expected text counts checkpoints by position from 1 and ignores the number stored in the
  // record: the inserted record carries "9" but is reported as checkpoint 3. Insert and delete
  // change how many records the block holds and expect one more differing line; the swap keeps the
  // count and expects none. In the swap, the entry at 10,5 leaves old position 2 and appears at
  // new position 3, hence one deletion and one insertion.
  struct Case {
    const char* name;
    std::function<void(test::MissionParts&)> edit;
    std::string out;
  };
  const std::vector<Case> cases = {
      {"an edit", [](auto& p) { p.records[1].at.x = "-12,5"; },
       "Docking: checkpoint 2: X 10,5 -> -12,5\n"},
      {"an insert",
       [](auto& p) {
         p.records.insert(p.records.begin() + 2, Record{{"1", "2", "3"}, "9"});
       },
       "Docking: checkpoint 3 inserted (X 1, Y 2, Z 3)\nDocking: 1 other line differs\n"},
      {"a delete", [](auto& p) { p.records.erase(p.records.begin() + 1); },
       "Docking: checkpoint 2 deleted\nDocking: 1 other line differs\n"},
      {"a swap", [](auto& p) { std::swap(p.records[1], p.records[2]); },
       "Docking: checkpoint 2 deleted\nDocking: checkpoint 3 inserted (X 10,5, Y 11, Z 12)\n"},
      {"a Start change",
       [](auto& p) {
         p.start.z = "4";
         p.angle = "97";
       },
       "Docking: Start: Z -3 -> 4\nDocking: Start: angle -35 -> 97\n"},
  };
  const std::string before = write("old.txt", tenMissionScript());
  for (const Case& c : cases) {
    // The old file is ANSI and the new one UTF-16LE, so a comparison of raw bytes would report far
    // more than the one edit.
    const std::string after = write("new.txt", withDocking(c.edit), TextEncoding::Utf16LE);
    const Outcome r = run({"diff", before, after});
    EXPECT_EQ(r.exitCode, 1) << c.name << r.err;
    EXPECT_EQ(r.out, c.out) << c.name;
    // -m picks the one mission; another one is equal.
    EXPECT_EQ(run({"diff", before, after, "-m", "Docking"}).out, c.out) << c.name;
    // Mission 1 is untouched by the edit, so restricting the comparison to it must turn exit code
    // 1 into 0.
    EXPECT_EQ(run({"diff", before, after, "-m", "1"}).exitCode, 0) << c.name;
  }
}

TEST_F(CliDiffTest, EncodingAndLineBreaksAloneAreNoDifference) {
  const std::string before = write("old.txt", tenMissionScript());
  for (const TextEncoding encoding : kAllEncodings) {
    for (const std::string lineBreak : {"\r\n", "\n"}) {
      const std::string after = write("new.txt", tenMissionScript(), encoding, lineBreak);
      const Outcome r = run({"diff", before, after});
      EXPECT_EQ(r.exitCode, 0) << encodingName(encoding) << r.err;
      // Equal files print nothing at all; the exit code alone carries the answer.
      EXPECT_EQ(r.out, "");
    }
  }
}

TEST_F(CliDiffTest, AMissingBlockAndOtherLinesAreTold) {
  // An empty block takes the label line out too, which is why the expected problem speaks of a
  // missing label.
  Lines edited = withMissionBlock(tenMissionScript(), 2, {});
  // The extra line goes in as the file's second line, outside the mission blocks, so it is counted
  // without a mission name in front. The lines of the removed block are not added to that count,
  // which stays at 1.
  edited.insert(edited.begin() + 1, "Nop");
  const std::string before = write("old.txt", tenMissionScript());
  const std::string after = write("new.txt", edited);
  const Outcome r = run({"diff", before, after});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.out, "Getting Wood: no mission block in " + after +
                       ": The mission \"Getting Wood\" has no label line \":Label3374\" in "
                       "this file.\n1 other line differs\n")
      << r.out;
  // Turned round, the block is missing in the old file.
  EXPECT_NE(run({"diff", after, before}).out.find("no mission block in " + after),
            std::string::npos);
}

TEST_F(CliDiffTest, ErrorsKeepTheirExitCodes) {
  const std::string before = write("old.txt", tenMissionScript());
  // Exit code 3 stands for a file that cannot be read, and 2 for a command line that makes no
  // sense: one file only, mission 11 of ten, a format diff does not offer, or "-" for both files.
  EXPECT_EQ(run({"diff", before, dir.path("none.txt")}).exitCode, 3);
  EXPECT_EQ(run({"diff", before}).exitCode, 2);
  EXPECT_EQ(run({"diff", before, before, "-m", "11"}).exitCode, 2);
  EXPECT_EQ(run({"diff", before, before, "--format", "csv"}).exitCode, 2);
  EXPECT_EQ(run({"diff", "-", "-"}).exitCode, 2);
}

const JsonValue& at(const JsonValue& object, const std::string& key) {
  // Static, so the reference returned after a failure stays valid. A missing key is recorded as a
  // test failure without throwing, and the checks that follow still run.
  static const JsonValue none;
  if (object.kind != JsonValue::Kind::Object || !object.object->count(key)) {
    ADD_FAILURE() << "no key " << key;
    return none;
  }
  // The result refers into the object passed in, so callers keep the parsed JSON in a named
  // variable for as long as they use it.
  return object.object->at(key);
}

TEST_F(CliDiffTest, JsonGivesEveryMissionWithItsChanges) {
  const std::string before = write("old.txt", tenMissionScript());
  // Two changes in one mission: checkpoint 1 has its Z go from 02 to -7, and a fifth checkpoint is
  // added after the four present.
  Lines edited = withDocking([](auto& p) {
    p.records[0].at.z = "-7";
    p.records.push_back(Record{{"5", "6", "7,5"}, "4"});
  });
  // Index 9 is the tenth mission, whose block is taken out of the new file only.
  edited = withMissionBlock(edited, 9, {});
  const std::string after = write("new.txt", edited);
  const Outcome r = run({"diff", before, after, "--format", "json"});
  EXPECT_EQ(r.exitCode, 1) << r.err;
  const JsonValue json = readJson(r.out);
  // Booleans and numbers are compared through their text, so false and 0 appear here as strings.
  EXPECT_EQ(at(json, "equal").text, "false");
  EXPECT_EQ(at(json, "other_lines").text, "0");
  const JsonArray& missions = *at(json, "missions").array;
  // Equal missions are listed as well, so the array index is the mission number less one. The
  // assertion also guards the fixed indexes used below.
  ASSERT_EQ(missions.size(), 10u);
  EXPECT_EQ(at(missions[0], "state").text, "equal");
  EXPECT_EQ(at(missions[9], "state").text, "missing_in_new");
  EXPECT_EQ(at(missions[9], "new_block").text, "missing");
  EXPECT_EQ(at(missions[9], "new_problem").kind, JsonValue::Kind::String);
  const JsonValue& docking = missions[3];
  EXPECT_EQ(at(docking, "name").text, "Docking");
  EXPECT_EQ(at(docking, "number").text, "4");
  EXPECT_EQ(at(docking, "state").text, "changed");
  EXPECT_EQ(at(docking, "other_lines").text, "1");
  const JsonArray& changes = *at(docking, "changes").array;
  ASSERT_EQ(changes.size(), 2u);
  EXPECT_EQ(at(changes[0], "kind").text, "changed");
  EXPECT_EQ(at(changes[0], "entry").text, "checkpoint");
  EXPECT_EQ(at(changes[0], "number").text, "1");
  EXPECT_EQ(at(changes[0], "axis").text, "z");
  EXPECT_EQ(at(changes[0], "before").text, "02");
  EXPECT_EQ(at(changes[0], "after").text, "-7");
  EXPECT_EQ(at(changes[1], "kind").text, "inserted");
  EXPECT_EQ(at(changes[1], "number").text, "5");
  // An insertion concerns a whole checkpoint: its axis is null and its "after" is an object with
  // the coordinates, whereas a changed value names one axis and gives plain text.
  EXPECT_EQ(at(changes[1], "axis").kind, JsonValue::Kind::Null);
  EXPECT_EQ(at(at(changes[1], "after"), "z").text, "7,5");

  const JsonValue same = readJson(run({"diff", before, before, "--format", "json"}).out);
  EXPECT_EQ(at(same, "equal").text, "true");
#ifndef _WIN32
  // Python's strict reader takes it too.
  test::writeBytes(dir.path("diff.json"), r.out);
  EXPECT_EQ(test::runProcess("python3",
                             {std::string(PENNARIL_CLI_TEST_TOOLS) + "/read_output.py", "json",
                              dir.path("diff.json")},
                             dir.path("parsed.txt"), dir.path("parse-error.txt")),
            0)
      << readBytes(dir.path("parse-error.txt"));
#endif
}

TEST_F(CliDiffTest, ShowGivesTheSameBytesWhateverTheEncoding) {
  const Outcome first = run({"show", write("a.txt", tenMissionScript())});
  ASSERT_EQ(first.exitCode, 0) << first.err;
  // The expected text stops after "leg ", which leaves the computed length unchecked while the
  // coordinates must keep the script's own spelling, such as -00,5.
  EXPECT_NE(first.out.find("Docking (:Label3375)\n"
                           "  Start X 3 Y 20,25 Z -3 angle -35\n"
                           "  checkpoint X -00,5 Y 01 Z 02 leg "),
            std::string::npos)
      << first.out;
  for (const TextEncoding encoding : kAllEncodings) {
    for (const std::string lineBreak : {"\r\n", "\n"}) {
      const Outcome r = run({"show", write("b.txt", tenMissionScript(), encoding, lineBreak)});
      EXPECT_EQ(r.out, first.out) << encodingName(encoding);
    }
  }
  // A missing block says so on its line, and the other missions stay.
  const Outcome missing =
      run({"show", write("c.txt", withMissionBlock(tenMissionScript(), 2, {}))});
  // A missing block is no failure for show; a non-zero exit from a textconv command would make git
  // abandon the diff.
  EXPECT_EQ(missing.exitCode, 0);
  EXPECT_NE(missing.out.find("\nGetting Wood (:Label3374): no mission block: "), std::string::npos);
  EXPECT_NE(missing.out.find("\nDocking (:Label3375)\n"), std::string::npos);
}

#ifndef _WIN32
TEST_F(CliDiffTest, GitDiffShowsTheRouteThroughTheTextconv) {
  if (std::system("git --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "git is not installed";
  const std::string repo = dir.path("repo");
  fs::create_directory(repo);
  // Each std::system call starts a new shell, so the change of folder is repeated every time. HOME
  // and GIT_CONFIG_NOSYSTEM keep the user's and the machine's git settings from affecting the
  // result.
  const std::string git =
      "cd " + quoted(repo) + " && HOME=" + quoted(dir.path("")) + " GIT_CONFIG_NOSYSTEM=1 git ";
  // ASSERT_EQ returns from the enclosing function, which must return void; here it leaves only the
  // lambda, and the test itself goes on.
  auto sh = [&](const std::string& command) {
    ASSERT_EQ(std::system((git + command + " >/dev/null 2>&1").c_str()), 0) << command;
  };
  sh("init -q");
  sh("config user.email modder@example.com");
  sh("config user.name Modder");
  // Quoted twice because two shells read it: the outer quotes are removed by the shell started
  // here, the inner ones by the shell git uses to run the textconv command.
  sh("config diff.pennaril.textconv " + quoted(quoted(PENNARIL_CLI) + " show"));
  // This ties the files to the diff driver configured above. Without it git would take the zero
  // bytes of UTF-16 text as a sign of binary data and show no lines.
  test::writeBytes(repo + "/.gitattributes", "*.txt diff=pennaril\n");
  test::writeBytes(repo + "/script.txt",
                   fileBytes(TextEncoding::Utf16LE, joinLines(tenMissionScript())));
  sh("add .gitattributes script.txt");
  sh("commit -q -m first");
  test::writeBytes(
      repo + "/script.txt",
      fileBytes(TextEncoding::Utf16LE, joinLines(withDocking([](auto& p) {
                  p.records.insert(p.records.begin() + 2, Record{{"1", "2", "3"}, "9"});
                }))));
  sh("commit -q -a -m second");
  // Plain git diff exits with 0 even when it finds differences, so any other status is a real
  // failure.
  const int status =
      std::system((git + "diff HEAD~1 HEAD >" + quoted(dir.path("git.txt"))).c_str());
  ASSERT_EQ(status, 0);
  const std::string shown = readBytes(dir.path("git.txt"));
  // One checkpoint added, the leg after it changed, and the hunk names the mission.
  int added = 0, removed = 0;
  // Looks at the three characters after each line break. The two spaces after the sign match the
  // indented lines of show and pass over git's "+++" and "---" headers.
  for (std::size_t at = 0; (at = shown.find('\n', at)) != std::string::npos; ++at) {
    if (shown.compare(at + 1, 3, "+  ") == 0) ++added;
    if (shown.compare(at + 1, 3, "-  ") == 0) ++removed;
  }
  // The checkpoint at 20,5 now follows 1, 2, 3, so its line is removed with the old leg and added
  // with the new one, beside the inserted line itself.
  EXPECT_EQ(added, 2) << shown;
  EXPECT_EQ(removed, 1) << shown;
  EXPECT_NE(shown.find("\n+  checkpoint X 1 Y 2 Z 3 leg "), std::string::npos) << shown;
  // Git names a hunk after the nearest earlier line that starts with a letter, and only the
  // mission line is unindented. The three context lines are Start and checkpoints 1 and 2, so the
  // mission line lies just above the hunk. An insertion one place earlier would pull it into the
  // context, and the hunk would not be named after Docking.
  EXPECT_NE(shown.find("@@ Docking (:Label3375)"), std::string::npos) << shown;
}
#endif

}  // namespace
}  // namespace pennaril

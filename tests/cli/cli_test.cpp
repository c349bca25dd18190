// pennaril-cli run as a user runs it: through the process, on files in each encoding.
#include <map>

#include "cli_fixture.h"
#include "editor/window_texts.h"
#include "text/ansi_code_page.h"
#include "text/file_path.h"
#include "text/text_compare.h"

namespace pennaril {
namespace {

// The first leg runs from the Start and the later ones from the checkpoint before. Here (2; 20,25;
// -3) to (-0,5; 1; 2) gives sqrt(6,25 + 370,5625 + 25) = 20,05, and checkpoint 1 to 2 gives
// sqrt(121 + 100 + 100) = 17,92. The values themselves are shown as the file writes them, leading
// zeros included ("-00,5", "01"), and a value holding a decimal comma is quoted so that it stays
// one CSV field.
TEST_F(CliTest, ListShowsSignedValuesInEveryFormatAndEncoding) {
  for (TextEncoding encoding : kAllEncodings) {
    const Outcome csv = run({"list", script(encoding), "-m", "Getting Wood", "--format", "csv"});
    EXPECT_EQ(csv.exitCode, 0) << csv.err;
    EXPECT_EQ(csv.out,
              "entry,record,x,y,z,angle,leg\r\n"
              "start,,2,\"20,25\",-3,25,\r\n"
              "1,0,\"-00,5\",01,02,,\"20,05\"\r\n"
              "2,1,\"10,5\",11,12,,\"17,92\"\r\n"
              "3,2,\"20,5\",21,22,,\"17,32\"\r\n")
        << encodingName(encoding);
  }
  // The mission is picked here by the last two digits of its label, 3373. The total is rounded
  // once, from the unrounded legs: 19,945 + 17,917 = 37,862 gives 37.86, while adding the printed
  // 19.95 and 17.92 would give 37.87.
  const Outcome json = run({"list", script(), "-m", "73", "--format", "json"});
  EXPECT_EQ(json.out,
            "{\n  \"mission\": \"Long Way Round\",\n  \"label\": \":Label3373\",\n"
            "  \"start\": {\"x\": 1, \"x_text\": \"1\", \"y\": 20.25, \"y_text\": \"20,25\", "
            "\"z\": -3, \"z_text\": \"-3\", \"angle\": -15, \"angle_text\": \"-15\"},\n"
            "  \"checkpoints\": [\n"
            "    {\"entry\": 1, \"record\": 0, \"x\": -0.5, \"x_text\": \"-00,5\", \"y\": 1, "
            "\"y_text\": \"01\", \"z\": 2, \"z_text\": \"02\", \"leg\": 19.95},\n"
            "    {\"entry\": 2, \"record\": 1, \"x\": 10.5, \"x_text\": \"10,5\", \"y\": 11, "
            "\"y_text\": \"11\", \"z\": 12, \"z_text\": \"12\", \"leg\": 17.92}\n"
            "  ],\n  \"total\": 37.86\n}\n");
  // With no --format the result is a padded table without the leg column, and a row ends at its
  // last value with no trailing spaces.
  const Outcome table = run({"list", script(), "-m", "1"});
  EXPECT_EQ(table.out,
            "Entry  Record  X      Y      Z   Angle\n"
            "Start          0      20,25  -3  5\n"
            "1      0       -00,5  01     02\n");
}

// The sign is no part of the value line: -12,5 is stored as the magnitude 12,5 with a line of its
// own for the minus. The command line also covers a mission name in another letter case, a value
// starting with "-" that must not be taken for an option, and the --y=7 spelling.
TEST_F(CliTest, SetWritesTheMagnitudeAndASignLineInTheFilesEncoding) {
  for (TextEncoding encoding : kAllEncodings) {
    auto records = tenMissionParts(0).records;
    // "-0" keeps its sign although it equals 0 as a number, so a value has to travel as text from
    // the option to the file.
    records[0].at = {"-12,5", "7", "-0"};
    const Outcome r = run({"set", script(encoding), "-m", "cargo haul", "-c", "1", "--x", "-12,5",
                           "--y=7", "--z", "-0", "-o", output()});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(
        readBytes(output()),
        fileBytes(encoding, joinLines(withMissionBlock(tenMissionScript(), 0, block(0, records)))))
        << encodingName(encoding);
  }
}

TEST_F(CliTest, SetTheStartEntryAndItsAngleInPlace) {
  const std::string path = script();
  const Outcome r =
      run({"set", path, "-m", "2", "-c", "start", "--x", "4", "--angle", "90", "--in-place"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  auto parts = tenMissionParts(1);
  // Only x and the angle differ from the original block; y and z, for which no option was given,
  // must come back unchanged. The block number is 72 plus the zero-based mission index, so index 1
  // gives 73, the number in :Label3373.
  const Lines expected = withMissionBlock(
      tenMissionScript(), 1, missionBlock(73, {"4", "20,25", "-3"}, "90", parts.records));
  EXPECT_EQ(readBytes(path), joinLines(expected));
  // err.txt and out.txt hold the output of the run itself; beside them only the edited script may
  // remain after a save in place.
  EXPECT_EQ(dir.entries(), (Lines{"err.txt", "out.txt", "script.txt"})) << "no temporary file";
}

// Set types only the values it is given: another value of the checkpoint,
// even one written with a decimal point, is saved as the file holds it.
TEST_F(CliTest, SetKeepsTheOtherValuesOfTheCheckpointAsTheFileHoldsThem) {
  // The same point value given as an option would be refused without --raw, so the typing rules
  // must be applied to the options given and not to the whole checkpoint.
  const Outcome r = run({"set", script(TextEncoding::Ansi, test::scriptWithPointValue()), "-m", "1",
                         "-c", "1", "--x", "5", "-o", output()});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(readBytes(output()), joinLines(test::scriptWithPointValue("5")));
}

// Each call of script() puts the unedited ten missions in place again, so add and both deletes
// start from records 0, 1, 2 and not from one another's results. Only the renumber step builds on
// an earlier result, by reading output().
TEST_F(CliTest, AddDeleteAndRenumberEditTheRecords) {
  auto records = tenMissionParts(2).records;  // numbered 0, 1, 2
  EXPECT_EQ(run({"add", script(), "-m", "3", "--x", "5", "--z", "-6", "-o", output()}).exitCode, 0);
  auto added = records;
  // The y left out of the command becomes 0, and the new record takes the number after the last
  // one, 3.
  added.push_back({{"5", "0", "-6"}, "3"});
  EXPECT_EQ(readBytes(output()),
            joinLines(withMissionBlock(tenMissionScript(), 2, block(2, added))));

  // Without renumbering the gap stays (0, 2); the count line follows the records.
  EXPECT_EQ(run({"delete", script(), "-m", "3", "-c", "2", "-o", output()}).exitCode, 0);
  auto gap = records;
  // Checkpoint 2 is the second record, the one numbered 1, hence the offset of 1 from the
  // beginning.
  gap.erase(gap.begin() + 1);
  EXPECT_EQ(readBytes(output()), joinLines(withMissionBlock(tenMissionScript(), 2, block(2, gap))));

  // This runs on the file that the delete left, so the numbers 0, 2 must close up to 0, 1 while
  // the coordinates stay with their records.
  EXPECT_EQ(run({"renumber", output(), "-m", "3", "--in-place"}).exitCode, 0);
  auto renumbered = gap;
  renumbered[1].number = "1";
  const std::string expected =
      joinLines(withMissionBlock(tenMissionScript(), 2, block(2, renumbered)));
  EXPECT_EQ(readBytes(output()), expected);

  // The one-step form starts from the full script again; it has to match the two steps above byte
  // for byte.
  EXPECT_EQ(run({"delete", script(), "-m", "3", "-c", "2", "--renumber", "-o", output()}).exitCode,
            0);
  EXPECT_EQ(readBytes(output()), expected) << "delete with --renumber gives the same";
}

TEST_F(CliTest, CheckpointsAreNamedByTheirEntryWhateverTheRecordNumbers) {
  // Records numbered 0, 5, 2 show as checkpoints 1, 6 and 3; -c is the entry.
  std::vector<test::Record> records = {
      {{"1", "1", "1"}, "0"}, {{"2", "2", "2"}, "5"}, {{"3", "3", "3"}, "2"}};
  const std::string path =
      script(TextEncoding::Utf8, withMissionBlock(tenMissionScript(), 0, block(0, records)));
  // The entry is the position in the block: -c 2 reaches the record numbered 5, and -c 3 the one
  // numbered 2. Each entry gets a value of its own (-11, -22, -33), so an edit that landed in the
  // wrong record would show in the comparison.
  for (int entry = 1; entry <= 3; ++entry) {
    const std::string x = "-" + std::to_string(entry * 11);
    const Outcome r =
        run({"set", path, "-m", "1", "-c", std::to_string(entry), "--x", x, "--in-place"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    records[std::size_t(entry - 1)].at.x = x;
  }
  EXPECT_EQ(readBytes(path),
            fileBytes(TextEncoding::Utf8,
                      joinLines(withMissionBlock(tenMissionScript(), 0, block(0, records)))));

  // Delete without renumbering, then add: the new record takes a number of
  // its own, and the value goes into it and no other.
  ASSERT_EQ(run({"delete", path, "-m", "1", "-c", "1", "--in-place"}).exitCode, 0);
  // After the delete the records are numbered 5, 2. The new one gets 6, one above the highest
  // number in use: the record count (2) would repeat a number already there, and counting on from
  // the last record would give 3. The x and z that were not given become 0.
  ASSERT_EQ(run({"add", path, "-m", "1", "--y", "7", "--in-place"}).exitCode, 0);
  records.erase(records.begin());
  records.push_back({{"0", "7", "0"}, "6"});
  EXPECT_EQ(readBytes(path),
            fileBytes(TextEncoding::Utf8,
                      joinLines(withMissionBlock(tenMissionScript(), 0, block(0, records)))));
}

// Both files describe the same two points, so one expected block serves for the two formats. The
// bare columns x, y and z are enough; the old records are replaced as a whole and the new ones are
// numbered from 0 in file order.
TEST_F(CliTest, ImportReplacesTheCheckpointsFromCsvAndJson) {
  test::writeBytes(dir.path("points.csv"), "x,y,z\r\n\"-1,5\",2,3\r\n4,\"-5\",\"6,25\"\r\n");
  test::writeBytes(dir.path("points.json"),
                   "{\"checkpoints\": [{\"x\": \"-1,5\", \"y\": \"2\", \"z\": \"3\"},"
                   " {\"x\": \"4\", \"y\": \"-5\", \"z\": \"6,25\"}]}");
  const std::vector<test::Record> imported = {{{"-1,5", "2", "3"}, "0"},
                                              {{"4", "-5", "6,25"}, "1"}};
  for (TextEncoding encoding : kAllEncodings) {
    for (const char* from : {"points.csv", "points.json"}) {
      const Outcome r = run(
          {"import", script(encoding), "-m", "Docking", "--from", dir.path(from), "-o", output()});
      EXPECT_EQ(r.exitCode, 0) << r.err;
      EXPECT_EQ(readBytes(output()),
                fileBytes(encoding,
                          joinLines(withMissionBlock(tenMissionScript(), 3, block(3, imported)))))
          << from << " " << encodingName(encoding);
    }
  }
}

// The twenty imports all go into the same file, one on top of the other, so a change made by any
// of them would still be there in the one comparison at the end, unless a later import undid it.
// The listed table also carries the Start row and the columns entry, record, angle and leg, which
// the import has to accept.
TEST_F(CliTest, ListThenImportOfTheSampleLeavesItByteForByte) {
  const std::string path = dir.path("sample.txt");
  fs::copy_file(pathFromUtf8(PENNARIL_EXAMPLES_DIR) / "ten-missions.txt", pathFromUtf8(path));
  const std::string original = readBytes(path);
  for (int mission = 1; mission <= 10; ++mission) {
    for (const char* format : {"csv", "json"}) {
      // JSON gives a coordinate twice, as a number and as text. Only the text can restore the
      // exact spelling: from -0.5 alone the leading zero of "-00,5" could not be recovered.
      const Outcome list = run({"list", path, "-m", std::to_string(mission), "--format", format});
      ASSERT_EQ(list.exitCode, 0) << list.err;
      const std::string table = dir.path(std::string("table.") + format);
      test::writeBytes(table, list.out);
      const Outcome r =
          run({"import", path, "-m", std::to_string(mission), "--from", table, "--in-place"});
      ASSERT_EQ(r.exitCode, 0) << r.err;
    }
  }
  EXPECT_EQ(readBytes(path), original);
}

// This command reads no script. The block opens with the label of the mission, and its closing
// jump goes to the next label number, 3381 + 1 = 3382, which is also the end line that check looks
// for in Take Off.
TEST_F(CliTest, NewWritesTheTemplateBlock) {
  const Outcome r = run({"new", "-m", "take off", "-o", output()});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  const std::string written = readBytes(output());
  EXPECT_TRUE(written.starts_with(":Label3381\r\nPushF 0\r\n"));
  EXPECT_TRUE(written.ends_with("RefSet\r\nJump @Label3382\r\n"));
  EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 35);
}

TEST_F(CliTest, MissionsReportsEveryBlock) {
  Lines lines = tenMissionScript();
  // A missing label is a finding to be listed and no failure, so the command still exits with 0.
  // The missions after the gap are found by their own labels; Take Off merely starts one line
  // earlier, at 729, because of the erased line. Line ranges are 1-based and include both ends.
  lines.erase(std::find(lines.begin(), lines.end(), ":Label3380"));
  const Outcome r = run({"missions", script(TextEncoding::Utf16LE, lines)});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.out.find("1   Cargo Haul           :Label3372  lines 6-42          1\n"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("9   In the Drink         :Label3380  missing"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("10  Take Off             :Label3381  lines 729-856       10\n"),
            std::string::npos)
      << r.out;
}

TEST_F(CliTest, MistakesInTheCommandLineAreUsageErrors) {
  const std::string path = script();
  const std::string before = readBytes(path);
  // The value cases fail at three different stages: a character that may not be typed there
  // ("1.5", "1-"), a text without any digit ("-"), and typable characters that form no number
  // ("1,2,3", "1,", ",5"). A checkpoint the script does not have also counts as a usage error with
  // exit code 2, although it can only be noticed after the file has been read.
  const struct {
    Lines words;
    std::string message;
  } cases[] = {
      {{}, "a command is missing"},
      {{"frobnicate", path}, "unknown command \"frobnicate\""},
      {{"list", path}, "-m MISSION is missing"},
      {{"list", path, "-m", "11"}, "no mission \"11\""},
      {{"set", path, "-m", "1", "-c", "1", "--x", "1"}, "give either -o OUT or --in-place"},
      {{"set", path, "-m", "1", "-c", "1", "--x", "1.5", "--in-place"}, "cannot be typed"},
      {{"set", path, "-m", "1", "-c", "1", "--x", "1-", "--in-place"}, "cannot be typed"},
      {{"set", path, "-m", "1", "-c", "1", "--x", "-", "--in-place"}, "holds no digit"},
      // A value is a number with at most one decimal comma between digits.
      {{"set", path, "-m", "1", "-c", "1", "--x", "1,2,3", "--in-place"},
       "--x \"1,2,3\" is no number (digits with at most one decimal comma between them"},
      {{"set", path, "-m", "1", "-c", "1", "--y", "1,", "--in-place"}, "--y \"1,\" is no number"},
      {{"set", path, "-m", "1", "-c", "1", "--z", ",5", "--in-place"}, "--z \",5\" is no number"},
      {{"set", path, "-m", "1", "-c", "start", "--angle", "-,5", "--in-place"},
       "--angle \"-,5\" is no number"},
      {{"add", path, "-m", "1", "--x", "1", "--y", "2", "--z", "3,,", "--in-place"},
       "--z \"3,,\" is no number"},
      {{"set", path, "-m", "1", "-c", "9", "--x", "1", "--in-place"}, "no checkpoint \"9\""},
      {{"set", path, "-m", "1", "-c", "1", "--angle", "1", "--in-place"}, "--angle belongs"},
      {{"delete", path, "-m", "1", "-c", "start", "--in-place"}, "Start record cannot be deleted"},
      {{"list", path, "-m", "1", "--format", "xml"}, "no format \"xml\""},
      {{"list", path, "-m", "1", "--x", "1"}, "unknown option \"--x\""},
  };
  for (const auto& c : cases) {
    const Outcome r = run(c.words);
    EXPECT_EQ(r.exitCode, 2) << c.message;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
  // Many of the cases ask for --in-place, so an error has to be found before anything is saved.
  EXPECT_EQ(readBytes(path), before);
}

// The values 1.5 and 1,2,3 are refused when given without --raw. With it the text goes into the
// value line unchecked, even a lone comma.
TEST_F(CliTest, RawWritesAValueAsItStands) {
  for (const char* value : {"1.5", "1,2,3", ","}) {
    const Outcome r =
        run({"set", script(), "-m", "1", "-c", "1", "--x", value, "--raw", "-o", output()});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    auto records = tenMissionParts(0).records;
    records[0].at.x = value;
    EXPECT_EQ(readBytes(output()),
              joinLines(withMissionBlock(tenMissionScript(), 0, block(0, records))))
        << value;
  }
}

TEST_F(CliTest, FileErrorsCarryTheWindowsMessages) {
  const std::string missing = dir.path("missing.txt");
  const Outcome r = run({"list", missing, "-m", "1"});
  EXPECT_EQ(r.exitCode, 3);
  // The expected text is put together with the helpers for the error box and the system's reason,
  // so that the test follows the wording of the system it runs on.
  EXPECT_EQ(r.err, "pennaril-cli: " +
                       errorBoxText("Cannot open file \"" + missing + "\". " +
                                    test::systemReasonFor(test::SystemFailure::NoSuchFile)) +
                       "\n");

  // The script can be read but lacks the label of the mission asked for. That is a fault of the
  // file and not of the command line, hence exit code 3 and a message that starts with the path.
  Lines lines = tenMissionScript();
  lines.erase(std::find(lines.begin(), lines.end(), ":Label3372"));
  const Outcome label = run({"list", script(TextEncoding::Ansi, lines), "-m", "1"});
  EXPECT_EQ(label.exitCode, 3);
  EXPECT_EQ(label.err,
            "pennaril-cli: " + dir.path("script.txt") +
                ": The mission \"Cargo Haul\" has no label line \":Label3372\" in this file.\n");

  const Outcome unwritable =
      run({"set", script(), "-m", "1", "-c", "1", "--x", "1", "-o", dir.path("no-folder/out.txt")});
  EXPECT_EQ(unwritable.exitCode, 3);
  EXPECT_NE(unwritable.err.find("Cannot create file"), std::string::npos);

  test::writeBytes(dir.path("bad.csv"), "x,y\r\n1,2\r\n");
  const Outcome format =
      run({"import", script(), "-m", "1", "--from", dir.path("bad.csv"), "-o", output()});
  EXPECT_EQ(format.exitCode, 3);
  EXPECT_NE(format.err.find("has no columns x, y and z"), std::string::npos) << format.err;
  // The earlier commands of this test never write output() either, so its absence shows that the
  // refused import stopped before creating its target.
  EXPECT_FALSE(fs::exists(pathFromUtf8(output())));
}

TEST_F(CliTest, CheckPassesTheSampleAndReportsEachKindOfDamageAtItsLine) {
  const Outcome clean = run({"check", std::string(PENNARIL_EXAMPLES_DIR) + "/ten-missions.txt"});
  EXPECT_EQ(clean.exitCode, 0) << clean.out;
  EXPECT_EQ(clean.out, "");

  Lines lines = tenMissionScript();
  // The index of `text` within mission k's block, counted from its label line.
  auto inBlock = [&](int k, const std::string& text, int skip = 0) {
    // Labels run from 3372 for k = 0. The search starts at the label, and each round after the
    // first steps one line past the last hit, so `skip` passes over that many earlier matches. It
    // does not stop at the end of the block, so the text has to occur often enough inside it. The
    // result is an index into the whole script; adding 1 gives the line number.
    auto at = std::find(lines.begin(), lines.end(), ":Label33" + std::to_string(72 + k));
    for (int i = 0; i <= skip; ++i) at = std::find(at + (i ? 1 : 0), lines.end(), text);
    return static_cast<int>(at - lines.begin());
  };
  std::vector<std::string> expected;
  auto damage = [&](int k, const std::string& from, const std::string& to, int reportAt,
                    const std::string& message, int skip = 0) {
    // One line is swapped for another, so the line count stays the same and the line numbers noted
    // for earlier damage remain right. A negative `reportAt` means that the report is expected at
    // the damaged line itself; some kinds are reported at the label or at the first line of the
    // record instead.
    const int at = inBlock(k, from, skip);
    lines[static_cast<std::size_t>(at)] = to;
    const int line = (reportAt < 0 ? at : reportAt) + 1;
    expected.push_back(":" + std::to_string(line) + ": mission " +
                       std::string(kMissionNamesForTest[static_cast<std::size_t>(k)]) + ": " +
                       message);
  };
  auto label = [&](int k) { return inBlock(k, ":Label33" + std::to_string(72 + k)); };
  damage(0, "PushS 7862", "PushS 7800", label(0),
         "no Start marker \"PushS 7862\" in the first ten lines of the block");
  damage(1, "PushS 7871", "PushS 7800", label(1), "no angle marker \"PushS 7871\"");
  // The text "PushD 3" occurs seven times in this block before the count line, so those are
  // skipped. The count line then claims 5 while the block still has 3 records.
  damage(2, "PushD 3", "PushD 5", -1, "count line says 5, the block has 3 checkpoint records", 7);
  damage(3, "PushD 1", "PushD 2", -1, "record number 2 where 1 was expected");
  damage(4, "ArrayRef", "ArrayRefX", inBlock(4, "PushF 00,5"),
         "checkpoint record 0 does not have the layout of a record");
  damage(5, "ArrayImplode", "NegF", -1, "\"NegF\" follows no value line");
  // Two values of the same block are damaged, and both reports are expected: check must go on
  // after the first finding in a mission.
  damage(6, "PushF 01", "PushF 0a", -1, "value \"0a\" is not a number");
  damage(6, "PushF 02", "PushF", -1, "empty value");
  damage(7, "PushF 00,5", "PushF_x 00,5", -1, "tag word \"PushF_x\" left in the file");
  // The erase has to come after the damage to missions 1 to 8, which stand above this label and
  // keep their line numbers. With no label line to point at, the report for this mission carries
  // no line number.
  lines.erase(lines.begin() + label(8));
  expected.push_back(": mission In the Drink: no label line \":Label3380\"");
  // Looked up only now, because the erased label has moved Take Off up by one line. The missing
  // end line is reported at the label where the search for it began.
  const int takeOff = label(9);
  lines[static_cast<std::size_t>(inBlock(9, "Jump @Label3382"))] = "Jump @Label3383";
  expected.push_back(":" + std::to_string(takeOff + 1) +
                     ": mission Take Off: no end line \"Jump @Label3382\" within 10000 lines after "
                     "the label");

  // In UTF-16 a line end takes four bytes, so the reported numbers have to be counted in decoded
  // lines and not in bytes of the file.
  const std::string path = script(TextEncoding::Utf16BE, lines);
  const Outcome damaged = run({"check", path});
  EXPECT_EQ(damaged.exitCode, 1);
  for (const std::string& report : expected) {
    EXPECT_NE(damaged.out.find(path + report + "\n"), std::string::npos) << report << "\nin:\n"
                                                                         << damaged.out;
  }
  const Outcome json = run({"check", path, "--format", "json"});
  EXPECT_EQ(json.exitCode, 1);
  EXPECT_NE(json.out.find("\"mission\": \"Take Off\", \"message\": \"no end line"),
            std::string::npos)
      << json.out;
}

TEST_F(CliTest, FileNamesOutsideAsciiWorkInListSetAndCheck) {
  const Outcome plain = run({"list", script(), "-m", "2", "--format", "csv"});
  auto parts = tenMissionParts(1);
  const std::string edited = joinLines(withMissionBlock(
      tenMissionScript(), 1, missionBlock(73, {"4", "20,25", "-3"}, parts.angle, parts.records)));
  for (const std::string name : {"Маршрут.txt", "café.txt", "日本.txt"}) {
    const std::string path = dir.path(name);
    test::writeBytes(path, joinLines(tenMissionScript()));
    const Outcome list = run({"list", path, "-m", "2", "--format", "csv"});
    EXPECT_EQ(list.exitCode, 0) << list.err;
    EXPECT_EQ(list.out, plain.out) << name;

    EXPECT_EQ(run({"set", path, "-m", "2", "-c", "start", "--x", "4", "--in-place"}).exitCode, 0);
    EXPECT_EQ(readBytes(path), edited) << name;

    const Outcome check = run({"check", path});
    EXPECT_EQ(check.exitCode, 0) << check.out << check.err;
    // The first start marker in the file belongs to mission 1, so check has something to report,
    // while mission 2 stays whole for the edit that follows.
    test::writeBytes(path, replaceFirst(edited, "PushS 7862", "PushS 7800"));
    const Outcome damaged = run({"check", path});
    EXPECT_EQ(damaged.exitCode, 1);
    EXPECT_TRUE(damaged.out.starts_with(path + ":")) << damaged.out;

    // A value no ANSI code page holds: the save is refused, nothing is left behind.
    const std::string before = readBytes(path);
    // --raw lets the character past the number check, so the command gets as far as the save,
    // where the encoding fails. This is a file error with exit code 3, and the old content must
    // survive it.
    const Outcome refused =
        run({"set", path, "-m", "2", "-c", "1", "--x", "日", "--raw", "--in-place"});
    EXPECT_EQ(refused.exitCode, 3);
    EXPECT_NE(refused.err.find("Cannot create file \"" + path + "\""), std::string::npos)
        << refused.err;
    EXPECT_EQ(readBytes(path), before);
    // Each name is removed after its round, so that a leftover beside the files of the fixture
    // would show in the final listing.
    fs::remove(pathFromUtf8(path));
  }
  EXPECT_EQ(dir.entries(), (Lines{"err.txt", "out.txt", "script.txt"})) << "no temporary file";
}

TEST_F(CliTest, ARawValueOutsideAsciiIsWrittenInTheFilesEncoding) {
  // ANSI is left out because no ANSI code page holds all three characters. The value also contains
  // spaces, which must stay inside the one value line.
  for (const TextEncoding encoding :
       {TextEncoding::Utf8, TextEncoding::Utf16LE, TextEncoding::Utf16BE}) {
    const Outcome r = run(
        {"set", script(encoding), "-m", "1", "-c", "1", "--x", "é Ж 日", "--raw", "-o", output()});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    auto records = tenMissionParts(0).records;
    records[0].at.x = "é Ж 日";
    EXPECT_EQ(
        readBytes(output()),
        fileBytes(encoding, joinLines(withMissionBlock(tenMissionScript(), 0, block(0, records)))))
        << encodingName(encoding);
  }
}

TEST_F(CliTest, AFileWithoutAMarkIsReadInTheSystemsAnsiCodePage) {
  // The byte C6 is "Æ" in Windows-1252 and "Ж" in Windows-1251.
  const std::map<unsigned, std::string> characterC6 = {{1252, "Æ"}, {1251, "Ж"}};
  const auto expected = characterC6.find(AnsiCodePage::system().number());
  // A run that names its code page in this variable is checked before the skip below, so a system
  // that reports another page fails here instead of passing as skipped.
  if (const char* set = std::getenv("PENNARIL_EXPECTED_ANSI_CODE_PAGE")) {
    EXPECT_EQ(std::to_string(AnsiCodePage::system().number()), set);
  }
  if (expected == characterC6.end()) GTEST_SKIP() << "no expectation for this code page";
  const std::string path = dir.path("script.txt");
  // The literal is split after \xC6 because a hex escape takes in every hex digit that follows, so
  // the 1 would become part of the escape. The replaced text is the x of checkpoint 1 in mission
  // 1; its minus line stays, which is why the listing shows the value with a leading "-".
  test::writeBytes(path, replaceFirst(joinLines(tenMissionScript()), "PushF 00,5",
                                      "PushF 98\xC6"
                                      "1,76"));
  const Outcome r = run({"list", path, "-m", "1", "--format", "csv"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.out.find("\r\n1,0,\"-98" + expected->second + "1,76\",01,02,,"), std::string::npos)
      << r.out;
  // Written back byte for byte.
  EXPECT_EQ(run({"renumber", path, "-m", "1", "-o", output()}).exitCode, 0);
  EXPECT_EQ(readBytes(output()), readBytes(path));
}

TEST_F(CliTest, HelpForTheToolAndEveryCommand) {
  const Outcome tool = run({"--help"});
  EXPECT_EQ(tool.exitCode, 0);
  for (const char* command :
       {"missions", "list", "set", "add", "delete", "renumber", "import", "new", "check"}) {
    EXPECT_NE(tool.out.find(std::string("pennaril-cli ") + command), std::string::npos);
    // Without --help, list would fail here for want of -m; the request for help has to be answered
    // before the required arguments are checked.
    const Outcome help = run({command, "--help"});
    EXPECT_EQ(help.exitCode, 0) << command;
    EXPECT_TRUE(help.out.starts_with(std::string("pennaril-cli ") + command)) << help.out;
  }
}

}  // namespace
}  // namespace pennaril

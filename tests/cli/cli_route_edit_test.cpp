// The route commands from the command line: insert, move, reverse,
// transform and aim-start, each compared byte for byte with the script it
// must write, and a whole route moved with its Start through `list`, jq and
// `import --with-start`.
#include "cli_fixture.h"

namespace pennaril {
namespace {

using test::Point;
using test::Record;

// Runs the route commands on one mission, Docking, and compares whole output files with scripts
// built here from the expected Start, angle and points. expectEdit puts the command line together,
// runs it and checks the result against expectedScript, which numbers the checkpoints afresh and
// encodes the text. Tests of refusals, of imported tables and of the heading options call run
// directly instead. They share one output path within a test, so checks that nothing was written
// must come before the first run that succeeds.
class CliRouteEditTest : public CliTest {
 protected:
  // Docking (mission 4) of the ten-mission script: Start (3; 20,25; -3),
  // angle -35, and four checkpoints, the first at X -00,5.
  static const test::MissionParts& docking() {
    // Built on first use and kept until the program ends, so references into it, such as the Start
    // used by the tests, stay valid. Index 3 is mission 4, as the helper counts from 0.
    static const test::MissionParts parts = tenMissionParts(3);
    return parts;
  }

  static std::vector<Point> dockingPoints() {
    std::vector<Point> points;
    // The record numbers are left out on purpose, because expectedScript gives new ones by
    // position.
    for (const Record& r : docking().records) points.push_back(r.at);
    return points;
  }

  // The ten-mission script with Docking's Start, angle and checkpoints as
  // given, numbered 0, 1, 2 ... as the route's commands leave them.
  static std::string expectedScript(TextEncoding encoding, const Point& start,
                                    const std::string& angle, const std::vector<Point>& points) {
    std::vector<Record> records;
    // Numbers follow the new order, not the old one: after a move of checkpoint 4 to the front, it
    // gets 0 and the former first gets 1.
    for (std::size_t k = 0; k < points.size(); ++k)
      records.push_back({points[k], std::to_string(k)});
    // The other missions come unchanged from the ten-mission script, so an edit that touched a
    // byte outside Docking would fail the comparison as well.
    return fileBytes(encoding,
                     joinLines(withMissionBlock(tenMissionScript(), 3,
                                                missionBlock(75, start, angle, records))));
  }

  // Runs `words` on the script in `encoding`, written to edited.txt, and
  // compares the file with what it must be.
  void expectEdit(const Lines& words, TextEncoding encoding, const Point& start,
                  const std::string& angle, const std::vector<Point>& points) {
    // words must begin with the command's name, since the script path goes right behind it and the
    // options follow. {"move", "-c", "4", "--to", "1"} becomes move, the path, -m Docking, -c 4
    // --to 1 and then -o with the output path.
    Lines command = {words[0], script(encoding), "-m", "Docking"};
    command.insert(command.end(), words.begin() + 1, words.end());
    command.insert(command.end(), {"-o", output()});
    // Without this, a file left by the previous case could pass for the result of a command that
    // wrote nothing.
    fs::remove(output());
    const Outcome r = run(command);
    // A failed assertion leaves only this helper, so the caller's loop goes on with its next case.
    ASSERT_EQ(r.exitCode, 0) << words[0] << ": " << r.err;
    EXPECT_EQ(r.err, "");
    // Comparing inside EXPECT_TRUE keeps a failure from printing two whole scripts.
    EXPECT_TRUE(readBytes(output()) == expectedScript(encoding, start, angle, points))
        << words[0] << " in encoding " << static_cast<int>(encoding);
  }
};

TEST_F(CliRouteEditTest, EachCommandWritesTheRouteItMustInEveryEncoding) {
  const std::vector<Point> p = dockingPoints();
  const Point& s = docking().start;
  // The quarter turn, traced for checkpoint 1: from the Start (3; 20,25) to (-0,5; 1) is (-3,5;
  // -19,25), which turns counterclockwise into (19,25; -3,5). With the Start added again that is
  // (22,25; 16,75).
  const struct {
    Lines words;
    Point start;
    // Angles count from straight up and grow to the left. The direction (-3,5; -19,25) lies about
    // 10,3 degrees left of straight down, so 169,7, rounded to 170. Counted clockwise it is -170,
    // and with zero moved to 90 it is 170 - 90 = 80.
    std::string angle;
    // Scaling works from the Start and on all three axes, even with a plan given: checkpoint 1
    // gets X 3 - 1,75 = 1,25, Y 20,25 - 9,625 = 10,625, written 10,63, and Z -3 + 2,5 = -0,5.
    // Halving gives the same point as the insert after the Start.
    std::vector<Point> points;
  } cases[] = {
      // Midway between (10,5; 11; 12) and (20,5; 21; 22).
      {{"insert", "-c", "2"}, s, "-35", {p[0], p[1], {"15,5", "16", "17"}, p[2], p[3]}},
      // The last leg once more; given values take the computed ones' place.
      {{"insert", "-c", "4", "--y", "-7"},
       s,
       "-35",
       {p[0], p[1], p[2], p[3], {"40,5", "-7", "42"}}},
      // Midway between the Start and checkpoint 1: (3 - 0,5) / 2 and so on.
      {{"insert", "-c", "start"}, s, "-35", {{"1,25", "10,63", "-0,5"}, p[0], p[1], p[2], p[3]}},
      {{"move", "-c", "4", "--to", "1"}, s, "-35", {p[3], p[0], p[1], p[2]}},
      {{"move", "-c", "1", "--to", "3"}, s, "-35", {p[1], p[2], p[0], p[3]}},
      {{"reverse"}, s, "-35", {p[3], p[2], p[1], p[0]}},
      // Y is not moved: its texts stay, "01" and all.
      {{"transform", "--dx", "150", "--dz", "20,5"},
       {"153", "20,25", "17,5"},
       "-35",
       {{"149,5", "01", "22,5"},
        {"160,5", "11", "32,5"},
        {"170,5", "21", "42,5"},
        {"180,5", "31", "52,5"}}},
      // A quarter turn about the Start on X-Y; Z stays, the angle turns with it.
      {{"transform", "--rotate", "90", "--plan", "xy"},
       s,
       "55",
       {{"22,25", "16,75", "02"},
        {"12,25", "27,75", "12"},
        {"2,25", "37,75", "22"},
        {"-7,75", "47,75", "32"}}},
      {{"transform", "--scale", "0,5", "--plan", "xy"},
       s,
       "-35",
       {{"1,25", "10,63", "-0,5"},
        {"6,75", "15,63", "4,5"},
        {"11,75", "20,63", "9,5"},
        {"16,75", "25,63", "14,5"}}},
      // From (3; 20,25) to (-0,5; 1) on X-Y: down and a little left.
      {{"aim-start", "--plan", "xy"}, s, "170", p},
      {{"aim-start", "--plan", "xy", "--clockwise"}, s, "-170", p},
      {{"aim-start", "--plan", "xy", "--heading-zero", "90"}, s, "80", p},
  };
  for (const auto& c : cases) {
    // The trace shows the first and last word, which tells the two moves apart by their target
    // place.
    SCOPED_TRACE(c.words[0] + " " + c.words[c.words.size() - 1]);
    expectEdit(c.words, TextEncoding::Ansi, c.start, c.angle, c.points);
  }
  // The cases above run on the Ansi script; reverse alone goes through every encoding.
  for (const TextEncoding encoding : kAllEncodings) {
    expectEdit({"reverse"}, encoding, s, "-35", {p[3], p[2], p[1], p[0]});
  }
}

TEST_F(CliRouteEditTest, WrongOptionsAreUsageErrorsAndRefusalsWriteNothing) {
  const std::string path = script();
  // Each of these is a mistake in the options, so the code is 2. Places and checkpoints are
  // counted from 1, and a typed number needs a decimal comma, which is why 1.5 is refused.
  const struct {
    Lines words;
    int exitCode;
    std::string message;
  } cases[] = {
      {{"move", path, "-m", "4", "-c", "start", "--to", "1", "-o", output()},
       2,
       "the Start stays first; give a checkpoint to move"},
      {{"move", path, "-m", "4", "-c", "2", "--to", "5", "-o", output()},
       2,
       "no place \"5\": give 1 to 4, the checkpoint's number after the move"},
      {{"move", path, "-m", "4", "-c", "2", "-o", output()}, 2, "--to PLACE is missing"},
      {{"transform", path, "-m", "4", "-o", output()},
       2,
       "give at least one of --scale, --rotate, --dx, --dy and --dz"},
      {{"transform", path, "-m", "4", "--scale", "0", "-o", output()},
       2,
       "--scale \"0\" must be larger than 0"},
      {{"transform", path, "-m", "4", "--dx", "1,2,3", "-o", output()},
       2,
       "--dx \"1,2,3\" is no number"},
      {{"aim-start", path, "-m", "4", "--plan", "xx", "-o", output()},
       2,
       "no plan \"xx\": give xy, xz or yz"},
      {{"insert", path, "-m", "4", "-c", "9", "-o", output()},
       2,
       "no checkpoint \"9\": the mission has 4 checkpoints"},
      {{"insert", path, "-m", "4", "-c", "1", "--x", "1.5", "-o", output()}, 2, "--x \"1.5\""},
      {{"check", path, "--route", "--heading-zero", "north"}, 2, "--heading-zero \"north\""},
  };
  for (const auto& c : cases) {
    const Outcome r = run(c.words);
    EXPECT_EQ(r.exitCode, c.exitCode) << c.words[0] << ": " << r.err;
    // Only a part of the message is compared, so the text around it may change freely.
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(output()));
  }

  // A value the command must compute with that is no number: the file stays unwritten.
  std::vector<Record> records = docking().records;
  // records is a copy, so the shared parts keep their number. Index 1 is checkpoint 2.
  records[1].at.z = "high";
  const std::string odd =
      script(TextEncoding::Ansi, withMissionBlock(tenMissionScript(), 3, block(3, records)));
  // A checkpoint inserted after 1 lies midway between 1 and 2, so the Z value "high" would have to
  // be computed with.
  const Outcome refused = run({"insert", odd, "-m", "4", "-c", "1", "-o", output()});
  EXPECT_EQ(refused.exitCode, 3);
  EXPECT_NE(refused.err.find("The Z value of checkpoint 2, \"high\", is no number; nothing was "
                             "changed."),
            std::string::npos)
      << refused.err;
  EXPECT_FALSE(fs::exists(output()));
  // Between checkpoints 3 and 4 the odd value is not needed, so it does not stand in the way. This
  // is the first run here that writes the output file.
  const Outcome elsewhere = run({"insert", odd, "-m", "4", "-c", "3", "-o", output()});
  EXPECT_EQ(elsewhere.exitCode, 0) << elsewhere.err;
  // Values given are typed, or with --raw written as they stand; then nothing is computed.
  const Outcome raw = run({"insert", odd, "-m", "4", "-c", "1", "--x", "1.5", "--y", "2", "--z",
                           "3", "--raw", "-o", output()});
  EXPECT_EQ(raw.exitCode, 0) << raw.err;
  // With --raw the decimal point stays as typed. The last line is the record number: the new
  // checkpoint comes second, so it is 1.
  EXPECT_NE(
      readBytes(output()).find("\r\nPushF 1.5\r\nPushF 2\r\nPushF 3\r\nPushD 3\r\nPushD 1\r\n"),
      std::string::npos);
}

TEST_F(CliRouteEditTest, TheHeadingRuleTurnsTheStartWarningOfCheckAndTheMapsArrow) {
  // Angle 90 points left under the default rule, right when angles turn clockwise.
  const Lines lines =
      withMissionBlock(tenMissionScript(), 3,
                       missionBlock(75, {"0", "0", "0"}, "90",
                                    {{{"-100", "0", "0"}, "0"}, {{"-200", "10", "0"}, "1"}}));
  const std::string path = script(TextEncoding::Ansi, lines);
  // The first checkpoint lies straight to the left of the Start, exactly where the angle points,
  // so no warning is due. Only the heading warning is searched for, as the check may report other
  // things about the route.
  const Outcome left = run({"check", path, "--route"});
  EXPECT_EQ(left.out.find("mission Docking: warning: the Start heading"), std::string::npos)
      << left.out;
  // The same angle now points right, 180 degrees away from the first checkpoint.
  const Outcome right = run({"check", path, "--route", "--clockwise"});
  EXPECT_NE(right.out.find("mission Docking: warning: the Start heading"), std::string::npos)
      << right.out;
  // With zero pointing down, a clockwise quarter turn leads to the left again, so both options
  // together cancel the warning.
  const Outcome zeroLeft = run({"check", path, "--route", "--clockwise", "--heading-zero", "180"});
  EXPECT_EQ(zeroLeft.out.find("mission Docking: warning: the Start heading"), std::string::npos)
      << zeroLeft.out;

  const Outcome svg = run({"map", path, "-m", "4", "-o", "-"});
  const Outcome clockwise = run({"map", path, "-m", "4", "--clockwise", "-o", "-"});
  ASSERT_EQ(svg.exitCode, 0) << svg.err;
  ASSERT_EQ(clockwise.exitCode, 0) << clockwise.err;
  // This shows only that the option reaches the drawing, not where the arrow points.
  EXPECT_NE(svg.out, clockwise.out) << "the heading arrow turns";
}

TEST_F(CliRouteEditTest, ImportTakesTheTablesStartOnlyWithWithStartAndSaysSoOtherwise) {
  const std::string path = script();
  const std::vector<Point> p = dockingPoints();
  // The route moved 150 along X with its Start, as jq would write the numbers.
  const std::string moved =
      "{\"start\": {\"x\": 153, \"x_text\": \"3\", \"y\": 20.25, \"y_text\": \"20,25\", "
      "\"z\": -3, \"z_text\": \"-3\", \"angle\": -35, \"angle_text\": \"-35\"},\n"
      " \"checkpoints\": [{\"x\": 149.5, \"x_text\": \"-00,5\", \"y\": 1, \"y_text\": \"01\", "
      "\"z\": 2, \"z_text\": \"02\"}, {\"x\": -148.76999999999998, \"y\": 11, \"z\": 12}]}\n";
  // Where number and text disagree, the number wins: x 149.5 beside "-00,5" is written as 149,5.
  // Where they agree, the text stays, so y keeps its "01". The long fraction that jq leaves is
  // rounded to -148,77.
  test::writeBytes(dir.path("moved.json"), moved);
  const Outcome without =
      run({"import", path, "-m", "4", "--from", dir.path("moved.json"), "-o", output()});
  ASSERT_EQ(without.exitCode, 0) << without.err;
  // The note goes to standard error while the exit code stays 0, so a script that runs the command
  // does not take it for a failure.
  EXPECT_EQ(without.err,
            "pennaril-cli: note: the table's Start differs from the mission's and was not "
            "imported; give --with-start to import it too\n");
  // Two checkpoints replace the four, and the Start keeps its X of 3.
  EXPECT_TRUE(readBytes(output()) ==
              expectedScript(TextEncoding::Ansi, docking().start, "-35",
                             {{"149,5", "01", "02"}, {"-148,77", "11", "12"}}));

  const Outcome with = run({"import", path, "-m", "4", "--from", dir.path("moved.json"),
                            "--with-start", "-o", output()});
  ASSERT_EQ(with.exitCode, 0) << with.err;
  EXPECT_EQ(with.err, "");
  EXPECT_TRUE(readBytes(output()) ==
              expectedScript(TextEncoding::Ansi, {"153", "20,25", "-3"}, "-35",
                             {{"149,5", "01", "02"}, {"-148,77", "11", "12"}}));

  // A table that holds the file's own Start says nothing; a CSV Start row counts too.
  const Outcome listed = run({"list", path, "-m", "4", "--format", "csv"});
  // The program's own listing is read back. The file must come out with identical bytes, so texts
  // such as "-00,5" and "01" have to survive the way through the table.
  test::writeBytes(dir.path("same.csv"), listed.out);
  const Outcome same =
      run({"import", path, "-m", "4", "--from", dir.path("same.csv"), "-o", output()});
  EXPECT_EQ(same.exitCode, 0) << same.err;
  EXPECT_EQ(same.err, "");
  EXPECT_TRUE(readBytes(output()) == readBytes(path));
  // Here semicolons separate the cells and the numbers use a decimal point, so 1.5 must be written
  // as 1,5. The empty last cell stands for the angle, which a checkpoint does not have.
  test::writeBytes(dir.path("start.csv"), "entry;x;y;z;angle\nstart;1.5;2;3;-90\n1;4;5;6;\n");
  const Outcome csv = run(
      {"import", path, "-m", "4", "--from", dir.path("start.csv"), "--with-start", "-o", output()});
  EXPECT_EQ(csv.exitCode, 0) << csv.err;
  EXPECT_TRUE(readBytes(output()) ==
              expectedScript(TextEncoding::Ansi, {"1,5", "2", "3"}, "-90", {{"4", "5", "6"}}));

  test::writeBytes(dir.path("bare.csv"), "x,y,z\n1,2,3\n");
  // The shared output file exists by now, so the refusal needs a path of its own to show that
  // nothing is written.
  const Outcome bare = run({"import", path, "-m", "4", "--from", dir.path("bare.csv"),
                            "--with-start", "-o", dir.path("never.txt")});
  EXPECT_EQ(bare.exitCode, 3);
  EXPECT_NE(bare.err.find("holds no Start to import with --with-start"), std::string::npos)
      << bare.err;
  EXPECT_FALSE(fs::exists(dir.path("never.txt")));
}

#ifndef _WIN32
TEST_F(CliRouteEditTest, AWholeRouteMovesWithItsStartThroughListJqAndImport) {
  // Without jq the pipeline cannot run, so the test is skipped, not failed.
  if (std::system("command -v jq > /dev/null 2>&1") != 0) GTEST_SKIP() << "jq is not installed";
  const std::string path = script(TextEncoding::Utf16LE);
  const std::string cli = quoted(PENNARIL_CLI);
  // The first argument is put before the program's command, so it can hold the start of a pipeline
  // that ends in import, with --from - reading jq's output. jq changes only the numbers and leaves
  // the old texts beside them, so the test depends on changed numbers winning over their texts.
  const Outcome r = runIn(
      cli + " list " + quoted(path) +
          " -m 4 --format json | jq '.start.x += 150 | .start.z += 20 | .checkpoints[].x += 150 "
          "| .checkpoints[].z += 20' |",
      {"import", path, "-m", "4", "--from", "-", "--with-start", "--in-place"});
  // A pipeline's exit code is that of its last command, import. A failure of list or jq shows up
  // only through the table that import gets.
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err, "");
  const std::vector<Point> p = dockingPoints();
  EXPECT_TRUE(readBytes(path) == expectedScript(TextEncoding::Utf16LE, {"153", "20,25", "17"},
                                                "-35",
                                                {{"149,5", "01", "22"},
                                                 {"160,5", "11", "32"},
                                                 {"170,5", "21", "42"},
                                                 {"180,5", "31", "52"}}));
  // The same move by transform gives the same bytes.
  const std::string again = script(TextEncoding::Utf16LE);
  const Outcome t = run({"transform", again, "-m", "4", "--dx", "150", "--dz", "20", "--in-place"});
  ASSERT_EQ(t.exitCode, 0) << t.err;
  // Both ways are held against the same expected bytes. Y is not moved in either, so its texts
  // must stay as they were.
  EXPECT_TRUE(readBytes(again) == expectedScript(TextEncoding::Utf16LE, {"153", "20,25", "17"},
                                                 "-35",
                                                 {{"149,5", "01", "22"},
                                                  {"160,5", "11", "32"},
                                                  {"170,5", "21", "42"},
                                                  {"180,5", "31", "52"}}));
}
#endif

}  // namespace
}  // namespace pennaril

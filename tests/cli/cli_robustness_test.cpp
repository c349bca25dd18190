// pennaril-cli on hostile input and a failing machine: every failure is
// reported with its message and exit code 3, and nothing is lost.
#include <sys/stat.h>

#include <algorithm>

#include "cli_fixture.h"

namespace pennaril {
namespace {

// Runs the command line program on files under dir and checks three things after each run: the
// exit code, the error text and what is left on disk. A command that must refuse is given either
// the script itself with --in-place, whose bytes are often read beforehand to compare, or an
// output path that must not appear. Faults in files and in the system end with 3, while option
// values that are not text end with 2. Within a test the order of runs matters, because later runs
// use the files that earlier ones left behind.
TEST_F(CliTest, DeeplyNestedJsonIsRefusedWithItsLimit) {
  // The brackets are never closed, so the depth limit has to stop the reading. A parser that
  // recursed once for each bracket would go 50000 calls deep, and one without a limit would
  // complain about the end of the file instead.
  test::writeBytes(dir.path("deep.json"), std::string(50000, '['));
  const std::string path = script();
  const std::string before = readBytes(path);
  const Outcome r = run({"import", path, "-m", "1", "--from", dir.path("deep.json"), "--in-place"});
  EXPECT_EQ(r.exitCode, 3);
  EXPECT_EQ(r.err, "pennaril-cli: Cannot read \"" + dir.path("deep.json") +
                       "\": line 1: arrays and objects are nested deeper than 64 levels.\n");
  EXPECT_EQ(readBytes(path), before);
}

TEST_F(CliTest, SavingOntoAPipeOrALinkToNothingIsRefused) {
  // Nobody reads from this pipe. Opening a pipe for writing waits for a reader, so a program that
  // opened the target before looking at its type would hang here instead of failing.
  ASSERT_EQ(::mkfifo(dir.path("pipe").c_str(), 0644), 0);
  fs::create_symlink("nothing.txt", dir.path("dangling.txt"));
  for (const char* name : {"pipe", "dangling.txt"}) {
    const Outcome r = run({"renumber", script(), "-m", "1", "-o", dir.path(name)});
    EXPECT_EQ(r.exitCode, 3) << name;
    EXPECT_TRUE(r.err.starts_with("pennaril-cli: Cannot create file \"" + dir.path(name) +
                                  "\". It is not a regular file"))
        << r.err;
  }
  EXPECT_TRUE(fs::is_fifo(dir.path("pipe")));
  // is_symlink looks at the link itself, so this shows that the link was not replaced by a file.
  // The next check shows that nothing was written through it either, which would have created
  // nothing.txt.
  EXPECT_TRUE(fs::is_symlink(dir.path("dangling.txt")));
  EXPECT_FALSE(fs::exists(dir.path("nothing.txt")));
}

TEST_F(CliTest, OutputThatCannotBeWrittenIsAFailure) {
  const std::string path = script();
  Lines damaged = tenMissionScript();
  // The label must be in the script, as erasing the end iterator is undefined. Taking it out gives
  // check something to report; with no output there would be no failed write to notice.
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
  // Every write to /dev/full fails for lack of space, and >&- starts the program with its standard
  // output closed. The reasons are the system's own error texts.
  const struct {
    const char* redirection;
    const char* reason;
  } places[] = {{">/dev/full", "No space left on device"}, {">&-", "Bad file descriptor"}};
  for (const auto& place : places) {
    for (const Lines& words : commands) {
      // Only standard output is redirected, so the message on standard error can still be
      // captured. Output as short as the help may sit in a buffer until the end, so the program
      // must also notice a failure of the last flush.
      const Outcome r = runIn("", words, place.redirection);
      EXPECT_EQ(r.exitCode, 3) << words[0] << " " << place.redirection;
      EXPECT_EQ(r.err, std::string("pennaril-cli: Cannot write to the standard output. ") +
                           place.reason + ".\n")
          << words[0] << " " << place.redirection;
    }
  }
}

TEST_F(CliTest, AnImportThatWouldHideTheEndLineIsRefusedAndSaysHowManyFit) {
  // Each call overwrites the same points.csv, so only the latest table exists. Calling it inside
  // the argument list works because the arguments are evaluated before run starts the program.
  auto table = [&](int count) {
    std::string csv = "x,y,z\r\n";
    for (int i = 0; i < count; ++i) csv += std::to_string(i) + ",1,-2\r\n";
    test::writeBytes(dir.path("points.csv"), csv);
    return dir.path("points.csv");
  };
  const std::string path = script();
  const std::string before = readBytes(path);
  const Outcome refused = run({"import", path, "-m", "1", "--from", table(1000), "--in-place"});
  EXPECT_EQ(refused.exitCode, 3);
  const std::string prefix =
      "pennaril-cli: " + path + ": The mission block \":Label3372\" has room for ";
  // This has to be an assertion, because the number parsed below is taken from the position right
  // after the prefix.
  ASSERT_TRUE(refused.err.starts_with(prefix)) << refused.err;
  EXPECT_NE(refused.err.find(
                " more checkpoints, not 1000: its end line must stay within the 10000 lines after "
                "its label line.\n"),
            std::string::npos)
      << refused.err;
  EXPECT_EQ(readBytes(path), before);
  // stoi stops at the first character that is no digit, so the words after the number do no harm.
  const int fitting = std::stoi(refused.err.substr(prefix.size()));
  EXPECT_GT(fitting, 850);

  // One checkpoint more than the reported number must fail and exactly that number must pass,
  // which pins the limit from both sides. The refused run goes first, since afterwards the output
  // file exists.
  EXPECT_EQ(run({"import", path, "-m", "1", "--from", table(fitting + 1), "-o", output()}).exitCode,
            3);
  EXPECT_FALSE(fs::exists(output()));
  const Outcome imported =
      run({"import", path, "-m", "1", "--from", table(fitting), "-o", output()});
  EXPECT_EQ(imported.exitCode, 0) << imported.err;
  const Outcome listed = run({"list", output(), "-m", "1", "--format", "csv"});
  EXPECT_EQ(listed.exitCode, 0) << listed.err;
  // The table has a heading, a Start row and one row for each checkpoint: 900 checkpoints would
  // give 902 line ends. The count also shows that import replaces the old checkpoints instead of
  // adding to them.
  EXPECT_EQ(std::count(listed.out.begin(), listed.out.end(), '\n'), fitting + 2);
  // The block is now exactly full, so even a single added checkpoint must be refused, with 0 as
  // the room left.
  const Outcome added = run({"add", output(), "-m", "1", "--in-place"});
  EXPECT_EQ(added.exitCode, 3);
  EXPECT_TRUE(added.err.starts_with("pennaril-cli: " + output() +
                                    ": The mission block \":Label3372\" has room for 0 more "
                                    "checkpoints, not 1:"))
      << added.err;
}

TEST_F(CliTest, DestroyingDataNeedsToBeAskedFor) {
  const std::string path = script();
  const std::string before = readBytes(path);
  test::writeBytes(dir.path("empty.csv"), "entry,record,x,y,z,angle\r\nstart,,1,2,3,4\r\n");
  test::writeBytes(dir.path("empty.json"), "{\"checkpoints\": []}");
  for (const char* table : {"empty.csv", "empty.json"}) {
    const Outcome r = run({"import", path, "-m", "2", "--from", dir.path(table), "--in-place"});
    EXPECT_EQ(r.exitCode, 3) << table;
    EXPECT_EQ(r.err,
              "pennaril-cli: \"" + dir.path(table) +
                  "\" holds no checkpoints; give --allow-empty to delete every checkpoint.\n");
    EXPECT_EQ(readBytes(path), before);
  }
  const Outcome emptied = run(
      {"import", path, "-m", "2", "--from", dir.path("empty.csv"), "--allow-empty", "--in-place"});
  EXPECT_EQ(emptied.exitCode, 0) << emptied.err;
  EXPECT_EQ(readBytes(path), joinLines(withMissionBlock(tenMissionScript(), 1, block(1, {}))));

  const Outcome replaced = run({"new", "-m", "1", "-o", path});
  EXPECT_EQ(replaced.exitCode, 3);
  EXPECT_EQ(replaced.err, "pennaril-cli: \"" + path +
                              "\" exists already; give --force to replace it, or --into to put "
                              "the new block into the script in its mission's place.\n");
  EXPECT_EQ(readBytes(path), joinLines(withMissionBlock(tenMissionScript(), 1, block(1, {}))));
  fs::create_symlink("nothing.txt", dir.path("dangling.txt"));
  EXPECT_EQ(run({"new", "-m", "1", "-o", dir.path("dangling.txt")}).exitCode, 3);
  const Outcome forced = run({"new", "-m", "1", "-o", path, "--force"});
  EXPECT_EQ(forced.exitCode, 0) << forced.err;
  EXPECT_TRUE(readBytes(path).starts_with(":Label3372\r\n"));
}

TEST_F(CliTest, ValuesThatAreNotUtf8TextAreRefused) {
  for (TextEncoding encoding : kAllEncodings) {
    const std::string path = script(encoding);
    const std::string before = readBytes(path);
    // Each value breaks UTF-8 in its own way: FF occurs in no sequence, ED A0 80 would encode a
    // surrogate, C3 lacks its second byte, and 80 and A0 are continuation bytes without a lead.
    // The edits use --raw, so the refusal can't come from the check for numbers; even raw values
    // must be text.
    const struct {
      Lines words;
      std::string option;
    } cases[] = {
        {{"set", path, "-m", "1", "-c", "1", "--x", "1\xff", "--raw", "--in-place"}, "x"},
        {{"set", path, "-m", "1", "-c", "1", "--y", "\xed\xa0\x80", "--raw", "--in-place"}, "y"},
        {{"add", path, "-m", "1", "--z", "\xc3", "--raw", "--in-place"}, "z"},
        {{"set", path, "-m", "1", "-c", "start", "--angle", "9\x80", "--raw", "--in-place"},
         "angle"},
        {{"list", path, "-m", "Cargo\xa0Haul"}, "mission"},
    };
    for (const auto& c : cases) {
      const Outcome r = run(c.words);
      EXPECT_EQ(r.exitCode, 2) << c.option;
      EXPECT_TRUE(
          r.err.starts_with("pennaril-cli: the value of --" + c.option + " is not UTF-8 text\n"))
          << r.err;
    }
    EXPECT_EQ(readBytes(path), before) << encodingName(encoding);
  }
  // The counterpart: C3 A9 is a complete sequence, so with --raw a value that is no number is
  // accepted, here for a UTF-16 script.
  const Outcome text = run({"set", script(TextEncoding::Utf16LE), "-m", "1", "-c", "1", "--x",
                            "1\xc3\xa9", "--raw", "-o", output()});
  EXPECT_EQ(text.exitCode, 0) << text.err;
}

// `text` in UTF-16, little- or big-endian, with its byte-order mark (ASCII text only).
std::string utf16WithMark(const std::string& text, bool littleEndian) {
  std::string bytes = littleEndian ? "\xFF\xFE" : "\xFE\xFF";
  for (const char c : text) {
    // For ASCII the high byte is zero, so x becomes 78 00 in little-endian and 00 78 in big-endian
    // order. The braces build a string of two characters; a literal would end at the zero byte.
    bytes += littleEndian ? std::string{c, '\0'} : std::string{'\0', c};
  }
  return bytes;
}

TEST_F(CliTest, TablesAreReadInUtf8OrUtf16WithAMark) {
  const std::string csv = "x,y,z\r\n\"-1,5\",2,3\r\n";
  const std::string json = "{\"checkpoints\": [{\"x\": \"-1,5\", \"y\": \"2\", \"z\": \"3\"}]}";
  const std::string expected =
      joinLines(withMissionBlock(tenMissionScript(), 3, block(3, {{{"-1,5", "2", "3"}, "0"}})));
  const struct {
    std::string name, bytes;
  } tables[] = {
      {"le.csv", utf16WithMark(csv, true)},   {"be.csv", utf16WithMark(csv, false)},
      {"le.json", utf16WithMark(json, true)}, {"be.json", utf16WithMark(json, false)},
      {"bom.csv", "\xEF\xBB\xBF" + csv},      {"plain.json", json},
  };
  for (const auto& table : tables) {
    test::writeBytes(dir.path(table.name), table.bytes);
    // Every pass writes to the same output path, so import replaces an existing output file
    // without being asked, unlike new.
    const Outcome r =
        run({"import", script(), "-m", "4", "--from", dir.path(table.name), "-o", output()});
    EXPECT_EQ(r.exitCode, 0) << table.name << ": " << r.err;
    EXPECT_EQ(readBytes(output()), expected) << table.name;
  }

  const std::string expectedEncodings =
      "; CSV and JSON files are read as UTF-8, or as UTF-16 with a byte-order mark.\n";
  const struct {
    // An empty message means that only the exit code is checked. That is the case for odd.json,
    // whose extra byte leaves half a UTF-16 unit at the end.
    std::string name, bytes, message;
  } refused[] = {
      {"nomark.csv", utf16WithMark(csv, true).substr(2),
       "the file looks like UTF-16 without a byte-order mark"},
      {"latin1.csv", "x,y,z\r\n1,2,3\xB0\r\n", "the file is not UTF-8 text"},
      {"odd.json", utf16WithMark(json, true) + "x", ""},
  };
  for (const auto& table : refused) {
    test::writeBytes(dir.path(table.name), table.bytes);
    const Outcome r =
        run({"import", script(), "-m", "4", "--from", dir.path(table.name), "-o", output()});
    EXPECT_EQ(r.exitCode, 3) << table.name;
    if (!table.message.empty()) {
      EXPECT_EQ(r.err, "pennaril-cli: Cannot read \"" + dir.path(table.name) +
                           "\": " + table.message + expectedEncodings);
    }
  }
}

TEST_F(CliTest, ControlCharactersInATableAreShownEscaped) {
  const struct {
    std::string name, bytes, shown;
  } tables[] = {
      {"nul.csv", std::string("x,y,z\r\n1\0,2,3\r\n", 15),
       "nul.csv:2:1: x \"1\\x00\" holds a line break or another control character"},
      {"escape.csv", "x,y,z\r\n1,\x1B[2J,3\r\n",
       "escape.csv:2:2: y \"\\x1B[2J\" holds a line break or another control character"},
      {"escape.json",
       "{\"checkpoints\": [{\"x\": \"\\u001b]0;owned\\u0007\", \"y\": \"2\", \"z\": \"3\"}]}",
       "escape.json:1:x: x \"\\x1B]0;owned\\x07\" holds a line break or another control "
       "character"},
      {"c1.json", "{\"checkpoints\": [{\"x\": \"\\u009b1\", \"y\": \"2\", \"z\": \"3\"}]}",
       "c1.json:1:x: x \"\\u009B1\" holds a line break or another control character"},
      {"bare.json", "{\"checkpoints\": \x1B}", "line 1: unexpected \"\\x1B\""},
  };
  for (const auto& table : tables) {
    test::writeBytes(dir.path(table.name), table.bytes);
    const Outcome r =
        run({"import", script(), "-m", "4", "--from", dir.path(table.name), "-o", output()});
    EXPECT_NE(r.exitCode, 0) << table.name;
    EXPECT_NE(r.err.find(table.shown), std::string::npos) << table.name << ": " << r.err;
    for (const char c : r.err) {
      // Raw control bytes could steer the terminal that shows the message, so only line feeds may
      // remain. The cast matters where char is signed, as bytes from 80 up would otherwise compare
      // as negative.
      EXPECT_TRUE(c == '\n' || static_cast<unsigned char>(c) >= 0x20)
          << table.name << ": " << r.err;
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
  // Three bytes a line make 48,000,000 bytes, reserved at once so that the string does not grow by
  // copying.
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
    // ulimit counts in units of 1024 bytes, so about 146 MB, and binds only the shell and the
    // program it starts. The file's bytes alone would fit, but even 16 bytes of bookkeeping a line
    // would take 256 million bytes.
    const Outcome r = runIn("ulimit -v 150000;", words);
    EXPECT_EQ(r.exitCode, 3) << words[0];
    // 48,000,000 divided by 1,048,576 is 45.8, shown as 46.
    EXPECT_EQ(r.err, "pennaril-cli: Not enough memory to read \"" + big + "\" (46 MB).\n")
        << words[0];
    // Nothing may be printed before the whole file has been read, or a reader of the output would
    // take a part for the result.
    EXPECT_EQ(r.out, "") << words[0];
  }
  EXPECT_FALSE(fs::exists(output()));
}

}  // namespace
}  // namespace pennaril

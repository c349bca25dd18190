// Inputs a careless or hostile caller gives: devices and pipes as files,
// endless table rows, the longest legal names, names relative to the
// current folder, pictures linked from elsewhere; and the tool's help.
#include <cctype>
#include <filesystem>
#include <sstream>

#include "cli_fixture.h"
#include "text/file_path.h"

namespace pennaril {
namespace {

// Runs the command-line tool on awkward inputs and judges it by its exit code, its two output
// streams and the files it leaves. Where an edit should succeed, the tests read the new value back
// through the tool's own CSV listing, so a good exit code alone does not pass. Where an import or
// a device is refused, they compare the script's bytes with those taken before. Both streams are
// kept in out.txt and err.txt in the test's folder, so a later run replaces what an earlier one
// printed and those names appear in the folder listings. Line endings are tested on Windows only,
// devices and pipes elsewhere only.
class CliReadingLimitsTest : public CliTest {
 protected:
  // The value the tool lists for mission 3's checkpoint 2's X in the file.
  std::string listedX(const std::string& path) {
    const Outcome r = run({"list", path, "-m", "3", "--format", "csv"});
    // The leading line break ties the match to the start of a row, so a 2 inside another field is
    // not taken for the entry number.
    const std::size_t row = r.out.find("\n2,");
    // A failed listing comes back as text that equals no coordinate, so the caller's comparison
    // fails and shows the tool's own error.
    if (r.exitCode != 0 || row == std::string::npos) return "(not listed: " + r.err + ")";
    std::size_t at = row + 1;
    // Each pass moves just behind the next comma. From the 2 that starts the row, two passes reach
    // the third column, which holds X.
    for (int comma = 0; comma < 2; ++comma) at = r.out.find(',', at) + 1;
    // A value with a decimal comma, such as 7,5, is quoted in the CSV, so it must be cut at the
    // closing quote and not at its own comma.
    if (r.out[at] == '"') return r.out.substr(at + 1, r.out.find('"', at + 1) - at - 1);
    return r.out.substr(at, r.out.find(',', at) - at);
  }

  // A printf format that writes `bytes` (which may hold NUL) exactly.
  static std::string printfFormat(const std::string& bytes) {
    std::string format;
    for (const char c : bytes) {
      // A plain char may be negative for bytes from 0x80 up, which std::isalnum does not accept
      // and which would upset the shifts below.
      const auto byte = static_cast<unsigned char>(c);
      if (std::isalnum(byte)) {
        format += c;
      } else {
        format += '\\';
        // Three octal digits are written even for small values, so a digit that follows is not
        // read as part of the escape. Byte 0x89 is 137, giving 2, 1 and 1, so \211; NUL followed
        // by the letter A becomes \000A.
        for (const int shift : {6, 3, 0}) format += static_cast<char>('0' + ((byte >> shift) & 7));
      }
    }
    return format;
  }

#ifndef _WIN32
  // Runs a bash command line (for its process substitution), with the tool as $CLI.
  Outcome runBash(const std::string& commandLine) {
    // std::system hands the line to sh, which need not know process substitution, so bash gets the
    // whole command as one quoted argument. The redirections stand outside that argument and catch
    // the output of everything bash starts.
    const std::string command = "CLI=" + quoted(PENNARIL_CLI) + " bash -c " + quoted(commandLine) +
                                " >" + quoted(dir.path("out.txt")) + " 2>" +
                                quoted(dir.path("err.txt"));
    const int status = std::system(command.c_str());
    // A shell ended by a signal has no exit code, so it is given as -1, which matches no code the
    // tests expect.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, readBytes(dir.path("out.txt")),
            readBytes(dir.path("err.txt"))};
  }
#endif
};

// The first line of a command's help and the lines that continue it.
Lines usageOf(const std::string& help) {
  Lines usage;
  std::istringstream lines(help);
  std::string line;
  // The first line is taken whatever it holds. After it, only lines indented by at least three
  // spaces count as continued usage, and the first other line ends the loop.
  while (std::getline(lines, line) && (usage.empty() || line.starts_with("   "))) {
    usage.push_back(line);
  }
  return usage;
}

TEST_F(CliReadingLimitsTest, TheToolsHelpShowsEveryCommandsWholeUsage) {
  const Outcome tool = run({"--help"});
  ASSERT_EQ(tool.exitCode, 0);
  for (const char* command :
       {"missions", "list", "set", "add", "delete", "renumber", "import", "new", "map", "check"}) {
    const Outcome help = run({command, "--help"});
    for (const std::string& line : usageOf(help.out)) {
      // The two spaces before and the line break after make this a match up to the line's end, so
      // a usage line cut short or continued differently in the tool's help fails.
      EXPECT_NE(tool.out.find("  " + line + "\n"), std::string::npos) << command << ": " << line;
    }
  }
  for (const char* part : {"(-o OUT | --in-place) [--raw]", "--background IMAGE", "--calibrate",
                           "[--embed]]", "[--raw] [--allow-empty]"}) {
    EXPECT_NE(tool.out.find(part), std::string::npos) << part;
  }
}

TEST_F(CliReadingLimitsTest, ACsvRowOfTooManyFieldsOrBytesIsRefusedAndNothingWritten) {
  const std::string path = script();
  const std::string before = readBytes(path);
  const struct {
    std::string row;
    std::string message;
  } cases[] = {
      // At the limit the row is read, and found not to fit the header.
      {std::string(999, ','), "3:1: the row has 1000 fields, the header 3"},
      {std::string(1000, ','), "line 3: the row has more than 1000 fields"},
      {"1,2,\"" + std::string(std::size_t{1} << 20, '5') + "\"",
       "line 3: the row is longer than 1 MiB"},
      {std::string(50'000'000, ','), "line 3: the row has more than 1000 fields"},
  };
  for (const auto& c : cases) {
    test::writeBytes(dir.path("long.csv"), "x,y,z\n1,2,3\n" + c.row + "\n");
    const Outcome r =
        run({"import", path, "-m", "3", "--from", dir.path("long.csv"), "--in-place"});
    EXPECT_EQ(r.exitCode, 3) << c.message;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err.substr(0, 300);
    EXPECT_EQ(readBytes(path), before);
  }
  // A quoted line break inside a long row does not end it.
  test::writeBytes(dir.path("long.csv"), "x,y,z\n1,2,\"" + std::string(600'000, '5') + "\n" +
                                             std::string(600'000, '5') + "\"\n");
  const Outcome r = run({"import", path, "-m", "3", "--from", dir.path("long.csv"), "--in-place"});
  EXPECT_NE(r.err.find("line 2: the row is longer than 1 MiB"), std::string::npos) << r.err;
}

TEST_F(CliReadingLimitsTest, TheLongestLegalNamesAreWrittenAndReplaced) {
  const std::string source = script();
  // The last two names are 255 bytes long, the usual limit for one file name on Linux: 251 + 4,
  // and 2 + 249 + 4, where the first two bytes are one Cyrillic letter. Nothing could be appended
  // to such a name, even for a short time.
  for (const std::string& name : {std::string(238, 'n'), std::string(251, 'n') + ".txt",
                                  std::string("\xd0\xb6") + std::string(249, 'a') + ".txt"}) {
    SCOPED_TRACE(name.size());
    const std::string target = dir.path(name);
    const Outcome written =
        run({"set", source, "-m", "3", "-c", "2", "--x", "-12,5", "-o", target});
    ASSERT_EQ(written.exitCode, 0) << written.err;
    // The three writes cover a new file, a replacement in place and -o onto an existing file. They
    // use different values, so the listing shows which write took effect.
    const Outcome replaced = run({"set", target, "-m", "3", "-c", "2", "--x", "7", "--in-place"});
    ASSERT_EQ(replaced.exitCode, 0) << replaced.err;
    EXPECT_EQ(listedX(target), "7");
    const Outcome again = run({"set", source, "-m", "3", "-c", "2", "--x", "8", "-o", target});
    ASSERT_EQ(again.exitCode, 0) << again.err;
    EXPECT_EQ(listedX(target), "8");
    // The next name must start without a file, and the folder listing after the loop must find
    // nothing but the three fixed files.
    fs::remove(pathFromUtf8(target));
  }
  // A helper file left behind by any of the writes would show up here as an extra entry.
  EXPECT_EQ(dir.entries(), (std::vector<std::string>{"err.txt", "out.txt", "script.txt"}));
}

// A file named relative to the current folder is replaced where it lies.
TEST_F(CliReadingLimitsTest, ANameRelativeToTheCurrentFolderIsReplacedInPlace) {
#ifdef _WIN32
  const std::string here = ".\\", up = "..\\";
#else
  const std::string here = "./", up = "../";
#endif
  const std::string source = script();
  fs::create_directory(pathFromUtf8(dir.path("sub")));
  const struct {
    std::string folder, name, output;
  } cases[] = {
      {"", "script.txt", "edited.txt"},
      {"", here + "script.txt", here + "edited.txt"},
      {"sub", up + "script.txt", up + "edited.txt"},
      {"sub", dir.path("script.txt"), dir.path("edited.txt")},
  };
  const fs::path before = fs::current_path();
  int value = 1;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The current folder belongs to the whole test process and is inherited by the commands it
    // starts. No ASSERT may stand between here and the line that restores it, since an early
    // return would leave later tests in the wrong folder.
    fs::current_path(pathFromUtf8(dir.path(c.folder)));
    // The value rises before its first use, so the first case writes 2 in place and then 2,5 to
    // the copy, and the last one 5 and 5,5. A result left over from an earlier case therefore
    // cannot pass.
    const Outcome inPlace =
        run({"set", c.name, "-m", "3", "-c", "2", "--x", std::to_string(++value), "--in-place"});
    // Onto an existing file, which the first -o of each case finds there.
    test::writeBytes(output(), "old");
    const Outcome copied = run(
        {"set", c.name, "-m", "3", "-c", "2", "--x", std::to_string(value) + ",5", "-o", c.output});
    fs::current_path(before);
    EXPECT_EQ(inPlace.exitCode, 0) << inPlace.err;
    EXPECT_EQ(copied.exitCode, 0) << copied.err;
    EXPECT_EQ(listedX(source), std::to_string(value));
    EXPECT_EQ(listedX(output()), std::to_string(value) + ",5");
  }
  EXPECT_EQ(dir.entries(),
            (std::vector<std::string>{"edited.txt", "err.txt", "out.txt", "script.txt", "sub"}));
  // The runs started from sub name files outside it, so anything found here was wrongly put in the
  // current folder instead of beside the target.
  EXPECT_TRUE(fs::is_empty(pathFromUtf8(dir.path("sub"))));
}

TEST_F(CliReadingLimitsTest, AnErrorAboutThePictureNamesThePictureOnly) {
  const std::string path = script();
  test::writeBytes(dir.path("notes.txt"), "no picture");
  const struct {
    std::string picture, message;
  } cases[] = {
      {dir.path("notes.txt"), dir.path("notes.txt") +
                                  ": the background is no PNG or JPEG picture whose size can be "
                                  "read"},
      {dir.path("gone.png"), "Cannot open file \"" + dir.path("gone.png") + "\". "},
  };
  for (const auto& c : cases) {
    const Outcome r = run({"map", path, "-m", "1", "-o", "-", "--background", c.picture});
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_TRUE(r.err.starts_with("pennaril-cli: " + c.message)) << r.err;
    // The script is read by the same command, so its name could slip into the message and send the
    // user to the wrong file.
    EXPECT_EQ(r.err.find("script.txt"), std::string::npos) << r.err;
  }
}

TEST_F(CliReadingLimitsTest, APictureIsLinkedFromTheSvgsFolderOrByAnAbsoluteUri) {
  const std::string path = script();
  // The space in the name makes the link need escaping, so it must appear as %20 in the SVG.
  const std::string picture = dir.path("world map.png");
  test::writeBytes(picture, pngHeader(64, 32));
  fs::create_directory(pathFromUtf8(dir.path("sub")));
  const Outcome beside =
      run({"map", path, "-m", "1", "-o", dir.path("sub/r.svg"), "--background", picture});
  ASSERT_EQ(beside.exitCode, 0) << beside.err;
  // Standard output has no folder that a relative link could start from, so this picture has to be
  // linked by its absolute URI.
  const Outcome piped = run({"map", path, "-m", "1", "-o", "-", "--background", picture});
  ASSERT_EQ(piped.exitCode, 0) << piped.err;
  test::writeBytes(dir.path("piped.svg"), piped.out);
#ifdef _WIN32
  const std::string svg = readBytes(dir.path("sub/r.svg"));
  EXPECT_NE(svg.find("href=\"../world%20map.png\""), std::string::npos) << svg;
  EXPECT_NE(piped.out.find("href=\"file:///"), std::string::npos) << piped.out;
#else
  // Python's parser reads the link, and resolves it as a browser does.
  const std::string tool = std::string(PENNARIL_CLI_TEST_TOOLS) + "/picture_link.py";
  for (const auto& [svg, link] :
       {std::pair<std::string, std::string>{dir.path("sub/r.svg"), "../world%20map.png"},
        {dir.path("piped.svg"), "file://" + dir.path("world%20map.png")}}) {
    const int status = std::system(
        ("python3 " + quoted(tool) + " " + quoted(svg) + " >" + quoted(dir.path("link.txt")))
            .c_str());
    ASSERT_EQ(status, 0) << svg;
    // The script prints the link as written and then the path it leads to. The second line has the
    // plain space again, which shows that the escaped link still finds the picture.
    EXPECT_EQ(readBytes(dir.path("link.txt")), link + "\n" + picture + "\n");
  }
#endif
}

#ifdef _WIN32

// Whether every LF of `text` follows a CR, and no CR stands doubled.
bool endsEveryLineWithCrLf(const std::string& text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    // An LF at the very start has nothing before it and counts as a bare one.
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) return false;
  }
  // Text that already has CR LF and is converted once more ends in CR CR LF. The loop accepts
  // that, so it is looked for here. Empty text fails, as it has no line end.
  return text.find("\r\r") == std::string::npos && text.ends_with("\r\n");
}

TEST_F(CliReadingLimitsTest, TextOutputEndsItsLinesWithCrLfAndAWholeFileStaysAsItIs) {
  const std::string path = script();
  for (const Lines& words :
       {Lines{"--help"}, Lines{"set", "--help"}, Lines{"list", path, "-m", "1"},
        Lines{"list", path, "-m", "1", "--format", "json"},
        Lines{"list", path, "-m", "1", "--format", "csv"}, Lines{"missions", path},
        Lines{"version"}}) {
    SCOPED_TRACE(words[0]);
    EXPECT_EQ(run(words).exitCode, 0);
    EXPECT_TRUE(endsEveryLineWithCrLf(readBytes(dir.path("out.txt"))))
        << readBytes(dir.path("out.txt"));
  }
  EXPECT_EQ(run({"list", dir.path("gone.txt"), "-m", "1"}).exitCode, 3);
  EXPECT_TRUE(endsEveryLineWithCrLf(readBytes(dir.path("err.txt"))));

  // A whole file goes out as it is written to disk: the script, and the SVG
  // picture, whose lines end with LF alone.
  for (const Lines& words :
       {Lines{"renumber", path, "-m", "1", "-o"}, Lines{"map", path, "-m", "1", "-o"}}) {
    SCOPED_TRACE(words[0]);
    // Both word lists end with -o, so the same command runs twice and differs only in its target,
    // a file or standard output.
    Lines toFile = words, toOutput = words;
    toFile.push_back(output());
    toOutput.push_back("-");
    ASSERT_EQ(run(toFile).exitCode, 0);
    const Outcome whole = run(toOutput);
    ASSERT_EQ(whole.exitCode, 0) << whole.err;
    EXPECT_EQ(whole.out, readBytes(output()));
  }
  // The map command ran last, so the file now holds the SVG and no longer the renumbered script.
  EXPECT_EQ(readBytes(output()).find('\r'), std::string::npos);
  EXPECT_NE(readBytes(output()).find("?>\n<svg"), std::string::npos);
}

#else

TEST_F(CliReadingLimitsTest, ADeviceIsRefusedWhereverAFileIsRead) {
  const std::string path = script();
  const std::string before = readBytes(path);
  const std::string refusal = "Cannot open file \"/dev/zero\". It is a device, not a file.\n";
  const std::vector<Lines> commands = {
      {"list", "/dev/zero", "-m", "1"},
      {"set", "/dev/zero", "-m", "1", "-c", "1", "--x", "1", "-o", output()},
      {"import", path, "-m", "1", "--from", "/dev/zero", "--in-place"},
      {"map", path, "-m", "1", "-o", "-", "--background", "/dev/zero"},
      {"map", path, "-m", "1", "-o", "-", "--background", "/dev/zero", "--embed"},
  };
  // /dev/zero never ends, so the tool has to refuse it before reading to an end. The commands
  // reach it as a script, as a table and as a picture, both linked and embedded.
  for (const Lines& words : commands) {
    const Outcome r = run(words);
    EXPECT_EQ(r.exitCode, 3) << words[0];
    EXPECT_EQ(r.err, "pennaril-cli: " + refusal) << words[0];
  }
  EXPECT_EQ(readBytes(path), before);
  EXPECT_FALSE(fs::exists(output()));
  // Here the shell opens the device and the tool only gets it as its input, so the message says
  // standard input where the others give the path.
  const Outcome input = runIn("", {"list", "-", "-m", "1"}, "<\"/dev/zero\" >/dev/null");
  EXPECT_EQ(input.exitCode, 3);
  EXPECT_EQ(input.err, "pennaril-cli: standard input: It is a device, not a file.\n");
}

TEST_F(CliReadingLimitsTest, ANamedPipeWithoutWriterReadsAsEmptyAtOnce) {
  const std::string path = script();
  const std::string pipe = dir.path("pipe");
  // Opening a pipe for reading normally waits until someone opens it for writing. Nobody does
  // here, so a tool that waited would hang this test.
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const struct {
    Lines words;
    std::string message;
  } cases[] = {
      {{"list", pipe, "-m", "1"}, "no label line"},
      {{"import", path, "-m", "1", "--from", pipe, "--in-place"}, "the file has no header row"},
      {{"map", path, "-m", "1", "-o", "-", "--background", pipe}, "no PNG or JPEG picture"},
  };
  for (const auto& c : cases) {
    const Outcome r = run(c.words);
    EXPECT_EQ(r.exitCode, 3) << c.words[0];
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
}

TEST_F(CliReadingLimitsTest, PipesAreReadUpTo64MiB) {
  const std::string path = script();
  ASSERT_EQ(run({"list", path, "-m", "3", "--format", "csv"}).exitCode, 0);
  test::writeBytes(dir.path("listed.csv"), run({"list", path, "-m", "3", "--format", "csv"}).out);
  const std::string png = quoted(printfFormat(pngHeader(64, 32)));
  // This is 67,108,865 bytes, one more than 64 MiB, the smallest input that must be refused.
  const std::string more = std::to_string((std::size_t{64} << 20) + 1);
  const struct {
    std::string commandLine;
    int exitCode;
    std::string message;
  } cases[] = {
      // A table given through a pipe, as a shell's process substitution does.
      {"\"$CLI\" import " + quoted(path) + " -m 3 --from <(cat " + quoted(dir.path("listed.csv")) +
           ") -o " + quoted(output()),
       0, ""},
      {"\"$CLI\" import " + quoted(path) + " -m 3 --from <(head -c " + more + " /dev/zero) -o " +
           quoted(output()),
       3, "It is a pipe that gives more than 64 MiB"},
      {"head -c " + more + " /dev/zero | \"$CLI\" list - -m 1", 3,
       "standard input: It is a pipe that gives more than 64 MiB"},
      // A linked picture is read as far as its header; an embedded one whole.
      {"\"$CLI\" map " + quoted(path) + " -m 1 -o - --background <(printf " + png +
           "; cat /dev/zero)",
       0, ""},
      {"\"$CLI\" map " + quoted(path) + " -m 1 -o - --embed --background <(printf " + png +
           "; cat /dev/zero)",
       3, "It is a pipe that gives more than 64 MiB"},
  };
  for (const auto& c : cases) {
    // Bash returns the exit code of the tool in these lines: it is the last command of the
    // pipeline, and commands inside a process substitution do not count. The endless cat can
    // therefore be cut off without changing the result.
    const Outcome r = runBash(c.commandLine);
    EXPECT_EQ(r.exitCode, c.exitCode) << c.commandLine << "\n" << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
  // The first case wrote this file from the script's own listing, so X must be unchanged. The
  // refused import names the same file, so this also shows that it left the earlier result alone.
  EXPECT_EQ(listedX(output()), listedX(path));
}

#endif

}  // namespace
}  // namespace pennaril

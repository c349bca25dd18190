// FILE - reads standard input and -o - writes standard output: the tool in a pipe.
#include "cli_fixture.h"

namespace pennaril {
namespace {

// Runs the tool with a file fed to its standard input and its standard output caught in out.txt,
// then checks the bytes it printed. The first three tests do a job twice, with named files and
// with "-", and the named run supplies the expected bytes. The last one gives word combinations
// and input that must be refused. A piped run overwrites out.txt, so printed() has to be read
// before the next one starts.
class CliPipeTest : public CliTest {
 protected:
  // Runs the tool with standard input read from `input`.
  Outcome runWithInput(const std::string& input, const Lines& words) {
    return runIn("", words, "<" + quoted(input) + " >" + quoted(dir.path("out.txt")));
  }
  std::string printed() const { return readBytes(dir.path("out.txt")); }
};

TEST_F(CliPipeTest, EditingFromStandardInputToStandardOutputWritesTheWholeFileInItsEncoding) {
  const Lines edits[] = {
      {"set", "-m", "3", "-c", "2", "--x", "-7,5"},
      {"set", "-m", "3", "-c", "start", "--angle", "-90"},
      {"add", "-m", "1", "--x", "100", "--z", "-25,5"},
      {"delete", "-m", "3", "-c", "1", "--renumber"},
      {"renumber", "-m", "3"},
  };
  for (TextEncoding encoding : kAllEncodings) {
    const std::string path = script(encoding);
    const std::string before = readBytes(path);
    for (const Lines& words : edits) {
      // The file goes right after the command word: renumber -m 3 becomes renumber - -m 3 -o - in
      // the piped form.
      Lines toFile = words, piped = words;
      toFile.insert(toFile.begin() + 1, path);
      toFile.insert(toFile.end(), {"-o", output()});
      piped.insert(piped.begin() + 1, "-");
      piped.insert(piped.end(), {"-o", "-"});
      // The named run has to succeed first, or output() could still hold the previous edit and the
      // comparison below would use the wrong bytes.
      ASSERT_EQ(run(toFile).exitCode, 0) << words[0];
      const Outcome r = runWithInput(path, piped);
      EXPECT_EQ(r.exitCode, 0) << r.err;
      EXPECT_EQ(r.err, "");
      EXPECT_TRUE(printed() == readBytes(output())) << words[0] << " " << encodingName(encoding);
      // Renumbering records already in order changes nothing.
      EXPECT_TRUE(printed() != before || words[0] == "renumber") << words[0];
    }
    EXPECT_EQ(readBytes(path), before);
  }
  EXPECT_FALSE(fs::exists(dir.path("-")));
}

TEST_F(CliPipeTest, ReadingCommandsTakeStandardInput) {
  const std::string path = script(TextEncoding::Utf16LE);
  const Lines commands[] = {
      {"list", "?", "-m", "2", "--format", "json"},
      {"missions", "?"},
      {"check", "?"},
  };
  for (const Lines& words : commands) {
    Lines named = words, piped = words;
    named[1] = path;
    piped[1] = "-";
    const Outcome fromFile = run(named);
    const Outcome fromInput = runWithInput(path, piped);
    EXPECT_EQ(fromInput.exitCode, fromFile.exitCode) << words[0];
    EXPECT_EQ(printed(), fromFile.out) << words[0];
  }
  // check names standard input where it would name the file.
  Lines damaged = tenMissionScript();
  // Label 3375 belongs to the fourth mission. With the label gone there is no line to point at, so
  // the report runs straight from the dash to the mission.
  damaged.erase(std::find(damaged.begin(), damaged.end(), ":Label3375"));
  test::writeBytes(dir.path("damaged.txt"), joinLines(damaged));
  const Outcome r = runWithInput(dir.path("damaged.txt"), {"check", "-"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(printed().starts_with("-: mission Docking: no label line")) << printed();
}

TEST_F(CliPipeTest, NewAndImportUseTheStandardStreams) {
  EXPECT_EQ(run({"new", "-m", "10", "-o", output()}).exitCode, 0);
  const Outcome created = runWithInput(script(), {"new", "-m", "10", "-o", "-"});
  EXPECT_EQ(created.exitCode, 0) << created.err;
  EXPECT_EQ(printed(), readBytes(output()));

  const std::string path = script();
  const Outcome csv = run({"list", path, "-m", "2", "--format", "csv"});
  const Outcome json = run({"list", path, "-m", "2", "--format", "json"});
  for (const std::string& table : {csv.out, json.out}) {
    test::writeBytes(dir.path("table"), table);
    // A named table is read by its extension: the bare name suits the CSV text, while the JSON
    // text fails with 3 and is run again as table.json to give output() its expected bytes.
    ASSERT_EQ(
        run({"import", path, "-m", "3", "--from", dir.path("table"), "-o", output()}).exitCode,
        table == csv.out ? 0 : 3)
        << "a table without .json is read as CSV";
    if (table == json.out) {
      test::writeBytes(dir.path("table.json"), table);
      ASSERT_EQ(run({"import", path, "-m", "3", "--from", dir.path("table.json"), "-o", output()})
                    .exitCode,
                0);
    }
    // Standard input has no extension, yet both tables must be accepted here, so the format has to
    // come from the content.
    const Outcome r =
        runWithInput(dir.path("table"), {"import", path, "-m", "3", "--from", "-", "-o", "-"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(printed(), readBytes(output()));
  }
}

TEST_F(CliPipeTest, StandardInputIsNoPathToReplace) {
  const std::string path = script();
  // An in-place save needs a path to replace, and one stream cannot supply both script and table;
  // these are usage errors, exit code 2, with nothing printed.
  const struct {
    Lines words;
    std::string message;
  } cases[] = {
      {{"set", "-", "-m", "1", "-c", "1", "--x", "1", "--in-place"}, "--in-place"},
      {{"renumber", "-", "-m", "1", "--in-place"}, "--in-place"},
      {{"import", "-", "-m", "1", "--from", "-", "-o", "-"}, "both be standard input"},
  };
  for (const auto& c : cases) {
    const Outcome r = runWithInput(path, c.words);
    EXPECT_EQ(r.exitCode, 2) << c.message;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(printed(), "");
  }
  // A script on standard input that cannot be read names standard input.
  test::writeBytes(dir.path("odd.txt"), std::string("\xFF\xFE"
                                                    "a",
                                                    3));
  // The three bytes are the UTF-16LE mark FF FE and half a code unit. The literal is split because
  // "a" would otherwise be read as a further hex digit of \xFE.
  const Outcome odd = runWithInput(dir.path("odd.txt"), {"list", "-", "-m", "1"});
  EXPECT_EQ(odd.exitCode, 3);
  EXPECT_TRUE(odd.err.starts_with("pennaril-cli: Cannot open file \"standard input\"")) << odd.err;
}

}  // namespace
}  // namespace pennaril

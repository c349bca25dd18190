// Tables as spreadsheets and jq write them: decimal points, semicolons and
// tabs, numbers in JSON, and every value that cannot be taken reported at once.
#include "cli_fixture.h"

namespace pennaril {
namespace {

// The tests differ mainly in the table they pass in. The result of a run stays in output() for the
// test to read, so a test that imports more than once has to read or remove it in between.
class CliImportTest : public CliTest {
 protected:
  // Imports `table` (written to a file `name`) into mission 3 of the sample
  // script, to edited.txt.
  Outcome importTable(const std::string& name, const std::string& table, const Lines& more = {}) {
    test::writeBytes(dir.path(name), table);
    Lines words = {"import", script(), "-m", "3", "--from", dir.path(name), "-o", output()};
    // Further options such as --raw go behind the fixed words, so a test can add to the command
    // but not replace its target.
    words.insert(words.end(), more.begin(), more.end());
    return run(words);
  }
};

TEST_F(CliImportTest, SemicolonTabAndDecimalPointTablesGiveTheSameFileAsTheCommaTable) {
  // The reference table separates fields with commas, so its decimal commas need quotes. The empty
  // angle at the end of each row is accepted.
  const Outcome comma = importTable("comma.csv",
                                    "entry,record,x,y,z,angle\r\n"
                                    "1,0,\"-12,5\",7,\"0,25\",\r\n"
                                    "2,1,3,\"-4,75\",100,\r\n");
  ASSERT_EQ(comma.exitCode, 0) << comma.err;
  // These bytes are read now because the imports below write to the same file.
  const std::string expected = readBytes(output());
  // Each table says the same in another form. Semicolons and tabs need no quotes around -12,5, the
  // entry, record and angle columns may be left out, and columns may stand in any order. The note
  // column is passed over, and the comma in its a,b does not split a field when semicolons
  // separate.
  const struct {
    const char* name;
    std::string table;
  } tables[] = {
      {"semicolon.csv", "entry;record;x;y;z;angle\r\n1;0;-12,5;7;0,25;\r\n2;1;3;-4,75;100;\r\n"},
      {"tab.csv", "entry\trecord\tx\ty\tz\tangle\n1\t0\t-12,5\t7\t0,25\t\n2\t1\t3\t-4,75\t100\t\n"},
      {"point.csv", "x,y,z\n-12.5,7,0.25\n3,-4.75,100\n"},
      {"semicolon-point.csv", "z;note;y;x\r\n0.25;a,b;7;-12.5\r\n100;;-4.75;3\r\n"},
      {"point.json",
       "{\"checkpoints\": [{\"x\": -12.5, \"y\": 7, \"z\": 0.25}, {\"x\": 3, \"y\": -4.75, "
       "\"z\": 100}]}"},
  };
  for (const auto& t : tables) {
    // Without this, an import that wrote nothing would leave the earlier file in place and pass
    // the comparison.
    fs::remove(output());
    const Outcome r = importTable(t.name, t.table);
    EXPECT_EQ(r.exitCode, 0) << t.name << ": " << r.err;
    // The comparison is made inside EXPECT_TRUE, so a failure names the table without printing two
    // whole scripts.
    EXPECT_TRUE(readBytes(output()) == expected) << t.name;
  }
  // --raw writes the point as it stands.
  const Outcome raw = importTable("point.csv", "x,y,z\n-12.5,7,0.25\n", {"--raw"});
  EXPECT_EQ(raw.exitCode, 0) << raw.err;
  const Outcome listed = run({"list", output(), "-m", "3", "--format", "csv"});
  // With --raw the value stays -12.5, and needs no quotes in the CSV. Without it the same table
  // gave -12,5, as the equal files above show.
  EXPECT_NE(listed.out.find("\r\n1,0,-12.5,7,0.25,,"), std::string::npos) << listed.out;
}

TEST_F(CliImportTest, EveryRefusedCellIsReportedAtItsRowAndColumnBeforeAnythingIsWritten) {
  const Outcome csv = importTable("bad.csv",
                                  "entry;record;x;y;z;angle\n"
                                  "1;0;1.5;abc;2;\n"
                                  "2;1;\"multi\nline\";3;1-;\n"
                                  "3;2;4\n"
                                  "4;3;5;6;;\n");
  EXPECT_EQ(csv.exitCode, 3);
  // The row with the wrong number of fields is reported first, ahead of cells that stand above it;
  // the cells then follow in file order. A cell behind the line break is still placed at the line
  // where its row starts, hence 3:5 for 1-.
  EXPECT_EQ(csv.err,
            "pennaril-cli: " + dir.path("bad.csv") + ":5:1: the row has 3 fields, the header 6\n" +
                "pennaril-cli: " + dir.path("bad.csv") +
                ":2:4: y \"abc\" cannot be typed into the field (digits, commas and a leading "
                "minus sign; --raw writes it as it stands)\n" +
                "pennaril-cli: " + dir.path("bad.csv") +
                ":3:3: x \"multi\\x0Aline\" holds a line break or another control character, "
                "which no value can hold\n" +
                "pennaril-cli: " + dir.path("bad.csv") +
                ":3:5: z \"1-\" cannot be typed into the field (digits, commas and a leading minus "
                "sign; --raw writes it as it stands)\n" +
                "pennaril-cli: " + dir.path("bad.csv") + ":6:5: z \"\" holds no digit.\n");
  EXPECT_FALSE(fs::exists(output()));

  const Outcome json =
      importTable("bad.json",
                  "{\"checkpoints\": [{\"x\": \"1\", \"y\": true, \"z\": 2}, 7, "
                  "{\"x\": null, \"y\": null, \"y_text\": \"-3\", \"z\": \"a\"}]}");
  // The second checkpoint is the bare number 7, and is reported once for each of x, y and z. The
  // third has a null y with a y_text of -3, which is accepted, so only its x and z are reported.
  EXPECT_EQ(json.exitCode, 3);
  const std::string file = dir.path("bad.json");
  EXPECT_EQ(json.err, "pennaril-cli: " + file + ":1:y: \"y\" is no number or string\n" +
                          "pennaril-cli: " + file + ":2:x: the checkpoint is no object\n" +
                          "pennaril-cli: " + file + ":2:y: the checkpoint is no object\n" +
                          "pennaril-cli: " + file + ":2:z: the checkpoint is no object\n" +
                          "pennaril-cli: " + file +
                          ":3:x: \"x\" is null and there is no string \"x_text\"\n" +
                          "pennaril-cli: " + file +
                          ":3:z: z \"a\" cannot be typed into the field (digits, commas and a "
                          "leading minus sign; --raw writes it as it stands)\n");
  EXPECT_FALSE(fs::exists(output()));
}

TEST_F(CliImportTest, AValueWithMoreThanOneDecimalSignOrADigitlessSideIsRefused) {
  const std::string before = readBytes(script());
  // Semicolons separate the fields here, so each comma belongs to a value. The 7 is the only good
  // cell among the six.
  const Outcome csv = importTable("commas.csv",
                                  "x;y;z\n"
                                  "\"1,2,3\";1.5.2;7\n"
                                  "1,;,5;-.5\n");
  EXPECT_EQ(csv.exitCode, 3);
  const std::string file = "pennaril-cli: " + dir.path("commas.csv");
  // The text starts with the closing quote of the value, because only the value in front of it
  // changes.
  const std::string rule =
      "\" is no number (digits with at most one decimal comma between them and a leading minus "
      "sign; --raw writes it as it stands)";
  // Two refusals are told apart. 1,2,3 and 1, and ,5 hold only characters the field takes but form
  // no number. A point is turned into a comma only when it is single and has digits on both sides,
  // so 1.5.2 and -.5 keep theirs and fail on the character itself.
  EXPECT_EQ(csv.err, file + ":2:1: x \"1,2,3" + rule + "\n" + file +
                         ":2:2: y \"1.5.2\" cannot be " +
                         "typed into the field (digits, commas and a leading minus sign; --raw " +
                         "writes it as it stands)\n" + file + ":3:1: x \"1," + rule + "\n" + file +
                         ":3:2: y \",5" + rule + "\n" + file + ":3:3: z \"-.5\" cannot be typed " +
                         "into the field (digits, commas and a leading minus sign; --raw writes " +
                         "it as it stands)\n");
  EXPECT_FALSE(fs::exists(output()));
  EXPECT_EQ(readBytes(script()), before);
}

TEST_F(CliImportTest, JsonNumbersReadAsNumbersAndEditedNumbersAreTaken) {
  const Outcome listed = run({"list", script(), "-m", "3", "--format", "json"});
  ASSERT_EQ(listed.exitCode, 0) << listed.err;
  test::writeBytes(dir.path("listed.json"), listed.out);
#ifndef _WIN32  // Python's json module, where the system has it
  // Python's json module reads the values as numbers, and the texts beside them.
  const std::string python =
      "import json,sys; d=json.load(open(sys.argv[1])); c=d['checkpoints']; "
      "assert c[0]['x']==-0.5 and isinstance(c[0]['x'],float), c[0]; "
      "assert c[0]['x_text']=='-00,5'; assert c[1]['y']+c[1]['z']==23; "
      "assert d['start']['y']==20.25 and d['start']['angle']==25; print('ok')";
  // The script's own output is thrown away; only the exit status counts, and a failed assert makes
  // it nonzero.
  const int status = std::system(
      ("python3 -c " + quoted(python) + " " + quoted(dir.path("listed.json")) + " >/dev/null")
          .c_str());
  EXPECT_EQ(status, 0);
#endif

  // A number edited (as jq would) is taken with a decimal comma; its text
  // is taken when it still reads as the same number; null takes the text.
  const Outcome r = importTable(
      "edited.json",
      "{\"checkpoints\": [{\"x\": -1.25, \"x_text\": \"-00,5\", \"y\": 1.0, \"y_text\": \"01\", "
      "\"z\": null, \"z_text\": \"7,0\"}, {\"x\": 1.5e2, \"y\": -2E-1, \"z\": 0}]}");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  const Outcome after = run({"list", output(), "-m", "3", "--format", "csv"});
  // For x the number -1.25 no longer agrees with the text -00,5, so the number wins and is written
  // as -1,25. For y the text 01 still reads as 1.0 and is kept with its zero. For z the number is
  // null, so the text 7,0 is used.
  EXPECT_NE(after.out.find("\r\n1,0,\"-1,25\",01,\"7,0\",,"), std::string::npos) << after.out;
  // Exponents are written out: 1.5e2 becomes 150 and -2E-1 becomes -0,2, since the field has no
  // place for an E. This checkpoint has no texts beside its numbers.
  EXPECT_NE(after.out.find("\r\n2,1,150,\"-0,2\",0,,"), std::string::npos) << after.out;
}

}  // namespace
}  // namespace pennaril

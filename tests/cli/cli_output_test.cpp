// Every output read back by a strict parser (Python's json, csv and
// xml.etree): numbers too large for a place on the map, inf and NaN, and
// characters XML cannot hold never reach a table or a picture.
#include "cli_fixture.h"

namespace pennaril {
namespace {

using namespace std::string_literals;

class CliOutputTest : public CliTest {
 protected:
  // `file` read as `kind` (json, csv or svg) by tools/read_output.py, as ASCII JSON.
  std::string parsed(const std::string& kind, const std::string& file) {
    const int exitCode = test::runProcess(
        "python3", {std::string(PENNARIL_CLI_TEST_TOOLS) + "/read_output.py", kind, file},
        dir.path("parsed.txt"), dir.path("parse-error.txt"));
    EXPECT_EQ(exitCode, 0) << readBytes(dir.path("parse-error.txt"));
    return readBytes(dir.path("parse-error.txt")).empty() ? readBytes(dir.path("parsed.txt")) : "";
  }

  // Runs the command, its standard output kept in `name`, and parses that as `kind`.
  std::string outputParsed(const Lines& words, const std::string& kind, const std::string& name) {
    const Outcome r = run(words);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    test::writeBytes(dir.path(name), r.out);
    return parsed(kind, dir.path(name));
  }

  std::string sample() {
    const std::string path = dir.path("s.txt");
    test::writeBytes(path, readBytes(std::string(PENNARIL_EXAMPLES_DIR) + "/ten-missions.txt"));
    return path;
  }

  // The number of times `part` stands in `text`.
  static int count(const std::string& text, const std::string& part) {
    int found = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++found;
    return found;
  }

  // The list (a CSV row, an SVG element) in `parsedText` that begins with `start`.
  static std::string listFrom(const std::string& parsedText, const std::string& start) {
    const auto at = parsedText.find(start);
    if (at == std::string::npos) return "(none)";
    return parsedText.substr(at, parsedText.find(']', at) - at + 1);
  }
};

TEST_F(CliOutputTest, AValueTooLargeLeavesItsEntryUnplacedInJsonCsvAndSvg) {
  const std::string huge = "1" + std::string(80, '0');
  const Outcome set =
      run({"set", sample(), "-m", "1", "-c", "1", "--x", huge, "-o", dir.path("h.txt")});
  ASSERT_EQ(set.exitCode, 0) << set.err;
  const std::string edited = dir.path("h.txt");

  const std::string json =
      outputParsed({"list", edited, "-m", "1", "--format", "json"}, "json", "h.json");
  // Checkpoint 1 has no leg and no number, its text kept; the next leg runs from Start.
  EXPECT_NE(json.find("{\"entry\": 1, \"leg\": null, \"record\": "), std::string::npos) << json;
  EXPECT_NE(json.find("\"x\": null, \"x_text\": \"" + huge + "\""), std::string::npos) << json;
  EXPECT_EQ(count(json, "\"leg\": null"), 1) << json;
  EXPECT_EQ(json.find("\"total\": null"), std::string::npos) << json;

  const std::string csv =
      outputParsed({"list", edited, "-m", "1", "--format", "csv"}, "csv", "h.csv");
  const std::string row = listFrom(csv, "[\"1\", ");
  EXPECT_NE(row.find("\"" + huge + "\""), std::string::npos) << csv;
  EXPECT_TRUE(row.ends_with(", \"\"]")) << row;  // no leg

  const std::string svg = outputParsed({"map", edited, "-m", "1", "-o", "-"}, "svg", "h.svg");
  EXPECT_NE(svg.find("[\"circle\", {\"class\": \"unplaced\", \"data-entry\": \"1\", "
                     "\"data-problem\": \"too large\""),
            std::string::npos)
      << svg;
  EXPECT_EQ(count(svg, "\"class\": \"unplaced\""), 1) << svg;
}

TEST_F(CliOutputTest, NoInfinityOrNanInTablesOrPictures) {
  // A JSON number beyond the largest comes in as its digits.
  test::writeBytes(dir.path("big.json"), R"({"checkpoints":[{"x":1e300,"y":1,"z":1},)"
                                         R"({"x":2,"y":1,"z":1}]})");
  const Outcome imported =
      run({"import", sample(), "-m", "1", "--from", dir.path("big.json"), "-o", dir.path("i.txt")});
  ASSERT_EQ(imported.exitCode, 0) << imported.err;
  const std::string edited = dir.path("i.txt");

  const std::string json =
      outputParsed({"list", edited, "-m", "1", "--format", "json"}, "json", "i.json");
  EXPECT_NE(json.find("{\"entry\": 1, \"leg\": null, "), std::string::npos) << json;
  // The digits of the double nearest 1e300, no number by the rule of values.
  EXPECT_NE(json.find("\"x\": null, \"x_text\": \"1000000000000000052504760255204420248704"),
            std::string::npos)
      << json;
  EXPECT_EQ(json.find("\"total\": null"), std::string::npos) << json;

  // A world picture under it: its transform is finite too.
  const std::string png = dir.path("world.png");
  std::string header("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x10\0\0\0\x08\x08\x02\0\0\0"s);
  test::writeBytes(png, header);
  const std::string svg =
      outputParsed({"map", edited, "-m", "1", "--background", png, "--calibrate",
                    "-1000000000;1000000000;0;0;1000000000;"
                    "-1000000000;0,001;0,001",
                    "-o", "-"},
                   "svg", "i.svg");
  EXPECT_NE(svg.find("\"data-problem\": \"too large\""), std::string::npos) << svg;
  EXPECT_NE(svg.find("[\"image\", {"), std::string::npos) << svg;
}

TEST_F(CliOutputTest, ACalibrationOutOfRangeIsRefusedNamingTheNumber) {
  const std::string png = dir.path("world.png");
  test::writeBytes(png, "\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x10\0\0\0\x08\x08\x02\0\0\0"s);
  const std::string huge = "1" + std::string(400, '0');
  const struct {
    std::string calibration, message;
  } cases[] = {
      {"5;0;0;0;" + huge + ";1;1;1", "the number \"" + huge + "\" is out of range"},
      {"5;0;0;0;5;1;1;-1000000000,5", "the number \"-1000000000,5\" is out of range"},
      // Points a tiny fraction of a pixel apart give a scale beyond the doubles.
      {"-1000000000;-1000000000;0;0;1000000000;1000000000;0," + std::string(299, '0') + "1;1",
       "too close together"},
  };
  for (const auto& c : cases) {
    const Outcome r = run({"map", sample(), "-m", "1", "--background", png, "--calibrate",
                           c.calibration, "-o", dir.path("c.svg")});
    EXPECT_EQ(r.exitCode, 2) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(dir.path("c.svg")));
  }
}

TEST_F(CliOutputTest, CharactersXmlCannotHoldAreWrittenAsReplacementCharacters) {
  // Mission 2's Start holds control characters in X; its checkpoint 1 a
  // byte that is no UTF-8 (or, in UTF-16, a lone surrogate) in Y.
  const auto scriptWith = [&](const std::string& y) {
    const auto parts = tenMissionParts(1);
    std::vector<test::Record> records = parts.records;
    records[0].at = {"1", y, "3"};
    return joinLines(withMissionBlock(tenMissionScript(), 1,
                                      missionBlock(73,
                                                   {"6\x01\x0c\x7f"
                                                    "8",
                                                    "2", "3"},
                                                   parts.angle, records)));
  };
  std::string utf16 = fileBytes(TextEncoding::Utf16LE, scriptWith("4~5"));
  ASSERT_EQ(count(utf16, "~\0"s), 1);
  utf16.replace(utf16.find("~\0"s), 2, "\x00\xD8"s);  // U+D800 alone
  const struct {
    std::string name, bytes, y;
  } files[] = {
      {"utf8.txt",
       "\xEF\xBB\xBF" + scriptWith("4\xff"
                                   "5"),
       "4\\udcff5"},
      {"utf16.txt", utf16, "4\\ud8005"},
  };
  for (const auto& f : files) {
    SCOPED_TRACE(f.name);
    const std::string path = dir.path(f.name);
    test::writeBytes(path, f.bytes);
    const std::string svg = outputParsed({"map", path, "-m", "2", "-o", "-"}, "svg", "2.svg");
    // Start's X is no number, its text as XML can hold it; the odd character too.
    EXPECT_NE(svg.find("\"data-entry\": \"0\", \"data-problem\": \"no number\", "
                       "\"data-x\": \"6\\ufffd\\ufffd\\ufffd8\", \"data-y\": \"2\""),
              std::string::npos)
        << svg;
    EXPECT_NE(svg.find("\"data-entry\": \"1\", \"data-problem\": \"no number\", "
                       "\"data-x\": \"1\", \"data-y\": \"4\\ufffd5\""),
              std::string::npos)
        << svg;

    // JSON escapes them, and they read back as they were.
    const std::string json =
        outputParsed({"list", path, "-m", "2", "--format", "json"}, "json", "2.json");
    EXPECT_NE(json.find("\"x_text\": \"6\\u0001\\f\\u007f8\""), std::string::npos) << json;
    EXPECT_NE(json.find("\"y_text\": \"" + f.y + "\""), std::string::npos) << json;
    const Outcome back = run({"import", path, "-m", "2", "--from", dir.path("2.json"), "--raw",
                              "-o", dir.path("back.txt")});
    ASSERT_EQ(back.exitCode, 0) << back.err;
    EXPECT_EQ(readBytes(dir.path("back.txt")), f.bytes);
  }
}

}  // namespace
}  // namespace pennaril

// pennaril-cli map: the route as an SVG picture that carries the values `list` prints.
#include <regex>

#include "cli_fixture.h"

namespace pennaril {
namespace {

class CliMapTest : public CliTest {
 protected:
  std::string picture() const { return dir.path("route.svg"); }

  // The fields of one CSV row; a quoted field holds commas.
  static Lines csvFields(const std::string& row) {
    Lines fields(1);
    bool quoted = false;
    for (const char c : row) {
      if (c == '"') {
        quoted = !quoted;
      } else if (c == ',' && !quoted) {
        fields.emplace_back();
      } else if (c != '\r') {
        fields.back() += c;
      }
    }
    return fields;
  }

  // The attribute `name` of every element `tag`, in order.
  static std::vector<std::string> attributes(const std::string& svg, const std::string& tag,
                                             const std::string& name) {
    std::vector<std::string> found;
    const std::regex element("<" + tag + "\\b[^>]*>");
    const std::regex attribute("\\b" + name + "=\"([^\"]*)\"");
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), element);
         it != std::sregex_iterator(); ++it) {
      const std::string text = it->str();
      std::smatch value;
      found.push_back(std::regex_search(text, value, attribute) ? value[1].str() : "(none)");
    }
    return found;
  }
};

TEST_F(CliMapTest, EveryMissionOfTheSampleGivesOneCircleForEachListEntryWithItsValues) {
  const std::string sample = std::string(PENNARIL_EXAMPLES_DIR) + "/ten-missions.txt";
  for (int mission = 1; mission <= 10; ++mission) {
    SCOPED_TRACE(mission);
    const Outcome drawn = run({"map", sample, "-m", std::to_string(mission), "-o", picture()});
    ASSERT_EQ(drawn.exitCode, 0) << drawn.err;
    const Outcome listed = run({"list", sample, "-m", std::to_string(mission), "--format", "csv"});
    ASSERT_EQ(listed.exitCode, 0) << listed.err;
    const std::string svg = readBytes(picture());

    // The rows of the CSV: entry,record,x,y,z,angle.
    std::vector<std::array<std::string, 3>> rows;
    std::istringstream lines(listed.out);
    std::string line;
    std::getline(lines, line);  // header
    while (std::getline(lines, line)) {
      const Lines fields = csvFields(line);
      ASSERT_GE(fields.size(), 5u) << line;
      rows.push_back({fields[2], fields[3], fields[4]});
    }
    EXPECT_EQ(attributes(svg, "circle", "data-x").size(), rows.size());
    const auto xs = attributes(svg, "circle", "data-x");
    const auto zs = attributes(svg, "circle", "data-z");
    const auto entries = attributes(svg, "circle", "data-entry");
    for (std::size_t k = 0; k < rows.size() && k < xs.size(); ++k) {
      EXPECT_EQ(xs[k], rows[k][0]);
      EXPECT_EQ(zs[k], rows[k][2]);
      EXPECT_EQ(entries[k], std::to_string(k));
    }
    const auto classes = attributes(svg, "circle", "class");
    ASSERT_FALSE(classes.empty());
    EXPECT_EQ(classes[0], "start");
    for (std::size_t k = 1; k < classes.size(); ++k) EXPECT_EQ(classes[k], "checkpoint");
    EXPECT_EQ(attributes(svg, "polyline", "class"), Lines{"route"});
    EXPECT_NE(svg.find("<title>" + std::string(kMissionNamesForTest[mission - 1])),
              std::string::npos);

#ifndef _WIN32  // Python's SVG parser, where the system has it
    test::writeBytes(dir.path("listed.csv"), listed.out);
    const std::string check = std::string(PENNARIL_CLI_TEST_TOOLS) + "/check_route_svg.py";
    const int status = std::system(("python3 " + quoted(check) + " " + quoted(picture()) + " " +
                                    quoted(dir.path("listed.csv")))
                                       .c_str());
    EXPECT_EQ(status, 0);
#endif
  }
}

TEST_F(CliMapTest, TheRouteRunsThroughThePlacedPointsInListOrder) {
  // Checkpoint 2's Y is no number: it is drawn nowhere and the route skips it.
  const std::vector<test::Record> records = {
      {{"0", "0", "0"}, "0"}, {{"10", "x1", "0"}, "1"}, {{"20", "-5", "0"}, "2"}};
  const std::string path =
      script(TextEncoding::Utf8, withMissionBlock(tenMissionScript(), 2, block(2, records)));
  const Outcome r = run({"map", path, "-m", "3", "--plan", "xy", "-o", "-"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const auto classes = attributes(r.out, "circle", "class");
  EXPECT_EQ(classes, (Lines{"start", "checkpoint", "unplaced", "checkpoint"}));
  EXPECT_EQ(attributes(r.out, "circle", "cx")[2], "(none)");
  EXPECT_EQ(attributes(r.out, "circle", "data-y")[2], "x1");
  const auto cx = attributes(r.out, "circle", "cx");
  const auto cy = attributes(r.out, "circle", "cy");
  const std::string points = attributes(r.out, "polyline", "points")[0];
  EXPECT_EQ(points, cx[0] + "," + cy[0] + " " + cx[1] + "," + cy[1] + " " + cx[3] + "," + cy[3]);
  // On the X–Y plan the checkpoint with Y -5 lies below the one at Y 0.
  EXPECT_GT(std::stod(cy[3]), std::stod(cy[1]));
  EXPECT_LT(std::stod(cx[1]), std::stod(cx[3]));
  EXPECT_NE(r.out.find("class=\"heading\""), std::string::npos);
  EXPECT_NE(r.out.find("class=\"finish\""), std::string::npos);
}

TEST_F(CliMapTest, PlanAndSizeChooseWhatIsDrawn) {
  const std::string path = script();
  const Outcome byDefault = run({"map", path, "-m", "5", "-o", "-"});
  ASSERT_EQ(byDefault.exitCode, 0) << byDefault.err;
  EXPECT_NE(byDefault.out.find("width=\"800\" height=\"600\""), std::string::npos);
  const Outcome chosen =
      run({"map", path, "-m", "5", "--plan", "yz", "--size", "1200x900", "-o", picture()});
  ASSERT_EQ(chosen.exitCode, 0) << chosen.err;
  const std::string svg = readBytes(picture());
  EXPECT_NE(svg.find("data-plan=\"yz\""), std::string::npos);
  EXPECT_NE(svg.find("viewBox=\"0 0 1200 900\""), std::string::npos);
  for (const std::string& x : attributes(svg, "circle", "cx")) {
    EXPECT_GE(std::stod(x), 0);
    EXPECT_LE(std::stod(x), 1200);
  }
}

TEST_F(CliMapTest, WrongOptionsAreUsageErrors) {
  const std::string path = script();
  const struct {
    Lines words;
    std::string message;
  } cases[] = {
      {{"map", path, "-m", "1", "--plan", "xw", "-o", "-"}, "no plan \"xw\""},
      {{"map", path, "-m", "1", "--size", "800", "-o", "-"}, "no size \"800\""},
      {{"map", path, "-m", "1", "--size", "0x600", "-o", "-"}, "no size"},
      {{"map", path, "-m", "1", "--size", "800x-6", "-o", "-"}, "no size"},
      {{"map", path, "-m", "1"}, "-o OUT.svg is missing"},
      {{"map", path, "-o", "-"}, "-m MISSION is missing"},
  };
  for (const auto& c : cases) {
    const Outcome r = run(c.words);
    EXPECT_EQ(r.exitCode, 2) << c.message;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
  EXPECT_FALSE(fs::exists(picture()));
}

}  // namespace
}  // namespace pennaril

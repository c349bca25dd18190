// pennaril-cli map: the route as an SVG picture that carries the values `list` prints.
#include <algorithm>
#include <map>
#include <regex>

#include "cli_fixture.h"

namespace pennaril {
namespace {

// The picture is read here with regular expressions, so these checks also run where there is no
// Python. Both helpers return plain text, which lets a test compare coordinates exactly as they
// were written, commas and leading zeros included.
class CliMapTest : public CliTest {
 protected:
  std::string picture() const { return dir.path("route.svg"); }

  // The fields of one CSV row; a quoted field holds commas.
  static Lines csvFields(const std::string& row) {
    // There is one field from the start, so a row without a comma gives one field, and a comma at
    // the end gives an empty last one.
    Lines fields(1);
    bool quoted = false;
    for (const char c : row) {
      if (c == '"') {
        // The quotes are dropped and only switch the state: 1,"-0,5",2 gives the three fields 1
        // and -0,5 and 2.
        quoted = !quoted;
      } else if (c == ',' && !quoted) {
        fields.emplace_back();
      } else if (c != '\r') {
        // The rows end in \r\n while getline cuts at \n alone, so the \r left over must not end up
        // in the last field.
        fields.back() += c;
      }
    }
    return fields;
  }

  // The attribute `name` of every element `tag`, in order.
  static std::vector<std::string> attributes(const std::string& svg, const std::string& tag,
                                             const std::string& name) {
    std::vector<std::string> found;
    // The word boundary after the tag keeps a longer element name with the same beginning from
    // matching.
    const std::regex element("<" + tag + "\\b[^>]*>");
    const std::regex attribute("\\b" + name + "=\"([^\"]*)\"");
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), element);
         it != std::sregex_iterator(); ++it) {
      const std::string text = it->str();
      std::smatch value;
      // An element without the attribute still adds an entry. This keeps the lists for different
      // attributes in step, so that index k means the same circle in each.
      found.push_back(std::regex_search(text, value, attribute) ? value[1].str() : "(none)");
    }
    return found;
  }
};

TEST_F(CliMapTest, EveryMissionOfTheSampleGivesOneCircleForEachListEntryWithItsValues) {
  const std::string sample = std::string(PENNARIL_EXAMPLES_DIR) + "/ten-missions.txt";
  for (int mission = 1; mission <= 10; ++mission) {
    SCOPED_TRACE(mission);
    // Every round draws to the same file, so the ASSERT on the exit code matters: after a failed
    // run the picture of the mission before would be read.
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
      // Fields 0 and 1 are the entry and the record; the three coordinates follow as fields 2 to
      // 4, which the check on the size has made sure of.
      rows.push_back({fields[2], fields[3], fields[4]});
    }
    // The start has a row and a circle of its own, so both counts include it.
    EXPECT_EQ(attributes(svg, "circle", "data-x").size(), rows.size());
    const auto xs = attributes(svg, "circle", "data-x");
    const auto zs = attributes(svg, "circle", "data-z");
    const auto entries = attributes(svg, "circle", "data-entry");
    // The check above does not stop the test when the counts differ, so the loop is held within
    // both lists.
    for (std::size_t k = 0; k < rows.size() && k < xs.size(); ++k) {
      // The values are compared as text, so the picture has to carry them just as list prints
      // them.
      EXPECT_EQ(xs[k], rows[k][0]);
      EXPECT_EQ(zs[k], rows[k][2]);
      EXPECT_EQ(entries[k], std::to_string(k));
    }
    const auto classes = attributes(svg, "circle", "class");
    ASSERT_FALSE(classes.empty());
    // The start is the first circle and entry 0, and the checkpoints follow in list order.
    EXPECT_EQ(classes[0], "start");
    for (std::size_t k = 1; k < classes.size(); ++k) EXPECT_EQ(classes[k], "checkpoint");
    // Comparing with a list of one also shows that there is a single polyline.
    EXPECT_EQ(attributes(svg, "polyline", "class"), Lines{"route"});
    // The names count from 0 and the missions from 1. Only the start of the title is compared,
    // since more text may follow the name.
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
  // The block index counts from 0, so 2 replaces the block that -m 3 names below.
  const std::string path =
      script(TextEncoding::Utf8, withMissionBlock(tenMissionScript(), 2, block(2, records)));
  const Outcome r = run({"map", path, "-m", "3", "--plan", "xy", "-o", "-"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const auto classes = attributes(r.out, "circle", "class");
  // The start comes from the block itself, not from the records, so three records give four
  // circles. The one with Y x1 keeps its place in the order, as unplaced.
  EXPECT_EQ(classes, (Lines{"start", "checkpoint", "unplaced", "checkpoint"}));
  // The entry that cannot be placed has no centre, yet it still carries its text in data-y, so
  // nothing that list shows is lost from the picture.
  EXPECT_EQ(attributes(r.out, "circle", "cx")[2], "(none)");
  EXPECT_EQ(attributes(r.out, "circle", "data-y")[2], "x1");
  const auto cx = attributes(r.out, "circle", "cx");
  const auto cy = attributes(r.out, "circle", "cy");
  const std::string points = attributes(r.out, "polyline", "points")[0];
  // Circle 2 is left out, so the line goes straight from circle 1 to circle 3. The route must use
  // the very numbers written on the circles, as the texts are compared.
  EXPECT_EQ(points, cx[0] + "," + cy[0] + " " + cx[1] + "," + cy[1] + " " + cx[3] + "," + cy[3]);
  // On the X–Y plan the checkpoint with Y -5 lies below the one at Y 0.
  EXPECT_GT(std::stod(cy[3]), std::stod(cy[1]));
  // X grows to the right, so X 10 lies left of X 20. Heights are turned over, since y in SVG grows
  // downwards: a lower point has the larger cy.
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
  // The size sets the coordinate range of the drawing as well, so the centres below are measured
  // against 1200 and not against the default 800.
  EXPECT_NE(svg.find("viewBox=\"0 0 1200 900\""), std::string::npos);
  for (const std::string& x : attributes(svg, "circle", "cx")) {
    EXPECT_GE(std::stod(x), 0);
    EXPECT_LE(std::stod(x), 1200);
  }
}

#ifndef _WIN32  // Python's SVG parser, where the system has it

// What tools/svg_missions.py reads of a picture: a line per mission's group, one per profile point.
Lines missionsOfSvg(const std::string& svg, const test::TempDir& dir) {
  const std::string path = dir.path("read.svg");
  test::writeBytes(path, svg);
  const int exitCode =
      test::runProcess("python3", {std::string(PENNARIL_CLI_TEST_TOOLS) + "/svg_missions.py", path},
                       dir.path("groups.txt"), dir.path("groups-error.txt"));
  // This check does not stop the helper; the tool's own error text is shown, and the comparison in
  // the calling test then works on whatever was written.
  EXPECT_EQ(exitCode, 0) << readBytes(dir.path("groups-error.txt"));
  Lines lines;
  std::istringstream text(readBytes(dir.path("groups.txt")));
  for (std::string line; std::getline(text, line);) {
    // Blank lines are left out, so a picture without any group gives an empty list.
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

TEST_F(CliMapTest, AllDrawsEveryReadableMissionInAGroupWithItsNameTheCurrentOneLast) {
  // Mission 6's label is gone: its route is not drawn.
  Lines lines = tenMissionScript();
  // Mission 6 has the label 3372 + 5 = 3377. Renaming it leaves the number of lines as it was, but
  // the mission can no longer be found.
  std::replace(lines.begin(), lines.end(), std::string(":Label3377"), std::string(":Label3999"));
  const std::string path = script(TextEncoding::Utf8, lines);
  // For mission 4 as the current one this builds "mission mission+current 4 Docking | 0 1 2 3 4",
  // where 0 is the start and the rest are its checkpoints.
  const auto group = [](int mission, const std::string& cls) {
    std::string line = "mission " + cls + " " + std::to_string(mission) + " " +
                       kMissionNamesForTest[mission - 1] + " |";
    // The Start and k + 1 checkpoints of mission k + 1.
    for (int entry = 0; entry <= mission; ++entry) line += " " + std::to_string(entry);
    return line;
  };
  // With -m the chosen mission moves from its place to the end. SVG paints later elements over
  // earlier ones, so its route lies on top. Without -m the missions keep their order and none is
  // current. Mission 6 is left out both times, and the command still succeeds.
  const struct {
    Lines mission;
    Lines groups;
  } cases[] = {
      {{"-m", "Docking"},
       {group(1, "mission"), group(2, "mission"), group(3, "mission"), group(5, "mission"),
        group(7, "mission"), group(8, "mission"), group(9, "mission"), group(10, "mission"),
        group(4, "mission+current")}},
      {{},
       {group(1, "mission"), group(2, "mission"), group(3, "mission"), group(4, "mission"),
        group(5, "mission"), group(7, "mission"), group(8, "mission"), group(9, "mission"),
        group(10, "mission")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mission.empty() ? "without -m" : c.mission[1]);
    Lines words = {"map", path, "--all", "-o", "-"};
    words.insert(words.end(), c.mission.begin(), c.mission.end());
    const Outcome r = run(words);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(missionsOfSvg(r.out, dir), c.groups);
    // Every point of every route lies in the picture.
    for (const std::string& x : attributes(r.out, "circle", "cx")) {
      EXPECT_GE(std::stod(x), 0);
      EXPECT_LE(std::stod(x), 800);
    }
  }
  // Without --all the picture holds the mission alone, in no group of missions.
  const Outcome alone = run({"map", path, "-m", "4", "-o", "-"});
  ASSERT_EQ(alone.exitCode, 0) << alone.err;
  // The helper returns nothing for a single mission, as its drawing is not wrapped in a mission
  // group.
  EXPECT_TRUE(missionsOfSvg(alone.out, dir).empty());
}

TEST_F(CliMapTest, ProfileHoldsAPointPerPlacedEntryWithItsDistanceAndHeight) {
  // On X–Y the height is Z: checkpoint 2 stands 40 above its neighbours and
  // is warned; checkpoint 3's X is no number and is left out.
  const std::vector<test::Record> records = {{{"100", "0", "0"}, "0"},
                                             {{"200", "0", "40"}, "1"},
                                             {{"x", "0", "0"}, "2"},
                                             {{"300", "0", "-0,5"}, "3"}};
  const std::string path =
      script(TextEncoding::Utf8, withMissionBlock(tenMissionScript(), 2, block(2, records)));
  // The heading turned to point at checkpoint 1, so that the Start is not warned.
  const Outcome r = run(
      {"map", path, "-m", "3", "--plan", "xy", "--profile", "--heading-zero", "-127", "-o", "-"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const Outcome listed = run({"list", path, "-m", "3", "--format", "csv"});
  ASSERT_EQ(listed.exitCode, 0) << listed.err;
  // The distances add up the legs `list` gives; the heights are the Z values as listed.
  std::map<std::string, Lines> rows;  // by entry
  std::istringstream table(listed.out);
  std::string line;
  std::getline(table, line);
  while (std::getline(table, line)) {
    const Lines fields = csvFields(line);
    // The start may be listed under the word start, while the picture numbers it 0; here both end
    // up under one key.
    rows[fields.at(0) == "start" ? "0" : fields.at(0)] = fields;
  }
  // The list writes a decimal comma, at which stod would stop: -0,5 would be read as -0.
  const auto number = [](std::string text) {
    std::replace(text.begin(), text.end(), ',', '.');
    return std::stod(text);
  };
  const Lines points = missionsOfSvg(r.out, dir);
  ASSERT_EQ(points.size(), 4u) << r.out;
  // These are the entries that can be placed. Entry 3, with the X that is no number, is skipped,
  // so the fourth point of the profile is entry 4.
  const std::size_t listedRows[] = {0, 1, 2, 4};
  double along = 0;
  for (std::size_t k = 0; k < points.size(); ++k) {
    SCOPED_TRACE(points[k]);
    const Lines& row = rows.at(std::to_string(listedRows[k]));
    // Field 6 is the length of the leg that leads to this entry. The start has none before it, and
    // the row of entry 3 is never added.
    if (k > 0) along += number(row.at(6));
    std::istringstream words(points[k]);
    std::string kind, entry, distance, height, cls;
    words >> kind >> entry >> distance >> height >> cls;
    EXPECT_EQ(kind, "profile");
    EXPECT_EQ(entry, std::to_string(listedRows[k]));
    // The listed legs may be rounded, and each one added can bring its own error, so the tolerance
    // grows with them: exactly 0 at the start and 0.018 after three legs.
    EXPECT_NEAR(number(distance), along, 0.006 * static_cast<double>(k));
    // The height is compared as text, so the last point must read -0,5 with its comma.
    EXPECT_EQ(height, row.at(4));
    EXPECT_EQ(cls, listedRows[k] == 0   ? "profile-point+start"
                   : listedRows[k] == 2 ? "profile-point+warning"
                                        : "profile-point");
  }
  // Below the map: the picture grows by the strip's height.
  EXPECT_NE(r.out.find("viewBox=\"0 0 800 730\""), std::string::npos);
  // The strip adds 130 to the default height of 600, so circles of the map and of the profile must
  // all end by 730.
  for (const std::string& y : attributes(r.out, "circle", "cy")) {
    if (y != "(none)") {  // the entry not placed has none
      EXPECT_LE(std::stod(y), 730);
    }
  }
}

#endif

TEST_F(CliMapTest, WrongOptionsAreUsageErrors) {
  const std::string path = script();
  // Each case gives only the part of the message that names the fault. A size needs two numbers
  // above zero, which rules out 800, 0x600 and 800x-6. --all does without a mission, but together
  // with --profile one is needed again, and a switch such as --all refuses a value.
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
      {{"map", path, "--all", "--profile", "-o", "-"}, "-m MISSION is missing"},
      {{"map", path, "-m", "1", "--all=yes", "-o", "-"}, "--all=yes takes no value"},
  };
  for (const auto& c : cases) {
    const Outcome r = run(c.words);
    // These are faults in the words of the command, so the code is 2, although the script itself
    // is whole.
    EXPECT_EQ(r.exitCode, 2) << c.message;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
  EXPECT_FALSE(fs::exists(picture()));
}

}  // namespace
}  // namespace pennaril

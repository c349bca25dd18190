// The route checks from the command line, the legs in `list`, and the
// world picture under `map`'s route.
#include <algorithm>
#include <regex>

#include "cli_fixture.h"

namespace pennaril {
namespace {

using namespace std::string_literals;

class CliRouteTest : public CliTest {
 protected:
  // Docking (mission 4) with its checkpoints as given; the Start is at (3, 20,25, -3).
  std::string scriptWithDocking(const std::vector<test::Record>& records) {
    script_ = withMissionBlock(tenMissionScript(), 3, block(3, records));
    return script(TextEncoding::Utf8, script_);
  }

  // The 1-based line of the file that holds `line`, the first after `after`.
  int lineOf(const std::string& line, const std::string& after) const {
    const auto from = std::find(script_.begin(), script_.end(), after);
    return static_cast<int>(std::find(from, script_.end(), line) - script_.begin()) + 1;
  }

  static std::string attribute(const std::string& svg, const std::string& element,
                               const std::string& name) {
    std::smatch found;
    const std::regex pattern("<" + element + "\\b[^>]*\\b" + name + "=\"([^\"]*)\"");
    return std::regex_search(svg, found, pattern) ? found[1].str() : "(none)";
  }

  std::string picture() const { return dir.path("route.svg"); }

  Lines script_;
};

// Checkpoint 2 lies 4 units from checkpoint 1; the others are far apart.
const std::vector<test::Record> kCloseRecords = {
    {{"100", "0", "0"}, "0"}, {{"100", "4", "0"}, "1"}, {{"200", "100", "0"}, "2"}};

TEST_F(CliRouteTest, RouteWarningsStandAtTheRecordsLineAndFailOnlyWhenStrict) {
  const std::string path = scriptWithDocking(kCloseRecords);
  const Outcome plain = run({"check", path});
  EXPECT_EQ(plain.exitCode, 0) << plain.err;
  EXPECT_EQ(plain.out, "");

  const Outcome route = run({"check", path, "--route"});
  EXPECT_EQ(route.exitCode, 0) << route.err;
  const std::string expected = path + ":" + std::to_string(lineOf("PushD 1", ":Label3375")) +
                               ": mission Docking: warning: checkpoint 2 is 4,00 from checkpoint "
                               "1, closer than 10,00\n";
  EXPECT_NE(route.out.find(expected), std::string::npos) << route.out;
  EXPECT_EQ(route.out.find("mission Cargo Haul"), std::string::npos) << route.out;

  const Outcome strict = run({"check", path, "--route", "--strict"});
  EXPECT_EQ(strict.exitCode, 1);
  EXPECT_EQ(strict.out, route.out);

  const Outcome json = run({"check", path, "--route", "--format", "json"});
  EXPECT_NE(json.out.find("\"mission\": \"Docking\", \"warning\": true, \"message\": "
                          "\"checkpoint 2 is 4,00"),
            std::string::npos)
      << json.out;

  const Outcome alone = run({"check", path, "--strict"});
  EXPECT_EQ(alone.exitCode, 2);
  EXPECT_NE(alone.err.find("--strict goes with --route"), std::string::npos);
}

TEST_F(CliRouteTest, TheStartHeadingWarningStandsAtTheLabelLine) {
  // Docking's Start angle is -35: up and a little right. A first checkpoint
  // straight below the Start lies more than 90 degrees away.
  const std::string path =
      scriptWithDocking({{{"3", "-500", "-3"}, "0"}, {{"3", "-900", "-3"}, "1"}});
  const Outcome r = run({"check", path, "--route"});
  EXPECT_NE(r.out.find(path + ":" + std::to_string(lineOf(":Label3375", ":Label3375")) +
                       ": mission Docking: warning: the Start heading points"),
            std::string::npos)
      << r.out;
}

TEST_F(CliRouteTest, ListGivesEachCheckpointsLegAndTheTotal) {
  // Checkpoint 2 is no number; checkpoint 3's leg is measured from checkpoint 1.
  const std::string path = scriptWithDocking(
      {{{"3", "20,25", "-3"}, "0"}, {{"x", "0", "0"}, "1"}, {{"6", "24,25", "-3"}, "2"}});
  const Outcome csv = run({"list", path, "-m", "4", "--format", "csv"});
  EXPECT_EQ(csv.out,
            "entry,record,x,y,z,angle,leg\r\n"
            "start,,3,\"20,25\",-3,-35,\r\n"
            "1,0,3,\"20,25\",-3,,\"0,00\"\r\n"
            "2,1,x,0,0,,\r\n"
            "3,2,6,\"24,25\",-3,,\"5,00\"\r\n");
  const Outcome json = run({"list", path, "-m", "4", "--format", "json"});
  EXPECT_NE(json.out.find("\"x_text\": \"x\", \"y\": 0, \"y_text\": \"0\", \"z\": 0, \"z_text\": "
                          "\"0\", \"leg\": null}"),
            std::string::npos)
      << json.out;
  EXPECT_NE(json.out.find("\"leg\": 5.00}\n  ],\n  \"total\": 5.00\n}\n"), std::string::npos)
      << json.out;
  // The leg column is no obstacle to reading the table back.
  test::writeBytes(dir.path("listed.csv"), csv.out);
  const std::string fine = scriptWithDocking(kCloseRecords);
  const Outcome imported =
      run({"import", fine, "-m", "4", "--from", dir.path("listed.csv"), "--raw", "-o", output()});
  EXPECT_EQ(imported.exitCode, 0) << imported.err;
}

TEST_F(CliRouteTest, ACalibratedBackgroundLiesUnderTheRouteWhereItsReferencesSay) {
  const std::string path = scriptWithDocking(kCloseRecords);
  const std::string image = dir.path("world map.png");
  test::writeBytes(image, pngHeader(640, 480));
  // Pixel (100, 200) is checkpoint 3's world point (200, 100) on the X–Y plan.
  const Outcome r = run({"map", path, "-m", "4", "--plan", "xy", "--background", image,
                         "--calibrate", "200;100;100;200;-100,5;400.5;40;20", "-o", "-"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(attribute(r.out, "image", "width"), "640");
  EXPECT_EQ(attribute(r.out, "image", "height"), "480");
  const std::string href = attribute(r.out, "image", "href");
  EXPECT_TRUE(href.ends_with("/world%20map.png")) << href;
  // The image comes before the route, so that the route is drawn over it.
  EXPECT_LT(r.out.find("<image"), r.out.find("<polyline"));

  std::smatch m;
  const std::string transform = attribute(r.out, "image", "transform");
  ASSERT_TRUE(
      std::regex_match(transform, m, std::regex("matrix\\((\\S+) 0 0 (\\S+) (\\S+) (\\S+)\\)")))
      << transform;
  const double a = std::stod(m[1]), d = std::stod(m[2]), e = std::stod(m[3]), f = std::stod(m[4]);
  // Checkpoint 3 is the fourth circle.
  std::vector<double> cx, cy;
  const std::regex circle("<circle [^>]*cx=\"([^\"]+)\" cy=\"([^\"]+)\"");
  for (auto it = std::sregex_iterator(r.out.begin(), r.out.end(), circle);
       it != std::sregex_iterator(); ++it) {
    cx.push_back(std::stod((*it)[1]));
    cy.push_back(std::stod((*it)[2]));
  }
  ASSERT_EQ(cx.size(), 4u);
  EXPECT_NEAR(a * 100 + e, cx[3], 0.01);
  EXPECT_NEAR(d * 200 + f, cy[3], 0.01);
  EXPECT_GT(a, 0);
  EXPECT_GT(d, 0);  // the second reference is higher in the world and in the picture
}

// Without --calibrate the picture lies over the route's bounds, as the map
// window lays a new picture: centred on them, covering every point, the
// same scale on both axes.
TEST_F(CliRouteTest, AnUncalibratedBackgroundLiesOverTheRoute) {
  const std::string path = scriptWithDocking(kCloseRecords);
  const std::string image = dir.path("world.png");
  test::writeBytes(image, pngHeader(640, 480));
  const Outcome r = run({"map", path, "-m", "4", "--plan", "xy", "--background", image, "-o", "-"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  std::smatch m;
  const std::string transform = attribute(r.out, "image", "transform");
  ASSERT_TRUE(
      std::regex_match(transform, m, std::regex("matrix\\((\\S+) 0 0 (\\S+) (\\S+) (\\S+)\\)")))
      << transform;
  const double a = std::stod(m[1]), d = std::stod(m[2]), e = std::stod(m[3]), f = std::stod(m[4]);
  EXPECT_GT(a, 0);
  EXPECT_DOUBLE_EQ(a, d);
  const double left = e, top = f, right = e + a * 640, bottom = f + d * 480;
  const std::regex circle("<circle [^>]*cx=\"([^\"]+)\" cy=\"([^\"]+)\"");
  double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
  int circles = 0;
  for (auto it = std::sregex_iterator(r.out.begin(), r.out.end(), circle);
       it != std::sregex_iterator(); ++it, ++circles) {
    const double x = std::stod((*it)[1]), y = std::stod((*it)[2]);
    EXPECT_GE(x, left - 0.01);
    EXPECT_LE(x, right + 0.01);
    EXPECT_GE(y, top - 0.01);
    EXPECT_LE(y, bottom + 0.01);
    minX = std::min(minX, x), maxX = std::max(maxX, x);
    minY = std::min(minY, y), maxY = std::max(maxY, y);
  }
  EXPECT_EQ(circles, 4);
  EXPECT_NEAR((left + right) / 2, (minX + maxX) / 2, 0.01);
  EXPECT_NEAR((top + bottom) / 2, (minY + maxY) / 2, 0.01);

  // The help says so, and that --calibrate takes the plan's axes.
  const Outcome help = run({"map", "--help"});
  EXPECT_NE(help.out.find("lies over the route"), std::string::npos) << help.out;
  EXPECT_NE(help.out.find("X;Z on xz"), std::string::npos) << help.out;
}

TEST_F(CliRouteTest, AnEmbeddedPictureIsADataUriOfItsBytes) {
  const std::string path = script();
  const std::string png = dir.path("world.png");
  test::writeBytes(png, pngHeader(16, 8));
  const Outcome embedded = run({"map", path, "-m", "1", "--background", png, "--embed", "-o", "-"});
  ASSERT_EQ(embedded.exitCode, 0) << embedded.err;
  // The PNG signature in base64.
  EXPECT_TRUE(
      attribute(embedded.out, "image", "href").starts_with("data:image/png;base64,iVBORw0KGgo"));

  // A JPEG's size comes from its frame header.
  const std::string jpeg = dir.path("world.jpg");
  test::writeBytes(jpeg,
                   "\xFF\xD8\xFF\xE0\x00\x04JF\xFF\xC0\x00\x11\x08\x01\xE0\x02\x80"
                   "\x03\x01\x22\x00"s);
  const Outcome photo = run({"map", path, "-m", "1", "--background", jpeg, "--embed", "-o", "-"});
  ASSERT_EQ(photo.exitCode, 0) << photo.err;
  EXPECT_EQ(attribute(photo.out, "image", "width"), "640");
  EXPECT_EQ(attribute(photo.out, "image", "height"), "480");
  EXPECT_TRUE(attribute(photo.out, "image", "href").starts_with("data:image/jpeg;base64,/9j/"));
}

TEST_F(CliRouteTest, BadPicturesAndCalibrationsAreRefused) {
  const std::string path = script();
  const std::string png = dir.path("world.png");
  test::writeBytes(png, pngHeader(16, 8));
  test::writeBytes(dir.path("notes.txt"), "not a picture");
  const struct {
    Lines words;
    int exitCode;
    std::string message;
  } cases[] = {
      {{"--background", dir.path("notes.txt")}, 3, "no PNG or JPEG picture"},
      {{"--background", dir.path("gone.png")}, 3, "gone.png"},
      {{"--background", png, "--calibrate", "1;2;3;4;5;6;7"}, 2, "no calibration"},
      {{"--background", png, "--calibrate", "1;2;3;4;1;6;7;8"}, 2, "share an X or a Y"},
      {{"--embed"}, 2, "go with --background"},
  };
  for (const auto& c : cases) {
    Lines words = {"map", path, "-m", "1", "-o", picture()};
    words.insert(words.end(), c.words.begin(), c.words.end());
    const Outcome r = run(words);
    EXPECT_EQ(r.exitCode, c.exitCode) << c.message << ": " << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(picture()));
  }
}

}  // namespace
}  // namespace pennaril

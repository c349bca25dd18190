// The SVG painter draws the map's picture as its primitives say: read back
// by Python's XML parser, element by element, with every kind of primitive.
#include <gtest/gtest.h>

#include <cstdio>

#include "cli_fixture.h"
#include "editor/map_picture.h"
#include "route_svg.h"

namespace pennaril {
namespace {

// Two decimals, since both sides are compared as text. A tiny negative such as -0.004 would print
// as "-0.00", so it becomes "0.00".
std::string rounded(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.2f", value);
  return std::string(text) == "-0.00" ? "0.00" : text;
}

// The line tools/svg_elements.py prints for the element drawn from `p`.
std::string expectedLine(const MapPrimitive& p) {
  // Indexed by the number of the kind, so the tags must stand in the order of the PrimitiveKind
  // values.
  static const char* const kTags[] = {"line", "polyline", "circle", "rect",
                                      "path", "text",     "image"};
  std::string line = kTags[static_cast<int>(p.kind)];
  // An empty class or group is written as "-", so the words after it keep their places in the
  // line.
  line += " " + (p.cls.empty() ? std::string("-") : p.cls);
  line += " " + (p.group.empty() ? std::string("-") : p.group);
  std::vector<double> numbers;
  switch (p.kind) {
    case PrimitiveKind::Circle:
      // A hidden circle gives no numbers: its line goes from the group straight to the " | ".
      if (!p.hidden) numbers = {p.points.at(0).x, p.points.at(0).y, p.radius};
      break;
    case PrimitiveKind::Rectangle:
      // Two corners become x, y, width and height: (10, 20) and (40, 60) give 10 20 30 40.
      numbers = {p.points.at(0).x, p.points.at(0).y, p.points.at(1).x - p.points.at(0).x,
                 p.points.at(1).y - p.points.at(0).y};
      break;
    case PrimitiveKind::Picture:
      numbers.assign(p.matrix.begin(), p.matrix.end());
      break;
    default:
      for (const ViewPoint& point : p.points) {
        numbers.push_back(point.x);
        numbers.push_back(point.y);
      }
  }
  for (const double n : numbers) line += " " + rounded(n);
  return line + " | " + (p.kind == PrimitiveKind::Text ? p.text : "");
}

class MapPictureSvgTest : public CliTest {};

TEST_F(MapPictureSvgTest, TheSvgHoldsEveryPrimitiveInOrder) {
  MapScene scene;
  // The entries mix a decimal comma, a negative number and an "x" that is no number. Entry 0 is
  // added below with an empty name and the flag set.
  const std::vector<PointValues> values = {{"0", "0", "0"},
                                           {"120,5", "10", "5"},
                                           {"x", "1", "1"},
                                           {"80", "90", "-3"},
                                           {"200", "60", "9"}};
  for (std::size_t k = 0; k < values.size(); ++k) {
    scene.route.entries.push_back(
        routeEntry(static_cast<int>(k), k == 0 ? "" : std::to_string(k), k == 0, values[k]));
  }
  scene.route.angleDegrees = 30;
  scene.selected = 3;
  // Characters that XML must escape: the parser has to give them back unchanged.
  scene.missionName = "Cargo <Haul> & \"more\"";
  scene.finish = "Finish";
  // One row for each entry, so that row 3, the selected one, exists to take a warning.
  scene.rows.resize(values.size());
  scene.rows[3].warnings = "too close";
  MapBackground background;
  background.width = 64;
  background.height = 32;
  const ViewTransform view =
      ViewTransform::fit(boundsOf(scene.route.entries, scene.plan), 640, 480, kMapMargin);
  const MapPicture picture =
      mapPicture(scene, 640, 480, view, background, "The picture is said here");

  // Every kind of primitive is in the picture.
  for (const PrimitiveKind kind :
       {PrimitiveKind::Line, PrimitiveKind::Polyline, PrimitiveKind::Circle,
        PrimitiveKind::Rectangle, PrimitiveKind::Polygon, PrimitiveKind::Text,
        PrimitiveKind::Picture}) {
    // Without this check the comparison below could pass while a kind was never drawn.
    EXPECT_TRUE(std::any_of(picture.primitives.begin(), picture.primitives.end(),
                            [&](const MapPrimitive& p) { return p.kind == kind; }))
        << static_cast<int>(kind);
  }

  const std::string svg = dir.path("picture.svg");
  test::writeBytes(svg, cli::svgOfPicture(picture, "world map.png"));
  const int exitCode =
      test::runProcess("python3", {std::string(PENNARIL_CLI_TEST_TOOLS) + "/svg_elements.py", svg},
                       dir.path("elements.txt"), dir.path("error.txt"));
  // Stops here with the script's error output, as its element list would mean nothing.
  ASSERT_EQ(exitCode, 0) << readBytes(dir.path("error.txt"));
  std::string expected;
  // The lines are joined in drawing order, so a missing, extra or swapped element fails as well as
  // a wrong number.
  for (const MapPrimitive& p : picture.primitives) expected += expectedLine(p) + "\n";
  EXPECT_EQ(readBytes(dir.path("elements.txt")), expected);
}

}  // namespace
}  // namespace pennaril

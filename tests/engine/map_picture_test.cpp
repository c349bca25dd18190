// The route map's picture: which primitives a scene gives, with their
// colours, sizes and classes, and where texts and the background go.
#include "editor/map_picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace pennaril {
namespace {

constexpr double kWidth = 400, kHeight = 300;

// A route on the X–Y plan from (x, y) pairs, the first the Start; "" leaves
// an entry unplaced. Heights 0.
Route routeOf(const std::vector<std::pair<std::string, std::string>>& points) {
  Route route;
  for (std::size_t k = 0; k < points.size(); ++k) {
    route.entries.push_back(routeEntry(static_cast<int>(k), k == 0 ? "" : std::to_string(k), k == 0,
                                       {points[k].first, points[k].second, "0"}));
  }
  return route;
}

MapScene sceneOf(Route route) {
  MapScene scene;
  scene.route = std::move(route);
  scene.missionName = "Cargo Haul";
  scene.finish = "Finish";
  scene.otherPlanNotice = "calibrated on %s";
  scene.rows.resize(scene.route.entries.size());
  return scene;
}

ViewTransform fitted(const MapScene& scene) {
  return ViewTransform::fit(boundsOf(scene.route.entries, scene.plan), kWidth, kHeight, kMapMargin);
}

std::vector<const MapPrimitive*> withClass(const MapPicture& picture, const std::string& cls) {
  std::vector<const MapPrimitive*> found;
  for (const MapPrimitive& p : picture.primitives) {
    if (p.cls == cls) found.push_back(&p);
  }
  return found;
}

bool sameColour(const std::optional<Colour>& a, Colour b) {
  return a && a->red == b.red && a->green == b.green && a->blue == b.blue;
}

struct Box {
  double left, top, right, bottom;
};

// A text's box as the picture estimates it.
Box boxOf(const MapPrimitive& text) {
  const double width = textWidth(text.text, text.fontSize);
  const ViewPoint at = text.points.at(0);
  const double left = text.anchor == TextAnchor::Start    ? at.x
                      : text.anchor == TextAnchor::Middle ? at.x - width / 2
                                                          : at.x - width;
  return {left, at.y - text.fontSize * 0.8, left + width, at.y + text.fontSize * 0.25};
}

double distanceToBox(const Box& box, ViewPoint p) {
  const double x = std::clamp(p.x, box.left, box.right), y = std::clamp(p.y, box.top, box.bottom);
  return std::hypot(x - p.x, y - p.y);
}

// Whether the segment a-b passes through the box, by sampling it finely.
bool crosses(const Box& box, ViewPoint a, ViewPoint b) {
  for (int k = 0; k <= 400; ++k) {
    const double t = k / 400.0;
    if (distanceToBox(box, {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}) == 0) return true;
  }
  return false;
}

// Every text of `classes` keeps clear of every point and every leg.
void expectTextsClearOfRoute(const MapPicture& picture, const std::vector<std::string>& classes) {
  const std::vector<ViewPoint>& route = withClass(picture, "route").at(0)->points;
  for (const MapPrimitive& p : picture.primitives) {
    if (p.kind != PrimitiveKind::Text ||
        std::find(classes.begin(), classes.end(), p.cls) == classes.end())
      continue;
    SCOPED_TRACE(p.cls + " " + p.text);
    const Box box = boxOf(p);
    for (const ViewPoint& point : route) EXPECT_GE(distanceToBox(box, point), kMapPointRadius);
    for (std::size_t k = 1; k < route.size(); ++k)
      EXPECT_FALSE(crosses(box, route[k - 1], route[k]));
  }
}

TEST(MapPictureTest, PrimitivesOfAScene) {
  struct Case {
    const char* name;
    int selected;
    int warned;  // an entry with a warning, or -1
    std::vector<std::pair<std::string, std::string>> points;
  };
  const std::vector<Case> cases = {
      {"plain", -1, -1, {{"0", "0"}, {"100", "0"}, {"100", "100"}}},
      {"selected", 1, -1, {{"0", "0"}, {"100", "0"}, {"100", "100"}}},
      {"warned", -1, 2, {{"0", "0"}, {"100", "0"}, {"100", "100"}}},
      {"unplaced in between", 3, -1, {{"0", "0"}, {"50", "20"}, {"", "3"}, {"90", "80"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MapScene scene = sceneOf(routeOf(c.points));
    scene.selected = c.selected;
    if (c.warned >= 0) scene.rows[static_cast<std::size_t>(c.warned)].warnings = "too close";
    const ViewTransform view = fitted(scene);
    const MapPicture picture = mapPicture(scene, kWidth, kHeight, view);

    // One route polyline through every placed point in list order.
    std::vector<ViewPoint> placed;
    for (const RouteEntry& e : scene.route.entries) {
      if (e.placed) placed.push_back(view.toView(onPlan(e, scene.plan)));
    }
    const auto routes = withClass(picture, "route");
    ASSERT_EQ(routes.size(), 1U);
    ASSERT_EQ(routes[0]->kind, PrimitiveKind::Polyline);
    ASSERT_EQ(routes[0]->points.size(), placed.size());
    for (std::size_t k = 0; k < placed.size(); ++k) {
      EXPECT_DOUBLE_EQ(routes[0]->points[k].x, placed[k].x);
      EXPECT_DOUBLE_EQ(routes[0]->points[k].y, placed[k].y);
    }

    // One circle per entry carrying its values; an unplaced one hidden, with its reason.
    std::vector<const MapPrimitive*> circles;
    for (const MapPrimitive& p : picture.primitives) {
      if (p.kind == PrimitiveKind::Circle && p.cls != "selection") circles.push_back(&p);
    }
    ASSERT_EQ(circles.size(), scene.route.entries.size());
    for (const MapPrimitive* circle : circles) {
      const int entry = std::stoi(circle->data.at(0).second);
      const RouteEntry& e = scene.route.entries.at(static_cast<std::size_t>(entry));
      EXPECT_EQ(circle->data.at(1), (std::pair<std::string, std::string>("data-x", e.values.x)));
      EXPECT_EQ(circle->hidden, !e.placed);
      if (!e.placed) {
        EXPECT_EQ(circle->cls, "unplaced");
        EXPECT_EQ(circle->data.back().first, "data-problem");
        continue;
      }
      EXPECT_DOUBLE_EQ(circle->radius, kMapPointRadius);
      const bool warned = entry == c.warned;
      EXPECT_EQ(circle->cls,
                std::string(e.start ? "start" : "checkpoint") + (warned ? " warning" : ""));
      EXPECT_TRUE(sameColour(circle->stroke, warned    ? Colour{217, 72, 15}
                                             : e.start ? Colour{27, 122, 27}
                                                       : Colour{51, 51, 51}));
      EXPECT_DOUBLE_EQ(circle->strokeWidth, e.start || warned ? 3 : 1.5);
    }

    // The selected point: an orange ring under it, both drawn after every other point.
    const auto rings = withClass(picture, "selection");
    ASSERT_EQ(rings.size(), c.selected >= 0 ? 1U : 0U);
    if (c.selected >= 0) {
      EXPECT_TRUE(sameColour(rings[0]->fill, {255, 140, 0}));
      EXPECT_DOUBLE_EQ(rings[0]->radius, kMapPointRadius + 5);
      EXPECT_EQ(circles.back()->data.at(0).second, std::to_string(c.selected));
      EXPECT_EQ(rings[0] + 1, circles.back());
    }

    // The leg into a warned entry again in the warning colour; its mark too.
    const auto warnedLegs = withClass(picture, "leg warning");
    if (c.warned >= 0) {
      ASSERT_EQ(warnedLegs.size(), 2U);
      EXPECT_EQ(warnedLegs[0]->kind, PrimitiveKind::Line);
      EXPECT_TRUE(sameColour(warnedLegs[0]->stroke, {217, 72, 15}));
      EXPECT_EQ(warnedLegs[1]->kind, PrimitiveKind::Polygon);
    } else {
      EXPECT_TRUE(warnedLegs.empty());
    }

    // The marks of direction and the heading's arrowhead in the windows' sizes.
    for (const MapPrimitive* mark : withClass(picture, "leg")) {
      const double length =
          std::hypot(mark->points[0].x - (mark->points[1].x + mark->points[2].x) / 2,
                     mark->points[0].y - (mark->points[1].y + mark->points[2].y) / 2);
      EXPECT_NEAR(length, 7, 1e-9);
    }
    // A number per placed checkpoint, one finish square with its caption.
    EXPECT_EQ(withClass(picture, "number").size(), placed.size() - 1);
    ASSERT_EQ(withClass(picture, "finish").size(), 1U);
    EXPECT_EQ(withClass(picture, "finish-label").size(), 1U);
    EXPECT_EQ(withClass(picture, "mission").at(0)->text, "Cargo Haul");
  }
}

TEST(MapPictureTest, TheViewKeepsTheWindowsMarginAndArrowheads) {
  MapScene scene = sceneOf(routeOf({{"0", "0"}, {"100", "10"}}));
  scene.route.angleDegrees = -90;
  const MapPicture picture = mapPicture(scene, kWidth, kHeight, fitted(scene));
  EXPECT_DOUBLE_EQ(withClass(picture, "route").at(0)->points.at(0).x, kMapMargin);
  EXPECT_DOUBLE_EQ(kMapMargin, 36);
  std::vector<const MapPrimitive*> heading;
  for (const MapPrimitive& p : picture.primitives) {
    if (p.group == "heading") heading.push_back(&p);
  }
  ASSERT_EQ(heading.size(), 2U);
  const MapPrimitive& head = *heading[1];
  EXPECT_NEAR(std::hypot(head.points[0].x - (head.points[1].x + head.points[2].x) / 2,
                         head.points[0].y - (head.points[1].y + head.points[2].y) / 2),
              9, 1e-9);
}

// Numbers and the finish's caption stand beside the route where there is room.
TEST(MapPictureTest, CaptionsKeepClearOfPointsAndLegs) {
  const std::vector<std::vector<std::pair<std::string, std::string>>> routes = {
      // The next point right where the number would go, up and to the right.
      {{"0", "0"}, {"50", "50"}, {"58", "58"}, {"150", "0"}},
      // Legs leaving every point up and to the right, a finish reached from below.
      {{"0", "0"}, {"40", "40"}, {"80", "80"}, {"120", "120"}},
      // A zig-zag whose legs cross the places above the points.
      {{"0", "0"}, {"30", "60"}, {"60", "0"}, {"90", "60"}, {"120", "0"}, {"120", "-40"}},
  };
  for (const auto& points : routes) {
    SCOPED_TRACE(points.size());
    const MapScene scene = sceneOf(routeOf(points));
    expectTextsClearOfRoute(mapPicture(scene, kWidth, kHeight, fitted(scene)),
                            {"number", "finish-label"});
  }
}

// A picture that cannot be read is said where the route leaves room, and not
// at all once the picture is back.
TEST(MapPictureTest, TheNoticeOfAMissingPictureLeavesTheRouteClear) {
  // Points along the top edge of the fitted view, where the notice stood.
  const MapScene scene = sceneOf(routeOf({{"0", "100"}, {"40", "100"}, {"40", "0"}}));
  const std::string notice =
      "The background image C:\\maps\\world.png cannot be read; the map goes on without it.";
  const MapPicture picture =
      mapPicture(scene, kWidth, kHeight, fitted(scene), std::nullopt, notice);
  // In lines that fit the view, together the whole notice.
  const auto lines = withClass(picture, "notice");
  ASSERT_FALSE(lines.empty());
  std::string whole;
  for (const MapPrimitive* line : lines) whole += (whole.empty() ? "" : " ") + line->text;
  EXPECT_EQ(whole, notice);
  for (const MapPrimitive* line : lines) {
    EXPECT_GE(boxOf(*line).left, 0);
    EXPECT_LE(boxOf(*line).right, kWidth);
  }
  expectTextsClearOfRoute(picture, {"notice"});

  MapBackground back;
  back.width = 64;
  back.height = 64;
  const MapPicture restored = mapPicture(scene, kWidth, kHeight, fitted(scene), back);
  EXPECT_TRUE(withClass(restored, "notice").empty());
  EXPECT_EQ(withClass(restored, "background").size(), 1U);
}

// An uncalibrated picture lies over the route's bounds: it covers every
// point, centred on them, the same scale on both axes.
TEST(MapPictureTest, AnUncalibratedPictureCoversTheRoute) {
  const MapScene scene = sceneOf(routeOf({{"1000", "2000"}, {"1300", "2100"}, {"1200", "2400"}}));
  MapBackground back;
  back.width = 200;
  back.height = 100;
  const ViewTransform view = fitted(scene);
  const MapPicture picture = mapPicture(scene, kWidth, kHeight, view, back);
  const auto images = withClass(picture, "background");
  ASSERT_EQ(images.size(), 1U);
  const auto& m = images[0]->matrix;
  EXPECT_DOUBLE_EQ(m[0], m[3]);  // the same scale on both axes
  const double left = m[4], top = m[5];
  const double right = m[4] + m[0] * back.width, bottom = m[5] + m[3] * back.height;
  for (const MapPrimitive& p : picture.primitives) {
    if (p.kind != PrimitiveKind::Circle || p.hidden) continue;
    EXPECT_GE(p.points[0].x, left - 1e-6);
    EXPECT_LE(p.points[0].x, right + 1e-6);
    EXPECT_GE(p.points[0].y, top - 1e-6);
    EXPECT_LE(p.points[0].y, bottom + 1e-6);
  }
  // Centred on the route, in the view.
  EXPECT_NEAR((left + right) / 2, kWidth / 2, 1e-6);
  EXPECT_NEAR((top + bottom) / 2, kHeight / 2, 1e-6);
}

// A calibrated picture shows on the plan it was calibrated on only; on
// another, a notice names that plan. Fitting shows route and picture.
TEST(MapPictureTest, ACalibratedPictureShowsOnItsPlanOnly) {
  MapScene scene = sceneOf(routeOf({{"0", "0"}, {"100", "0"}, {"100", "100"}}));
  MapBackground back;
  back.width = 1000;
  back.height = 1000;
  back.plan = Plan::XZ;
  back.calibration =
      ImageCalibration::fromReferences({{-500, 500}, {0, 0}}, {{500, -500}, {1000, 1000}});
  scene.plan = Plan::XY;
  MapPicture picture = mapPicture(scene, kWidth, kHeight, fitted(scene), back);
  EXPECT_TRUE(withClass(picture, "background").empty());
  ASSERT_EQ(withClass(picture, "notice").size(), 1U);
  EXPECT_EQ(withClass(picture, "notice")[0]->text, "calibrated on X–Z");
  const PlanBounds routeOnly = fittedBounds(scene.route, Plan::XY, back);
  EXPECT_DOUBLE_EQ(routeOnly.maxU, 100);
  // Calibrating anew on this plan, it lies over the route to be clicked.
  back.calibrating = true;
  picture = mapPicture(scene, kWidth, kHeight, fitted(scene), back);
  EXPECT_EQ(withClass(picture, "background").size(), 1U);
  EXPECT_TRUE(withClass(picture, "notice").empty());
  back.calibrating = false;

  scene.plan = Plan::XZ;
  picture = mapPicture(scene, kWidth, kHeight, fitted(scene), back);
  EXPECT_EQ(withClass(picture, "background").size(), 1U);
  EXPECT_TRUE(withClass(picture, "notice").empty());
  const PlanBounds both = fittedBounds(scene.route, Plan::XZ, back);
  EXPECT_DOUBLE_EQ(both.minU, -500);
  EXPECT_DOUBLE_EQ(both.maxU, 500);
  EXPECT_DOUBLE_EQ(both.minV, -500);
  EXPECT_DOUBLE_EQ(both.maxV, 500);
}

}  // namespace
}  // namespace pennaril

/*
 * Checks the geometry behind a route's map: texts turned into placed or left-off entries, the
 * choice of a plan, headings, the view transform, hit testing, heights and the writing of numbers.
 * Entries come from routeEntry, or from routeOfValues for a whole mission. boundsOf measures them
 * on a plan, ViewTransform::fit turns those bounds into a scale and an offset, and entryAt goes
 * back from a pixel to an entry's index. An entry that is not placed stays in the list, so indices
 * hold, but it must not sway the plan, the hits or the height range.
 */
#include "script/route_geometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace pennaril {
namespace {

// The numbers go through coordinateText and are parsed again by routeEntry, so they are rounded to
// one decimal place (5 becomes "5,0"), and a value beyond 1e9 would give an empty text and an
// entry that is not placed. Entry 0 is the Start.
RouteEntry placedAt(int entry, double x, double y, double z) {
  auto text = [](double v) { return coordinateText(v, 1); };
  return routeEntry(entry, std::to_string(entry), entry == 0, {text(x), text(y), text(z)});
}

TEST(RouteEntry, PlacedOnlyWhenEveryValueIsANumber) {
  struct Case {
    PointValues values;
    bool placed;
    std::string problem;
    std::array<double, 3> world;
  };
  // Comma and point both serve as the decimal mark, but one mark at most and with a digit after
  // it: "1,2,3" and "1," fail. Leading zeros are fine. The problem is the letter of the axis at
  // fault.
  const Case cases[] = {
      {{"-156,46", "12", "0,5"}, true, "", {-156.46, 12, 0.5}},
      {{"1.5", "-0", "007"}, true, "", {1.5, 0, 7}},
      {{"", "1", "2"}, false, "X", {}},
      {{"1", "-", "2"}, false, "Y", {}},
      {{"1", "2", "1,2,3"}, false, "Z", {}},
      {{"1", "*", "2"}, false, "Y", {}},
      {{"1,", "2", "3"}, false, "X", {}},
      {{"--1", "2", "3"}, false, "X", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.values.x + " " + c.values.y + " " + c.values.z);
    const RouteEntry entry = routeEntry(3, "4", false, c.values);
    EXPECT_EQ(entry.placed, c.placed);
    EXPECT_EQ(entry.problem, c.problem);
    // An entry that is not placed has no position to rely on, so its world values are left
    // unchecked.
    if (c.placed) {
      for (std::size_t axis = 0; axis < 3; ++axis) {
        EXPECT_DOUBLE_EQ(entry.world[axis], c.world[axis]);
      }
    }
  }
}

// Two limits of 1e9 are at work, one for a value and one for a leg. A leg is measured from the
// last placed entry: checkpoint 2 is placed because its leg counts from the Start (900 million),
// not from checkpoint 1, which is already left off.
TEST(RouteOfValues, AValueOrALegBeyondTheLargestNumberLeavesTheEntryOffAsTooLarge) {
  MissionValues values;
  values.start = {"0", "0", "0"};
  values.angle = "1" + std::string(400, '0');  // no heading, never one of 0 degrees
  values.checkpoints = {
      {1, 0, {"1" + std::string(80, '0'), "0", "0"}},  // far beyond the doubles' fixed texts
      {2, 1, {"900000000", "0", "0"}},
      {3, 2, {"-900000000", "0", "0"}},  // 1,8e9 from the checkpoint before
      {4, 3, {"0", "400000000", "0"}},   // 985 million from 900000000, 0, 0
      {5, 4, {"0", "0", "1000000000,5"}},
  };
  const Route route = routeOfValues(values);
  // Must stop the test on failure, since the loop below indexes six entries.
  ASSERT_EQ(route.entries.size(), 6u);
  EXPECT_FALSE(route.angleDegrees);
  const bool placed[] = {true, false, true, false, true, false};
  for (std::size_t k = 0; k < 6; ++k) {
    SCOPED_TRACE(k);
    const RouteEntry& entry = route.entries[k];
    EXPECT_EQ(entry.placed, placed[k]);
    // In this route size is the sole reason for leaving an entry off, so tooLarge is the exact
    // opposite of placed.
    EXPECT_EQ(entry.tooLarge, !placed[k]);
    EXPECT_EQ(entry.problem, placed[k] ? "" : "too large");
  }
}

TEST(RouteOfValues, EntriesInListOrderNumberedAsTheirCaptions) {
  MissionValues values;
  values.start = {"1", "2", "3"};
  values.angle = "-90";
  // The second number is a caption's index counted from 0, so 4 gives number "5" and 0 gives "1".
  // The route keeps the list's order and does not sort by it.
  values.checkpoints = {{1, 4, {"5", "6", "7"}}, {2, 0, {"x", "6", "7"}}};
  const Route route = routeOfValues(values);
  ASSERT_EQ(route.entries.size(), 3u);
  EXPECT_TRUE(route.entries[0].start);
  EXPECT_EQ(route.entries[1].number, "5");
  EXPECT_EQ(route.entries[2].number, "1");
  EXPECT_EQ(route.entries[2].entry, 2);
  EXPECT_FALSE(route.entries[2].placed);
  ASSERT_TRUE(route.angleDegrees);
  EXPECT_DOUBLE_EQ(*route.angleDegrees, -90);
}

TEST(WidestPlan, TakesTheTwoAxesOfLargestSpread) {
  struct Case {
    std::vector<RouteEntry> route;
    Plan plan;
  };
  // The axis of smallest spread becomes the height. In the first case the spreads are 100, 50 and
  // 2, so Z is dropped and the plan is XY.
  const Case cases[] = {
      {{placedAt(0, 0, 0, 0), placedAt(1, 100, 50, 2)}, Plan::XY},
      {{placedAt(0, 0, 0, 0), placedAt(1, 100, 2, 50)}, Plan::XZ},
      {{placedAt(0, 0, 0, 0), placedAt(1, 2, 100, 50)}, Plan::YZ},
      {{placedAt(0, 5, 5, 5)}, Plan::XY},  // a single point
      {{}, Plan::XY},
      // Equal spreads: the later axis is the height.
      {{placedAt(0, 0, 0, 0), placedAt(1, 10, 10, 10)}, Plan::XY},
      {{placedAt(0, 0, 0, 0), placedAt(1, 10, 3, 10)}, Plan::XZ},
  };
  for (const Case& c : cases) EXPECT_EQ(widestPlan(c.route), c.plan);
  // Entries that are not placed do not count.
  std::vector<RouteEntry> route = {placedAt(0, 0, 0, 0), placedAt(1, 1, 100, 50)};
  // Its X of 1000 would make X the widest axis and the plan XY if it counted. Without it the
  // spreads are 1, 100 and 50, which gives YZ.
  route.push_back(routeEntry(2, "3", false, {"1000", "0", "x"}));
  EXPECT_EQ(widestPlan(route), Plan::YZ);
}

TEST(Plans, NamesAndAxes) {
  for (const Plan plan : {Plan::XY, Plan::XZ, Plan::YZ}) {
    EXPECT_EQ(planNamed(planName(plan)), plan);
    const PlanAxes axes = axesOf(plan);
    // The axes are indices 0, 1 and 2 into an entry's world values, and a plan shares out all
    // three: 0 + 1 + 2 = 3.
    EXPECT_EQ(axes.right + axes.up + axes.height, 3);
    EXPECT_LT(axes.right, axes.up);
  }
  EXPECT_FALSE(planNamed("auto"));
  // The name must match exactly, with no trimming of spaces.
  EXPECT_FALSE(planNamed("XY "));
  const RouteEntry entry = placedAt(1, 1, 2, 3);
  EXPECT_DOUBLE_EQ(onPlan(entry, Plan::XZ).u, 1);
  EXPECT_DOUBLE_EQ(onPlan(entry, Plan::XZ).v, 3);
  EXPECT_DOUBLE_EQ(onPlan(entry, Plan::YZ).u, 2);
}

TEST(HeadingDirection, ZeroUpCounterClockwiseByDefaultAndBothSettings) {
  struct Case {
    double angle;
    HeadingRule rule;
    double u, v;
  };
  // The rule's first value is added after the turn's sign is applied: 90 clockwise is -90, and -90
  // more makes -180, which points down. Adding it before would give 0 and point up. An angle past
  // a full turn wraps, so 450 acts as 90.
  const Case cases[] = {
      {0, {}, 0, 1},         {90, {}, -1, 0},         {180, {}, 0, -1},         {-90, {}, 1, 0},
      {90, {0, true}, 1, 0}, {0, {-90, false}, 1, 0}, {90, {-90, true}, 0, -1}, {450, {}, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    const PlanPoint d = headingDirection(c.angle, c.rule);
    // The sine and cosine of a right angle are not exactly 0 in doubles, hence a tolerance.
    EXPECT_NEAR(d.u, c.u, 1e-9);
    EXPECT_NEAR(d.v, c.v, 1e-9);
  }
}

TEST(ViewTransform, FitsTheBoundsCentredWithTheMarginAndSecondAxisUp) {
  const std::vector<RouteEntry> route = {placedAt(0, -100, 0, 0), placedAt(1, 100, 50, 0)};
  const PlanBounds bounds = boundsOf(route, Plan::XY);
  EXPECT_FALSE(bounds.empty);
  // The margin comes off both sides: 420 - 20 = 400 and 320 - 20 = 300. 400 / 200 = 2 is less than
  // 300 / 50 = 6, so the scale is 2 and the height takes 100 of the 300 pixels.
  const ViewTransform view = ViewTransform::fit(bounds, 420, 320, 10);
  // 200 x 50 world units into 400 x 300 pixels: the width decides.
  EXPECT_DOUBLE_EQ(view.scale(), 2);
  const ViewPoint left = view.toView({-100, 0});
  const ViewPoint right = view.toView({100, 50});
  EXPECT_DOUBLE_EQ(left.x, 10);
  EXPECT_DOUBLE_EQ(right.x, 410);
  EXPECT_LT(right.y, left.y);                     // up is up
  EXPECT_DOUBLE_EQ((left.y + right.y) / 2, 160);  // centred
}

TEST(ViewTransform, RoundTripsThroughFitZoomAndPan) {
  ViewTransform view = ViewTransform::fit({-3.5, 1200.25, -80, 75, false}, 800, 600, 24);
  view.zoomAbout({123, 456}, 3.7);
  view.pan(-40, 17);
  for (const PlanPoint p :
       {PlanPoint{0, 0}, PlanPoint{-3.5, 75}, PlanPoint{1200.25, -80}, PlanPoint{-1e6, 1e6}}) {
    const PlanPoint back = view.toPlan(view.toView(p));
    // The tolerance grows with the value, as a double's rounding error does: for 1e6 it is 1, and
    // for values up to 1 it stays at 1e-6.
    EXPECT_NEAR(back.u, p.u, 1e-6 * std::max(1.0, std::abs(p.u)));
    EXPECT_NEAR(back.v, p.v, 1e-6 * std::max(1.0, std::abs(p.v)));
  }
}

TEST(ViewTransform, ZoomKeepsThePointUnderThePointer) {
  ViewTransform view = ViewTransform::fit({0, 100, 0, 100, false}, 200, 200, 0);
  const ViewPoint anchor{50, 70};
  const PlanPoint before = view.toPlan(anchor);
  // The pixel (50, 70) shows the point (25, 65) at scale 2. Scaling alone would move it, so the
  // offset has to change along with the scale.
  view.zoomAbout(anchor, 1.25);
  const PlanPoint after = view.toPlan(anchor);
  EXPECT_NEAR(after.u, before.u, 1e-9);
  EXPECT_NEAR(after.v, before.v, 1e-9);
  EXPECT_DOUBLE_EQ(view.scale(), 2.5);
}

TEST(ViewTransform, ASinglePointOrALineStillGetsAFiniteView) {
  // A spread of zero would divide by zero, and 100 pixels over 5e-324 units overflows a double, so
  // such a spread must not decide the scale. With one usable axis that axis decides: 100 / 50 = 2.
  const struct {
    PlanBounds bounds;
    double scale;
  } cases[] = {
      {{5, 5, 5, 5, false}, 10},    // a single point: ten world units across
      {{0, 0, 0, 0, true}, 10},     // nothing placed
      {{0, 50, 7, 7, false}, 2},    // a line along the first axis
      {{3, 3, -25, 25, false}, 2},  // a line along the second
      // Far from the origin, less than a millionth of a unit across: a single point.
      {{1e9, 1e9, -1e9, -1e9 + 1e-7, false}, 10},
      {{-1e-300, 1e-300, 0, 5e-324, false}, 10},
  };
  for (const auto& c : cases) {
    const ViewTransform view = ViewTransform::fit(c.bounds, 100, 100, 0);
    EXPECT_DOUBLE_EQ(view.scale(), c.scale);
    EXPECT_TRUE(std::isfinite(view.toView({c.bounds.minU, c.bounds.minV}).x));
    const ViewPoint centre =
        view.toView({(c.bounds.minU + c.bounds.maxU) / 2, (c.bounds.minV + c.bounds.maxV) / 2});
    EXPECT_DOUBLE_EQ(centre.x, 50);
    EXPECT_DOUBLE_EQ(centre.y, 50);
  }
}

class EntryAt : public testing::Test {
 protected:
  // One pixel per world unit, Y up from the view's bottom at 100.
  ViewTransform view{1, 0, 100};
  // A selected value of -1 stands for no selection. The second axis is flipped by the view, so an
  // entry at Y 90 is found at pixel y 10.
  std::optional<int> at(const std::vector<RouteEntry>& route, double x, double y, int selected) {
    return entryAt(route, Plan::XY, view, {x, y}, selected);
  }
};

TEST_F(EntryAt, TheNearestWithinTheRadius) {
  const std::vector<RouteEntry> route = {placedAt(0, 10, 90, 0), placedAt(1, 20, 90, 0),
                                         placedAt(2, 60, 50, 0)};
  EXPECT_EQ(at(route, 13, 10, -1), 0);
  EXPECT_EQ(at(route, 16, 10, -1), 1);
  // The radius includes its edge: a hit at 6 pixels, a miss at 6.5.
  EXPECT_EQ(at(route, 60, 56, -1), 2);  // six pixels away
  EXPECT_EQ(at(route, 60, 56.5, -1), std::nullopt);
  EXPECT_EQ(at(route, 40, 30, -1), std::nullopt);
}

TEST_F(EntryAt, TiesGoToTheSelectedEntryElseTheOneDrawnLast) {
  // Entries 0, 2 and 3 differ in Z alone, so on the XY plan they fall on one pixel.
  const std::vector<RouteEntry> route = {placedAt(0, 10, 90, 0), placedAt(1, 20, 90, 0),
                                         placedAt(2, 10, 90, 5), placedAt(3, 10, 90, 9)};
  EXPECT_EQ(at(route, 15, 10, 1), 1);   // halfway between 1 and the others
  EXPECT_EQ(at(route, 15, 10, -1), 3);  // drawn on top
  EXPECT_EQ(at(route, 10, 10, 0), 0);   // three points on one spot, Start selected
  EXPECT_EQ(at(route, 10, 10, 2), 2);
  // The selection breaks ties but does not beat a nearer entry: entry 1 is 10 pixels off, so the
  // last of the three at the spot wins.
  EXPECT_EQ(at(route, 10, 10, 1), 3);  // the selected one is farther
}

TEST_F(EntryAt, ASinglePointAndPointsOnOneLineInAFittedView) {
  const std::vector<RouteEntry> single = {placedAt(0, 5, 5, 5)};
  const ViewTransform fitted = ViewTransform::fit(boundsOf(single, Plan::XY), 200, 100, 10);
  EXPECT_EQ(entryAt(single, Plan::XY, fitted, {100, 50}, -1), 0);
  EXPECT_EQ(entryAt(single, Plan::XY, fitted, {100, 60}, -1), std::nullopt);

  std::vector<RouteEntry> line;
  for (int k = 0; k < 5; ++k) line.push_back(placedAt(k, 10.0 * k, 7, 0));
  const ViewTransform onLine = ViewTransform::fit(boundsOf(line, Plan::XY), 420, 100, 10);
  for (int k = 0; k < 5; ++k) {
    const ViewPoint at = onLine.toView(onPlan(line[static_cast<std::size_t>(k)], Plan::XY));
    EXPECT_DOUBLE_EQ(at.y, 50);
    EXPECT_EQ(entryAt(line, Plan::XY, onLine, {at.x + 2, at.y - 2}, -1), k);
  }
}

TEST_F(EntryAt, AnEntryNotPlacedIsNeverHit) {
  std::vector<RouteEntry> route = {placedAt(0, 10, 90, 0)};
  // An empty X read as 0 would put this entry exactly under the first probe at (0, 10). Being
  // selected does not bring it back either.
  route.push_back(routeEntry(1, "2", false, {"", "90", "0"}));
  EXPECT_EQ(at(route, 0, 10, 1), std::nullopt);
  EXPECT_EQ(at(route, 10, 10, 1), 0);
}

TEST(HeightRange, TheLowestAndHighestPlacedHeightOnThePlan) {
  std::vector<RouteEntry> route = {placedAt(0, 1, 50, -4), placedAt(1, 2, -7, 9)};
  // Its Y of 1000 is a good number and Y is the height on XZ, yet it must not raise the maximum
  // above 50, because the entry as a whole is not placed.
  route.push_back(routeEntry(2, "3", false, {"0", "1000", "x"}));
  const HeightRange onXY = heightRange(route, Plan::XY);
  EXPECT_DOUBLE_EQ(onXY.low, -4);
  EXPECT_DOUBLE_EQ(onXY.high, 9);
  const HeightRange onXZ = heightRange(route, Plan::XZ);
  EXPECT_DOUBLE_EQ(onXZ.low, -7);
  EXPECT_DOUBLE_EQ(onXZ.high, 50);
  const Colour lowest = heightShade(route[0], Plan::XY, onXY);
  const Colour highest = heightShade(route[1], Plan::XY, onXY);
  EXPECT_GT(lowest.red, highest.red);  // light for the lowest, dark for the highest
}

TEST(CoordinateText, OneDecimalPlaceTwoWhenZoomedFarInWithAComma) {
  struct Case {
    double value, scale;
    std::string text;
  };
  // The second decimal appears somewhere between scale 10 and scale 50. A value that rounds to
  // zero loses its minus sign, and 2.25, which a double holds exactly, rounds to the even digit
  // and gives "2,2".
  const Case cases[] = {
      {-156.46, 1, "-156,5"}, {12, 0.01, "12,0"},           {0.04, 3, "0,0"},
      {-0.04, 3, "0,0"},      {-0.004, 50, "0,00"},         {-156.456, 50, "-156,46"},
      {2.25, 10, "2,2"},      {1e6 + 0.06, 1, "1000000,1"},
  };
  for (const Case& c : cases) EXPECT_EQ(coordinateText(c.value, c.scale), c.text) << c.value;
  // No value can hold these: nothing is written for them.
  for (const double value : {1e9 + 1, -1e300, HUGE_VAL, -HUGE_VAL, std::nan("")}) {
    EXPECT_EQ(coordinateText(value, 1), "") << value;
    EXPECT_EQ(coordinateText(value, 100), "") << value;
    EXPECT_EQ(lengthText(value), "") << value;
  }
  // A short length keeps its digits, without rounding to zero or using an exponent.
  EXPECT_EQ(lengthText(1e-7), "0,0000001");
}

TEST(ScaleBar, OneTwoOrFiveTimesAPowerOfTen) {
  // The result is the longest such length that fits the given pixels at the given scale: 150
  // pixels at 0.01 pixels per unit hold 15000 units, so 10000. An exact fit counts, as 50 units at
  // scale 2 fill 100 pixels.
  EXPECT_DOUBLE_EQ(scaleBarLength(1, 120), 100);
  EXPECT_DOUBLE_EQ(scaleBarLength(1, 99), 50);
  EXPECT_DOUBLE_EQ(scaleBarLength(2, 100), 50);
  EXPECT_DOUBLE_EQ(scaleBarLength(0.01, 150), 10000);
  EXPECT_DOUBLE_EQ(scaleBarLength(100, 150), 1);
  EXPECT_DOUBLE_EQ(scaleBarLength(1000, 150), 0.1);
}

}  // namespace
}  // namespace pennaril

#include "script/route_checks.h"

#include <gtest/gtest.h>

#include <cmath>

namespace pennaril {
namespace {

RouteEntry at(int entry, double x, double y, double z) {
  auto text = [](double v) { return coordinateText(v, 100); };
  return routeEntry(entry, std::to_string(entry), entry == 0, {text(x), text(y), text(z)});
}

// A route along X at the given distances, flat, heading along the route (90
// degrees clockwise from up is to the right, -90 counter-clockwise).
Route along(const std::vector<double>& xs) {
  Route route;
  for (std::size_t k = 0; k < xs.size(); ++k) route.entries.push_back(at(int(k), xs[k], 0, 0));
  route.angle = "-90";
  route.angleDegrees = -90;
  return route;
}

std::vector<RouteWarningKind> kinds(const RouteReport& report) {
  std::vector<RouteWarningKind> found;
  for (const RouteWarning& w : report.warnings) found.push_back(w.kind);
  return found;
}

TEST(RouteChecks, LegsAreThreeDimensionalAndAddUpToTheTotal) {
  Route route;
  route.entries = {at(0, 0, 0, 0), at(1, 3, 4, 12), at(2, 3, 4, 12)};
  route.entries.push_back(routeEntry(3, "4", false, {"x", "0", "0"}));
  route.entries.push_back(at(4, 3, 4, 42));
  const RouteReport report = checkRoute(route, Plan::XY, {}, {});
  ASSERT_EQ(report.legs.size(), 5u);
  EXPECT_FALSE(report.legs[0]);
  EXPECT_DOUBLE_EQ(*report.legs[1], 13);
  EXPECT_DOUBLE_EQ(*report.legs[2], 0);
  EXPECT_FALSE(report.legs[3]);           // not placed
  EXPECT_DOUBLE_EQ(*report.legs[4], 30);  // from the placed entry before it
  EXPECT_DOUBLE_EQ(report.total, 43);
  EXPECT_EQ(legText(*report.legs[1]), "13,00");
}

TEST(RouteChecks, ALengthNoTextCanHoldIsWrittenAsNothing) {
  EXPECT_EQ(legText(1e9), "1000000000,00");
  for (const double length : {1e9 + 1, 1e80, HUGE_VAL, std::nan("")}) {
    EXPECT_EQ(legText(length), "") << length;
  }
}

TEST(RouteChecks, AWarningInTheWordsOfAPatternWritesItsNumbersAsLegsAre) {
  const RouteWarning warning{RouteWarningKind::LongLeg, 2, "the leg", 1234.5, 1e10};
  for (const auto& [pattern, words] : std::vector<std::pair<std::string, std::string>>{
           {"%1 is %2 long, more than %3.", "Checkpoint 2 is 1234,50 long, more than ."},
           {"%2 (%2) %1%1", "1234,50 (1234,50) Checkpoint 2Checkpoint 2"},
           {"no numbers", "no numbers"},
           {"", ""}}) {
    EXPECT_EQ(warningInWords(pattern, warning, "Checkpoint 2"), words) << pattern;
  }
}

TEST(RouteChecks, CloseConsecutivePointsAtTheThresholdEdge) {
  RouteCheckLimits limits;
  limits.closeDistance = 10;
  for (const auto& [gap, warned] :
       std::vector<std::pair<double, bool>>{{9.99, true}, {10, false}, {10.01, false}}) {
    const RouteReport report = checkRoute(along({0, 100, 100 + gap, 200}), Plan::XY, {}, limits);
    const bool found =
        !report.warnings.empty() && report.warnings[0].kind == RouteWarningKind::Close;
    EXPECT_EQ(found, warned) << gap;
    if (found) {
      EXPECT_EQ(report.warnings[0].entry, 2);
      EXPECT_NE(report.warnings[0].text.find("checkpoint 2"), std::string::npos);
    }
  }
}

TEST(RouteChecks, ALegLongerThanAMultipleOfTheMedianLeg) {
  RouteCheckLimits limits;
  limits.longLegFactor = 3;
  // Legs 100, 100, 100 and then 299.9, 300 or 300.1: the median is 100.
  for (const auto& [last, warned] :
       std::vector<std::pair<double, bool>>{{299.9, false}, {300, false}, {300.1, true}}) {
    const RouteReport report =
        checkRoute(along({0, 100, 200, 300, 300 + last}), Plan::XY, {}, limits);
    EXPECT_EQ(kinds(report) == std::vector{RouteWarningKind::LongLeg}, warned) << last;
    if (warned) {
      EXPECT_EQ(report.warnings[0].entry, 4);
    }
  }
  // Two legs are too few to say what is typical.
  EXPECT_TRUE(checkRoute(along({0, 10, 1000}), Plan::XY, {}, limits).warnings.empty());
}

TEST(RouteChecks, ACheckpointAboveOrBelowBothNeighbours) {
  RouteCheckLimits limits;
  limits.heightStep = 25;
  struct Case {
    double height;  // of checkpoint 2; its neighbours lie at 0
    bool warned;
  };
  for (const Case c :
       {Case{25, false}, Case{25.01, true}, Case{-25.01, true}, Case{-24.99, false}}) {
    Route route = along({0, 100, 200, 300});
    route.entries[2] = at(2, 200, 0, c.height);
    const RouteReport report = checkRoute(route, Plan::XY, {}, limits);
    EXPECT_EQ(kinds(report) == std::vector{RouteWarningKind::Height}, c.warned) << c.height;
  }
  // A steady climb passes in the middle; its finish, 30 above the checkpoint
  // before it, stands out.
  Route climb = along({0, 100, 200, 300});
  for (int k = 1; k < 4; ++k) climb.entries[std::size_t(k)] = at(k, 100.0 * k, 0, 30.0 * k);
  const RouteReport climbing = checkRoute(climb, Plan::XY, {}, limits);
  ASSERT_EQ(kinds(climbing), std::vector{RouteWarningKind::Height});
  EXPECT_EQ(climbing.warnings[0].entry, 3);
  Route finish = along({0, 100, 200, 300});
  finish.entries[3] = at(3, 300, 0, 26);
  const RouteReport report = checkRoute(finish, Plan::XY, {}, limits);
  ASSERT_EQ(kinds(report), std::vector{RouteWarningKind::Height});
  EXPECT_EQ(report.warnings[0].entry, 3);
  // The height is the axis the plan leaves out: on the X–Z plan, Y.
  Route side = along({0, 100, 200, 300});
  side.entries[2] = at(2, 200, 40, 0);
  EXPECT_EQ(kinds(checkRoute(side, Plan::XZ, {}, limits)), std::vector{RouteWarningKind::Height});
  EXPECT_TRUE(checkRoute(side, Plan::XY, {}, limits).warnings.empty());
}

TEST(RouteChecks, TheStartHeadingAgainstTheWayToTheFirstCheckpointInEachQuadrant) {
  // The first checkpoint lies to the right of Start; by default 0 points up
  // and angles turn counter-clockwise, so -90 points right and 180 down:
  // exactly 90 degrees away is still no warning.
  struct Case {
    double angle;
    bool warned;
  };
  const Case cases[] = {{-90, false}, {0, false},   {-180, false}, {90, true},
                        {135, true},  {-45, false}, {179.5, true}, {180.5, false},
                        {-1, false},  {1, true},    {270, false}};
  for (const Case& c : cases) {
    Route route = along({0, 100, 200});
    route.angleDegrees = c.angle;
    const RouteReport report = checkRoute(route, Plan::XY, {}, {});
    EXPECT_EQ(kinds(report) == std::vector{RouteWarningKind::Heading}, c.warned) << c.angle;
  }
  // Under a clockwise rule with the zero to the right, 0 points at it and 180 away.
  Route route = along({0, 100, 200});
  route.angleDegrees = 0;
  EXPECT_TRUE(checkRoute(route, Plan::XY, {-90, true}, {}).warnings.empty());
  route.angleDegrees = 180;
  EXPECT_EQ(kinds(checkRoute(route, Plan::XY, {-90, true}, {})),
            std::vector{RouteWarningKind::Heading});
  // No angle, no check.
  route.angleDegrees.reset();
  EXPECT_TRUE(checkRoute(route, Plan::XY, {}, {}).warnings.empty());
}

}  // namespace
}  // namespace pennaril

// What a racer would notice about a route: the length of each leg and of
// the whole route, and warnings for two points nearly on top of each other,
// a leg far longer than the others, a checkpoint far above or below its
// neighbours, and a start heading that points away from the first checkpoint.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "script/route_geometry.h"

namespace pennaril {

// The thresholds; the settings file may change them.
struct RouteCheckLimits {
  double closeDistance = 10;  // consecutive points closer than this, in world units
  double longLegFactor = 3;   // a leg longer than this many times the median leg
  double heightStep = 25;     // a checkpoint this much above or below each neighbour
};

enum class RouteWarningKind { Close, LongLeg, Height, Heading };

struct RouteWarning {
  RouteWarningKind kind;
  int entry;         // the entry the leg ends at, the checkpoint, or 0 for the heading
  std::string text;  // in English, for the command line and as the default
  double value = 0;  // what was measured: a length, a height difference, an angle in degrees
  double limit = 0;  // the threshold it went past
};

struct RouteReport {
  // Per entry, the 3-D length of the leg that ends there: from the placed
  // entry before it in list order. None for Start and entries not placed.
  std::vector<std::optional<double>> legs;
  double total = 0;
  std::vector<RouteWarning> warnings;  // in list order
};

RouteReport checkRoute(const Route& route, Plan plan, const HeadingRule& heading,
                       const RouteCheckLimits& limits);

// A warning in the words of `pattern` (a text of the language, where the
// English words of `warning.text` do not serve): "%1" stands for `caption`,
// the entry it names, "%2" for what was measured and "%3" for the limit,
// both written as legText writes them.
std::string warningInWords(std::string_view pattern, const RouteWarning& warning,
                           const std::string& caption);

// A length as the table and the command line show it: two decimal places, a
// decimal comma; empty for a length that is not finite or too large (above
// kLargestNumber).
std::string legText(double length);

}  // namespace pennaril

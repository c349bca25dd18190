#include "script/route_checks.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "script/value_number.h"
#include "text/text_compare.h"

namespace pennaril {

namespace {

double distance(const RouteEntry& a, const RouteEntry& b) {
  const double dx = a.world[0] - b.world[0];
  const double dy = a.world[1] - b.world[1];
  const double dz = a.world[2] - b.world[2];
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

std::string label(const RouteEntry& entry) {
  return entry.start ? std::string("Start") : "checkpoint " + entry.number;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The leg that ends at `entry` is shorter than the close distance: two
// points nearly on top of each other.
std::optional<RouteWarning> closeWarning(const RouteEntry& before, const RouteEntry& entry,
                                         double length, const RouteCheckLimits& limits) {
  if (!(length < limits.closeDistance)) return std::nullopt;
  return RouteWarning{RouteWarningKind::Close, entry.entry,
                      label(entry) + " is " + legText(length) + " from " + label(before) +
                          ", closer than " + legText(limits.closeDistance),
                      length, limits.closeDistance};
}

// The leg that ends at `entry` is many times longer than the median leg
// (`typical`, 0 for a route of too few legs to tell).
std::optional<RouteWarning> longLegWarning(const RouteEntry& before, const RouteEntry& entry,
                                           double length, double typical,
                                           const RouteCheckLimits& limits) {
  if (!(typical > 0 && length > limits.longLegFactor * typical)) return std::nullopt;
  return RouteWarning{RouteWarningKind::LongLeg, entry.entry,
                      "the leg from " + label(before) + " to " + label(entry) + " is " +
                          legText(length) + " long, more than " + legText(limits.longLegFactor) +
                          " times the median leg of " + legText(typical),
                      length, limits.longLegFactor * typical};
}

// A checkpoint above or below the mean height of its two neighbours; the
// finish, having one, above or below the checkpoint before it, unless that
// one stood out itself (the last of the warnings `found` so far names it).
// A steady climb or descent passes. `i` is the checkpoint's place in `placed`.
std::optional<RouteWarning> heightWarning(const Route& route,
                                          const std::vector<std::size_t>& placed, std::size_t i,
                                          Plan plan, const std::vector<RouteWarning>& found,
                                          const RouteCheckLimits& limits) {
  const RouteEntry& entry = route.entries[placed[i]];
  if (entry.start || i == 0) return std::nullopt;
  const auto heightAxis = static_cast<std::size_t>(axesOf(plan).height);
  auto height = [&](std::size_t k) { return route.entries[k].world[heightAxis]; };
  const bool hasNext = i + 1 < placed.size();
  const double around =
      hasNext ? (height(placed[i - 1]) + height(placed[i + 1])) / 2 : height(placed[i - 1]);
  const double step = height(placed[i]) - around;
  const bool beforeStoodOut = !found.empty() && found.back().kind == RouteWarningKind::Height &&
                              found.back().entry == route.entries[placed[i - 1]].entry;
  if (!(std::abs(step) > limits.heightStep && (hasNext || !beforeStoodOut))) return std::nullopt;
  return RouteWarning{RouteWarningKind::Height, entry.entry,
                      label(entry) + " lies " + legText(std::abs(step)) +
                          (step > 0 ? " above" : " below") +
                          (hasNext ? " its neighbours" : " the checkpoint before it") +
                          ", more than " + legText(limits.heightStep),
                      std::abs(step), limits.heightStep};
}

// The Start heading against the way to the first checkpoint on the plan:
// more than a right angle away from it.
std::optional<RouteWarning> headingWarning(const Route& route,
                                           const std::vector<std::size_t>& placed, Plan plan,
                                           const HeadingRule& heading) {
  if (route.entries.empty() || !route.entries.front().placed || !route.angleDegrees ||
      placed.size() < 2) {
    return std::nullopt;
  }
  const PlanPoint from = onPlan(route.entries.front(), plan);
  const PlanPoint to = onPlan(route.entries[placed[1]], plan);
  const PlanPoint way{to.u - from.u, to.v - from.v};
  const PlanPoint facing = headingDirection(*route.angleDegrees, heading);
  const double wayLength = std::hypot(way.u, way.v);
  if (!(wayLength > 0)) return std::nullopt;
  const double cosine = (way.u * facing.u + way.v * facing.v) / wayLength;
  const double angle = std::acos(std::clamp(cosine, -1.0, 1.0)) * 180 / std::numbers::pi;
  if (!(angle > 90 + 1e-9)) return std::nullopt;
  return RouteWarning{RouteWarningKind::Heading, 0,
                      "the Start heading points " + legText(angle) +
                          " degrees away from the way to " + label(route.entries[placed[1]]) +
                          ", more than 90",
                      angle, 90};
}

}  // namespace

std::string legText(double length) {
  return fixedTextWithComma(length, 2).value_or(std::string());
}

std::string warningInWords(std::string_view pattern, const RouteWarning& warning,
                           const std::string& caption) {
  std::string text = replaceAll(pattern, "%1", caption);
  text = replaceAll(text, "%2", legText(warning.value));
  return replaceAll(text, "%3", legText(warning.limit));
}

RouteReport checkRoute(const Route& route, Plan plan, const HeadingRule& heading,
                       const RouteCheckLimits& limits) {
  RouteReport report;
  report.legs.assign(route.entries.size(), std::nullopt);
  std::vector<std::size_t> placed;
  for (std::size_t k = 0; k < route.entries.size(); ++k) {
    if (route.entries[k].placed) placed.push_back(k);
  }

  std::vector<double> lengths;
  for (std::size_t i = 1; i < placed.size(); ++i) {
    const double length = distance(route.entries[placed[i - 1]], route.entries[placed[i]]);
    report.legs[placed[i]] = length;
    report.total += length;
    lengths.push_back(length);
  }
  // Half the legs are shorter than the median: a leg many times longer stands out.
  const double typical = lengths.size() >= 3 ? median(lengths) : 0;

  auto note = [&](std::optional<RouteWarning> warning) {
    if (warning) report.warnings.push_back(std::move(*warning));
  };
  for (std::size_t i = 0; i < placed.size(); ++i) {
    if (i > 0) {
      const RouteEntry& before = route.entries[placed[i - 1]];
      const RouteEntry& entry = route.entries[placed[i]];
      const double length = *report.legs[placed[i]];
      note(closeWarning(before, entry, length, limits));
      note(longLegWarning(before, entry, length, typical, limits));
    }
    note(heightWarning(route, placed, i, plan, report.warnings, limits));
  }
  note(headingWarning(route, placed, plan, heading));
  std::stable_sort(report.warnings.begin(), report.warnings.end(),
                   [](const RouteWarning& a, const RouteWarning& b) { return a.entry < b.entry; });
  return report;
}

}  // namespace pennaril

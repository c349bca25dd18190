#include "script/route_checks.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "script/value_number.h"

namespace pennaril {

namespace {

double distance(const RouteEntry& a, const RouteEntry& b) {
  const double dx = a.world[0] - b.world[0];
  const double dy = a.world[1] - b.world[1];
  const double dz = a.world[2] - b.world[2];
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

std::string shortNumber(double value) {
  return legText(value);
}

std::string label(const RouteEntry& entry) {
  return entry.start ? std::string("Start") : "checkpoint " + entry.number;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

std::string legText(double length) {
  return fixedTextWithComma(length, 2).value_or(std::string());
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
  const int heightAxis = axesOf(plan).height;
  auto height = [&](std::size_t k) {
    return route.entries[k].world[static_cast<std::size_t>(heightAxis)];
  };

  for (std::size_t i = 0; i < placed.size(); ++i) {
    const RouteEntry& entry = route.entries[placed[i]];
    if (i > 0) {
      const RouteEntry& before = route.entries[placed[i - 1]];
      const double length = *report.legs[placed[i]];
      if (length < limits.closeDistance) {
        report.warnings.push_back({RouteWarningKind::Close, entry.entry,
                                   label(entry) + " is " + shortNumber(length) + " from " +
                                       label(before) + ", closer than " +
                                       shortNumber(limits.closeDistance),
                                   length, limits.closeDistance});
      }
      if (typical > 0 && length > limits.longLegFactor * typical) {
        report.warnings.push_back({RouteWarningKind::LongLeg, entry.entry,
                                   "the leg from " + label(before) + " to " + label(entry) +
                                       " is " + shortNumber(length) + " long, more than " +
                                       shortNumber(limits.longLegFactor) +
                                       " times the median leg of " + shortNumber(typical),
                                   length, limits.longLegFactor * typical});
      }
    }
    // A checkpoint above or below the mean height of its two neighbours; the
    // finish, having one, above or below the checkpoint before it, unless that
    // one stood out itself. A steady climb or descent passes.
    if (entry.start || i == 0) continue;
    const bool hasNext = i + 1 < placed.size();
    const double around =
        hasNext ? (height(placed[i - 1]) + height(placed[i + 1])) / 2 : height(placed[i - 1]);
    const double step = height(placed[i]) - around;
    const bool beforeStoodOut = !report.warnings.empty() &&
                                report.warnings.back().kind == RouteWarningKind::Height &&
                                report.warnings.back().entry == route.entries[placed[i - 1]].entry;
    if (std::abs(step) > limits.heightStep && (hasNext || !beforeStoodOut)) {
      report.warnings.push_back({RouteWarningKind::Height, entry.entry,
                                 label(entry) + " lies " + shortNumber(std::abs(step)) +
                                     (step > 0 ? " above" : " below") +
                                     (hasNext ? " its neighbours" : " the checkpoint before it") +
                                     ", more than " + shortNumber(limits.heightStep),
                                 std::abs(step), limits.heightStep});
    }
  }

  // The Start heading against the way to the first checkpoint on the plan.
  if (!route.entries.empty() && route.entries.front().placed && route.angleDegrees &&
      placed.size() >= 2) {
    const PlanPoint from = onPlan(route.entries.front(), plan);
    const PlanPoint to = onPlan(route.entries[placed[1]], plan);
    const PlanPoint way{to.u - from.u, to.v - from.v};
    const PlanPoint facing = headingDirection(*route.angleDegrees, heading);
    const double wayLength = std::hypot(way.u, way.v);
    if (wayLength > 0) {
      const double cosine = (way.u * facing.u + way.v * facing.v) / wayLength;
      const double angle = std::acos(std::clamp(cosine, -1.0, 1.0)) * 180 / std::numbers::pi;
      if (angle > 90 + 1e-9) {
        report.warnings.push_back({RouteWarningKind::Heading, 0,
                                   "the Start heading points " + shortNumber(angle) +
                                       " degrees away from the way to " +
                                       label(route.entries[placed[1]]) + ", more than 90",
                                   angle, 90});
      }
    }
  }
  std::stable_sort(report.warnings.begin(), report.warnings.end(),
                   [](const RouteWarning& a, const RouteWarning& b) { return a.entry < b.entry; });
  return report;
}

}  // namespace pennaril

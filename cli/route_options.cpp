/*
 * Turns the route options of a parsed command line into a plan, a heading rule and decimal
 * numbers. A value that cannot be used ends in a UsageError that carries the command, so the
 * caller can point to that command's help.
 */
#include "route_options.h"

#include "text/shown_text.h"

namespace pennaril::cli {

Plan planOption(const Arguments& a, const Editor& editor) {
  if (!a.plan) return widestPlanOfBlock(editor);
  const auto plan = planNamed(*a.plan);
  if (!plan)
    throw UsageError("no plan \"" + shownText(*a.plan) + "\": give " +
                         choicesText(optionChoices(a.command, "plan")),
                     a.command);
  return *plan;
}

HeadingRule headingOption(const Arguments& a) {
  HeadingRule rule;
  rule.clockwise = a.clockwise;
  // Without the option, the zero direction keeps the default that HeadingRule gives it.
  if (a.headingZero) {
    const Decimal zero = decimalOption(a, "heading-zero", a.headingZero, 0);
    if (zero.tooLarge()) {
      throw UsageError("--heading-zero \"" + shownText(*a.headingZero) + "\" is out of range",
                       a.command);
    }
    rule.zeroDegrees = zero.toDouble();
  }
  return rule;
}

RouteView routeViewOption(const Arguments& a, const Editor& editor) {
  // Braces evaluate from left to right, so a bad plan is reported before a bad heading.
  return {planOption(a, editor), headingOption(a)};
}

Decimal decimalOption(const Arguments& a, const std::string& option,
                      const std::optional<std::string>& value, long long fallback) {
  // The fallback is returned without the size check that given values go through.
  if (!value) return Decimal::fromInteger(fallback);
  const auto number = Decimal::read(*value);
  if (!number || number->tooLarge()) {
    throw UsageError("--" + option + " \"" + shownText(*value) +
                         "\" is no number (digits, at most one decimal comma or point, a "
                         "leading minus sign; at most 1000000000 in size)",
                     a.command);
  }
  return *number;
}

}  // namespace pennaril::cli

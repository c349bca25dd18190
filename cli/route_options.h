// What the route's commands read from their options: the plan (the two
// axes the map draws), the heading rule, and the numbers of a transform.
#pragma once

#include "arguments.h"
#include "editor/editor_state.h"
#include "editor/route_commands.h"
#include "script/decimal_value.h"
#include "script/route_geometry.h"

namespace pennaril::cli {

// --plan xy|xz|yz; without it the plan of widest spread over the block's route.
Plan planOption(const Arguments& a, const Editor& editor);

// --heading-zero DEGREES and --clockwise; the map's default rule without them.
HeadingRule headingOption(const Arguments& a);

RouteView routeViewOption(const Arguments& a, const Editor& editor);

// A number given with `option` (a decimal comma or point), or `fallback` when not given.
Decimal decimalOption(const Arguments& a, const std::string& option,
                      const std::optional<std::string>& value, long long fallback);

}  // namespace pennaril::cli

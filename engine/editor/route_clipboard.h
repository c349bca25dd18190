// A copied part of a route on the clipboard, in its two forms: the JSON
// that `pennaril-cli list --format json` writes (for the clipboard's
// application/json), and a tab-separated table with a header (plain text).
// Pasting reads either, and also `list`'s CSV or JSON typed by hand.
#pragma once

#include <string>
#include <string_view>

#include "editor/editor_state.h"
#include "editor/route_commands.h"

namespace pennaril {

// The copy as `list --format json` writes a mission's values: with the
// mission's name and label; "start" is null when the copy holds no Start.
std::string routeCopyJson(const Editor& editor, const RouteCopy& copy);

// The copy as a table: a header "entry", "x", "y", "z", "angle", a row
// "start" when the copy holds the Start, then a row per checkpoint.
std::string routeCopyTable(const RouteCopy& copy);

// The copy that a text holds: JSON when it begins with "{", else a table
// with a header naming the columns x, y and z. A number with a decimal point
// is taken by the value rule. Raises FormatError for a text that is neither,
// naming every value that cannot be read.
RouteCopy routeCopyFromText(std::string_view text);

}  // namespace pennaril

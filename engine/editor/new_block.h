// The Create command: a new mission block from a fixed template, belonging
// to no file, for the mission the mission box shows.
#pragma once

#include <array>
#include <string_view>

#include "editor/editor_state.h"

namespace pennaril {

// Lines 1 to 34 of a new block; line 0 is the mission's label line.
inline constexpr std::array<std::string_view, 34> kNewBlockTemplate = {
    "PushF 0",      "PushF 0",   "PushF 0",      "PushD 3",        "PushS 7862", "LocalVar",
    "ArrayImplode", "PushF 0",   "PushS 7871",   "LocalVar",       "RefSet",     "PushF 0",
    "PushF 0",      "PushF 0",   "PushD 3",      "PushD 0",        "PushD 3",    "PushS 5887",
    "LocalVar",     "ArrayRef",  "ArrayImplode", "PushD 1",        "PushS 7861", "LocalVar",
    "RefSet",       "PushF 100", "PushS 7872",   "LocalVar",       "RefSet",     "PushF 1",
    "PushS 7873",   "LocalVar",  "RefSet",       "Jump @Label3382"};

// Create: the closing head and the question whether to save, then the new
// block with a Start record and one checkpoint, both at 0, 0, 0.
void N1Click(Editor& editor);

}  // namespace pennaril

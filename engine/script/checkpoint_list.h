// The checkpoint records of a block are found by their number lines.
#pragma once

#include "text/line_list.h"

namespace pennaril {

// Whether line `index` of the block is a number line: it holds "PushD" and
// lies between two exact "PushD 3" lines. The neighbours are read only when
// the line holds "PushD", so a bare label or end line never reads past the block.
bool isNumberLine(const LineList& block, int index);

}  // namespace pennaril

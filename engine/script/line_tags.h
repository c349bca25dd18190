// Line tags: while an entry is selected, its coordinate lines (and the
// turning-angle line of the Start entry) begin with a tag word in place of
// "PushF", so that the editing handlers find them again.
#pragma once

#include <array>
#include <string_view>

#include "text/line_list.h"

namespace pennaril {

inline constexpr std::string_view kTagX = "PushF_x";
inline constexpr std::string_view kTagY = "PushF_y";
inline constexpr std::string_view kTagZ = "PushF_z";
inline constexpr std::string_view kTagAngle = "PushF_rotate";
inline constexpr std::array<std::string_view, 4> kAllTags = {kTagX, kTagY, kTagZ, kTagAngle};

// Replaces every tag word in every line by "PushF", the tags in this order.
void untagAll(LineList& block);
// A copy of the block without tags, as it will be saved.
LineList withoutTags(const LineList& block);
// Whether the block without its tags holds the lines of `untagged`, line by
// line, without copying the block.
bool sameWithoutTags(const LineList& block, const LineList& untagged);

}  // namespace pennaril

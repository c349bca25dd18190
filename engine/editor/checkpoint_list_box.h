// The checkpoint list: a Start entry, then one entry per checkpoint record of
// the block, captioned with the record's number plus one.
#pragma once

#include <string>
#include <string_view>

#include "editor/editor_state.h"

namespace pennaril {

// Appends the entries of BlockLines to ListBox1, which the caller cleared.
// `startMarkerCaption` captions an entry added for a Start marker. Reads the
// block only. Stops with ListIndexError on a block shorter than the Start
// marker search, or IntegerTextError on a number line that holds no number;
// the entries added before stay.
void buildCheckpointList(Editor& editor, std::string_view startMarkerCaption);

// Replaces entry k by `caption`, keeping the selected position; on a list of
// exactly k entries the caption is appended. A shorter list raises LineInsertError.
void setItemCaption(ListBoxModel& list, int k, std::string caption);

}  // namespace pennaril

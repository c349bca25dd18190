// The checkpoint list: a Start entry, then one entry per checkpoint record of
// the block, captioned with the record's number plus one.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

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

// What turned a list's entries `before` into `after`: from entry `first`
// on, `removed` entries gave way to `added` new ones; the rest are the same.
// A window changes only those entries, and measures only the new ones.
struct EntriesChanged {
  std::size_t first = 0, removed = 0, added = 0;
};
EntriesChanged changedEntries(const std::vector<std::string>& before,
                              const std::vector<std::string>& after);

}  // namespace pennaril

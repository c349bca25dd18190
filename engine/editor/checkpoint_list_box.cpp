#include "editor/checkpoint_list_box.h"

#include <algorithm>

#include "script/checkpoint_list.h"

#include "script/missing_lines.h"
#include "script/script_layout.h"
#include "text/errors.h"
#include "text/text_compare.h"
#include "text/whole_number.h"

namespace pennaril {

void buildCheckpointList(Editor& editor, std::string_view startMarkerCaption) {
  const LineList& block = editor.Document.BlockLines;
  auto& items = editor.Form1.ListBox1.Items;
  // The Start marker is looked for in the first lines; a shorter block cannot hold a Start record.
  if (block.count() < kStartMarkerLines)
    throw blockTooShort(editor.Document.MissionLabel, block.count());
  for (int i = 0; i < kStartMarkerLines; ++i) {
    if (contains(block[i], kStartMarker)) items.emplace_back(startMarkerCaption);
  }
  for (int i = 0; i < block.count(); ++i) {
    if (!isNumberLine(block, i)) continue;
    const int number = readWholeNumber(textFromCharacter(block[i], kNumberColumn));
    // Widened, so that the largest number still gets its successor.
    items.push_back(editor.Texts.CheckpointPrefix +
                    std::to_string(static_cast<long long>(number) + 1));
  }
  // Entry 0 is the Start entry in every case: without a Start marker this
  // recaptions the first checkpoint's entry, or adds the Start entry alone.
  setItemCaption(editor.Form1.ListBox1, 0, editor.Texts.StartCaption);
}

void setItemCaption(ListBoxModel& list, int k, std::string caption) {
  if (k < 0) throw ListIndexError(k);
  const auto size = static_cast<int>(list.Items.size());
  if (k > size) throw LineInsertError();
  if (k < size) {
    list.Items[static_cast<std::size_t>(k)] = std::move(caption);
  } else {
    list.Items.push_back(std::move(caption));
  }
}

EntriesChanged changedEntries(const std::vector<std::string>& before,
                              const std::vector<std::string>& after) {
  const std::size_t most = std::min(before.size(), after.size());
  std::size_t same = 0;
  while (same < most && before[same] == after[same]) ++same;
  std::size_t sameAtEnd = 0;
  while (sameAtEnd < most - same &&
         before[before.size() - 1 - sameAtEnd] == after[after.size() - 1 - sameAtEnd]) {
    ++sameAtEnd;
  }
  return {same, before.size() - same - sameAtEnd, after.size() - same - sameAtEnd};
}

}  // namespace pennaril

#include "checkpoint_list.h"

#include "errors.h"
#include "missing_lines.h"
#include "script_layout.h"
#include "text_compare.h"
#include "whole_number.h"

namespace pennaril {

bool isNumberLine(const LineList& block, int index) {
  return contains(block[index], kNumberMark) && block[index - 1] == kNumberNeighbour &&
         block[index + 1] == kNumberNeighbour;
}

void buildCheckpointList(Editor& editor, std::string_view startMarkerCaption) {
  const LineList& block = editor.BlockLines;
  auto& items = editor.Form1.ListBox1.Items;
  // The Start marker is looked for in the first lines; a shorter block cannot hold a Start record.
  if (block.count() < kStartMarkerLines) throw blockTooShort(editor.MissionLabel, block.count());
  for (int i = 0; i < kStartMarkerLines; ++i) {
    if (contains(block[i], kStartMarker)) items.emplace_back(startMarkerCaption);
  }
  for (int i = 0; i < block.count(); ++i) {
    if (!isNumberLine(block, i)) continue;
    const int number = readWholeNumber(textFromCharacter(block[i], kNumberColumn));
    // Widened, so that the largest number still gets its successor.
    items.push_back(editor.CheckpointPrefix + std::to_string(static_cast<long long>(number) + 1));
  }
  // Entry 0 is the Start entry in every case: without a Start marker this
  // recaptions the first checkpoint's entry, or adds the Start entry alone.
  setItemCaption(editor.Form1.ListBox1, 0, editor.StartCaption);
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

}  // namespace pennaril

// The Show changes window: what the current block's changes are since it
// was cut out, created or saved (the snapshot), told in the words `diff`
// uses in the language shown. The window stays open beside the main
// window and follows every change; its lines are worked out again only
// when the block, the snapshot or the language changed.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "editor/editor_state.h"
#include "script/route_diff.h"

namespace pennaril {

// What the window shows: its caption and its lines.
struct ChangesText {
  std::string caption;
  std::vector<std::string> lines;
  bool operator==(const ChangesText&) const = default;
};

// The words of the current language, English for any text it lacks.
DiffWords diffWords(const LineList& language);

// The changes of the current block against its snapshot, line tags left
// out; the language's "No changes" when there are none or no block is open.
ChangesText pendingChanges(const Editor& editor);

// Follows the editor for an open window.
class ChangesFollower {
 public:
  // The window opens (or comes to the front): what it shows now.
  ChangesText opened(const Editor& editor);
  // After a command: what the window must show now, or nothing when it
  // shows that already. Costs one comparison of the block with the one
  // last seen, and one diff when it changed.
  std::optional<ChangesText> refresh(const Editor& editor);

 private:
  bool known_ = false;
  LineList block_, snapshot_;
  std::string label_, language_;
  ChangesText shown_;
};

}  // namespace pennaril

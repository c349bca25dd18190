// Undo and Redo of the changes to the block. Each step is one typing run in
// one field (from entering the field or selecting an entry until another
// field or entry is chosen), one Add, one Delete or one Renumber. A step
// keeps only what it changed: the range of block lines and of list captions
// that differ, before and after, and the entry selected before and after.
// The block is compared without its tags, which the selection puts back.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "text/line_list.h"

namespace pennaril {

struct Editor;

class EditHistory {
 public:
  // At least this many steps are kept; older ones are forgotten.
  static constexpr std::size_t kLimit = 100;

  // The window keeps a history; the command-line tool, running each
  // command once, does not need one.
  void setEnabled(bool enabled) { enabled_ = enabled; }
  bool enabled() const { return enabled_; }

  // A new history from the block as it stands (Open, a mission switch,
  // Close file, Create, saving to another file).
  void start(const Editor& editor);

  // Around a command that may change the block and the list: before it, an
  // open typing run is closed and the selection remembered; after it, what
  // it changed becomes a step.
  void beforeCommand(Editor& editor);
  void afterCommand(Editor& editor);

  // A value field `field` (0 to 3) is about to be written. Typing goes on
  // in the same run until another field or entry is chosen.
  void typed(Editor& editor, int field);
  // The write of the open run changed the block.
  void changed();
  // The user entered a field or chose an entry: the next typing is a new run.
  void closeRun(Editor& editor);

  // The list's captions were rebuilt in another language: every caption the
  // steps hold is rebuilt the same way, `caption` giving the new text of an
  // old one, so that Undo and Redo bring back captions in the new language.
  // A typing run open before the captions changed must be closed first.
  void recaption(Editor& editor, const std::function<std::string(const std::string&)>& caption);

  bool canUndo() const { return !undo_.empty() || (runOpen_ && runChanged_); }
  bool canRedo() const { return !redo_.empty(); }
  // Restore the block, the list, the tags and the selected entry as they
  // were before the last step (after the next one); the fields show that
  // entry's values.
  void undo(Editor& editor);
  void redo(Editor& editor);

  // The memory the steps take, for the benchmark.
  std::size_t bytes() const;
  std::size_t steps() const { return undo_.size(); }

 private:
  // One contiguous range that differs between two versions of a sequence.
  struct Splice {
    int start = 0;
    std::vector<std::string> before, after;
  };
  struct Step {
    Splice lines, captions;
    int selectedBefore = -1, selectedAfter = -1;
  };

  void commit(Editor& editor);
  bool apply(Editor& editor, const Step& step, bool forward);

  bool enabled_ = false;
  // The block without tags and the captions, as the last step left them.
  LineList base_;
  std::vector<std::string> baseCaptions_;
  int selectedAtBase_ = -1;
  bool runOpen_ = false;
  bool runChanged_ = false;  // the open run wrote something new
  int runField_ = -1, runEntry_ = -1;
  std::deque<Step> undo_;
  std::vector<Step> redo_;
};

// Makes what a command changes one step, also when the command stops with an error.
class HistoryStep {
 public:
  explicit HistoryStep(Editor& editor);
  ~HistoryStep();
  HistoryStep(const HistoryStep&) = delete;
  HistoryStep& operator=(const HistoryStep&) = delete;

 private:
  Editor& editor_;
};

// Starts a new history once a command that replaced the block ends, also
// when it stops with an error: the old steps belong to another block.
class NewHistoryAtEnd {
 public:
  explicit NewHistoryAtEnd(Editor& editor) : editor_(editor) {}
  ~NewHistoryAtEnd();
  NewHistoryAtEnd(const NewHistoryAtEnd&) = delete;
  NewHistoryAtEnd& operator=(const NewHistoryAtEnd&) = delete;

 private:
  Editor& editor_;
};

}  // namespace pennaril

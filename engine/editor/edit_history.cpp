/*
 * Keeps undo and redo as differences against a baseline: the untagged block lines and the list
 * captions as the last step left them. Commands and typing runs both end in commit, which compares
 * the present state with the baseline, stores the differing ranges as a step and moves the
 * baseline on. Undo and redo first close an open run, then apply swaps the step's ranges in the
 * baseline, copies it to the editor and selects an entry. A step changes stacks only when that
 * succeeds.
 */
#include "editor/edit_history.h"

#include <algorithm>

#include "editor/checkpoint_selection.h"
#include "editor/editor_state.h"
#include "script/line_tags.h"

namespace pennaril {

namespace {

// The one range in which `before` and `after` differ: all lines before it and
// all lines after it are equal. `size` and `at` read either sequence.
template <class A, class B, class Read>
void findSplice(const A& before, int beforeCount, const B& after, int afterCount, Read read,
                int& start, int& beforeEnd, int& afterEnd) {
  start = 0;
  while (start < beforeCount && start < afterCount && read(before, start) == read(after, start)) {
    ++start;
  }
  beforeEnd = beforeCount;
  afterEnd = afterCount;
  // Stopping at start keeps the tail from claiming lines the head already matched. Going from A, A
  // to A, the head stops at 1 and the tail matches nothing more, which leaves [1, 2) against [1,
  // 1): one line removed.
  while (beforeEnd > start && afterEnd > start &&
         read(before, beforeEnd - 1) == read(after, afterEnd - 1)) {
    --beforeEnd;
    --afterEnd;
  }
}

std::string_view lineOf(const LineList& lines, int i) {
  return lines[i];
}

std::string_view captionOf(const std::vector<std::string>& captions, int i) {
  return captions[static_cast<std::size_t>(i)];
}

// Replaces `removed` lines from `start` on by `inserted`.
void spliceLines(LineList& block, int start, std::size_t removed,
                 const std::vector<std::string>& inserted) {
  LineList source;
  for (const auto& line : inserted) source.add(line);
  if (removed > 0) {
    // The last line is inclusive: removing three lines from 4 on names 4 to 6.
    block.replaceLines(start, start + static_cast<int>(removed) - 1, source);
  } else if (inserted.empty()) {
    return;
  } else if (start < block.count()) {
    source.add(block[start]);  // inserting before line `start`: replace it by the new lines and it
    block.replaceLines(start, start, source);
  } else {
    for (const auto& line : inserted) block.add(line);
  }
}

void spliceCaptions(std::vector<std::string>& captions, int start, std::size_t removed,
                    const std::vector<std::string>& inserted) {
  const auto at = captions.begin() + start;
  captions.erase(at, at + static_cast<std::ptrdiff_t>(removed));
  // The erase invalidated `at`, so the position is taken afresh.
  captions.insert(captions.begin() + start, inserted.begin(), inserted.end());
}

std::size_t textBytes(const std::vector<std::string>& texts) {
  std::size_t bytes = texts.capacity() * sizeof(std::string);
  // Texts with a capacity of 15 or less are taken to lie inside the string object, which sizeof
  // has already counted.
  for (const auto& text : texts) bytes += text.capacity() > 15 ? text.capacity() : 0;
  return bytes;
}

}  // namespace

void EditHistory::start(const Editor& editor) {
  undo_.clear();
  redo_.clear();
  runOpen_ = false;
  if (!enabled_) return;
  base_ = withoutTags(editor.Document.BlockLines);
  baseCaptions_ = editor.Form1.ListBox1.Items;
  selectedAtBase_ = editor.Form1.ListBox1.ItemIndex;
}

void EditHistory::beforeCommand(Editor& editor) {
  if (!enabled_) return;
  // Closing the run first keeps its typing out of the command's step. commit also sets
  // selectedAtBase_ to the run's entry, so the present selection has to be stored after it.
  if (runOpen_) commit(editor);
  selectedAtBase_ = editor.Form1.ListBox1.ItemIndex;
}

void EditHistory::afterCommand(Editor& editor) {
  if (enabled_) commit(editor);
}

void EditHistory::typed(Editor& editor, int field) {
  if (!enabled_) return;
  const int entry = editor.Form1.ListBox1.ItemIndex;
  // This runs before the new value is written, so the old run's step holds only its own typing.
  if (runOpen_ && (field != runField_ || entry != runEntry_)) commit(editor);
  if (!runOpen_) {
    runOpen_ = true;
    runChanged_ = false;
    runField_ = field;
    runEntry_ = entry;
    selectedAtBase_ = entry;
  }
}

void EditHistory::changed() {
  if (!enabled_ || !runOpen_) return;
  runChanged_ = true;
  redo_.clear();  // a change of one's own ends the way forward
}

void EditHistory::closeRun(Editor& editor) {
  if (enabled_ && runOpen_) commit(editor);
}

void EditHistory::commit(Editor& editor) {
  // A typing run ends with its own entry selected, whatever was clicked since.
  const bool run = runOpen_;
  // Ranges that are empty on both sides mean nothing differs: a command without effect adds no
  // step and leaves redo_ alone. The remembered selection moves on either way.
  runOpen_ = false;
  LineList now = withoutTags(editor.Document.BlockLines);
  const std::vector<std::string>& captions = editor.Form1.ListBox1.Items;
  Step step;
  int beforeEnd = 0, afterEnd = 0;
  findSplice(base_, base_.count(), now, now.count(), lineOf, step.lines.start, beforeEnd, afterEnd);
  for (int i = step.lines.start; i < beforeEnd; ++i) step.lines.before.emplace_back(base_[i]);
  for (int i = step.lines.start; i < afterEnd; ++i) step.lines.after.emplace_back(now[i]);
  findSplice(baseCaptions_, static_cast<int>(baseCaptions_.size()), captions,
             static_cast<int>(captions.size()), captionOf, step.captions.start, beforeEnd,
             afterEnd);
  step.captions.before.assign(baseCaptions_.begin() + step.captions.start,
                              baseCaptions_.begin() + beforeEnd);
  step.captions.after.assign(captions.begin() + step.captions.start, captions.begin() + afterEnd);
  const int selected = run ? runEntry_ : editor.Form1.ListBox1.ItemIndex;
  const bool changed = !step.lines.before.empty() || !step.lines.after.empty() ||
                       !step.captions.before.empty() || !step.captions.after.empty();
  if (changed) {
    step.selectedBefore = selectedAtBase_;
    step.selectedAfter = selected;
    undo_.push_back(std::move(step));
    if (undo_.size() > kLimit) undo_.pop_front();
    redo_.clear();
    base_ = std::move(now);
    baseCaptions_ = captions;
  }
  selectedAtBase_ = selected;
}

void EditHistory::recaption(Editor& editor,
                            const std::function<std::string(const std::string&)>& caption) {
  if (!enabled_) return;
  const auto all = [&](std::vector<std::string>& captions) {
    for (std::string& text : captions) text = caption(text);
  };
  // The baseline and both stacks change together, because apply splices a step's captions into the
  // baseline and then compares that baseline with the list on the next call.
  all(baseCaptions_);
  for (Step& step : undo_) {
    all(step.captions.before);
    all(step.captions.after);
  }
  for (Step& step : redo_) {
    all(step.captions.before);
    all(step.captions.after);
  }
  // Steps that no longer fit the list as it now stands would restore wrong captions.
  if (editor.Form1.ListBox1.Items != baseCaptions_) start(editor);
}

bool EditHistory::apply(Editor& editor, const Step& step, bool forward) {
  // The block, without tags, must be the one the steps were taken on; if
  // anything else changed it, the steps no longer fit and are dropped.
  if (!sameWithoutTags(editor.Document.BlockLines, base_) ||
      editor.Form1.ListBox1.Items != baseCaptions_) {
    start(editor);
    return false;
  }
  const Splice& lines = step.lines;
  const Splice& captions = step.captions;
  const auto& linesFrom = forward ? lines.before : lines.after;
  const auto& linesTo = forward ? lines.after : lines.before;
  const auto& captionsFrom = forward ? captions.before : captions.after;
  const auto& captionsTo = forward ? captions.after : captions.before;
  spliceLines(base_, lines.start, linesFrom.size(), linesTo);
  spliceCaptions(baseCaptions_, captions.start, captionsFrom.size(), captionsTo);
  // base_ holds no tags, so the block loses them here and selectEntry tags the restored entry's
  // lines. Block and list must both be in place before that call.
  editor.Document.BlockLines = base_;
  editor.Form1.ListBox1.Items = baseCaptions_;
  const int selected = forward ? step.selectedAfter : step.selectedBefore;
  selectedAtBase_ = selected;
  selectEntry(editor, selected);
  return true;
}

void EditHistory::undo(Editor& editor) {
  if (!enabled_) return;
  if (runOpen_) commit(editor);
  if (undo_.empty()) return;
  Step step = std::move(undo_.back());
  undo_.pop_back();
  // When apply refuses, it has already started a new history, so the step is dropped instead of
  // landing on an emptied stack.
  if (apply(editor, step, false)) redo_.push_back(std::move(step));
}

void EditHistory::redo(Editor& editor) {
  if (!enabled_) return;
  if (runOpen_) commit(editor);
  if (redo_.empty()) return;
  Step step = std::move(redo_.back());
  redo_.pop_back();
  if (apply(editor, step, true)) undo_.push_back(std::move(step));
}

HistoryStep::HistoryStep(Editor& editor) : editor_(editor) {
  editor_.History.beforeCommand(editor_);
}

HistoryStep::~HistoryStep() {
  try {
    editor_.History.afterCommand(editor_);
  } catch (...) {
    editor_.History.start(editor_);  // out of memory: better no history than a wrong one
  }
}

NewHistoryAtEnd::~NewHistoryAtEnd() {
  try {
    editor_.History.start(editor_);
  } catch (...) {
    // A default history is disabled, so nothing is recorded until it is enabled again. Catching
    // here matters because an exception leaving a destructor would end the program.
    editor_.History = EditHistory();
  }
}

std::size_t EditHistory::bytes() const {
  std::size_t total = 0;
  for (const Step& step : undo_) {
    total += sizeof(Step) + textBytes(step.lines.before) + textBytes(step.lines.after) +
             textBytes(step.captions.before) + textBytes(step.captions.after);
  }
  return total;
}

}  // namespace pennaril

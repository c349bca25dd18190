/*
 * Tells how the open block differs from its snapshot, and reports a new text only when it differs
 * from the one shown last. pendingChanges builds the whole text from the editor's state, while
 * ChangesFollower keeps copies of the inputs it last saw and skips the diff as long as they match.
 */
#include "editor/changes_window.h"

#include "script/line_tags.h"
#include "script/script_layout.h"

namespace pennaril {

namespace {

// An empty text leaves `word` at the default it came with.
void take(std::string& word, const LineList& language, const char* key) {
  const std::string text = language.value(key);
  if (!text.empty()) word = text;
}

}  // namespace

DiffWords diffWords(const LineList& language) {
  DiffWords words;
  take(words.Start, language, "Start");
  take(words.Checkpoint, language, "DiffCheckpoint");
  take(words.Angle, language, "DiffAngle");
  take(words.Changed, language, "DiffChanged");
  take(words.Inserted, language, "DiffInserted");
  take(words.Values, language, "DiffValues");
  take(words.Deleted, language, "DiffDeleted");
  take(words.OtherLines, language, "DiffOtherLines");
  take(words.OtherLine, language, "DiffOtherLine");
  take(words.Missing, language, "DiffMissing");
  take(words.Unreadable, language, "DiffUnreadable");
  take(words.NoChanges, language, "NoChanges");
  return words;
}

ChangesText pendingChanges(const Editor& editor) {
  const LineList& language = editor.Languages.LanguageList;
  const DiffWords words = diffWords(language);
  ChangesText text;
  text.caption = language.value("ChangesCaption");
  if (text.caption.empty()) text.caption = "Changes since saved";
  const ScriptDocument& document = editor.Document;
  const int mission = missionOfLabelLine(document.MissionLabel);
  // Without a mission number or any block lines no diff is made; the lines stay empty and the "no
  // changes" text below fills in.
  if (mission >= 0 && !document.BlockLines.empty()) {
    const MissionDiff diff =
        diffBlocks(document.SnapshotLines, withoutTags(document.BlockLines), mission);
    std::string saved = language.value("DiffSaved"), edited = language.value("DiffEdited");
    text.lines = describeMission(diff, words, saved.empty() ? "the saved version" : saved,
                                 edited.empty() ? "the edited version" : edited);
  }
  if (text.lines.empty()) text.lines.push_back(words.NoChanges);
  return text;
}

ChangesText ChangesFollower::opened(const Editor& editor) {
  // Forces refresh past its early return. Its result can be ignored: it is empty when the text
  // came out the same, and shown_ is up to date either way.
  known_ = false;
  refresh(editor);
  return shown_;
}

std::optional<ChangesText> ChangesFollower::refresh(const Editor& editor) {
  const ScriptDocument& document = editor.Document;
  const std::string& language = editor.Languages.LanguageFilePath;
  if (known_ && label_ == document.MissionLabel && language_ == language &&
      sameWithoutTags(document.BlockLines, block_) &&
      sameWithoutTags(document.SnapshotLines, snapshot_)) {
    return std::nullopt;
  }
  // The inputs are stored before the texts are compared, so a change that leads to the same text
  // is not diffed again at the next call.
  known_ = true;
  label_ = document.MissionLabel;
  language_ = language;
  // Selecting an entry rewrites tags in the block, so they are left out here and in the comparison
  // above; otherwise each selection would count as a change.
  block_ = withoutTags(document.BlockLines);
  snapshot_ = document.SnapshotLines;
  ChangesText now = pendingChanges(editor);
  if (now == shown_) return std::nullopt;
  shown_ = std::move(now);
  return shown_;
}

}  // namespace pennaril

#include "editor/value_entry.h"

#include <algorithm>

#include "script/script_layout.h"
#include "script/value_number.h"
#include "text/text_compare.h"
#include "text/unicode.h"

namespace pennaril {

namespace {

constexpr std::string_view kPlaceholder = "*";
constexpr std::string_view kSignLine = "NegF";

void filterKey(UserInterface& ui, char16_t& key, const EditModel& field, std::size_t selectionStart,
               std::size_t selectionLength) {
  if (acceptsTypedCharacter(key, field.Text, selectionStart, selectionLength)) {
    // A point is how many keyboards type the decimal sign: the field gets the comma.
    if (key == u'.') key = u',';
    return;
  }
  key = 0;
  ui.beep();
}

// The value a field's text stands for, and whether it is negative. Only a
// minus sign in front makes it negative; one anywhere else is kept as typed.
struct FieldValue {
  std::string magnitude;
  bool negative;
};

FieldValue fieldValue(std::string_view text) {
  // "-12,5" gives the magnitude "12,5" and true, a lone "-" gives "*" and true, and an empty text
  // gives "*" and false.
  const bool negative = !text.empty() && text.front() == '-';
  if (negative) text.remove_prefix(1);
  return {text.empty() ? std::string(kPlaceholder) : std::string(text), negative};
}

}  // namespace

bool acceptsTypedCharacter(char16_t typed, std::string_view fieldText, std::size_t selectionStart,
                           std::size_t selectionLength) {
  if (typed == kSelectAllCharacter || typed == kCopyCharacter || typed == kBackspaceCharacter ||
      typed == kPasteCharacter || (typed >= u'0' && typed <= u'9')) {
    return true;
  }
  const std::u16string text = toUtf16(fieldText);
  const std::size_t start = std::min(selectionStart, text.size());
  const std::size_t end = start + std::min(selectionLength, text.size() - start);
  // What stays of the field around the typed character: all but the selection.
  const auto keeps = [&](char16_t c) {
    return text.find(c) < start || text.find(c, end) != std::u16string::npos;
  };
  // A point that the file wrote stays in the field: it counts as its separator.
  if (typed == u',' || typed == u'.') return !keeps(u',') && !keeps(u'.');
  if (typed != u'-' || selectionStart != 0) return false;
  return !keeps(u'-');
}

bool isNumberWithDecimalComma(std::string_view text) {
  // The number rule of values, with the comma the only decimal sign typing takes.
  return text.find('.') == std::string_view::npos && readValueNumber(text).has_value();
}

// An empty text passes, which lets a field be cleared; "1-2" fails at its second character because
// the minus sign is not in front.
bool passesEntryRules(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const bool taken = (c >= '0' && c <= '9') || c == ',' || (c == '-' && i == 0);
    if (!taken) return false;
  }
  return true;
}

std::string insertedValueText(std::string_view inserted) {
  std::string text(inserted);
  std::replace(text.begin(), text.end(), '.', ',');
  return text;
}

bool takeInsertedText(Editor& editor, EditModel& field, void (*keyUp)(Editor&),
                      std::string resultingText) {
  if (!passesEntryRules(resultingText)) {
    editor.ui.beep();
    return false;
  }
  // The handler takes no text but reads it from the form, so the field must be set first, and
  // `field` must be the one that `keyUp` writes.
  field.Text = std::move(resultingText);
  keyUp(editor);
  return true;
}

int nextValueField(const FormModel& form, int field, bool backwards) {
  const int fields = form.GroupBox5.Enabled ? 4 : 3;
  if (field < 0 || field >= fields) return 0;
  // Adding fields - 1 steps back without going below zero: with four fields, back from 0 gives (0
  // + 3) % 4 = 3. With three fields, forward from 2 gives 0.
  return (field + (backwards ? fields - 1 : 1)) % fields;
}

void LabeledEdit1KeyPress(Editor& editor, char16_t& key, std::size_t selectionStart,
                          std::size_t selectionLength) {
  filterKey(editor.ui, key, editor.Form1.LabeledEdit1, selectionStart, selectionLength);
}

void LabeledEdit2KeyPress(Editor& editor, char16_t& key, std::size_t selectionStart,
                          std::size_t selectionLength) {
  filterKey(editor.ui, key, editor.Form1.LabeledEdit2, selectionStart, selectionLength);
}

void LabeledEdit3KeyPress(Editor& editor, char16_t& key, std::size_t selectionStart,
                          std::size_t selectionLength) {
  filterKey(editor.ui, key, editor.Form1.LabeledEdit3, selectionStart, selectionLength);
}

void Edit1KeyPress(Editor& editor, char16_t& key, std::size_t selectionStart,
                   std::size_t selectionLength) {
  filterKey(editor.ui, key, editor.Form1.Edit1, selectionStart, selectionLength);
}

bool holdsControlCharacter(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c == 0x7F) return true;
    // UTF-8 writes U+0080 to U+009F as 0xC2 and a byte from 0x80 to 0x9F. The second byte has to
    // be checked, since 0xC2 also leads ordinary characters such as U+00A0.
    if (c == 0xC2 && i + 1 < text.size()) {
      const auto next = static_cast<unsigned char>(text[i + 1]);
      if (next >= 0x80 && next <= 0x9F) return true;
    }
  }
  return false;
}

bool writeFieldValue(LineList& block, std::string_view prefix, std::string_view fieldText,
                     std::string& value) {
  if (holdsControlCharacter(fieldText)) throw ControlCharacterError();
  // The line is looked up by its old value, not by the tag alone, so `value` must still be what
  // the block holds.
  const std::string tagged = std::string(prefix) + value;
  const int at = block.find(tagged);
  // The follower is read first, then the tagged line: a missing line fails
  // reading line -1 before anything changes.
  const bool signBelow = block[at + 1] == kSignLine;
  const std::string stored(block[at]);
  const FieldValue next = fieldValue(fieldText);
  const std::string line = std::string(prefix) + next.magnitude;

  // A key release that leaves both the number and the sign as they were gives false, and the
  // handlers then report no change to History.
  const bool changed = line != stored || signBelow != next.negative;
  block.put(at, line);
  // The sign line lies below the tagged line, so adding or removing it leaves `at` valid. With the
  // prefix "PushF_x ", the value "3" and the text "-12,5", "PushF_x 3" becomes "PushF_x 12,5" and
  // "NegF" is inserted under it.
  if (signBelow && !next.negative) block.remove(at + 1);
  if (!signBelow && next.negative) block.insert(at + 1, kSignLine);
  value = next.magnitude;
  return changed;
}

// Every write of a field is typing in that field, for Undo: a run in another
// field is closed before this write.
void LabeledEdit1KeyUp(Editor& editor) {
  editor.History.typed(editor, 0);
  if (writeFieldValue(editor.Document.BlockLines, "PushF_x ", editor.Form1.LabeledEdit1.Text,
                      editor.Selection.XValue))
    editor.History.changed();
}

void LabeledEdit2KeyUp(Editor& editor) {
  editor.History.typed(editor, 1);
  if (writeFieldValue(editor.Document.BlockLines, "PushF_y ", editor.Form1.LabeledEdit2.Text,
                      editor.Selection.YValue))
    editor.History.changed();
}

void LabeledEdit3KeyUp(Editor& editor) {
  editor.History.typed(editor, 2);
  if (writeFieldValue(editor.Document.BlockLines, "PushF_z ", editor.Form1.LabeledEdit3.Text,
                      editor.Selection.ZValue))
    editor.History.changed();
}

void Edit1KeyUp(Editor& editor) {
  // Leaving before History is told keeps a key release on any other entry from counting as typing
  // in the angle.
  if (editor.Form1.ListBox1.ItemIndex != 0) return;
  editor.History.typed(editor, 3);
  if (writeFieldValue(editor.Document.BlockLines, "PushF_rotate ", editor.Form1.Edit1.Text,
                      editor.Selection.AngleValue))
    editor.History.changed();
}

}  // namespace pennaril

// Typing values: the entry filter that every typed character passes, and
// the write rule that turns a field's text into its tagged line and the
// "NegF" line below it, after every key release.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "editor/editor_state.h"
#include "text/errors.h"

namespace pennaril {

// The characters some keys type: Ctrl+A, Ctrl+C, Backspace, Ctrl+V.
inline constexpr char16_t kSelectAllCharacter = 1;
inline constexpr char16_t kCopyCharacter = 3;
inline constexpr char16_t kBackspaceCharacter = 8;
inline constexpr char16_t kPasteCharacter = 22;

// Whether a value field takes the typed character: digits, the comma or the
// point (which goes in as the comma) into a field without either, the
// characters of select all, Backspace, copy and paste, and a minus sign typed
// first, at the caret position 0, into a field without one. The typed
// character replaces the selection, so the selection may hold the old
// separator or minus sign. Positions and lengths count characters of the
// field's text.
bool acceptsTypedCharacter(char16_t typed, std::string_view fieldText, std::size_t selectionStart,
                           std::size_t selectionLength);

// The key-press handlers of the four value fields: a refused character is
// set to 0, so that the field ignores it, and a beep sounds once; a point
// taken is set to the comma, which the field then gets in its place.
void LabeledEdit1KeyPress(Editor& editor, char16_t& key, std::size_t selectionStart,
                          std::size_t selectionLength);
void LabeledEdit2KeyPress(Editor& editor, char16_t& key, std::size_t selectionStart,
                          std::size_t selectionLength);
void LabeledEdit3KeyPress(Editor& editor, char16_t& key, std::size_t selectionStart,
                          std::size_t selectionLength);
void Edit1KeyPress(Editor& editor, char16_t& key, std::size_t selectionStart,
                   std::size_t selectionLength);

// Whether `text` (UTF-8) holds a control character: U+0000 to U+001F, among
// them the line breaks and the tab, U+007F, or U+0080 to U+009F.
bool holdsControlCharacter(std::string_view text);

// A value that holds a control character: a line break in it would add lines
// to the block, so no value is ever written with one.
class ControlCharacterError : public EditorError {
 public:
  ControlCharacterError()
      : EditorError("A value cannot hold a line break or another control character.") {}
};

// Writes `fieldText` into the block line tagged `prefix` (the tag and a
// blank) whose value is `value`: the magnitude on that line, "NegF" below it
// when the text begins with a minus sign, the placeholder "*" when it holds
// no number. `value` becomes the value written. A block without that line
// raises ListIndexError, a text with a control character
// ControlCharacterError, before anything changes. Returns whether the block changed.
bool writeFieldValue(LineList& block, std::string_view prefix, std::string_view fieldText,
                     std::string& value);

// Whether `text` reads as a number with the decimal comma: an optional
// leading minus sign, digits, and at most one comma with digits after it.
// Only such a value may be saved or given on the command line; "", "-",
// "1," and ",5" are what typing passes through on the way to one.
bool isNumberWithDecimalComma(std::string_view text);

// Whether a field may hold `text` as a whole: digits and commas, with at most
// one minus sign, in front. Text that arrives all at once (pasted or dropped)
// must leave the field holding such a text.
bool passesEntryRules(std::string_view text);

// Text pasted or dropped into a value field as the field takes it: each point
// becomes the decimal comma, as a typed point does. The entry rules then
// judge the field with it.
std::string insertedValueText(std::string_view inserted);

// Text pasted or dropped into a value field, `resultingText` being what the
// field would then hold: taken only when that passes the entry rules, and
// then written at once with `keyUp`, as a key release would write it.
// Otherwise a beep, and the field keeps its text. Returns whether it was taken.
bool takeInsertedText(Editor& editor, EditModel& field, void (*keyUp)(Editor&),
                      std::string resultingText);

// Tab and Enter move between the value fields X, Y, Z and, while the Start
// entry is selected, the angle; Shift+Tab back, round at either end. Fields
// 0 to 3 are X, Y, Z and the angle.
int nextValueField(const FormModel& form, int field, bool backwards);

// The key-release handlers: each writes its field with the write rule; the
// angle only while the Start entry is selected.
void LabeledEdit1KeyUp(Editor& editor);
void LabeledEdit2KeyUp(Editor& editor);
void LabeledEdit3KeyUp(Editor& editor);
void Edit1KeyUp(Editor& editor);

}  // namespace pennaril

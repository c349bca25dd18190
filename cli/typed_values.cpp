/*
 * Refuses option values that the editor's fields would not take, then puts the accepted ones into
 * the fields and runs their key-up handlers. checkTypedValue turns the first rule broken into a
 * UsageError that names the option. Values must be checked before typeInto gets them, because
 * typeInto tests nothing itself.
 */
#include "typed_values.h"

#include "editor/value_entry.h"
#include "session.h"
#include "text/shown_text.h"

namespace pennaril::cli {

std::optional<std::string> controlCharacterValue(const std::string& value) {
  if (!holdsControlCharacter(value)) return std::nullopt;
  return "\"" + shownText(value) + "\" holds a line break or another control character, " +
         "which no value can hold";
}

std::optional<std::string> untypeableValue(const std::string& value) {
  if (!passesEntryRules(value)) {
    return "\"" + shownText(value) +
           "\" cannot be typed into the field (digits, commas and a leading minus sign; --raw "
           "writes it as it stands)";
  }
  if (value.find_first_of("0123456789") == std::string::npos) {
    return "\"" + shownText(value) + "\" holds no digit";
  }
  if (!isNumberWithDecimalComma(value)) {
    return "\"" + shownText(value) +
           "\" is no number (digits with at most one decimal comma between them and a leading "
           "minus sign; --raw writes it as it stands)";
  }
  return std::nullopt;
}

void checkTypedValue(const Arguments& a, const std::string& option, const std::string& value) {
  if (const auto problem = controlCharacterValue(value)) {
    throw UsageError("--" + option + " " + *problem, a.command);
  }
  // --raw lifts the entry rules only; the control-character test stands above this return, so it
  // holds for raw values too.
  if (a.raw) return;
  if (const auto problem = untypeableValue(value)) {
    throw UsageError("--" + option + " " + *problem, a.command);
  }
}

void typeInto(Editor& editor, EditModel& field, const std::string& value, void (*keyUp)(Editor&)) {
  // The handler is given the editor alone, so the text has to be in the field before it runs.
  field.Text = value;
  keyUp(editor);
}

void typePoint(const Arguments& a, Session& s, const std::optional<std::string>& x,
               const std::optional<std::string>& y, const std::optional<std::string>& z) {
  FormModel& form = s.editor.Form1;
  // All the given coordinates are checked before the first is typed: a good x with a bad y throws
  // here and changes no field.
  if (x) checkTypedValue(a, "x", *x);
  if (y) checkTypedValue(a, "y", *y);
  if (z) checkTypedValue(a, "z", *z);
  if (x) typeInto(s.editor, form.LabeledEdit1, *x, LabeledEdit1KeyUp);
  if (y) typeInto(s.editor, form.LabeledEdit2, *y, LabeledEdit2KeyUp);
  if (z) typeInto(s.editor, form.LabeledEdit3, *z, LabeledEdit3KeyUp);
}

}  // namespace pennaril::cli

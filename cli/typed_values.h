// Values given on the command line, typed into the editor's fields as the
// user would type them: what could not be typed is refused first, unless
// --raw takes it as it stands.
#pragma once

#include <optional>
#include <string>

#include "arguments.h"
#include "editor/editor_state.h"

namespace pennaril::cli {

struct Session;

// Why no value can be `value`, --raw or not, or nothing: a control character,
// a line break above all, would add lines to the block.
std::optional<std::string> controlCharacterValue(const std::string& value);

// Why a value could not be typed into the field, or nothing: digits, commas
// and a minus sign in front, and at least one digit; and then a number with
// the decimal comma, as the field holds it when it is saved.
std::optional<std::string> untypeableValue(const std::string& value);

// A value given with an option must be what could be typed into the field;
// --raw takes it as it stands.
void checkTypedValue(const Arguments& a, const std::string& option, const std::string& value);

// Types a value into a field and releases the key: the write rule runs.
void typeInto(Editor& editor, EditModel& field, const std::string& value, void (*keyUp)(Editor&));

// Checks the coordinates given, then types each into its field of the
// selected entry.
void typePoint(const Arguments& a, Session& s, const std::optional<std::string>& x,
               const std::optional<std::string>& y, const std::optional<std::string>& z);

}  // namespace pennaril::cli

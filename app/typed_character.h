// The character a key press types, as the value fields' filter sees it.
#pragma once

#include <QKeyEvent>
#include <optional>

namespace pennaril {

// Ctrl with a letter types the control character of that letter (Ctrl+C is
// 3, Ctrl+V is 22) whatever text the platform attaches: a real X11 keyboard
// sends "\x03", a test driver "c". Keys that type nothing (arrows, Home,
// End, Delete, Shift, function keys) give no character and are not filtered.
inline std::optional<char16_t> typedCharacter(const QKeyEvent& event) {
  const int key = event.key();
  const Qt::KeyboardModifiers modifiers = event.modifiers();
  if ((modifiers & Qt::ControlModifier) && !(modifiers & Qt::AltModifier) && key >= Qt::Key_A &&
      key <= Qt::Key_Z) {
    return static_cast<char16_t>(key - Qt::Key_A + 1);
  }
  switch (key) {
    case Qt::Key_Backspace:
      // Only a plain Backspace types 8; with Ctrl it would delete a word,
      // and types the refused DEL character instead.
      return (modifiers & Qt::ControlModifier) ? u'\x7f' : u'\b';
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return u'\r';
    case Qt::Key_Escape:
      return u'\x1b';
    case Qt::Key_Delete:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      return std::nullopt;
    default:
      break;
  }
  const QString text = event.text();
  if (text.isEmpty()) return std::nullopt;
  return static_cast<char16_t>(text.at(0).unicode());
}

}  // namespace pennaril

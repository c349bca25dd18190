/*
 * Translates keys between the editor's own types and Qt's, in both directions and without any
 * state. Going out, a Shortcut becomes a QKeySequence, and shortcutText builds on that same
 * sequence, so a menu's text cannot differ from the key it stands for. Coming in, a QKeyEvent
 * becomes a KeyStroke with its modifier flags.
 */
#include "qt_keys.h"

#include <QKeyEvent>

namespace pennaril {

namespace {

Qt::Key qtKey(ShortcutKey key) {
  switch (key) {
    case ShortcutKey::N:
      return Qt::Key_N;
    case ShortcutKey::O:
      return Qt::Key_O;
    case ShortcutKey::S:
      return Qt::Key_S;
    case ShortcutKey::F4:
      return Qt::Key_F4;
    case ShortcutKey::Z:
      return Qt::Key_Z;
    case ShortcutKey::Y:
      return Qt::Key_Y;
    case ShortcutKey::M:
      return Qt::Key_M;
    case ShortcutKey::I:
      return Qt::Key_I;
    case ShortcutKey::Up:
      return Qt::Key_Up;
    case ShortcutKey::Down:
      return Qt::Key_Down;
    case ShortcutKey::C:
      return Qt::Key_C;
    case ShortcutKey::V:
      return Qt::Key_V;
    case ShortcutKey::D:
      return Qt::Key_D;
    case ShortcutKey::Delete:
      return Qt::Key_Delete;
  }
  return Qt::Key_unknown;  // no key of the table is left out: the switch names them all
}

}  // namespace

QKeySequence keySequence(const Shortcut& shortcut) {
  const Qt::Key key = qtKey(shortcut.key);
  // Returns before the shift flag is read, so shift has no effect on a Delete shortcut.
  if (shortcut.key == ShortcutKey::Delete) return QKeySequence(key);  // pressed alone
  // Ctrl is part of each remaining shortcut: Z gives Ctrl+Z, and Z with shift gives Ctrl+Shift+Z.
  return QKeySequence(shortcut.shift ? Qt::CTRL | Qt::SHIFT | key : Qt::CTRL | key);
}

QString shortcutText(const Shortcut& shortcut) {
  return keySequence(shortcut).toString(QKeySequence::NativeText);
}

KeyStroke strokeOf(const QKeyEvent& event) {
  KeyStroke stroke;
  const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
  stroke.control = (modifiers & Qt::ControlModifier) != 0;
  stroke.shift = (modifiers & Qt::ShiftModifier) != 0;
  // With Alt or Meta held the key is left at its default, though control and shift are already
  // filled in; Alt+Enter is therefore not taken for Enter.
  if ((modifiers & (Qt::AltModifier | Qt::MetaModifier)) != 0) return stroke;
  switch (event.key()) {
    case Qt::Key_Tab:
      stroke.key = WindowKey::Tab;
      break;
    // Qt reports Shift+Tab as a key of its own, so it is turned back into Tab with shift set.
    case Qt::Key_Backtab:
      stroke.key = WindowKey::Tab;
      stroke.shift = true;
      break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      stroke.key = WindowKey::Enter;
      break;
    case Qt::Key_Z:
      stroke.key = WindowKey::Z;
      break;
    case Qt::Key_Y:
      stroke.key = WindowKey::Y;
      break;
    case Qt::Key_C:
      stroke.key = WindowKey::C;
      break;
    case Qt::Key_V:
      stroke.key = WindowKey::V;
      break;
    case Qt::Key_Delete:
      stroke.key = WindowKey::Delete;
      break;
    default:
      break;
  }
  return stroke;
}

}  // namespace pennaril

// The engine's keys in Qt's words: a shortcut of the engine's tables as a
// key sequence, and a key pressed as the stroke the window's rules read.
#pragma once

#include <QKeySequence>
#include <QString>

#include "editor/window_wiring.h"

class QKeyEvent;

namespace pennaril {

QKeySequence keySequence(const Shortcut& shortcut);
// The shortcut as the menu shows it ("Ctrl+C"), in the toolkit's language.
QString shortcutText(const Shortcut& shortcut);
// The keys the window's rules know; every other key is Other.
KeyStroke strokeOf(const QKeyEvent& event);

}  // namespace pennaril

#pragma once

#include <QScreen>
#include <QWidget>

namespace pennaril {

// Places a window in the middle of the screen it is on.
inline void centreOnScreen(QWidget* window) {
  if (const QScreen* screen = window->screen()) {
    window->move(screen->availableGeometry().center() - window->rect().center());
  }
}

}  // namespace pennaril

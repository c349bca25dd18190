// The Show changes window: the lines the engine gives for the current
// block's changes since it was saved. Not modal: it stays open beside the
// main window, which gives it new lines after every command.
#pragma once

#include <QWidget>

#include "editor/changes_window.h"

class QListWidget;

namespace pennaril {

class TForm4 : public QWidget {
  Q_OBJECT
 public:
  explicit TForm4(QWidget* parent);

  // The caption and the lines, in place of those shown.
  void showText(const ChangesText& text);
  // Shows the window beside `owner`, or brings it to the front.
  void showBeside(QWidget& owner);

  QListWidget* ListBox1;

 protected:
  // Escape closes the window.
  void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace pennaril

// The checkpoint list. Every click on an entry is reported, also on the
// entry that is highlighted already, and the highlight moves only when the
// window shows the selection the engine accepted: a click that the engine
// refuses never leaves another entry highlighted.
#pragma once

#include <QListWidget>

namespace pennaril {

class CheckpointListBox : public QListWidget {
  Q_OBJECT
 public:
  using QListWidget::QListWidget;

 signals:
  // The user clicked entry `row`, or moved to it with the keys.
  void entryClicked(int row);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  int pressedRow_ = -1;
};

}  // namespace pennaril

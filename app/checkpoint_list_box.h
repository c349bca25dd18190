// The checkpoint list. Every click on an entry is reported, also on the
// entry that is highlighted already, and the highlight moves only when the
// window shows the selection the engine accepted: a click that the engine
// refuses never leaves another entry highlighted. An entry pressed and moved
// past the drag distance is dragged: a line shows where it would land, and
// letting go reports the drag instead of a click; Escape cancels it.
#pragma once

#include <QListWidget>
#include <QPoint>
#include <QTimer>

namespace pennaril {

class CheckpointListBox : public QListWidget {
  Q_OBJECT
 public:
  explicit CheckpointListBox(QWidget* parent = nullptr);

  // Replaces `count` entries from `first` on by `texts`. Each new entry
  // carries its size, worked out once as the list's own drawing would, so
  // that a long list lays out again without measuring every caption.
  void replaceEntries(int first, int count, const QStringList& texts);

  // An entry is being dragged: the line shows where it would land.
  bool dragging() const { return dragging_; }

 signals:
  // The user clicked entry `row`, or moved to it with the keys.
  void entryClicked(int row);
  // Entry `entry` was dragged and let go over row `row` (the count of
  // entries when below the last).
  void entryDragged(int entry, int row);
  // The list's own menu is asked for at `globalPos`: by a right click on
  // entry `row` (-1 off the entries), or by the keyboard (-1).
  void menuAsked(int row, const QPoint& globalPos);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  // The row under a viewport point, by its height alone; the count below the last.
  int rowAtHeight(int y) const;
  void dragTo(const QPoint& at);
  void endDrag();
  void scrollWhileDragging();

  bool pressing_ = false;  // the left button went down in the list and is held
  int pressedRow_ = -1;
  QPoint pressedAt_;
  bool dragging_ = false;
  int dropRow_ = -1;
  QPoint dragAt_;
  QTimer dragScroll_;  // scrolls while the pointer is held above or below the list
};

}  // namespace pennaril

#include "checkpoint_list_box.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QSignalBlocker>

namespace pennaril {

namespace {

bool movesTheSelection(int key) {
  switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
      return true;
    default:
      return false;
  }
}

}  // namespace

// The press only takes the focus and remembers the entry; the click is
// reported when the button is let go, so that a box it opens does not
// catch the mouse in the middle of a click.
void CheckpointListBox::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    event->accept();
    return;
  }
  setFocus(Qt::MouseFocusReason);
  const QModelIndex index = indexAt(event->position().toPoint());
  pressedRow_ = index.isValid() ? index.row() : -1;
  event->accept();
}

void CheckpointListBox::mouseMoveEvent(QMouseEvent* event) {
  event->accept();  // dragging does not move the highlight
}

void CheckpointListBox::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    event->accept();
    return;
  }
  const QModelIndex index = indexAt(event->position().toPoint());
  // Let go over another entry than the pressed one: that entry is meant.
  const int row = index.isValid() ? index.row() : pressedRow_;
  pressedRow_ = -1;
  event->accept();
  if (row >= 0) emit entryClicked(row);
}

void CheckpointListBox::mouseDoubleClickEvent(QMouseEvent* event) {
  mousePressEvent(event);  // the second click of a double click is a click
}

void CheckpointListBox::keyPressEvent(QKeyEvent* event) {
  if (!movesTheSelection(event->key())) {
    QListWidget::keyPressEvent(event);
    return;
  }
  // The list works out the entry the key moves to; the window then shows
  // the selection the engine accepts, which may be the old entry.
  const int before = currentRow();
  {
    const QSignalBlocker quiet(this);
    QListWidget::keyPressEvent(event);
  }
  const int row = currentRow();
  if (row < 0) return;
  if (row != before || before >= 0) emit entryClicked(row);
}

}  // namespace pennaril

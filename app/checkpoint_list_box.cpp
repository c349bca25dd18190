#include "checkpoint_list_box.h"

#include "editor/route_menu.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <algorithm>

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

constexpr int kScrollMargin = 8;  // pixels from the edge where a drag scrolls the list

}  // namespace

CheckpointListBox::CheckpointListBox(QWidget* parent) : QListWidget(parent) {
  dragScroll_.setInterval(60);
  connect(&dragScroll_, &QTimer::timeout, this, &CheckpointListBox::scrollWhileDragging);
}

// The press only takes the focus and remembers the entry; the click is
// reported when the button is let go, so that a box it opens does not
// catch the mouse in the middle of a click.
void CheckpointListBox::mousePressEvent(QMouseEvent* event) {
  event->accept();
  if (event->button() != Qt::LeftButton) return;
  setFocus(Qt::MouseFocusReason);
  endDrag();
  pressing_ = true;
  const QModelIndex index = indexAt(event->position().toPoint());
  pressedRow_ = index.isValid() ? index.row() : -1;
  pressedAt_ = event->position().toPoint();
}

void CheckpointListBox::mouseMoveEvent(QMouseEvent* event) {
  event->accept();  // moving does not move the highlight
  if (!pressing_ || pressedRow_ < 0 || (event->buttons() & Qt::LeftButton) == 0) return;
  const QPoint at = event->position().toPoint();
  if (!dragging_) {
    if ((at - pressedAt_).manhattanLength() < QApplication::startDragDistance()) return;
    dragging_ = true;
    viewport()->setCursor(Qt::DragMoveCursor);
    dragScroll_.start();
  }
  dragTo(at);
}

void CheckpointListBox::mouseReleaseEvent(QMouseEvent* event) {
  event->accept();
  if (event->button() != Qt::LeftButton || !pressing_) return;
  pressing_ = false;
  const int pressed = pressedRow_;
  pressedRow_ = -1;
  if (dragging_) {
    dragTo(event->position().toPoint());
    const int row = dropRow_;
    endDrag();
    emit entryDragged(pressed, row);
    return;
  }
  const QModelIndex index = indexAt(event->position().toPoint());
  // Let go over another entry than the pressed one: that entry is meant.
  const int row = index.isValid() ? index.row() : pressed;
  if (row >= 0) emit entryClicked(row);
}

void CheckpointListBox::mouseDoubleClickEvent(QMouseEvent* event) {
  mousePressEvent(event);  // the second click of a double click is a click
}

void CheckpointListBox::keyPressEvent(QKeyEvent* event) {
  if (dragging_ && event->key() == Qt::Key_Escape) {
    // Nothing happens on release: neither a move nor a click.
    endDrag();
    pressing_ = false;
    pressedRow_ = -1;
    event->accept();
    return;
  }
  if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier) {
    QContextMenuEvent asked(QContextMenuEvent::Keyboard, QPoint(), mapToGlobal(QPoint()));
    contextMenuEvent(&asked);
    return;
  }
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

void CheckpointListBox::contextMenuEvent(QContextMenuEvent* event) {
  event->accept();
  if (pressing_) return;  // not while the left button holds an entry
  if (event->reason() == QContextMenuEvent::Mouse) {
    const QModelIndex index = indexAt(viewport()->mapFromGlobal(event->globalPos()));
    emit menuAsked(index.isValid() ? index.row() : -1, event->globalPos());
    return;
  }
  // From the keyboard: below the selected entry, else at the top of the list.
  const QListWidgetItem* current = currentItem();
  QPoint at(0, 0);
  if (current != nullptr && current->isSelected()) {
    const QRect place = visualItemRect(current);
    at = QPoint(place.left() + place.height() / 2, place.bottom());
  }
  emit menuAsked(-1, viewport()->mapToGlobal(at));
}

void CheckpointListBox::focusOutEvent(QFocusEvent* event) {
  // A box that takes the focus ends the drag; the release will find none.
  if (dragging_ && event->reason() != Qt::PopupFocusReason) {
    endDrag();
    pressing_ = false;
    pressedRow_ = -1;
  }
  QListWidget::focusOutEvent(event);
}

int CheckpointListBox::rowAtHeight(int y) const {
  if (count() == 0) return -1;
  const int top = visualItemRect(item(0)).top();
  if (y < top) return 0;
  const int x = visualItemRect(item(0)).center().x();
  const QModelIndex index = indexAt(QPoint(x, y));
  if (index.isValid()) return index.row();
  return y >= visualItemRect(item(count() - 1)).bottom() ? count() : 0;
}

void CheckpointListBox::dragTo(const QPoint& at) {
  dragAt_ = at;
  const int row = rowAtHeight(at.y());
  if (row != dropRow_) {
    dropRow_ = row;
    viewport()->update();
  }
}

void CheckpointListBox::endDrag() {
  if (!dragging_) return;
  dragging_ = false;
  dropRow_ = -1;
  dragScroll_.stop();
  viewport()->unsetCursor();
  viewport()->update();
}

void CheckpointListBox::scrollWhileDragging() {
  if (!dragging_) return;
  QScrollBar* bar = verticalScrollBar();
  const int before = bar->value();
  if (dragAt_.y() < kScrollMargin) bar->setValue(before - 1);
  if (dragAt_.y() > viewport()->height() - kScrollMargin) bar->setValue(before + 1);
  if (bar->value() != before) {
    dropRow_ = -1;
    dragTo(dragAt_);
    viewport()->update();
  }
}

// Over the entries, the dragged entry framed and a line where it would land:
// in the place of the entry under the pointer (the Start keeps the first
// place; below the last entry is the last place), as the engine moves it.
void CheckpointListBox::paintEvent(QPaintEvent* event) {
  QListWidget::paintEvent(event);
  if (!dragging_ || pressedRow_ < 0 || pressedRow_ >= count()) return;
  QPainter painter(viewport());
  const QColor colour = palette().color(QPalette::Highlight);
  const QRect dragged = visualItemRect(item(pressedRow_));
  painter.setPen(QPen(palette().color(QPalette::Text), 1, Qt::DotLine));
  painter.drawRect(dragged.adjusted(0, 0, -1, -1));
  const int place = dropPlace(pressedRow_, dropRow_, count());
  if (place < 0) return;
  const QRect target = visualItemRect(item(place));
  const int y = place > pressedRow_ ? target.bottom() : target.top();
  painter.setPen(QPen(colour, 2));
  painter.drawLine(0, y, viewport()->width(), y);
  painter.setBrush(colour);
  painter.setPen(Qt::NoPen);
  // A small arrow at the left end, so that the line reads as "here".
  painter.drawPolygon(QPolygon({QPoint(6, y), QPoint(0, y - 5), QPoint(0, y + 5)}));
}

void CheckpointListBox::replaceEntries(int first, int count, const QStringList& texts) {
  QStyleOptionViewItem option;
  initViewItemOption(&option);
  option.features |= QStyleOptionViewItem::HasDisplay;
  for (int k = 0; k < count; ++k) delete takeItem(first);
  for (int k = 0; k < texts.size(); ++k) {
    auto* entry = new QListWidgetItem(texts[k]);
    option.text = texts[k];
    entry->setSizeHint(style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), this));
    insertItem(first + k, entry);
  }
}

}  // namespace pennaril

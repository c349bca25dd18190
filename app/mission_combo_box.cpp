#include "mission_combo_box.h"

#include <QKeyEvent>
#include <QTimer>
#include <QWheelEvent>

namespace pennaril {

MissionComboBox::MissionComboBox(QWidget* parent) : QComboBox(parent) {
  connect(this, &QComboBox::activated, this, [this](int index) {
    if (listOpen_) emit picked(index);
  });
}

void MissionComboBox::showPopup() {
  listOpen_ = true;
  QComboBox::showPopup();
}

// The list closes before the box reports the pick, so the flag outlives
// the closing until the event that closed it is done.
void MissionComboBox::hidePopup() {
  QComboBox::hidePopup();
  QTimer::singleShot(0, this, [this] { listOpen_ = false; });
}

void MissionComboBox::keyPressEvent(QKeyEvent* event) {
  const bool alt = event->modifiers() & Qt::AltModifier;
  switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
      if (alt) break;  // Alt+Down opens the list
      [[fallthrough]];
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
      event->accept();
      return;
    default:
      break;
  }
  QComboBox::keyPressEvent(event);
}

void MissionComboBox::wheelEvent(QWheelEvent* event) {
  event->ignore();
}

}  // namespace pennaril

// The mission box: an editable drop-down box whose text the user may type
// (Open and Create read it), but which switches the mission only when the
// user picks an entry of its open list, by mouse or by keys and Enter.
// Typed text with Enter, the completer, focus changes, the wheel and the
// arrow keys on the closed box pick nothing.
#pragma once

#include <QComboBox>

namespace pennaril {

class MissionComboBox : public QComboBox {
  Q_OBJECT
 public:
  explicit MissionComboBox(QWidget* parent = nullptr);
  void showPopup() override;
  void hidePopup() override;

 signals:
  // The user picked entry `index` of the open list.
  void picked(int index);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  // True while the list is open, and until the events of the pick that
  // closed it have been handled.
  bool listOpen_ = false;
};

}  // namespace pennaril

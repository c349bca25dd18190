// A check box whose caption wraps onto more lines inside its own area, and
// whose whole area toggles it, as the window's design has it.
#pragma once

#include <QCheckBox>

namespace pennaril {

class WrappingCheckBox : public QCheckBox {
  Q_OBJECT
 public:
  using QCheckBox::QCheckBox;

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool hitButton(const QPoint& position) const override;
};

}  // namespace pennaril

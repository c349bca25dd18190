/*
 * Paints the control in two passes, the style's bare box and then the wrapped caption beside it,
 * and widens the click test to the full rectangle.
 */
#include "wrapping_check_box.h"

#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace pennaril {

void WrappingCheckBox::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionButton option;
  initStyleOption(&option);
  const QString caption = option.text;
  // With the text left in, the style would draw the caption itself, under the wrapped one.
  option.text.clear();
  painter.drawControl(QStyle::CE_CheckBox, option);  // the box alone
  const QRect box = style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, this);
  const int gap = style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, &option, this);
  // right() is the box's last pixel, hence the 1: a box ending at 12 and a gap of 6 start the text
  // at 19.
  const QRect text(box.right() + 1 + gap, 0, width() - box.right() - 1 - gap, height());
  painter.setPen(
      palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
  painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, caption);
  if (hasFocus()) {
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    focus.rect = text;
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
  }
}

bool WrappingCheckBox::hitButton(const QPoint& position) const {
  return rect().contains(position);
}

}  // namespace pennaril

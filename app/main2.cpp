#include "main2.h"

#include <QKeyEvent>
#include <QLabel>
#include <QShowEvent>

#include "editor/window_texts.h"
#include "qt_text.h"
#include "window_placement.h"

namespace pennaril {

namespace {

QLabel* label(QWidget* parent, const QString& text, int left, int top) {
  auto* result = new QLabel(text, parent);
  result->setAlignment(Qt::AlignCenter);
  result->move(left, top);
  result->adjustSize();
  return result;
}

// A line centred across the whole width of the window.
QLabel* centredLabel(QWidget* parent, const QString& text, int top) {
  auto* result = new QLabel(text, parent);
  result->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  result->setGeometry(0, top, parent->width(), 16);
  return result;
}

// A label sized to its text grows to the right from its left edge.
void setLabelText(QLabel* target, const std::string& text) {
  target->setText(toQString(text));
  target->adjustSize();
}

}  // namespace

TForm2::TForm2(const FormModel& mainForm, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      mainForm_(mainForm) {
  QFont font(QStringLiteral("Tahoma"));
  font.setPixelSize(11);
  setFont(font);
  setFixedSize(193, 168);  // before the centred lines, which take this width
  // The three header lines share one axis: the middle of the window.
  Label9 = centredLabel(this, QStringLiteral("Pennaril"), 8);
  Label10 = centredLabel(this, QStringLiteral("by Orvask"), 27);
  Label11 = centredLabel(this, QStringLiteral("Version: 1.2.8.214 (2.8)"), 46);
  Label1 = label(this, QString(), 8, 89);
  Label2 = label(this, QString(), 8, 108);
  Label3 = label(this, QString(), 8, 127);
  Label4 = label(this, QString(), 8, 146);
  centreOnScreen(this);
}

void TForm2::showEvent(QShowEvent* event) {
  if (!event->spontaneous()) FormShow();
  QWidget::showEvent(event);
}

void TForm2::FormShow() {
  const AboutTexts texts = aboutTexts(mainForm_);
  setWindowTitle(toQString(texts.Caption));
  setLabelText(Label1, texts.Label1);
  setLabelText(Label2, texts.Label2);
  setLabelText(Label3, texts.Label3);
  setLabelText(Label4, texts.Label4);
}

void TForm2::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}

}  // namespace pennaril

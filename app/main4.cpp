/*
 * Shows a caption and a list of lines in a window of its own, where filling it replaces the rows
 * without moving or raising it, and placing it leaves the text alone.
 */
#include "main4.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

#include "qt_text.h"

namespace pennaril {

TForm4::TForm4(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint) {
  QFont font(QStringLiteral("Tahoma"));
  font.setPixelSize(11);
  setFont(font);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(8, 8, 8, 8);
  ListBox1 = new QListWidget(this);
  ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
  layout->addWidget(ListBox1);
  resize(460, 260);
}

void TForm4::showText(const ChangesText& text) {
  setWindowTitle(toQString(text.caption));
  ListBox1->clear();
  for (const std::string& line : text.lines) ListBox1->addItem(toQString(line));
}

void TForm4::showBeside(QWidget& owner) {
  // Below the main window, moved up as far as its frame needs to stay on the screen.
  const QRect frame = owner.frameGeometry();
  move(frame.left(), frame.bottom() + 1);
  show();
  if (const QScreen* screen = owner.screen()) {
    const QRect room = screen->availableGeometry();
    // Measured after show(), since the frame the desktop adds is not counted before. With the
    // frame's bottom at 1100 and the room's at 1079, over is 21 and the window goes up 21 pixels;
    // max() stops it at the room's top, so a window taller than the room keeps its title bar in
    // view.
    const int over = frameGeometry().bottom() - room.bottom();
    if (over > 0) move(x(), std::max(room.top(), y() - over));
  }
}

void TForm4::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}

}  // namespace pennaril

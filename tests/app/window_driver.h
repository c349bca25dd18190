// Driving the real main window as a person does: the pointer enters the
// list and clicks an entry, a mission is picked in the open list of the
// mission box, a field is erased and typed into.
#pragma once

#include <QAbstractItemView>
#include <QLineEdit>
#include <QtTest>

#include "main.h"

namespace pennaril::test {

inline void clickEntry(TForm1& form, int row) {
  CheckpointListBox* list = form.ListBox1;
  QEvent enter(QEvent::Enter);
  QApplication::sendEvent(list, &enter);
  const QRect place = list->visualItemRect(list->item(row));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, place.center());
}

// Opens the mission box's list and clicks the entry of mission `index`.
inline void pickMission(TForm1& form, int index) {
  MissionComboBox* box = form.ComboBox3;
  box->showPopup();
  QAbstractItemView* view = box->view();
  QTRY_VERIFY(view->isVisible());
  const QRect place = view->visualRect(view->model()->index(index, 0));
  view->setCurrentIndex(view->model()->index(index, 0));
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, place.center());
  QCoreApplication::processEvents();
}

// Erases a field's text with Backspace, then types `text`.
inline void retype(QLineEdit* field, const QString& text) {
  QTest::keyClick(field, Qt::Key_End);
  while (!field->text().isEmpty()) QTest::keyClick(field, Qt::Key_Backspace);
  QTest::keyClicks(field, text);
}

}  // namespace pennaril::test

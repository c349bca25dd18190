// What people expect of a desktop editor, in the real window: Undo and Redo,
// the file in the title, Save where the file came from, recent files, a
// file opened by name or dropped, Tab between the fields, tooltips, and the
// toolkit's own words in the chosen language.
#include <QAction>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QtTest>
#include <filesystem>

#include "main.h"
#include "main2.h"
#include "program_folder.h"
#include "qt_text.h"
#include "window_driver.h"

using namespace pennaril;

class EditorComfortsTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<test::ProgramFolder> folder;
  std::unique_ptr<test::ScriptedUser> user;
  std::unique_ptr<TForm1> form;
  std::string script;

  void openScript() {
    user->filesToOpen = {script};
    form->ComboBox3->setEditText("Getting Wood");  // three checkpoints
    form->N2->trigger();
  }

  QString xLine() {
    const LineList& block = form->editor().Document.BlockLines;
    for (int i = 0; i < block.count(); ++i) {
      if (block[i].starts_with("PushF_x")) return toQString(std::string(block[i]));
    }
    return {};
  }

 private slots:
  void init() {
    folder = std::make_unique<test::ProgramFolder>();
    user = std::make_unique<test::ScriptedUser>();
    script = folder->file("script.txt");
    test::writeBytes(script, test::joinLines(test::tenMissionScript()));
    form = std::make_unique<TForm1>(*user, toQString(folder->path()), QStringLiteral("Pennaril"));
    form->show();
  }

  void cleanup() {
    user->answers = {MessageAnswer::No};
    form.reset();
  }

  void ctrlZInAFieldUndoesTheTypingAndCtrlYRedoesIt() {
    openScript();
    test::clickEntry(*form, 2);
    QVERIFY(!form->N7->isEnabled());
    test::retype(form->LabeledEdit1, "-42");
    QCOMPARE(xLine(), QStringLiteral("PushF_x 42"));
    QVERIFY(form->N7->isEnabled());
    QTest::keyClick(form->LabeledEdit1, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(form->LabeledEdit1->text(), QStringLiteral("10,5"));
    QCOMPARE(xLine(), QStringLiteral("PushF_x 10,5"));
    QCOMPARE(form->windowTitle(), QStringLiteral("script.txt - Pennaril"));  // nothing pending
    QVERIFY(form->N8->isEnabled());
    QTest::keyClick(form->LabeledEdit1, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(form->LabeledEdit1->text(), QStringLiteral("-42"));
    QCOMPARE(user->beeps, 0);

    QTest::mouseClick(form->Button1, Qt::LeftButton);  // Add, undone from the menu
    QCOMPARE(form->ListBox1->count(), 5);
    form->N7->trigger();
    QCOMPARE(form->ListBox1->count(), 4);
    QCOMPARE(form->ListBox1->currentRow(), 2);
    QCOMPARE(form->LabeledEdit1->text(), QStringLiteral("-42"));
  }

  void theTitleNamesTheFileAndMarksAPendingChangeUntilSaved() {
    QCOMPARE(form->windowTitle(), QStringLiteral("Pennaril"));
    openScript();
    QCOMPARE(form->windowTitle(), QStringLiteral("script.txt - Pennaril"));
    test::clickEntry(*form, 1);
    QTest::keyClicks(form->LabeledEdit2, "5");
    QCOMPARE(form->windowTitle(), QStringLiteral("*script.txt - Pennaril"));
    user->filesToSave = {script};
    form->N3->trigger();
    QCOMPARE(toQString(user->dialogs.back().FileName), toQString(script));  // offered in place
    QCOMPARE(form->windowTitle(), QStringLiteral("script.txt - Pennaril"));
    form->N1->trigger();
    QCOMPARE(form->windowTitle(), QStringLiteral("New mission - Pennaril"));
  }

  void aRecentFileOpensFromItsMenu() {
    const std::string other = folder->file("other.txt");
    test::writeBytes(other, test::joinLines(test::tenMissionScript()));
    openScript();
    user->filesToOpen = {other};
    form->N2->trigger();
    const QList<QAction*> items = form->N5->actions();
    QCOMPARE(items.size(), 2);
    QCOMPARE(items[0]->text(), QStringLiteral("&1 %1").arg(toQString(other)));
    items[1]->trigger();
    QCOMPARE(toQString(form->editor().Document.FilePath), toQString(script));
    QCOMPARE(form->N5->actions().first()->text(), QStringLiteral("&1 %1").arg(toQString(script)));
  }

  void aFileNamedOrDroppedOpensAfterTheQuestion() {
    form->openFile(toQString(script));     // as Pennaril FILE does
    QCOMPARE(form->ListBox1->count(), 2);  // Cargo Haul, the box's mission
    test::clickEntry(*form, 1);
    QTest::keyClicks(form->LabeledEdit2, "5");

    const std::string other = folder->file("other.txt");
    test::writeBytes(other, test::joinLines(test::tenMissionScript()));
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(toQString(other))});
    const QPoint middle = form->rect().center();
    QDragEnterEvent enter(middle, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form.get(), &enter);
    QVERIFY(enter.isAccepted());
    user->answers = {MessageAnswer::No};
    QDropEvent drop(middle, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form.get(), &drop);
    QCOMPARE(user->shown.size(), std::size_t{1});  // the question whether to save
    QCOMPARE(toQString(form->editor().Document.FilePath), toQString(other));

    QMimeData text;
    text.setText("not a file");
    QDragEnterEvent plain(middle, Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    plain.setAccepted(false);
    QApplication::sendEvent(form.get(), &plain);
    QVERIFY(!plain.isAccepted());
  }

  void enterMovesRoundTheFieldsAndTabGoesOnToTheLanguageBox() {
    QApplication::setActiveWindow(form.get());
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    openScript();
    test::clickEntry(*form, 1);
    form->LabeledEdit1->setFocus();
    QTest::keyClick(form->LabeledEdit1, Qt::Key_Tab);
    QVERIFY(form->LabeledEdit2->hasFocus());
    QTest::keyClick(form->LabeledEdit2, Qt::Key_Return);
    QVERIFY(form->LabeledEdit3->hasFocus());
    QTest::keyClick(form->LabeledEdit3, Qt::Key_Return);
    QVERIFY(form->LabeledEdit1->hasFocus());  // no angle for a checkpoint
    QTest::keyClick(form->LabeledEdit1, Qt::Key_Return, Qt::ShiftModifier);
    QVERIFY(form->LabeledEdit3->hasFocus());
    QTest::keyClick(form->LabeledEdit3, Qt::Key_Tab);
    QVERIFY(form->ComboBox1->hasFocus());  // the angle field is skipped while disabled
    test::clickEntry(*form, 0);
    form->LabeledEdit3->setFocus();
    QTest::keyClick(form->LabeledEdit3, Qt::Key_Tab);
    QVERIFY(form->Edit1->hasFocus());
    QCOMPARE(form->Edit1->selectedText(), form->Edit1->text());
    QCOMPARE(user->beeps, 0);
    QVERIFY(user->shown.empty());
  }

  // Tab and Shift+Tab reach every control in reading order, round at either
  // end, from the keyboard alone.
  void tabGoesThroughEveryControlInReadingOrder() {
    QApplication::setActiveWindow(form.get());
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    openScript();
    test::clickEntry(*form, 0);  // the Start: the angle field is usable
    const QList<QWidget*> all = {form->ComboBox2,    form->ComboBox3,    form->ListBox1,
                                 form->Button1,      form->Button2,      form->CheckBox1,
                                 form->Button3,      form->LabeledEdit1, form->LabeledEdit2,
                                 form->LabeledEdit3, form->Edit1,        form->ComboBox1,
                                 form->Button4,      form->Button5};
    // A disabled control is passed over: Delete is, while the Start is selected.
    QList<QWidget*> order;
    for (QWidget* control : all) {
      if (control->isEnabled()) order << control;
    }
    QCOMPARE(order.size(), all.size() - 1);
    QVERIFY(!order.contains(form->Button2));
    // Before any control has the focus, Tab goes to the first.
    if (QApplication::focusWidget() != nullptr) QApplication::focusWidget()->clearFocus();
    QTest::keyClick(form.get(), Qt::Key_Tab);
    QVERIFY(form->ComboBox2->hasFocus() ||
            form->ComboBox2->isAncestorOf(QApplication::focusWidget()));
    form->ComboBox2->setFocus();
    for (int i = 1; i <= order.size(); ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QWidget* expected = order[i % order.size()];
      QVERIFY2(expected->hasFocus() || expected->isAncestorOf(QApplication::focusWidget()),
               qPrintable(QString::number(i)));
    }
    for (int i = order.size() - 1; i >= 0; --i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
      QWidget* expected = order[i];
      QVERIFY2(expected->hasFocus() || expected->isAncestorOf(QApplication::focusWidget()),
               qPrintable(QString::number(i)));
    }
    // A keyboard user reaches the list and picks an entry with the arrow keys.
    form->ComboBox3->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QVERIFY(form->ListBox1->hasFocus());
    QTest::keyClick(form->ListBox1, Qt::Key_Down);
    QCOMPARE(form->ListBox1->currentRow(), 1);
    QVERIFY(!form->Edit1->isEnabled());  // a checkpoint has no angle
  }

  // From the keyboard alone: Tab into the list, the arrow keys pick the
  // Start and then a checkpoint, and its values can be typed over.
  void aKeyboardUserSelectsAndEditsAnEntry() {
    QApplication::setActiveWindow(form.get());
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    openScript();
    form->ComboBox3->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QVERIFY(form->ListBox1->hasFocus());
    // The toolkit may put the current row on the first entry with the focus.
    QTest::keyClick(form->ListBox1, Qt::Key_Down);
    if (form->ListBox1->currentRow() == 0) QTest::keyClick(form->ListBox1, Qt::Key_Down);
    QCOMPARE(form->ListBox1->currentRow(), 1);
    QVERIFY(!form->LabeledEdit1->text().isEmpty());
    QTest::keyClick(form->ListBox1, Qt::Key_Up);
    QCOMPARE(form->ListBox1->currentRow(), 0);
    QVERIFY(form->Edit1->isEnabled() && !form->Edit1->text().isEmpty());
    QTest::keyClick(form->ListBox1, Qt::Key_Down);
    QCOMPARE(form->ListBox1->currentRow(), 1);
    QVERIFY(user->shown.empty());  // no entry was refused
    for (int press = 0; press < 5; ++press) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    QVERIFY(form->LabeledEdit1->hasFocus());
    QTest::keyClicks(form->LabeledEdit1, "12");
    QCOMPARE(form->LabeledEdit1->text(), QStringLiteral("12"));
    QCOMPARE(xLine(), QStringLiteral("PushF_x 12"));
  }

  // With hundreds of checkpoints the captions grow wider than the list: the
  // list keeps its size and scrolls sideways to the end of the widest one.
  void theWholeOfTheWidestCaptionCanBeScrolledTo() {
    std::vector<test::Record> records;
    for (int k = 0; k < 800; ++k) {
      records.push_back({{std::to_string(k), "1", "2"}, std::to_string(k)});
    }
    test::writeBytes(script, test::joinLines(test::withMissionBlock(
                                 test::tenMissionScript(), 2,
                                 test::missionBlock(74, {"0", "0", "5"}, "-90", records))));
    // A font as wide as a desktop's fallback for Tahoma: the captions no longer fit.
    QFont wide = form->ListBox1->font();
    wide.setPixelSize(15);
    form->ListBox1->setFont(wide);
    const QSize size = form->ListBox1->size();
    openScript();
    QCOMPARE(form->ListBox1->count(), 801);
    QApplication::processEvents();
    QCOMPARE(form->ListBox1->size(), size);
    QListWidget* list = form->ListBox1;
    int widest = 0;
    for (int row = 0; row < list->count(); ++row) {
      widest = std::max(widest, list->fontMetrics().horizontalAdvance(list->item(row)->text()));
    }
    QVERIFY(widest > list->viewport()->width());  // the case in question
    // Scrolled to the end, the widest caption ends inside the viewport.
    list->scrollToItem(list->item(list->count() - 1));
    list->horizontalScrollBar()->setValue(list->horizontalScrollBar()->maximum());
    QApplication::processEvents();
    const QRect last = list->visualItemRect(list->item(list->count() - 1));
    QVERIFY2(last.left() + widest <= list->viewport()->width(),
             qPrintable(QStringLiteral("%1 + %2 > %3")
                            .arg(last.left())
                            .arg(widest)
                            .arg(list->viewport()->width())));
    QCOMPARE(list->textElideMode(), Qt::ElideNone);
  }

  void escapeClosesAbout() {
    QTest::mouseClick(form->Button4, Qt::LeftButton);
    QWidget* about = form->aboutWindow();
    QVERIFY(about->isVisible());
    QTest::keyClick(about, Qt::Key_Escape);
    QVERIFY(!about->isVisible());
    // And opens again from the button.
    QTest::mouseClick(form->Button4, Qt::LeftButton);
    QVERIFY(about->isVisible());
  }

  void tooltipsAndTheToolkitsWordsFollowTheLanguage() {
    QCOMPARE(form->Button1->toolTip(), QStringLiteral("Adds a checkpoint"));
    QCOMPARE(form->LabeledEdit1->toolTip(), QStringLiteral("Digits and commas"));
    // The Russian file beside the program, as shipped.
    std::filesystem::copy_file(std::filesystem::path(PENNARIL_LANGUAGES_DIR) / "Russian.ini",
                               folder->file("languages/Russian.ini"));
    form.reset();
    form = std::make_unique<TForm1>(*user, toQString(folder->path()), QStringLiteral("Pennaril"));
    form->ComboBox1->showPopup();
    form->ComboBox1->hidePopup();
    const int russian = form->ComboBox1->findText(QStringLiteral("Русский"));
    QVERIFY(russian >= 0);
    form->ComboBox1->setCurrentIndex(russian);
    emit form->ComboBox1->activated(russian);
    QCOMPARE(form->Button2->toolTip(), QStringLiteral("Удаляет выбранную точку."));
    QMessageBox box(QMessageBox::Question, "", "", QMessageBox::Yes | QMessageBox::No);
    QCOMPARE(box.button(QMessageBox::No)->text().remove('&'), QStringLiteral("Нет"));
  }
};

QTEST_MAIN(EditorComfortsTest)
#include "tst_editor_comforts.moc"

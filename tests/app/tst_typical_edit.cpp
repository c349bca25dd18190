// The whole road of a typical edit, as a user takes it in the window: open,
// pick a mission, click, type, add, delete, renumber, save, open again.
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>
#include <algorithm>

#include "main.h"
#include "program_folder.h"
#include "qt_text.h"
#include "window_driver.h"

using namespace pennaril;

class TypicalEditTest : public QObject {
  Q_OBJECT

 private:
  // A member so that the helpers can reach it. The test resets it at its end, before the local
  // folder and user it was built with go out of scope.
  std::unique_ptr<TForm1> form;

  // Sends Enter first, as when a pointer moves onto the list before it presses. The click goes to
  // the viewport, since visualItemRect() gives viewport coordinates.
  void clickEntry(int row) {
    QListWidget* list = form->ListBox1;
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(list, &enter);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(row)).center());
  }

  // Replaces a field's text the way a user does: erase it, then type.
  void retype(QLineEdit* field, const QString& text) {
    // Backspace erases only to the left, so with the cursor elsewhere the loop below would never
    // empty the field.
    QTest::keyClick(field, Qt::Key_End);
    while (!field->text().isEmpty()) QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, text);
    QCOMPARE(field->text(), text);
  }

 private slots:
  void openEditSaveAndOpenAgain() {
    test::ProgramFolder folder;
    test::ScriptedUser user;
    const std::string script = folder.file("script.txt");
    const std::vector<std::string> original = test::tenMissionScript();
    test::writeBytes(script, test::joinLines(original));
    form = std::make_unique<TForm1>(user, toQString(folder.path()), QStringLiteral("Pennaril"));
    form->show();

    user.filesToOpen = {script};
    form->N2->trigger();
    test::pickMission(*form, 3);  // Docking: four checkpoints
    // The start entry and four checkpoints, so checkpoint n is in row n.
    QCOMPARE(form->ListBox1->count(), 5);

    clickEntry(2);
    retype(form->LabeledEdit1, "-123,5");
    retype(form->LabeledEdit2, "7");
    // Add leaves the new checkpoint selected: the next three values are typed without a click and
    // belong to it.
    QTest::mouseClick(form->Button1, Qt::LeftButton);
    retype(form->LabeledEdit1, "42");
    retype(form->LabeledEdit2, "-1");
    retype(form->LabeledEdit3, "3,25");
    clickEntry(4);
    QTest::mouseClick(form->Button2, Qt::LeftButton);  // automatic renumbering is off
    // Deleting the fourth checkpoint leaves the stored numbers 0, 1, 2 and 4. Renumber turns the 4
    // into 3, which the list shows as "Checkpoint 4".
    QTest::mouseClick(form->Button3, Qt::LeftButton);
    QCOMPARE(form->ListBox1->count(), 5);
    QCOMPARE(form->ListBox1->item(4)->text(), QStringLiteral("Checkpoint 4"));

    user.filesToSave = {script};
    form->N3->trigger();
    QVERIFY(user.shown.size() == 1 && user.shown[0].text == "Saved");

    std::vector<std::string> expected = original;
    const auto label = std::find(expected.begin(), expected.end(), ":Label3375");
    // The search starts at the label, so the same jump earlier in the script could not be taken
    // for the block's end.
    const auto end = std::find(label, expected.end(), "Jump @Label3382");
    const auto block = test::missionBlock(75, {"3", "20,25", "-3"}, "-35",
                                          {{{"-00,5", "01", "02"}, "0"},
                                           {{"-123,5", "7", "12"}, "1"},
                                           {{"20,5", "21", "22"}, "2"},
                                           {{"42", "-1", "3,25"}, "3"}});
    // end + 1 takes the jump line out too. Erasing invalidates label and end, so the insertion
    // uses the returned position. As the whole file is compared, a change to another mission would
    // also fail.
    const auto at = expected.erase(label, end + 1);
    expected.insert(at, block.begin(), block.end());
    QCOMPARE(QString::fromStdString(test::readBytes(script)),
             QString::fromStdString(test::joinLines(expected)));

    user.filesToOpen = {script};
    // Open loads the mission named in this box.
    form->ComboBox3->setEditText("Docking");
    form->N2->trigger();
    QCOMPARE(form->ListBox1->count(), 5);
    QCOMPARE(form->ListBox1->item(4)->text(), QStringLiteral("Checkpoint 4"));
    QCOMPARE(user.shown.size(), std::size_t{1});  // nothing was asked: no change was pending
    form.reset();
  }
};

QTEST_MAIN(TypicalEditTest)
#include "tst_typical_edit.moc"

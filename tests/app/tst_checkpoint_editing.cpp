// Selecting checkpoints and typing values in the real window, offscreen.
#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

#include "main.h"
#include "program_folder.h"
#include "qt_text.h"
#include "script/script_layout.h"

using namespace pennaril;

// The tests drive the form with synthetic mouse and key events, then compare what it shows with
// the lines of its block, the beeps and messages counted by the scripted user, and the bytes of
// the script file. QtTest runs init before each test slot and cleanup after it, so each test
// starts with a new folder, user and window and a mission already open. Row 0 of the list is the
// Start entry and row n is checkpoint n.
class CheckpointEditingTest : public QObject {
  Q_OBJECT

 private:
  // The form is built on the user object and the folder's path, so both must outlive it. Members
  // are destroyed in reverse order, which takes the form first; keep it declared last.
  std::unique_ptr<test::ProgramFolder> folder;
  std::unique_ptr<test::ScriptedUser> user;
  std::unique_ptr<TForm1> form;

  // A reference to the form's live lines, so a test that compares before and after must copy the
  // text first.
  const LineList& block() { return form->editor().Document.BlockLines; }

  // The block line tagged `tag`, and the line below it.
  QStringList taggedLineAndNext(const std::string& tag) {
    // Stopping one short of the end keeps i + 1 in range, so a tag on the very last line is not
    // found. The first match wins, and the tests expect it to belong to the selected entry. The
    // line below tells whether a NegF sign line follows the value.
    for (int i = 0; i + 1 < block().count(); ++i) {
      if (block()[i].starts_with(tag)) return {toQString(block()[i]), toQString(block()[i + 1])};
    }
    return {};
  }

  // A click on entry `row` of the checkpoint list, as the user makes it.
  void clickEntry(int row) {
    QListWidget* list = form->ListBox1;
    // The pointer enters the list before the press, as it does with a real mouse. The click then
    // goes to the viewport, because visualItemRect gives viewport coordinates.
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(list, &enter);
    const QRect place = list->visualItemRect(list->item(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, place.center());
  }

  // Erases key by key instead of calling clear(), so the form sees each change as typing. End
  // comes first because Backspace only removes what is left of the cursor. The loop ends only if
  // the field accepts Backspace.
  void clearField(QLineEdit* field) {
    QTest::keyClick(field, Qt::Key_End);
    while (!field->text().isEmpty()) QTest::keyClick(field, Qt::Key_Backspace);
  }

  // Ctrl+S on the keyboard while the X field has the focus, through the
  // window as the system delivers it: the shortcut takes the key press.
  void pressCtrlS() {
    form->LabeledEdit1->setFocus();
    QTest::keyClick(form->windowHandle(), Qt::Key_S, Qt::ControlModifier);
  }

  // A key event as a real X11 keyboard sends it, control character as text.
  void sendKey(QWidget* target, Qt::Key key, Qt::KeyboardModifiers modifiers, const QString& text) {
    // sendEvent delivers at once and takes no ownership, so the events can live on the stack.
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(target, &release);
  }

 private slots:
  void init() {
    folder = std::make_unique<test::ProgramFolder>();
    user = std::make_unique<test::ScriptedUser>();
    // The script must be on disk and named in filesToOpen before N2 is triggered, since the open
    // command takes its file from there.
    const std::string script = folder->file("script.txt");
    test::writeBytes(script, test::joinLines(test::tenMissionScript()));
    form = std::make_unique<TForm1>(*user, toQString(folder->path()), QStringLiteral("Pennaril"));
    form->show();
    user->filesToOpen = {script};
    form->ComboBox3->setEditText("Long Way Round");
    form->N2->trigger();  // two checkpoints; the second has positive values
  }

  // Drops the window while its user and folder still exist; the next init replaces those two
  // first. It also runs when a failed QCOMPARE has left the test early.
  void cleanup() { form.reset(); }

  void openingSelectsNothingAndAClickShowsTheValues() {
    QCOMPARE(form->ListBox1->currentRow(), -1);
    QCOMPARE(form->LabeledEdit1->text(), QString());
    clickEntry(2);
    QCOMPARE(form->ListBox1->currentRow(), 2);
    QCOMPARE(form->LabeledEdit1->text(), QStringLiteral("10,5"));
    QCOMPARE(form->LabeledEdit2->text(), QStringLiteral("11"));
    QVERIFY(form->GroupBox3->isEnabled());
    // GroupBox5 holds the angle and is enabled only for the Start entry, row 0.
    QVERIFY(!form->GroupBox5->isEnabled());
  }

  void typingMinusFiveWritesTheMagnitudeAndASignLine() {
    clickEntry(2);
    clearField(form->LabeledEdit1);
    // An emptied field leaves a star in place of the number, so the line keeps its position in the
    // block.
    QCOMPARE(taggedLineAndNext("PushF_x"), (QStringList{"PushF_x *", "PushF_y 11"}));
    QTest::keyClicks(form->LabeledEdit1, "-5");
    QCOMPARE(form->LabeledEdit1->text(), QStringLiteral("-5"));
    // The sign is not part of the number line: -5 becomes the value 5 with NegF below it.
    QCOMPARE(taggedLineAndNext("PushF_x"), (QStringList{"PushF_x 5", "NegF"}));

    QTest::keyClick(form->LabeledEdit1, Qt::Key_Home);
    QTest::keyClick(form->LabeledEdit1, Qt::Key_Delete);
    QCOMPARE(form->LabeledEdit1->text(), QStringLiteral("5"));
    // Deleting the minus must also remove the NegF line, so the Y line moves up to stand directly
    // below X.
    QCOMPARE(taggedLineAndNext("PushF_x"), (QStringList{"PushF_x 5", "PushF_y 11"}));
    QCOMPARE(user->beeps, 0);
  }

  void aRefusedCharacterBeepsAndChangesNothing() {
    clickEntry(2);
    // A copy of the whole block, so a change to any line would show, not only to the Y value.
    const std::string before = block().text();
    QTest::keyClick(form->LabeledEdit2, Qt::Key_End);
    QTest::keyClicks(form->LabeledEdit2, "x");
    QCOMPARE(user->beeps, 1);
    QCOMPARE(form->LabeledEdit2->text(), QStringLiteral("11"));
    QCOMPARE(block().text(), before);
    QTest::keyClicks(form->LabeledEdit2, "-");  // a sign after digits
    // Beeps add up within a test: one for the letter, a second for the sign.
    QCOMPARE(user->beeps, 2);
    QCOMPARE(form->LabeledEdit2->text(), QStringLiteral("11"));
  }

  void controlKeysBeepExceptSelectAllCopyAndPasteInBothForms() {
    clickEntry(2);
    QLineEdit* field = form->LabeledEdit3;
    field->setFocus();
    // Ctrl+A selects the text, whether the text is "a" or "\x01".
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(field->selectedText(), QStringLiteral("12"));
    // Without this the selection left by the first Ctrl+A would satisfy the next check.
    field->deselect();
    // The control character is the letter's place in the alphabet: A is 1, C is 3, V is 22 and X
    // is 24.
    sendKey(field, Qt::Key_A, Qt::ControlModifier, QString(QChar(1)));
    QCOMPARE(field->selectedText(), QStringLiteral("12"));
    QCOMPARE(user->beeps, 0);
    // Ctrl+X: refused, in both forms. Ctrl+Z is Undo.
    QTest::keyClick(field, Qt::Key_X, Qt::ControlModifier);
    sendKey(field, Qt::Key_X, Qt::ControlModifier, QString(QChar(24)));
    QCOMPARE(field->text(), QStringLiteral("12"));
    QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
    // Both beeps come from the two Ctrl+X presses; Ctrl+Z adds none.
    QCOMPARE(user->beeps, 2);
    // Ctrl+C and Ctrl+V: taken, in both forms; pasting replaces the selection.
    QTest::keyClick(field, Qt::Key_C, Qt::ControlModifier);
    sendKey(field, Qt::Key_C, Qt::ControlModifier, QString(QChar(3)));
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("12"));
    QApplication::clipboard()->setText("34");
    field->selectAll();
    sendKey(field, Qt::Key_V, Qt::ControlModifier, QString(QChar(22)));
    QCOMPARE(field->text(), QStringLiteral("34"));
    QCOMPARE(user->beeps, 2);
    QCOMPARE(taggedLineAndNext("PushF_z"), (QStringList{"PushF_z 34", "PushD 3"}));
  }

  void aKeyHeldDownWritesOnceWhenLetGo() {
    clickEntry(2);
    QLineEdit* field = form->LabeledEdit1;
    QTest::keyClick(field, Qt::Key_End);
    // The last argument marks the event as an auto-repeat. A held key sends such releases between
    // its presses, and they must not write to the block.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_7, Qt::NoModifier, "7", true);
    QKeyEvent repeatRelease(QEvent::KeyRelease, Qt::Key_7, Qt::NoModifier, "7", true);
    QApplication::sendEvent(field, &press);
    QApplication::sendEvent(field, &repeatRelease);
    QApplication::sendEvent(field, &press);
    // Two sevens are in the field by now, yet the block still has the old value.
    QCOMPARE(taggedLineAndNext("PushF_x").value(0), QStringLiteral("PushF_x 10,5"));
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_7, Qt::NoModifier, "7");
    QApplication::sendEvent(field, &release);
    // The one real release writes the whole text: 10,5 with two sevens is 10,577.
    QCOMPARE(taggedLineAndNext("PushF_x").value(0), QStringLiteral("PushF_x 10,577"));
  }

  void theAngleIsWrittenWhileTheStartEntryIsSelected() {
    clickEntry(0);
    QVERIFY(form->GroupBox5->isEnabled());
    QCOMPARE(form->Edit1->text(), QStringLiteral("-15"));
    QTest::keyClick(form->Edit1, Qt::Key_Home);
    QTest::keyClick(form->Edit1, Qt::Key_Delete);
    // Removing the minus from -15 leaves 15 and no NegF line, so PushS comes next.
    QCOMPARE(taggedLineAndNext("PushF_rotate"), (QStringList{"PushF_rotate 15", "PushS 7871"}));
  }

  void addThenTypeAtOnce() {
    clickEntry(1);
    QTest::mouseClick(form->Button1, Qt::LeftButton);
    // Entry 1 was selected, but the new checkpoint goes to the end of the list: after Start and
    // two checkpoints its row is 3.
    QCOMPARE(form->ListBox1->currentRow(), 3);
    QCOMPARE(form->ListBox1->item(3)->text(), QStringLiteral("Checkpoint 3"));
    QCOMPARE(form->LabeledEdit1->text(), QStringLiteral("0"));
    QVERIFY(!form->GroupBox5->isEnabled());
    QTest::keyClick(form->LabeledEdit1, Qt::Key_End);
    QTest::keyClick(form->LabeledEdit1, Qt::Key_Backspace);
    QTest::keyClicks(form->LabeledEdit1, "-8");
    QCOMPARE(taggedLineAndNext("PushF_x"), (QStringList{"PushF_x 8", "NegF"}));
    QCOMPARE(taggedLineAndNext("PushF_y").value(0), QStringLiteral("PushF_y 0"));
  }

  void deleteAMiddleCheckpointWithAutomaticRenumbering() {
    QTest::mouseClick(form->Button1, Qt::LeftButton);  // three checkpoints now
    form->CheckBox1->click();
    QVERIFY(form->CheckBox1->isChecked());
    clickEntry(2);
    QTest::mouseClick(form->Button2, Qt::LeftButton);
    // Start and three checkpoints make four entries, and one is deleted. Row 2 stays selected but
    // now shows the former checkpoint 3, renumbered to 2, with the X of 0 it was added with.
    QCOMPARE(form->ListBox1->count(), 3);
    QCOMPARE(form->ListBox1->currentRow(), 2);
    QCOMPARE(form->ListBox1->item(2)->text(), QStringLiteral("Checkpoint 2"));
    QCOMPARE(form->LabeledEdit1->text(), QStringLiteral("0"));
    QCOMPARE(taggedLineAndNext("PushF_x").value(0), QStringLiteral("PushF_x 0"));
  }

  void recalculationWithTheOptionOnShowsTheMessage() {
    form->CheckBox1->click();
    const std::string before = block().text();
    QTest::mouseClick(form->Button3, Qt::LeftButton);
    QCOMPARE(user->shown.size(), std::size_t{1});
    QCOMPARE(toQString(user->shown[0].text),
             QStringLiteral("Automatic renumbering is on\r\rNo need"));
    QCOMPARE(block().text(), before);
  }

  void keysInTheListSelectAndARefusedSelectionPutsTheOldEntryBack() {
    clickEntry(1);
    // The field shows the digits as the script has them, leading zeros included.
    QCOMPARE(form->LabeledEdit1->text(), QStringLiteral("-00,5"));
    QTest::keyClick(form->ListBox1, Qt::Key_Down);
    QCOMPARE(form->ListBox1->currentRow(), 2);
    QCOMPARE(form->LabeledEdit1->text(), QStringLiteral("10,5"));

    clearField(form->LabeledEdit1);
    clickEntry(1);
    // Entry 2 has an empty X, so the click on entry 1 is refused and the selection returns to row
    // 2.
    QCOMPARE(form->ListBox1->currentRow(), 2);
    QCOMPARE(user->shown.size(), std::size_t{1});
    QCOMPARE(toQString(user->shown[0].text), QStringLiteral("Incomplete values"));
    QCOMPARE(toQString(user->shown[0].caption), QStringLiteral("Attention"));
  }

  void aSecondCommaBeepsAndIsRefused() {
    clickEntry(2);
    clearField(form->LabeledEdit2);
    QTest::keyClicks(form->LabeledEdit2, "1,5,2");
    // Only the second comma is dropped; the 2 typed after it is still taken.
    QCOMPARE(form->LabeledEdit2->text(), QStringLiteral("1,52"));
    QCOMPARE(user->beeps, 1);
    // Typed over the selected comma, a comma is taken; a trailing one while typing too.
    form->LabeledEdit2->setSelection(1, 1);
    QTest::keyClicks(form->LabeledEdit2, ",");
    QCOMPARE(form->LabeledEdit2->text(), QStringLiteral("1,52"));
    clearField(form->LabeledEdit2);
    QTest::keyClicks(form->LabeledEdit2, "-7,");
    QCOMPARE(form->LabeledEdit2->text(), QStringLiteral("-7,"));
    QCOMPARE(user->beeps, 1);
    // A trailing comma is written to the block as typed, with the sign again on its own line.
    QCOMPARE(taggedLineAndNext("PushF_y"), (QStringList{"PushF_y 7,", "NegF"}));
  }

  // Ctrl+S, and Yes to every question whether to save, refuse a value of
  // the selected entry that is no number: the warning, nothing written, the
  // user stays in the window with the field as typed and the change pending.
  void saveAndEveryYesAreRefusedWhileAFieldIsNoNumber() {
    const std::string script = folder->file("script.txt");
    const std::string bytes = test::readBytes(script);
    form->activateWindow();
    // Ctrl+S goes through the window as a shortcut, which needs the window to be active.
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    clickEntry(1);
    for (const QString& typed : {QString(), QStringLiteral(","), QStringLiteral("1,")}) {
      clearField(form->LabeledEdit1);
      QTest::keyClicks(form->LabeledEdit1, typed);
      // Cleared each round so that the count below covers this attempt alone.
      user->shown.clear();
      pressCtrlS();
      QCOMPARE(user->shown.size(), std::size_t{1});
      QCOMPARE(toQString(user->shown[0].text), "X holds \"" + typed + "\": no number");
      QCOMPARE(toQString(user->shown[0].caption), QStringLiteral("Attention"));
      QCOMPARE(form->LabeledEdit1->text(), typed);
      QVERIFY(form->GroupBox3->isEnabled());
      QCOMPARE(test::readBytes(script), bytes);
    }
    const QList<QAction*> commands = {form->N2, form->N1, form->N4};
    for (QAction* command : commands) {
      user->shown.clear();
      user->answers = {MessageAnswer::Yes};
      command->trigger();  // no dialog is scripted: none may be shown
      // The first message is the question whether to save, answered Yes; the second is the warning
      // that stops the command.
      QCOMPARE(user->shown.size(), std::size_t{2});
      QCOMPARE(toQString(user->shown[1].text), QStringLiteral("X holds \"1,\": no number"));
      QCOMPARE(form->ListBox1->currentRow(), 1);
      QCOMPARE(form->LabeledEdit1->text(), QStringLiteral("1,"));
      QCOMPARE(test::readBytes(script), bytes);
    }
    user->shown.clear();
    user->answers = {MessageAnswer::Yes};
    // close() returns false when the window refuses to close.
    QVERIFY(!form->close());
    QVERIFY(form->isVisible());
    QCOMPARE(user->shown.size(), std::size_t{2});
    QCOMPARE(toQString(user->shown[1].text), QStringLiteral("X holds \"1,\": no number"));
    QCOMPARE(test::readBytes(script), bytes);

    // Completed, the value is saved.
    QTest::keyClick(form->LabeledEdit1, Qt::Key_End);
    QTest::keyClicks(form->LabeledEdit1, "5");
    // Set only now, because the refused saves above must not get as far as asking for a file.
    user->filesToSave = {script};
    pressCtrlS();
    QCOMPARE(toQString(user->shown.back().text), QStringLiteral("Saved"));
    QVERIFY(QString::fromStdString(test::readBytes(script)).contains("PushF 1,5\r\n"));
  }

  // A value the script writes with a decimal point is the file's own: typing
  // another field of its checkpoint and Ctrl+S save, the line as it was.
  // Only a field the user types into holds Save back, named in the warning.
  void aValueWithADecimalPointIsSavedAsItStandsUntilTypedInto() {
    const std::string script = folder->file("script.txt");
    // Replaces the script that init opened; triggering N2 again loads the new content.
    test::writeBytes(script, test::joinLines(test::scriptWithPointValue()));
    user->filesToOpen = {script};
    form->ComboBox3->setEditText(toQString(std::string(kMissionNames[0])));
    form->N2->trigger();
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    clickEntry(1);
    QCOMPARE(form->LabeledEdit2->text(), QStringLiteral("0.887"));
    clearField(form->LabeledEdit1);
    QTest::keyClicks(form->LabeledEdit1, "5");
    user->shown.clear();
    user->filesToSave = {script};
    pressCtrlS();
    QCOMPARE(user->shown.size(), std::size_t{1});
    QCOMPARE(toQString(user->shown[0].text), QStringLiteral("Saved"));
    const std::string saved = test::joinLines(test::scriptWithPointValue("5"));
    // Comparing the whole file shows that 0.887 kept its point and that no other line moved.
    QCOMPARE(test::readBytes(script), saved);

    clickEntry(1);
    clearField(form->LabeledEdit2);
    QTest::keyClicks(form->LabeledEdit2, "-");
    user->shown.clear();
    pressCtrlS();  // no file to save to is scripted: no dialog may be shown
    QCOMPARE(user->shown.size(), std::size_t{1});
    QCOMPARE(toQString(user->shown[0].text), QStringLiteral("Y holds \"-\": no number"));
    QCOMPARE(user->shown[0].icon, MessageIcon::Warning);
    QCOMPARE(form->LabeledEdit2->text(), QStringLiteral("-"));
    QCOMPARE(test::readBytes(script), saved);
  }
};

// The QObject class is declared in this source file, so its generated moc code has to be included
// here, after the class.
QTEST_MAIN(CheckpointEditingTest)
#include "tst_checkpoint_editing.moc"

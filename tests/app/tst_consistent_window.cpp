// The window driven as a person drives it, in orders of clicks, keys and
// answers that once left it in a state where the user edited the wrong
// checkpoint or was stuck. Each scenario ends by saving and comparing the
// file's bytes with what the user meant.
#include <QCheckBox>
#include <QClipboard>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QtTest>
#include <functional>

#include "main.h"
#include "program_folder.h"
#include "qt_text.h"
#include "window_driver.h"

using namespace pennaril;
using Lines = std::vector<std::string>;

namespace {

// A scripted user who also looks at the window whenever a box opens.
class WatchingUser : public test::ScriptedUser {
 public:
  // Runs while a message box would be on screen, so a scenario can read the window at that moment.
  // Empty means nothing is called.
  std::function<void()> onBox;
  MessageAnswer showMessage(const std::string& text, const std::string& caption, MessageIcon icon,
                            MessageButtons buttons) override {
    // The callback goes first, before the scripted answer is returned and the form's handler
    // carries on. The test for empty is needed because calling an empty std::function throws.
    if (onBox) onBox();
    return ScriptedUser::showMessage(text, caption, icon, buttons);
  }
};

}  // namespace

// Scenarios share one shape: open() loads a script with a mission, clicks and keys edit it, and
// saveAndCompare() checks the file. List row 0 is the Start, so row n shows record n - 1. init()
// and cleanup() give each scenario its own folder, user and window.
class ConsistentWindowTest : public QObject {
  Q_OBJECT

 private:
  // The form is built on a reference to the user and on the folder's path. Members are destroyed
  // in reverse order, so keep the form declared last of the three.
  std::unique_ptr<test::ProgramFolder> folder;
  std::unique_ptr<WatchingUser> user;
  std::unique_ptr<TForm1> form;
  std::string script;

  // Opens `lines` as the script, with mission `k` shown in the mission box.
  void open(const Lines& lines, int k) {
    // The file, the answer for the file dialog and the mission name must all be in place before N2
    // is triggered, because opening uses them at once.
    test::writeBytes(script, test::joinLines(lines));
    user->filesToOpen = {script};
    form->ComboBox3->setEditText(toQString(std::string(kMissionNames[std::size_t(k)])));
    form->N2->trigger();
  }

  void click(int row) { test::clickEntry(*form, row); }

  // Saves over the script and compares the file with the sample whose
  // mission k holds `records` (start and angle as the sample has them).
  void saveAndCompare(int k, const std::vector<test::Record>& records) {
    // Queued before the trigger, since the save dialog takes its answer from here while N3 is
    // still running.
    user->filesToSave = {script};
    form->N3->trigger();
    const test::MissionParts parts = test::tenMissionParts(k);
    // The block's number follows the mission: mission 0 gives 72 and mission 3 gives 75, the
    // ending of the label :Label3375 seen after picking mission 3.
    const Lines block = test::missionBlock(72 + k, parts.start, parts.angle, records);
    // The expected text is the whole ten-mission sample with only block k replaced, so a stray
    // change in another mission fails too. Whatever open() was given for mission k does not matter
    // here, as that block is rebuilt from the records.
    QCOMPARE(QString::fromStdString(test::readBytes(script)),
             QString::fromStdString(
                 test::joinLines(test::withMissionBlock(test::tenMissionScript(), k, block))));
  }

  // Returns a copy that the scenario may change to state what the user meant.
  std::vector<test::Record> sampleRecords(int k) { return test::tenMissionParts(k).records; }

  QStringList captions() const {
    QStringList items;
    for (int i = 0; i < form->ListBox1->count(); ++i) items << form->ListBox1->item(i)->text();
    return items;
  }

  // Holds only when the x field, the angle field and Delete are disabled, the x field is empty and
  // no entry is selected. A text left over from an earlier entry is enough to fail it.
  bool nothingToTypeInto() const {
    return !form->LabeledEdit1->isEnabled() && !form->Edit1->isEnabled() &&
           !form->Button2->isEnabled() && form->LabeledEdit1->text().isEmpty() &&
           form->ListBox1->selectedItems().isEmpty();
  }

  // Sends the press without the release that QTest::keyClick would add, so a scenario can tell
  // which of the two does the work. sendEvent returns after the event is handled, so the result
  // can be checked at once.
  void pressOnly(QWidget* target, Qt::Key key, Qt::KeyboardModifiers modifiers = {},
                 const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(target, &press);
  }

  // The counterpart of pressOnly: a release whose press went to some other window.
  void releaseOnly(QWidget* target, Qt::Key key) {
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(target, &release);
  }

 private slots:
  // QtTest calls this before each scenario. The folder and the user come first because the form's
  // constructor needs both.
  void init() {
    folder = std::make_unique<test::ProgramFolder>();
    user = std::make_unique<WatchingUser>();
    script = folder->file("script.txt");
    form = std::make_unique<TForm1>(*user, toQString(folder->path()), QStringLiteral("Pennaril"));
    form->show();
  }

  void cleanup() {
    // Callbacks capture locals of the finished scenario by reference. Clearing them before the
    // form goes keeps a box opened during its destruction from reaching dead variables.
    user->onBox = nullptr;
    form.reset();
  }

  void aClickOrKeyOnTheNewEntryAfterAddSelectsIt() {
    open(test::tenMissionScript(), 1);
    click(1);
    QTest::mouseClick(form->Button1, Qt::LeftButton);
    QCOMPARE(form->ListBox1->currentRow(), 3);
    QVERIFY(form->LabeledEdit1->isEnabled());
    click(3);  // already highlighted
    QVERIFY(form->GroupBox3->isEnabled());
    QCOMPARE(form->LabeledEdit1->text(), QStringLiteral("0"));
    // Down cannot move past the last row, so the current row does not change, yet the entry has to
    // stay selected and editable.
    QTest::keyClick(form->ListBox1, Qt::Key_Down);  // at the last entry: selects it again
    QCOMPARE(form->ListBox1->currentRow(), 3);
    QVERIFY(form->GroupBox3->isEnabled());
    test::retype(form->LabeledEdit1, "5");
    QVERIFY(user->shown.empty());
    auto records = sampleRecords(1);
    // Numbers in the file start at 0 and captions at 1, so the third checkpoint is stored as "2".
    // The untouched y and z keep the new record's zeros.
    records.push_back({{"5", "0", "0"}, "2"});
    saveAndCompare(1, records);
  }

  void afterDeleteTheHighlightedEntryIsSelectedAndAClickOnItKeepsIt() {
    open(test::tenMissionScript(), 2);  // three checkpoints; renumbering off
    QVERIFY(!form->CheckBox1->isChecked());
    click(2);
    QTest::mouseClick(form->Button2, Qt::LeftButton);
    QCOMPARE(captions(), (QStringList{"Start", "Checkpoint 1", "Checkpoint 3"}));
    // The entry after the deleted one moves up into row 2, so the row number stays while the
    // record behind it changes: 20,5 is the x of the former third checkpoint.
    QCOMPARE(form->ListBox1->currentRow(), 2);
    QCOMPARE(form->LabeledEdit1->text(), QStringLiteral("20,5"));
    click(2);
    QCOMPARE(form->LabeledEdit1->text(), QStringLiteral("20,5"));
    test::retype(form->LabeledEdit2, "-8");
    QVERIFY(user->shown.empty());
    auto records = sampleRecords(2);
    records.erase(records.begin() + 1);
    // After the erase, index 1 is the former third record, the one shown in row 2.
    records[1].at.y = "-8";
    saveAndCompare(2, records);
  }

  void aRefusedClickLeavesTheHighlightOnTheEntryThatStaysSelected() {
    open(test::tenMissionScript(), 2);
    click(1);
    test::retype(form->LabeledEdit1, "");
    // currentRow() gives -1 for no row, so -2 can only mean that the box never opened.
    int rowWhileWarned = -2;
    // Read while the warning is up: the highlight must already be back on row 1 by then, not only
    // after the box closes.
    user->onBox = [&] { rowWhileWarned = form->ListBox1->currentRow(); };
    click(3);
    QCOMPARE(user->shown.size(), std::size_t{1});
    QCOMPARE(toQString(user->shown[0].text), QStringLiteral("Incomplete values"));
    QCOMPARE(rowWhileWarned, 1);
    QCOMPARE(form->ListBox1->currentRow(), 1);
    QVERIFY(form->ListBox1->item(1)->isSelected());
    QVERIFY(!form->ListBox1->item(3)->isSelected());
    QTest::keyClicks(form->LabeledEdit1, "7");
    auto records = sampleRecords(2);
    records[0].at.x = "7";
    saveAndCompare(2, records);
  }

  void aFailedSaveFromTheMissionSwitchLeavesEverythingAsBefore() {
    open(test::tenMissionScript(), 1);
    click(1);
    test::retype(form->LabeledEdit2, "9");
    user->answers = {MessageAnswer::Yes};
    // The folder "missing" is never created, so the file cannot be created and the save the user
    // agreed to fails. The switch to mission 5 must then not happen.
    user->filesToSave = {folder->file("missing/x.txt")};
    test::pickMission(*form, 5);
    QCOMPARE(user->shown.size(), std::size_t{2});  // the question, then the error
    QVERIFY(toQString(user->shown[1].text).startsWith("Cannot create file"));
    QCOMPARE(form->ComboBox3->currentText(), QStringLiteral("Long Way Round"));
    QCOMPARE(form->ListBox1->currentRow(), 1);
    QVERIFY(form->LabeledEdit2->isEnabled());
    QCOMPARE(form->LabeledEdit2->text(), QStringLiteral("9"));
    test::retype(form->LabeledEdit3, "4");
    QCOMPARE(user->shown.size(), std::size_t{2});  // typing goes on without an error
    user->shown.clear();
    auto records = sampleRecords(1);
    records[0].at.y = "9";
    records[0].at.z = "4";
    saveAndCompare(1, records);
  }

  void theMissionSwitchesOnlyOnAPickFromTheList() {
    open(test::tenMissionScript(), 0);
    click(1);
    test::retype(form->LabeledEdit1, "3");
    QLineEdit* boxText = form->ComboBox3->lineEdit();
    QTest::mouseClick(boxText, Qt::LeftButton);
    // Choosing another entry with a complete value raises no box, so any box here would come from
    // the mission box losing the focus.
    click(0);  // the focus leaves the box
    QVERIFY(user->shown.empty());
    QCOMPARE(toQString(form->editor().Document.MissionLabel), QStringLiteral(":Label3372"));
    boxText->selectAll();
    QTest::keyClicks(boxText, "Docking");
    QTest::keyClick(boxText, Qt::Key_Return);
    QTest::keyClick(boxText, Qt::Key_Down);
    QVERIFY(user->shown.empty());
    QCOMPARE(toQString(form->editor().Document.MissionLabel), QStringLiteral(":Label3372"));

    // No drops the typed 3 and lets the switch go on, so one box is shown and the label moves from
    // mission 0 to mission 3.
    user->answers = {MessageAnswer::No};
    test::pickMission(*form, 3);
    QCOMPARE(user->shown.size(), std::size_t{1});
    QCOMPARE(toQString(form->editor().Document.MissionLabel), QStringLiteral(":Label3375"));
    QVERIFY(nothingToTypeInto());
  }

  void theWindowShowsWhatTheHandlerDidBeforeEveryBox() {
    open(test::tenMissionScript(), 1);
    click(1);
    test::retype(form->LabeledEdit1, "1");
    QStringList seen;
    user->onBox = [&] {
      // Row, x text and whether Delete is enabled. The bool prints as 0 or 1, so "-1  0", with two
      // spaces round an empty text, means no row, an empty field and Delete disabled.
      seen << QStringLiteral("%1 %2 %3")
                  .arg(form->ListBox1->currentRow())
                  .arg(form->LabeledEdit1->text())
                  .arg(form->Button2->isEnabled());
    };
    user->answers = {MessageAnswer::Cancel};
    form->N4->trigger();  // the question comes after the closing head
    QCOMPARE(seen, (QStringList{"-1  0"}));
    QCOMPARE(form->ListBox1->currentRow(), 1);  // Cancel puts the window back
    QCOMPARE(form->LabeledEdit1->text(), QStringLiteral("1"));
    user->filesToSave = {script};
    form->N3->trigger();  // "Saved" shows after the selection was cleared
    QCOMPARE(seen, (QStringList{"-1  0", "-1  0"}));
  }

  void aKeyReleasedInAFieldThatNeverGotItsPressWritesNothing() {
    open(test::tenMissionScript(), 1);
    click(2);
    // setText changes the field without any key event, so the field and the script's line now
    // disagree.
    form->LabeledEdit1->setText("99");  // differs from its line, as after an error box
    releaseOnly(form->LabeledEdit1, Qt::Key_Return);  // Enter that closed a box
    QVERIFY(form->editor().Document.BlockLines.find("PushF_x 10,5") >= 0);
    QVERIFY(user->shown.empty());
    // End types nothing, but the field gets both press and release this time, and that writes the
    // 99 it already held.
    QTest::keyClick(form->LabeledEdit1, Qt::Key_End);
    QVERIFY(form->editor().Document.BlockLines.find("PushF_x 99") >= 0);
  }

  void cancelWhenClosingKeepsTheWindowAsItWas() {
    open(test::tenMissionScript(), 1);
    click(1);
    test::retype(form->LabeledEdit2, "5");
    user->answers = {MessageAnswer::Cancel};
    form->close();
    QVERIFY(form->isVisible());
    QCOMPARE(form->ListBox1->currentRow(), 1);
    QVERIFY(form->GroupBox3->isEnabled() && form->Button2->isEnabled());
    QCOMPARE(form->LabeledEdit2->text(), QStringLiteral("5"));
    click(2);
    // The one box is the question asked on closing. A second would mean that the restored fields
    // were taken as incomplete.
    QCOMPARE(user->shown.size(), std::size_t{1});  // no warning: the values were complete
    QCOMPARE(form->LabeledEdit1->text(), QStringLiteral("10,5"));
    user->shown.clear();
    auto records = sampleRecords(1);
    records[0].at.y = "5";
    saveAndCompare(1, records);
  }

  void withNothingSelectedThereIsNothingToTypeInto() {
    open(test::tenMissionScript(), 0);
    QVERIFY(nothingToTypeInto());
    click(0);
    QVERIFY(form->Edit1->isEnabled());
    // Nothing was edited, so the switch asks no question; the check for an empty list of boxes
    // further down covers this step as well.
    test::pickMission(*form, 2);
    QVERIFY(nothingToTypeInto());
    click(1);
    form->N4->trigger();
    QVERIFY(nothingToTypeInto());

    open(test::tenMissionScript(), 0);  // one checkpoint
    click(1);
    QTest::mouseClick(form->Button2, Qt::LeftButton);
    QCOMPARE(captions(), QStringList{"Start"});
    // With the only checkpoint gone, the selection does not fall back to the Start.
    QVERIFY(nothingToTypeInto());
    QVERIFY(user->shown.empty());
    saveAndCompare(0, {});
  }

  void eachEntryEditsTheRecordItShowsWhateverItsNumber() {
    // Numbers 0, 5 and 2 are neither in order nor without gaps, and each x equals its row. A field
    // filled by number instead of position would show the wrong x.
    std::vector<test::Record> records = {
        {{"1", "1", "1"}, "0"}, {{"2", "2", "2"}, "5"}, {{"3", "3", "3"}, "2"}};
    const test::MissionParts parts = test::tenMissionParts(0);
    open(test::withMissionBlock(test::tenMissionScript(), 0,
                                test::missionBlock(72, parts.start, parts.angle, records)),
         0);
    QCOMPARE(captions(), (QStringList{"Start", "Checkpoint 1", "Checkpoint 6", "Checkpoint 3"}));
    for (int row = 1; row <= 3; ++row) {
      click(row);
      QCOMPARE(form->LabeledEdit1->text(), QString::number(row));
      // Both places take the row: row 2 types "-22", which the next line computes as 2 * 11.
      test::retype(form->LabeledEdit1, QStringLiteral("-%1%1").arg(row));
      records[std::size_t(row - 1)].at.x = "-" + std::to_string(row * 11);
    }
    QVERIFY(user->shown.empty());
    saveAndCompare(0, records);
  }

  void deleteThenAddWithoutRenumberingTypesIntoTheNewRecordOnly() {
    open(test::tenMissionScript(), 2);
    click(2);
    QTest::mouseClick(form->Button2, Qt::LeftButton);
    QTest::mouseClick(form->Button1, Qt::LeftButton);
    QCOMPARE(captions(), (QStringList{"Start", "Checkpoint 1", "Checkpoint 3", "Checkpoint 4"}));
    test::retype(form->LabeledEdit1, "77");
    QVERIFY(user->shown.empty());
    auto records = sampleRecords(2);
    records.erase(records.begin() + 1);
    // The records left are numbered 0 and 2, so the new one gets 3, captioned Checkpoint 4.
    // Numbering by the count of two would have repeated 2.
    records.push_back({{"77", "0", "0"}, "3"});
    saveAndCompare(2, records);
  }

  // A point typed or pasted goes in as the decimal comma, and the file gets
  // the comma; a second separator of either kind is refused.
  void aTypedOrPastedPointIsTheDecimalComma() {
    open(test::tenMissionScript(), 1);
    click(1);
    QLineEdit* x = form->LabeledEdit1;
    test::retype(x, "12.5");
    QCOMPARE(x->text(), QStringLiteral("12,5"));
    QCOMPARE(user->beeps, 0);
    // The field already holds a comma, so the point and the comma are each refused with a beep,
    // which makes two.
    QTest::keyClicks(x, ".");
    QTest::keyClicks(x, ",");
    QCOMPARE(x->text(), QStringLiteral("12,5"));
    QCOMPARE(user->beeps, 2);

    QLineEdit* y = form->LabeledEdit2;
    y->setFocus();
    QApplication::clipboard()->setText("3.25");
    y->selectAll();
    // Character 22 is the control character that a keyboard sends as the text of Ctrl+V. The key
    // filter sees it as in real use and must not beep at it.
    pressOnly(y, Qt::Key_V, Qt::ControlModifier, QString(QChar(22)));
    QCOMPARE(y->text(), QStringLiteral("3,25"));
    QCOMPARE(user->beeps, 2);
    QVERIFY(user->shown.empty());
    auto records = sampleRecords(1);
    records[0].at.x = "12,5";
    records[0].at.y = "3,25";
    saveAndCompare(1, records);
  }

  // Ctrl+A selects the field's text as everywhere else: what is typed next replaces it.
  void ctrlAInAFieldSelectsItsTextAndTypingReplacesIt() {
    open(test::tenMissionScript(), 1);
    click(1);
    QLineEdit* z = form->LabeledEdit3;
    test::retype(z, "23,31");
    QTest::keyClick(z, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(z->selectedText(), QStringLiteral("23,31"));
    // No beep: Ctrl+A must not be taken for a typed letter, which the field would refuse.
    QCOMPARE(user->beeps, 0);
    QTest::keyClicks(z, "7");
    QCOMPARE(z->text(), QStringLiteral("7"));
    QVERIFY(user->shown.empty());
    auto records = sampleRecords(1);
    records[0].at.z = "7";
    saveAndCompare(1, records);
  }

  void pastedAndDroppedTextIsTakenOnlyUnderTheEntryRules() {
    open(test::tenMissionScript(), 1);
    click(1);
    QLineEdit* x = form->LabeledEdit1;
    x->setFocus();
    QApplication::clipboard()->setText("12.5 abc");
    x->selectAll();
    // The letters make the whole text unacceptable. Nothing of it goes in, not even the 12.5, and
    // the selected text stays. Ctrl+V and Shift+Insert beep once each.
    pressOnly(x, Qt::Key_V, Qt::ControlModifier, QString(QChar(22)));
    pressOnly(x, Qt::Key_Insert, Qt::ShiftModifier);
    QCOMPARE(user->beeps, 2);
    QCOMPARE(x->text(), QStringLiteral("-00,5"));

    QApplication::clipboard()->setText("-12,5");
    x->selectAll();
    pressOnly(x, Qt::Key_V, Qt::ControlModifier, QString(QChar(22)));
    QCOMPARE(x->text(), QStringLiteral("-12,5"));
    const LineList& block = form->editor().Document.BlockLines;
    // The PushF_x line holds the number without its minus sign, so -12,5 is looked up as 12,5.
    QVERIFY2(block.find("PushF_x 12,5") >= 0, "written at once, before any key is let go");

    QLineEdit* y = form->LabeledEdit2;
    // Sends the enter and then the drop, as a real drag does. The point lies near the right edge,
    // past the short text, so dropped text lands at the end: "01" and "5" give "015". The data may
    // be a local because both events are handled before the lambda returns.
    const auto drop = [&](const QString& text) {
      QMimeData data;
      data.setText(text);
      const QPoint at(y->width() - 2, y->height() / 2);
      QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(y, &enter);
      QDropEvent event(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(y, &event);
    };
    drop("x");
    QCOMPARE(user->beeps, 3);
    QCOMPARE(y->text(), QStringLiteral("01"));
    drop("5");
    QCOMPARE(y->text(), QStringLiteral("015"));
    QCOMPARE(user->beeps, 3);
    auto records = sampleRecords(1);
    records[0].at.x = "-12,5";
    // The leading zero stays: the file gets the field's text as it stands, not a number formatted
    // anew.
    records[0].at.y = "015";
    saveAndCompare(1, records);
  }
};

// Supplies main() with a QApplication and runs the private slots as tests, with init() and
// cleanup() round each.
QTEST_MAIN(ConsistentWindowTest)
#include "tst_consistent_window.moc"

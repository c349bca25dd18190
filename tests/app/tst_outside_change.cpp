// Save in the window after another program changed the file opened: its
// changes stay, and a change of the mission's own block is asked about.
#include <QLineEdit>
#include <QListWidget>
#include <QtTest>
#include <algorithm>

#include "main.h"
#include "program_folder.h"
#include "qt_text.h"
#include "window_driver.h"

using namespace pennaril;

// Drives the real window through a scripted user: a test opens a script, types an edit into the
// first mission, overwrites the file on disk behind the window's back, then saves onto the same
// path. The message shown and the bytes on disk tell whether the outside change survived. The
// window is a member, while the folder and the user are locals of each test.
class OutsideChangeTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<TForm1> form;

  void clickEntry(int row) {
    QListWidget* list = form->ListBox1;
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(list, &enter);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(row)).center());
  }

  // Backspace is pressed until nothing is left, so the field must accept typing or the loop never
  // ends.
  void retype(QLineEdit* field, const QString& text) {
    QTest::keyClick(field, Qt::Key_End);
    while (!field->text().isEmpty()) QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, text);
  }

  // Mission k of the ten-mission script with Y 777 on checkpoint 1.
  static std::vector<std::string> otherBlock(int k) {
    // Record 0 is checkpoint 1. The block number follows the mission, so mission 4 gets 72 + 4 =
    // 76.
    auto parts = test::tenMissionParts(k);
    parts.records[0].at.y = "777";
    return test::missionBlock(72 + k, parts.start, parts.angle, parts.records);
  }

  // Opens the script at Cargo Haul and types X 5 into checkpoint 1.
  void openAndEdit(test::ScriptedUser& user, const test::ProgramFolder& folder,
                   const std::string& script) {
    test::writeBytes(script, test::joinLines(test::tenMissionScript()));
    form = std::make_unique<TForm1>(user, toQString(folder.path()), QStringLiteral("Pennaril"));
    form->show();
    // The answer must be queued before the trigger, which asks the scripted user for a file.
    user.filesToOpen = {script};
    form->N2->trigger();
    test::pickMission(*form, 0);
    // Row 0 is the Start, so row 1 is checkpoint 1.
    clickEntry(1);
    retype(form->LabeledEdit1, "5");
  }

 private slots:
  void anotherMissionChangedOutsideStaysAfterSave() {
    test::ProgramFolder folder;
    test::ScriptedUser user;
    const std::string script = folder.file("script.txt");
    openAndEdit(user, folder, script);
    // Mission 4 changes on disk while the pending edit is in mission 0, so the two do not collide.
    const auto outside = test::withMissionBlock(test::tenMissionScript(), 4, otherBlock(4));
    test::writeBytes(script, test::joinLines(outside));
    user.filesToSave = {script};
    form->N3->trigger();
    QCOMPARE(user.shown.size(), std::size_t{1});
    QCOMPARE(QString::fromStdString(user.shown[0].text), QStringLiteral("Saved, others kept"));
    auto parts = test::tenMissionParts(0);
    parts.records[0].at.x = "5";
    // Built on the outside text, not the script as opened: the saved file must hold both Y 777 in
    // mission 4 and X 5 in mission 0.
    const auto expected = test::withMissionBlock(
        outside, 0, test::missionBlock(72, parts.start, parts.angle, parts.records));
    QCOMPARE(QString::fromStdString(test::readBytes(script)),
             QString::fromStdString(test::joinLines(expected)));
    // The window goes before the local user and folder it was built with.
    form.reset();
  }

  void ownBlockChangedOutsideAsksAndCancelWritesNothing() {
    test::ProgramFolder folder;
    test::ScriptedUser user;
    const std::string script = folder.file("script.txt");
    openAndEdit(user, folder, script);
    // Both changes now fall on checkpoint 1 of mission 0: Y 777 on disk, X 5 in the window.
    const auto outside = test::withMissionBlock(test::tenMissionScript(), 0, otherBlock(0));
    test::writeBytes(script, test::joinLines(outside));
    user.filesToSave = {script};
    user.answers = {MessageAnswer::Cancel};
    form->N3->trigger();
    QCOMPARE(user.shown.size(), std::size_t{1});
    QCOMPARE(user.shown[0].buttons, MessageButtons::OkCancel);
    QVERIFY(user.shown[0].text.starts_with("Changed in script.txt:\n"));
    // The whole file is compared, so neither X 5 nor anything else may have been written after
    // Cancel.
    QCOMPARE(QString::fromStdString(test::readBytes(script)),
             QString::fromStdString(test::joinLines(outside)));
    QVERIFY(form->windowTitle().contains('*'));  // the edit still pending
    form.reset();
  }
};

QTEST_MAIN(OutsideChangeTest)
#include "tst_outside_change.moc"

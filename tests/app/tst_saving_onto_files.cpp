// Saving in the real window, where it once wrote what the user did not
// mean: an edit whose save failed and that the user then dropped, and a
// block made by Create saved onto a script, which replaced all of it.
#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QtTest>

#include "editor/new_block.h"
#include "main.h"
#include "program_folder.h"
#include "qt_text.h"
#include "window_driver.h"

using namespace pennaril;
using Lines = std::vector<std::string>;

class SavingOntoFilesTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<test::ProgramFolder> folder;
  std::unique_ptr<test::ScriptedUser> user;
  std::unique_ptr<TForm1> form;
  std::string script;

  void openScript(int k) {
    user->filesToOpen = {script};
    form->ComboBox3->setEditText(toQString(std::string(kMissionNames[std::size_t(k)])));
    form->N2->trigger();
  }

  void activate() {
    QApplication::setActiveWindow(form.get());
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
  }

  // Ctrl and `key`, pressed where the focus is.
  void pressShortcut(Qt::Key key) {
    QWidget* focused = QApplication::focusWidget();
    QTest::keyClick(focused != nullptr ? focused : form.get(), key, Qt::ControlModifier);
  }

  // The block Create makes for mission k.
  static Lines newBlock(int k) {
    Lines block = {missionLabel(k)};
    for (std::string_view line : kNewBlockTemplate) block.emplace_back(line);
    return block;
  }

  // The sample script with mission k's first checkpoint at X `x`.
  static Lines sampleWithX(int k, const std::string& x) {
    test::MissionParts parts = test::tenMissionParts(k);
    parts.records[0].at.x = x;
    return test::withMissionBlock(
        test::tenMissionScript(), k,
        test::missionBlock(72 + k, parts.start, parts.angle, parts.records));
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

  // X 555 whose save into a folder that is gone failed, then No at the
  // mission switch: the next save writes the other mission's edit alone.
  void anEditSaidNoToAfterAFailedSaveIsNeverWritten() {
    openScript(0);
    test::clickEntry(*form, 1);
    test::retype(form->LabeledEdit1, "555");
    user->filesToSave = {folder->file("gone/script.txt")};
    form->N3->trigger();
    QCOMPARE(user->shown.size(), std::size_t{1});
    QVERIFY(toQString(user->shown[0].text).startsWith("Cannot create file"));
    user->answers = {MessageAnswer::No};
    test::pickMission(*form, 3);
    QCOMPARE(form->ComboBox3->currentText(), QStringLiteral("Docking"));
    test::clickEntry(*form, 1);
    test::retype(form->LabeledEdit1, "777");
    user->filesToSave = {script};
    form->N3->trigger();
    QCOMPARE(QString::fromStdString(test::readBytes(script)),
             QString::fromStdString(test::joinLines(sampleWithX(3, "777"))));
  }

  // Ctrl+N with Docking in the mission box, Ctrl+S onto the script: Cancel
  // in the question leaves its bytes, Yes puts the new block in place of
  // Docking's and leaves every other byte.
  void createThenSaveOntoAScriptReplacesOnlyItsMissionsBlock() {
    activate();
    form->ComboBox3->setEditText(QStringLiteral("Docking"));
    form->ListBox1->setFocus();
    pressShortcut(Qt::Key_N);
    QCOMPARE(form->ListBox1->count(), 2);
    const std::string before = test::readBytes(script);

    user->filesToSave = {script};
    user->answers = {MessageAnswer::Cancel};
    pressShortcut(Qt::Key_S);
    QCOMPARE(user->shown.size(), std::size_t{1});
    QCOMPARE(toQString(user->shown[0].text),
             QStringLiteral("script.txt: Yes into Docking, No whole, Cancel nothing"));
    QCOMPARE(user->shown[0].buttons, MessageButtons::YesNoCancel);
    QCOMPARE(test::readBytes(script), before);
    QCOMPARE(form->windowTitle(), QStringLiteral("New mission - Pennaril"));

    user->filesToSave = {script};
    user->answers = {MessageAnswer::Yes};
    pressShortcut(Qt::Key_S);
    QCOMPARE(QString::fromStdString(test::readBytes(script)),
             QString::fromStdString(test::joinLines(
                 test::withMissionBlock(test::tenMissionScript(), 3, newBlock(3)))));
    QCOMPARE(form->windowTitle(), QStringLiteral("script.txt - Pennaril"));
  }
};

QTEST_MAIN(SavingOntoFilesTest)
#include "tst_saving_onto_files.moc"

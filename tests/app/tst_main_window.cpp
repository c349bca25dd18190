// The real main window on the offscreen platform, with a scripted user.
#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>
#include <algorithm>
#include <filesystem>

#include "main.h"
#include "main2.h"
#include "program_folder.h"
#include "qt_text.h"
#include "window_driver.h"

using namespace pennaril;

namespace {

// Gives the captions in row order, so one comparison checks their number, order and wording. A
// list without rows gives an empty QStringList.
QStringList itemsOf(const QListWidget* list) {
  QStringList items;
  for (int i = 0; i < list->count(); ++i) items << list->item(i)->text();
  return items;
}

// Asks for the Active colour whatever state the widget is in. Being disabled is therefore not
// enough to count as greyed: the widget's own palette must hold the application's Dark colour as
// its text colour.
bool greyed(const QWidget* widget) {
  return widget->palette().color(QPalette::Active, QPalette::WindowText) ==
         QApplication::palette().color(QPalette::Dark);
}

}  // namespace

// Each test makes its window as a local variable through newForm(), feeds the scripted user the
// files and answers that the dialogs will want, triggers the actions, and then reads back the
// controls, the messages shown and the files on disk. The window is given a reference to the user,
// so it has to be gone before init() replaces the user; being local to the test ensures that.
class MainWindowTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<test::ProgramFolder> folder;
  std::unique_ptr<test::ScriptedUser> user;
  std::string script;

  // A second call in the same test is a restart of the program: the new window finds in the folder
  // whatever the first one left there.
  std::unique_ptr<TForm1> newForm() {
    return std::make_unique<TForm1>(*user, toQString(folder->path()), QStringLiteral("Pennaril"));
  }

 private slots:
  // Qt Test runs this before each test function, so settings, script and recorded messages never
  // carry over from one test to the next.
  void init() {
    folder = std::make_unique<test::ProgramFolder>();
    user = std::make_unique<test::ScriptedUser>();
    script = folder->file("script.txt");
    test::writeBytes(script, test::joinLines(test::tenMissionScript()));
  }

  void startUpShowsTheTextsOfTheLanguageFile() {
    auto form = newForm();
    QCOMPARE(form->windowTitle(), QStringLiteral("Pennaril"));
    QCOMPARE(form->N1->text(), QStringLiteral("&Create"));
    QCOMPARE(form->N4->text(), QStringLiteral("C&lose file"));
    QCOMPARE(form->N4->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F4));
    QCOMPARE(form->GroupBox1->title(), QStringLiteral(" Checkpoints "));
    QCOMPARE(form->GroupBox5->title(), QStringLiteral(" Turning angle "));
    QCOMPARE(form->Button3->text(), QStringLiteral("Renumber"));
    QCOMPARE(form->ComboBox1->currentText(), QStringLiteral("English"));
    // Two language files: English at index 0 and, at index 1, one whose texts begin with Ж, which
    // the language tests switch to.
    QCOMPARE(form->ComboBox1->count(), 2);
    QCOMPARE(form->ComboBox2->currentText(), QStringLiteral("Cannonball Run"));
    QCOMPARE(form->ComboBox3->currentText(), QStringLiteral("Cargo Haul"));
    QCOMPARE(form->ComboBox3->count(), 10);
    QCOMPARE(form->Button5->text(), QStringLiteral("Donate"));
    QVERIFY(user->shown.empty());
  }

  // Follows the enabled and greyed states through start, Open and Close file. Opening enables the
  // list side only. Delete and the value fields stay disabled because no entry is selected yet.
  void theStateTableRowsOfStartOpenAndCloseFile() {
    auto form = newForm();
    QVERIFY(!form->GroupBox1->isEnabled());
    QVERIFY(greyed(form->GroupBox1));
    QVERIFY(!form->Button1->isEnabled() && !form->Button2->isEnabled());
    QVERIFY(!form->CheckBox1->isEnabled());
    QVERIFY(!form->GroupBox3->isEnabled());
    QVERIFY(greyed(form->GroupBox3) && greyed(form->GroupBox5));

    user->filesToOpen = {script};
    form->N2->trigger();
    QVERIFY(form->GroupBox1->isEnabled());
    QVERIFY(!greyed(form->GroupBox1));
    QVERIFY(form->Button1->isEnabled() && form->Button3->isEnabled());
    QVERIFY(form->CheckBox1->isEnabled());
    QVERIFY(!form->Button2->isEnabled());
    QVERIFY(!form->GroupBox3->isEnabled());
    QCOMPARE(itemsOf(form->ListBox1), (QStringList{"Start", "Checkpoint 1"}));
    // Qt gives -1 when there is no current row: Open lists the entries without choosing one.
    QCOMPARE(form->ListBox1->currentRow(), -1);

    form->N4->trigger();
    QVERIFY(!form->GroupBox1->isEnabled());
    QVERIFY(greyed(form->GroupBox1));
    QVERIFY(itemsOf(form->ListBox1).isEmpty());
    QCOMPARE(form->editor().Document.FileLines.count(), 0);
  }

  void theClosingHeadEmptiesTheFieldsWhenOpenIsCancelled() {
    auto form = newForm();
    // One entry for each Open: the first gets the script, the second gets no file, which stands
    // for a cancelled dialog.
    user->filesToOpen = {script, std::nullopt};
    form->N2->trigger();
    form->LabeledEdit1->setText("12");
    form->Edit1->setText("-90");
    form->N2->trigger();
    QCOMPARE(form->LabeledEdit1->text(), QString());
    QCOMPARE(form->Edit1->text(), QString());
    // Cancelling costs only the field texts: the block opened before is still listed and can be
    // edited.
    QCOMPARE(itemsOf(form->ListBox1).size(), 2);
    QVERIFY(form->GroupBox1->isEnabled());
  }

  void theMissionSwitchListsTheOtherBlock() {
    auto form = newForm();
    user->filesToOpen = {script};
    form->N2->trigger();
    // The index counts from 0, so 3 is the fourth mission. The labels run on from :Label3372 for
    // the first one, and 3372 + 3 gives the :Label3375 expected below.
    test::pickMission(*form, 3);
    QCOMPARE(itemsOf(form->ListBox1).size(), 5);
    QCOMPARE(toQString(form->editor().Document.MissionLabel), QStringLiteral(":Label3375"));
  }

  void aLanguageSwitchRecaptionsEverythingAndTheList() {
    auto form = newForm();
    user->filesToOpen = {script};
    form->ComboBox3->setEditText("Docking");
    form->N2->trigger();
    form->ComboBox1->showPopup();
    form->ComboBox1->hidePopup();
    form->ComboBox1->setCurrentIndex(1);
    // setCurrentIndex() does not emit activated(), which Qt keeps for a choice made by the user,
    // so the test emits it itself.
    emit form->ComboBox1->activated(1);
    QCOMPARE(form->windowTitle(), QStringLiteral("script.txt - ЖPennaril"));
    QCOMPARE(form->N2->text(), QStringLiteral("Ж&Open"));
    QCOMPARE(form->GroupBox1->title(), QStringLiteral(" ЖCheckpoints "));
    QCOMPARE(form->ComboBox2->currentText(), QStringLiteral("ЖCannonball Run"));
    QCOMPARE(itemsOf(form->ListBox1), (QStringList{"ЖStart", "ЖCheckpoint 1", "ЖCheckpoint 2",
                                                   "ЖCheckpoint 3", "ЖCheckpoint 4"}));
    QCOMPARE(user->busyDepth, 0);
    // The choice outlives the window: a new one on the same folder starts in that language with
    // nothing picked. Its title has no file name because no file is open in it.
    auto next = newForm();
    QCOMPARE(next->windowTitle(), QStringLiteral("ЖPennaril"));
  }

  void theErrorBoxShowsAMissingSettingsFile() {
    // The file has to go before the window is made, since the message is expected from the
    // construction itself.
    std::filesystem::remove(folder->file("settings.ini"));
    auto form = newForm();
    QCOMPARE(user->shown.size(), std::size_t{1});
    QCOMPARE(toQString(user->shown[0].text), "Cannot open file \"" +
                                                 toQString(folder->file("settings.ini")) +
                                                 "\". No such file or directory.");
    QCOMPARE(toQString(user->shown[0].caption), QStringLiteral("Pennaril"));
    QVERIFY(user->shown[0].icon == MessageIcon::Error);
    // The window still works: the lists exist and Close file runs.
    form->N4->trigger();
    QCOMPARE(user->shown.size(), std::size_t{1});
  }

  void theErrorBoxShowsAMissingLabelAndTheProgramGoesOn() {
    auto form = newForm();
    // This file has an end line but no mission label, so the block has no beginning to be found.
    test::writeBytes(folder->file("other.txt"), "PushF 1\r\nJump @Label3382\r\n");
    user->filesToOpen = {folder->file("other.txt"), script};
    form->N2->trigger();
    QCOMPARE(user->shown.size(), std::size_t{1});
    QCOMPARE(toQString(user->shown[0].text),
             QStringLiteral(
                 "The mission \"Cargo Haul\" has no label line \":Label3372\" in this file."));
    QVERIFY(form->GroupBox1->isEnabled());
    form->N2->trigger();
    QCOMPARE(itemsOf(form->ListBox1).size(), 2);
  }

  // Mission 2 without its end line, followed by mission 3's label in capitals:
  // its block would run into mission 3's. Open and the mission switch leave
  // the failed cut-out: nothing listed, Add and Save refused, the file unchanged.
  void aBlockRunningIntoTheNextMissionLeavesNothingToEditOrSave() {
    auto lines = test::tenMissionScript();
    auto label = std::find(lines.begin(), lines.end(), ":Label3373");
    // The search starts at mission 2's label so that its own end line is erased, not one standing
    // earlier in the file.
    lines.erase(std::find(label, lines.end(), "Jump @Label3382"));
    const auto next = std::find(lines.begin(), lines.end(), ":Label3374");
    *next = ":LABEL3374";
    // The message spells the label :Label3374 although the file has :LABEL3374, so the label must
    // be recognised whatever its case.
    const QString message =
        "The mission \"Long Way Round\" has no end line \"Jump @Label3382\" before the label "
        "\":Label3374\" of mission Getting Wood at line " +
        QString::number(next - lines.begin() + 1) + ".";
    test::writeBytes(script, test::joinLines(lines));
    const std::string before = test::readBytes(script);
    auto form = newForm();
    // A failed check in here returns from the lambda only. The test is marked as failed, but its
    // later steps still run.
    const auto nothingToEditOrSave = [&] {
      QVERIFY(itemsOf(form->ListBox1).isEmpty());
      QCOMPARE(form->editor().Document.BlockLines.count(), 0);
      QVERIFY(!form->GroupBox3->isEnabled() && !form->Button2->isEnabled());
      const std::size_t shown = user->shown.size();
      form->Button1->click();  // Add
      QVERIFY(itemsOf(form->ListBox1).isEmpty());
      QCOMPARE(form->editor().Document.BlockLines.count(), 0);
      // A real target is supplied so that a Save which wrongly went ahead would overwrite the
      // script and show up in the byte comparison.
      user->filesToSave = {script};
      form->N3->trigger();  // Save
      QVERIFY(user->shown.size() > shown);
      QVERIFY(user->shown.back().icon == MessageIcon::Error);
      QCOMPARE(test::readBytes(script), before);
    };

    form->ComboBox3->setEditText("Long Way Round");
    user->filesToOpen = {script};
    form->N2->trigger();
    QCOMPARE(user->shown.size(), std::size_t{1});
    QCOMPARE(toQString(user->shown[0].text), message);
    nothingToEditOrSave();

    test::pickMission(*form, 2);  // mission 3 is whole
    QVERIFY(itemsOf(form->ListBox1).size() > 1);
    const std::size_t shown = user->shown.size();
    // Back to the broken mission, this time by the switch instead of Open: exactly one more
    // message, with the same text.
    test::pickMission(*form, 1);
    QCOMPARE(user->shown.size(), shown + 1);
    QCOMPARE(toQString(user->shown.back().text), message);
    nothingToEditOrSave();
    // Nothing is pending after the failed switch: the title has no mark of a
    // change, and switching on asks nothing.
    QVERIFY(!form->windowTitle().startsWith('*'));
    const std::size_t asked = user->shown.size();
    test::pickMission(*form, 0);
    QCOMPARE(user->shown.size(), asked);
    QVERIFY(itemsOf(form->ListBox1).size() > 1);
    QCOMPARE(test::readBytes(script), before);
  }

  // UTF-16 without its byte-order mark is read as ANSI text and has no label:
  // the error box says why.
  void aFileThatLooksLikeUtf16WithoutAMarkIsSaidToBeOne() {
    const std::string bytes =
        test::fileBytes(TextEncoding::Utf16LE, test::joinLines(test::tenMissionScript()));
    // The first two bytes are the UTF-16 byte-order mark; everything after them stays as it was.
    test::writeBytes(script, bytes.substr(2));
    auto form = newForm();
    user->filesToOpen = {script};
    form->N2->trigger();
    QCOMPARE(user->shown.size(), std::size_t{1});
    QCOMPARE(toQString(user->shown[0].text),
             QStringLiteral("The mission \"Cargo Haul\" has no label line \":Label3372\" in this "
                            "file. The file looks like UTF-16 without a byte-order mark: it is "
                            "read as ANSI text, so add the mark (save it as UTF-16 with a "
                            "byte-order mark) to edit it."));
    QVERIFY(itemsOf(form->ListBox1).isEmpty());
    QCOMPARE(test::readBytes(script), bytes.substr(2));
  }

  void theAboutWindowListsTheCommandsWithoutAccessKeys() {
    auto form = newForm();
    form->Button4->click();
    TForm2* about = form->aboutWindow();
    QVERIFY(about->isVisible());
    QCOMPARE(about->windowTitle(), QStringLiteral("About"));
    // The label joins the menu text, without its ampersand, to the shortcut: "&Create" and Ctrl+N
    // become "Create - Ctrl+N".
    QCOMPARE(about->Label1->text(), QStringLiteral("Create - Ctrl+N"));
    QCOMPARE(about->Label3->text(), QStringLiteral("Save - Ctrl+S"));
    QCOMPARE(about->Label4->text(), QStringLiteral("Close file - Ctrl+F4"));
    form->Button4->click();
    // The second click shows the same window again and does not make another.
    QCOMPARE(form->findChildren<TForm2*>().size(), 1);

    form->ComboBox1->showPopup();
    form->ComboBox1->hidePopup();
    form->ComboBox1->setCurrentIndex(1);
    emit form->ComboBox1->activated(1);
    // An open About window keeps its texts until it is shown again.
    QCOMPARE(about->Label1->text(), QStringLiteral("Create - Ctrl+N"));
    about->hide();
    form->Button4->click();
    QCOMPARE(about->Label1->text(), QStringLiteral("ЖCreate - Ctrl+N"));
    QCOMPARE(about->windowTitle(), QStringLiteral("ЖAbout"));
  }

  void noControlTakesPartInTabbing() {
    auto form = newForm();
    for (const QWidget* widget : form->findChildren<QWidget*>()) {
      if (widget->window() != form.get()) continue;  // drop-down lists and the About window
      // Testing the single bit also catches StrongFocus and WheelFocus, which contain TabFocus.
      // Tab does move between these controls, as tst_editor_comforts.cpp checks, so that movement
      // cannot rest on their focus policies.
      QVERIFY2(!(widget->focusPolicy() & Qt::TabFocus), widget->metaObject()->className());
    }
  }

  void saveCreateAndCloseFileSetTheirRowsOfTheStateTable() {
    auto form = newForm();
    user->filesToOpen = {script};
    form->N2->trigger();
    // Written straight into the document, past the fields, so no entry has to be selected first.
    form->editor().Document.BlockLines.put(1, "PushF 9");  // a change to save
    user->filesToSave = {folder->file("saved.txt")};
    form->N3->trigger();
    QVERIFY(form->GroupBox1->isEnabled() && form->Button1->isEnabled());
    QVERIFY(!form->Button2->isEnabled() && !form->GroupBox3->isEnabled());
    QCOMPARE(itemsOf(form->ListBox1).size(), 2);
    QVERIFY(QString::fromStdString(test::readBytes(folder->file("saved.txt"))).contains("PushF 9"));
    QCOMPARE(toQString(user->shown.back().text), QStringLiteral("Saved"));

    form->ComboBox3->setEditText("Take Off");
    form->N1->trigger();
    QCOMPARE(itemsOf(form->ListBox1), (QStringList{"Start", "Checkpoint 1"}));
    // Create starts the block with the chosen mission's own label: Take Off is the tenth, and 3372
    // + 9 is 3381.
    QCOMPARE(toQString(form->editor().Document.BlockLines[0]), QStringLiteral(":Label3381"));
    QVERIFY(form->GroupBox1->isEnabled() && !form->GroupBox3->isEnabled());

    form->editor().Document.BlockLines.put(1, "PushF 5");
    // The block was changed again, so Close file asks first. No drops the change, and the question
    // carries the command's name as its caption, without the ampersand.
    user->answers = {MessageAnswer::No};
    form->N4->trigger();
    QVERIFY(itemsOf(form->ListBox1).isEmpty());
    QVERIFY(!form->GroupBox1->isEnabled() && !form->Button1->isEnabled());
    QCOMPARE(toQString(user->shown.back().caption), QStringLiteral("Close file"));
  }

  void closingTheWindowWithAChangeAndCancelKeepsItOpen() {
    auto form = newForm();
    form->show();
    user->filesToOpen = {script};
    form->N2->trigger();
    form->editor().Document.BlockLines.put(1, "PushF 9");
    user->answers = {MessageAnswer::Cancel};
    // close() returns false when the window refuses the close event, which is how Cancel shows
    // here.
    QVERIFY(!form->close());
    QVERIFY(form->isVisible());
    user->answers = {MessageAnswer::No};
    QVERIFY(form->close());
  }

  void theCheckBoxWritesTheOptionToTheSettingsFile() {
    auto form = newForm();
    user->filesToOpen = {script};
    form->N2->trigger();
    // click() acts as a user's click and emits clicked(), whereas setChecked() would emit only
    // toggled().
    form->CheckBox1->click();
    QVERIFY(form->CheckBox1->isChecked());
    // Comparing the whole file shows more than the new option: the Language line is kept, Open has
    // recorded the script as the first recent file, and lines end in CR LF.
    QCOMPARE(QString::fromStdString(test::readBytes(folder->file("settings.ini"))),
             QStringLiteral("Language=English.ini\r\nCheckpointsRecalculation=true\r\n"
                            "RecentFile1=%1\r\n")
                 .arg(toQString(script)));
  }
};

// Supplies main() with a QApplication and runs the private slots as tests in the order they are
// declared; newForm(), being no slot, is not run as one.
QTEST_MAIN(MainWindowTest)
#include "tst_main_window.moc"

// Small things a careful window gets right: a language that cannot be read,
// the captions of the list, Ctrl+Backspace, the check box, the About
// window's header and the notices' caption.
#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <filesystem>

#include "main.h"
#include "main2.h"
#include "program_folder.h"
#include "qt_text.h"
#include "qt_user_interface.h"
#include "window_driver.h"

using namespace pennaril;

namespace {

// Message boxes from the real toolkit, file dialogs answered by the test.
class BoxesForReal : public test::ScriptedUser {
 public:
  QtUserInterface qt;
  // The base call keeps the scripted record of messages, but its answer is dropped; the caller
  // gets the answer of the real box, which blocks until something closes it.
  MessageAnswer showMessage(const std::string& text, const std::string& caption, MessageIcon icon,
                            MessageButtons buttons) override {
    ScriptedUser::showMessage(text, caption, icon, buttons);
    return qt.showMessage(text, caption, icon, buttons);
  }
};

// What the next modal box shows; the box is then closed with its default button.
struct SeenBox {
  // The defaults double as "no box was seen": an untouched icon stays NoIcon and the button list
  // stays empty, so the comparisons in the test fail.
  QString title;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QStringList buttons;
};

// Call this before the action that opens the box. A modal box runs its own event loop and the
// action returns only once it is closed, so the timer has to be waiting already and fires inside
// that loop. The lambda holds `seen` by reference, so `seen` must live until the timer has fired.
void closeTheNextBox(SeenBox& seen) {
  QTimer::singleShot(50, [&seen] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) return;
    seen.title = box->windowTitle();
    seen.icon = box->icon();
    // Button texts can carry an '&' that marks the shortcut letter; without it "&OK" compares
    // equal to "OK".
    for (QAbstractButton* button : box->buttons()) seen.buttons << button->text().remove('&');
    box->accept();
  });
}

}  // namespace

// Each test builds its own window instead of getting one from init(), because some need a settings
// file, a script or another user interface in place first. The window is a local of the test, so
// it is gone before the next init() replaces the folder and the user.
class SmallMendsTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<test::ProgramFolder> folder;
  std::unique_ptr<test::ScriptedUser> user;

  // The window goes on using `ui` after construction, as the tests queue files and read messages
  // later, so `ui` has to outlive the returned form.
  std::unique_ptr<TForm1> newForm(UserInterface& ui) {
    return std::make_unique<TForm1>(ui, toQString(folder->path()), QStringLiteral("Pennaril"));
  }

 private slots:
  void init() {
    folder = std::make_unique<test::ProgramFolder>();
    user = std::make_unique<test::ScriptedUser>();
  }

  void aMissingLanguageShowsOneErrorAndTheWindowOpensInEnglish() {
    // Written before the window is built, since the language is read during construction.
    folder->writeSettings("Language=Missing.ini\r\n");
    auto form = newForm(*user);
    QCOMPARE(user->shown.size(), std::size_t{1});
    QVERIFY(toQString(user->shown[0].text).contains("Missing.ini"));
    QCOMPARE(form->windowTitle(), QStringLiteral("Pennaril"));
    QCOMPARE(form->Button1->text(), QStringLiteral("Add"));
    // The fallback is also stored, so the settings no longer name the missing file.
    QCOMPARE(QString::fromStdString(test::readBytes(folder->file("settings.ini"))),
             QStringLiteral("Language=English.ini\r\n"));

    // A language that cannot be read when picked changes nothing.
    std::filesystem::remove(folder->file("languages/Other.ini"));
    form->ComboBox1->showPopup();
    form->ComboBox1->hidePopup();
    form->ComboBox1->setCurrentIndex(1);
    // setCurrentIndex() alone does not send activated(), which Qt keeps for a choice by the user,
    // so the test sends it by hand.
    emit form->ComboBox1->activated(1);
    // The count runs on from the start: one message from construction and one from this pick.
    QCOMPARE(user->shown.size(), std::size_t{2});  // the open error
    QCOMPARE(form->Button1->text(), QStringLiteral("Add"));
    QCOMPARE(QString::fromStdString(test::readBytes(folder->file("settings.ini"))),
             QStringLiteral("Language=English.ini\r\n"));
  }

  void everyStartEntryAndRenumberedCaptionReadsAsListBuildingGivesIt() {
    auto block = test::missionBlock(72, {"1", "2", "3"}, "0",
                                    {{{"1", "1", "1"}, "0"}, {{"2", "2", "2"}, "1"}});
    block.insert(block.begin() + 6, "PushS 7862");  // a second Start marker
    const std::string script = folder->file("script.txt");
    test::writeBytes(script,
                     test::joinLines(test::withMissionBlock(test::tenMissionScript(), 0, block)));
    auto form = newForm(*user);
    user->filesToOpen = {script};
    form->N2->trigger();
    // Row 0 is the usual Start entry and the extra marker takes row 1, which moves the two
    // checkpoints to rows 2 and 3. Their captions still count from 1, so row 2 reads "Checkpoint
    // 1".
    QCOMPARE(form->ListBox1->item(1)->text(), QStringLiteral("Start"));  // not "Старт"
    QTest::mouseClick(form->Button3, Qt::LeftButton);                    // Renumber
    QCOMPARE(form->ListBox1->item(2)->text(), QStringLiteral("Checkpoint 1"));
    QCOMPARE(form->ListBox1->item(3)->text(), QStringLiteral("Checkpoint 2"));
  }

  void ctrlBackspaceIsRefusedLikeTheOtherControlKeys() {
    const std::string script = folder->file("script.txt");
    test::writeBytes(script, test::joinLines(test::tenMissionScript()));
    auto form = newForm(*user);
    user->filesToOpen = {script};
    form->N2->trigger();
    test::clickEntry(*form, 1);
    QLineEdit* z = form->LabeledEdit3;
    // The cursor must stand behind the last digit, or the plain Backspace below would not turn
    // "02" into "0".
    QTest::keyClick(z, Qt::Key_End);
    QTest::keyClick(z, Qt::Key_Backspace, Qt::ControlModifier);
    QCOMPARE(user->beeps, 1);
    QCOMPARE(z->text(), QStringLiteral("02"));
    QTest::keyClick(z, Qt::Key_Backspace);
    QCOMPARE(z->text(), QStringLiteral("0"));
    // Still the one beep from Ctrl+Backspace: the plain key is accepted silently.
    QCOMPARE(user->beeps, 1);
  }

  void theCheckBoxIsOneControlWhoseWholeAreaTogglesIt() {
    const std::string script = folder->file("script.txt");
    test::writeBytes(script, test::joinLines(test::tenMissionScript()));
    auto form = newForm(*user);
    user->filesToOpen = {script};
    form->N2->trigger();
    QCOMPARE(form->CheckBox1->geometry(), QRect(127, 122, 75, 40));
    QCOMPARE(form->CheckBox1->text(), QStringLiteral("Renumber automatically"));
    QVERIFY(!form->CheckBox1->isChecked());
    // The point is relative to the check box: 70 of its 75 pixels across and 28 of 40 down, far
    // from the square at the left edge.
    QTest::mouseClick(form->CheckBox1, Qt::LeftButton, {}, QPoint(70, 28));  // on the caption
    QVERIFY(form->CheckBox1->isChecked());
    // The setting is read back while the window is still open, so the click itself has to write
    // it.
    QVERIFY(test::readBytes(folder->file("settings.ini")).find("CheckpointsRecalculation=true") !=
            std::string::npos);
  }

  void theAboutWindowsHeaderLinesShareOneAxis() {
    auto form = newForm(*user);
    TForm2* about = form->aboutWindow();
    about->show();
    const QList<QLabel*> header = {about->Label9, about->Label10, about->Label11};
    for (QLabel* line : header) {
      const QRect drawn = line->fontMetrics().boundingRect(line->text());
      // Both halves are whole-number divisions: a label at x 10 with width 181 has its middle at
      // 10 + 90 = 100, which matches a window 200 or 201 wide.
      const int middle = line->x() + line->width() / 2;
      QCOMPARE(middle, about->width() / 2);
      // A centred label could still cut off its text, so the drawn width has to fit as well.
      QVERIFY(drawn.width() <= line->width());
    }
    about->close();
  }

  void theNoticesShowTheProgramNameAnInformationIconAndOk() {
    QCoreApplication::setApplicationName(QStringLiteral("Pennaril"));
    // Declared before the form, so it is destroyed after it.
    BoxesForReal real;
    auto form = newForm(real);
    SeenBox seen;
    closeTheNextBox(seen);
    form->N3->trigger();  // nothing to save
    QCOMPARE(seen.title, QStringLiteral("Pennaril"));
    QCOMPARE(seen.icon, QMessageBox::Information);
    QCOMPARE(seen.buttons, QStringList{"OK"});

    const std::string script = folder->file("script.txt");
    test::writeBytes(script, test::joinLines(test::tenMissionScript()));
    real.filesToOpen = {script};
    form->N2->trigger();
    real.filesToSave = {script};
    // A fresh SeenBox, because closeTheNextBox() appends to the button list; reusing `seen` would
    // give "OK" twice.
    SeenBox saved;
    closeTheNextBox(saved);
    form->N3->trigger();  // "Saved"
    QCOMPARE(saved.title, QStringLiteral("Pennaril"));
    QCOMPARE(saved.icon, QMessageBox::Information);
    QCOMPARE(saved.buttons, QStringList{"OK"});
    form.reset();
  }
};

QTEST_MAIN(SmallMendsTest)
#include "tst_small_mends.moc"

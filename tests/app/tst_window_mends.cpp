// Loose ends of the main window, mended: the undo history across a language
// switch, a missing file named on the command line, the title while the
// "saved" notice is open, and captions that fit their controls in every
// language shipped.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QtTest>
#include <filesystem>
#include <functional>

#include "main.h"
#include "main3.h"
#include "program_folder.h"
#include "qt_text.h"
#include "window_driver.h"

using namespace pennaril;

namespace {

// Answers as the scripted user does, and notes the main window's title each
// time a box opens.
class TitleNotingUser : public test::ScriptedUser {
 public:
  MessageAnswer showMessage(const std::string& text, const std::string& caption, MessageIcon icon,
                            MessageButtons buttons) override {
    titles << (window != nullptr ? window->windowTitle() : QString());
    return ScriptedUser::showMessage(text, caption, icon, buttons);
  }

  QWidget* window = nullptr;
  QStringList titles;
};

// A caption as the control shows it: without the access-key marks.
QString shownText(const QString& caption) {
  QString text = caption;
  return text.remove('&');
}

// Whether a caption fits its control, measured with the control's own font
// metrics and style; `problem` says how it does not.
using Fits = std::function<bool(QWidget* control, QString& problem)>;

bool pushButtonFits(QWidget* control, QString& problem) {
  auto* button = static_cast<QPushButton*>(control);
  const int frame = button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
  const int needed = button->fontMetrics().horizontalAdvance(shownText(button->text())) + 2 * frame;
  problem = QStringLiteral("needs %1 px, has %2").arg(needed).arg(button->width());
  return needed <= button->width();
}

bool groupBoxFits(QWidget* control, QString& problem) {
  auto* group = static_cast<QGroupBox*>(control);
  // The toolkit's own least width for the title and its frame.
  const int needed = group->minimumSizeHint().width();
  problem = QStringLiteral("needs %1 px, has %2").arg(needed).arg(group->width());
  return needed <= group->width();
}

// The check box's caption wraps between words inside the area beside the box.
bool checkBoxFits(QWidget* control, QString& problem) {
  auto* box = static_cast<QCheckBox*>(control);
  QStyleOptionButton option;
  option.initFrom(box);
  const QRect indicator = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
  const int gap = box->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, &option, box);
  const QRect room(indicator.right() + 1 + gap, 0, box->width() - indicator.right() - 1 - gap,
                   box->height());
  const QRect needed = box->fontMetrics().boundingRect(
      room, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, shownText(box->text()));
  problem = QStringLiteral("needs %1 x %2 px, has %3 x %4")
                .arg(needed.width())
                .arg(needed.height())
                .arg(room.width())
                .arg(room.height());
  return needed.width() <= room.width() && needed.height() <= room.height();
}

// Every entry of a drop-down box fits the field that shows the chosen one.
bool comboBoxFits(QWidget* control, QString& problem) {
  auto* box = static_cast<QComboBox*>(control);
  QStyleOptionComboBox option;
  option.initFrom(box);
  option.editable = box->isEditable();
  option.frame = box->hasFrame();
  QRect field =
      box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box);
  // The edit field of an editable box keeps a margin of its own on each side.
  const int margins = box->isEditable() ? 4 : 0;
  for (int i = 0; i < box->count(); ++i) {
    const int needed = box->fontMetrics().horizontalAdvance(box->itemText(i)) + margins;
    if (needed > field.width()) {
      problem = QStringLiteral("\"%1\" needs %2 px, has %3")
                    .arg(box->itemText(i))
                    .arg(needed)
                    .arg(field.width());
      return false;
    }
  }
  return true;
}

bool labelFits(QWidget* control, QString& problem) {
  auto* label = static_cast<QLabel*>(control);
  const int needed = label->fontMetrics().horizontalAdvance(shownText(label->text()));
  problem = QStringLiteral("needs %1 px, has %2").arg(needed).arg(label->width());
  return needed <= label->width();
}

}  // namespace

class WindowMendsTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<test::ProgramFolder> folder;
  std::unique_ptr<TitleNotingUser> user;
  std::unique_ptr<TForm1> form;
  std::string script;

  void newForm() {
    form = std::make_unique<TForm1>(*user, toQString(folder->path()), QStringLiteral("Pennaril"));
    user->window = form.get();
    form->show();
  }

  void openScript() {
    user->filesToOpen = {script};
    form->ComboBox3->setEditText("Getting Wood");  // three checkpoints
    form->N2->trigger();
  }

  // Picks language `name` in the language box as the user does: open, then choose.
  void pickLanguage(const QString& name) {
    form->ComboBox1->showPopup();
    form->ComboBox1->hidePopup();
    const int index = form->ComboBox1->findText(name);
    QVERIFY2(index >= 0, qPrintable(name));
    form->ComboBox1->setCurrentIndex(index);
    emit form->ComboBox1->activated(index);
  }

  // The language files as shipped, beside the program.
  void useShippedLanguages() {
    for (const char* name : {"English.ini", "Russian.ini"}) {
      std::filesystem::copy_file(std::filesystem::path(PENNARIL_LANGUAGES_DIR) / name,
                                 folder->file(std::string("languages/") + name),
                                 std::filesystem::copy_options::overwrite_existing);
    }
  }

 private slots:
  void init() {
    folder = std::make_unique<test::ProgramFolder>();
    user = std::make_unique<TitleNotingUser>();
    script = folder->file("script.txt");
    test::writeBytes(script, test::joinLines(test::tenMissionScript()));
  }

  void cleanup() {
    user->answers = {MessageAnswer::No};
    form.reset();
  }

  // A change pending when the language is switched can still be undone and
  // redone, with the list in the new language.
  void aLanguageSwitchKeepsTheUndoHistory() {
    newForm();
    openScript();
    const std::string opened = test::readBytes(script);
    test::clickEntry(*form, 2);
    const QString before = form->LabeledEdit1->text();
    test::retype(form->LabeledEdit1, "-42");
    QVERIFY(form->windowTitle().startsWith('*'));
    pickLanguage(QStringLiteral("ЖEnglish"));
    QCOMPARE(form->ListBox1->item(2)->text(), QStringLiteral("ЖCheckpoint 2"));
    QVERIFY(form->N7->isEnabled());

    form->N7->trigger();
    QCOMPARE(form->LabeledEdit1->text(), before);
    QCOMPARE(form->ListBox1->currentRow(), 2);
    QCOMPARE(form->windowTitle(), QStringLiteral("script.txt - ЖPennaril"));  // nothing pending
    QCOMPARE(form->ListBox1->item(2)->text(), QStringLiteral("ЖCheckpoint 2"));
    QVERIFY(form->N8->isEnabled());
    form->N8->trigger();
    QCOMPARE(form->LabeledEdit1->text(), QStringLiteral("-42"));
    form->N7->trigger();
    user->filesToSave = {script};
    form->N3->trigger();
    QCOMPARE(test::readBytes(script), opened);  // the bytes as they were
  }

  // `Pennaril FILE` with a FILE that is not there: the error Open gives.
  void aMissingFileNamedOnTheCommandLineGivesTheOpenError() {
    newForm();
    const std::string missing = folder->file("missing.txt");
    form->openFile(toQString(missing));
    QCOMPARE(user->shown.size(), std::size_t{1});
    const QString text = toQString(user->shown[0].text);
    QVERIFY2(text.startsWith(QStringLiteral("Cannot open file \"%1\". ").arg(toQString(missing))),
             qPrintable(text));
    QCOMPARE(user->shown[0].icon, MessageIcon::Error);
    QCOMPARE(form->windowTitle(), QStringLiteral("Pennaril"));
    QCOMPARE(form->ListBox1->count(), 0);
  }

  // Save, and Yes to the question of Close file: the notice that the file
  // was saved opens under a title without "*".
  void theSavedNoticeOpensUnderATitleWithoutStar() {
    const std::function<void()> saves[] = {[this] { form->N3->trigger(); },
                                           [this] {
                                             user->answers = {MessageAnswer::Yes};
                                             form->N4->trigger();
                                           }};
    for (const auto& save : saves) {
      test::writeBytes(script, test::joinLines(test::tenMissionScript()));
      newForm();
      openScript();
      test::clickEntry(*form, 1);
      test::retype(form->LabeledEdit1, "5");
      QCOMPARE(form->windowTitle(), QStringLiteral("*script.txt - Pennaril"));
      user->shown.clear();
      user->titles.clear();
      user->filesToSave = {script};
      save();
      qsizetype notice = -1;
      for (std::size_t i = 0; i < user->shown.size(); ++i) {
        if (user->shown[i].text == "Saved") notice = static_cast<qsizetype>(i);
      }
      QVERIFY(notice >= 0);
      QCOMPARE(user->titles.at(notice), QStringLiteral("script.txt - Pennaril"));
      form.reset();
    }
  }

  // In each language shipped, after a live switch to it, every caption of
  // the main window and of the route map fits its control.
  void everyCaptionFitsItsControlInEveryLanguage() {
    useShippedLanguages();
    test::writeBytes(folder->file("settings.ini"), "Language=English.ini\r\n");
    newForm();
    openScript();
    form->N9->trigger();  // the map, open while the language changes
    TForm3* map = form->mapWindow();
    QVERIFY(map != nullptr);
    struct Checked {
      const char* name;
      QWidget* control;
      Fits fits;
    };
    const std::vector<Checked> controls = {
        {"Add", form->Button1, pushButtonFits},
        {"Delete", form->Button2, pushButtonFits},
        {"Renumber", form->Button3, pushButtonFits},
        {"About", form->Button4, pushButtonFits},
        {"Donate", form->Button5, pushButtonFits},
        {"automatic renumbering", form->CheckBox1, checkBoxFits},
        {"checkpoint group", form->GroupBox1, groupBoxFits},
        {"language group", form->GroupBox2, groupBoxFits},
        {"checkpoint settings group", form->GroupBox3, groupBoxFits},
        {"coordinates group", form->GroupBox4, groupBoxFits},
        {"turning angle group", form->GroupBox5, groupBoxFits},
        {"language box", form->ComboBox1, comboBoxFits},
        {"mode box", form->ComboBox2, comboBoxFits},
        {"credit line", form->Label1, labelFits},
        {"map's plan box", map->PlanBox, comboBoxFits},
        {"map's Fit", map->FitButton, pushButtonFits},
        {"map's Background", map->BackgroundButton, pushButtonFits},
        {"map's Calibrate", map->CalibrateButton, pushButtonFits},
        {"map's total", map->TotalLabel, labelFits},
    };
    // Russian first, then back: each switch happens with the map open.
    for (const QString& language : {QStringLiteral("Русский"), QStringLiteral("English")}) {
      pickLanguage(language);
      QCoreApplication::processEvents();  // the map's layout follows its new captions
      for (const Checked& checked : controls) {
        QString problem;
        const bool fits = checked.fits(checked.control, problem);
        QVERIFY2(fits, qPrintable(QStringLiteral("%1, %2: %3")
                                      .arg(language, QString::fromUtf8(checked.name), problem)));
      }
    }
  }
};

QTEST_MAIN(WindowMendsTest)
#include "tst_window_mends.moc"

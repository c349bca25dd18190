// The keyboard in the real window: Undo and Redo from every control, the
// focus back where it was after Cancel in a question, and the drop-down
// boxes' typed text going back to what the box stands for.
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QtTest>

#include "main.h"
#include "main2.h"
#include "main3.h"
#include "program_folder.h"
#include "qt_text.h"
#include "window_driver.h"

using namespace pennaril;

class WindowKeysTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<test::ProgramFolder> folder;
  std::unique_ptr<test::ScriptedUser> user;
  std::unique_ptr<TForm1> form;
  std::string script;

  void activate() {
    QApplication::setActiveWindow(form.get());
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
  }

  void openScript(const QString& mission) {
    user->filesToOpen = {script};
    form->ComboBox3->setEditText(mission);
    form->N2->trigger();
  }

  QString xLine() {
    const LineList& block = form->editor().Document.BlockLines;
    for (int i = 0; i < block.count(); ++i) {
      if (block[i].starts_with("PushF_x")) return toQString(std::string(block[i]));
    }
    return {};
  }

  // Clicks into the box's text field and types `text` over what it shows;
  // returns the widget that has the focus.
  QWidget* typeIntoBox(QComboBox* box, const QString& text) {
    QLineEdit* field = box->lineEdit();
    QTest::mouseClick(field, Qt::LeftButton);
    QWidget* focused = QApplication::focusWidget();
    if (focused != box && focused != field) return nullptr;
    field->selectAll();
    QTest::keyClicks(focused, text);
    return focused;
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

  // Undo and Redo work with the focus in the mission box, the language box
  // and the list, and never undo the box's own typing instead.
  void ctrlZAndCtrlYWorkFromTheBoxesAndTheList() {
    activate();
    openScript(QStringLiteral("Getting Wood"));
    const std::string original = test::readBytes(script);
    test::clickEntry(*form, 2);
    test::retype(form->LabeledEdit1, QStringLiteral("-42"));
    QCOMPARE(xLine(), QStringLiteral("PushF_x 42"));

    struct Step {
      QWidget* control;
      Qt::KeyboardModifiers modifiers;
      Qt::Key key;
      const char* x;
    };
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    const Qt::KeyboardModifiers ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
    const Step steps[] = {
        {form->ComboBox3, ctrl, Qt::Key_Z, "10,5"}, {form->ComboBox3, ctrl, Qt::Key_Y, "-42"},
        {form->ComboBox1, ctrl, Qt::Key_Z, "10,5"}, {form->ComboBox1, ctrlShift, Qt::Key_Z, "-42"},
        {form->ListBox1, ctrl, Qt::Key_Z, "10,5"},  {form->ListBox1, ctrl, Qt::Key_Y, "-42"},
        {form->ComboBox1, ctrl, Qt::Key_Z, "10,5"},
    };
    int n = 0;
    for (const Step& step : steps) {
      step.control->setFocus();
      QWidget* focused = QApplication::focusWidget();
      QVERIFY(focused == step.control || step.control->isAncestorOf(focused));
      QTest::keyClick(focused, step.key, step.modifiers);
      QVERIFY2(form->LabeledEdit1->text() == QLatin1String(step.x), qPrintable(QString::number(n)));
      ++n;
    }
    QCOMPARE(xLine(), QStringLiteral("PushF_x 10,5"));
    QCOMPARE(form->ComboBox3->currentText(), QStringLiteral("Getting Wood"));
    QCOMPARE(form->ComboBox1->currentText(), QStringLiteral("English"));
    QCOMPARE(form->windowTitle(), QStringLiteral("script.txt - Pennaril"));  // nothing pending

    // Saved from the mission box, the file is as it was.
    form->ComboBox3->setFocus();
    user->filesToSave = {script};
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(test::readBytes(script), original);
  }

  void cancelInTheSaveQuestionGivesTheFocusBack_data() {
    QTest::addColumn<int>("command");
    QTest::newRow("Ctrl+F4") << 0;
    QTest::newRow("Ctrl+N") << 1;
    QTest::newRow("Recent") << 2;
  }

  // The question empties and greys the fields while it is open; Cancel puts
  // them back, and the focus with them: the next digit reaches X.
  void cancelInTheSaveQuestionGivesTheFocusBack() {
    QFETCH(int, command);
    activate();
    openScript(QStringLiteral("Getting Wood"));
    test::clickEntry(*form, 2);
    form->LabeledEdit1->setFocus();
    test::retype(form->LabeledEdit1, QStringLiteral("-42"));
    QCOMPARE(form->windowTitle(), QStringLiteral("*script.txt - Pennaril"));
    QCOMPARE(QApplication::focusWidget(), form->LabeledEdit1);

    user->answers = {MessageAnswer::Cancel};
    switch (command) {
      case 0:
        QTest::keyClick(form->LabeledEdit1, Qt::Key_F4, Qt::ControlModifier);
        break;
      case 1:
        QTest::keyClick(form->LabeledEdit1, Qt::Key_N, Qt::ControlModifier);
        break;
      default:
        form->N5->actions().first()->trigger();
        break;
    }
    QCOMPARE(user->shown.size(), std::size_t{1});  // the question whether to save
    QCOMPARE(form->LabeledEdit1->text(), QStringLiteral("-42"));
    QCOMPARE(QApplication::focusWidget(), form->LabeledEdit1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_7);
    QCOMPARE(form->LabeledEdit1->text(), QStringLiteral("-427"));
    QCOMPARE(xLine(), QStringLiteral("PushF_x 427"));
  }

  void typedTextInABoxGoesBackWhenTheBoxIsLeft_data() {
    QTest::addColumn<int>("box");  // 3 the mission box, 1 the language box, 2 the mode box
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("settled");
    QTest::addColumn<int>("way");  // 0 Tab, 1 Enter, 2 a click in the list, 3 on About
    const struct {
      const char* name;
      int box;
      const char* typed;
      const char* settled;
    } boxes[] = {{"mission", 3, "Take Off", "Docking"},
                 {"language", 1, "Deutsch", "English"},
                 {"mode", 2, "Drag Race", "Cannonball Run"}};
    const char* ways[] = {"Tab", "Enter", "click in the list", "click on About"};
    for (const auto& box : boxes) {
      for (int way = 0; way < 4; ++way) {
        QTest::addRow("%s, %s", box.name, ways[way])
            << box.box << QString::fromUtf8(box.typed) << QString::fromUtf8(box.settled) << way;
      }
    }
  }

  // With Docking loaded, "Take Off" typed into the mission box goes back
  // to Docking once the box is left or gets Enter; the list, the map's
  // caption and the file stay Docking's. The same for the other two boxes.
  void typedTextInABoxGoesBackWhenTheBoxIsLeft() {
    QFETCH(int, box);
    QFETCH(QString, typed);
    QFETCH(QString, settled);
    QFETCH(int, way);
    activate();
    openScript(QStringLiteral("Docking"));
    QCOMPARE(form->ListBox1->count(), 5);
    form->N9->trigger();  // the map
    TForm3* map = form->mapWindow();
    QVERIFY(map->isVisible());
    QCOMPARE(toQString(map->Map->picture().title), QStringLiteral("Docking"));
    activate();

    QComboBox* shown = box == 3   ? static_cast<QComboBox*>(form->ComboBox3)
                       : box == 1 ? static_cast<QComboBox*>(form->ComboBox1)
                                  : form->ComboBox2;
    QWidget* field = typeIntoBox(shown, typed);
    QVERIFY(field != nullptr);
    QCOMPARE(shown->currentText(), typed);
    switch (way) {
      case 0:
        QTest::keyClick(field, Qt::Key_Tab);
        QVERIFY(!field->hasFocus());
        break;
      case 1:
        QTest::keyClick(field, Qt::Key_Return);
        break;
      case 2:
        test::clickEntry(*form, 1);
        QVERIFY(form->ListBox1->hasFocus());
        break;
      default:
        // A click that runs no handler of the engine: only the focus moves.
        QTest::mouseClick(form->Button4, Qt::LeftButton);
        QVERIFY(form->aboutWindow()->isVisible());
        break;
    }
    QCOMPARE(shown->currentText(), settled);
    QCOMPARE(shown->itemText(shown->currentIndex()), settled);
    QCOMPARE(form->ListBox1->count(), 5);
    QCOMPARE(toQString(form->editor().Document.MissionLabel), QStringLiteral(":Label3375"));
    QCOMPARE(toQString(map->Map->picture().title), QStringLiteral("Docking"));
    QCOMPARE(form->Button1->text(), QStringLiteral("Add"));  // no language switched
    QVERIFY(user->shown.empty());
  }

  // Text typed into the mission box does not outlive an Open: the box shows
  // the mission that was loaded.
  void nonsenseInTheMissionBoxDoesNotStayAcrossOpen() {
    activate();
    openScript(QStringLiteral("Docking"));
    QWidget* field = typeIntoBox(form->ComboBox3, QStringLiteral("qwerty"));
    QVERIFY(field != nullptr);
    QCOMPARE(form->ComboBox3->currentText(), QStringLiteral("qwerty"));
    user->filesToOpen = {script};
    QTest::keyClick(field, Qt::Key_O, Qt::ControlModifier);
    QVERIFY(user->filesToOpen.empty());
    QCOMPARE(form->ListBox1->count(), 5);
    QCOMPARE(form->ComboBox3->currentText(), QStringLiteral("Docking"));

    // A mission's name typed there is the mission Open loads, and the box shows it.
    field = typeIntoBox(form->ComboBox3, QStringLiteral("Take Off"));
    QVERIFY(field != nullptr);
    user->filesToOpen = {script};
    QTest::keyClick(field, Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(form->ListBox1->count(), 11);
    QCOMPARE(form->ComboBox3->currentText(), QStringLiteral("Take Off"));
  }
};

QTEST_MAIN(WindowKeysTest)
#include "tst_window_keys.moc"

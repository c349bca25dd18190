// Edit > Show changes in the real window: the window stays open beside the
// main window and follows each edit, Add and Delete, and shows no changes
// once they are saved; what it showed is what the saved file holds.
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

#include "main.h"
#include "main4.h"
#include "program_folder.h"
#include "qt_text.h"
#include "script/route_diff.h"
#include "window_driver.h"

using namespace pennaril;

class ShowChangesTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<TForm1> form;

  QStringList shown() const {
    QStringList lines;
    const QListWidget* list = form->changesWindow()->ListBox1;
    for (int i = 0; i < list->count(); ++i) lines << list->item(i)->text();
    return lines;
  }

 private slots:
  void theWindowFollowsEveryChangeUntilSaved() {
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

    form->N21->trigger();
    QVERIFY(form->changesWindow()->isVisible());
    QCOMPARE(shown(), QStringList{"No changes"});

    // Typed: the open window follows at once.
    test::clickEntry(*form, 2);
    test::retype(form->LabeledEdit1, "-123,5");
    QCOMPARE(shown(), QStringList{"Docking: checkpoint 2: X 10,5 -> -123,5"});

    QTest::mouseClick(form->Button1, Qt::LeftButton);  // Add
    QCOMPARE(shown(), (QStringList{"Docking: checkpoint 2: X 10,5 -> -123,5",
                                   "Docking: checkpoint 5 inserted (X 0, Y 0, Z 0)",
                                   "Docking: 1 other line differs"}));

    test::clickEntry(*form, 3);
    QTest::mouseClick(form->Button2, Qt::LeftButton);  // Delete, no renumbering
    // The deleted checkpoint has its old number, the others their new ones.
    const QStringList beforeSave{"Docking: checkpoint 2: X 10,5 -> -123,5",
                                 "Docking: checkpoint 3 deleted",
                                 "Docking: checkpoint 4 inserted (X 0, Y 0, Z 0)"};
    QCOMPARE(shown(), beforeSave);
    QVERIFY(form->changesWindow()->isVisible());

    user.filesToSave = {script};
    form->N3->trigger();
    QCOMPARE(shown(), QStringList{"No changes"});

    const auto block = test::missionBlock(75, {"3", "20,25", "-3"}, "-35",
                                          {{{"-00,5", "01", "02"}, "0"},
                                           {{"-123,5", "11", "12"}, "1"},
                                           {{"30,5", "31", "32"}, "3"},
                                           {{"0", "0", "0"}, "4"}});
    const std::string expected = test::joinLines(test::withMissionBlock(original, 3, block));
    QCOMPARE(QString::fromStdString(test::readBytes(script)), QString::fromStdString(expected));
    form.reset();
  }
};

QTEST_MAIN(ShowChangesTest)
#include "tst_show_changes.moc"

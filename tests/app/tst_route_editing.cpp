// The Route menu's commands in the real window, as a person gives them: by
// their keys in the list, the window's menu, the list's own menu, a drag in
// the list and the mouse on the route map; each saved with Ctrl+S, undone
// with Ctrl+Z to the file as it was and redone with Ctrl+Y. The dialogs of
// fields and the clipboard as Qt shows and holds them.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>
#include <cmath>
#include <functional>

#include "main.h"
#include "main3.h"
#include "program_folder.h"
#include "qt_text.h"
#include "qt_user_interface.h"
#include "script/decimal_value.h"
#include "script/route_geometry.h"
#include "window_driver.h"

using namespace pennaril;

namespace {

using Points = std::vector<test::Point>;

// Mission k of the ten-mission script with these checkpoints, numbered 0,
// 1, 2 ... in order, and this Start and angle.
std::string scriptWith(int k, const test::Point& start, const std::string& angle,
                       const Points& checkpoints) {
  std::vector<test::Record> records;
  for (std::size_t i = 0; i < checkpoints.size(); ++i) {
    records.push_back({checkpoints[i], std::to_string(i)});
  }
  return test::joinLines(test::withMissionBlock(test::tenMissionScript(), k,
                                                test::missionBlock(72 + k, start, angle, records)));
}

// Mission k's checkpoints as the ten-mission script has them.
Points checkpointsOf(int k) {
  Points points;
  for (const test::Record& record : test::tenMissionParts(k).records) points.push_back(record.at);
  return points;
}

// Docking, mission 3: Start 3; 20,25; -3 at -35 degrees, and four checkpoints.
constexpr int kDocking = 3;
const test::Point kDockingStart{"3", "20,25", "-3"};
const test::Point kC1{"-00,5", "01", "02"};
const test::Point kC2{"10,5", "11", "12"};
const test::Point kC3{"20,5", "21", "22"};
const test::Point kC4{"30,5", "31", "32"};

std::string docking(const Points& checkpoints, const test::Point& start = kDockingStart,
                    const std::string& angle = "-35") {
  return scriptWith(kDocking, start, angle, checkpoints);
}

// How a command is given.
enum class Way { Key, MenuBar, ListMenu, MapKey };

QString bytesText(const std::string& bytes) {
  return QString::fromStdString(bytes);
}

// An action's caption as a person reads it: without its key and access key.
QString captionOf(const QAction* action) {
  return action->text().section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&'));
}

}  // namespace

Q_DECLARE_METATYPE(Way)

class RouteEditingTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<test::ProgramFolder> folder;
  std::unique_ptr<test::ScriptedUser> user;
  std::unique_ptr<TForm1> form;
  std::string script;
  std::string original;

  TForm3* map() { return form->mapWindow(); }
  CheckpointListBox* list() { return form->ListBox1; }

  // A closed menu can leave the window marked active without the focus.
  void activate(QWidget* window) {
    QApplication::setActiveWindow(window);
    window->windowHandle()->requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(window));
  }

  void openMission(int index) {
    user->filesToOpen = {script};
    form->N2->trigger();
    test::pickMission(*form, index);
    // The closed list of the mission box may still count as the active window.
    activate(form.get());
    list()->setFocus();
  }

  void openTheMap() {
    QTest::keyClick(list(), Qt::Key_M, Qt::ControlModifier);
    QVERIFY(map()->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(map()));
    activate(map());
  }

  // The command of the Route menu whose caption (without its key) is `caption`.
  QAction* routeAction(const QString& caption) {
    for (QAction* action : form->N10->actions()) {
      if (captionOf(action) == caption) return action;
    }
    return nullptr;
  }

  // A key pressed with the focus on `control`, as the keyboard delivers it.
  void press(QWidget* control, Qt::Key key, Qt::KeyboardModifiers modifiers) {
    if (QGuiApplication::focusWindow() != control->window()->windowHandle()) {
      activate(control->window());
    }
    control->setFocus();
    QVERIFY(QApplication::focusWidget() == control);
    QTest::keyClick(control, key, modifiers);
  }

  // Ctrl+S in the main window; the scripted user picks the same file and reads "Saved".
  std::string saveWithCtrlS() {
    activate(form.get());
    const std::size_t shown = user->shown.size();
    user->filesToSave = {script};
    press(list(), Qt::Key_S, Qt::ControlModifier);
    if (user->shown.size() != shown + 1 || user->shown.back().text != "Saved") return "not saved";
    return test::readBytes(script);
  }

  // Ctrl+Z `steps` times takes the file back to what it was, and then there is
  // nothing left to undo; Ctrl+Y as often brings `edited` back, the last redo.
  void undoAndRedo(int steps, const std::string& edited) {
    activate(form.get());
    for (int k = 0; k < steps; ++k) press(list(), Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(!form->N7->isEnabled());
    QCOMPARE(bytesText(saveWithCtrlS()), bytesText(original));
    for (int k = 0; k < steps; ++k) press(list(), Qt::Key_Y, Qt::ControlModifier);
    QVERIFY(!form->N8->isEnabled());
    QCOMPARE(bytesText(saveWithCtrlS()), bytesText(edited));
  }

  // The list's own menu on entry `row` (-1: from the keyboard), as it shows:
  // `inspect` sees it open; `pick`, when set, is then clicked in it.
  void listMenuOn(int row, const std::function<void(QMenu&)>& inspect, const QString& pick = {}) {
    bool opened = false;
    // Looks for the menu until it shows; the keys may wait for the window first.
    QTimer poll;
    poll.setInterval(10);
    int ticks = 0;
    connect(&poll, &QTimer::timeout, this, [&] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (menu == nullptr) {
        if (++ticks > 500) poll.stop();  // none came: the test fails below
        return;
      }
      poll.stop();
      opened = true;
      inspect(*menu);
      for (QAction* action : menu->actions()) {
        if (!pick.isEmpty() && captionOf(action) == pick) {
          QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
          return;
        }
      }
      menu->close();
    });
    poll.start();
    if (row >= 0) {
      // A right click: the press, then the menu the desktop asks for there.
      const QPoint at = list()->visualItemRect(list()->item(row)).center();
      QTest::mousePress(list()->viewport(), Qt::RightButton, {}, at);
      QContextMenuEvent asked(QContextMenuEvent::Mouse, at, list()->viewport()->mapToGlobal(at));
      QApplication::sendEvent(list()->viewport(), &asked);
      QTest::mouseRelease(list()->viewport(), Qt::RightButton, {}, at);
    } else {
      press(list(), Qt::Key_F10, Qt::ShiftModifier);
    }
    QVERIFY(opened);
  }

  QPoint pointOf(int entry) {
    const std::optional<QPointF> at = map()->Map->pointOf(entry);
    return at ? at->toPoint() : QPoint(-1000, -1000);
  }

  // The values a checkpoint put down at `at` on the map takes on the X–Y
  // plan; its Z is `z`.
  test::Point mapPoint(QPointF at, const std::string& z) {
    const ViewTransform& view = map()->Map->transform();
    const PlanPoint plan = view.toPlan({at.x(), at.y()});
    return {coordinateText(plan.u, view.scale()), coordinateText(plan.v, view.scale()), z};
  }

  // A checkpoint put down at `at`: to the pixel, then by the value rule ("21,0" is written "21").
  test::Point putDown(QPointF at, const std::string& z) {
    test::Point p = mapPoint(at, z);
    p.x = Decimal::read(p.x)->valueText();
    p.y = Decimal::read(p.y)->valueText();
    return p;
  }

  // Nothing of the route is drawn within `distance` pixels of `at`.
  bool emptyGround(QPoint at, double distance) {
    for (int entry = 0; entry < list()->count(); ++entry) {
      if (QLineF(at, pointOf(entry)).length() < distance) return false;
    }
    return map()->Map->rect().contains(at);
  }

 private slots:
  void init() {
    folder = std::make_unique<test::ProgramFolder>();
    user = std::make_unique<test::ScriptedUser>();
    script = folder->file("script.txt");
    original = test::joinLines(test::tenMissionScript());
    test::writeBytes(script, original);
    form = std::make_unique<TForm1>(*user, toQString(folder->path()), QStringLiteral("Pennaril"));
    form->show();
    activate(form.get());
  }

  void cleanup() {
    user->answers = {MessageAnswer::No};
    form.reset();
  }

  void eachCommandSavesItsEditAndIsUndoneAndRedone_data() {
    QTest::addColumn<int>("mission");
    QTest::addColumn<int>("selected");
    QTest::addColumn<Way>("way");
    QTest::addColumn<QString>("command");  // the menu's caption
    QTest::addColumn<int>("key");          // or the key pressed, with Ctrl
    QTest::addColumn<int>("times");
    QTest::addColumn<std::vector<std::string>>("typed");  // into the dialog of fields
    QTest::addColumn<std::string>("expected");

    const Qt::Key none = Qt::Key_unknown;
    const std::vector<std::string> nothing;
    const std::string inserted = docking({kC1, kC2, {"15,5", "16", "17"}, kC3, kC4});
    QTest::newRow("Ctrl+I on checkpoint 2")
        << kDocking << 2 << Way::Key << QString() << int(Qt::Key_I) << 1 << nothing << inserted;
    QTest::newRow("Insert checkpoint in the menu bar")
        << kDocking << 2 << Way::MenuBar << "Insert checkpoint" << int(none) << 1 << nothing
        << inserted;
    // A right click on checkpoint 2 while checkpoint 4 is selected.
    QTest::newRow("Insert checkpoint in the list's menu")
        << kDocking << 4 << Way::ListMenu << "Insert checkpoint" << int(none) << 1 << nothing
        << inserted;
    QTest::newRow("Ctrl+I on the map")
        << kDocking << 2 << Way::MapKey << QString() << int(Qt::Key_I) << 1 << nothing << inserted;

    // Mission 4: five checkpoints.
    const Points five = checkpointsOf(4);
    const test::Point start4 = test::tenMissionParts(4).start;
    QTest::newRow("Ctrl+Up twice on checkpoint 5")
        << 4 << 5 << Way::Key << QString() << int(Qt::Key_Up) << 2 << nothing
        << scriptWith(4, start4, "45", {five[0], five[1], five[4], five[2], five[3]});
    QTest::newRow("Ctrl+Down twice on the map")
        << 4 << 1 << Way::MapKey << QString() << int(Qt::Key_Down) << 2 << nothing
        << scriptWith(4, start4, "45", {five[1], five[2], five[0], five[3], five[4]});

    QTest::newRow("Reverse route") << kDocking << 1 << Way::MenuBar << "Reverse route" << int(none)
                                   << 1 << nothing << docking({kC4, kC3, kC2, kC1});
    // On the X–Z plan, the widest; the Start turns with the route: -35 + 90.
    QTest::newRow("Move, rotate and scale route...")
        << kDocking << 1 << Way::MenuBar << "Move, rotate and scale route..." << int(none) << 1
        << std::vector<std::string>{"150", "0", "20", "90", "1"}
        << docking({{"148", "01", "13,5"},
                    {"138", "11", "24,5"},
                    {"128", "21", "34,5"},
                    {"118", "31", "44,5"}},
                   {"153", "20,25", "17"}, "55");
  }

  void eachCommandSavesItsEditAndIsUndoneAndRedone() {
    QFETCH(int, mission);
    QFETCH(int, selected);
    QFETCH(Way, way);
    QFETCH(QString, command);
    QFETCH(int, key);
    QFETCH(int, times);
    QFETCH(std::vector<std::string>, typed);
    QFETCH(std::string, expected);

    openMission(mission);
    test::clickEntry(*form, selected);
    if (!typed.empty()) user->fieldAnswers = {typed};
    for (int k = 0; k < times; ++k) {
      switch (way) {
        case Way::Key:
          press(list(), static_cast<Qt::Key>(key), Qt::ControlModifier);
          break;
        case Way::MenuBar:
          QVERIFY(routeAction(command) != nullptr);
          routeAction(command)->trigger();
          break;
        case Way::ListMenu:
          listMenuOn(
              2, [](QMenu&) {}, command);
          break;
        case Way::MapKey:
          if (!map()->isVisible()) openTheMap();
          press(map()->Map, static_cast<Qt::Key>(key), Qt::ControlModifier);
          break;
      }
    }
    QVERIFY(user->fieldAnswers.empty());
    QCOMPARE(bytesText(saveWithCtrlS()), bytesText(expected));
    undoAndRedo(times, expected);
  }

  // The list's menu and the window's show the same commands in the same
  // states: on the Start nothing moves it; with no file open nothing applies.
  void aCommandThatCannotApplyIsDisabledInBothMenus() {
    for (QAction* action : form->N10->actions()) {
      QVERIFY2(action->isSeparator() || !action->isEnabled(), qPrintable(action->text()));
    }
    // Nor can the list be worked on, and so asked for its menu.
    QVERIFY(!list()->isEnabled());

    openMission(kDocking);
    test::clickEntry(*form, 0);
    const QStringList disabledOnStart = {"Delete", "Move up", "Move down"};
    QStringList captions;
    for (QAction* action : form->N10->actions()) {
      if (action->isSeparator()) continue;
      const QString caption = captionOf(action);
      captions << caption;
      QCOMPARE(action->isEnabled(), !disabledOnStart.contains(caption));
    }
    QCOMPARE(captions,
             (QStringList{"Insert checkpoint", "Delete", "Move up", "Move down", "Reverse route",
                          "Move, rotate and scale route...", "Aim Start at checkpoint 1", "Copy",
                          "Paste", "Copy route", "Paste route"}));
    // The keys say which one is whose; Copy and Paste show theirs too.
    QCOMPARE(routeAction("Copy")->text(), QStringLiteral("&Copy\tCtrl+C"));
    QVERIFY(routeAction("Copy")->shortcuts().isEmpty());
    // Delete alone is the list's and the map's key: a value field keeps its own.
    QCOMPARE(routeAction("Delete")->text(), QStringLiteral("D&elete\tDel"));
    QVERIFY(routeAction("Delete")->shortcuts().isEmpty());
    QCOMPARE(routeAction("Insert checkpoint")->shortcut(), QKeySequence(QStringLiteral("Ctrl+I")));

    for (int row : {0, -1}) {  // a right click on the Start, then Shift+F10 on it
      listMenuOn(row, [&](QMenu& menu) {
        QStringList shown;
        for (QAction* action : menu.actions()) {
          if (action->isSeparator()) {
            shown << "-";
            continue;
          }
          const QString caption = captionOf(action);
          shown << caption;
          QCOMPARE(action->isEnabled(), !disabledOnStart.contains(caption));
        }
        QCOMPARE(shown, (QStringList{"Insert checkpoint", "Delete", "Move up", "Move down",
                                     "Reverse route", "Move, rotate and scale route...",
                                     "Aim Start at checkpoint 1", "-", "Copy", "Paste", "-",
                                     "Copy route", "Paste route"}));
      });
      QCOMPARE(list()->currentRow(), 0);
    }
    // Ctrl+Up on the Start changes nothing.
    press(list(), Qt::Key_Up, Qt::ControlModifier);
    QVERIFY(!form->N7->isEnabled());
    QCOMPARE(bytesText(saveWithCtrlS()), bytesText(original));
  }

  void copyRouteInOneMissionAndPasteItInAnother() {
    openMission(1);
    press(list(), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(user->clipboard.json.has_value());
    QVERIFY(user->clipboard.text.find("x") != std::string::npos);
    test::pickMission(*form, 5);
    activate(form.get());
    press(list(), Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);

    const test::MissionParts first = test::tenMissionParts(1);
    const std::string expected = scriptWith(5, first.start, first.angle, checkpointsOf(1));
    QCOMPARE(bytesText(saveWithCtrlS()), bytesText(expected));
    undoAndRedo(1, expected);
  }

  void copyAndPasteOfAnEntry_data() {
    QTest::addColumn<int>("place");  // 0 in the list, 1 on the map's drawing, 2 in its table
    QTest::newRow("in the list") << 0;
    QTest::newRow("on the map") << 1;
    QTest::newRow("in the map's table") << 2;
  }

  // Ctrl+C copies the selected checkpoint, Ctrl+V puts it after the selected entry.
  void copyAndPasteOfAnEntry() {
    QFETCH(int, place);
    openMission(kDocking);
    QWidget* where = list();
    if (place > 0) {
      openTheMap();
      where = place == 1 ? static_cast<QWidget*>(map()->Map) : map()->Table;
    }
    test::clickEntry(*form, 2);
    if (place > 0) activate(map());
    press(where, Qt::Key_C, Qt::ControlModifier);
    QVERIFY(user->clipboard.json.has_value());
    test::clickEntry(*form, 3);
    if (place > 0) activate(map());
    press(where, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(list()->count(), 6);

    const std::string expected = docking({kC1, kC2, kC3, kC2, kC4});
    QCOMPARE(bytesText(saveWithCtrlS()), bytesText(expected));
    undoAndRedo(1, expected);
  }

  void deleteOfAnEntry_data() {
    QTest::addColumn<int>(
        "place");  // 0 the list's key, 1 its menu, 2 the map's drawing, 3 its table
    QTest::addColumn<bool>("renumber");
    for (const bool renumber : {false, true}) {
      const char* auto_ = renumber ? ", Auto renumber" : "";
      QTest::newRow(qPrintable(QStringLiteral("key in the list%1").arg(auto_))) << 0 << renumber;
      QTest::newRow(qPrintable(QStringLiteral("list's menu%1").arg(auto_))) << 1 << renumber;
      QTest::newRow(qPrintable(QStringLiteral("key on the map%1").arg(auto_))) << 2 << renumber;
      QTest::newRow(qPrintable(QStringLiteral("key in the map's table%1").arg(auto_)))
          << 3 << renumber;
    }
  }

  // Delete by its key or the list's menu deletes the selected checkpoint as
  // the Delete button does; on the Start it does nothing.
  void deleteOfAnEntry() {
    QFETCH(int, place);
    QFETCH(bool, renumber);
    openMission(kDocking);
    if (form->CheckBox1->isChecked() != renumber)
      QTest::mouseClick(form->CheckBox1, Qt::LeftButton);
    QCOMPARE(form->CheckBox1->isChecked(), renumber);
    // The button's result is the one every way must give.
    test::clickEntry(*form, 2);
    QTest::mouseClick(form->Button2, Qt::LeftButton);
    QCOMPARE(list()->count(), 4);
    const std::string deleted = saveWithCtrlS();
    QVERIFY(deleted != original);
    press(list(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(bytesText(saveWithCtrlS()), bytesText(original));

    QWidget* where = list();
    if (place >= 2) {
      openTheMap();
      where = place == 2 ? static_cast<QWidget*>(map()->Map) : map()->Table;
    }
    const auto runDelete = [&](int row) {
      if (place == 1) {
        // A disabled item takes no click: on the Start the menu shows it greyed.
        bool enabled = false;
        listMenuOn(
            row,
            [&](QMenu& menu) {
              for (QAction* action : menu.actions()) {
                if (captionOf(action) == QStringLiteral("Delete")) enabled = action->isEnabled();
              }
            },
            row == 0 ? QString() : QStringLiteral("Delete"));
        QCOMPARE(enabled, row != 0);
        return;
      }
      test::clickEntry(*form, row);
      if (place >= 2) activate(map());
      press(where, Qt::Key_Delete, {});
    };
    runDelete(0);
    QCOMPARE(list()->count(), 5);
    QVERIFY(!form->N7->isEnabled());
    runDelete(2);
    QCOMPARE(list()->count(), 4);
    QCOMPARE(bytesText(saveWithCtrlS()), bytesText(deleted));
    undoAndRedo(1, deleted);
    QVERIFY(user->shown.size() >= 1);
    for (const auto& shown : user->shown) QCOMPARE(QString::fromStdString(shown.text), "Saved");
  }

  // In a value field Ctrl+C and Ctrl+V are the field's own.
  void ctrlCAndCtrlVInAValueFieldStayTheFields() {
    openMission(kDocking);
    test::clickEntry(*form, 2);
    user->clipboard = {std::string("{}"), "untouched"};
    QApplication::clipboard()->clear();
    QLineEdit* x = form->LabeledEdit1;
    x->setFocus();
    x->selectAll();
    QTest::keyClick(x, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(user->clipboard.text, std::string("untouched"));
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("10,5"));
    QTest::keyClick(x, Qt::Key_End);
    QTest::keyClick(x, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(x->text(), QStringLiteral("10,510,5"));
    QCOMPARE(list()->count(), 5);
    QVERIFY(user->shown.empty());  // no refused paste of checkpoints either
  }

  // Four checkpoints put down by Ctrl+click on empty ground, the last one
  // dragged on from its press, and one by a double click on a leg.
  void checkpointsPutDownOnTheMap() {
    openMission(kDocking);
    openTheMap();
    // The X–Y plan: the checkpoints take X and Y from the place, Z from the
    // checkpoint before (the last has 32).
    map()->PlanBox->setCurrentIndex(1);
    emit map()->PlanBox->activated(1);
    test::clickEntry(*form, 4);
    activate(map());

    RouteView* view = map()->Map;
    const QRect area = view->rect();
    const auto at = [&](double x, double y) {
      return QPoint(int(area.width() * x), int(area.height() * y));
    };
    Points added;
    for (const QPoint spot : {at(0.9, 0.9), at(0.6, 0.9), at(0.9, 0.6)}) {
      QVERIFY(emptyGround(spot, 30));
      added.push_back(putDown(spot, "32"));
      QTest::mouseClick(view, Qt::LeftButton, Qt::ControlModifier, spot);
      QCOMPARE(pointOf(list()->count() - 1), spot);
    }
    // Pressed with Ctrl and moved on: the new checkpoint goes with the pointer.
    const QPoint from = at(0.75, 0.65);
    const QPoint to = at(0.75, 0.75);
    QVERIFY(emptyGround(from, 30));
    QTest::mousePress(view, Qt::LeftButton, Qt::ControlModifier, from);
    for (int step = 1; step <= 4; ++step) QTest::mouseMove(view, from + (to - from) * step / 4);
    QTest::mouseRelease(view, Qt::LeftButton, {}, to);
    added.push_back(mapPoint(to, "32"));
    QCOMPARE(list()->count(), 9);
    QCOMPARE(list()->currentRow(), 8);

    // A double click on the leg from checkpoint 5 to 6, half way: the point
    // of the leg nearest the click, its Z between theirs.
    const QPointF a = pointOf(5);
    const QPointF b = pointOf(6);
    const QPoint click = ((a + b) / 2).toPoint();
    const QPointF leg = b - a;
    const double t = QPointF::dotProduct(QPointF(click) - a, leg) / QPointF::dotProduct(leg, leg);
    const test::Point onLeg = putDown(a + leg * t, "32");
    QTest::mouseClick(view, Qt::LeftButton, {}, click);
    QTest::mouseDClick(view, Qt::LeftButton, {}, click);
    QTest::mouseRelease(view, Qt::LeftButton, {}, click);
    QCOMPARE(list()->count(), 10);
    QCOMPARE(list()->currentRow(), 6);

    const std::string expected =
        docking({kC1, kC2, kC3, kC4, added[0], onLeg, added[1], added[2], added[3]});
    QCOMPARE(bytesText(saveWithCtrlS()), bytesText(expected));
    // Each checkpoint put down is a step, and so is the drag of the last.
    undoAndRedo(6, expected);
  }

  void draggingAnEntryInTheList_data() {
    QTest::addColumn<int>("entry");
    QTest::addColumn<int>("over");  // the row let go over; the count: below the last
    QTest::addColumn<bool>("escape");
    QTest::addColumn<int>("line");  // where the line shows: below this row, or above (-row)
    QTest::addColumn<std::string>("expected");

    QTest::newRow("checkpoint 1 below the last row")
        << 1 << 5 << false << 4 << docking({kC2, kC3, kC4, kC1});
    QTest::newRow("checkpoint 4 onto checkpoint 2")
        << 4 << 2 << false << -2 << docking({kC1, kC4, kC2, kC3});
    QTest::newRow("checkpoint 3 onto the Start")
        << 3 << 0 << false << -1 << docking({kC3, kC1, kC2, kC4});
    QTest::newRow("Escape during the drag") << 2 << 4 << true << 4 << original;
  }

  void draggingAnEntryInTheList() {
    QFETCH(int, entry);
    QFETCH(int, over);
    QFETCH(bool, escape);
    QFETCH(int, line);
    QFETCH(std::string, expected);
    openMission(kDocking);
    test::clickEntry(*form, 1);

    QWidget* viewport = list()->viewport();
    const auto rowRect = [&](int row) { return list()->visualItemRect(list()->item(row)); };
    const QPoint from = rowRect(entry).center();
    const QPoint to = over < list()->count()
                          ? rowRect(over).center()
                          : rowRect(list()->count() - 1).center() + QPoint(0, 30);
    const QImage before = viewport->grab().toImage();
    QTest::mousePress(viewport, Qt::LeftButton, {}, from);
    for (int step = 1; step <= 6; ++step) QTest::mouseMove(viewport, from + (to - from) * step / 6);
    QVERIFY(list()->dragging());
    // A line in the highlight colour where the entry would land, and nowhere else.
    const QImage during = viewport->grab().toImage();
    const int y = line > 0 ? rowRect(line).bottom() : rowRect(-line).top();
    const QColor highlight = list()->palette().color(QPalette::Highlight);
    QStringList drawn;
    for (int row = 0; row < during.height(); ++row) {
      const QPoint at(viewport->width() / 2, row);
      if (during.pixelColor(at) == highlight && before.pixelColor(at) != highlight)
        drawn << QString::number(row);
    }
    QVERIFY2(!drawn.isEmpty() && drawn.size() <= 2 && std::abs(drawn.first().toInt() - y) <= 1,
             qPrintable(drawn.join(' ') + " for " + QString::number(y)));
    if (escape) QTest::keyClick(list(), Qt::Key_Escape);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, to);
    QVERIFY(!list()->dragging());

    if (escape) {
      QCOMPARE(list()->currentRow(), 1);  // no click either
      QVERIFY(!form->N7->isEnabled());
      QCOMPARE(bytesText(saveWithCtrlS()), bytesText(original));
      return;
    }
    QCOMPARE(list()->currentRow(), std::clamp(over, 1, 4));  // the entry goes on selected
    QCOMPARE(bytesText(saveWithCtrlS()), bytesText(expected));
    undoAndRedo(1, expected);
  }

  // A press moved less than the drag distance stays a click.
  void aShortMoveIsAClick() {
    openMission(kDocking);
    test::clickEntry(*form, 1);
    QWidget* viewport = list()->viewport();
    const QPoint from = list()->visualItemRect(list()->item(3)).center();
    QTest::mousePress(viewport, Qt::LeftButton, {}, from);
    QTest::mouseMove(viewport, from + QPoint(QApplication::startDragDistance() - 2, 0));
    QVERIFY(!list()->dragging());
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, from);
    QCOMPARE(list()->currentRow(), 3);
    QCOMPARE(form->LabeledEdit1->text(), QStringLiteral("20,5"));
    QVERIFY(!form->N7->isEnabled());
  }

  // The plan picked in the map is the one the route commands turn on.
  void thePlanPickedInTheMapIsTheCommandsPlan() {
    openMission(kDocking);
    openTheMap();
    map()->PlanBox->setCurrentIndex(1);  // X–Y
    emit map()->PlanBox->activated(1);
    user->fieldAnswers = {std::nullopt};
    routeAction("Move, rotate and scale route...")->trigger();
    QCOMPARE(user->fieldDialogs.size(), std::size_t{1});
    QCOMPARE(user->fieldDialogs[0].labels[3], std::string("Turn on the X–Y plan, degrees"));
    QVERIFY(test::readBytes(folder->file("settings.ini")).find("MapPlan=xy") != std::string::npos);
  }

  // The same edits in the window and with pennaril-cli give the same bytes.
  void theWindowSavesWhatTheCommandLineWrites() {
    const std::string cliCopy = folder->file("cli.txt");
    test::writeBytes(cliCopy, original);
    const QStringList edits[] = {
        {"insert", "-c", "2"},
        {"reverse"},
        {"transform", "--dx", "150", "--dz", "20", "--rotate", "90"},
    };
    for (const QStringList& edit : edits) {
      QProcess cli;
      cli.start(QStringLiteral(PENNARIL_CLI),
                QStringList{edit[0], toQString(cliCopy), "-m", "Docking"} + edit.mid(1) +
                    QStringList{"--in-place"});
      QVERIFY(cli.waitForFinished(30000));
      QVERIFY2(cli.exitCode() == 0, cli.readAllStandardError().constData());
    }

    openMission(kDocking);
    test::clickEntry(*form, 2);
    press(list(), Qt::Key_I, Qt::ControlModifier);
    routeAction("Reverse route")->trigger();
    user->fieldAnswers = {std::vector<std::string>{"150", "0", "20", "90", "1"}};
    routeAction("Move, rotate and scale route...")->trigger();
    const std::string saved = saveWithCtrlS();
    QVERIFY(saved != original);
    QCOMPARE(bytesText(saved), bytesText(test::readBytes(cliCopy)));
  }

  // Qt's clipboard holds both forms at once; another program's plain text is read as text only.
  void theClipboardHoldsBothFormsAndReadsPlainText() {
    QtUserInterface ui;
    const std::string json = R"({"start":{"x":"1","y":"2","z":"3"},"name":"Ж"})";
    ui.copyToClipboard({json, "x\ty\tz\r\n1\t2\t3 Ж\r\n"});
    const QMimeData* held = QApplication::clipboard()->mimeData();
    QVERIFY(held != nullptr);
    QVERIFY(held->hasFormat("application/json"));
    QCOMPARE(held->data("application/json"), QByteArray::fromStdString(json));
    QCOMPARE(held->text(), QString::fromUtf8("x\ty\tz\r\n1\t2\t3 Ж\r\n"));
    const ClipboardData back = ui.clipboardData();
    QCOMPARE(back.json, std::optional<std::string>(json));

    QApplication::clipboard()->setText(QString::fromUtf8("x;y;z\n1,5;2;Ж"));
    const ClipboardData other = ui.clipboardData();
    QVERIFY(!other.json.has_value());
    QCOMPARE(other.text, std::string("x;y;z\n1,5;2;Ж"));
  }

  void askFieldsShowsTheModelsDialog_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("answered");
    QTest::newRow("Enter is OK") << int(Qt::Key_Return) << true;
    QTest::newRow("Escape is Cancel") << int(Qt::Key_Escape) << false;
  }

  // Typed into the real dialog: the first field has the focus with its text
  // selected, so typing replaces it.
  void askFieldsShowsTheModelsDialog() {
    QFETCH(int, key);
    QFETCH(bool, answered);
    QtUserInterface ui;
    FieldsDialog model;
    model.title = "Move the route";
    model.prompt = "Turns about the Start";
    model.labels = {"Along &X", "Turn"};
    model.texts = {"0", "1"};
    model.okCaption = "&Apply";
    model.cancelCaption = "&Leave";

    QStringList labels, buttons;
    QString title, prompt;
    bool firstFocusedAndSelected = false;
    QTimer::singleShot(0, this, [&] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (dialog == nullptr) return;
      // Without a window manager the dialog is given the keyboard here.
      dialog->windowHandle()->requestActivate();
      if (!QTest::qWaitFor([&] { return QApplication::activeWindow() == dialog; })) return;
      title = dialog->windowTitle();
      const QList<QLabel*> shown = dialog->findChildren<QLabel*>();
      for (QLabel* label : shown) {
        if (label->buddy() != nullptr) {
          labels << label->text();
        } else {
          prompt = label->text();
        }
      }
      for (QPushButton* button : dialog->findChildren<QPushButton*>()) buttons << button->text();
      const QList<QLineEdit*> fields = dialog->findChildren<QLineEdit*>();
      QLineEdit* first = fields.value(0);
      firstFocusedAndSelected = first != nullptr && QApplication::focusWidget() == first &&
                                first->selectedText() == QStringLiteral("0");
      QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("150"));
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
      QTest::keyClicks(QApplication::focusWidget(), QStringLiteral(",5"));
      QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key));
    });
    // A dialog that never came must not hold the test.
    QTimer::singleShot(5000, this, [] {
      if (QWidget* left = QApplication::activeModalWidget()) left->close();
    });
    QCOMPARE(ui.askFields(model), answered);
    QCOMPARE(title, QStringLiteral("Move the route"));
    QCOMPARE(prompt, QStringLiteral("Turns about the Start"));
    QCOMPARE(labels, (QStringList{"Along &X", "Turn"}));
    QCOMPARE(buttons, (QStringList{"&Apply", "&Leave"}));
    QVERIFY(firstFocusedAndSelected);
    QCOMPARE(model.texts, answered ? (std::vector<std::string>{"150", "1,5"})
                                   : (std::vector<std::string>{"0", "1"}));
  }
};

QTEST_MAIN(RouteEditingTest)
#include "tst_route_editing.moc"

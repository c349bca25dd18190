// The route map window driven as a person drives it: opened with Ctrl+M,
// points clicked and dragged, rows clicked, the map following the edits.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QToolTip>
#include <QtTest>

#include "main.h"
#include "main3.h"
#include "program_folder.h"
#include "qt_text.h"
#include "window_driver.h"

using namespace pennaril;

namespace {

// Docking's block: a square route, flat but for the height Z.
std::vector<std::string> squareRoute(const test::Point& second) {
  // Entry 0 is the Start at (0, 0, 5), entries 1 and 3 are fixed at (100, 0, 10) and (0, 100, 30),
  // and entry 2 is `second`. The tests address map points, table rows and list rows by these same
  // numbers.
  return test::missionBlock(75, {"0", "0", "5"}, "-90",
                            {{{"100", "0", "10"}, "0"}, {second, "1"}, {{"0", "100", "30"}, "2"}});
}

const test::Point kSecond{"100", "100", "20"};

}  // namespace

// A test works on a fresh folder, a scripted user and one main window. It sends mouse and key
// events and reads the result from the main form, the map, the table or the files. Answers for
// dialogs have to be put into `user` before the event that raises the dialog.
class RouteMapTest : public QObject {
  Q_OBJECT

 private:
  // Holds the script, settings.ini and the pictures. It outlives the form within a test, so a
  // second form started on the same folder finds what the first one stored.
  std::unique_ptr<test::ProgramFolder> folder;
  // Shared with the form: tests set file names and answers here and read the messages back from
  // `shown`. That list grows through a test, so a second refusal is checked with a size of 2.
  test::ScriptedUser user;
  std::unique_ptr<TForm1> form;
  std::string script;

  // Asked of the form at each use, because the restart tests destroy the form and build another; a
  // pointer kept across form.reset() would belong to the old one.
  TForm3* map() { return form->mapWindow(); }

  // Index 3 counts from zero, as does the 3 given to pickMission(), while the map's layers count
  // from one: the same mission is "4" in missionsShown().
  std::vector<std::string> scriptWith(const test::Point& second) {
    return test::withMissionBlock(test::tenMissionScript(), 3, squareRoute(second));
  }

  // Kept apart from openDockingAndTheMap() so that a restart can be played by form.reset() and
  // start() on the same folder. The wait matters because Qt matches shortcuts such as Ctrl+M
  // against the active window.
  void start() {
    form = std::make_unique<TForm1>(user, toQString(folder->path()), QStringLiteral("Pennaril"));
    form->show();
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
  }

  // The steps depend on one another: the file name is scripted before the action that asks for it,
  // and the mission is picked once the file is open. Settings or a different script have to be
  // written before this call.
  void openDockingAndTheMap() {
    start();
    user.filesToOpen = {script};
    form->N2->trigger();
    test::pickMission(*form, 3);
    // The closed list of the mission box may still count as the active window.
    QApplication::setActiveWindow(form.get());
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    QTest::keyClick(form.get(), Qt::Key_M, Qt::ControlModifier);
    QVERIFY(map()->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(map()));
  }

  // Rounds to a whole pixel, as the mouse helpers take a QPoint. An entry with no place on the map
  // gives a point outside the view, so a containment check fails. Ask again after a zoom, pan or
  // edit, since the answer is for the present view.
  QPoint pointOf(int entry) {
    const std::optional<QPointF> at = map()->Map->pointOf(entry);
    return at ? at->toPoint() : QPoint(-1000, -1000);
  }

  // Presses the left button at `from`, moves in steps to `to` with the button held.
  void dragTo(QPoint from, QPoint to, bool escape = false) {
    // The moves are built by hand so that they carry the held left button in their button state.
    // The four steps split the way evenly and the last lands on `to`: an offset of (-60, 40) gives
    // (-15, 10), (-30, 20), (-45, 30) and (-60, 40).
    RouteView* view = map()->Map;
    QTest::mousePress(view, Qt::LeftButton, {}, from);
    for (int step = 1; step <= 4; ++step) {
      const QPointF at = from + (to - from) * step / 4.0;
      QMouseEvent move(QEvent::MouseMove, at, view->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                       Qt::NoModifier);
      QApplication::sendEvent(view, &move);
    }
    // Escape goes in while the button is still down and the release at `to` follows, so a
    // cancelled drag also has to withstand a release away from where it began.
    if (escape) QTest::keyClick(view, Qt::Key_Escape);
    QTest::mouseRelease(view, Qt::LeftButton, {}, to);
  }

  void save() {
    user.filesToSave = {script};
    form->N3->trigger();
  }

  // A white PNG picture of `width` x `height` pixels, picked with Background....
  void pickBackground(int width, int height) {
    // Needs the map open. The picture goes through a real file because the window is given a file
    // name, and fill() is needed because a new QImage has undefined pixels.
    const QString image = toQString(folder->file("world.png"));
    QImage white(width, height, QImage::Format_RGB32);
    white.fill(Qt::white);
    QVERIFY(white.save(image));
    user.filesToOpen = {fromQString(image)};
    QTest::mouseClick(map()->BackgroundButton, Qt::LeftButton);
    QVERIFY(map()->Map->hasBackground());
  }

  // Calibrates by checkpoint 1 (its values as they stand) and a point
  // `offset` pixels from it whose world values are `u` and `v`.
  void calibrate(QPoint offset, const QString& u, const QString& v) {
    // Needs a background, checkpoint 1 on the current plan and calibration switched off, since the
    // button is a toggle. The first click fills the fields and OK accepts them; the second click
    // takes the values set here. The bar closing shows that the second OK was accepted.
    QTest::mouseClick(map()->CalibrateButton, Qt::LeftButton);
    QTest::mouseClick(map()->Map, Qt::LeftButton, {}, pointOf(1));
    QTest::mouseClick(map()->CalibrationOk, Qt::LeftButton);
    QTest::mouseClick(map()->Map, Qt::LeftButton, {}, pointOf(1) + offset);
    map()->CalibrationX->setText(u);
    map()->CalibrationY->setText(v);
    QTest::mouseClick(map()->CalibrationOk, Qt::LeftButton);
    QVERIFY(!map()->CalibrationBar->isVisible());
  }

  // setCurrentIndex() alone does not emit activated(), which QComboBox keeps for a choice made by
  // the user, so the signal is sent by hand.
  void pickPlan(int index) {
    map()->PlanBox->setCurrentIndex(index);
    emit map()->PlanBox->activated(index);
  }

  // Where the map draws the Start of mission `number`'s route, under the current one.
  QPoint otherStart(int number) {
    // A primitive of a route has a layer path of three steps, the middle one holding the mission
    // number. The size is tested before layer[1] is read, since a path may be shorter. With no
    // such Start drawn the result lies outside the view, as in pointOf().
    for (const MapPrimitive& p : map()->Map->picture().primitives) {
      if (p.cls == "other-start" && p.layer.size() == 3 &&
          p.layer[1].second == std::to_string(number)) {
        return QPointF(p.points.at(0).x, p.points.at(0).y).toPoint();
      }
    }
    return {-1000, -1000};
  }

  // The missions whose layers the map shows, in the order drawn.
  std::vector<std::string> missionsShown() {
    // A number is added when it differs from the one before, so layers 1, 1, 2, 2, 4 give 1, 2, 4.
    // A mission drawn in two separate runs would appear twice and fail the comparison.
    std::vector<std::string> shown;
    for (const MapPrimitive& p : map()->Map->picture().primitives) {
      if (p.layer.size() == 3 && (shown.empty() || shown.back() != p.layer[1].second)) {
        shown.push_back(p.layer[1].second);
      }
    }
    return shown;
  }

  static bool hasClass(const MapPicture& picture, const std::string& cls) {
    return std::any_of(picture.primitives.begin(), picture.primitives.end(),
                       [&](const MapPrimitive& p) { return p.cls == cls; });
  }

 private slots:
  // Qt Test calls this before each test function. Assigning a new user drops the files, answers
  // and messages of the last test. The script gets the plain square route, which a test may
  // overwrite before it opens the file.
  void init() {
    folder = std::make_unique<test::ProgramFolder>();
    user = test::ScriptedUser();
    script = folder->file("script.txt");
    test::writeBytes(script, test::joinLines(scriptWith(kSecond)));
  }

  // Runs after a failed test too. The form goes while the folder and user it works with still
  // exist; init() then replaces both.
  void cleanup() { form.reset(); }

  void openingTheMapShowsEveryEntryOnThePlanAndInTheTable() {
    openDockingAndTheMap();
    QCOMPARE(map()->windowTitle(), QStringLiteral("Route map"));
    QCOMPARE(map()->Table->rowCount(), 4);
    QCOMPARE(map()->Table->item(0, 0)->text(), QStringLiteral("Start"));
    QCOMPARE(map()->Table->item(0, 4)->text(), QStringLiteral("-90"));
    QCOMPARE(map()->Table->item(2, 0)->text(), QStringLiteral("Checkpoint 2"));
    QCOMPARE(map()->Table->item(3, 2)->text(), QStringLiteral("100"));
    // X to the right, Y up: the widest two axes.
    QVERIFY(pointOf(1).x() > pointOf(0).x() + 50);
    // View pixels grow downwards, so checkpoint 2 at Y 100 has a smaller y than checkpoint 1 at Y
    // 0. X and Y span 100 units each and the heights just 25, which is why the map opens on X–Y.
    QVERIFY(pointOf(2).y() < pointOf(1).y() - 50);
    QCOMPARE(pointOf(3).x(), pointOf(0).x());
    for (int entry = 0; entry < 4; ++entry) QVERIFY(map()->Map->rect().contains(pointOf(entry)));
  }

  void clickingAPointSelectsThatEntryOrIsRefusedAsTheListRefuses() {
    openDockingAndTheMap();
    QTest::mouseClick(map()->Map, Qt::LeftButton, {}, pointOf(2));
    QCOMPARE(form->ListBox1->currentRow(), 2);
    QCOMPARE(form->LabeledEdit1->text(), QStringLiteral("100"));
    QCOMPARE(form->LabeledEdit3->text(), QStringLiteral("20"));
    QCOMPARE(map()->Table->selectionModel()->selectedRows().value(0).row(), 2);

    // An empty Z is no number, so entry 2 cannot be left. List and table both have to stay on row
    // 2; a table that moved by itself would show a row the edit fields do not belong to.
    test::retype(form->LabeledEdit3, QString());
    QTest::mouseClick(map()->Map, Qt::LeftButton, {}, pointOf(1));
    QCOMPARE(user.shown.size(), std::size_t{1});
    QCOMPARE(user.shown[0].icon, MessageIcon::Warning);
    QCOMPARE(form->ListBox1->currentRow(), 2);
    QCOMPARE(map()->Table->selectionModel()->selectedRows().value(0).row(), 2);

    // A click on a row of the table is refused in the same way, then taken.
    const QRect row3 = map()->Table->visualRect(map()->Table->model()->index(3, 1));
    // visualRect() gives viewport coordinates, hence the click on the viewport and not on the
    // table. The same place is clicked again after 21 is typed, so the value alone decides between
    // refusal and success.
    QTest::mouseClick(map()->Table->viewport(), Qt::LeftButton, {}, row3.center());
    QCOMPARE(user.shown.size(), std::size_t{2});
    QCOMPARE(map()->Table->selectionModel()->selectedRows().value(0).row(), 2);
    test::retype(form->LabeledEdit3, QStringLiteral("21"));
    QTest::mouseClick(map()->Table->viewport(), Qt::LeftButton, {}, row3.center());
    QCOMPARE(form->ListBox1->currentRow(), 3);
    QCOMPARE(form->LabeledEdit2->text(), QStringLiteral("100"));
  }

  void draggingTheSelectedPointChangesItsXAndYInTheSavedFileOnly() {
    openDockingAndTheMap();
    test::clickEntry(*form, 2);
    // Sixty pixels left and forty down lower both X and Y, as the view's y runs against the plan's
    // Y. `from` is kept to check that undo puts the point back on the same pixel.
    const QPoint from = pointOf(2);
    const QPoint to = from + QPoint(-60, 40);
    dragTo(from, to);
    QCOMPARE(pointOf(2), to);
    const std::string x = fromQString(form->LabeledEdit1->text());
    const std::string y = fromQString(form->LabeledEdit2->text());
    QVERIFY(x != "100" && y != "100");
    // The expected numbers come from the map's own transform at the release pixel, so the test
    // does not depend on the size of the window.
    const PlanPoint expected = map()->Map->transform().toPlan({double(to.x()), double(to.y())});
    QCOMPARE(x, coordinateText(expected.u, map()->Map->transform().scale()));
    QCOMPARE(y, coordinateText(expected.v, map()->Map->transform().scale()));
    QCOMPARE(map()->Table->item(2, 1)->text(), toQString(x));

    save();
    // The whole file is compared with one built from the new X and Y and the old Z of 20, so a
    // stray change in another entry or mission fails as well.
    QCOMPARE(QString::fromStdString(test::readBytes(script)),
             QString::fromStdString(test::joinLines(scriptWith({x, y, "20"}))));

    // One undo takes the whole drag back.
    QTest::keyClick(map(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(form->LabeledEdit1->text(), QStringLiteral("100"));
    QCOMPARE(map()->Table->item(2, 2)->text(), QStringLiteral("100"));
    QCOMPARE(pointOf(2), from);
  }

  void aPressOnAPointNotSelectedSelectsItAndADragMovesIt() {
    openDockingAndTheMap();
    test::clickEntry(*form, 2);
    // Entry 2 is selected but the drag begins on entry 1, so the press has to select before the
    // moves can edit. The fields read afterwards belong to entry 1, whose Z stays 10.
    const QPoint from = pointOf(1);
    const QPoint to = from + QPoint(-30, 40);
    dragTo(from, to);
    QCOMPARE(form->ListBox1->currentRow(), 1);
    QCOMPARE(pointOf(1), to);
    const QString x = form->LabeledEdit1->text();
    QVERIFY(x != QStringLiteral("100"));
    QCOMPARE(map()->Table->item(1, 1)->text(), x);
    // The readout says the values the drag left, not those of a step before.
    QCOMPARE(map()->Readout->text(),
             QStringLiteral("Checkpoint 1: X %1  Y %2  Z 10").arg(x, form->LabeledEdit2->text()));

    // Values that are no number: the press is refused as a click on the list is.
    test::retype(form->LabeledEdit3, QString());
    // Both places are read before the drag. Entry 2 has to stay put, and entry 3 would give away a
    // press that was taken for the background and panned the view.
    const QPoint second = pointOf(2);
    const QPoint third = pointOf(3);
    dragTo(second, second + QPoint(30, 30));
    QCOMPARE(user.shown.size(), std::size_t{1});
    QCOMPARE(user.shown[0].icon, MessageIcon::Warning);
    QCOMPARE(form->ListBox1->currentRow(), 1);
    QCOMPARE(pointOf(2), second);
    QCOMPARE(pointOf(3), third);  // nor does the map pan
  }

  void arrowKeysInTheTableSelectAsItsClicksDoWithTheListsRefusal() {
    openDockingAndTheMap();
    test::clickEntry(*form, 1);
    QTableWidget* table = map()->Table;
    table->setFocus();
    QTest::keyClick(table, Qt::Key_Down);
    QCOMPARE(form->ListBox1->currentRow(), 2);
    QCOMPARE(form->LabeledEdit2->text(), QStringLiteral("100"));
    QCOMPARE(table->selectionModel()->selectedRows().value(0).row(), 2);
    QTest::keyClick(table, Qt::Key_End);
    QCOMPARE(form->ListBox1->currentRow(), 3);
    // Typing goes into the entry the table shows; an empty X cannot be left.
    test::retype(form->LabeledEdit1, QString());
    table->setFocus();
    QTest::keyClick(table, Qt::Key_Up);
    QCOMPARE(user.shown.size(), std::size_t{1});
    QCOMPARE(user.shown[0].icon, MessageIcon::Warning);
    QCOMPARE(form->ListBox1->currentRow(), 3);
    QCOMPARE(table->selectionModel()->selectedRows().value(0).row(), 3);
    // Selection and current cell are separate in Qt, and arrow keys start from the current cell.
    // If just the selection were put back after the refusal, the next Up would start from row 2.
    QCOMPARE(table->currentRow(), 3);
  }

  void thePointerNeverResizesTheWindowAndTheReadoutIsWhole() {
    // Long values with a decimal comma give the readout much to show, which is what could push the
    // window wider.
    test::writeBytes(
        script,
        test::joinLines(scriptWith({"123456789,123456", "-123456789,654321", "-123456,5"})));
    openDockingAndTheMap();
    QApplication::processEvents();
    const QSize before = map()->size();
    RouteView* view = map()->Map;
    for (int entry = 0; entry < 4; ++entry) {
      const QPointF at = pointOf(entry);
      QMouseEvent move(QEvent::MouseMove, at, view->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                       Qt::NoModifier);
      QApplication::sendEvent(view, &move);
      QApplication::processEvents();
      QVERIFY(map()->Readout->text().contains(QStringLiteral("Checkpoint ")) || entry == 0);
      QCOMPARE(map()->size(), before);
      // heightForWidth() gives the height the wrapped text needs at the label's present width; a
      // need above the label's height would mean a line cut off.
      QVERIFY(map()->Readout->heightForWidth(map()->Readout->width()) <= map()->Readout->height());
    }
    map()->close();
    const std::string settings = test::readBytes(folder->file("settings.ini"));
    QVERIFY(settings.find("MapWidth=" + std::to_string(before.width())) != std::string::npos);
  }

  void theTableAlwaysShowsTheListsEntriesAndTheSelectedRow() {
    // The 800 records and the Start make 801 rows, far more than fit the window, so scrolling
    // counts. Add then gives 802 rows with the new one at index 801.
    std::vector<test::Record> records;
    for (int k = 0; k < 800; ++k) {
      records.push_back({{std::to_string(k * 10), std::to_string(k % 7), "5"}, std::to_string(k)});
    }
    test::writeBytes(script, test::joinLines(test::withMissionBlock(
                                 test::tenMissionScript(), 3,
                                 test::missionBlock(75, {"0", "0", "5"}, "-90", records))));
    openDockingAndTheMap();
    QTableWidget* table = map()->Table;
    // visualItemRect() is in viewport coordinates, so a row scrolled out of sight lies outside the
    // viewport's own rectangle. A row partly visible counts as shown.
    const auto shown = [table](int row) {
      return table->viewport()->rect().intersects(table->visualItemRect(table->item(row, 0)));
    };
    // Pending events are handled first, because item views put off their layout and scroll range.
    // The range then has to fit the row count: 802 rows with a page step of 20 give a maximum of
    // 782, and an empty table gives 0.
    const auto rowsShown = [this, table] {
      QApplication::processEvents();
      return table->rowCount() == form->ListBox1->count() &&
             table->verticalScrollBar()->maximum() ==
                 std::max(0, table->rowCount() - table->verticalScrollBar()->pageStep());
    };
    // The main window active, as it is while working in it.
    QApplication::setActiveWindow(form.get());
    QTest::mouseClick(form->Button1, Qt::LeftButton);  // Add: a row at the end
    QCOMPARE(table->rowCount(), 802);
    QCOMPARE(table->selectionModel()->selectedRows().value(0).row(), 801);
    QVERIFY(shown(801));
    test::clickEntry(*form, 400);
    QVERIFY(shown(400));

    // Delete a block of entries, Undo, Redo.
    form->ListBox1->setFocus();
    QTest::mouseClick(form->Button2, Qt::LeftButton);
    QVERIFY(rowsShown());
    form->N7->trigger();
    QVERIFY(rowsShown());
    form->N8->trigger();
    QVERIFY(rowsShown());

    // No answers the question about the unsaved edits made above. It is scripted first because the
    // question comes up while the action runs.
    user.answers = {MessageAnswer::No};
    form->N4->trigger();  // Close file
    QCOMPARE(table->rowCount(), 0);
    QVERIFY(rowsShown());
    QCOMPARE(table->verticalScrollBar()->maximum(), 0);

    user.filesToOpen = {script};
    form->N2->trigger();
    test::pickMission(*form, 3);
    form->ComboBox3->setEditText("Take Off");
    user.answers = {MessageAnswer::No};
    form->N1->trigger();  // Create
    QVERIFY(rowsShown());
    QCOMPARE(table->rowCount(), form->ListBox1->count());
  }

  void allRoutesShowsTheOthersAndAClickOnOneSwitchesAsTheMissionBoxDoes() {
    openDockingAndTheMap();
    QVERIFY(missionsShown().empty());
    // Tab reaches the switch after the opacity slider; Space ticks it.
    map()->OpacitySlider->setFocus(Qt::TabFocusReason);
    // The key is sent to the slider and the focus looked up afterwards, which checks the tab order
    // itself; a click on the box would not.
    QTest::keyClick(map()->OpacitySlider, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), map()->AllRoutesBox);
    QCOMPARE(map()->AllRoutesBox->text(), QStringLiteral("&All routes"));
    QTest::keyClick(map()->AllRoutesBox, Qt::Key_Space);
    QVERIFY(map()->AllRoutesBox->isChecked());
    // The other missions come in the order of the script and the current one, number 4, comes
    // last, so it is painted over the rest.
    QCOMPARE(missionsShown(),
             (std::vector<std::string>{"1", "2", "3", "5", "6", "7", "8", "9", "10", "4"}));
    QVERIFY(map()->Map->rect().contains(otherStart(1)));

    // An unsaved change of Docking: Cancel keeps everything as it was.
    test::clickEntry(*form, 1);
    test::retype(form->LabeledEdit1, QStringLiteral("55"));
    const std::string before = test::readBytes(script);
    user.answers = {MessageAnswer::Cancel};
    // Mission 1 may be shown only after the question about Docking is settled. A switch carried
    // out in part despite Cancel would show in the mission box, the row, the typed 55, the file or
    // the drawing order.
    QTest::mouseClick(map()->Map, Qt::LeftButton, {}, otherStart(1));
    QCOMPARE(user.shown.size(), std::size_t{1});
    QCOMPARE(user.shown[0].icon, MessageIcon::Question);
    QCOMPARE(form->ComboBox3->currentText(), QStringLiteral("Docking"));
    QCOMPARE(form->ListBox1->currentRow(), 1);
    QCOMPARE(form->LabeledEdit1->text(), QStringLiteral("55"));
    QCOMPARE(test::readBytes(script), before);
    QCOMPARE(missionsShown().back(), std::string("4"));

    // Yes saves Docking with the change, then shows Cargo Haul.
    user.answers = {MessageAnswer::Yes};
    user.filesToSave = {script};
    QTest::mouseClick(map()->Map, Qt::LeftButton, {}, otherStart(1));
    QCOMPARE(test::readBytes(script),
             test::joinLines(test::withMissionBlock(
                 test::tenMissionScript(), 3,
                 test::missionBlock(
                     75, {"0", "0", "5"}, "-90",
                     {{{"55", "0", "10"}, "0"}, {kSecond, "1"}, {{"0", "100", "30"}, "2"}}))));
    QCOMPARE(form->ComboBox3->currentText(), QStringLiteral("Cargo Haul"));
    QCOMPARE(map()->Map->picture().title, std::string("Cargo Haul"));
    QCOMPARE(missionsShown().back(), std::string("1"));
    QCOMPARE(map()->Table->rowCount(), form->ListBox1->count());

    // The switch is kept in the settings; off, no other route is drawn.
    QTest::mouseClick(map()->AllRoutesBox, Qt::LeftButton);
    QVERIFY(missionsShown().empty());
    // The file is read while the map is still open, so the switch has to be stored when it is
    // clicked and not at closing.
    QCOMPARE(test::readBytes(folder->file("settings.ini")).find("MapAllRoutes=false") !=
                 std::string::npos,
             true);
  }

  void theProfilesPointsSelectTheirEntryAsTheListDoesAndFollowTheEdits() {
    openDockingAndTheMap();
    ProfileView* profile = map()->Profile;
    QVERIFY(profile->isVisible());
    QVERIFY(profile->y() > map()->Map->y() + map()->Map->height() - 1);
    // Same fallback as the class's pointOf(), but in the profile's own coordinates. The profile is
    // asked anew at each call, so the results follow the edits.
    const auto at = [&](int entry) {
      const std::optional<QPointF> p = profile->pointOf(entry);
      return p ? p->toPoint() : QPoint(-1000, -1000);
    };
    // The heights 5, 10, 20, 30 rise left to right.
    for (int entry = 1; entry < 4; ++entry) {
      QVERIFY(at(entry).x() > at(entry - 1).x());
      QVERIFY(at(entry).y() < at(entry - 1).y());
    }
    QTest::mouseClick(profile, Qt::LeftButton, {}, at(2));
    QCOMPARE(form->ListBox1->currentRow(), 2);
    QCOMPARE(form->LabeledEdit3->text(), QStringLiteral("20"));
    QVERIFY(hasClass(profile->picture(), "profile-selection"));

    // Refused as a click on the list is refused.
    test::retype(form->LabeledEdit3, QString());
    QTest::mouseClick(profile, Qt::LeftButton, {}, at(1));
    QCOMPARE(user.shown.size(), std::size_t{1});
    QCOMPARE(user.shown[0].icon, MessageIcon::Warning);
    QCOMPARE(form->ListBox1->currentRow(), 2);

    // A new height moves the point and the axis's highest value.
    test::retype(form->LabeledEdit3, QStringLiteral("45"));
    // Before the edit entry 3 was the highest with 30. With 45 on entry 2 the axis needs a new
    // top, and entry 2 now stands above entry 3, which means a smaller y.
    QCOMPARE(profile->profile().high, std::string("45"));
    QVERIFY(at(2).y() < at(3).y());
    QTest::mouseClick(profile, Qt::LeftButton, {}, at(3));
    QCOMPARE(form->ListBox1->currentRow(), 3);
  }

  void theWheelZoomsAboutThePointerDraggingTheBackgroundPansAndFFits() {
    openDockingAndTheMap();
    RouteView* view = map()->Map;
    const QPoint fitted1 = pointOf(1);
    const QPoint fitted2 = pointOf(2);
    // Checkpoints 1 and 2 share their X and lie 100 units apart in Y, so their distance in pixels
    // serves as the measure of the zoom.
    const int fittedSpread = pointOf(1).y() - pointOf(2).y();
    // An angle delta of 120 is one notch of a usual wheel and scales by 1.2 here: a spread of 300
    // pixels becomes 360, while the point under the pointer stays. The tolerances cover
    // pointOf()'s rounding, which enters twice in a difference.
    QWheelEvent wheel(QPointF(fitted2), view->mapToGlobal(QPointF(fitted2)), QPoint(),
                      QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view, &wheel);
    QVERIFY(std::abs(pointOf(2).x() - fitted2.x()) <= 1);
    QVERIFY(std::abs(pointOf(2).y() - fitted2.y()) <= 1);
    QVERIFY(std::abs(pointOf(1).y() - pointOf(2).y() - fittedSpread * 1.2) <= 2);

    // A drag on the background moves every point with it and changes nothing.
    const QPoint empty(4, view->height() / 2);
    // Taken after the zoom, as the pan is measured from the zoomed view. The row of -1 below shows
    // that neither the wheel nor the drag selected an entry.
    const QPoint zoomed1 = pointOf(1);
    dragTo(empty, empty + QPoint(30, 20));
    QCOMPARE(pointOf(1), zoomed1 + QPoint(30, 20));
    QCOMPARE(form->ListBox1->currentRow(), -1);
    QVERIFY(!form->windowTitle().startsWith('*'));

    view->setFocus();
    QTest::keyClick(view, Qt::Key_F);
    // Compared exactly, for the fit is worked out from the same route and the same window size as
    // at opening.
    QCOMPARE(pointOf(1), fitted1);
    QCOMPARE(pointOf(2), fitted2);
  }

  void aWarnedPointSaysWhyUnderThePointer() {
    test::writeBytes(script, test::joinLines(scriptWith({"100", "4", "10"})));
    openDockingAndTheMap();
    map()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(map()));
    RouteView* view = map()->Map;
    // Checkpoint 2, only 4 units from checkpoint 1.
    const QPoint warned = pointOf(2) + QPoint(0, -2);
    // Sent directly in place of hovering and waiting for the tooltip delay. The position is 2
    // pixels above checkpoint 2, on the side away from checkpoint 1, which lies just below it.
    QHelpEvent help(QEvent::ToolTip, warned, view->mapToGlobal(warned));
    QApplication::sendEvent(view, &help);
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), map()->Table->item(2, 5)->toolTip());
    QVERIFY(QToolTip::text().contains(QStringLiteral("Checkpoint 2")));
    // The tooltip belongs to the whole application, so it is hidden here and cannot linger into
    // the next test.
    QToolTip::hideText();
  }

  void escapeDuringADragPutsThePointBack() {
    openDockingAndTheMap();
    test::clickEntry(*form, 1);
    const QPoint from = pointOf(1);
    // Row 1 is selected beforehand, so the press finds its point already selected. The point, both
    // fields and the title without a star have to look as if nothing was dragged.
    dragTo(from, from + QPoint(-80, -20), true);
    QCOMPARE(pointOf(1), from);
    QCOMPARE(form->LabeledEdit1->text(), QStringLiteral("100"));
    QCOMPARE(form->LabeledEdit2->text(), QStringLiteral("0"));
    QVERIFY(!form->windowTitle().startsWith('*'));
    QVERIFY(!form->N7->isEnabled());
  }

  void theMapAndTableFollowTypingAddDeleteAndUndo() {
    openDockingAndTheMap();
    test::clickEntry(*form, 1);
    const QPoint before = pointOf(1);
    test::retype(form->LabeledEdit2, QStringLiteral("-50"));
    QCOMPARE(map()->Table->item(1, 2)->text(), QStringLiteral("-50"));
    // A Y of -50 lies below 0 on the plan and so further down in the view. The x is compared
    // exactly, as an edit of Y has to move the point straight down.
    QVERIFY(pointOf(1).y() > before.y());
    QCOMPARE(pointOf(1).x(), before.x());

    // A value that is no number takes the point off the map, marked in the table.
    test::retype(form->LabeledEdit2, QStringLiteral("-"));
    // A lone minus is what the field holds halfway through typing a negative number. The map is
    // asked directly, because the helper pointOf() turns a missing point into a pixel position.
    QVERIFY(!map()->Map->pointOf(1));
    QVERIFY(!map()->Table->item(1, 0)->toolTip().isEmpty());
    test::retype(form->LabeledEdit2, QStringLiteral("-5"));
    QVERIFY(map()->Map->pointOf(1));

    QTest::mouseClick(form->Button1, Qt::LeftButton);  // Add
    // The new entry goes to the end although entry 1 is selected, and the selection follows it to
    // row 4.
    QCOMPARE(map()->Table->rowCount(), 5);
    QCOMPARE(map()->Table->item(4, 0)->text(), QStringLiteral("Checkpoint 4"));
    QVERIFY(map()->Map->pointOf(4));
    QCOMPARE(map()->Table->selectionModel()->selectedRows().value(0).row(), 4);

    test::clickEntry(*form, 2);
    QTest::mouseClick(form->Button2, Qt::LeftButton);  // Delete
    QCOMPARE(map()->Table->rowCount(), 4);
    QCOMPARE(map()->Table->item(2, 1)->text(), QStringLiteral("0"));  // the old third

    form->N7->trigger();  // Undo brings it back
    QCOMPARE(map()->Table->rowCount(), 5);
    QCOMPARE(map()->Table->item(2, 2)->text(), QStringLiteral("100"));
  }

  void aBackgroundIsLoadedCalibratedByTwoClicksAndRememberedAfterARestart() {
    const QString image = toQString(folder->file("world map.png"));
    QImage grid(400, 300, QImage::Format_RGB32);
    grid.fill(Qt::white);
    QVERIFY(grid.save(image));
    openDockingAndTheMap();
    QVERIFY(!map()->Map->hasBackground());
    user.filesToOpen = {fromQString(image)};
    // The picture's dialog leaves the main window active; the map takes it back.
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    QTest::mouseClick(map()->BackgroundButton, Qt::LeftButton);
    QVERIFY(map()->Map->hasBackground());
    // Activation goes by way of the window system and may come late, so it is waited for. The cast
    // gives both sides of the comparison the same type.
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(map()));
    QVERIFY(map()->Map->hasFocus());

    QTest::mouseClick(map()->CalibrateButton, Qt::LeftButton);
    QVERIFY(map()->CalibrationBar->isVisible());
    QVERIFY(!map()->CalibrationOk->isEnabled());
    // First point: checkpoint 1, whose world values are taken as they stand.
    QTest::mouseClick(map()->Map, Qt::LeftButton, {}, pointOf(1));
    QCOMPARE(form->ListBox1->currentRow(), -1);  // calibrating selects nothing
    QVERIFY(map()->CalibrationOk->isEnabled());
    // The prefilled numbers may carry decimals, so just their beginnings are compared. Exact
    // values are then set, which lets the stored reference be compared with 100.0 below.
    QCOMPARE(map()->CalibrationX->text().left(3), QStringLiteral("100"));
    QCOMPARE(map()->CalibrationY->text().left(1), QStringLiteral("0"));
    map()->CalibrationX->setText("100");
    map()->CalibrationY->setText("0");
    QTest::mouseClick(map()->CalibrationOk, Qt::LeftButton);
    // Second point: anywhere, its values typed.
    const QPoint second = pointOf(1) + QPoint(-70, -50);
    QTest::mouseClick(map()->Map, Qt::LeftButton, {}, second);
    map()->CalibrationX->clear();
    // Typed key by key with a decimal comma, which has to be stored as -50.5. Return in the last
    // field then does the work of the OK button.
    QTest::keyClicks(map()->CalibrationX, "-50,5");
    map()->CalibrationY->clear();
    QTest::keyClicks(map()->CalibrationY, "300");
    QTest::keyClick(map()->CalibrationY, Qt::Key_Return);
    QVERIFY(!map()->CalibrationBar->isVisible());
    QVERIFY(!map()->CalibrateButton->isChecked());

    const std::string settings = test::readBytes(folder->file("settings.ini"));
    QVERIFY(settings.find("MapImage=" + fromQString(image)) != std::string::npos);
    const std::size_t at = settings.find("MapImageReferences=");
    QVERIFY(at != std::string::npos);
    // Stored with the plan they were given on.
    QCOMPARE(settings.substr(at + 19, 3), std::string("xy;"));
    // The key with its equals sign is 19 characters long and the mark of the plan 3, so the
    // references start 22 after `at` and run to the carriage return that ends the line.
    const auto references = ImageCalibration::readReferences(
        settings.substr(at + 22, settings.find('\r', at) - at - 22));
    QVERIFY(references);
    QCOMPARE(references->first.world.u, 100.0);
    QCOMPARE(references->second.world.u, -50.5);
    QCOMPARE(references->second.world.v, 300.0);
    // The second point lies left of and above the first in the image too.
    QVERIFY(references->second.image.x < references->first.image.x);
    QVERIFY(references->second.image.y < references->first.image.y);
    // Kept by value, so that it can still be compared after the form is gone.
    const ImageCalibration calibration = map()->Map->backgroundCalibration();
    QCOMPARE(calibration.toWorld(references->first.image).u, 100.0);
    QVERIFY(std::abs(calibration.toWorld(references->second.image).v - 300) < 1e-6);

    // The first form is destroyed before the second is built, so the picture and calibration can
    // reach the second through the stored settings alone. The test opens no script this time.
    form.reset();
    start();
    QTest::keyClick(form.get(), Qt::Key_M, Qt::ControlModifier);
    QVERIFY(map()->Map->hasBackground());
    QCOMPARE(map()->Map->backgroundCalibration().scaleX(), calibration.scaleX());
    QCOMPARE(map()->Map->backgroundCalibration().offsetY(), calibration.offsetY());
  }

  void aMissingBackgroundIsSaidInTheMapWhichWorksWithoutIt() {
    // Written before the form is built, so that it starts with a picture that does not exist. The
    // problem is told inside the map; the size of 0 below checks that no message box came up.
    folder->writeSettings("Language=English.ini\r\nMapImage=" + folder->file("gone.png") + "\r\n");
    openDockingAndTheMap();
    QVERIFY(!map()->Map->hasBackground());
    QVERIFY(map()->Map->backgroundProblem().contains(QStringLiteral("gone.png")));
    QTest::mouseClick(map()->Map, Qt::LeftButton, {}, pointOf(3));
    QCOMPARE(form->ListBox1->currentRow(), 3);
    QCOMPARE(user.shown.size(), std::size_t{0});
  }

  void aWarnedLegIsMarkedInTheTableWithItsReasonAndTheTotalShown() {
    // Checkpoint 2 only 4 units from checkpoint 1.
    test::writeBytes(script, test::joinLines(scriptWith({"100", "4", "10"})));
    openDockingAndTheMap();
    QTableWidgetItem* leg = map()->Table->item(2, 5);
    QVERIFY(leg->text().startsWith(QStringLiteral("⚠")));
    QVERIFY(leg->toolTip().contains(QStringLiteral("Checkpoint 2")));
    QVERIFY(!map()->Table->item(1, 5)->text().startsWith(QStringLiteral("⚠")));
    // From the Start at (0, 0, 5) to (100, 0, 10) the differences are 100, 0 and 5, so the length
    // is the square root of 10025, about 100.12: height counts in a leg.
    QCOMPARE(map()->Table->item(1, 5)->text(), toQString(legText(std::hypot(100.0, 0, 5))));
    QVERIFY(map()->TotalLabel->text().startsWith(QStringLiteral("Total ")));
    // Moving it away clears the warning.
    test::clickEntry(*form, 2);
    test::retype(form->LabeledEdit2, QStringLiteral("100"));
    // Fetched again and not read through `leg`, so the check holds even if the table has put new
    // items in.
    QVERIFY(!map()->Table->item(2, 5)->text().startsWith(QStringLiteral("⚠")));
  }

  // A picture not yet calibrated lies over the route, so that its points can be clicked.
  void anUncalibratedBackgroundLiesOverTheRoute() {
    openDockingAndTheMap();
    pickBackground(400, 300);
    // The route covers the square from 0 to 100 on the X–Y plan. Its four corners, turned into
    // picture pixels, have to fall within 400 by 300, with 1e-6 allowed for rounding at the edge.
    const ImageCalibration placed = map()->Map->backgroundCalibration();
    for (const PlanPoint world :
         {PlanPoint{0, 0}, PlanPoint{100, 0}, PlanPoint{100, 100}, PlanPoint{0, 100}}) {
      const ImagePoint pixel = placed.toImage(world);
      QVERIFY2(
          pixel.x >= -1e-6 && pixel.x <= 400 + 1e-6 && pixel.y >= -1e-6 && pixel.y <= 300 + 1e-6,
          QByteArray::number(pixel.x) + "," + QByteArray::number(pixel.y));
    }
  }

  // Once calibrated, the view shows the whole picture and the whole route.
  void afterCalibratingTheViewFitsRouteAndPicture() {
    openDockingAndTheMap();
    pickBackground(400, 300);
    // A picture of a world far larger than the route.
    calibrate(QPoint(-20, -20), QStringLiteral("-3000"), QStringLiteral("3000"));
    // The references lie 20 pixels apart each way but 3100 units in X and 3000 in Y, so the
    // picture covers far more world than the route's 100 units. The transform is read after
    // calibrating, as the fit may change it.
    const ImageCalibration c = map()->Map->backgroundCalibration();
    const ViewTransform view = map()->Map->transform();
    const QRectF shown = QRectF(map()->Map->rect()).adjusted(-1, -1, 1, 1);
    // Two opposite corners are enough for a picture that is not turned: with both inside the view,
    // so is the rest.
    for (const ImagePoint corner : {ImagePoint{0, 0}, ImagePoint{400, 300}}) {
      const ViewPoint at = view.toView(c.toWorld(corner));
      QVERIFY2(shown.contains(QPointF(at.x, at.y)),
               QByteArray::number(at.x) + "," + QByteArray::number(at.y));
    }
    for (int entry = 0; entry < 4; ++entry) QVERIFY(map()->Map->rect().contains(pointOf(entry)));
  }

  // The calibration fields name the plan's axes; the calibration keeps its
  // plan and the picture shows on that plan only, a notice on another.
  void aCalibrationTakesThePlansAxesAndShowsOnItsPlanOnly() {
    openDockingAndTheMap();
    pickPlan(2);  // X–Z
    pickBackground(400, 300);
    QTest::mouseClick(map()->CalibrateButton, Qt::LeftButton);
    QCOMPARE(map()->CalibrationXLabel->text(), QStringLiteral("X"));
    QCOMPARE(map()->CalibrationYLabel->text(), QStringLiteral("Z"));
    // The first press was needed to fill the labels. This one leaves calibration again, since
    // calibrate() presses the toggle itself and would otherwise switch it off.
    QTest::mouseClick(map()->CalibrateButton, Qt::LeftButton);
    calibrate(QPoint(-70, -50), QStringLiteral("-50,5"), QStringLiteral("300"));
    const std::string settings = test::readBytes(folder->file("settings.ini"));
    // On X–Z checkpoint 1 at (100, 0, 10) becomes the pair 100 and 10, stored after the mark of
    // its plan.
    QVERIFY(settings.find("MapImageReferences=xz;100;10;") != std::string::npos);
    QVERIFY(hasClass(map()->Map->picture(), "background"));

    pickPlan(1);  // X–Y
    MapPicture picture = map()->Map->picture();
    QVERIFY(!hasClass(picture, "background"));
    const auto notice = std::find_if(picture.primitives.begin(), picture.primitives.end(),
                                     [](const MapPrimitive& p) { return p.cls == "notice"; });
    QVERIFY(notice != picture.primitives.end());
    QVERIFY(notice->text.find("X–Z") != std::string::npos);
    QCOMPARE(map()->CalibrationXLabel->text(), QStringLiteral("X"));
    QCOMPARE(map()->CalibrationYLabel->text(), QStringLiteral("Y"));
    pickPlan(2);
    QVERIFY(hasClass(map()->Map->picture(), "background"));
  }

  // The notice of a missing picture goes once the picture is back.
  void theNoticeOfAMissingPictureGoesWhenThePictureIsBack() {
    const std::string path = folder->file("gone.png");
    folder->writeSettings("Language=English.ini\r\nMapImage=" + path + "\r\n");
    openDockingAndTheMap();
    QVERIFY(!map()->Map->backgroundProblem().isEmpty());
    QImage white(40, 30, QImage::Format_RGB32);
    white.fill(Qt::white);
    QVERIFY(white.save(toQString(path)));
    // Nothing asks for the picture by hand: the file is put back and a plain click on a point
    // follows, after which the map has to have loaded it.
    QTest::mouseClick(map()->Map, Qt::LeftButton, {}, pointOf(2));
    QCOMPARE(form->ListBox1->currentRow(), 2);
    QVERIFY(map()->Map->hasBackground());
    QVERIFY(map()->Map->backgroundProblem().isEmpty());
    QVERIFY(!hasClass(map()->Map->picture(), "notice"));
  }

  // The drawing paints what its picture lists: for each kind of primitive,
  // the last one's colour stands inside its bounds.
  void everyKindOfPrimitiveIsDrawn() {
    const QString image = toQString(folder->file("red.png"));
    QImage red(60, 40, QImage::Format_RGB32);
    red.fill(QColor(255, 0, 0));
    QVERIFY(red.save(image));
    // No references are given, so the picture lies uncalibrated over the route. With the warned
    // leg and the selected point it helps to bring the kinds sought below into the drawing.
    folder->writeSettings("Language=English.ini\r\nMapImage=" + fromQString(image) + "\r\n");
    test::writeBytes(script, test::joinLines(scriptWith({"100", "4", "10"})));  // a warned leg
    openDockingAndTheMap();
    QTest::mouseClick(map()->Map, Qt::LeftButton, {}, pointOf(1));
    QCOMPARE(form->ListBox1->currentRow(), 1);
    const QImage shot = map()->Map->grab().toImage();
    const MapPicture picture = map()->Map->picture();
    for (const PrimitiveKind kind :
         {PrimitiveKind::Line, PrimitiveKind::Polyline, PrimitiveKind::Circle,
          PrimitiveKind::Rectangle, PrimitiveKind::Polygon, PrimitiveKind::Text,
          PrimitiveKind::Picture}) {
      // The last of its kind, which nothing covers.
      const auto p =
          std::find_if(picture.primitives.rbegin(), picture.primitives.rend(),
                       [&](const MapPrimitive& q) { return q.kind == kind && !q.hidden; });
      QVERIFY2(p != picture.primitives.rend(), QByteArray::number(static_cast<int>(kind)));
      QRectF box;
      QColor colour;
      if (kind == PrimitiveKind::Picture) {
        box = QRectF(p->matrix[4], p->matrix[5], p->matrix[0] * p->pictureWidth,
                     p->matrix[3] * p->pictureHeight);
        colour = QColor(253, 100, 99);  // red at 60 % over the map's background
      } else {
        const Colour c = p->stroke ? *p->stroke : *p->fill;
        colour = QColor(c.red, c.green, c.blue);
        // A square of 2 pixels around each point keeps the box of a level or upright line from
        // being empty. The union ignores the null rectangle that `box` starts as, so the origin is
        // not drawn in.
        for (const ViewPoint& at : p->points) box |= QRectF(at.x - 1, at.y - 1, 2, 2);
        if (kind == PrimitiveKind::Circle) box.adjust(-p->radius, -p->radius, p->radius, p->radius);
        if (kind == PrimitiveKind::Text) box.adjust(0, -p->fontSize, 60, 2);
      }
      bool found = false;
      const QRect pixels = box.toAlignedRect().intersected(shot.rect());
      for (int y = pixels.top(); y <= pixels.bottom() && !found; ++y) {
        for (int x = pixels.left(); x <= pixels.right() && !found; ++x) {
          const QColor seen = shot.pixelColor(x, y);
          // The differences of the three channels are added, which leaves room for smoothed edges:
          // (250, 110, 105) against (253, 100, 99) gives 3 + 10 + 6 = 19 and counts as found.
          found = std::abs(seen.red() - colour.red()) + std::abs(seen.green() - colour.green()) +
                      std::abs(seen.blue() - colour.blue()) <
                  60;
        }
      }
      QVERIFY2(found, QByteArray::number(static_cast<int>(kind)) + " " + p->cls.c_str());
    }
  }

  void sizePlaceAndPlanAreRememberedWhenTheMapCloses() {
    openDockingAndTheMap();
    map()->PlanBox->setCurrentIndex(2);
    emit map()->PlanBox->activated(2);         // X–Z
    QVERIFY(pointOf(3).y() < pointOf(0).y());  // Z up: 30 above 5
    map()->resize(520, 610);
    map()->close();
    const std::string settings = test::readBytes(folder->file("settings.ini"));
    QVERIFY(settings.find("MapPlan=xz") != std::string::npos);
    QVERIFY(settings.find("MapWidth=520") != std::string::npos);
    QVERIFY(settings.find("MapHeight=610") != std::string::npos);

    // The new form is asked for its map without opening it, so plan and size have to be restored
    // before the window is first shown.
    form.reset();
    start();
    QCOMPARE(map()->PlanBox->currentIndex(), 2);
    QCOMPARE(map()->size(), QSize(520, 610));
  }

  // Tab and Shift+Tab reach every control of the map window, the
  // calibration fields too while they show.
  void tabMovesBetweenTheMapWindowsControls() {
    openDockingAndTheMap();
    pickBackground(400, 300);
    QApplication::setActiveWindow(map());
    QVERIFY(QTest::qWaitForWindowActive(map()));
    QTest::mouseClick(map()->CalibrateButton, Qt::LeftButton);
    // The click on a point enables OK. Tab passes over disabled widgets, so without it OK would
    // not be reached.
    QTest::mouseClick(map()->Map, Qt::LeftButton, {}, pointOf(1));
    QVERIFY(map()->CalibrationX->isVisible());
    const QList<QWidget*> controls = {
        map()->PlanBox,       map()->FitButton,    map()->BackgroundButton, map()->CalibrateButton,
        map()->OpacitySlider, map()->CalibrationX, map()->CalibrationY,     map()->CalibrationOk,
        map()->Map,           map()->Table};
    for (const bool backwards : {false, true}) {
      map()->PlanBox->setFocus(Qt::OtherFocusReason);
      QList<QWidget*> reached;
      // Twice the ten listed controls gives 20 presses, which leaves room for stops that are not
      // listed, such as AllRoutesBox. The order is not checked, but the focus must stay in the map
      // window.
      for (int press = 0; press < 2 * controls.size(); ++press) {
        QWidget* focused = QApplication::focusWidget();
        QVERIFY(focused != nullptr && focused->window() == map());
        if (backwards) {
          // Qt reports Shift+Tab as Key_Backtab with the Shift modifier, so that is the key sent.
          QTest::keyClick(focused, Qt::Key_Backtab, Qt::ShiftModifier);
        } else {
          QTest::keyClick(focused, Qt::Key_Tab);
        }
        reached << QApplication::focusWidget();
      }
      for (QWidget* control : controls) {
        QVERIFY2(reached.contains(control), qPrintable(control->metaObject()->className()));
      }
    }
  }
};

// Supplies main() with a QApplication and runs the private slots as tests. The class is declared
// in a .cpp file, which is why its moc output is included below.
QTEST_MAIN(RouteMapTest)
#include "tst_route_map.moc"

/*
 * Feeds a MapPointer presses, moves, releases, wheel steps and keys, and checks which handlers it
 * calls, how its view moves and what its readout and tooltip say. The pointer is built on a scene
 * that the fixture owns and goes on changing, so its answers have to follow the scene as it is
 * now. In the first fixture the handlers record their calls in a log, with switches to refuse a
 * selection or a drag. In the second they run the editor's own functions and then rebuild the
 * scene from the editor. Both fixtures give the pointer a size and fit the view before a test asks
 * where a point lies. The last tests leave the pointer aside and move the selection by the map
 * table's keys.
 */
#include "editor/map_pointer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "editor/checkpoint_selection.h"
#include "editor/main_window.h"
#include "editor/route_map_pointer.h"
#include "editor/route_menu.h"
#include "editor/value_entry.h"
#include "program_folder.h"
#include "script/decimal_value.h"

namespace pennaril {
namespace {

// A square route in a drawing of 400 x 300 pixels: Start at 0, 0, then
// checkpoints at 100, 0 and 100, 100 and 0, 100; the leg to checkpoint 2 warned.
class MapPointerTest : public testing::Test {
 protected:
  // Entries, captions and rows are parallel lists indexed by entry number, with the Start at 0, so
  // all three must end up with the same length.
  MapPointerTest() {
    const std::vector<PointValues> values = {
        {"0", "0", "5"}, {"100", "0", "10"}, {"100", "100", "20"}, {"0", "100", "30"}};
    for (std::size_t k = 0; k < values.size(); ++k) {
      scene.route.entries.push_back(
          routeEntry(static_cast<int>(k), k == 0 ? "" : std::to_string(k), k == 0, values[k]));
      scene.captions.push_back(k == 0 ? "Start" : "Checkpoint " + std::to_string(k));
    }
    scene.rows.resize(values.size());
    scene.rows[2].warnings = "Checkpoint 2 is too near";
    // The handler returns nothing, so a refusal shows only in scene.selected staying as it was;
    // the pointer has to look there after the call.
    pointer.handlers.select = [this](int entry) {
      log.push_back("select " + std::to_string(entry));
      if (!refuseSelection) scene.selected = entry;
    };
    // Here the answer is the return value: false means that the drag must not begin.
    pointer.handlers.startDrag = [this](int entry) {
      log.push_back("start " + std::to_string(entry));
      return !refuseDrag;
    };
    // Keeps the last plan point for the test that compares it with the view's own conversion.
    pointer.handlers.dragTo = [this](Plan, PlanPoint point, double) {
      log.push_back("drag");
      draggedTo = point;
    };
    pointer.handlers.finishDrag = [this] { log.push_back("finish"); };
    pointer.handlers.cancelDrag = [this] { log.push_back("cancel"); };
    // The entry is empty when the click hits no point; the log then shows "-".
    pointer.handlers.calibrationClick = [this](PlanPoint, std::optional<int> entry) {
      log.push_back("calibrate " + (entry ? std::to_string(*entry) : std::string("-")));
    };
    pointer.resized(400, 300);
    pointer.fit();
  }

  // Points are looked up in the current view on each call, whereas the empty spot is a fixed
  // pixel. Offsets from -1 therefore still mean the same pixels while a pan is moving the view.
  // The entry must be a placed one, as the result of pointOf is dereferenced unchecked.
  ViewPoint at(int entry, double dx = 0, double dy = 0) const {
    // -1: an empty spot at the left edge, far from every point and leg.
    const ViewPoint p = entry < 0 ? ViewPoint{10, 150} : *pointer.pointOf(entry);
    return {p.x + dx, p.y + dy};
  }

  std::string joinedLog() const {
    std::string joined;
    for (const std::string& entry : log) joined += (joined.empty() ? "" : ", ") + entry;
    return joined;
  }

  MapScene scene;
  // Declared after scene because it is constructed from it. The constructor's body fills the scene
  // only afterwards, which works because the pointer reads the fixture's object and not a copy.
  MapPointer pointer{scene};
  std::vector<std::string> log;
  bool refuseSelection = false, refuseDrag = false;
  PlanPoint draggedTo;
};

// One event of a sequence: at a point (-1 an empty spot) moved by dx, dy.
struct Event {
  // Move has the button held, Hover has not. Escape and Lost carry no place of their own and leave
  // the fields below at their defaults.
  enum Kind { Press, Move, Hover, Release, Escape, Lost } kind;
  int entry = -1;
  double dx = 0, dy = 0;
};

// The answers are the expected log joined by commas. viewMoved is checked twice: against what
// move() returned and against where checkpoint 1 ends up.
struct Sequence {
  const char* name;
  int selected;
  bool calibrating, refuseSelection, refuseDrag;
  std::vector<Event> events;
  const char* answers;
  bool viewMoved;
};

TEST_F(MapPointerTest, EventSequencesGiveTheirAnswers) {
  using E = Event;
  // The limit between click and drag is 3 pixels: a move of 2 still ends as "select 2", while one
  // of 3 gives "start 2" and at once the first "drag". A point not yet selected is selected by the
  // press, and its release does not select it again; the selected one reports its click on
  // release. Once a drag is refused, going back to within 1 pixel does not turn the press into a
  // click.
  const Sequence sequences[] = {
      {"a click on the selected point",
       2,
       false,
       false,
       false,
       {{E::Press, 2}, {E::Release, 2}},
       "select 2",
       false},
      {"a click on another point selects it once",
       1,
       false,
       false,
       false,
       {{E::Press, 2}, {E::Release, 2}},
       "select 2",
       false},
      {"a press moved less than 3 pixels is a click",
       2,
       false,
       false,
       false,
       {{E::Press, 2}, {E::Move, 2, 2, 0}, {E::Release, 2, 2, 0}},
       "select 2",
       false},
      {"3 pixels make a drag of the selected point",
       2,
       false,
       false,
       false,
       {{E::Press, 2}, {E::Move, 2, 3, 0}, {E::Move, 2, 10, 5}, {E::Release, 2, 10, 5}},
       "start 2, drag, drag, finish",
       false},
      {"a press on another point selects it and drags it",
       1,
       false,
       false,
       false,
       {{E::Press, 2}, {E::Move, 2, 10, 0}, {E::Release, 2, 10, 0}},
       "select 2, start 2, drag, finish",
       false},
      {"a refused selection ends the press",
       1,
       false,
       true,
       false,
       {{E::Press, 2}, {E::Move, 2, 10, 0}, {E::Release, 2, 10, 0}},
       "select 2",
       false},
      {"a refused drag neither moves nor clicks",
       2,
       false,
       false,
       true,
       {{E::Press, 2}, {E::Move, 2, 10, 0}, {E::Move, 2, 1, 0}, {E::Release, 2, 1, 0}},
       "start 2",
       false},
      {"Escape cancels the drag, the rest of the press does nothing",
       2,
       false,
       false,
       false,
       {{E::Press, 2}, {E::Move, 2, 10, 0}, {E::Escape}, {E::Move, 2, 20, 0}, {E::Release, 2}},
       "start 2, drag, cancel",
       false},
      {"another window takes the mouse: the drag ends there",
       2,
       false,
       false,
       false,
       {{E::Press, 2}, {E::Move, 2, 10, 0}, {E::Lost}, {E::Move, 2, 20, 0}, {E::Release, 2}},
       "start 2, drag, finish",
       false},
      {"a press on an empty spot pans",
       -1,
       false,
       false,
       false,
       {{E::Press, -1}, {E::Move, -1, 30, 20}, {E::Release, -1, 30, 20}},
       "",
       true},
      {"a click on an empty spot does nothing",
       2,
       false,
       false,
       false,
       {{E::Press, -1}, {E::Release, -1}},
       "",
       false},
      {"moving without the button does nothing",
       2,
       false,
       false,
       false,
       {{E::Hover, 2, 30, 0}, {E::Release, 2}},
       "",
       false},
      {"calibrating, a click gives the point and the entry there",
       1,
       true,
       false,
       false,
       {{E::Press, 2}, {E::Release, 2}, {E::Press, -1}, {E::Release, -1}},
       "calibrate 2, calibrate -",
       false},
      {"calibrating, nothing is dragged",
       2,
       true,
       false,
       false,
       {{E::Press, 2}, {E::Move, 2, 10, 0}, {E::Release, 2, 10, 0}},
       "",
       false},
  };
  for (const Sequence& sequence : sequences) {
    SCOPED_TRACE(sequence.name);
    // All sequences share one fixture, so the log, the selection and the switches are set anew for
    // each.
    log.clear();
    scene.selected = sequence.selected;
    pointer.calibrating = sequence.calibrating;
    refuseSelection = sequence.refuseSelection;
    refuseDrag = sequence.refuseDrag;
    // Undoes the pan that an earlier sequence may have left, so that each one starts from the
    // fitted view.
    pointer.fit();
    const ViewPoint before = *pointer.pointOf(1);
    bool moved = false;
    for (const Event& event : sequence.events) {
      const ViewPoint p = at(event.entry, event.dx, event.dy);
      switch (event.kind) {
        case Event::Press:
          pointer.press(p);
          break;
        case Event::Move:
          // The call stands before the "||" on purpose: with moved first, short-circuiting would
          // skip further moves once one had moved the view.
          moved = pointer.move(p, true) || moved;
          break;
        case Event::Hover:
          moved = pointer.move(p, false) || moved;
          break;
        case Event::Release:
          pointer.release(p);
          break;
        case Event::Escape:
          // In the table Escape comes during a drag, where the key must be reported as used.
          EXPECT_TRUE(pointer.key(MapKey::Escape));
          break;
        case Event::Lost:
          pointer.lost();
          break;
      }
    }
    EXPECT_EQ(joinedLog(), sequence.answers);
    EXPECT_EQ(moved, sequence.viewMoved);
    const ViewPoint after = *pointer.pointOf(1);
    EXPECT_EQ(after.x != before.x || after.y != before.y, sequence.viewMoved);
    // Whatever ended the sequence, no drag may be left over for the next one.
    EXPECT_FALSE(pointer.dragging());
  }
}

TEST_F(MapPointerTest, ADragGivesThePlanPointUnderThePointer) {
  scene.selected = 2;
  pointer.press(at(2));
  // move() tells whether the view moved, so a drag, which moves a point and not the view, answers
  // false.
  EXPECT_TRUE(pointer.move(at(2, -40, 20), true) == false);
  EXPECT_TRUE(pointer.dragging());
  const PlanPoint expected = pointer.view().toPlan(at(2, -40, 20));
  EXPECT_DOUBLE_EQ(draggedTo.u, expected.u);
  EXPECT_DOUBLE_EQ(draggedTo.v, expected.v);
  // The pointer went left and down on the screen. Plan Y grows upwards while view y grows
  // downwards, so both coordinates must fall below the 100 they started from.
  EXPECT_LT(draggedTo.u, 100);
  EXPECT_LT(draggedTo.v, 100);
}

TEST_F(MapPointerTest, ThePanMovesEveryPointWithThePointer) {
  const ViewPoint first = *pointer.pointOf(1);
  pointer.press(at(-1));
  pointer.move(at(-1, 10, 5), true);
  // Both offsets count from the spot pressed, so the total shift is 30 and 20 pixels; adding the
  // first move again would give 40 and 25.
  pointer.move(at(-1, 30, 20), true);
  pointer.release(at(-1, 30, 20));
  EXPECT_DOUBLE_EQ(pointer.pointOf(1)->x, first.x + 30);
  EXPECT_DOUBLE_EQ(pointer.pointOf(1)->y, first.y + 20);
}

TEST_F(MapPointerTest, TheWheelZoomsAboutThePointerAndFFitsAgain) {
  const ViewPoint fitted1 = *pointer.pointOf(1);
  const ViewPoint fitted2 = *pointer.pointOf(2);
  // The pointer rests on checkpoint 2, which must therefore keep its pixel while the distance to
  // checkpoint 1 grows by the factor 1.2 of one step.
  ASSERT_TRUE(pointer.wheel(fitted2, 1));
  EXPECT_NEAR(pointer.pointOf(2)->x, fitted2.x, 1e-9);
  EXPECT_NEAR(pointer.pointOf(2)->y, fitted2.y, 1e-9);
  EXPECT_NEAR(pointer.pointOf(1)->y - pointer.pointOf(2)->y, (fitted1.y - fitted2.y) * 1.2, 1e-9);
  // Zero steps change nothing, and the return value says so.
  EXPECT_FALSE(pointer.wheel(fitted2, 0));
  // Zoomed, a new size keeps the view; F fits into the size.
  pointer.resized(800, 600);
  EXPECT_NEAR(pointer.pointOf(2)->x, fitted2.x, 1e-9);
  EXPECT_TRUE(pointer.key(MapKey::F));
  // Fitted, a new size fits again.
  pointer.resized(400, 300);
  // The wheel's zoom and the size of 800 by 600 must leave no trace: back at the first size, the
  // points have their first pixels again.
  EXPECT_DOUBLE_EQ(pointer.pointOf(1)->x, fitted1.x);
  EXPECT_DOUBLE_EQ(pointer.pointOf(2)->y, fitted2.y);
  EXPECT_FALSE(pointer.key(MapKey::Escape));  // no drag to cancel
  EXPECT_FALSE(pointer.key(MapKey::Other));
}

TEST_F(MapPointerTest, TheReadoutSaysTheEntryUnderThePointerOrThePlanCoordinates) {
  EXPECT_EQ(pointer.readout(), "");
  // A spot 2 and 1 pixels off still counts as the point, while one 30 pixels below checkpoint 3
  // gives plan coordinates instead.
  pointer.move(at(2, 2, 1), false);
  EXPECT_EQ(pointer.readout(), "Checkpoint 2: X 100  Y 100  Z 20");
  pointer.move(at(3, 0, 30), false);
  const PlanPoint p = pointer.view().toPlan(at(3, 0, 30));
  const double scale = pointer.view().scale();
  EXPECT_EQ(pointer.readout(),
            "X " + coordinateText(p.u, scale) + "   Y " + coordinateText(p.v, scale));
  // On the X-Z plan the second coordinate is Z.
  scene.plan = Plan::XZ;
  // rfind with position 0 can match only at the start, so this checks a prefix.
  EXPECT_EQ(pointer.readout().rfind("X ", 0), 0u);
  EXPECT_NE(pointer.readout().find("   Z "), std::string::npos);
  // The scene changed under a resting pointer (a drag's last step): its new values.
  scene.plan = Plan::XY;
  pointer.move(at(2), false);
  scene.route.entries[2] = routeEntry(2, "2", false, {"100,0", "100", "25"});
  // The values appear as the entry spells them: "100,0" keeps its comma and its zero. The pointer
  // has not moved since the entry was replaced, so the text must be made from the scene when asked
  // for.
  EXPECT_EQ(pointer.readout(), "Checkpoint 2: X 100,0  Y 100  Z 25");
  pointer.leave();
  EXPECT_EQ(pointer.readout(), "");
}

TEST_F(MapPointerTest, TheTooltipIsTheWarningOfThePointOrLegUnderThePointer) {
  const ViewPoint a = at(1);
  const ViewPoint b = at(2);
  // Both ends have X 100, so the leg is upright on the screen and a shift in x leads straight away
  // from it. At 3 pixels the leg is still hit; the case with 6 is beside it.
  const ViewPoint middle{(a.x + b.x) / 2 + 3, (a.y + b.y) / 2};
  // A leg's warning is that of the entry it ends at. Checkpoint 1 lies on the warned leg too, but
  // its case expects no text: the point under the pointer takes precedence over the leg.
  const std::pair<ViewPoint, std::string> cases[] = {
      {at(2, 1, 1), "Checkpoint 2 is too near"},
      {middle, "Checkpoint 2 is too near"},  // the leg that ends at it
      {{(a.x + b.x) / 2 + 6, a.y}, ""},      // beside the leg
      {at(1), ""},                           // a point without warning
      {{(b.x + at(3).x) / 2, b.y}, ""},      // a leg without warning
  };
  for (const auto& [where, tip] : cases) {
    pointer.move(where, false);
    EXPECT_EQ(pointer.tooltip(), tip) << where.x << " " << where.y;
    // warningAt answers for a given place and must agree with the tooltip, which goes by the last
    // move.
    EXPECT_EQ(pointer.warningAt(where), tip);
  }
  pointer.leave();
  EXPECT_EQ(pointer.tooltip(), "");
}

// The pointer on the editor's own handlers, as both windows run them.
class MapPointerOnEditorTest : public testing::Test {
 protected:
  MapPointerOnEditorTest() {
    editor.Settings.ProgramFolder = folder.path();
    FormCreate(editor);
    editor.History.setEnabled(true);
    editor.Document.MissionLabel = ":Label3372";
    test::putBlock(editor, test::missionBlock(72, {"0", "0", "5"}, "-90",
                                              {{{"100", "0", "10"}, "0"},
                                               {{"100", "100", "20"}, "1"},
                                               {{"0", "100", "30"}, "2"}}));
    // Comes after the block is in place; the tests below undo back to this route and compare with
    // it.
    editor.History.start(editor);
    // Each handler that changes the editor ends with show(); otherwise the pointer would go on
    // with the old selection and old points.
    pointer.handlers.select = [this](int entry) {
      mapEntryClick(editor, entry);
      show();
    };
    // Passes on the editor's own answer, so a drag that the editor refuses is refused in the
    // pointer as well.
    pointer.handlers.startDrag = [this](int entry) { return startPointDrag(editor, entry); };
    pointer.handlers.dragTo = [this](Plan plan, PlanPoint point, double scale) {
      dragPointTo(editor, plan, point, scale);
      show();
    };
    pointer.handlers.finishDrag = [this] {
      finishPointDrag(editor);
      show();
    };
    pointer.handlers.insertAt = [this](Plan plan, PlanPoint point, double scale) {
      insertAtMapPoint(editor, plan, point, scale);
      show();
    };
    pointer.handlers.insertOnLeg = [this](int after, Plan plan, PlanPoint point, double scale) {
      insertOnMapLeg(editor, after, plan, point, scale);
      show();
    };
    // The scene must hold the route before fit() can fit the view to it.
    show();
    pointer.resized(400, 300);
    pointer.fit();
  }

  // Assigns into the existing scene, since the pointer is bound to that object. A test that
  // changes the editor other than through a handler has to call this itself before it uses the
  // pointer.
  void show() { scene = mapScene(editor, readMapSettings(editor.Settings)); }

  test::ProgramFolder folder;
  test::ScriptedUser user;
  Editor editor{user};
  MapScene scene;
  MapPointer pointer{scene};
};

TEST_F(MapPointerOnEditorTest, APressOnAPointNotSelectedSelectsItAndADragMovesIt) {
  // Selects a different entry first, so that the press below has a selection to make.
  test::clickEntry(editor, 1);
  show();
  const ViewPoint from = *pointer.pointOf(2);
  const ViewPoint to{from.x - 40, from.y + 30};
  pointer.press(from);
  EXPECT_EQ(editor.Form1.ListBox1.ItemIndex, 2);
  // An intermediate step: although the drag reports two moves, a single undo must bring back the
  // 100.
  pointer.move({from.x - 20, from.y + 15}, true);
  pointer.move(to, true);
  pointer.release(to);
  const PlanPoint expected = pointer.view().toPlan(to);
  EXPECT_EQ(editor.Form1.LabeledEdit1.Text, coordinateText(expected.u, pointer.view().scale()));
  EXPECT_EQ(editor.Form1.LabeledEdit2.Text, coordinateText(expected.v, pointer.view().scale()));
  // The coordinate is written as text to a precision that depends on the scale, so the point may
  // land up to half a pixel from the pointer.
  EXPECT_NEAR(pointer.pointOf(2)->x, to.x, 0.5);
  EXPECT_EQ(pointer.readout().rfind("Checkpoint 2: X " + editor.Form1.LabeledEdit1.Text, 0), 0u);
  N7Click(editor);  // one step to undo: the drag; the selection stays
  EXPECT_EQ(editor.Form1.LabeledEdit1.Text, "100");
}

TEST_F(MapPointerOnEditorTest, APressOnAPointIsRefusedAsAClickOnTheListIs) {
  test::clickEntry(editor, 1);
  // An empty X is no number, which makes the editor refuse to leave checkpoint 1. Setting the text
  // does not run the key handler, so that is called next.
  editor.Form1.LabeledEdit1.Text = "";
  LabeledEdit1KeyUp(editor);
  show();
  const ViewPoint from = *pointer.pointOf(2);
  const ViewPoint first = *pointer.pointOf(3);
  // False: the press holds nothing, so the move and release that follow must neither drag, pan nor
  // ask again.
  EXPECT_FALSE(pointer.press(from));
  ASSERT_EQ(user.shown.size(), 1u);
  EXPECT_EQ(user.shown[0].icon, MessageIcon::Warning);
  pointer.move({from.x - 40, from.y}, true);
  pointer.release({from.x - 40, from.y});
  EXPECT_EQ(editor.Form1.ListBox1.ItemIndex, 1);
  EXPECT_EQ(user.shown.size(), 1u);           // said once
  EXPECT_EQ(pointer.pointOf(3)->x, first.x);  // no pan either
  EXPECT_EQ(routeOfEditor(editor).entries[2].values.x, "100");
}

// The route's entries as the map has them: X, Y and Z of each.
std::vector<std::vector<std::string>> routeValues(const Editor& editor) {
  // Plain strings, so that two states of the whole route can be compared with one EXPECT_EQ,
  // including the number of entries and their order.
  std::vector<std::vector<std::string>> values;
  for (const RouteEntry& entry : routeOfEditor(editor).entries) {
    values.push_back({entry.values.x, entry.values.y, entry.values.z});
  }
  return values;
}

TEST_F(MapPointerOnEditorTest, ACtrlPressOnEmptyGroundPutsACheckpointThereAndDragsIt) {
  const auto original = routeValues(editor);
  test::clickEntry(editor, 1);
  show();
  // Halfway between the Start and checkpoint 3, off every leg.
  const ViewPoint start = *pointer.pointOf(0);
  const ViewPoint third = *pointer.pointOf(3);
  // The route is not closed, so no leg joins checkpoint 3 to the Start; 30 pixels to the right
  // lies inside the square, clear of the points.
  const ViewPoint ground{(start.x + third.x) / 2 + 30, (start.y + third.y) / 2};
  const PlanPoint onPlan = pointer.view().toPlan(ground);
  const double scale = pointer.view().scale();
  EXPECT_TRUE(pointer.press(ground, true)) << "held: the new point";
  ASSERT_EQ(editor.Form1.ListBox1.Items.size(), 5u);
  EXPECT_EQ(editor.Form1.ListBox1.ItemIndex, 2) << "after the selected, and selected";
  // To the pixel, by the value rule.
  const std::string x = Decimal::read(coordinateText(onPlan.u, scale))->valueText();
  const std::string y = Decimal::read(coordinateText(onPlan.v, scale))->valueText();
  EXPECT_EQ(routeValues(editor)[2][0], x);
  EXPECT_EQ(routeValues(editor)[2][1], y);
  // Moved at once, it is dragged; released, one more step.
  const ViewPoint to{ground.x + 20, ground.y - 10};
  pointer.move({ground.x + 10, ground.y - 5}, true);
  pointer.move(to, true);
  pointer.release(to);
  EXPECT_NEAR(pointer.pointOf(2)->x, to.x, 0.5);
  // Putting the checkpoint down and dragging it are separate steps: the first undo returns it to
  // where it was put, the second removes it.
  N7Click(editor);
  EXPECT_EQ(routeValues(editor)[2][0], x);
  N7Click(editor);
  EXPECT_EQ(routeValues(editor), original);

  // Without a selection it goes after the last; without Ctrl a press there pans.
  clearSelection(editor);
  show();
  EXPECT_TRUE(pointer.press(ground, true));
  pointer.release(ground);
  EXPECT_EQ(editor.Form1.ListBox1.ItemIndex, 4);
  // The new last entry takes over the Z of checkpoint 3, which is 30.
  EXPECT_EQ(routeValues(editor)[4][2], "30") << "after the last: its height";
  N7Click(editor);
  pointer.press(ground);
  pointer.release(ground);
  EXPECT_EQ(routeValues(editor), original);
}

TEST_F(MapPointerOnEditorTest, ADoubleClickOnALegPutsACheckpointOnItWithItsHeightBetween) {
  const auto original = routeValues(editor);
  // Selects an entry away from the leg, to show that the leg and not the selection decides where
  // the new checkpoint goes.
  test::clickEntry(editor, 3);
  show();
  // Two pixels beside the middle of the leg from checkpoint 1 (100, 0, 10) to 2 (100, 100, 20).
  const ViewPoint first = *pointer.pointOf(1);
  const ViewPoint second = *pointer.pointOf(2);
  const ViewPoint beside{(first.x + second.x) / 2 + 2, (first.y + second.y) / 2};
  EXPECT_EQ(pointer.legAt(beside)->after, 1);
  // A double click arrives as press, release, double click, release; the first click must not
  // disturb what the second does.
  pointer.press(beside);
  pointer.release(beside);
  EXPECT_TRUE(pointer.doubleClick(beside));
  pointer.release(beside);
  auto expected = original;
  // The click lay 2 pixels beside the leg, yet X is exactly 100: the place is taken on the leg
  // itself. Halfway, Y is 50 and Z lies between 10 and 20, at 15. The former checkpoint 2 moves on
  // to index 3.
  expected.insert(expected.begin() + 2, {"100", "50", "15"});
  EXPECT_EQ(routeValues(editor), expected);
  EXPECT_EQ(editor.Form1.ListBox1.ItemIndex, 2);
  N7Click(editor);
  EXPECT_EQ(routeValues(editor), original);

  // Off the legs and on a point a double click is a press: nothing is put down.
  const ViewPoint away{first.x - 60, first.y - 60};
  EXPECT_FALSE(pointer.legAt(away));
  for (const ViewPoint at : {away, first}) {
    // Handled as a plain press, so each needs its release before the next begins.
    pointer.doubleClick(at);
    pointer.release(at);
  }
  EXPECT_EQ(routeValues(editor), original);
  EXPECT_EQ(editor.Form1.ListBox1.ItemIndex, 1) << "the press on the point selected it";
}

// The map table's arrow keys select as a click on a row does.
class MapTableKeyTest : public MapPointerOnEditorTest {};

TEST_F(MapTableKeyTest, TheRowAKeyGoesTo) {
  struct Case {
    int current, count;
    MapTableKey key;
    std::optional<int> row;
  };
  // Rows stop at the ends and do not wrap: Down on row 3 of 4 stays at 3, Up on 0 stays at 0. With
  // nothing selected, -1, both Down and Up go to row 0. An empty table has no row to go to, which
  // the empty braces stand for.
  const Case cases[] = {
      {1, 4, MapTableKey::Down, 2},  {3, 4, MapTableKey::Down, 3}, {-1, 4, MapTableKey::Down, 0},
      {2, 4, MapTableKey::Up, 1},    {0, 4, MapTableKey::Up, 0},   {-1, 4, MapTableKey::Up, 0},
      {2, 4, MapTableKey::Home, 0},  {1, 4, MapTableKey::End, 3},  {-1, 0, MapTableKey::Down, {}},
      {-1, 0, MapTableKey::End, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(mapTableRowAfter(c.current, c.count, c.key), c.row)
        << c.current << " " << c.count << " " << static_cast<int>(c.key);
  }
}

TEST_F(MapTableKeyTest, AKeySelectsAsTheListDoesWithItsRefusal) {
  test::clickEntry(editor, 1);
  mapTableKey(editor, MapTableKey::Down);
  EXPECT_EQ(editor.Form1.ListBox1.ItemIndex, 2);
  // Entry 1 has Y 0 and entry 2 has Y 100, so this text can come only from the new entry.
  EXPECT_EQ(editor.Form1.LabeledEdit2.Text, "100");  // the fields show the new entry
  mapTableKey(editor, MapTableKey::End);
  EXPECT_EQ(editor.Form1.ListBox1.ItemIndex, 3);
  mapTableKey(editor, MapTableKey::Home);
  EXPECT_EQ(editor.Form1.ListBox1.ItemIndex, 0);

  // An entry whose X is no number cannot be left by a key either.
  test::clickEntry(editor, 2);
  editor.Form1.LabeledEdit1.Text = "";
  LabeledEdit1KeyUp(editor);
  // Row 1 would be next, but the refusal keeps the selection at 2 and shows one warning, as a
  // click on the list would.
  mapTableKey(editor, MapTableKey::Up);
  EXPECT_EQ(editor.Form1.ListBox1.ItemIndex, 2);
  ASSERT_EQ(user.shown.size(), 1u);
  EXPECT_EQ(user.shown[0].icon, MessageIcon::Warning);
}

}  // namespace
}  // namespace pennaril

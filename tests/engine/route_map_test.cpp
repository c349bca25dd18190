/*
 * Drives the route map through an editor that has no real window: a scripted user answers the
 * dialogs, and the tests call the handlers that clicks, typing and menu items would call. Data go
 * from the block's lines through routeOfEditor into checkRoute, and from there into mapTable or
 * mapScene. Edits go the other way, from a drag or a typed field into the block's lines, with the
 * history recording the step. Stored settings are checked by starting a second editor on the same
 * folder. An entry's index is its place in the list, so Start is 0 and the first checkpoint is 1.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "editor/checkpoint_selection.h"
#include "editor/edit_history.h"
#include "editor/main_window.h"
#include "editor/route_map_pointer.h"
#include "editor/route_map_scene.h"
#include "editor/route_map_settings.h"
#include "editor/route_map_table.h"
#include "editor/route_map_texts.h"
#include "editor/value_entry.h"
#include "program_folder.h"
#include "script/checkpoint_values.h"
#include "script/line_tags.h"
#include "script/missing_lines.h"
#include "script/script_layout.h"

namespace pennaril {
namespace {

using Lines = std::vector<std::string>;

// Start at 1, 2, 3, angle -90; checkpoints at 10, 20, 30 (number 0),
// -5,5, 0, 12 (number 1) and 40, 60, 35 (number 2).
Lines threeCheckpoints() {
  // The numbers stored with the checkpoints count from 0, while the route reports them counted
  // from 1: the record stored as "2" is entry 3 and its number reads "3".
  return test::missionBlock(
      72, {"1", "2", "3"}, "-90",
      {{{"10", "20", "30"}, "0"}, {{"-5,5", "0", "12"}, "1"}, {{"40", "60", "35"}, "2"}});
}

// Gives each test a fresh editor with the three checkpoints already open, nothing selected and an
// empty history, so a test may change the block without regard to the others.
class RouteMapTest : public testing::Test {
 protected:
  RouteMapTest() {
    // The folder is set before FormCreate, here and in the second editors below, so that the form
    // starts up on the test's own settings file.
    editor.Settings.ProgramFolder = folder.path();
    FormCreate(editor);
    editor.History.setEnabled(true);
    editor.Document.MissionLabel = ":Label3372";
    test::putBlock(editor, threeCheckpoints());
    // The history starts once the block is in place, so putting it there is no step of its own.
    // That is why a single undo after one drag leaves canUndo false.
    editor.History.start(editor);
  }

  // Selecting an entry tags its lines in the block. The tags are stripped here so that a block
  // taken before a selection can be compared with one taken after it.
  Lines savedBlock() const { return test::linesOf(withoutTags(editor.Document.BlockLines)); }

  test::ProgramFolder folder;
  // The editor is built from this user, so the user has to be declared first: members are
  // constructed in this order and destroyed in the reverse one.
  test::ScriptedUser user;
  Editor editor{user};
};

TEST_F(RouteMapTest, TheRouteReadsTheValuesTheListShowsAlsoWhileAnEntryIsTagged) {
  // Taken before anything is selected, this route comes from lines without tags. The loop below
  // holds it against the route read from tagged lines, where a tag left in a value would show up
  // as a difference.
  const Route clean = routeOfValues(readMissionValues(editor.Document.BlockLines));
  test::clickEntry(editor, 2);  // tags its lines
  const Route route = routeOfEditor(editor);
  ASSERT_EQ(route.entries.size(), 4u);
  for (std::size_t k = 0; k < 4; ++k) {
    EXPECT_EQ(route.entries[k].entry, static_cast<int>(k));
    EXPECT_EQ(route.entries[k].values.x, clean.entries[k].values.x);
    EXPECT_EQ(route.entries[k].values.z, clean.entries[k].values.z);
    EXPECT_EQ(route.entries[k].number, clean.entries[k].number);
    EXPECT_TRUE(route.entries[k].placed);
  }
  // The text keeps the decimal comma just as the script has it, while the world coordinate is the
  // parsed number, so "-5,5" and -5.5 stand side by side.
  EXPECT_EQ(route.entries[2].values.x, "-5,5");
  EXPECT_DOUBLE_EQ(route.entries[2].world[0], -5.5);
  EXPECT_EQ(route.angle, "-90");
  EXPECT_EQ(route.entries[3].number, "3");
}

TEST_F(RouteMapTest, AValueBeingTypedThatIsNoNumberTakesThePointOffTheMap) {
  test::clickEntry(editor, 1);
  // Setting the text runs no handler by itself; the key-up call carries it into the block. A lone
  // minus is what stands in the field on the way to a value such as "-7,25", so the map has to
  // cope with it.
  editor.Form1.LabeledEdit2.Text = "-";
  LabeledEdit2KeyUp(editor);
  Route route = routeOfEditor(editor);
  EXPECT_FALSE(route.entries[1].placed);
  EXPECT_EQ(route.entries[1].problem, "Y");
  const std::vector<MapTableRow> rows =
      mapTable(editor, route, checkRoute(route, Plan::XY, {}, {}));
  // The problem names the coordinate that could not be read, and it stays on its own row: the next
  // checkpoint still has none.
  EXPECT_NE(rows[1].problem.find('Y'), std::string::npos);
  EXPECT_TRUE(rows[2].problem.empty());

  editor.Form1.LabeledEdit2.Text = "-7,25";
  LabeledEdit2KeyUp(editor);
  route = routeOfEditor(editor);
  EXPECT_TRUE(route.entries[1].placed);
  EXPECT_DOUBLE_EQ(route.entries[1].world[1], -7.25);
}

TEST_F(RouteMapTest, AnEntryOfASecondStartMarkerStandsForNoRecord) {
  Lines block = threeCheckpoints();
  // The extra marker gets a list entry but has no values of its own, so the records behind it move
  // down by one: the first checkpoint, at "10", is now entry 2. The route must keep that gap, or a
  // click on a point would select the wrong entry.
  block.insert(block.begin() + 3, "PushS 7862");  // a second marker among the first lines
  test::putBlock(editor, block);
  const Route route = routeOfEditor(editor);
  ASSERT_EQ(route.entries.size(), editor.Form1.ListBox1.Items.size());
  EXPECT_TRUE(route.entries[1].noRecord);
  EXPECT_FALSE(route.entries[1].placed);
  EXPECT_EQ(route.entries[2].values.x, "10");
  // The report passed in is empty, so the problem text must come from the route's own entry and
  // not from the checks.
  EXPECT_FALSE(mapTable(editor, route, {})[1].problem.empty());
}

TEST_F(RouteMapTest, NothingOpenIsAnEmptyRoute) {
  N4Click(editor);  // Close file
  EXPECT_TRUE(routeOfEditor(editor).entries.empty());
}

TEST_F(RouteMapTest, TheTableShowsCaptionsValuesTheAngleForStartOnlyAndLegs) {
  const Route route = routeOfEditor(editor);
  RouteCheckLimits limits;
  // The heights change by 27, 18 and 23 along the route. A limit of 1000 keeps them from adding
  // warnings, whatever the default step is.
  limits.heightStep = 1000;
  const std::vector<MapTableRow> rows =
      mapTable(editor, route, checkRoute(route, Plan::XY, {}, limits));
  ASSERT_EQ(rows.size(), 4u);
  // The cells are caption, X, Y, Z, angle and leg. A leg is measured from the point before, so
  // Start has none; it counts the height too, even though the report was made for the X–Y plan.
  EXPECT_EQ(rows[0].cells, (std::array<std::string, 6>{"Start", "1", "2", "3", "-90", ""}));
  // From (1, 2, 3) to (10, 20, 30): the square root of 81 + 324 + 729.
  EXPECT_EQ(rows[1].cells[5], legText(std::sqrt(81.0 + 324 + 729)));
  // Start heads right (-90); the first checkpoint lies up and right: no warning.
  EXPECT_TRUE(rows[0].warnings.empty());
  EXPECT_EQ(rows[2].cells[0], editor.Form1.ListBox1.Items[2]);
  EXPECT_EQ(rows[2].cells[1], "-5,5");
  EXPECT_EQ(rows[2].cells[4], "");
}

TEST_F(RouteMapTest, WarningsAreShownInTheLanguageOnTheirEntrysRow) {
  // Checkpoint 2 is moved next to checkpoint 1; the heading turned away.
  test::putBlock(editor, test::missionBlock(72, {"1", "2", "3"}, "90",
                                            {{{"10", "20", "30"}, "0"},
                                             {{"11", "20", "30"}, "1"},
                                             {{"40", "60", "35"}, "2"}}));
  const Route route = routeOfEditor(editor);
  RouteCheckLimits limits;
  limits.heightStep = 1000;
  const RouteReport report = checkRoute(route, Plan::XY, {}, limits);
  const std::vector<MapTableRow> rows = mapTable(editor, route, report);
  // The points (10, 20, 30) and (11, 20, 30) are 1 apart, less than the default limit of 10. The
  // warning goes to the later end of the leg, so row 1 stays empty.
  EXPECT_EQ(rows[2].warnings, "Checkpoint 2 is 1,00 from the point before, under 10,00");
  EXPECT_NE(rows[0].warnings.find("The heading is"), std::string::npos);
  EXPECT_TRUE(rows[1].warnings.empty());
  // Without a text in the language the engine's own words are used.
  MapTexts none;
  EXPECT_EQ(warningText(none, report.warnings.back(), editor.Form1.ListBox1.Items),
            report.warnings.back().text);
}

TEST_F(RouteMapTest, AClickOnAPointSelectsAsTheListDoesAndIsRefusedTheSameWay) {
  mapEntryClick(editor, 3);
  EXPECT_EQ(editor.Form1.ListBox1.ItemIndex, 3);
  EXPECT_EQ(editor.Form1.LabeledEdit1.Text, "40");
  EXPECT_TRUE(user.shown.empty());

  // An entry with an empty field cannot be left. The click on entry 1 must therefore keep entry 3
  // selected and warn, as a click in the list would.
  editor.Form1.LabeledEdit3.Text = "";
  LabeledEdit3KeyUp(editor);
  mapEntryClick(editor, 1);
  EXPECT_EQ(editor.Form1.ListBox1.ItemIndex, 3);
  ASSERT_EQ(user.shown.size(), 1u);
  EXPECT_EQ(user.shown[0].icon, MessageIcon::Warning);
}

TEST_F(RouteMapTest, DraggingWritesThePlanCoordinatesOfThatRecordOnlyAsOneStep) {
  const Lines before = savedBlock();
  test::clickEntry(editor, 2);
  EXPECT_FALSE(startPointDrag(editor, 1));  // not the selected entry
  ASSERT_TRUE(startPointDrag(editor, 2));
  // The last argument is the map's scale, which decides how many decimals are written. At 1 there
  // is one place, so the second move's -12.26 becomes "-12,3" and -4.5 becomes "-4,5". Z is not on
  // this plan and keeps its text "12".
  dragPointTo(editor, Plan::XY, {-3.04, 8.96}, 1);
  dragPointTo(editor, Plan::XY, {-12.26, -4.5}, 1);
  finishPointDrag(editor);
  EXPECT_EQ(editor.Form1.LabeledEdit1.Text, "-12,3");
  EXPECT_EQ(editor.Form1.LabeledEdit2.Text, "-4,5");
  EXPECT_EQ(editor.Form1.LabeledEdit3.Text, "12");

  Lines expected = test::missionBlock(
      72, {"1", "2", "3"}, "-90",
      {{{"10", "20", "30"}, "0"}, {{"-12,3", "-4,5", "12"}, "1"}, {{"40", "60", "35"}, "2"}});
  EXPECT_EQ(savedBlock(), expected);

  // Both moves and the finish belong to one step, so after this undo nothing is left to take back.
  N7Click(editor);  // one undo takes the whole drag back
  EXPECT_EQ(savedBlock(), before);
  EXPECT_FALSE(editor.History.canUndo());
  N8Click(editor);
  EXPECT_EQ(savedBlock(), expected);
}

TEST_F(RouteMapTest, ADragToAPointNoValueCanHoldChangesNothing) {
  test::clickEntry(editor, 2);
  ASSERT_TRUE(startPointDrag(editor, 2));
  dragPointTo(editor, Plan::XY, {-3.04, 8.96}, 1);
  const Lines dragged = savedBlock();
  // Each point has at least one coordinate that cannot be written, and then neither is: 0 beside
  // -1e300 must not reach the X field. The last case matters for range checks, since NaN compares
  // false with every limit and would slip past a plain "greater than" test.
  for (const PlanPoint far : {PlanPoint{2e9, 0}, PlanPoint{0, -1e300}, PlanPoint{HUGE_VAL, 1},
                              PlanPoint{1, std::nan("")}}) {
    dragPointTo(editor, Plan::XY, far, 1);
    EXPECT_EQ(savedBlock(), dragged) << far.u << " " << far.v;
    // These are the values of the first move, -3.04 and 8.96 rounded to one place. A refused move
    // leaves them in both the fields and the block, so the drag can go on from there.
    EXPECT_EQ(editor.Form1.LabeledEdit1.Text, "-3,0");
    EXPECT_EQ(editor.Form1.LabeledEdit2.Text, "9,0");
  }
  finishPointDrag(editor);
  const Route route = routeOfEditor(editor);
  EXPECT_TRUE(route.entries[2].placed);
  EXPECT_EQ(route.entries[2].values.x, "-3,0");
}

TEST_F(RouteMapTest, AnEntryTooLargeIsMarkedSoInTheTable) {
  // A 1 with 80 zeros is a well-formed number, so its problem is the size and not the form; the
  // "x" in the second record is the other kind. A point that is not placed has no leg, hence the
  // empty last cell.
  Lines block = test::missionBlock(
      72, {"1", "2", "3"}, "-90",
      {{{"1" + std::string(80, '0'), "20", "30"}, "0"}, {{"x", "0", "12"}, "1"}});
  test::putBlock(editor, block);
  const MapScene scene = mapScene(editor, readMapSettings(editor.Settings));
  ASSERT_EQ(scene.rows.size(), 3u);
  EXPECT_EQ(scene.rows[1].problem, "Not on the map: too large");
  EXPECT_EQ(scene.rows[1].cells[5], "");
  EXPECT_EQ(scene.rows[2].problem, "Not on the map: X is no number");
}

// Each leg within the largest length, their sum beyond it: the total says so
// rather than showing no length at all.
TEST_F(RouteMapTest, ATotalBeyondTheLargestLengthSaysSo) {
  // The legs run from 0 to 900000000 and back again, each 900000000 long. Their sum, 1800000000,
  // is past the largest length of 1000000000, although neither leg is.
  Lines block = test::missionBlock(72, {"0", "0", "0"}, "-90",
                                   {{{"900000000", "0", "0"}, "0"}, {{"0", "0", "0"}, "1"}});
  test::putBlock(editor, block);
  const MapScene scene = mapScene(editor, readMapSettings(editor.Settings));
  ASSERT_EQ(scene.rows.size(), 3u);
  EXPECT_EQ(scene.total, "Total > 1000000000");
}

TEST_F(RouteMapTest, DraggingOnTheXZPlanWritesXAndZ) {
  test::clickEntry(editor, 0);
  ASSERT_TRUE(startPointDrag(editor, 0));
  // On this plan the first coordinate goes to X and the second to Z, while Y and the angle keep
  // their texts. A scale of 40 gives two places, so 7.5 is written as "7,50" and -0.01 as "-0,01".
  dragPointTo(editor, Plan::XZ, {7.5, -0.01}, 40);
  finishPointDrag(editor);
  const Route route = routeOfEditor(editor);
  EXPECT_EQ(route.entries[0].values.x, "7,50");
  EXPECT_EQ(route.entries[0].values.y, "2");
  EXPECT_EQ(route.entries[0].values.z, "-0,01");
  EXPECT_EQ(route.angle, "-90");
}

TEST_F(RouteMapTest, EscapePutsThePointBackAndLeavesNoStep) {
  test::clickEntry(editor, 2);
  const Lines before = savedBlock();
  ASSERT_TRUE(startPointDrag(editor, 2));
  dragPointTo(editor, Plan::XY, {100, 100}, 1);
  // Cancelling puts the lines and the fields back and drops the step that was being recorded, so
  // there is nothing to undo afterwards.
  cancelPointDrag(editor);
  EXPECT_EQ(savedBlock(), before);
  EXPECT_EQ(editor.Form1.LabeledEdit1.Text, "-5,5");
  EXPECT_FALSE(editor.History.canUndo());
  // The fields still write into the same lines afterwards.
  editor.Form1.LabeledEdit1.Text = "1";
  LabeledEdit1KeyUp(editor);
  EXPECT_EQ(routeOfEditor(editor).entries[2].values.x, "1");
}

TEST_F(RouteMapTest, UndoDuringADragEndsItAndTakesItBack) {
  test::clickEntry(editor, 1);
  const Lines before = savedBlock();
  ASSERT_TRUE(startPointDrag(editor, 1));
  dragPointTo(editor, Plan::XY, {1, 2}, 1);
  // The undo closes the running drag as a step and then takes that step back, so the drag is over
  // although the button is still down.
  N7Click(editor);  // Ctrl+Z with the button still held
  EXPECT_EQ(savedBlock(), before);
  EXPECT_FALSE(editor.Drag.active);
  dragPointTo(editor, Plan::XY, {3, 4}, 1);  // the pointer moves on: nothing more is written
  finishPointDrag(editor);
  EXPECT_EQ(savedBlock(), before);
  // A late move that still wrote to the block would be a new edit and cost the user this redo.
  EXPECT_TRUE(editor.History.canRedo());
}

TEST_F(RouteMapTest, ADragEndsWhenAnotherCommandTookTheSelection) {
  test::clickEntry(editor, 3);
  ASSERT_TRUE(startPointDrag(editor, 3));
  dragPointTo(editor, Plan::XY, {41, 61}, 1);
  clearSelection(editor);  // as Save leaves the list
  // The drag learns only at the next move that its entry is no longer selected. It then ends
  // without writing, so (0, 0) never reaches the block, while 41 and 61 from the earlier move stay
  // as a step that can be undone.
  dragPointTo(editor, Plan::XY, {0, 0}, 1);
  EXPECT_FALSE(editor.Drag.active);
  const Route route = routeOfEditor(editor);
  EXPECT_EQ(route.entries[3].values.x, "41,0");
  EXPECT_EQ(route.entries[3].values.y, "61,0");
  EXPECT_TRUE(editor.History.canUndo());
}

TEST_F(RouteMapTest, NoDragWithoutFieldsToTypeInto) {
  EXPECT_FALSE(startPointDrag(editor, -1));  // nothing selected
  Lines block = threeCheckpoints();
  // Entry 1 now belongs to the extra marker. It can be selected, but it has no coordinates for a
  // drag to write.
  block.insert(block.begin() + 3, "PushS 7862");
  test::putBlock(editor, block);
  test::clickEntry(editor, 1);  // the second Start marker's entry
  EXPECT_FALSE(startPointDrag(editor, 1));
}

TEST_F(RouteMapTest, SettingsRoundTripThroughTheSettingsFile) {
  MapSettings settings = readMapSettings(editor.Settings);
  EXPECT_FALSE(settings.plan);
  EXPECT_FALSE(settings.place);
  EXPECT_FALSE(settings.heading.clockwise);
  settings.plan = Plan::YZ;
  // The left edge is negative on purpose: a window may stand partly or wholly left of the main
  // screen, and such a place must survive the round trip.
  settings.place = WindowPlace{-20, 40, 700, 500};
  saveMapSettings(editor, settings);

  // A second editor on the same folder has to read the values back from the file, so nothing that
  // is merely kept in the first editor's memory can make the test pass.
  test::ScriptedUser otherUser;
  Editor restarted{otherUser};
  restarted.Settings.ProgramFolder = folder.path();
  FormCreate(restarted);
  const MapSettings read = readMapSettings(restarted.Settings);
  EXPECT_EQ(read.plan, Plan::YZ);
  ASSERT_TRUE(read.place);
  EXPECT_EQ(read.place->left, -20);
  EXPECT_EQ(read.place->height, 500);
  EXPECT_NE(test::readBytes(folder.file("settings.ini")).find("MapPlan=yz"), std::string::npos);
}

TEST_F(RouteMapTest, TheBackgroundIsChosenAndCalibratedByTwoPointsAndStored) {
  MapSettings settings = readMapSettings(editor.Settings);
  EXPECT_TRUE(settings.imagePath.empty());
  // An empty answer stands for a cancelled file dialog: nothing is chosen and the call returns
  // false.
  user.filesToOpen = {std::nullopt};
  EXPECT_FALSE(chooseBackground(editor, settings));
  const std::string image = folder.file("Карта мира.png");
  user.filesToOpen = {image};
  ASSERT_TRUE(chooseBackground(editor, settings));
  EXPECT_EQ(settings.imagePath, image);
  ASSERT_FALSE(user.dialogs.empty());
  EXPECT_EQ(user.dialogs.back().Filter, "Images (*.png *.jpg *.jpeg)|*.png;*.jpg;*.jpeg");
  EXPECT_EQ(user.dialogs.back().Title, "Background") << "without the button's \"&\" and \"...\"";

  TwoPointCalibration steps;
  steps.begin();
  steps.clicked({100, 50});
  // Text that is no number beeps and leaves the step where it was, so the same clicked point can
  // be confirmed by the next call. That one returns false as well, because one point is not yet a
  // calibration.
  EXPECT_FALSE(confirmReferencePoint(editor, settings, steps, "abc", "1"));
  EXPECT_EQ(user.beeps, 1);
  EXPECT_FALSE(confirmReferencePoint(editor, settings, steps, "0", "1000"));
  steps.clicked({300, 450});
  EXPECT_TRUE(confirmReferencePoint(editor, settings, steps, "400", "200,0"));
  // Pixels 100 and 300 stand for X 0 and 400, which makes 400 / 200 = 2 units per pixel. For Y,
  // pixels 50 and 450 stand for 1000 and 200, so the scale is -800 / 400 = -2 and the offset 1000
  // + 2 * 50 = 1100.
  EXPECT_DOUBLE_EQ(settings.calibration().scaleX(), 2);
  settings.imageOpacity = 35;
  saveMapSettings(editor, settings);

  test::ScriptedUser otherUser;
  Editor restarted{otherUser};
  restarted.Settings.ProgramFolder = folder.path();
  FormCreate(restarted);
  const MapSettings read = readMapSettings(restarted.Settings);
  EXPECT_EQ(read.imagePath, image);
  EXPECT_EQ(read.imageOpacity, 35);
  EXPECT_DOUBLE_EQ(read.calibration().scaleY(), -2);
  EXPECT_DOUBLE_EQ(read.calibration().offsetY(), 1100);

  // Points that share a Y are refused with a warning; the old calibration stays.
  steps.begin();
  steps.clicked({10, 10});
  confirmReferencePoint(editor, settings, steps, "0", "0");
  steps.clicked({20, 20});
  // Both points have Y 0, so no vertical scale can be worked out. The attempt ends there, and the
  // settings keep the scale of 2 from before.
  EXPECT_FALSE(confirmReferencePoint(editor, settings, steps, "5", "0"));
  EXPECT_FALSE(steps.active());
  ASSERT_FALSE(user.shown.empty());
  EXPECT_EQ(user.shown.back().text, "The points share an X or a Y");
  EXPECT_DOUBLE_EQ(settings.calibration().scaleX(), 2);
}

// A calibration is stored with the plan it was given on; one stored without
// a plan, as before plans were stored, was given on X–Y.
TEST_F(RouteMapTest, ACalibrationKeepsThePlanItWasGivenOn) {
  MapSettings settings = readMapSettings(editor.Settings);
  settings.plan = Plan::XZ;
  TwoPointCalibration steps;
  steps.begin();
  steps.clicked({100, 50});
  ASSERT_FALSE(confirmReferencePoint(editor, settings, steps, "0", "1000"));
  steps.clicked({300, 450});
  ASSERT_TRUE(confirmReferencePoint(editor, settings, steps, "400", "200"));
  EXPECT_EQ(settings.referencesPlan, Plan::XZ);
  // There is no call of saveMapSettings in this test, so confirming the second point must itself
  // write the calibration to the file.
  EXPECT_NE(test::readBytes(folder.file("settings.ini")).find("MapImageReferences=xz;0;1000;"),
            std::string::npos);
  // The stored text is the plan, then world and pixel coordinates of the first point, then those
  // of the second. An unknown plan such as "zz" discards the references altogether, and the plan
  // stays at X–Y.
  const struct {
    std::string stored;
    Plan plan;
    bool read;
  } cases[] = {
      {"xz;0;1000;100;50;400;200;300;450", Plan::XZ, true},
      {"yz;0;1000;100;50;400;200;300;450", Plan::YZ, true},
      {"0;1000;100;50;400;200;300;450", Plan::XY, true},
      {"zz;0;1000;100;50;400;200;300;450", Plan::XY, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    editor.Settings.SettingsList.setValue("MapImageReferences", c.stored);
    const MapSettings read = readMapSettings(editor.Settings);
    EXPECT_EQ(read.referencesPlan, c.plan);
    ASSERT_EQ(read.references.has_value(), c.read);
    if (c.read) {
      EXPECT_DOUBLE_EQ(read.references->second.world.v, 200);
    }
  }
}

TEST_F(RouteMapTest, HeadingAndPlaceSettingsAreReadOnlyWhenWellFormed) {
  struct Case {
    std::string lines;
    double zero;
    bool clockwise, place;
  };
  // The window's place counts as a whole: a width of 0 or a top of "x" drops all four values. A
  // heading that is no number reads as 0. "TRUE" is accepted in capitals, but "xZ" is not taken
  // for a plan, so the plan stays unset in each case.
  const Case cases[] = {
      {"MapHeadingZero=-90\r\nMapHeadingClockwise=TRUE\r\nRouteCloseDistance=2,5\r\n", -90, true,
       false},
      {"MapHeadingZero=12,5\r\nMapLeft=1\r\nMapTop=2\r\nMapWidth=3\r\nMapHeight=4\r\n", 12.5, false,
       true},
      {"MapHeadingZero=east\r\nMapLeft=1\r\nMapTop=2\r\nMapWidth=0\r\nMapHeight=4\r\n", 0, false,
       false},
      {"MapLeft=1\r\nMapTop=x\r\nMapWidth=3\r\nMapHeight=4\r\nMapPlan=xZ\r\n", 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    // The file has to be written before the editor below starts; the fixture's own editor started
    // up before this text existed.
    folder.writeSettings("Language=English.ini\r\n" + c.lines);
    test::ScriptedUser otherUser;
    Editor restarted{otherUser};
    restarted.Settings.ProgramFolder = folder.path();
    FormCreate(restarted);
    const MapSettings read = readMapSettings(restarted.Settings);
    EXPECT_DOUBLE_EQ(read.heading.zeroDegrees, c.zero);
    EXPECT_EQ(read.heading.clockwise, c.clockwise);
    EXPECT_EQ(read.place.has_value(), c.place);
    EXPECT_FALSE(read.plan);
  }
}

}  // namespace
}  // namespace pennaril

namespace pennaril {
namespace {

TEST_F(RouteMapTest, RouteLimitsComeFromTheSettingsWhenPositiveNumbers) {
  folder.writeSettings(
      "Language=English.ini\r\nRouteCloseDistance=2,5\r\nRouteLongLegFactor=-3\r\n"
      "RouteHeightStep=x\r\nMapImageOpacity=250\r\n");
  test::ScriptedUser otherUser;
  Editor restarted{otherUser};
  restarted.Settings.ProgramFolder = folder.path();
  FormCreate(restarted);
  const MapSettings read = readMapSettings(restarted.Settings);
  // Only the first limit is a positive number, and it is used. The -3 and the "x" fall back to the
  // built-in defaults one by one, without spoiling the good value, and an opacity of 250 is read
  // as 100.
  EXPECT_DOUBLE_EQ(read.limits.closeDistance, 2.5);
  EXPECT_DOUBLE_EQ(read.limits.longLegFactor, RouteCheckLimits{}.longLegFactor);
  EXPECT_DOUBLE_EQ(read.limits.heightStep, RouteCheckLimits{}.heightStep);
  EXPECT_EQ(read.imageOpacity, 100);
}

}  // namespace
}  // namespace pennaril

namespace pennaril {
namespace {

TEST_F(RouteMapTest, TheSceneHoldsWhatAMapWindowShows) {
  test::clickEntry(editor, 2);
  MapSettings settings;
  settings.limits.heightStep = 1000;
  // The legs are about 34, 31 and 79 long, so each checkpoint gets a warning about closeness while
  // Start, which has no leg, gets none.
  settings.limits.closeDistance = 100;  // every leg of the block is shorter
  const MapScene scene = mapScene(editor, settings);
  EXPECT_EQ(scene.selected, 2);
  EXPECT_EQ(scene.captions, editor.Form1.ListBox1.Items);
  // The settings name no plan, so the scene picks the one on which the entries spread widest.
  EXPECT_EQ(scene.plan, widestPlan(scene.route.entries));
  EXPECT_EQ(scene.finish, "Finish");
  ASSERT_EQ(scene.rows.size(), 4u);
  EXPECT_EQ(scene.warningsOf(2), scene.rows[2].warnings);
  EXPECT_FALSE(scene.warningsOf(2).empty());
  EXPECT_TRUE(scene.warningsOf(0).empty());
  // There are four rows, so 9 is no entry. The answer is an empty text, not a read past the end.
  EXPECT_TRUE(scene.warningsOf(9).empty());
  EXPECT_TRUE(scene.total.starts_with("Total "));
  N4Click(editor);
  EXPECT_TRUE(mapScene(editor, settings).total.empty());
}

}  // namespace
}  // namespace pennaril

namespace pennaril {
namespace {

// Switching missions with a change to settle: the box shows the next mission
// while the question waits; the map still shows the block it draws, by name.
TEST_F(RouteMapTest, TheMissionNameIsOfTheBlockShownWhileTheBoxShowsAnother) {
  const std::string shown = missionNameOfLabel(editor.Document.MissionLabel);
  ASSERT_FALSE(shown.empty());
  for (const std::string_view other : {kMissionNames.front(), kMissionNames.back()}) {
    // When this name is the one shown, the box would agree with the block and the check would tell
    // nothing. Trying the first and the last name leaves another one to compare with.
    if (other == shown) continue;
    editor.Form1.ComboBox3.Text = std::string(other);
    EXPECT_EQ(mapScene(editor, readMapSettings(editor.Settings)).missionName, shown);
  }
}

}  // namespace
}  // namespace pennaril

namespace pennaril {
namespace {

// A click while calibrating fills the fields with the clicked entry's own
// coordinates on the plan shown, or with the point's where no placed entry was hit.
TEST(MapCalibrationFields, TakeTheClickedEntryOrThePoint) {
  Route route;
  route.entries.push_back(routeEntry(0, "", true, {"10", "20", "30"}));
  route.entries.push_back(routeEntry(1, "1", false, {"-156,46", "23,31", "68,75"}));
  route.entries.push_back(routeEntry(2, "2", false, {"x", "0", "0"}));
  struct Case {
    Plan plan;
    std::optional<int> entry;
    std::pair<std::string, std::string> fields;
  };
  // Values are rounded to the scale's one decimal place: -156,46 gives "-156,5" and 68,75 gives
  // "68,8". On Y–Z the fields take Y and Z in that order. The clicked point 7.26, -1.24 is used
  // only where there is no placed entry.
  const Case cases[] = {
      {Plan::XY, 1, {"-156,5", "23,3"}},  // one place at a scale of one pixel per unit
      {Plan::XZ, 1, {"-156,5", "68,8"}},
      {Plan::YZ, 0, {"20,0", "30,0"}},
      {Plan::XY, 2, {"7,3", "-1,2"}},  // not placed: the point's own coordinates
      {Plan::XY, std::nullopt, {"7,3", "-1,2"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(calibrationFieldTexts(route, c.plan, {7.26, -1.24}, c.entry, 1), c.fields)
        << planName(c.plan) << " entry " << c.entry.value_or(-1);
  }
}

TEST(MapCalibrationFields, ThePromptFollowsTheSteps) {
  MapTexts texts;
  texts.CalibrateFirst = "first";
  texts.CalibrateSecond = "second";
  texts.CalibrateValues = "values";
  TwoPointCalibration steps;
  steps.begin();
  EXPECT_EQ(calibrationPrompt(steps, texts), "first");
  steps.clicked({1, 1});
  EXPECT_EQ(calibrationPrompt(steps, texts), "values");
  // Confirming the first point yields no calibration yet and moves on to the second, so the prompt
  // goes from "values" to "second" and not back to "first".
  ASSERT_FALSE(steps.confirm({0, 0}));
  EXPECT_EQ(calibrationPrompt(steps, texts), "second");
  steps.clicked({5, 9});
  EXPECT_EQ(calibrationPrompt(steps, texts), "values");
}

}  // namespace
}  // namespace pennaril

/*
 * Drives the editor's route commands on hand-made mission blocks and compares the resulting lines,
 * captions, selection and edit fields with expected ones from the same block builder. A case puts
 * a block in place, which also restarts the undo history, may click a list entry, runs a command
 * and checks the outcome. Two helpers carry the shared checks: a successful command is one undo
 * step that redo restores, and a refused one leaves block, list, selection and history as they
 * were. Both need a history that was started after the last change.
 */
#include "editor/route_commands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "editor/checkpoint_selection.h"
#include "editor/main_window.h"
#include "editor/route_clipboard.h"
#include "editor/settings_and_languages.h"
#include "program_folder.h"
#include "script/block_room.h"
#include "script/checkpoint_table.h"
#include "script/checkpoint_values.h"
#include "script/line_tags.h"
#include "script/route_records.h"
#include "script/script_layout.h"
#include "text/errors.h"

namespace pennaril {
namespace {

using test::linesOf;
using test::missionBlock;
using test::Point;
using test::Record;
using Lines = std::vector<std::string>;

// Records numbered `numbers` in block order at the points given.
std::vector<Record> records(const std::vector<Point>& points,
                            const std::vector<std::string>& numbers) {
  // The loop runs over the points and indexes numbers alongside, so numbers needs at least as many
  // elements as points.
  std::vector<Record> result;
  for (std::size_t k = 0; k < points.size(); ++k) result.push_back({points[k], numbers[k]});
  return result;
}

// The same points numbered 0, 1, 2 ... as the route's commands leave them.
std::vector<Record> inOrder(const std::vector<Point>& points) {
  // Numbers count from zero although the list counts from one: the record numbered 0 is shown as
  // "Checkpoint 1".
  std::vector<std::string> numbers;
  for (std::size_t k = 0; k < points.size(); ++k) numbers.push_back(std::to_string(k));
  return records(points, numbers);
}

// Its X has the same text as the X of kPoints[1], so a search for the line "PushF 10" from the top
// of a block meets the Start first.
const Point kStart{"10", "20", "30"};
// Numbered with gaps and out of order, as a script edited by hand may be.
const std::vector<Point> kPoints = {
    {"0", "0", "0"}, {"10", "3,10", "-20"}, {"-156,46", "5", "7"}, {"48,39", "5", "12,50"}};
// After an insert, a move or a reversal these must read 0, 1, 2 and so on; the gaps make a
// forgotten renumbering visible.
const std::vector<std::string> kNumbers = {"0", "5", "2", "7"};

// Gives each test its own editor with a scripted user and a program folder. Members are built from
// top to bottom, so the folder and the user exist before the editor that is handed the user, and
// they are destroyed after it.
class RouteCommandsTest : public testing::Test {
 protected:
  // The folder is set before FormCreate runs, and the history is enabled before the first setBlock
  // starts it. The label is the one that the refusal messages quote.
  RouteCommandsTest() {
    editor.Settings.ProgramFolder = folder.path();
    FormCreate(editor);
    editor.History.setEnabled(true);
    editor.Document.MissionLabel = ":Label3375";
  }

  // Starting the history after the block is in place makes this block the state that undo returns
  // to, so canUndo() is false until a command succeeds. Both expect helpers depend on that.
  void setBlock(const Lines& lines) {
    test::putBlock(editor, lines);
    editor.History.start(editor);
  }
  // The block number 75 is fixed here; a test that needs another mission builds its block itself
  // and calls setBlock.
  void setRoute(const std::vector<Point>& points, const std::vector<std::string>& numbers,
                const Point& start = kStart, const std::string& angle = "90") {
    setBlock(missionBlock(75, start, angle, records(points, numbers)));
  }

  // The editor marks the value lines of the selected entry, as in "PushF_x 54,04". Expected blocks
  // hold plain lines, so the tags are taken off before comparing.
  Lines block() const { return linesOf(withoutTags(editor.Document.BlockLines)); }
  const Lines& captions() const { return editor.Form1.ListBox1.Items; }
  Lines fields() const {
    return {editor.Form1.LabeledEdit1.Text, editor.Form1.LabeledEdit2.Text,
            editor.Form1.LabeledEdit3.Text};
  }

  // The command changed the block as expected, in one undo step, and Redo
  // brings the change back.
  void expectOneStep(const Lines& before, const Lines& after) {
    // The history must have been started at `before`. One undo has to lead back there with nothing
    // left to undo, so a command that recorded two steps fails at that point. The closing redo
    // leaves the editor with the change applied, and later lines of a test may build on it.
    EXPECT_EQ(block(), after);
    const Lines captionsAfter = captions();
    ASSERT_TRUE(editor.History.canUndo());
    editor.History.undo(editor);
    EXPECT_EQ(block(), before);
    EXPECT_FALSE(editor.History.canUndo()) << "more than one step";
    editor.History.redo(editor);
    EXPECT_EQ(block(), after);
    EXPECT_EQ(captions(), captionsAfter);
  }

  // The command is refused with `message` and changes nothing.
  template <typename Error, typename Command>
  void expectRefused(Command command, const std::string& message) {
    // The raw lines are kept, tags included, so a refused command may not even shift the marks of
    // the selected entry.
    const Lines before = linesOf(editor.Document.BlockLines);
    const Lines captionsBefore = captions();
    const int selected = editor.Form1.ListBox1.ItemIndex;
    // Only Error and types derived from it are caught; another exception leaves the helper and
    // fails the test. The last check wants an empty history, so after a successful command the
    // caller has to restart it before coming here.
    try {
      command();
      ADD_FAILURE() << "not refused: " << message;
    } catch (const Error& error) {
      EXPECT_EQ(error.what(), message);
    }
    EXPECT_EQ(linesOf(editor.Document.BlockLines), before);
    EXPECT_EQ(captions(), captionsBefore);
    EXPECT_EQ(editor.Form1.ListBox1.ItemIndex, selected);
    EXPECT_FALSE(editor.History.canUndo());
  }

  test::ProgramFolder folder;
  test::ScriptedUser user;
  Editor editor{user};
  // The default heading rule: 0 points up and angles grow counter-clockwise, so 90 points left.
  RouteView xy{Plan::XY, {}};
};

// List index 0 is the Start, so inserting after 3 means between kPoints[2] and kPoints[3]. The
// exact middle of X, -54,035, is rounded to two decimals away from zero and gives -54,04. The
// numbers 0, 5, 2, 7 become 0 to 4, and the selection moves from entry 3 to the new entry 4.
TEST_F(RouteCommandsTest, InsertBetweenTwoIsTheirExactMidpointAndTheRouteIsNumberedInListOrder) {
  setRoute(kPoints, kNumbers);
  test::clickEntry(editor, 3);
  const Lines before = block();
  insertCheckpoint(editor, 3, xy);
  // -156,46 and 48,39 meet at -54,035; 7 and 12,50 at 9,75.
  const Lines expected = missionBlock(
      75, kStart, "90",
      inOrder({kPoints[0], kPoints[1], kPoints[2], {"-54,04", "5", "9,75"}, kPoints[3]}));
  EXPECT_EQ(captions(), (Lines{"Start", "Checkpoint 1", "Checkpoint 2", "Checkpoint 3",
                               "Checkpoint 4", "Checkpoint 5"}));
  EXPECT_EQ(editor.Form1.ListBox1.ItemIndex, 4);
  EXPECT_EQ(fields(), (Lines{"-54,04", "5", "9,75"}));
  // A minus stands on a NegF line of its own, so the marked line holds 54,04 without a sign.
  EXPECT_NE(editor.Document.BlockLines.find("PushF_x 54,04"), -1) << "typing goes into it";
  expectOneStep(before, expected);
}

// After the Start the point is halfway to checkpoint 1: (10; 20; 30) and (0; 0; 0) give (5; 10;
// 15). After the last one the final leg is repeated: X 48,39 + 204,85 = 253,24 and Z 12,50 + 5,50
// = 18. With a Start alone the point lies 10 units along its heading: 45 degrees on the Y-Z plan
// moves 7,07 along both axes, so Y is 20 - 7,07 = 12,93 and Z is 30 + 7,07 = 37,07.
TEST_F(RouteCommandsTest, InsertFollowsTheLegsAtEitherEndAndTheStartsHeadingAlone) {
  const struct {
    const char* what;
    std::vector<Point> points;
    std::string angle;
    int after;
    GivenPoint given;
    RouteView view;
    Point inserted;
  } cases[] = {
      {"after the Start", kPoints, "90", 0, {}, xy, {"5", "10", "15"}},
      // The last leg, from (-156,46; 5; 7) to (48,39; 5; 12,50), once more.
      {"after the last", kPoints, "90", 4, {}, xy, {"253,24", "5", "18"}},
      {"given values take the computed ones' place",
       kPoints,
       "90",
       4,
       {"-1", std::nullopt, "2,50"},
       xy,
       {"-1", "5", "2,50"}},
      // Angle 90 points left when 0 points up and angles turn counter-clockwise;
      // the height keeps the Start's text.
      {"only the Start", {}, "90", 0, {}, xy, {"0", "20", "30"}},
      {"only the Start, clockwise", {}, "90", 0, {}, {Plan::XY, {0, true}}, {"20", "20", "30"}},
      {"only the Start, zero to the right",
       {},
       "90",
       0,
       {},
       {Plan::XY, {-90, false}},
       {"10", "30", "30"}},
      {"only the Start on the X-Z plan", {}, "90", 0, {}, {Plan::XZ, {}}, {"0", "20", "30"}},
      {"only the Start at 45 degrees on the Y-Z plan",
       {},
       "45",
       0,
       {},
       {Plan::YZ, {0, false}},
       {"10", "12,93", "37,07"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<Point> points = c.points;
    // The records all start out numbered 0, so the expected 0, 1, 2 can only come from the
    // command's renumbering.
    setRoute(points, std::vector<std::string>(points.size(), "0"), kStart, c.angle);
    insertCheckpoint(editor, c.after, c.view, c.given);
    // Checkpoint `after` has index after - 1 among the points, so the new one goes in at index
    // `after`; in the list, where the Start takes index 0, it is entry after + 1.
    points.insert(points.begin() + c.after, c.inserted);
    EXPECT_EQ(block(), missionBlock(75, kStart, c.angle, inOrder(points)));
    EXPECT_EQ(editor.Form1.ListBox1.ItemIndex, c.after + 1);
  }
}

// The height depends on how far along the leg the place lies, not on its distance from it. From
// (0; 0) to (10; 0), X 2,5 is a quarter of the way whatever Y is, and a quarter of the drop from 0
// to -20 gives Z -5.
TEST_F(RouteCommandsTest, InsertAtAPlaceTakesTheHeightFromAlongTheLeg) {
  const std::vector<Point> points = {{"0", "0", "0"}, {"10", "0", "-20"}, {"10", "8", "12,50"}};
  setRoute(points, {"0", "1", "2"});
  insertCheckpointAt(editor, 1, xy, "2,5", "7");  // a quarter along the leg, as seen on the plan
  EXPECT_EQ(block(), missionBlock(75, kStart, "90",
                                  inOrder({points[0], {"2,5", "7", "-5"}, points[1], points[2]})));
  EXPECT_EQ(editor.Form1.ListBox1.ItemIndex, 2);

  setRoute(points, {"0", "1", "2"});
  insertCheckpointAt(editor, 3, xy, "-4", "99");  // after the last: its own height, as written
  EXPECT_EQ(block(),
            missionBlock(75, kStart, "90",
                         inOrder({points[0], points[1], points[2], {"-4", "99", "12,50"}})));

  setRoute(points, {"0", "1", "2"});
  // X 40 is four times the leg's length, which carried on would give Z -80. The position is held
  // at the leg's end instead, so Z is -20; index 1 is the new checkpoint.
  insertCheckpointAt(editor, 1, xy, "40", "0");  // beyond the leg's end: the end's height
  EXPECT_EQ(readMissionValues(withoutTags(editor.Document.BlockLines)).checkpoints[1].at.z, "-20");
}

TEST_F(RouteCommandsTest, RefusedCommandsNameWhatStopsThemAndChangeNothing) {
  std::vector<Point> points = kPoints;
  points[1].y = "abc";
  setRoute(points, kNumbers);
  test::clickEntry(editor, 4);
  expectRefused<RouteValueError>([&] { insertCheckpoint(editor, 1, xy); },
                                 "The Y value of checkpoint 2, \"abc\", is no number; nothing "
                                 "was changed");
  expectRefused<RouteValueError>(
      [&] {
        transformRoute(editor, {Decimal::fromInteger(2), {}, {}}, xy);
      },
      "The Y value of checkpoint 2, \"abc\", is no number; nothing was changed");
  expectRefused<RouteValueError>([&] { insertCheckpointAt(editor, 0, xy, "1,", "2"); },
                                 "The X value of the place, \"1,\", is no number with a decimal "
                                 "comma; nothing was changed");
  // Checkpoint 2 still holds "abc", yet the message is about the scale, so the scale is judged
  // before the route's values.
  expectRefused<EditorError>(
      [&] {
        transformRoute(editor, {Decimal::fromInteger(0), {}, {}}, xy);
      },
      "The scale must be larger than 0; nothing was changed");
  // The message counts within the pasted list and does not mention the route's own checkpoint 2
  // with its "abc".
  expectRefused<RouteValueError>(
      [&] {
        pasteCheckpoints(editor, 1, {{"1", "x", "3"}});
      },
      "The Y value of pasted checkpoint 1, \"x\", is no number with a decimal comma; nothing was "
      "changed");
  expectRefused<EditorError>([&] { moveCheckpoint(editor, 5, 1); },
                             "There is no checkpoint 5; the mission has 4 checkpoints");
  // What a command does not compute with may be no number.
  insertCheckpoint(editor, 3, xy);
  EXPECT_EQ(editor.Form1.ListBox1.ItemIndex, 4);
  // The insert above succeeded and left an undo step. A new route restarts the history; without
  // that the next refusal check would fail on canUndo().
  setRoute({{"0", "0", "0"}}, {"0"}, kStart, "up");
  expectRefused<RouteValueError>(
      [&] {
        // The scale is 1 and the points are numbers, but a turn also has to change the Start's
        // angle, and "up" cannot be added to.
        transformRoute(editor, {Decimal::fromInteger(1), Decimal::fromInteger(10), {}}, xy);
      },
      "The angle of the Start, \"up\", is no number; nothing was changed");
  aimStart(editor, xy);  // the angle it replaces need not be a number
  EXPECT_EQ(angleText(editor.Document.BlockLines), "153");
}

TEST_F(RouteCommandsTest, BlocksTheRouteCannotBeEditedInAreRefused) {
  Lines twoMarkers = missionBlock(75, kStart, "90", inOrder(kPoints));
  // Index 6 lies within the first 10 lines, the stretch in which Start markers are counted.
  twoMarkers.insert(twoMarkers.begin() + 6, "PushS 7862");
  setBlock(twoMarkers);
  expectRefused<EditorError>([&] { reverseRoute(editor); },
                             "The mission block \":Label3375\" has 2 Start markers (\"PushS "
                             "7862\") in its first 10 lines, not one; its route cannot be edited "
                             "as a whole");

  Lines uncounted = missionBlock(75, kStart, "90", {});
  // With no records the count line and its marker follow the Start directly, at indexes 12 and 13;
  // records would stand before them.
  uncounted.erase(uncounted.begin() + 12, uncounted.begin() + 14);  // the count line and marker
  setBlock(uncounted);
  expectRefused<MissingLineError>(
      [&] {
        insertCheckpoint(editor, 0, xy, {"1", "2", "3"});
      },
      "The mission \"Docking\" has no count marker line \"PushS 7861\" in its block.");

  Lines unended = missionBlock(75, kStart, "90", inOrder(kPoints));
  unended.erase(unended.begin() + 21);  // the first record's "ArrayImplode"
  unended.erase(unended.begin() + 19);  // and its "LocalVar": the next record's end is too far
  setBlock(unended);
  expectRefused<RecordLayoutError>([&] { moveCheckpoint(editor, 1, 2); },
                                   "The checkpoint record at line 13 does not end with "
                                   "\"ArrayImplode\" within 13 lines; the route was not changed");
}

TEST_F(RouteCommandsTest, InsertAndPasteKeepTheEndLineWithinItsSearch) {
  const int emptyBlockLines = static_cast<int>(missionBlock(75, kStart, "90", {}).size());
  // Fills the block with ten-line records until one record of the longest kind still fits; the + 1
  // counts the label line itself. The division drops at most 9 lines and the insert below takes at
  // least 10, so afterwards less than one longest record is free and the room is 0.
  const int most = (kEndSearchLines + 1 - emptyBlockLines - kLongestRecordLines) / 10;
  setBlock(missionBlock(75, kStart, "90", test::numberedRecords(most)));
  insertCheckpoint(editor, 1, xy);  // the last one that fits
  // Drops the undo step of the insert that fitted, since expectRefused demands an empty history.
  editor.History.start(editor);
  expectRefused<BlockRoomError>([&] { insertCheckpoint(editor, 1, xy); },
                                "The mission block \":Label3375\" has room for 0 more "
                                "checkpoints, not 1: its end line must stay within the 10000 "
                                "lines after its label line");
  editor.History.start(editor);
  expectRefused<BlockRoomError>(
      [&] {
        pasteCheckpoints(editor, 2, {{"1", "2", "3"}, {"4", "5", "6"}});
      },
      "The mission block \":Label3375\" has room for 0 more checkpoints, not 2: its end line "
      "must stay within the 10000 lines after its label line");
}

// The selection follows the checkpoint, not the list index. Moving 4 to 2 gives the old
// checkpoints in the order 1, 4, 2, 3, and the selected entry goes from 4 to 2 with its values.
TEST_F(RouteCommandsTest, MoveTakesTheSelectionAlongAndNumbersTheRoute) {
  setRoute(kPoints, kNumbers);
  test::clickEntry(editor, 4);
  const Lines before = block();
  moveCheckpoint(editor, 4, 2);
  EXPECT_EQ(editor.Form1.ListBox1.ItemIndex, 2);
  EXPECT_EQ(fields(), (Lines{"48,39", "5", "12,50"}));
  expectOneStep(before, missionBlock(75, kStart, "90",
                                     inOrder({kPoints[0], kPoints[3], kPoints[1], kPoints[2]})));

  // Another entry selected keeps its checkpoint.
  setRoute(kPoints, kNumbers);
  test::clickEntry(editor, 2);
  // The target is the place in the finished route: 4 is the last of four. Taking checkpoint 1 out
  // moves the others up, so the selected entry 2 becomes 1 and its fields stay the same.
  moveCheckpoint(editor, 1, 4);
  EXPECT_EQ(block(), missionBlock(75, kStart, "90",
                                  inOrder({kPoints[1], kPoints[2], kPoints[3], kPoints[0]})));
  EXPECT_EQ(editor.Form1.ListBox1.ItemIndex, 1);
  EXPECT_EQ(fields(), (Lines{"10", "3,10", "-20"}));
}

// Records trade places while a foreign line keeps its own: "PushS 9999" stays between the second
// and third record, which are kPoints[2] and kPoints[1] after the reversal.
TEST_F(RouteCommandsTest, ReverseKeepsTheStartAndTheLinesBetweenRecordsInTheirPlaces) {
  Lines lines = missionBlock(75, kStart, "90", records(kPoints, kNumbers));
  // A line of the script's own between the second and third record.
  const auto third = std::find(lines.begin(), lines.end(), "PushF 156,46");
  lines.insert(third, "PushS 9999");
  setBlock(lines);
  test::clickEntry(editor, 1);
  const Lines before = block();
  reverseRoute(editor);
  Lines expected =
      missionBlock(75, kStart, "90", inOrder({kPoints[3], kPoints[2], kPoints[1], kPoints[0]}));
  // The search for "PushF 10" begins at the second record, because from the top it would stop at
  // the Start's X, which is 10 too.
  const auto slot = std::find(std::find(expected.begin(), expected.end(), "PushF 156,46"),
                              expected.end(), "PushF 10");
  expected.insert(slot, "PushS 9999");
  EXPECT_EQ(editor.Form1.ListBox1.ItemIndex, 4) << "the selection goes with its checkpoint";
  EXPECT_EQ(fields(), (Lines{"0", "0", "0"}));
  expectOneStep(before, expected);
}

// Points turn counter-clockwise about the Start under either heading rule: (0; 0) is (-10; -20)
// from the Start, a quarter turn makes that (20; -10), and the result is (30; 10). The rule
// affects the Start's angle alone, 90 becoming 180 or, clockwise, 0. Scaling includes the height:
// 30 + 1,5 * (-7,10 - 30) = -25,65.
TEST_F(RouteCommandsTest, TransformMovesRotatesAndScalesAboutTheStart) {
  const std::vector<Point> points = {{"0", "0", "5"}, {"20", "20", "-7,10"}};
  const auto at = [](long long value) { return Decimal::fromInteger(value); };
  // The result is dereferenced at once, so a text given here must be a readable number with a
  // decimal comma.
  const auto number = [](const char* text) { return *Decimal::read(text); };
  const struct {
    const char* what;
    RouteTransform transform;
    RouteView view;
    Point start;
    std::string angle;
    std::vector<Point> moved;
  } cases[] = {
      // The axis that does not move keeps its text: "-7,10" stays.
      {"moved",
       {at(1), {}, {number("150,5"), at(0), at(20)}},
       xy,
       {"160,5", "20", "50"},
       "90",
       {{"150,5", "0", "25"}, {"170,5", "20", "12,9"}}},
      {"a quarter turn",
       {at(1), at(90), {}},
       xy,
       kStart,
       "180",
       {{"30", "10", "5"}, {"10", "30", "-7,10"}}},
      {"a quarter turn, angles clockwise",
       {at(1), at(90), {}},
       {Plan::XY, {0, true}},
       kStart,
       "0",
       {{"30", "10", "5"}, {"10", "30", "-7,10"}}},
      {"a quarter turn back on the X-Z plan",
       {at(1), at(-90), {}},
       {Plan::XZ, {}},
       kStart,
       "0",
       {{"-15", "0", "40"}, {"-27,1", "20", "20"}}},
      {"an eighth of a turn",
       {at(1), at(45), {}},
       xy,
       kStart,
       "135",
       {{"17,07", "-1,21", "5"}, {"17,07", "27,07", "-7,10"}}},
      {"scaled by one and a half",
       {number("1,5"), {}, {}},
       xy,
       kStart,
       "90",
       {{"-5", "-10", "-7,5"}, {"25", "20", "-25,65"}}},
      {"a whole turn is none", {at(1), at(360), {}}, xy, kStart, "90", points},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    setRoute(points, {"0", "1"});
    transformRoute(editor, c.transform, c.view);
    EXPECT_EQ(block(), missionBlock(75, c.start, c.angle, inOrder(c.moved)));
  }

  // Records out of order keep their numbers; the selected entry shows its new values.
  setRoute(points, {"7", "3"});
  test::clickEntry(editor, 2);
  const Lines before = block();
  transformRoute(editor, {at(1), at(90), {}}, xy);
  EXPECT_EQ(editor.Form1.ListBox1.ItemIndex, 2);
  EXPECT_EQ(fields(), (Lines{"10", "30", "-7,10"}));
  expectOneStep(before,
                missionBlock(75, kStart, "180",
                             records({{"30", "10", "5"}, {"10", "30", "-7,10"}}, {"7", "3"})));
}

// The angle is written in whole degrees, so the heading may miss checkpoint 1 by up to half a
// degree. The test turns the written angle back into a direction and measures that miss.
TEST_F(RouteCommandsTest, AimTheStartPointsItsHeadingAtCheckpointOne) {
  for (const HeadingRule rule : {HeadingRule{0, false}, HeadingRule{0, true},
                                 HeadingRule{90, false}, HeadingRule{-30, true}}) {
    for (const Point& first : {Point{"0", "0", "0"}, Point{"10", "50", "0"},
                               Point{"-40", "20", "1"}, Point{"10,5", "-3", "0"}}) {
      setRoute({first}, {"0"}, kStart, "7");
      aimStart(editor, {Plan::XY, rule});
      const std::string angle = angleText(editor.Document.BlockLines);
      const double degrees = std::stod(angle);
      EXPECT_GT(degrees, -180);
      EXPECT_LE(degrees, 180);
      EXPECT_EQ(angle, std::to_string(static_cast<long long>(degrees))) << "whole degrees";
      // Comparing directions instead of angles avoids the jump at 180 and serves the four rules
      // alike. The 10 and 20 are the X and Y of kStart. The cosine is divided by the distance
      // alone, which takes the heading to have length one.
      const PlanPoint heading = headingDirection(degrees, rule);
      const double toU = Decimal::read(first.x)->toDouble() - 10;
      const double toV = Decimal::read(first.y)->toDouble() - 20;
      const double cosine = (heading.u * toU + heading.v * toV) / std::hypot(toU, toV);
      // Rounding can push the cosine of an exact hit slightly past 1, where acos gives NaN; the
      // clamp keeps it in range.
      const double off = std::acos(std::clamp(cosine, -1.0, 1.0));
      EXPECT_LE(off * 180 / std::numbers::pi, 0.5 + 1e-9) << first.x << " " << first.y;
    }
  }
  setRoute({{"0", "0", "0"}}, {"0"});
  const Lines before = block();
  aimStart(editor, xy);
  // The way from (10; 20) to (0; 0) is (-10; -20), at -116,57 degrees by atan2. Up is at 90, so
  // the turn from up is -206,57, which is 153,43 after adding 360, and 153 in whole degrees.
  EXPECT_EQ(block()[8], "PushF 153") << "atan2(-20, -10) turned from up";
  expectOneStep(before, missionBlock(75, kStart, "153", inOrder({{"0", "0", "0"}})));
  EXPECT_EQ(block()[9], "PushS 7871");
  aimStart(editor, {Plan::XY, {0, true}});
  EXPECT_EQ(block()[8], "PushF 153");
  EXPECT_EQ(block()[9], "NegF");

  setRoute({}, {});
  expectRefused<EditorError>([&] { aimStart(editor, xy); },
                             "The mission has no checkpoint 1 to aim the Start at; nothing was "
                             "changed");
  // Only Z differs from the Start, and the X–Y plan leaves Z out, so the way to checkpoint 1 has
  // length zero there.
  setRoute({{"10", "20", "99"}}, {"0"});
  expectRefused<EditorError>([&] { aimStart(editor, xy); },
                             "Checkpoint 1 stands on the Start on the X–Y plan, so there is no "
                             "direction to aim at; nothing was changed");
}

// Values are compared as text, so "-1,50" and "3,10" have to keep their trailing zeros through
// both clipboard forms.
TEST_F(RouteCommandsTest, ACopiedRouteReadsBackFromEitherClipboardFormAndPastesInAnotherMission) {
  setRoute(kPoints, kNumbers, {"-1,50", "2", "3"}, "-45");
  const RouteCopy copied = copyRoute(editor);
  const std::string json = routeCopyJson(editor, copied);
  EXPECT_NE(json.find("\"mission\": \"Docking\""), std::string::npos) << json;
  // Both forms go to the same reader, which has to tell JSON from a table by the text alone.
  for (const std::string& text : {json, routeCopyTable(copied)}) {
    const RouteCopy read = routeCopyFromText(text);
    ASSERT_TRUE(read.start);
    EXPECT_EQ(read.start->x, "-1,50");
    EXPECT_EQ(read.angle, "-45");
    ASSERT_EQ(read.checkpoints.size(), kPoints.size());
    for (std::size_t k = 0; k < kPoints.size(); ++k) {
      EXPECT_EQ(read.checkpoints[k].x, kPoints[k].x);
      EXPECT_EQ(read.checkpoints[k].y, kPoints[k].y);
      EXPECT_EQ(read.checkpoints[k].z, kPoints[k].z);
    }
  }

  // Into another mission: its Start and checkpoints become the copy's.
  editor.Document.MissionLabel = ":Label3377";
  setBlock(missionBlock(77, kStart, "90", inOrder({{"1", "1", "1"}})));
  const Lines before = block();
  pasteRoute(editor, routeCopyFromText(json));
  expectOneStep(before, missionBlock(77, {"-1,50", "2", "3"}, "-45", inOrder(kPoints)));

  // One checkpoint copied holds no Start; pasted after checkpoint 1.
  const RouteCopy one = copyEntry(editor, 3);
  EXPECT_FALSE(one.start);
  const RouteCopy oneRead = routeCopyFromText(routeCopyJson(editor, one));
  EXPECT_FALSE(oneRead.start);
  pasteCheckpoints(editor, 1, oneRead.checkpoints);
  EXPECT_EQ(block(),
            missionBlock(77, {"-1,50", "2", "3"}, "-45",
                         inOrder({kPoints[0], kPoints[2], kPoints[1], kPoints[2], kPoints[3]})));
  EXPECT_EQ(editor.Form1.ListBox1.ItemIndex, 2);
  pasteRoute(editor, oneRead);  // the Start stays
  EXPECT_EQ(block(), missionBlock(77, {"-1,50", "2", "3"}, "-45", inOrder({kPoints[2]})));
}

TEST_F(RouteCommandsTest, PastedTextThatHoldsNoRouteIsRefused) {
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"", "There is nothing to paste."},
      {"hello", "The text holds no route to paste: the header row has no columns x, y and z"},
      {"{\"checkpoints\": 3}",
       "The text holds no route to paste: the file holds no "
       "\"checkpoints\" array"},
      {"{\"checkpoints\": [{\"x\": 1, \"y\": true, \"z\": 3}]}",
       "The route cannot be pasted:\n1:y: \"y\" is no number or string"},
  };
  for (const auto& c : cases) {
    try {
      routeCopyFromText(c.text);
      ADD_FAILURE() << "taken: " << c.text;
    } catch (const FormatError& error) {
      EXPECT_EQ(error.what(), std::string(c.message));
    }
  }
  // A spreadsheet's table with decimal points is taken by the value rule.
  const RouteCopy table = routeCopyFromText("x;y;z\n1.005;-2.50;3\n");
  ASSERT_EQ(table.checkpoints.size(), 1u);
  EXPECT_EQ(table.checkpoints[0].x, "1,01");
  EXPECT_EQ(table.checkpoints[0].y, "-2,5");
}

}  // namespace
}  // namespace pennaril

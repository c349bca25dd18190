// Editing the route in the Windows window as a person does it: the Route
// menu and its shortcuts, the list's own menu, Copy and Paste in the list, a
// list entry dragged to another place, checkpoints put down on the map; each
// saved with Ctrl+S, undone and redone. Then the clipboard and the dialog of
// fields as Windows shows them.
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "map_driver.h"
#include "script/route_geometry.h"
#include "text/windows_text.h"
#include "win32_user_interface.h"
#include "window_fixture.h"

namespace pennaril::test {
namespace {

// The list shows the Start as entry 0 and these as entries 1 to 4, while checkpoint() counts from
// 0: list entry 2 is checkpoint(kDocking, 1).
constexpr int kDocking = 3;  // four checkpoints

// Records numbered 0, 1, 2 ... in the order given.
std::vector<Record> inOrder(const std::vector<Point>& points) {
  std::vector<Record> records;
  // The number follows the place and not the point, so a route that was reordered is expected in
  // the file numbered 0, 1, 2 ... from the top again.
  for (std::size_t k = 0; k < points.size(); ++k) records.push_back({points[k], std::to_string(k)});
  return records;
}

// Checkpoint k (0 for the first) of mission `mission` as the script holds it.
Point checkpoint(int mission, int k) {
  return tenMissionParts(mission).records[static_cast<std::size_t>(k)].at;
}

// `order` holds checkpoint numbers counted from 0: {1, 0, 2, 3} swaps the first two. A number may
// come twice, as after a paste.
std::vector<Point> checkpoints(int mission, const std::vector<int>& order) {
  std::vector<Point> points;
  for (const int k : order) points.push_back(checkpoint(mission, k));
  return points;
}

// The ten-mission script with mission `mission` holding this Start and these records.
std::string scriptWith(int mission, const Point& start, const std::string& angle,
                       const std::vector<Record>& records) {
  return joinLines(withMissionBlock(tenMissionScript(), mission,
                                    missionBlock(72 + mission, start, angle, records)));
}

// The mission's own Start and angle, its checkpoints as given.
std::string scriptWith(int mission, const std::vector<Point>& points) {
  const MissionParts parts = tenMissionParts(mission);
  return scriptWith(mission, parts.start, parts.angle, inOrder(points));
}

// A value put down on the map as the file takes it: the map's text of the
// place, without zeros at the end of its decimals.
std::string written(std::string text) {
  // Without a comma the zeros belong to the number, so "100" stays as it is. "12,50" becomes
  // "12,5"; "12,00" loses its zeros and then the comma. The comma also ends the loop before the
  // text can run empty.
  if (text.find(',') == std::string::npos) return text;
  while (text.back() == '0') text.pop_back();
  if (text.back() == ',') text.pop_back();
  return text;
}

// A command's id is its place in menuCommands() plus one, which leaves 0 for an item that is not
// in that list.
UINT commandId(MenuItemModel FormModel::*item) {
  const std::vector<MenuCommand>& commands = menuCommands();
  for (std::size_t i = 0; i < commands.size(); ++i) {
    if (commands[i].item == item) return static_cast<UINT>(i + 1);
  }
  return 0;
}

bool greyed(HMENU menu, MenuItemModel FormModel::*item) {
  // Asked by command id and not by position, so the separators between the items do not matter.
  return (GetMenuState(menu, commandId(item), MF_BYCOMMAND) & MF_GRAYED) != 0;
}

const std::vector<MenuItemModel FormModel::*> kRouteCommands = {
    &FormModel::N11, &FormModel::N22, &FormModel::N12, &FormModel::N13,
    &FormModel::N14, &FormModel::N15, &FormModel::N16, &FormModel::N19,
    &FormModel::N20, &FormModel::N17, &FormModel::N18};

std::wstring menuText(HMENU menu, UINT position) {
  wchar_t text[256]{};
  // The buffer starts as zeros and a separator has no text, so a separator reads as an empty
  // string.
  GetMenuStringW(menu, position, text, 256, MF_BYPOSITION);
  return text;
}

// What the Windows clipboard holds in `format`, up to its first null character.
std::optional<std::string> windowsClipboard(HWND owner, UINT format) {
  // No value comes back when the clipboard cannot be opened, just as when it holds nothing in
  // `format`.
  if (!OpenClipboard(owner)) return std::nullopt;
  std::optional<std::string> bytes;
  if (const HANDLE data = GetClipboardData(format)) {
    const auto* start = static_cast<const char*>(GlobalLock(data));
    const std::size_t size = GlobalSize(data);
    // Copied while the memory is locked: the handle belongs to the clipboard, so it is not freed
    // here and not used after CloseClipboard.
    std::string all(start, size);
    GlobalUnlock(data);
    if (format == CF_UNICODETEXT) {
      // GlobalSize may give more than was asked for at allocation, so the text ends at its first
      // null and not at the size. The size is in bytes and is divided to count UTF-16 units.
      std::wstring wide(reinterpret_cast<const wchar_t*>(all.data()), size / sizeof(wchar_t));
      bytes = utf8FromWide(wide.substr(0, wide.find(L'\0')));
    } else {
      bytes = all.substr(0, all.find('\0'));
    }
  }
  CloseClipboard();
  return bytes;
}

// Opens a mission, edits it through the window and compares whole files. Write the script first,
// then call openMission, which keeps its bytes in `original`; expectSavedUndoneAndRedone needs
// them to check the undo.
class RouteEditingTest : public WindowTest {
 protected:
  HWND list() const { return control(Control::ListBox1); }
  // Asked of the current form at each call, because openMission replaces the form and a map window
  // kept from before would belong to the old one.
  TForm3& map() { return form->mapWindow(); }
  int listSelection() const { return static_cast<int>(SendMessageW(list(), LB_GETCURSEL, 0, 0)); }

  // A new window with mission `mission` of the script as it is on disk now.
  void openMission(int mission) {
    // Read before anything is edited or saved, since saved() writes over this same file.
    original = readBytes(script);
    newForm();
    openScript(mission);
  }

  // Ctrl+S in the list, into the script; the bytes saved.
  std::string saved() {
    // Set before the key is pressed, because the save is done by the time pressShortcut returns
    // and the file is read straight after.
    user.filesToSave = {script};
    pressShortcut(*form, list(), 'S');
    return readBytes(script);
  }

  // The change saved, then Ctrl+Z `steps` times back to the original
  // bytes and Ctrl+Y as often to the change again.
  void expectSavedUndoneAndRedone(const std::string& changed, int steps = 1) {
    // The file is saved after the edit, after the undo and after the redo, so this also checks
    // that saving leaves the undo and redo steps in place.
    EXPECT_EQ(saved(), changed);
    for (int k = 0; k < steps; ++k) pressShortcut(*form, list(), 'Z');
    EXPECT_EQ(saved(), original) << "undone";
    for (int k = 0; k < steps; ++k) pressShortcut(*form, list(), 'Y');
    EXPECT_EQ(saved(), changed) << "redone";
  }

  // The plan the map draws on: 0 the widest spread, 1 X–Y, 2 X–Z, 3 Y–Z.
  void pickPlan(int index) {
    // PlanBox is part of the map window, so the window is opened first when it is not showing yet.
    if (!map().visible()) openMap(*form);
    pickFromList(*form, map().PlanBox, index);
  }

  // The script's bytes as openMission last read them; undoing has to give back exactly these.
  std::string original;
};

// One row of the table below: `act` runs in a newly opened mission, and the selection is checked
// before undo and redo can change it.
struct Edit {
  const char* what;
  int mission;
  std::function<void()> act;
  std::string expected;
  // An index in the list, where the Start is 0; -1 is what LB_GETCURSEL gives when nothing is
  // selected.
  int selected;  // the entry selected afterwards
  int steps;     // the undo steps it took
};

TEST_F(RouteEditingTest, TheRouteCommandsChangeTheSavedFileAndAreUndoneAndRedone) {
  // Checkpoint 2 is (10,5; 11; 12) and checkpoint 3 is (20,5; 21; 22), so the middle is (15,5; 16;
  // 17).
  const Point between{"15,5", "16", "17"};  // checkpoints 2 and 3 of Docking, halfway
  // The leg from checkpoint 3 to checkpoint 4 adds 10 on each axis; added once more to (30,5; 31;
  // 32) it gives (40,5; 41; 42).
  const Point beyond{"40,5", "41", "42"};   // the last leg once more
  const Edit edits[] = {
      {"Ctrl+I between checkpoints 2 and 3", kDocking,
       [&] {
         clickEntry(*form, 2);
         pressShortcut(*form, list(), 'I');
       },
       scriptWith(kDocking, {checkpoint(3, 0), checkpoint(3, 1), between, checkpoint(3, 2),
                             checkpoint(3, 3)}),
       3, 1},
      {"Ctrl+I after the last checkpoint", kDocking,
       [&] {
         clickEntry(*form, 4);
         pressShortcut(*form, list(), 'I');
       },
       scriptWith(kDocking,
                  {checkpoint(3, 0), checkpoint(3, 1), checkpoint(3, 2), checkpoint(3, 3), beyond}),
       5, 1},
      {"Ctrl+Up twice on checkpoint 5", 4,
       [&] {
         // Checkpoint 5 goes to place 4 and then to place 3. Each key press is an undo step of its
         // own, hence the 2 at the end of this row.
         clickEntry(*form, 5);
         pressShortcut(*form, list(), VK_UP);
         pressShortcut(*form, list(), VK_UP);
       },
       scriptWith(4, checkpoints(4, {0, 1, 4, 2, 3})), 3, 2},
      {"Ctrl+Down on checkpoint 1, in the X field", kDocking,
       [&] {
         clickEntry(*form, 1);
         // Sent to the X field to show that the shortcut reaches the route from there too, and not
         // just from the list.
         pressShortcut(*form, control(Control::LabeledEdit1), VK_DOWN);
       },
       scriptWith(kDocking, checkpoints(3, {1, 0, 2, 3})), 2, 1},
      {"Reverse route from the menu", kDocking, [&] { chooseMenu(*form, &FormModel::N14); },
       scriptWith(kDocking, checkpoints(3, {3, 2, 1, 0})), -1, 1},
      {"Reverse route from the list's own menu", kDocking,
       [&] {
         // The selection stays with its checkpoint: among four reversed ones, number 2 lands at 4
         // + 1 - 2 = 3.
         clickEntry(*form, 2);
         EXPECT_TRUE(useListMenu(*form, 2, [](HMENU) { return commandId(&FormModel::N14); }));
       },
       scriptWith(kDocking, checkpoints(3, {3, 2, 1, 0})), 3, 1},
      {"Move up from the list's own menu of an entry not selected: the right click selects it",
       kDocking,
       [&] {
         // Entry 1 is selected while the menu opens on entry 2. Checkpoint 1 has only the Start
         // above it, so the swap expected below can come only from moving entry 2.
         clickEntry(*form, 1);
         EXPECT_TRUE(useListMenu(*form, 2, [](HMENU) { return commandId(&FormModel::N12); }));
       },
       scriptWith(kDocking, checkpoints(3, {1, 0, 2, 3})), 1, 1},
      {"Move down from the list's own menu", kDocking,
       [&] {
         clickEntry(*form, 3);
         EXPECT_TRUE(useListMenu(*form, 3, [](HMENU) { return commandId(&FormModel::N13); }));
       },
       scriptWith(kDocking, checkpoints(3, {0, 1, 3, 2})), 4, 1},
  };
  for (const Edit& edit : edits) {
    SCOPED_TRACE(edit.what);
    // The row before has saved its own edits into the script, so the file is put back before
    // openMission takes it as the original.
    writeBytes(script, joinLines(tenMissionScript()));
    openMission(edit.mission);
    edit.act();
    EXPECT_EQ(listSelection(), edit.selected);
    expectSavedUndoneAndRedone(edit.expected, edit.steps);
  }
}

TEST_F(RouteEditingTest, MoveRotateAndScaleAsksForTheValuesAndTurnsOnTheMapsPlan) {
  // The Start is the centre of the turn, so only the move touches it: (3; 20,25; -3) plus (150; 0;
  // 20). That holds on both plans.
  const Point movedStart{"153", "20,25", "17"};
  // Checkpoint 1 at (-0,5; 1; 2) lies (-3,5; -19,25) from the Start on X–Y. A quarter turn makes
  // that (19,25; -3,5), so X is 3 + 19,25 + 150 = 172,25, Y is 20,25 - 3,5 = 16,75 and Z is 2 + 20
  // = 22.
  const struct {
    const char* what;
    int plan;
    std::string planTitle;
    std::vector<Point> moved;
  } cases[] = {
      // A quarter turn about the Start (3; 20,25) on X–Y, then 150 along X and 20 up Z.
      {"on the X-Y plan",
       1,
       "X\u2013Y",
       {{"172,25", "16,75", "22"},
        {"162,25", "27,75", "32"},
        {"152,25", "37,75", "42"},
        {"142,25", "47,75", "52"}}},
      // About (3; -3) on X–Z: Y keeps its text.
      {"on the X-Z plan",
       2,
       "X\u2013Z",
       {{"148", "01", "13,5"},
        {"138", "11", "24,5"},
        {"128", "21", "34,5"},
        {"118", "31", "44,5"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    writeBytes(script, joinLines(tenMissionScript()));
    openMission(kDocking);
    pickPlan(c.plan);
    // Emptied so that the size checked below counts this case's dialog alone.
    user.fieldDialogs.clear();
    // In the order of the labels: 150 along X, 0 along Y, 20 along Z, 90 degrees, scale 1. They
    // have to be in place before the command, which asks for them while it runs.
    user.fieldAnswers = {std::vector<std::string>{"150", "0", "20", "90", "1"}};
    chooseMenu(*form, &FormModel::N15);
    ASSERT_EQ(user.fieldDialogs.size(), 1u);
    const FieldsDialog& asked = user.fieldDialogs[0];
    EXPECT_EQ(asked.title, "Move, rotate and scale route");
    EXPECT_EQ(asked.labels, (std::vector<std::string>{
                                "Move along X", "Move along Y", "Move along Z",
                                "Turn on the " + c.planTitle + " plan, degrees", "Scale by"}));
    // The values offered at first are neutral: no move, no turn, scale 1.
    EXPECT_EQ(asked.texts, (std::vector<std::string>{"0", "0", "0", "0", "1"}));
    expectSavedUndoneAndRedone(scriptWith(kDocking, movedStart, "55", inOrder(c.moved)));
  }

  // Cancel changes nothing.
  writeBytes(script, joinLines(tenMissionScript()));
  openMission(kDocking);
  // An answer without values stands for Cancel.
  user.fieldAnswers = {std::nullopt};
  chooseMenu(*form, &FormModel::N15);
  // The answer was used up, so the dialog really was asked; without this check an unchanged file
  // could also mean that the command did nothing.
  EXPECT_TRUE(user.fieldAnswers.empty());
  EXPECT_EQ(saved(), original);
}

TEST_F(RouteEditingTest, CopyRouteInOneMissionAndPasteRouteInAnotherWithTheKeys) {
  openMission(1);
  // The last argument holds Shift as well: Ctrl+Shift+C takes the whole route, while Ctrl+C takes
  // the selected entry.
  pressShortcut(*form, list(), 'C', true);
  ASSERT_TRUE(user.clipboard.json.has_value());
  EXPECT_EQ(user.clipboard.json->front(), '{');
  // Lines end in \r\n, so the text before the first \r is the heading line.
  EXPECT_EQ(user.clipboard.text.substr(0, user.clipboard.text.find('\r')), "entry\tx\ty\tz\tangle");
  // Changing the mission is not an undo step: the single Ctrl+Z below has to bring back the whole
  // script.
  pickFromList(*form, Control::ComboBox3, 5);
  pressShortcut(*form, list(), 'V', true);
  // Mission 5 takes mission 1's Start, angle and checkpoints under its own label.
  const MissionParts copied = tenMissionParts(1);
  expectSavedUndoneAndRedone(scriptWith(5, copied.start, copied.angle, copied.records));
}

TEST_F(RouteEditingTest, CtrlCAndCtrlVInTheListCopyTheEntryAndPasteItAfterTheSelectedOne) {
  openMission(kDocking);
  clickEntry(*form, 2);
  pressShortcut(*form, list(), 'C');
  EXPECT_NE(user.clipboard.text.find(checkpoint(3, 1).x), std::string::npos);
  // Checkpoint 3 has a different X, so its absence shows that the copy stopped at the selected
  // entry.
  EXPECT_EQ(user.clipboard.text.find(checkpoint(3, 2).x), std::string::npos);
  clickEntry(*form, 3);
  pressShortcut(*form, list(), 'V');
  // The copy goes in below entry 3, becomes entry 4 and is selected.
  EXPECT_EQ(listSelection(), 4);
  expectSavedUndoneAndRedone(scriptWith(kDocking, checkpoints(3, {0, 1, 2, 1, 3})));
}

TEST_F(RouteEditingTest, CtrlCAndCtrlVInAValueFieldStayTheFieldsOwn) {
  openMission(kDocking);
  clickEntry(*form, 2);
  const HWND x = control(Control::LabeledEdit1);
  SetFocus(x);
  // Selects the whole text, because Ctrl+C in an edit control copies just what is selected.
  SendMessageW(x, EM_SETSEL, 0, -1);
  pressShortcut(*form, x, 'C');
  // The field's text went onto the Windows clipboard; the engine saw nothing.
  EXPECT_EQ(windowsClipboard(form->handle(), CF_UNICODETEXT), checkpoint(3, 1).x);
  EXPECT_FALSE(user.clipboard.json.has_value());
  EXPECT_EQ(user.clipboard.text, "");
  // Ctrl+V puts the Windows clipboard's text into the field, no checkpoint into the list.
  user.clipboard = {std::nullopt, "entry\tx\ty\tz\tangle\r\n1\t1\t2\t3\t\r\n"};
  SendMessageW(control(Control::LabeledEdit2), EM_SETSEL, 0, -1);
  SetFocus(control(Control::LabeledEdit2));
  // Selected again now that the field has the focus, so that the paste replaces the whole value
  // and is not inserted into it.
  SendMessageW(control(Control::LabeledEdit2), EM_SETSEL, 0, -1);
  pressShortcut(*form, control(Control::LabeledEdit2), 'V');
  EXPECT_EQ(utf8TextOf(control(Control::LabeledEdit2)), checkpoint(3, 1).x);
  // The Start and the four checkpoints, as before the paste.
  EXPECT_EQ(SendMessageW(list(), LB_GETCOUNT, 0, 0), 5);
  expectSavedUndoneAndRedone(
      scriptWith(kDocking, {checkpoint(3, 0),
                            {checkpoint(3, 1).x, checkpoint(3, 1).x, checkpoint(3, 1).z},
                            checkpoint(3, 2),
                            checkpoint(3, 3)}));
}

TEST_F(RouteEditingTest, AnEntryDraggedInTheListMovesToTheRowItIsLetGoOver) {
  // The dragged entry takes the place of the row it is let go over: checkpoint 1 over row 3 gives
  // {1, 2, 0, 3}, checkpoint 4 over row 1 gives {3, 0, 1, 2}. Row 0 is the Start, which stays
  // first, so letting go there gives place 1.
  const struct {
    const char* what;
    int entry;
    int row;     // the row let go over; 5 is below the last
    int dx, dy;  // where it is let go, from the middle of that row
    bool escape;
    std::vector<int> order;
    int selected;
  } cases[] = {
      {"checkpoint 1 down onto checkpoint 3", 1, 3, 0, 0, false, {1, 2, 0, 3}, 3},
      {"checkpoint 4 up onto checkpoint 1", 4, 1, 0, 0, false, {3, 0, 1, 2}, 1},
      {"checkpoint 2 below the last row", 2, 5, 0, 0, false, {0, 2, 3, 1}, 4},
      {"checkpoint 3 onto the Start", 3, 0, 0, 0, false, {2, 0, 1, 3}, 1},
      {"the Start onto checkpoint 3", 0, 3, 0, 0, false, {0, 1, 2, 3}, -1},
      {"checkpoint 1 by less than the drag distance: a click", 1, 1, 1, 1, false, {0, 1, 2, 3}, 1},
      {"checkpoint 1 down onto checkpoint 3, Escape first", 1, 3, 0, 0, true, {0, 1, 2, 3}, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    writeBytes(script, joinLines(tenMissionScript()));
    openMission(kDocking);
    // Found in the new window, after openMission, since the rows belong to that window's list.
    const POINT to = pointInList(*form, c.row);
    dragInList(*form, c.entry, {to.x + c.dx, to.y + c.dy}, c.escape);
    EXPECT_EQ(listSelection(), c.selected);
    const std::string expected = scriptWith(kDocking, checkpoints(3, c.order));
    // A drag that changes no order is expected to leave the file alone, so there is no step to
    // undo and the bytes are compared once.
    if (expected == original) {
      EXPECT_EQ(saved(), original);
    } else {
      expectSavedUndoneAndRedone(expected);
    }
  }
}

// A flat route: the point put down takes the height of its neighbours.
class MapInsertTest : public RouteEditingTest {
 protected:
  void SetUp() override {
    RouteEditingTest::SetUp();
    // Written after the base has set up and before a test calls openMission, which takes it as the
    // original. The route runs 100 along X and then 100 along Y, a right angle with a height of 7
    // throughout.
    writeBytes(script, scriptWith(kDocking, {"0", "0", "7"}, "0",
                                  inOrder({{"100", "0", "7"}, {"100", "100", "7"}})));
  }
};

TEST_F(MapInsertTest, CtrlClicksOnEmptyGroundAndADoubleClickOnALegPutCheckpointsDown) {
  openMission(kDocking);
  pickPlan(1);
  // A Ctrl+click adds after the selected entry. Starting from the last one, and with each new
  // point selected in turn, the points follow each other at the end of the route.
  clickEntry(*form, 2);
  const POINT start = pointOnMap(map(), 0);
  const POINT first = pointOnMap(map(), 1);
  const POINT second = pointOnMap(map(), 2);
  const ViewTransform& view = map().Map->transform();
  // Takes the pixel back to the plan and writes it with the decimals that suit the map's scale, so
  // the text matches the file to the last digit. Z is passed in because the X–Y plan does not show
  // it.
  const auto planValues = [&](POINT at, const std::string& z) {
    const PlanPoint p = view.toPlan({static_cast<double>(at.x), static_cast<double>(at.y)});
    return Point{written(coordinateText(p.u, view.scale())),
                 written(coordinateText(p.v, view.scale())), z};
  };
  // Inside the corner the route turns, away from its points.
  const POINT ground[] = {
      {(start.x + second.x) / 2, (start.y + second.y) / 2},
      {(start.x * 3 + first.x) / 4, (start.y * 3 + second.y) / 4},
      {(start.x + first.x * 3) / 4, (start.y + second.y * 3) / 4},
      {(start.x * 3 + first.x * 5) / 8, (start.y * 5 + second.y * 3) / 8},
  };
  // Grows along with the route: it starts with the two checkpoints from SetUp and becomes the
  // expected file.
  std::vector<Point> points = {{"100", "0", "7"}, {"100", "100", "7"}};
  for (const POINT at : ground) {
    clickMap(*form, at, MK_CONTROL);
    points.push_back(planValues(at, "7"));
    // The Start is entry 0, so the number of checkpoints is also the index of the last one: 3
    // after the first click.
    EXPECT_EQ(listSelection(), static_cast<int>(points.size()));
    // The new point is drawn in the column that was clicked, so the view has not shifted sideways
    // under the pixels worked out before the loop.
    EXPECT_EQ(pointOnMap(map(), static_cast<int>(points.size())).x, at.x);
  }
  // On the leg from the Start to checkpoint 1: the new checkpoint 1.
  const POINT onLeg{(start.x + first.x) / 2, start.y};
  // A double click on a leg puts the checkpoint between the ends of that leg, wherever the
  // selection is; here the selection is at the end of the route.
  doubleClickMap(*form, onLeg);
  // Y is exactly "0" and not the value of the pixel, because the point is put on the leg, which
  // runs along Y = 0.
  points.insert(points.begin(), {planValues(onLeg, "7").x, "0", "7"});
  EXPECT_EQ(listSelection(), 1);
  // One row for the Start and seven for the checkpoints: two from the file, four from Ctrl+clicks
  // and one from the double click.
  EXPECT_EQ(tableRows(map()), 8);
  // Four Ctrl+clicks and one double click make five undo steps.
  expectSavedUndoneAndRedone(scriptWith(kDocking, {"0", "0", "7"}, "0", inOrder(points)), 5);
}

TEST_F(MapInsertTest, APointPutDownWithCtrlIsDraggedOnAtOnce) {
  openMission(kDocking);
  pickPlan(1);
  clickEntry(*form, 2);
  const POINT start = pointOnMap(map(), 0);
  const POINT second = pointOnMap(map(), 2);
  const POINT from{(start.x + second.x) / 2, (start.y + second.y) / 2};
  const POINT to = shifted(from, -20, 10);
  const HWND drawing = map().Map->handle();
  // Sent here directly because dragOnMap has no way to hold Ctrl at the press. The moves carry
  // MK_LBUTTON alone, as if Ctrl had been let go, and the drag has to go on.
  SendMessageW(drawing, WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, MAKELPARAM(from.x, from.y));
  for (int step = 1; step <= 4; ++step) {
    SendMessageW(
        drawing, WM_MOUSEMOVE, MK_LBUTTON,
        MAKELPARAM(from.x + (to.x - from.x) * step / 4, from.y + (to.y - from.y) * step / 4));
  }
  SendMessageW(drawing, WM_LBUTTONUP, 0, MAKELPARAM(to.x, to.y));
  pump(*form);
  EXPECT_EQ(listSelection(), 3);
  EXPECT_EQ(pointOnMap(map(), 3).x, to.x);
  EXPECT_EQ(pointOnMap(map(), 3).y, to.y);
  const ViewTransform& view = map().Map->transform();
  // The values below are used without written(): a dragged point keeps the zeros at the end of its
  // decimals, while one that is just put down loses them.
  const PlanPoint p = view.toPlan({static_cast<double>(to.x), static_cast<double>(to.y)});
  // Put down, then dragged as a drag writes: two steps.
  expectSavedUndoneAndRedone(
      scriptWith(
          kDocking, {"0", "0", "7"}, "0",
          inOrder({{"100", "0", "7"},
                   {"100", "100", "7"},
                   {coordinateText(p.u, view.scale()), coordinateText(p.v, view.scale()), "7"}})),
      2);
}

TEST_F(RouteEditingTest, CtrlCAndCtrlVOnTheMapCopyAndPasteTheSelectedEntry) {
  openMission(kDocking);
  openMap(*form);
  // The table counts like the list, with the Start in row 0, so row 3 is checkpoint(3, 2).
  clickRow(*form, 3);
  pressShortcut(*form, map().Table, 'C');
  EXPECT_NE(user.clipboard.text.find(checkpoint(3, 2).x), std::string::npos);
  // A click on a point of the drawing selects its entry in the list too, which decides where the
  // paste goes.
  clickMap(*form, pointOnMap(map(), 1));
  ASSERT_EQ(listSelection(), 1);
  pressShortcut(*form, map().Map->handle(), 'V');
  EXPECT_EQ(listSelection(), 2);
  // The Route menu's shortcuts work from the map too.
  pressShortcut(*form, map().Map->handle(), VK_DOWN);
  EXPECT_EQ(listSelection(), 3);
  // The paste gives {0, 2, 1, 2, 3} and Ctrl+Down then moves the copy one place on, to {0, 1, 2,
  // 2, 3}: two steps.
  expectSavedUndoneAndRedone(scriptWith(kDocking, checkpoints(3, {0, 1, 2, 2, 3})), 2);
}

// A key pressed alone, through the message loop as the keyboard sends it.
void pressAlone(TForm1& form, HWND target, WPARAM virtualKey) {
  BYTE keys[256]{};
  GetKeyboardState(keys);
  keys[VK_CONTROL] = 0;
  keys[VK_SHIFT] = 0;
  SetKeyboardState(keys);
  PostMessageW(target, WM_KEYDOWN, virtualKey, 1);
  pump(form);
  PostMessageW(target, WM_KEYUP, virtualKey, static_cast<LPARAM>(0xC0000001u));
  pump(form);
}

// Delete by its key in the list, on the map's drawing and in its table, and
// by the list's own menu, deletes the selected checkpoint as the Delete
// button does, Auto renumber on or off; on the Start nothing happens.
TEST_F(RouteEditingTest, TheDeleteKeyAndTheListsMenuDeleteAsTheDeleteButtonDoes) {
  enum class Way { ListKey, ListMenu, MapKey, TableKey };
  for (const bool renumber : {false, true}) {
    for (const Way way : {Way::ListKey, Way::ListMenu, Way::MapKey, Way::TableKey}) {
      SCOPED_TRACE(static_cast<int>(way) + (renumber ? 10 : 0));
      // The way before saved its deletion redone: each starts from the whole route.
      writeBytes(script, joinLines(tenMissionScript()));
      openMission(kDocking);
      const HWND box = control(Control::CheckBox1);
      if ((SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED) != renumber) {
        clickButton(*form, Control::CheckBox1);
      }
      ASSERT_EQ(SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED, renumber);
      // The button's result is the one every way must give.
      clickEntry(*form, 2);
      clickButton(*form, Control::Button2);
      const std::string deleted = saved();
      ASSERT_NE(deleted, original);
      pressShortcut(*form, list(), 'Z');
      ASSERT_EQ(saved(), original);
      if (way == Way::MapKey || way == Way::TableKey) openMap(*form);
      const auto run = [&](int row) {
        if (way == Way::ListMenu) {
          ASSERT_TRUE(useListMenu(*form, row, [&](HMENU shown) {
            return greyed(shown, &FormModel::N22) ? 0u : commandId(&FormModel::N22);
          }));
          return;
        }
        if (way == Way::ListKey) {
          clickEntry(*form, row);
          pressAlone(*form, list(), VK_DELETE);
        } else {
          clickRow(*form, row);
          pressAlone(*form, way == Way::MapKey ? map().Map->handle() : map().Table, VK_DELETE);
        }
      };
      run(0);
      EXPECT_EQ(SendMessageW(list(), LB_GETCOUNT, 0, 0), 5) << "the Start stays";
      EXPECT_EQ(saved(), original);
      run(2);
      EXPECT_EQ(SendMessageW(list(), LB_GETCOUNT, 0, 0), 4);
      expectSavedUndoneAndRedone(deleted);
    }
  }
}

TEST_F(RouteEditingTest, CommandsThatCannotApplyAreGreyedInTheMenuAndTheListsMenu) {
  newForm();
  const HMENU route = form->popupMenu(&FormModel::N10);
  ASSERT_NE(route, nullptr);
  // The Route menu between Edit and Map, its items with their shortcuts and lines.
  const HMENU bar = form->menu();
  const int count = GetMenuItemCount(bar);
  ASSERT_GE(count, 3);
  EXPECT_EQ(GetSubMenu(bar, count - 2), route);
  EXPECT_EQ(GetSubMenu(bar, count - 3), form->popupMenu(&FormModel::N6));
  EXPECT_EQ(menuText(bar, static_cast<UINT>(count - 2)), L"Ro&ute");
  const std::vector<std::wstring> items = {L"&Insert checkpoint\tCtrl+I",
                                           L"D&elete\tDel",
                                           L"Move &up\tCtrl+Up",
                                           L"Move &down\tCtrl+Down",
                                           L"&Reverse route",
                                           L"Move, rotate and &scale route...",
                                           L"&Aim Start at checkpoint 1",
                                           L"",
                                           L"&Copy\tCtrl+C",
                                           L"&Paste\tCtrl+V",
                                           L"",
                                           L"C&opy route\tCtrl+Shift+C",
                                           L"Pas&te route\tCtrl+Shift+V"};
  for (const HMENU menu : {route, form->listMenu()}) {
    ASSERT_EQ(GetMenuItemCount(menu), static_cast<int>(items.size()));
    for (std::size_t k = 0; k < items.size(); ++k) {
      EXPECT_EQ(menuText(menu, static_cast<UINT>(k)), items[k]) << k;
    }
  }
  // No file: every route command greyed.
  for (MenuItemModel FormModel::*command : kRouteCommands) {
    EXPECT_TRUE(greyed(route, command));
    EXPECT_TRUE(greyed(form->listMenu(), command));
  }
  // The Start selected: it moves neither up nor down; the rest applies.
  openScript(kDocking);
  clickEntry(*form, 0);
  const std::vector<MenuItemModel FormModel::*> stuck = {&FormModel::N22, &FormModel::N12,
                                                         &FormModel::N13};
  std::vector<bool> shownGreyed;
  ASSERT_TRUE(useListMenu(*form, 0, [&](HMENU shown) {
    for (MenuItemModel FormModel::*command : kRouteCommands) {
      shownGreyed.push_back(greyed(shown, command));
    }
    return 0u;
  }));
  ASSERT_EQ(shownGreyed.size(), kRouteCommands.size());
  for (std::size_t k = 0; k < kRouteCommands.size(); ++k) {
    const bool expected = std::find(stuck.begin(), stuck.end(), kRouteCommands[k]) != stuck.end();
    EXPECT_EQ(greyed(route, kRouteCommands[k]), expected) << k;
    EXPECT_EQ(shownGreyed[k], expected) << k;
  }
  pressShortcut(*form, list(), VK_UP);
  EXPECT_EQ(listSelection(), 0);
  EXPECT_EQ(saved(), joinLines(tenMissionScript()));
}

// A window of the test's own that owns the dialogs and the clipboard, and
// acts as the user whenever a dialog it owns waits for input.
class OwnerWindow {
 public:
  OwnerWindow() {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = &OwnerWindow::procedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"PennarilTestOwner";
    // The class stays registered after a test, so for a later OwnerWindow this call fails and
    // CreateWindowExW uses the class already there.
    RegisterClassExW(&windowClass);
    window = CreateWindowExW(0, L"PennarilTestOwner", L"Owner", WS_OVERLAPPEDWINDOW, 100, 100, 400,
                             300, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    // Set once the window exists. Messages that arrive during CreateWindowExW find no pointer, and
    // `procedure` passes them to DefWindowProcW.
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    ShowWindow(window, SW_SHOW);
    SetActiveWindow(window);
  }
  ~OwnerWindow() { DestroyWindow(window); }
  // The window keeps the address of this object, so a copy would leave two owners for one window.
  OwnerWindow(const OwnerWindow&) = delete;
  OwnerWindow& operator=(const OwnerWindow&) = delete;

  HWND window = nullptr;
  // Runs once when a dialog first waits; gets the dialog.
  std::function<void(HWND dialog)> whenWaiting;

 private:
  static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<OwnerWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    // A modal dialog sends WM_ENTERIDLE to its owner when its message queue is empty, with the
    // dialog's handle in lParam. That makes it the moment to act while askFields has not returned
    // yet.
    if (self != nullptr && message == WM_ENTERIDLE && wParam == MSGF_DIALOGBOX &&
        self->whenWaiting) {
      const std::function<void(HWND)> act = std::move(self->whenWaiting);
      // Cleared before the call, because the dialog falls idle again after the typing and the
      // function would run a second time.
      self->whenWaiting = nullptr;
      act(reinterpret_cast<HWND>(lParam));
      return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
  }
};

// Looks at direct children, in the order GetWindow gives them. The tests count on this being the
// order of the labels and fields.
std::vector<HWND> childrenOfClass(HWND parent, const wchar_t* className) {
  std::vector<HWND> found;
  for (HWND child = GetWindow(parent, GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    wchar_t name[32]{};
    GetClassNameW(child, name, 32);
    // Windows does not tell upper from lower case in class names, so the comparison does not
    // either.
    if (lstrcmpiW(name, className) == 0) found.push_back(child);
  }
  return found;
}

TEST(Win32UserInterface, CopyPutsTheJsonAndTheTextOnTheClipboardAtOnce) {
  OwnerWindow owner;
  win32::Win32UserInterface ui;
  ui.setOwner(owner.window);
  const std::string json = "{\"start\": null, \"checkpoints\": [[\"1,5\", \"\u00e9\", \"3\"]]}";
  // The accented letter has to survive the way into UTF-16 for CF_UNICODETEXT and back to UTF-8.
  const std::string text = "entry\tx\ty\tz\tangle\r\n1\t1,5\t\u00e9\t3\t\r\n";
  ui.copyToClipboard({json, text});
  EXPECT_EQ(windowsClipboard(owner.window, win32::jsonClipboardFormat()), json);
  EXPECT_EQ(windowsClipboard(owner.window, CF_UNICODETEXT), text);
  // Windows gives the same number for the same name, so this shows under which name the JSON
  // format is registered.
  const UINT registered = RegisterClipboardFormatW(L"application/json");
  EXPECT_EQ(registered, win32::jsonClipboardFormat());
  const ClipboardData back = ui.clipboardData();
  EXPECT_EQ(back.json, json);
  EXPECT_EQ(back.text, text);

  // Text alone, as another program leaves it: no JSON form is read.
  ui.copyToClipboard({std::nullopt, "x\ty\tz\r\n1\t2\t3\r\n"});
  // The copy before left JSON on the clipboard, so this one has to empty it first; otherwise old
  // JSON would stand beside new text.
  EXPECT_EQ(windowsClipboard(owner.window, win32::jsonClipboardFormat()), std::nullopt);
  const ClipboardData plain = ui.clipboardData();
  EXPECT_FALSE(plain.json.has_value());
  EXPECT_EQ(plain.text, "x\ty\tz\r\n1\t2\t3\r\n");
}

FieldsDialog transformDialog() {
  FieldsDialog dialog;
  dialog.title = "Move, rotate and scale route";
  dialog.prompt = "The route turns and scales about the Start, then moves with it.";
  // Labels and texts go together by index: "Scale by" starts as "1".
  dialog.labels = {"Move along X", "Move along Y", "Scale by"};
  dialog.texts = {"0", "0", "1"};
  dialog.okCaption = "OK";
  dialog.cancelCaption = "Cancel";
  return dialog;
}

TEST(Win32UserInterface, TheDialogOfFieldsTakesWhatIsTypedOnEnter) {
  OwnerWindow owner;
  win32::Win32UserInterface ui;
  ui.setOwner(owner.window);
  FieldsDialog dialog = transformDialog();
  std::vector<std::wstring> statics;
  HWND focusAtFirst = nullptr;
  DWORD selectionEnd = 0;
  HWND dialogOwner = nullptr;
  std::wstring caption;
  // The dialog exists just while askFields runs, so what is checked afterwards is noted down in
  // here.
  owner.whenWaiting = [&](HWND shown) {
    caption = textOf(shown);
    dialogOwner = GetWindow(shown, GW_OWNER);
    for (const HWND label : childrenOfClass(shown, L"Static")) statics.push_back(textOf(label));
    const std::vector<HWND> edits = childrenOfClass(shown, L"Edit");
    ASSERT_EQ(edits.size(), 3u);
    focusAtFirst = GetFocus();
    // Starts at 1 so that the 0 expected below has to come from the message.
    DWORD start = 1;
    SendMessageW(edits[0], EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&selectionEnd));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(focusAtFirst, edits[0]);
    // Labels stand left of their fields.
    for (std::size_t k = 1; k < statics.size() && k - 1 < edits.size(); ++k) {
      RECT label{};
      RECT field{};
      GetWindowRect(childrenOfClass(shown, L"Static")[k], &label);
      GetWindowRect(edits[k - 1], &field);
      EXPECT_LE(label.right, field.left);
      // With the next check, this says that label and field overlap in height and so stand on one
      // line.
      EXPECT_LT(label.top, field.bottom);
      EXPECT_GT(label.bottom, field.top);
    }
    typeText(edits[0], L"150");  // over the selected text
    retype(edits[2], L"2,5");
    // Posted and not sent, so that the key goes through the dialog's message loop, which turns
    // Enter into OK. Sent, it would go straight to the field.
    PostMessageW(GetFocus(), WM_KEYDOWN, VK_RETURN, 1);
  };
  EXPECT_TRUE(ui.askFields(dialog));
  EXPECT_EQ(caption, L"Move, rotate and scale route");
  EXPECT_EQ(dialogOwner, owner.window);
  EXPECT_EQ(statics, (std::vector<std::wstring>{
                         L"The route turns and scales about the Start, then moves with it.",
                         L"Move along X", L"Move along Y", L"Scale by"}));
  // The "0" offered is one character long, so 0 to 1 is all of it and typing replaces it.
  EXPECT_EQ(selectionEnd, 1u);
  // The field that was not touched keeps its "0", and "2,5" comes back with its comma as typed.
  EXPECT_EQ(dialog.texts, (std::vector<std::string>{"150", "0", "2,5"}));
}

TEST(Win32UserInterface, EscapeCancelsTheDialogOfFields) {
  OwnerWindow owner;
  win32::Win32UserInterface ui;
  ui.setOwner(owner.window);
  FieldsDialog dialog = transformDialog();
  bool shown = false;
  owner.whenWaiting = [&](HWND asked) {
    shown = true;
    const std::vector<HWND> edits = childrenOfClass(asked, L"Edit");
    ASSERT_FALSE(edits.empty());
    // Gives Cancel something to throw away: the texts must still be the ones offered.
    typeText(edits[0], L"7");
    PostMessageW(GetFocus(), WM_KEYDOWN, VK_ESCAPE, 1);
  };
  EXPECT_FALSE(ui.askFields(dialog));
  // Without this, the false above could also mean that the dialog had not opened.
  EXPECT_TRUE(shown);
  EXPECT_EQ(dialog.texts, (std::vector<std::string>{"0", "0", "1"}));
}

}  // namespace
}  // namespace pennaril::test

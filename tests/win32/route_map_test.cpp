// The route map window of the Windows program driven as a person drives it:
// opened with Ctrl+M, points clicked and dragged, rows clicked, the map and
// its table following the edits, a background picture calibrated by two
// clicks, the warnings of the route in the table.
#include <objidl.h>

#include <gdiplus.h>

#include <commctrl.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <vector>

#include "editor/route_map_scene.h"
#include "map_driver.h"
#include "script/image_calibration.h"
#include "script/route_checks.h"
#include "text/windows_text.h"
#include "win32_controls.h"
#include "window_fixture.h"

namespace pennaril::test {
namespace {

// Docking's block: a square route, flat but for the height Z.
std::vector<std::string> squareRoute(const Point& second) {
  return missionBlock(75, {"0", "0", "5"}, "-90",
                      {{{"100", "0", "10"}, "0"}, {second, "1"}, {{"0", "100", "30"}, "2"}});
}

const Point kSecond{"100", "100", "20"};
constexpr int kDocking = 3;

class RouteMapTest : public WindowTest {
 protected:
  std::vector<std::string> scriptWith(const Point& second) const {
    return withMissionBlock(tenMissionScript(), kDocking, squareRoute(second));
  }

  void SetUp() override {
    WindowTest::SetUp();
    writeBytes(script, joinLines(scriptWith(kSecond)));
  }

  TForm3& map() { return form->mapWindow(); }

  void openDockingAndTheMap() {
    newForm();
    openScript(kDocking);
    openMap(*form);
    ASSERT_TRUE(map().visible());
  }

  // Docking with `checkpoints` checkpoints along a line, and the map open.
  void openLongDockingAndTheMap(int checkpoints) {
    std::vector<Record> records;
    for (int k = 0; k < checkpoints; ++k) {
      records.push_back({{std::to_string(k * 10), std::to_string(k % 7), "5"}, std::to_string(k)});
    }
    writeBytes(script,
               joinLines(withMissionBlock(tenMissionScript(), kDocking,
                                          missionBlock(75, {"0", "0", "5"}, "-90", records))));
    openDockingAndTheMap();
  }

  POINT pointOf(int entry) { return pointOnMap(map(), entry); }

  int listSelection() {
    return static_cast<int>(SendMessageW(control(Control::ListBox1), LB_GETCURSEL, 0, 0));
  }

  void save() {
    user.filesToSave = {script};
    chooseMenu(*form, &FormModel::N3);
  }

  // A picture of `width` x `height` pixels, white unless said, as a PNG file.
  void writePicture(const std::string& path, int width, int height,
                    Gdiplus::Color colour = Gdiplus::Color(255, 255, 255, 255)) {
    win32::startGdiplus();
    Gdiplus::Bitmap picture(width, height, PixelFormat24bppRGB);
    Gdiplus::Graphics(&picture).Clear(colour);
    const CLSID png = {
        0x557cf406, 0x1a04, 0x11d3, {0x9a, 0x73, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};
    ASSERT_EQ(picture.Save(wideFromUtf8(path).c_str(), &png, nullptr), Gdiplus::Ok);
  }

  void pickPlan(int index) {
    SendMessageW(map().PlanBox, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    SendMessageW(map().handle(), WM_COMMAND, MAKEWPARAM(0, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(map().PlanBox));
    pump(*form);
  }

  void pickBackground(const std::string& image, int width, int height,
                      Gdiplus::Color colour = Gdiplus::Color(255, 255, 255, 255)) {
    writePicture(image, width, height, colour);
    user.filesToOpen = {image};
    SendMessageW(map().BackgroundButton, BM_CLICK, 0, 0);
    pump(*form);
    ASSERT_TRUE(map().Map->hasBackground());
  }

  // Calibrates by checkpoint 1 (its values as they stand) and a point
  // `dx`, `dy` pixels from it whose world values are `u` and `v`.
  void calibrate(int dx, int dy, const wchar_t* u, const wchar_t* v) {
    SendMessageW(map().CalibrateButton, BM_CLICK, 0, 0);
    pump(*form);
    clickMap(*form, pointOf(1));
    SendMessageW(map().CalibrationOk, BM_CLICK, 0, 0);
    pump(*form);
    clickMap(*form, shifted(pointOf(1), dx, dy));
    SetWindowTextW(map().CalibrationX, u);
    SetWindowTextW(map().CalibrationY, v);
    SendMessageW(map().CalibrationOk, BM_CLICK, 0, 0);
    pump(*form);
    ASSERT_FALSE(IsWindowVisible(map().CalibrationPrompt));
  }

  static bool hasClass(const MapPicture& picture, const std::string& cls) {
    return std::any_of(picture.primitives.begin(), picture.primitives.end(),
                       [&](const MapPrimitive& p) { return p.cls == cls; });
  }

  // Where the map draws the Start of mission `number`'s route, under the current one.
  POINT otherStart(int number) {
    for (const MapPrimitive& p : map().Map->picture().primitives) {
      if (p.cls == "other-start" && p.layer.size() == 3 &&
          p.layer[1].second == std::to_string(number)) {
        return {static_cast<LONG>(std::lround(p.points.at(0).x)),
                static_cast<LONG>(std::lround(p.points.at(0).y))};
      }
    }
    return {-1000, -1000};
  }

  // The missions whose layers the map shows, in the order drawn.
  std::vector<std::string> missionsShown() {
    std::vector<std::string> shown;
    for (const MapPrimitive& p : map().Map->picture().primitives) {
      if (p.layer.size() == 3 && (shown.empty() || shown.back() != p.layer[1].second)) {
        shown.push_back(p.layer[1].second);
      }
    }
    return shown;
  }

  void clickProfile(POINT at) {
    const HWND strip = map().Profile->handle();
    SendMessageW(strip, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    SendMessageW(strip, WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    pump(*form);
  }

  POINT profilePoint(int entry) {
    return map().Profile->pointOf(entry).value_or(POINT{-1000, -1000});
  }

  std::string setting(const std::string& key) {
    const std::string settings = readBytes(folder.file("settings.ini"));
    const std::size_t at = settings.find(key + "=");
    if (at == std::string::npos) return "(none)";
    const std::size_t from = at + key.size() + 1;
    return settings.substr(from, settings.find_first_of("\r\n", from) - from);
  }
};

TEST_F(RouteMapTest, CtrlMOpensTheMapWithEveryEntryOnThePlanAndInTheTable) {
  openDockingAndTheMap();
  EXPECT_EQ(textOf(map().handle()), L"Route map");
  ASSERT_EQ(tableRows(map()), 4);
  const std::tuple<int, int, std::wstring> cells[] = {
      {0, 0, L"Start"}, {0, 4, L"-90"}, {2, 0, L"Checkpoint 2"}, {3, 2, L"100"}, {1, 3, L"10"}};
  for (const auto& [row, column, text] : cells) EXPECT_EQ(cellOf(map(), row, column), text);
  // X to the right, Y up: the widest two axes; the whole route in view.
  EXPECT_GT(pointOf(1).x, pointOf(0).x + 50);
  EXPECT_LT(pointOf(2).y, pointOf(1).y - 50);
  EXPECT_EQ(pointOf(3).x, pointOf(0).x);
  RECT client{};
  GetClientRect(map().Map->handle(), &client);
  for (int entry = 0; entry < 4; ++entry) {
    EXPECT_TRUE(PtInRect(&client, pointOf(entry))) << entry;
  }
  // Beside the main window, whole on the screen.
  RECT mapPlace{};
  GetWindowRect(map().handle(), &mapPlace);
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  ASSERT_TRUE(
      GetMonitorInfoW(MonitorFromWindow(form->handle(), MONITOR_DEFAULTTONEAREST), &monitor));
  RECT inside{};
  IntersectRect(&inside, &mapPlace, &monitor.rcWork);
  EXPECT_TRUE(EqualRect(&inside, &mapPlace));
}

TEST_F(RouteMapTest, AllRoutesShowsTheOthersAndAClickOnOneSwitchesAsTheMissionBoxDoes) {
  openDockingAndTheMap();
  EXPECT_TRUE(missionsShown().empty());
  // Tab reaches the switch from the opacity slider; Space ticks it.
  SetFocus(map().OpacitySlider);
  PostMessageW(map().OpacitySlider, WM_KEYDOWN, VK_TAB, 1);
  pump(*form);
  ASSERT_EQ(GetFocus(), map().AllRoutesBox);
  EXPECT_EQ(textOf(map().AllRoutesBox), L"&All routes");
  SendMessageW(map().AllRoutesBox, WM_KEYDOWN, VK_SPACE, 0);
  SendMessageW(map().AllRoutesBox, WM_CHAR, L' ', 0);
  SendMessageW(map().AllRoutesBox, WM_KEYUP, VK_SPACE, 0);
  pump(*form);
  ASSERT_EQ(SendMessageW(map().AllRoutesBox, BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_EQ(missionsShown(),
            (std::vector<std::string>{"1", "2", "3", "5", "6", "7", "8", "9", "10", "4"}));
  EXPECT_EQ(setting("MapAllRoutes"), "true");

  // An unsaved change of Docking: Cancel keeps everything as it was.
  clickEntry(*form, 1);
  retype(control(Control::LabeledEdit1), L"55");
  const std::string before = readBytes(script);
  user.answers = {MessageAnswer::Cancel};
  clickMap(*form, otherStart(1));
  ASSERT_EQ(user.shown.size(), 1u);
  EXPECT_EQ(user.shown[0].icon, MessageIcon::Question);
  EXPECT_EQ(textOf(control(Control::ComboBox3)), L"Docking");
  EXPECT_EQ(listSelection(), 1);
  EXPECT_EQ(textOf(control(Control::LabeledEdit1)), L"55");
  EXPECT_EQ(readBytes(script), before);
  EXPECT_EQ(missionsShown().back(), "4");

  // Yes saves Docking with the change, then shows Cargo Haul.
  user.answers = {MessageAnswer::Yes};
  user.filesToSave = {script};
  clickMap(*form, otherStart(1));
  EXPECT_EQ(
      readBytes(script),
      joinLines(withMissionBlock(
          tenMissionScript(), kDocking,
          missionBlock(75, {"0", "0", "5"}, "-90",
                       {{{"55", "0", "10"}, "0"}, {kSecond, "1"}, {{"0", "100", "30"}, "2"}}))));
  EXPECT_EQ(textOf(control(Control::ComboBox3)), L"Cargo Haul");
  EXPECT_EQ(map().Map->picture().title, "Cargo Haul");
  EXPECT_EQ(missionsShown().back(), "1");

  SendMessageW(map().AllRoutesBox, BM_CLICK, 0, 0);
  pump(*form);
  EXPECT_TRUE(missionsShown().empty());
  EXPECT_EQ(setting("MapAllRoutes"), "false");
}

TEST_F(RouteMapTest, TheProfilesPointsSelectTheirEntryAsTheListDoesAndFollowTheEdits) {
  openDockingAndTheMap();
  RECT map{}, strip{};
  GetWindowRect(this->map().Map->handle(), &map);
  GetWindowRect(this->map().Profile->handle(), &strip);
  EXPECT_GE(strip.top, map.bottom);
  // The heights 5, 10, 20, 30 rise left to right.
  for (int entry = 1; entry < 4; ++entry) {
    EXPECT_GT(profilePoint(entry).x, profilePoint(entry - 1).x);
    EXPECT_LT(profilePoint(entry).y, profilePoint(entry - 1).y);
  }
  clickProfile(profilePoint(2));
  EXPECT_EQ(listSelection(), 2);
  EXPECT_EQ(textOf(control(Control::LabeledEdit3)), L"20");
  EXPECT_TRUE(hasClass(this->map().Profile->picture(), "profile-selection"));

  // Refused as a click on the list is refused.
  retype(control(Control::LabeledEdit3), L"");
  clickProfile(profilePoint(1));
  ASSERT_EQ(user.shown.size(), 1u);
  EXPECT_EQ(user.shown[0].icon, MessageIcon::Warning);
  EXPECT_EQ(listSelection(), 2);

  // A new height moves the point and the axis's highest value.
  retype(control(Control::LabeledEdit3), L"45");
  EXPECT_EQ(this->map().Profile->profile().high, "45");
  EXPECT_LT(profilePoint(2).y, profilePoint(3).y);
  clickProfile(profilePoint(3));
  EXPECT_EQ(listSelection(), 3);
}

TEST_F(RouteMapTest, ClickingAPointOrRowSelectsThatEntryOrIsRefusedAsTheListRefuses) {
  openDockingAndTheMap();
  clickMap(*form, pointOf(2));
  EXPECT_EQ(listSelection(), 2);
  EXPECT_EQ(textOf(control(Control::LabeledEdit1)), L"100");
  EXPECT_EQ(textOf(control(Control::LabeledEdit3)), L"20");
  EXPECT_EQ(selectedRow(map()), 2);

  // Incomplete values: the click is refused with the list's warning.
  retype(control(Control::LabeledEdit3), L"");
  clickMap(*form, pointOf(1));
  ASSERT_EQ(user.shown.size(), 1u);
  EXPECT_EQ(user.shown[0].icon, MessageIcon::Warning);
  EXPECT_EQ(listSelection(), 2);
  EXPECT_EQ(selectedRow(map()), 2);

  // A row of the table is refused in the same way, then taken.
  clickRow(*form, 3);
  EXPECT_EQ(user.shown.size(), 2u);
  EXPECT_EQ(selectedRow(map()), 2);
  retype(control(Control::LabeledEdit3), L"21");
  clickRow(*form, 3);
  EXPECT_EQ(listSelection(), 3);
  EXPECT_EQ(selectedRow(map()), 3);
  EXPECT_EQ(textOf(control(Control::LabeledEdit2)), L"100");
}

TEST_F(RouteMapTest, DraggingTheSelectedPointChangesItsXAndYInTheSavedFileOnly) {
  openDockingAndTheMap();
  clickEntry(*form, 2);
  const POINT from = pointOf(2);
  const POINT to = shifted(from, -60, 40);
  dragOnMap(*form, from, to);
  EXPECT_EQ(pointOf(2).x, to.x);
  EXPECT_EQ(pointOf(2).y, to.y);
  const std::string x = utf8TextOf(control(Control::LabeledEdit1));
  const std::string y = utf8TextOf(control(Control::LabeledEdit2));
  const ViewTransform& view = map().Map->transform();
  const PlanPoint expected = view.toPlan({static_cast<double>(to.x), static_cast<double>(to.y)});
  EXPECT_EQ(x, coordinateText(expected.u, view.scale()));
  EXPECT_EQ(y, coordinateText(expected.v, view.scale()));
  EXPECT_NE(x, "100");
  EXPECT_NE(y, "100");
  EXPECT_EQ(cellOf(map(), 2, 1), wideFromUtf8(x));

  save();
  EXPECT_EQ(readBytes(script), joinLines(scriptWith({x, y, "20"})));

  // Ctrl+Z in the map window takes the whole drag back in one step.
  pressShortcut(*form, map().Map->handle(), 'Z');
  EXPECT_EQ(textOf(control(Control::LabeledEdit1)), L"100");
  EXPECT_EQ(cellOf(map(), 2, 2), L"100");
  EXPECT_EQ(pointOf(2).x, from.x);
  EXPECT_EQ(pointOf(2).y, from.y);
}

TEST_F(RouteMapTest, APressOnAPointNotSelectedSelectsItAndADragMovesIt) {
  openDockingAndTheMap();
  clickEntry(*form, 2);
  const POINT from = pointOf(1);
  const POINT to = shifted(from, -30, 40);
  dragOnMap(*form, from, to);
  EXPECT_EQ(listSelection(), 1);
  EXPECT_EQ(pointOf(1).x, to.x);
  EXPECT_EQ(pointOf(1).y, to.y);
  const std::wstring x = textOf(control(Control::LabeledEdit1));
  EXPECT_NE(x, L"100");
  EXPECT_EQ(cellOf(map(), 1, 1), x);
  // The readout says the values the drag left, not those of a step before.
  EXPECT_EQ(textOf(map().Readout),
            L"Checkpoint 1: X " + x + L"  Y " + textOf(control(Control::LabeledEdit2)) + L"  Z 10");

  // Values that are no number: the press is refused as a click on the list is.
  retype(control(Control::LabeledEdit3), L"");
  const POINT second = pointOf(2);
  const POINT third = pointOf(3);
  dragOnMap(*form, second, shifted(second, 30, 30));
  ASSERT_EQ(user.shown.size(), 1u);
  EXPECT_EQ(user.shown[0].icon, MessageIcon::Warning);
  EXPECT_EQ(listSelection(), 1);
  EXPECT_EQ(pointOf(2).x, second.x);
  EXPECT_EQ(pointOf(3).y, third.y);  // nor does the map pan
}

TEST_F(RouteMapTest, ArrowKeysInTheTableSelectAsItsClicksDoWithTheListsRefusal) {
  openDockingAndTheMap();
  clickEntry(*form, 1);
  pressKey(map().Table, VK_DOWN, 0);
  pump(*form);
  EXPECT_EQ(listSelection(), 2);
  EXPECT_EQ(textOf(control(Control::LabeledEdit2)), L"100");
  EXPECT_EQ(selectedRow(map()), 2);
  pressKey(map().Table, VK_END, 0);
  pump(*form);
  EXPECT_EQ(listSelection(), 3);
  retype(control(Control::LabeledEdit1), L"");
  pressKey(map().Table, VK_UP, 0);
  pump(*form);
  ASSERT_EQ(user.shown.size(), 1u);
  EXPECT_EQ(user.shown[0].icon, MessageIcon::Warning);
  EXPECT_EQ(listSelection(), 3);
  EXPECT_EQ(selectedRow(map()), 3);
}

TEST_F(RouteMapTest, ThePointerNeverResizesTheWindowAndTheReadoutIsNeverCutOff) {
  writeBytes(script, joinLines(scriptWith({"123456789,123456", "-123456789,654321", "-123456,5"})));
  openDockingAndTheMap();
  RECT before{};
  GetWindowRect(map().handle(), &before);
  const HWND view = map().Map->handle();
  for (int entry = 1; entry < 4; ++entry) {
    SCOPED_TRACE(entry);
    const POINT at = pointOf(entry);
    SendMessageW(view, WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
    pump(*form);
    const std::wstring readout = textOf(map().Readout);
    // Start and checkpoints 1 and 3 lie on one pixel beside the far checkpoint 2.
    EXPECT_EQ(readout.rfind(L"Checkpoint ", 0), 0u) << readout;
    // Wrapped as the control wraps it, the whole text fits the control.
    RECT room{};
    GetClientRect(map().Readout, &room);
    RECT needed = room;
    const HDC dc = GetDC(map().Readout);
    const HGDIOBJ font =
        SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(map().Readout, WM_GETFONT, 0, 0)));
    DrawTextW(dc, readout.c_str(), static_cast<int>(readout.size()), &needed,
              DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    SelectObject(dc, font);
    ReleaseDC(map().Readout, dc);
    EXPECT_LE(needed.bottom - needed.top, room.bottom - room.top) << readout;
    EXPECT_LE(needed.right - needed.left, room.right - room.left) << readout;
    RECT after{};
    GetWindowRect(map().handle(), &after);
    EXPECT_TRUE(EqualRect(&before, &after));
  }
}

TEST_F(RouteMapTest, TheTableAlwaysShowsTheListsEntriesAndTheSelectedRow) {
  openLongDockingAndTheMap(800);
  const auto listCount = [this] {
    return static_cast<int>(SendMessageW(control(Control::ListBox1), LB_GETCOUNT, 0, 0));
  };
  const auto shown = [this](int row) {
    const auto top = static_cast<int>(SendMessageW(map().Table, LVM_GETTOPINDEX, 0, 0));
    const auto page = static_cast<int>(SendMessageW(map().Table, LVM_GETCOUNTPERPAGE, 0, 0));
    return row >= top && row < top + page;
  };
  // The main window active, as it is while working in it.
  SetActiveWindow(form->handle());
  clickButton(*form, Control::Button1);  // Add: a row at the end
  ASSERT_EQ(tableRows(map()), 802);
  EXPECT_EQ(selectedRow(map()), 801);
  EXPECT_TRUE(shown(801));
  SendMessageW(control(Control::ListBox1), LB_SETTOPINDEX, 400, 0);  // scrolled there in the list
  clickEntry(*form, 400);
  ASSERT_EQ(listSelection(), 400);
  EXPECT_TRUE(shown(400));

  clickButton(*form, Control::Button2);  // Delete
  EXPECT_EQ(tableRows(map()), listCount());
  chooseMenu(*form, &FormModel::N7);  // Undo
  EXPECT_EQ(tableRows(map()), listCount());
  chooseMenu(*form, &FormModel::N8);  // Redo
  EXPECT_EQ(tableRows(map()), listCount());
  std::wstring caption(
      static_cast<std::size_t>(SendMessageW(control(Control::ListBox1), LB_GETTEXTLEN, 400, 0)),
      L'\0');
  SendMessageW(control(Control::ListBox1), LB_GETTEXT, 400,
               reinterpret_cast<LPARAM>(caption.data()));
  EXPECT_EQ(cellOf(map(), 400, 0), caption);

  user.answers = {MessageAnswer::No};
  chooseMenu(*form, &FormModel::N4);  // Close file
  EXPECT_EQ(tableRows(map()), 0);
  EXPECT_EQ(listCount(), 0);
}

// The list and the table are told only what changed, and never read back:
// after every kind of change each entry and each cell still shows what the
// model holds, read from the controls themselves.
TEST_F(RouteMapTest, TheListAndTheTableShowTheModelAfterEveryKindOfChange) {
  openLongDockingAndTheMap(30);
  const auto expectModelShown = [this](const std::string& step) {
    const Editor& editor = form->editor();
    std::vector<std::wstring> entries;
    for (const std::string& item : editor.Form1.ListBox1.Items)
      entries.push_back(wideFromUtf8(item));
    EXPECT_EQ(win32::listItems(control(Control::ListBox1)), entries) << step;
    const std::vector<MapTableRow> rows = mapScene(editor, MapSettings{}, nullptr).rows;
    ASSERT_EQ(tableRows(map()), static_cast<int>(rows.size())) << step;
    for (std::size_t r = 0; r < rows.size(); ++r) {
      for (std::size_t c = 0; c < rows[r].cells.size(); ++c) {
        const std::string warned = c + 1 == rows[r].cells.size() && !rows[r].warnings.empty()
                                       ? "\u26a0 " + rows[r].cells[c]
                                       : rows[r].cells[c];
        ASSERT_EQ(cellOf(map(), static_cast<int>(r), static_cast<int>(c)), wideFromUtf8(warned))
            << step << ": row " << r << ", column " << c;
      }
    }
    EXPECT_EQ(selectedRow(map()), editor.Form1.ListBox1.ItemIndex) << step;
  };
  expectModelShown("opened");
  clickEntry(*form, 12);
  retype(control(Control::LabeledEdit1), L"-7,5");
  expectModelShown("a value typed");
  clickButton(*form, Control::Button1);
  expectModelShown("Add");
  clickEntry(*form, 5);
  chooseMenu(*form, &FormModel::N11);
  expectModelShown("Insert after entry 5");
  chooseMenu(*form, &FormModel::N12);
  expectModelShown("Move up");
  clickEntry(*form, 20);
  clickButton(*form, Control::Button2);
  expectModelShown("Delete");
  SendMessageW(control(Control::CheckBox1), BM_CLICK, 0, 0);  // renumbering switched
  clickEntry(*form, 3);
  clickButton(*form, Control::Button2);
  expectModelShown("Delete, renumbering switched");
  for (int k = 0; k < 4; ++k) chooseMenu(*form, &FormModel::N7);
  expectModelShown("four Undos");
  chooseMenu(*form, &FormModel::N8);
  expectModelShown("Redo");
  user.answers = {MessageAnswer::No};  // the changes are not saved
  pickFromList(*form, Control::ComboBox3, 0);
  expectModelShown("another mission");
  pickFromList(*form, Control::ComboBox3, kDocking);
  expectModelShown("back to Docking");
}

// The tooltips of the map window's controls: the window of the tooltip class it owns.
HWND tooltipsOf(HWND owner) {
  std::pair<HWND, HWND> search{owner, nullptr};
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND window, LPARAM found) {
        auto& [wanted, tips] = *reinterpret_cast<std::pair<HWND, HWND>*>(found);
        wchar_t name[64] = {};
        GetClassNameW(window, name, 64);
        if (std::wstring(name) == TOOLTIPS_CLASSW && GetWindow(window, GW_OWNER) == wanted &&
            SendMessageW(window, TTM_GETTOOLCOUNT, 0, 0) == 2) {
          tips = window;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.second;
}

TEST_F(RouteMapTest, ThePlanBoxTooltipDoesNotCoverItsOpenList) {
  openDockingAndTheMap();
  const HWND tips = tooltipsOf(map().handle());
  ASSERT_NE(tips, nullptr);
  RECT box{};
  GetWindowRect(map().PlanBox, &box);
  SetCursorPos((box.left + box.right) / 2, (box.top + box.bottom) / 2);
  // The pointer rests on the box: moved there, then the tooltip's delay.
  const auto tipShown = [&] {
    const POINT inside{(box.right - box.left) / 2, (box.bottom - box.top) / 2};
    for (int k = 0; k < 3; ++k) {
      SendMessageW(map().PlanBox, WM_MOUSEMOVE, 0, MAKELPARAM(inside.x + k, inside.y));
    }
    for (int k = 0; k < 30; ++k) {
      pump(*form);
      Sleep(50);
    }
    return IsWindowVisible(tips) != FALSE;
  };
  ASSERT_TRUE(tipShown());
  SendMessageW(map().PlanBox, CB_SHOWDROPDOWN, TRUE, 0);
  pump(*form);
  EXPECT_FALSE(IsWindowVisible(tips));
  EXPECT_FALSE(tipShown());
  SendMessageW(map().PlanBox, CB_SHOWDROPDOWN, FALSE, 0);
  pump(*form);
  EXPECT_TRUE(tipShown());  // closed, the box has its tooltip again
  SendMessageW(tips, TTM_POP, 0, 0);
}

TEST_F(RouteMapTest, EscapeDuringADragPutsThePointBack) {
  openDockingAndTheMap();
  clickEntry(*form, 1);
  const POINT from = pointOf(1);
  dragOnMap(*form, from, shifted(from, -80, -20), true);
  EXPECT_EQ(pointOf(1).x, from.x);
  EXPECT_EQ(pointOf(1).y, from.y);
  EXPECT_EQ(textOf(control(Control::LabeledEdit1)), L"100");
  EXPECT_EQ(textOf(control(Control::LabeledEdit2)), L"0");
  EXPECT_EQ(textOf(form->handle()).rfind(L"*", 0), std::wstring::npos);
}

TEST_F(RouteMapTest, TheMapAndTableFollowTypingAddDeleteAndUndo) {
  openDockingAndTheMap();
  clickEntry(*form, 1);
  const POINT before = pointOf(1);
  retype(control(Control::LabeledEdit2), L"-50");
  EXPECT_EQ(cellOf(map(), 1, 2), L"-50");
  EXPECT_GT(pointOf(1).y, before.y);
  EXPECT_EQ(pointOf(1).x, before.x);

  // A value that is no number takes the point off the map, the row says why.
  retype(control(Control::LabeledEdit2), L"-");
  EXPECT_FALSE(map().Map->pointOf(1));
  EXPECT_NE(map().rowTip(1).find('Y'), std::string::npos);
  retype(control(Control::LabeledEdit2), L"-5");
  EXPECT_TRUE(map().Map->pointOf(1));
  EXPECT_EQ(map().rowTip(1), "");

  clickButton(*form, Control::Button1);  // Add
  ASSERT_EQ(tableRows(map()), 5);
  EXPECT_EQ(cellOf(map(), 4, 0), L"Checkpoint 4");
  EXPECT_TRUE(map().Map->pointOf(4));
  EXPECT_EQ(selectedRow(map()), 4);

  clickEntry(*form, 2);
  clickButton(*form, Control::Button2);  // Delete
  ASSERT_EQ(tableRows(map()), 4);
  EXPECT_EQ(cellOf(map(), 2, 1), L"0");  // the old third

  chooseMenu(*form, &FormModel::N7);  // Undo brings it back
  ASSERT_EQ(tableRows(map()), 5);
  EXPECT_EQ(cellOf(map(), 2, 2), L"100");
}

TEST_F(RouteMapTest, TheWheelZoomsAboutThePointerDraggingTheBackgroundPansAndFFits) {
  openDockingAndTheMap();
  const HWND view = map().Map->handle();
  const POINT fitted1 = pointOf(1);
  const POINT fitted2 = pointOf(2);
  const auto spread = [this] { return pointOf(2).y - pointOf(1).y; };
  const int fittedSpread = spread();
  const auto zoomAt = [&](POINT at) {
    POINT screen = at;
    ClientToScreen(view, &screen);
    SendMessageW(view, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), MAKELPARAM(screen.x, screen.y));
    pump(*form);
  };
  // The point under the pointer stays; the others move away from it.
  zoomAt(fitted2);
  EXPECT_NEAR(pointOf(2).x, fitted2.x, 1);
  EXPECT_NEAR(pointOf(2).y, fitted2.y, 1);
  EXPECT_NEAR(spread(), fittedSpread * 1.2, 2);

  // A drag on the background moves every point with it and changes nothing.
  RECT client{};
  GetClientRect(view, &client);
  const POINT empty{4, client.bottom / 2};
  const POINT zoomed1 = pointOf(1);
  dragOnMap(*form, empty, shifted(empty, 30, 20));
  EXPECT_EQ(pointOf(1).x, zoomed1.x + 30);
  EXPECT_EQ(pointOf(1).y, zoomed1.y + 20);
  EXPECT_EQ(listSelection(), -1);
  EXPECT_EQ(textOf(form->handle()).rfind(L"*", 0), std::wstring::npos);

  // F, and the Fit button, bring the whole route back as it was fitted.
  const std::pair<const char*, std::function<void()>> fits[] = {
      {"F", [&] { pressKey(view, 'F', L'f'); }}, {"Fit", [&] {
                                                    SendMessageW(map().FitButton, BM_CLICK, 0, 0);
                                                    pump(*form);
                                                  }}};
  for (const auto& [name, fit] : fits) {
    SCOPED_TRACE(name);
    zoomAt(shifted(fitted1, 5, 5));
    ASSERT_NE(pointOf(2).y, fitted2.y);
    fit();
    EXPECT_EQ(pointOf(1).x, fitted1.x);
    EXPECT_EQ(pointOf(2).y, fitted2.y);
  }
}

TEST_F(RouteMapTest, ABackgroundIsLoadedCalibratedByTwoClicksAndRememberedAfterARestart) {
  const std::string image = folder.file("world map.png");
  writePicture(image, 400, 300);
  openDockingAndTheMap();
  EXPECT_FALSE(map().Map->hasBackground());
  user.filesToOpen = {image};
  // The picture's dialog leaves the main window active; the map takes it back.
  SetActiveWindow(form->handle());
  SendMessageW(map().BackgroundButton, BM_CLICK, 0, 0);
  pump(*form);
  ASSERT_TRUE(map().Map->hasBackground());
  EXPECT_EQ(GetActiveWindow(), map().handle());
  EXPECT_EQ(GetFocus(), map().Map->handle());
  EXPECT_EQ(setting("MapImage"), image);

  SendMessageW(map().CalibrateButton, BM_CLICK, 0, 0);
  pump(*form);
  EXPECT_TRUE(IsWindowVisible(map().CalibrationPrompt));
  EXPECT_FALSE(IsWindowEnabled(map().CalibrationOk));
  // First point: checkpoint 1, whose world values are offered as they stand.
  clickMap(*form, pointOf(1));
  EXPECT_EQ(listSelection(), -1);  // calibrating selects nothing
  EXPECT_TRUE(IsWindowEnabled(map().CalibrationOk));
  EXPECT_EQ(textOf(map().CalibrationX).substr(0, 3), L"100");
  EXPECT_EQ(textOf(map().CalibrationY).substr(0, 1), L"0");
  SetWindowTextW(map().CalibrationX, L"100");
  SetWindowTextW(map().CalibrationY, L"0");
  SendMessageW(map().CalibrationOk, BM_CLICK, 0, 0);
  pump(*form);
  // Second point: anywhere, its values typed, Enter to confirm.
  const POINT second = shifted(pointOf(1), -70, -50);
  clickMap(*form, second);
  SetWindowTextW(map().CalibrationX, L"");
  typeText(map().CalibrationX, L"-50,5");
  SetWindowTextW(map().CalibrationY, L"");
  typeText(map().CalibrationY, L"300");
  pressKey(map().CalibrationY, VK_RETURN, L'\r');
  pump(*form);
  EXPECT_FALSE(IsWindowVisible(map().CalibrationPrompt));
  EXPECT_EQ(SendMessageW(map().CalibrateButton, BM_GETCHECK, 0, 0), BST_UNCHECKED);

  // Stored with the plan they were given on.
  const std::string stored = setting("MapImageReferences");
  ASSERT_EQ(stored.substr(0, 3), "xy;");
  const auto references = ImageCalibration::readReferences(stored.substr(3));
  ASSERT_TRUE(references);
  EXPECT_EQ(references->first.world.u, 100.0);
  EXPECT_EQ(references->second.world.u, -50.5);
  EXPECT_EQ(references->second.world.v, 300.0);
  // The second point lies left of and above the first in the image too.
  EXPECT_LT(references->second.image.x, references->first.image.x);
  EXPECT_LT(references->second.image.y, references->first.image.y);
  const ImageCalibration calibration = map().Map->backgroundCalibration();
  EXPECT_NEAR(calibration.toWorld(references->first.image).u, 100.0, 1e-9);
  EXPECT_NEAR(calibration.toWorld(references->second.image).v, 300.0, 1e-6);

  form.reset();
  newForm();
  openMap(*form);
  EXPECT_TRUE(map().Map->hasBackground());
  EXPECT_EQ(map().Map->backgroundCalibration().scaleX(), calibration.scaleX());
  EXPECT_EQ(map().Map->backgroundCalibration().offsetY(), calibration.offsetY());
}

TEST_F(RouteMapTest, AMissingBackgroundIsSaidInTheMapWhichWorksWithoutIt) {
  folder.writeSettings("Language=English.ini\r\nMapImage=" + folder.file("gone.png") + "\r\n");
  openDockingAndTheMap();
  EXPECT_FALSE(map().Map->hasBackground());
  EXPECT_NE(map().Map->backgroundProblem().find("gone.png"), std::string::npos);
  clickMap(*form, pointOf(3));
  EXPECT_EQ(listSelection(), 3);
  EXPECT_TRUE(user.shown.empty());
}

// A picture not yet calibrated lies over the route, so that its points can be clicked.
TEST_F(RouteMapTest, AnUncalibratedBackgroundLiesOverTheRoute) {
  openDockingAndTheMap();
  pickBackground(folder.file("world.png"), 400, 300);
  const ImageCalibration placed = map().Map->backgroundCalibration();
  for (const PlanPoint world :
       {PlanPoint{0, 0}, PlanPoint{100, 0}, PlanPoint{100, 100}, PlanPoint{0, 100}}) {
    const ImagePoint pixel = placed.toImage(world);
    EXPECT_GE(pixel.x, -1e-6);
    EXPECT_LE(pixel.x, 400 + 1e-6);
    EXPECT_GE(pixel.y, -1e-6);
    EXPECT_LE(pixel.y, 300 + 1e-6);
  }
}

// Once calibrated, the view shows the whole picture and the whole route.
TEST_F(RouteMapTest, AfterCalibratingTheViewFitsRouteAndPicture) {
  openDockingAndTheMap();
  pickBackground(folder.file("world.png"), 400, 300);
  calibrate(-20, -20, L"-3000", L"3000");  // a world far larger than the route
  const ImageCalibration c = map().Map->backgroundCalibration();
  const ViewTransform view = map().Map->transform();
  RECT client{};
  GetClientRect(map().Map->handle(), &client);
  for (const ImagePoint corner : {ImagePoint{0, 0}, ImagePoint{400, 300}}) {
    const ViewPoint at = view.toView(c.toWorld(corner));
    EXPECT_GE(at.x, -1);
    EXPECT_LE(at.x, client.right + 1);
    EXPECT_GE(at.y, -1);
    EXPECT_LE(at.y, client.bottom + 1);
  }
}

// The calibration fields name the plan's axes; the calibration keeps its
// plan and the picture shows on that plan only, a notice on another.
TEST_F(RouteMapTest, ACalibrationTakesThePlansAxesAndShowsOnItsPlanOnly) {
  openDockingAndTheMap();
  pickPlan(2);  // X–Z
  pickBackground(folder.file("world.png"), 400, 300);
  EXPECT_EQ(textOf(map().CalibrationXLabel), L"X");
  EXPECT_EQ(textOf(map().CalibrationYLabel), L"Z");
  calibrate(-70, -50, L"-50,5", L"300");
  EXPECT_EQ(setting("MapImageReferences").substr(0, 10), "xz;100;10;");
  EXPECT_TRUE(hasClass(map().Map->picture(), "background"));
  pickPlan(1);  // X–Y
  const MapPicture picture = map().Map->picture();
  EXPECT_FALSE(hasClass(picture, "background"));
  const auto notice = std::find_if(picture.primitives.begin(), picture.primitives.end(),
                                   [](const MapPrimitive& p) { return p.cls == "notice"; });
  ASSERT_NE(notice, picture.primitives.end());
  EXPECT_NE(notice->text.find("X–Z"), std::string::npos);
  EXPECT_EQ(textOf(map().CalibrationYLabel), L"Y");
}

// The notice of a missing picture goes once the picture is back.
TEST_F(RouteMapTest, TheNoticeOfAMissingPictureGoesWhenThePictureIsBack) {
  const std::string path = folder.file("gone.png");
  folder.writeSettings("Language=English.ini\r\nMapImage=" + path + "\r\n");
  openDockingAndTheMap();
  EXPECT_FALSE(map().Map->backgroundProblem().empty());
  writePicture(path, 40, 30);
  clickMap(*form, pointOf(2));
  EXPECT_EQ(listSelection(), 2);
  EXPECT_TRUE(map().Map->hasBackground());
  EXPECT_TRUE(map().Map->backgroundProblem().empty());
  EXPECT_FALSE(hasClass(map().Map->picture(), "notice"));
}

// The drawing paints what its picture lists: for each kind of primitive,
// the last one's colour (nothing covers it) stands inside its bounds on the screen.
TEST_F(RouteMapTest, EveryKindOfPrimitiveIsDrawn) {
  writeBytes(script, joinLines(scriptWith({"100", "4", "10"})));  // a warned leg
  openDockingAndTheMap();
  pickBackground(folder.file("world.png"), 60, 40, Gdiplus::Color(255, 255, 0, 0));
  clickMap(*form, pointOf(1));
  ASSERT_EQ(listSelection(), 1);
  const HWND view = map().Map->handle();
  RedrawWindow(view, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  RECT client{};
  GetClientRect(view, &client);
  const HDC screen = GetDC(view);
  const HDC copy = CreateCompatibleDC(screen);
  const HBITMAP bitmap = CreateCompatibleBitmap(screen, client.right, client.bottom);
  const HGDIOBJ before = SelectObject(copy, bitmap);
  BitBlt(copy, 0, 0, client.right, client.bottom, screen, 0, 0, SRCCOPY);
  ReleaseDC(view, screen);
  const MapPicture picture = map().Map->picture();
  for (const PrimitiveKind kind :
       {PrimitiveKind::Line, PrimitiveKind::Polyline, PrimitiveKind::Circle,
        PrimitiveKind::Rectangle, PrimitiveKind::Polygon, PrimitiveKind::Text,
        PrimitiveKind::Picture}) {
    SCOPED_TRACE(static_cast<int>(kind));
    const auto p = std::find_if(picture.primitives.rbegin(), picture.primitives.rend(),
                                [&](const MapPrimitive& q) { return q.kind == kind && !q.hidden; });
    ASSERT_NE(p, picture.primitives.rend());
    double left = 1e9, top = 1e9, right = -1e9, bottom = -1e9;
    Colour colour = p->stroke ? *p->stroke : p->fill.value_or(Colour{});
    if (kind == PrimitiveKind::Picture) {
      left = p->matrix[4], top = p->matrix[5];
      right = left + p->matrix[0] * p->pictureWidth, bottom = top + p->matrix[3] * p->pictureHeight;
      colour = {253, 100, 99};  // red at 60 % over the map's background
    } else {
      for (const ViewPoint& at : p->points) {
        left = std::min(left, at.x - 1), right = std::max(right, at.x + 1);
        top = std::min(top, at.y - 1), bottom = std::max(bottom, at.y + 1);
      }
      if (kind == PrimitiveKind::Circle)
        left -= p->radius, right += p->radius, top -= p->radius, bottom += p->radius;
      if (kind == PrimitiveKind::Text) top -= p->fontSize, right += 60, bottom += 2;
    }
    bool found = false;
    for (int y = std::max(0, static_cast<int>(top));
         y <= std::min<int>(client.bottom - 1, bottom) && !found; ++y) {
      for (int x = std::max(0, static_cast<int>(left));
           x <= std::min<int>(client.right - 1, right) && !found; ++x) {
        const COLORREF seen = GetPixel(copy, x, y);
        found = std::abs(GetRValue(seen) - colour.red) + std::abs(GetGValue(seen) - colour.green) +
                    std::abs(GetBValue(seen) - colour.blue) <
                60;
      }
    }
    EXPECT_TRUE(found) << p->cls;
  }
  SelectObject(copy, before);
  DeleteObject(bitmap);
  DeleteDC(copy);
}

TEST_F(RouteMapTest, AWarnedLegIsMarkedInTheTableWithItsReasonAndTheTotalShown) {
  // Checkpoint 2 only 4 units from checkpoint 1.
  writeBytes(script, joinLines(scriptWith({"100", "4", "10"})));
  openDockingAndTheMap();
  EXPECT_EQ(cellOf(map(), 2, 5).rfind(L"\u26a0 ", 0), 0u);
  EXPECT_NE(map().rowTip(2).find("Checkpoint 2"), std::string::npos);
  EXPECT_EQ(cellOf(map(), 1, 5), wideFromUtf8(legText(std::hypot(100.0, 0.0, 5.0))));
  EXPECT_EQ(textOf(map().TotalLabel).rfind(L"Total ", 0), 0u);
  // The warned leg, under the pointer in the map, says why.
  const POINT a = pointOf(1);
  const POINT b = pointOf(2);
  EXPECT_EQ(map().Map->warningAt({(a.x + b.x) / 2.0, (a.y + b.y) / 2.0}), map().rowTip(2));
  // Moving it away clears the warning.
  clickEntry(*form, 2);
  retype(control(Control::LabeledEdit2), L"100");
  EXPECT_EQ(cellOf(map(), 2, 5).find(L"\u26a0"), std::wstring::npos);
  EXPECT_EQ(map().rowTip(2), "");
}

TEST_F(RouteMapTest, SizePlaceAndPlanAreRememberedWhenTheMapCloses) {
  openDockingAndTheMap();
  SendMessageW(map().PlanBox, CB_SETCURSEL, 2, 0);  // X–Z
  SendMessageW(map().handle(), WM_COMMAND, MAKEWPARAM(0, CBN_SELCHANGE),
               reinterpret_cast<LPARAM>(map().PlanBox));
  EXPECT_LT(pointOf(3).y, pointOf(0).y);  // Z up: 30 above 5
  SetWindowPos(map().handle(), nullptr, 60, 50, 560, 610, SWP_NOZORDER);
  SendMessageW(map().handle(), WM_CLOSE, 0, 0);
  pump(*form);
  EXPECT_FALSE(map().visible());
  EXPECT_EQ(setting("MapPlan"), "xz");
  const std::pair<const char*, const char*> places[] = {
      {"MapLeft", "60"}, {"MapTop", "50"}, {"MapWidth", "560"}, {"MapHeight", "610"}};
  for (const auto& [key, value] : places) EXPECT_EQ(setting(key), value) << key;

  form.reset();
  newForm();
  openMap(*form);
  EXPECT_EQ(SendMessageW(map().PlanBox, CB_GETCURSEL, 0, 0), 2);
  RECT place{};
  GetWindowRect(map().handle(), &place);
  EXPECT_EQ(place.left, 60);
  EXPECT_EQ(place.right - place.left, 560);
  EXPECT_EQ(place.bottom - place.top, 610);
}

// Tab and Shift+Tab reach every control of the map window, the calibration
// fields too while they show.
TEST_F(RouteMapTest, TabMovesBetweenTheMapWindowsControls) {
  openDockingAndTheMap();
  pickBackground(folder.file("world.png"), 400, 300);
  SendMessageW(map().CalibrateButton, BM_CLICK, 0, 0);
  pump(*form);
  clickMap(*form, pointOf(1));
  ASSERT_TRUE(IsWindowVisible(map().CalibrationX));
  const HWND controls[] = {
      map().PlanBox,       map().FitButton,    map().BackgroundButton, map().CalibrateButton,
      map().OpacitySlider, map().CalibrationX, map().CalibrationY,     map().CalibrationOk,
      map().Map->handle(), map().Table};
  BYTE keys[256]{};
  for (const bool backwards : {false, true}) {
    SCOPED_TRACE(backwards);
    GetKeyboardState(keys);
    keys[VK_SHIFT] = backwards ? 0x80 : 0;
    SetKeyboardState(keys);
    SetFocus(map().PlanBox);
    std::vector<HWND> reached;
    for (std::size_t press = 0; press < 2 * std::size(controls); ++press) {
      PostMessageW(GetFocus(), WM_KEYDOWN, VK_TAB, 1);
      pump(*form);
      reached.push_back(GetFocus());
    }
    for (const HWND control : controls) {
      EXPECT_NE(std::find(reached.begin(), reached.end(), control), reached.end())
          << utf8FromWide(textOf(control));
    }
  }
  keys[VK_SHIFT] = 0;
  SetKeyboardState(keys);
}

}  // namespace
}  // namespace pennaril::test

/*
 * Runs a window that shows a route as a drawing on a plan, as a profile strip and as a table of
 * entries, with an optional calibrated picture behind the drawing. showModel is the way in for
 * data: it builds a scene from the editor, hands parts of it to the profile, the drawing and the
 * table, and keeps a pointer to that editor for later redraws. User input goes out through the
 * optional callbacks in events, so a clicked row shows as selected once showModel runs again. The
 * calibration bar follows steps_, which the button, clicks on the drawing and the confirm handler
 * move along. The controls must exist before the window is sized, because sizing lays them out.
 */
#include "map_form.h"

#include <objidl.h>

#include <gdiplus.h>

#include <commctrl.h>
#include <shlwapi.h>

#include <algorithm>
#include <array>
#include <memory>
#include <stdexcept>

#include "form_design.h"
#include "text/safe_file.h"
#include "text/text_compare.h"
#include "text/windows_text.h"
#include "win32_controls.h"

namespace pennaril::win32 {

namespace {

constexpr wchar_t kClassName[] = L"TForm3";
// The order matches items 1 to 3 of PlanBox, whose item 0 stands for no fixed plan. Item 2 is
// therefore kPlans[1], Plan::XZ. Changing the order here means changing the list filled in
// createControls too.
constexpr std::array<Plan, 3> kPlans = {Plan::XY, Plan::XZ, Plan::YZ};

const COLORREF kWarningText = RGB(217, 72, 15);
const COLORREF kProblemText = RGB(176, 0, 0);

void registerClass() {
  // Windows takes a system colour as a class brush only when it is raised by one, so that colour 0
  // differs from no brush.
  registerWindowClass(kClassName, {0, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1), true},
                      "The map window's class cannot be registered.");
}

// Creates a control at a token size; layOut gives it its real place. No control id is passed, so
// command and notify tell controls apart by window handle. A failure throws, so callers need no
// null check.
HWND createChild(HWND parent, const wchar_t* windowClass, const wchar_t* text, DWORD style,
                 DWORD exStyle = 0) {
  const HWND made = CreateWindowExW(exStyle, windowClass, text, WS_CHILD | WS_VISIBLE | style, 0, 0,
                                    10, 10, parent, nullptr, GetModuleHandleW(nullptr), nullptr);
  if (made == nullptr) throw std::runtime_error("A control of the map window cannot be created.");
  return made;
}

}  // namespace

TForm3::TForm3(const MapSettings& settings, HWND owner) : owner_(owner), settings_(settings) {
  startGdiplus();
  registerClass();
  window_ =
      CreateWindowExW(0, kClassName, L"", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CW_USEDEFAULT,
                      CW_USEDEFAULT, 520, 640, owner, nullptr, GetModuleHandleW(nullptr), nullptr);
  if (window_ == nullptr) throw std::runtime_error("The map window cannot be created.");
  // The form's pointer is stored before the procedure is switched, so the first message
  // windowProcedure gets already finds its form. Messages sent during CreateWindowExW went to the
  // class's own procedure.
  SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&windowProcedure));
  dpi_ = dpiOf(owner != nullptr ? owner : window_);
  // Must come before the SetWindowPos calls below: they can send WM_SIZE, and layOut then moves
  // the controls and uses Map and Profile.
  createControls();
  if (settings_.place) {
    SetWindowPos(window_, nullptr, settings_.place->left, settings_.place->top,
                 settings_.place->width, settings_.place->height, SWP_NOZORDER | SWP_NOACTIVATE);
  } else {
    SetWindowPos(window_, nullptr, 0, 0, scaled(520, dpi_), scaled(640, dpi_),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  // Read straight from the window, because rememberPlace ignores a window that is not yet visible.
  // Without this, a form closed before it was ever moved would report no real place.
  RECT outer{};
  GetWindowRect(window_, &outer);
  place_ = {outer.left, outer.top, outer.right - outer.left, outer.bottom - outer.top};
  layOut();
  loadBackground();
}

// The drawing goes first, while its parent window still exists. Clearing the user data then sends
// the messages of DestroyWindow to the default procedure instead of a form being taken apart. The
// font is deleted last, once the controls drawn with it are gone.
TForm3::~TForm3() {
  Map.reset();
  if (window_ != nullptr) {
    SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    DestroyWindow(window_);
  }
  if (font_ != nullptr) DeleteObject(font_);
}

void TForm3::createControls() {
  PlanBox = createChild(window_, WC_COMBOBOXW, L"", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP);
  // The first item stays blank until showModel puts in the text for the automatic plan in the
  // current language.
  for (const wchar_t* plan : {L"", L"X\u2013Y", L"X\u2013Z", L"Y\u2013Z"}) {
    SendMessageW(PlanBox, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(plan));
  }
  // Stays 0, the automatic item, when no plan is set. A plan found at k is item k + 1: Plan::YZ at
  // k = 2 selects item 3.
  int planIndex = 0;
  if (settings_.plan) {
    for (std::size_t k = 0; k < kPlans.size(); ++k) {
      if (kPlans[k] == *settings_.plan) planIndex = static_cast<int>(k) + 1;
    }
  }
  SendMessageW(PlanBox, CB_SETCURSEL, static_cast<WPARAM>(planIndex), 0);
  FitButton = createChild(window_, WC_BUTTONW, L"", BS_PUSHBUTTON | WS_TABSTOP);
  BackgroundButton = createChild(window_, WC_BUTTONW, L"", BS_PUSHBUTTON | WS_TABSTOP);
  CalibrateButton =
      createChild(window_, WC_BUTTONW, L"", BS_AUTOCHECKBOX | BS_PUSHLIKE | WS_TABSTOP);
  OpacitySlider = createChild(window_, TRACKBAR_CLASSW, L"", TBS_HORZ | TBS_NOTICKS | WS_TABSTOP);
  // The slider's range fixes imageOpacity as a whole number from 0 to 100.
  SendMessageW(OpacitySlider, TBM_SETRANGE, FALSE, MAKELPARAM(0, 100));
  SendMessageW(OpacitySlider, TBM_SETPOS, TRUE, settings_.imageOpacity);
  // Next after the slider in the Tab order, as on the bar.
  AllRoutesBox = createChild(window_, WC_BUTTONW, L"", BS_AUTOCHECKBOX | WS_TABSTOP);
  SendMessageW(AllRoutesBox, BM_SETCHECK, settings_.allRoutes ? BST_CHECKED : BST_UNCHECKED, 0);

  CalibrationPrompt = createChild(window_, WC_STATICW, L"", SS_LEFT | SS_NOPREFIX);
  CalibrationXLabel = createChild(window_, WC_STATICW, L"X", SS_RIGHT | SS_CENTERIMAGE);
  CalibrationX = createChild(window_, WC_EDITW, L"", ES_AUTOHSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE);
  CalibrationYLabel = createChild(window_, WC_STATICW, L"Y", SS_RIGHT | SS_CENTERIMAGE);
  CalibrationY = createChild(window_, WC_EDITW, L"", ES_AUTOHSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE);
  CalibrationOk = createChild(window_, WC_BUTTONW, L"OK", BS_PUSHBUTTON | WS_TABSTOP);
  // Both fields get the form's pointer as reference data, so that Enter in either can reach
  // confirmCalibration.
  for (HWND field : {CalibrationX, CalibrationY}) {
    SetWindowSubclass(field, calibrationFieldProcedure, 0, reinterpret_cast<DWORD_PTR>(this));
  }

  Map = std::make_unique<RouteView>(window_);
  Profile = std::make_unique<ProfileView>(window_);
  // The profile's points select as the table's rows do.
  Profile->entryClicked = [this](int entry) {
    if (events.rowClicked) events.rowClicked(entry);
  };
  Map->readoutChanged = [this](const std::string& text) { setText(Readout, text); };
  // Answers false when no handler is set, so the drawing learns that the key was not used.
  Map->commandKey = [this](WPARAM key) {
    return events.commandKey && events.commandKey(keyStroke(key));
  };
  Map->handlers().calibrationClick = [this](PlanPoint point, std::optional<int> entry) {
    calibrationClicked(point, entry);
  };

  // With LVS_OWNERDATA the list stores no texts: it knows a row count and asks for cells through
  // LVN_GETDISPINFOW, which notify answers from cellsShown_.
  Table = createChild(window_, WC_LISTVIEWW, L"",
                      LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_OWNERDATA | WS_TABSTOP,
                      WS_EX_CLIENTEDGE);
  SendMessageW(Table, LVM_SETEXTENDEDLISTVIEWSTYLE, 0,
               LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES | LVS_EX_INFOTIP | LVS_EX_DOUBLEBUFFER);
  // Headings start empty and widths are provisional: showTable sends the headings that differ from
  // headingsShown_, and layOut sets the widths.
  for (int column = 0; column < kColumns; ++column) {
    LVCOLUMNW heading{};
    heading.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
    heading.pszText = const_cast<wchar_t*>(L"");
    heading.cx = 60;
    heading.iSubItem = column;
    SendMessageW(Table, LVM_INSERTCOLUMNW, static_cast<WPARAM>(column),
                 reinterpret_cast<LPARAM>(&heading));
  }
  // Table has to be assigned before this call, because tableProcedure compares it with the window
  // that gets the message.
  SetWindowSubclass(Table, tableProcedure, 0, reinterpret_cast<DWORD_PTR>(this));

  TotalLabel = createChild(window_, WC_STATICW, L"", SS_LEFT | SS_NOPREFIX | SS_CENTERIMAGE);
  // Two lines, wrapped between words: the readout is never cut off.
  Readout = createChild(window_, WC_STATICW, L"", SS_LEFT | SS_NOPREFIX);

  tooltips_ = CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                              CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, window_,
                              nullptr, GetModuleHandleW(nullptr), nullptr);
  // A tooltip window that cannot be created is tolerated: setTip and command check for null, and
  // the form works without tips.
  if (tooltips_ != nullptr) {
    SendMessageW(tooltips_, TTM_SETMAXTIPWIDTH, 0, 400);
    for (HWND tipped : {PlanBox, OpacitySlider}) {
      TTTOOLINFOW tool{};
      // The shorter structure size is also accepted by older common controls, which refuse a tool
      // given with a size they do not know.
      tool.cbSize = TTTOOLINFOW_V2_SIZE;
      tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
      tool.hwnd = window_;
      // With TTF_IDISHWND the id is the control's handle. The pair of hwnd and uId names the tool,
      // so setTip must fill in the same two values to find it again.
      tool.uId = reinterpret_cast<UINT_PTR>(tipped);
      tool.lpszText = const_cast<wchar_t*>(L"");
      SendMessageW(tooltips_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    }
  }
  showCalibrationStep();
}

// The bar of buttons, the calibration bar while it is shown, the map and
// the table sharing the height three to one, and the total and readout below.
void TForm3::layOut() {
  if (font_ != nullptr) DeleteObject(font_);
  font_ = createFormFont(dpi_);
  // Walks the direct children, so a control added later gets the font with no change here. The
  // tooltip is a popup and is not among them. No redraw is asked for, since the moves below
  // repaint.
  for (HWND child = GetWindow(window_, GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
  }
  RECT client{};
  GetClientRect(window_, &client);
  const auto px = [this](int pixels) { return scaled(pixels, dpi_); };
  const int width = client.right;
  const int height = client.bottom;
  const int margin = px(8);
  // Sizes are kept from going below zero, which happens when the client area is tiny, as in a
  // minimised window.
  const auto place = [](HWND control, int left, int top, int w, int h) {
    MoveWindow(control, left, top, std::max(0, w), std::max(0, h), TRUE);
  };

  int top = margin;
  // For a drop-down list the height includes the opened list, so 160 is the room for the items and
  // not the height of the closed box.
  place(PlanBox, margin, top, px(120), px(160));
  place(FitButton, margin + px(126), top, px(64), px(23));
  place(BackgroundButton, margin + px(196), top, px(96), px(23));
  place(CalibrateButton, margin + px(298), top, px(80), px(23));
  place(OpacitySlider, margin + px(384), top, px(100), px(23));
  top += px(29);

  if (steps_.active()) {
    // The sum is the width of both labels, both fields, OK and the gaps: 218 before scaling. The
    // steps of left below (14, 74, 14, 76) add up to 178, where OK starts with its width of 40. A
    // change to one of them must be made in both places. The prompt takes what is left on the left
    // side.
    const int fields = px(14 + 70 + 4 + 14 + 70 + 6 + 40);
    int left = width - margin - fields;
    place(CalibrationPrompt, margin, top, left - margin - px(6), px(36));
    place(CalibrationXLabel, left, top + px(7), px(12), px(21));
    left += px(14);
    place(CalibrationX, left, top + px(7), px(70), px(21));
    left += px(74);
    place(CalibrationYLabel, left, top + px(7), px(12), px(21));
    left += px(14);
    place(CalibrationY, left, top + px(7), px(70), px(21));
    left += px(76);
    place(CalibrationOk, left, top + px(6), px(40), px(23));
    top += px(42);
  }

  const int statusHeight = px(32);
  const int statusTop = height - margin - statusHeight;
  // The switch of all routes under the total, the readout beside both.
  place(TotalLabel, margin, statusTop, px(180), px(16));
  place(AllRoutesBox, margin, statusTop + px(16), px(180), px(16));
  place(Readout, margin + px(186), statusTop, width - 2 * margin - px(186), statusHeight);

  // What remains between the bars, less a gap of 6 above the status lines and one between map and
  // table. Unscaled with a client height of 600 and no calibration bar: top is 37 and statusTop
  // 560, so room is 511 and mapHeight 383. The table starts at 426 and is 128 high, ending at 554,
  // 6 above the status lines.
  const int room = std::max(0, statusTop - px(6) - top - px(6));
  const int mapHeight = room * 3 / 4;
  // The profile's strip under the drawing, as high as the profile's picture wants.
  const int profileHeight = std::min(px(static_cast<int>(kProfileHeight)), mapHeight / 2);
  place(Map->handle(), margin, top, width - 2 * margin, mapHeight - profileHeight - px(4));
  place(Profile->handle(), margin, top + mapHeight - profileHeight, width - 2 * margin,
        profileHeight);
  const int tableTop = top + mapHeight + px(6);
  const int tableWidth = width - 2 * margin;
  place(Table, margin, tableTop, tableWidth, room - mapHeight);
  const int entryWidth = px(90);
  // The scroll bar's width is set aside even while no bar shows, so its arrival does not force
  // sideways scrolling. With six columns, a table 500 wide and a bar of 17, the others get (500 -
  // 90 - 17 - 4) / 5 = 77 each. Below 40 they stop shrinking and the table may scroll sideways.
  const int otherWidth = std::max(
      px(40), (tableWidth - entryWidth - GetSystemMetricsForDpi(SM_CXVSCROLL, dpi_) - px(4)) /
                  (kColumns - 1));
  for (int column = 0; column < kColumns; ++column) {
    SendMessageW(Table, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(column),
                 column == 0 ? entryWidth : otherWidth);
  }
}

LRESULT CALLBACK TForm3::windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* form = reinterpret_cast<TForm3*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  // Reached once the destructor has cleared the pointer, for the messages that destroying the
  // window still sends.
  if (form == nullptr) return DefWindowProcW(window, message, wParam, lParam);
  return form->handle(message, wParam, lParam);
}

// A case that returns has dealt with the message; one that breaks leaves it to the default
// procedure as well.
LRESULT TForm3::handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      command(reinterpret_cast<HWND>(lParam), HIWORD(wParam));
      return 0;
    case WM_NOTIFY:
      return notify(*reinterpret_cast<const NMHDR*>(lParam), lParam);
    case WM_HSCROLL:
      // The map follows each step of the slider, using the picture already decoded; the file is
      // not read again here.
      if (reinterpret_cast<HWND>(lParam) == OpacitySlider) {
        settings_.imageOpacity = static_cast<int>(SendMessageW(OpacitySlider, TBM_GETPOS, 0, 0));
        Map->showBackground(image_, settings_, imageProblem_);
        // Written once the slider is let go, not at every step of it.
        if (LOWORD(wParam) == TB_ENDTRACK && events.settingsChanged)
          events.settingsChanged(settings_);
      }
      return 0;
    // Minimising also arrives here: layOut then works with an empty client area, and rememberPlace
    // ignores the minimised window.
    case WM_SIZE:
      layOut();
      rememberPlace();
      return 0;
    case WM_MOVE:
      rememberPlace();
      return 0;
    case WM_GETMINMAXINFO: {
      auto* limits = reinterpret_cast<MINMAXINFO*>(lParam);
      limits->ptMinTrackSize = {scaled(520, dpi_), scaled(360, dpi_)};
      return 0;
    }
    case WM_ACTIVATE:
      // The control that had the keys gets them back; at first the drawing (F, Escape).
      if (LOWORD(wParam) == WA_INACTIVE) {
        // Only a control inside this window is remembered. The break lets the default procedure
        // see the deactivation too.
        const HWND focus = GetFocus();
        focusBeforeLeaving_ = focus != nullptr && IsChild(window_, focus) ? focus : nullptr;
        break;
      }
      // The remembered control may have been hidden or disabled meanwhile, as the calibration
      // fields can be, and such a control cannot usefully take the keys.
      if (focusBeforeLeaving_ != nullptr && IsWindowVisible(focusBeforeLeaving_) &&
          IsWindowEnabled(focusBeforeLeaving_)) {
        SetFocus(focusBeforeLeaving_);
      } else if (GetFocus() == nullptr || !IsChild(window_, GetFocus())) {
        SetFocus(Map->handle());
      }
      // Not passed on, because the default handling of activation would move the focus to the form
      // window itself.
      return 0;
    case WM_CLOSE:
      close();
      return 0;
    case WM_DPICHANGED: {
      // Set before the window is resized, because the WM_SIZE that follows lays out with dpi_. The
      // layOut after it covers the case where the size stays the same and no WM_SIZE comes.
      dpi_ = HIWORD(wParam);
      const auto* suggested = reinterpret_cast<const RECT*>(lParam);
      SetWindowPos(window_, nullptr, suggested->left, suggested->top,
                   suggested->right - suggested->left, suggested->bottom - suggested->top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
      layOut();
      return 0;
    }
    default:
      break;
  }
  return DefWindowProcW(window_, message, wParam, lParam);
}

void TForm3::command(HWND from, int notification) {
  if (from == PlanBox && (notification == CBN_DROPDOWN || notification == CBN_CLOSEUP)) {
    // No tooltip over the open list.
    if (tooltips_ != nullptr) {
      SendMessageW(tooltips_, TTM_POP, 0, 0);
      // The notification doubles as the switch: closing the list gives TRUE and turns the tips on
      // again, opening it gives FALSE.
      SendMessageW(tooltips_, TTM_ACTIVATE, notification == CBN_CLOSEUP, 0);
    }
    return;
  }
  if (from == PlanBox && notification == CBN_SELCHANGE) {
    const auto index = static_cast<int>(SendMessageW(PlanBox, CB_GETCURSEL, 0, 0));
    // Both item 0 and the -1 of an empty selection mean the automatic plan. Item 3 gives
    // kPlans[2], Plan::YZ.
    settings_.plan = index <= 0 ? std::nullopt
                                : std::optional<Plan>(kPlans[static_cast<std::size_t>(index - 1)]);
    // The route commands turn and insert on the plan the map shows.
    if (events.settingsChanged) events.settingsChanged(settings());
    if (editor_ != nullptr) showModel(*editor_);
    return;
  }
  // The controls below act on a plain click; other notifications, such as the edit fields'
  // changes, end here.
  if (notification != BN_CLICKED) return;
  if (from == FitButton) {
    Map->fit();
    SetFocus(Map->handle());
  } else if (from == BackgroundButton) {
    // The picture is loaded again only when the handler answers true; without a handler, or on
    // false, the present one stays.
    if (events.backgroundAsked && events.backgroundAsked(settings_)) loadBackground();
    // The picture's dialog belongs to the main window: the map is active again.
    SetActiveWindow(window_);
    SetFocus(Map->handle());
  } else if (from == CalibrateButton) {
    // The button has already switched itself by the time the click arrives, so its check is the
    // state wanted. showCalibrationStep afterwards sets it to what steps_ says.
    if (SendMessageW(CalibrateButton, BM_GETCHECK, 0, 0) == BST_CHECKED) {
      steps_.begin();
    } else {
      steps_.cancel();
    }
    showCalibrationStep();
  } else if (from == CalibrationOk) {
    confirmCalibration();
  } else if (from == AllRoutesBox) {
    settings_.allRoutes = SendMessageW(AllRoutesBox, BM_GETCHECK, 0, 0) == BST_CHECKED;
    if (events.settingsChanged) events.settingsChanged(settings());
    if (editor_ != nullptr) showModel(*editor_);
    // The view takes in the routes shown, all of them or this one.
    Map->fit();
  }
}

void TForm3::confirmCalibration() {
  // Enter in a field calls this as well as OK, so the state is checked here and not left to the
  // button being disabled.
  if (!events.referenceGiven || !steps_.waitsForValues()) return;
  const bool done = events.referenceGiven(settings_, steps_, utf8FromWide(textOf(CalibrationX)),
                                          utf8FromWide(textOf(CalibrationY)));
  if (done) {
    // The calibrated picture and the route come into view together.
    loadBackground();
    Map->fit();
  }
  showCalibrationStep();
}

LRESULT TForm3::notify(const NMHDR& header, LPARAM lParam) {
  if (header.hwndFrom != Table) return 0;
  switch (header.code) {
    case NM_CUSTOMDRAW: {
      // Warned rows in the warning colour, rows not on the map in red.
      auto* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(lParam);
      // Custom drawing comes in two stages: without this answer to the first, the list would not
      // ask about single rows.
      if (draw->nmcd.dwDrawStage == CDDS_PREPAINT) return CDRF_NOTIFYITEMDRAW;
      if (draw->nmcd.dwDrawStage == CDDS_ITEMPREPAINT) {
        const auto row = static_cast<std::size_t>(draw->nmcd.dwItemSpec);
        // A problem outranks warnings, so a row with both is drawn in the problem colour. The
        // bounds check leaves a row beyond rows_ in its normal colour.
        if (row < rows_.size() && !rows_[row].problem.empty())
          draw->clrText = kProblemText;
        else if (row < rows_.size() && !rows_[row].warnings.empty())
          draw->clrText = kWarningText;
        // Tells the list to use the colour just changed.
        return CDRF_NEWFONT;
      }
      return CDRF_DODEFAULT;
    }
    case LVN_GETDISPINFOW: {
      auto& item = reinterpret_cast<NMLVDISPINFOW*>(lParam)->item;
      if ((item.mask & LVIF_TEXT) == 0 || item.pszText == nullptr || item.cchTextMax <= 0) return 0;
      const auto row = static_cast<std::size_t>(item.iItem);
      const auto column = static_cast<std::size_t>(item.iSubItem);
      // A row or column out of range gives an empty text. A negative index becomes a huge unsigned
      // number in the casts above and fails the same test.
      const std::wstring& text =
          row < cellsShown_.size() && column < kColumns ? cellsShown_[row][column] : std::wstring();
      // One place is kept for the terminator, which copy does not write: a buffer of 260 takes at
      // most 259 characters, and longer text is cut.
      const std::size_t length =
          std::min(static_cast<std::size_t>(item.cchTextMax) - 1, text.size());
      text.copy(item.pszText, length);
      item.pszText[length] = L'\0';
      return 0;
    }
    case LVN_GETINFOTIPW: {
      auto* tip = reinterpret_cast<NMLVGETINFOTIPW*>(lParam);
      const std::wstring text = wideFromUtf8(rowTip(tip->iItem));
      if (!text.empty() && tip->cchTextMax > 0) {
        const std::size_t room = static_cast<std::size_t>(tip->cchTextMax) - 1;
        const std::size_t length = std::min(room, text.size());
        text.copy(tip->pszText, length);
        tip->pszText[length] = L'\0';
      }
      return 0;
    }
    default:
      return 0;
  }
}

// Joins the two texts with a line break only when both are present; a row with neither, or an
// index out of range, gives an empty text and so no tip from notify.
std::string TForm3::rowTip(int row) const {
  if (row < 0 || static_cast<std::size_t>(row) >= rows_.size()) return {};
  const MapTableRow& shown = rows_[static_cast<std::size_t>(row)];
  return shown.problem + (!shown.problem.empty() && !shown.warnings.empty() ? "\n" : "") +
         shown.warnings;
}

LRESULT CALLBACK TForm3::tableProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                        UINT_PTR, DWORD_PTR form) {
  auto* self = reinterpret_cast<TForm3*>(form);
  // tableMessage works on Table and not on a window passed to it, so messages for another window
  // must not reach it.
  if (self->Table != window) return DefSubclassProc(window, message, wParam, lParam);
  return self->tableMessage(message, wParam, lParam);
}

// The table's rows select as the list's entries do: a click or an arrow key
// asks the handler, and the table shows the list's selection afterwards.
LRESULT TForm3::tableMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      // The list's own click handling is held back so that it cannot select a row, and with it the
      // focus it would take; the focus is therefore set by hand.
      SetFocus(Table);
      LVHITTESTINFO hit{};
      // The coordinates are signed 16-bit values; without the casts a position left of or above
      // the table would become a large positive one.
      hit.pt = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
      const auto row = static_cast<int>(
          SendMessageW(Table, LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
      if (row >= 0 && events.rowClicked) events.rowClicked(row);
      return 0;
    }
    // Right clicks are swallowed, since the list would otherwise move its selection without asking
    // the handler.
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
      return 0;
    case WM_KEYDOWN: {
      MapTableKey key{};
      switch (wParam) {
        case VK_UP:
          key = MapTableKey::Up;
          break;
        case VK_DOWN:
          key = MapTableKey::Down;
          break;
        case VK_HOME:
          key = MapTableKey::Home;
          break;
        case VK_END:
          key = MapTableKey::End;
          break;
        // The paging keys are swallowed, as the list would move its own selection with them.
        case VK_PRIOR:
        case VK_NEXT:
          return 0;
        default:
          // Copy, Paste and Delete of the selected entry are the table's keys too.
          if (events.commandKey && events.commandKey(keyStroke(wParam))) {
            return 0;
          }
          return DefSubclassProc(Table, message, wParam, lParam);
      }
      if (events.rowKey) events.rowKey(key);
      return 0;
    }
    case WM_CHAR:
      return 0;  // typing a caption's first letter selects nothing
    default:
      return DefSubclassProc(Table, message, wParam, lParam);
  }
}

LRESULT CALLBACK TForm3::calibrationFieldProcedure(HWND window, UINT message, WPARAM wParam,
                                                   LPARAM lParam, UINT_PTR, DWORD_PTR form) {
  // Enter in either field confirms the point, as OK does.
  if (message == WM_KEYDOWN && wParam == VK_RETURN) {
    reinterpret_cast<TForm3*>(form)->confirmCalibration();
    return 0;
  }
  // The character that follows the Enter key is dropped too, because a single-line edit field
  // beeps at it.
  if (message == WM_CHAR && (wParam == L'\r' || wParam == L'\n')) return 0;
  return DefSubclassProc(window, message, wParam, lParam);
}

// The background of the settings; a file that cannot be read is said once, in the map.
void TForm3::loadBackground() {
  // Cleared first, so that each way of failing below ends with no picture, and an empty path ends
  // with neither picture nor notice.
  image_.reset();
  imageProblem_.clear();
  if (!settings_.imagePath.empty()) {
    // Read as every file is (a device name such as NUL refused, a pipe read up
    // to its limit), then decoded from memory: the file stays free to be
    // changed or removed.
    std::string bytes;
    try {
      // The last callback throws away what was gathered, so that pieces delivered after it start
      // from nothing.
      readFileInPieces(
          settings_.imagePath, [&](std::string_view piece, std::size_t) { bytes.append(piece); },
          [&] { bytes.clear(); });
    } catch (const std::exception&) {
      // A file read in part counts as not read: empty bytes give no stream, no picture and so the
      // notice below.
      bytes.clear();
    }
    IStream* stream = bytes.empty() ? nullptr
                                    : SHCreateMemStream(reinterpret_cast<const BYTE*>(bytes.data()),
                                                        static_cast<UINT>(bytes.size()));
    std::unique_ptr<Gdiplus::Bitmap> decoded;
    if (stream != nullptr) decoded = std::make_unique<Gdiplus::Bitmap>(stream);
    if (decoded != nullptr && decoded->GetLastStatus() == Gdiplus::Ok && decoded->GetWidth() > 0 &&
        decoded->GetHeight() > 0) {
      Gdiplus::Bitmap& file = *decoded;
      const auto width = static_cast<INT>(file.GetWidth());
      const auto height = static_cast<INT>(file.GetHeight());
      // A GDI+ bitmap made from a stream needs that stream as long as it lives. Drawing it into a
      // bitmap with its own pixels lets both go. The explicit width and height keep it pixel for
      // pixel, whatever resolution the file states, which matters because calibration works in the
      // image's pixels.
      auto copy = std::make_shared<Gdiplus::Bitmap>(width, height, PixelFormat32bppARGB);
      Gdiplus::Graphics graphics(copy.get());
      if (copy->GetLastStatus() == Gdiplus::Ok &&
          graphics.DrawImage(&file, 0, 0, width, height) == Gdiplus::Ok) {
        image_ = std::move(copy);
      }
    }
    // The bitmap must go before the stream it reads from is released.
    decoded.reset();
    if (stream != nullptr) stream->Release();
    if (image_ == nullptr) {
      imageProblem_ = replaceFirst(texts_.ImageMissing, "%s", settings_.imagePath);
    }
  }
  Map->showBackground(image_, settings_, imageProblem_);
}

void TForm3::showCalibrationStep() {
  const bool active = steps_.active();
  // Read before ShowWindow changes it. The comparison at the end lays the form out again when the
  // bar comes or goes, and not each time showModel refreshes the prompt.
  const bool wasShown = IsWindowVisible(CalibrationPrompt) != FALSE;
  Map->setCalibrating(active);
  // A picture calibrated on another plan shows while calibrating.
  InvalidateRect(Map->handle(), nullptr, FALSE);
  for (HWND part : {CalibrationPrompt, CalibrationXLabel, CalibrationX, CalibrationYLabel,
                    CalibrationY, CalibrationOk}) {
    ShowWindow(part, active ? SW_SHOWNA : SW_HIDE);
  }
  SendMessageW(CalibrateButton, BM_SETCHECK, active ? BST_CHECKED : BST_UNCHECKED, 0);
  const std::string& prompt = calibrationPrompt(steps_, texts_);
  setText(CalibrationPrompt, prompt);
  for (HWND part : {CalibrationX, CalibrationY, CalibrationOk}) {
    setEnabled(part, steps_.waitsForValues());
  }
  if (active != wasShown) layOut();
}

// A click while calibrating: the image's pixel there, and as its world values
// those of the checkpoint clicked, or of the map under the pointer.
void TForm3::calibrationClicked(PlanPoint point, std::optional<int> entry) {
  // The step is recorded first, since showCalibrationStep below enables the fields by it, and a
  // disabled field cannot take the focus.
  steps_.clicked(Map->backgroundCalibration().toImage(point));
  const Route route = editor_ != nullptr ? routeOfEditor(*editor_) : Route();
  const auto values = calibrationFieldTexts(route, planOf(settings_, route), point, entry,
                                            Map->transform().scale());
  setText(CalibrationX, values.first);
  setText(CalibrationY, values.second);
  showCalibrationStep();
  SetFocus(CalibrationX);
  // Selects the whole suggested value, so that typing replaces it.
  SendMessageW(CalibrationX, EM_SETSEL, 0, -1);
}

void TForm3::showModel(const Editor& editor) {
  // Kept for later: a change of plan or of the routes switch, and a calibration click, use this
  // editor again. It must outlive the form or be replaced by another call.
  editor_ = &editor;
  const MapTexts texts = mapTexts(editor.Languages);
  // One text stands for the language here: when the notice differs, it has to be composed again in
  // the new wording.
  const bool languageChanged = texts.ImageMissing != texts_.ImageMissing;
  texts_ = texts;
  // The notice of a missing image in this language; an image that is back shows again.
  if (languageChanged || !imageProblem_.empty()) loadBackground();
  setText(window_, texts.Caption);
  const std::wstring automatic = wideFromUtf8(texts.PlanAuto);
  // One more than the reported length, for the terminator; the resize below cuts the string to the
  // characters really copied.
  std::wstring shownAutomatic(
      static_cast<std::size_t>(SendMessageW(PlanBox, CB_GETLBTEXTLEN, 0, 0)) + 1, L'\0');
  shownAutomatic.resize(static_cast<std::size_t>(
      SendMessageW(PlanBox, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(shownAutomatic.data()))));
  if (shownAutomatic != automatic) {
    // Taken before the deletion, which clears the selection if item 0 was selected. Deleting and
    // inserting at 0 leaves the other items at their indexes, so the old index is still right.
    // CB_SETCURSEL sends no CBN_SELCHANGE, so command is not entered.
    const auto index = SendMessageW(PlanBox, CB_GETCURSEL, 0, 0);
    SendMessageW(PlanBox, CB_DELETESTRING, 0, 0);
    SendMessageW(PlanBox, CB_INSERTSTRING, 0, reinterpret_cast<LPARAM>(automatic.c_str()));
    SendMessageW(PlanBox, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
  }
  setText(FitButton, texts.Fit + " (F)");
  setText(BackgroundButton, texts.Background);
  setText(CalibrateButton, texts.Calibrate);
  setTip(PlanBox, texts.Plan);
  setTip(OpacitySlider, texts.Opacity);
  setText(AllRoutesBox, texts.AllRoutes);
  showCalibrationStep();

  MapScene scene = mapScene(editor, settings_, &others_);
  // Plan, rows, total and profile are taken from the scene before it is moved into the map.
  const Plan plan = scene.plan;
  // The plan's two axes name the calibration fields.
  setText(CalibrationXLabel, std::string(axisName(axesOf(plan).right)));
  setText(CalibrationYLabel, std::string(axisName(axesOf(plan).up)));
  rows_ = scene.rows;
  setText(TotalLabel, scene.total);
  Profile->showProfile(routeProfile(scene), scene.selected);
  Map->showScene(std::move(scene));
  // Another file or mission, or another plan: the whole route comes into view.
  const std::string block = editor.Document.FilePath + "\n" + editor.Document.MissionLabel + "\n" +
                            std::to_string(editor.Form1.ListBox1.Items.empty());
  // The empty list is part of the key, so the first entry added to an empty route also fits the
  // view. During a drag the key is left as it was, so the fit is made up for by a later call.
  if ((block != shownBlock_ || plan != shownPlan_) && !Map->dragging()) {
    shownBlock_ = block;
    shownPlan_ = plan;
    Map->fit();
  }
  showTable(texts, editor.Form1.ListBox1.ItemIndex);
}

// Only what differs from what the table shows is sent to it: the table
// holds a row for each entry, and most changes touch one of them.
void TForm3::showTable(const MapTexts& texts, int selected) {
  const std::array<std::string, kColumns> headings = {texts.Entry, "X",         "Y",
                                                      "Z",         texts.Angle, texts.Leg};
  for (int column = 0; column < kColumns; ++column) {
    std::wstring text = wideFromUtf8(headings[static_cast<std::size_t>(column)]);
    std::wstring& shown = headingsShown_[static_cast<std::size_t>(column)];
    if (text == shown) continue;
    LVCOLUMNW heading{};
    heading.mask = LVCF_TEXT;
    heading.pszText = text.data();
    SendMessageW(Table, LVM_SETCOLUMNW, static_cast<WPARAM>(column),
                 reinterpret_cast<LPARAM>(&heading));
    // Remembered only after sending, so the next call compares against what the table really
    // shows.
    shown = std::move(text);
  }
  // The table holds no texts of its own: it asks for those of the rows it
  // draws (LVN_GETDISPINFOW), which are kept here.
  bool changed = false;
  SendMessageW(Table, WM_SETREDRAW, FALSE, 0);
  const auto wanted = static_cast<int>(rows_.size());
  if (static_cast<int>(cellsShown_.size()) != wanted) {
    cellsShown_.resize(rows_.size());
    // New rows start with no colour mark and empty cells, so the loop below fills them as
    // differences.
    looksShown_.resize(rows_.size(), ' ');
    SendMessageW(Table, LVM_SETITEMCOUNT, static_cast<WPARAM>(wanted), LVSICF_NOSCROLL);
    changed = true;
  }
  for (int r = 0; r < wanted; ++r) {
    const MapTableRow& row = rows_[static_cast<std::size_t>(r)];
    // The row's colour (custom drawn) comes from its problem and warnings.
    const char look = !row.problem.empty() ? 'p' : !row.warnings.empty() ? 'w' : ' ';
    char& lookShown = looksShown_[static_cast<std::size_t>(r)];
    // The colour can change while the cell texts stay the same, so it needs its own comparison to
    // cause a repaint.
    if (look != lookShown) {
      lookShown = look;
      changed = true;
    }
    for (int c = 0; c < kColumns; ++c) {
      std::string text = row.cells[static_cast<std::size_t>(c)];
      // The last column carries the warning sign, even for a row whose problem decides its colour.
      if (c == kColumns - 1 && !row.warnings.empty()) text = "\u26a0 " + text;
      std::wstring wide = wideFromUtf8(text);
      std::wstring& shown = cellsShown_[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
      if (wide == shown) continue;
      shown = std::move(wide);
      changed = true;
    }
  }
  // The table shows the list's selection, and nothing else: the selected
  // and the focused row, where they differ from it, lose their marks.
  if (selected < 0 || selected >= wanted) selected = -1;
  LVITEMW state{};
  state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  const auto marked = [&](UINT which) {
    return static_cast<int>(SendMessageW(Table, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), which));
  };
  // Clearing takes both marks off at once. If row 4 had both and row 7 is now selected, the first
  // pass clears row 4, the second finds no focused row, and the code below marks row 7.
  for (const UINT which : {LVNI_SELECTED, LVNI_FOCUSED}) {
    const int row = marked(which);
    if (row >= 0 && row != selected) {
      state.state = 0;
      SendMessageW(Table, LVM_SETITEMSTATE, static_cast<WPARAM>(row),
                   reinterpret_cast<LPARAM>(&state));
      changed = true;
    }
  }
  if (selected >= 0 && (marked(LVNI_SELECTED) != selected || marked(LVNI_FOCUSED) != selected)) {
    state.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(Table, LVM_SETITEMSTATE, static_cast<WPARAM>(selected),
                 reinterpret_cast<LPARAM>(&state));
    changed = true;
  }
  SendMessageW(Table, WM_SETREDRAW, TRUE, 0);
  // Scrolled once the table draws again: while it does not, it does not scroll.
  if (selected >= 0) {
    SendMessageW(Table, LVM_ENSUREVISIBLE, static_cast<WPARAM>(selected), FALSE);
  }
  if (changed) InvalidateRect(Table, nullptr, TRUE);
}

void TForm3::showBeside(HWND mainWindow) {
  if (visible()) {
    SetWindowPos(window_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetActiveWindow(window_);
    return;
  }
  // Placed beside the main window just once, and not when the settings gave a place; later calls
  // leave the window where the user put it.
  if (!shownBefore_ && !settings_.place) {
    RECT main{};
    GetWindowRect(mainWindow, &main);
    RECT outer{};
    GetWindowRect(window_, &outer);
    const int width = outer.right - outer.left;
    const int height = outer.bottom - outer.top;
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    // Right of the main window if it fits, otherwise below it, then pushed into the work area.
    // Unscaled, with a work area 1920 by 1040, a main window ending at 1500 and 900, and this one
    // 520 by 640: 1508 + 520 exceeds 1920, so it goes to the main window's left edge at 908, which
    // is clamped to 400.
    POINT at{main.right + scaled(8, dpi_), main.top};
    if (GetMonitorInfoW(MonitorFromWindow(mainWindow, MONITOR_DEFAULTTONEAREST), &monitor)) {
      const RECT& work = monitor.rcWork;
      if (at.x + width > work.right) at = {main.left, main.bottom + scaled(8, dpi_)};
      // The inner max keeps the upper limit from falling below the lower one, which clamp does not
      // allow. A window wider than the work area then starts at its left edge.
      at.x = std::clamp<LONG>(at.x, work.left, std::max(work.left, work.right - width));
      at.y = std::clamp<LONG>(at.y, work.top, std::max(work.top, work.bottom - height));
    }
    SetWindowPos(window_, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  shownBefore_ = true;
  ShowWindow(window_, SW_SHOW);
  UpdateWindow(window_);
}

void TForm3::setTip(HWND control, const std::string& text) {
  if (tooltips_ == nullptr) return;
  std::wstring wide = wideFromUtf8(text);
  TTTOOLINFOW tool{};
  tool.cbSize = TTTOOLINFOW_V2_SIZE;
  tool.hwnd = window_;
  tool.uId = reinterpret_cast<UINT_PTR>(control);
  tool.lpszText = wide.data();
  SendMessageW(tooltips_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
}

void TForm3::rememberPlace() {
  // Keeps the last normal rectangle: a minimised or maximised window reports one that should not
  // be restored as its size.
  if (!IsWindowVisible(window_) || IsIconic(window_) || IsZoomed(window_)) return;
  RECT outer{};
  GetWindowRect(window_, &outer);
  place_ = {outer.left, outer.top, outer.right - outer.left, outer.bottom - outer.top};
}

// The current place goes into a copy only. settings_.place keeps what the form was created with,
// and showBeside relies on it to tell whether a place was given.
MapSettings TForm3::settings() const {
  MapSettings settings = settings_;
  settings.place = place_;
  return settings;
}

// Hides the window and does not destroy it, so showBeside can show it again. The place must be
// taken before hiding, since rememberPlace ignores a hidden window, and before the handler gets
// the settings.
void TForm3::close() {
  Map->cancelDrag();
  rememberPlace();
  if (events.closing) events.closing(settings());
  ShowWindow(window_, SW_HIDE);
}

}  // namespace pennaril::win32

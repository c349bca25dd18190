// The route map window: the mission's route drawn on a plan, a table of
// every entry below it, the background picture and its calibration. Not
// modal. It only shows the editor's model and reports what the user does
// with it; the main window runs the handlers.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editor/editor_state.h"
#include "editor/route_map_others.h"
#include "editor/route_map_pointer.h"
#include "editor/route_map_settings.h"
#include "editor/route_map_table.h"
#include "editor/route_map_texts.h"
#include "route_view.h"

namespace pennaril::win32 {

class TForm3 {
 public:
  // `settings` places the window and chooses its plan; `owner` is the main
  // window, which the map stays in front of. The window is created hidden.
  TForm3(const MapSettings& settings, HWND owner);
  ~TForm3();
  TForm3(const TForm3&) = delete;
  TForm3& operator=(const TForm3&) = delete;

  HWND handle() const { return window_; }
  bool visible() const { return IsWindowVisible(window_) != FALSE; }

  // Shows the route of the editor's block with its selected entry. A new
  // block (another file or mission) or another plan is fitted into the view.
  void showModel(const Editor& editor);
  // The settings with the window's place.
  MapSettings settings() const;
  // Shows the window, the first time without a remembered place beside
  // `mainWindow`; a visible one comes to the front.
  void showBeside(HWND mainWindow);
  // Closes it as its close box does: its settings go to `closing`.
  void close();

  // What the map asks of the main window; `closing` gets the settings with
  // the window's place when it closes.
  MapWindowEvents events;

  // The controls, in the order they are laid out.
  HWND PlanBox = nullptr;  // the plan: widest spread, X–Y, X–Z, Y–Z
  HWND FitButton = nullptr;
  HWND BackgroundButton = nullptr;
  HWND CalibrateButton = nullptr;  // a check box like a button: on while calibrating
  HWND OpacitySlider = nullptr;
  HWND AllRoutesBox = nullptr;  // a check box: the other missions' routes under this one
  // The calibration bar: what to do next, the clicked point's world X and Y.
  HWND CalibrationPrompt = nullptr;
  HWND CalibrationXLabel = nullptr;
  HWND CalibrationX = nullptr;
  HWND CalibrationYLabel = nullptr;
  HWND CalibrationY = nullptr;
  HWND CalibrationOk = nullptr;
  std::unique_ptr<RouteView> Map;
  std::unique_ptr<ProfileView> Profile;  // the height along the route, under the map
  HWND Table = nullptr;                  // Entry, X, Y, Z, Angle, Leg
  HWND TotalLabel = nullptr;
  HWND Readout = nullptr;

  // The reasons a row is marked, as its tooltip shows them.
  std::string rowTip(int row) const;
  bool calibrationBarShown() const { return steps_.active(); }

 private:
  static LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK tableProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                         UINT_PTR, DWORD_PTR form);
  static LRESULT CALLBACK calibrationFieldProcedure(HWND window, UINT message, WPARAM wParam,
                                                    LPARAM lParam, UINT_PTR, DWORD_PTR form);
  LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT tableMessage(UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT notify(const NMHDR& header, LPARAM lParam);
  void createControls();
  void layOut();
  void command(HWND from, int notification);
  void confirmCalibration();
  void showTable(const MapTexts& texts, int selected);
  void loadBackground();
  void showCalibrationStep();
  void calibrationClicked(PlanPoint point, std::optional<int> entry);
  void rememberPlace();
  void setTip(HWND control, const std::string& text);

  HWND window_ = nullptr;
  HWND owner_ = nullptr;
  HFONT font_ = nullptr;
  HWND tooltips_ = nullptr;
  HWND focusBeforeLeaving_ = nullptr;
  UINT dpi_ = 96;
  MapSettings settings_;
  WindowPlace place_;
  bool shownBefore_ = false;
  std::shared_ptr<Gdiplus::Bitmap> image_;
  std::string imageProblem_;
  TwoPointCalibration steps_;
  MapTexts texts_;
  static constexpr int kColumns = 6;
  std::vector<MapTableRow> rows_;
  // What the table shows: its headings, the text of each of its cells, which
  // it asks for as it draws them, and each row's colour.
  std::array<std::wstring, kColumns> headingsShown_;
  std::vector<std::array<std::wstring, kColumns>> cellsShown_;
  std::vector<char> looksShown_;  // each row's colour: ' ', 'w' warned, 'p' a problem
  std::string shownBlock_;        // the file and mission last shown, to fit a new one
  Plan shownPlan_ = Plan::XY;
  const Editor* editor_ = nullptr;
  OtherRoutesKeeper others_;
};

}  // namespace pennaril::win32

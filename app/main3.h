// The route map window: the mission's route drawn on a plan, a table of
// every entry below it. Not modal. It only shows the editor's model and
// reports what the user does with it; the main window runs the handlers.
#pragma once

#include <QImage>
#include <QPixmap>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

#include "editor/editor_state.h"
#include "editor/map_picture.h"
#include "editor/map_pointer.h"
#include "editor/route_map_others.h"
#include "editor/route_map_pointer.h"
#include "editor/route_map_scene.h"
#include "editor/route_map_settings.h"
#include "editor/route_map_table.h"
#include "editor/route_map_texts.h"
#include "editor/route_profile.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QSplitter;
class QTableWidget;

namespace pennaril {

// The drawing of the route; what a click, a drag, the wheel or a key does
// there the map pointer says.
class RouteView : public QWidget {
  Q_OBJECT
 public:
  explicit RouteView(QWidget* parent);

  // What the window does with the user's actions on the drawing, as the map
  // pointer asks for them; a drag begins only when `startDrag` agrees.
  MapPointerHandlers& handlers() { return pointer_.handlers; }
  std::function<void(const QString& readout)> readoutChanged;

  // Everything the drawing shows.
  void showScene(MapScene scene);
  // The picture under the route, placed by the calibration of `settings` (on
  // its plan only), else over the route; a null image shows none.
  void showBackground(const QImage& image, const MapSettings& settings, const QString& problem);
  bool hasBackground() const { return !image_.isNull(); }
  // Where the picture lies on the plan shown (pixel to world).
  ImageCalibration backgroundCalibration() const { return pointer_.shownBackgroundPlacement(); }
  // What the drawing shows now.
  MapPicture picture() const;
  const QString& backgroundProblem() const { return imageProblem_; }
  // While calibrating, a click reports the plan point under the pointer
  // (and the placed entry there, if any) instead of selecting.
  void setCalibrating(bool on) { pointer_.calibrating = on; }
  // Fits the whole route into the view again.
  void fit();
  bool dragging() const { return pointer_.dragging(); }
  // Ends a drag as Escape does.
  void cancelDrag();
  const ViewTransform& transform() const { return pointer_.view(); }
  // Where entry `entry` is drawn, when it is.
  std::optional<QPointF> pointOf(int entry) const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void leaveEvent(QEvent* event) override;
  bool event(QEvent* event) override;

 private:
  void showReadout();

  MapScene scene_;
  MapPointer pointer_{scene_, &background_};
  const ViewTransform& view_ = pointer_.view();  // what the drawing follows
  QImage image_;
  std::optional<MapBackground> background_;
  QString imageProblem_;
};

// The height along the route, a strip under the map: a click on a point
// selects its entry as a click on the list does.
class ProfileView : public QWidget {
  Q_OBJECT
 public:
  explicit ProfileView(QWidget* parent);

  std::function<void(int entry)> entryClicked;

  void showProfile(RouteProfile profile, int selected);
  // What the strip shows now.
  MapPicture picture() const;
  // Where entry `entry`'s point is drawn, when it is.
  std::optional<QPointF> pointOf(int entry) const;
  const RouteProfile& profile() const { return profile_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  RouteProfile profile_;
  int selected_ = -1;
  QPixmap drawn_;  // the strip without a selection
};

class TForm3 : public QWidget {
  Q_OBJECT
 public:
  // `settings` places the window and chooses its plan; `closing` gets them
  // back, with the window's place, when it closes.
  TForm3(const MapSettings& settings, QWidget* parent);

  // Shows the route of the editor's block with its selected entry. A new
  // block (another file or mission) is fitted into the view.
  void showModel(const Editor& editor);
  MapSettings settings() const;
  // Shows the window; the first time without a remembered place, beside `mainWindow`.
  void showBeside(const QWidget& mainWindow);

  // What the map asks of the main window; `closing` gets the settings with
  // the window's place when it closes.
  MapWindowEvents events;

  QComboBox* PlanBox;
  QPushButton* FitButton;
  QPushButton* BackgroundButton;
  QPushButton* CalibrateButton;  // checkable: on while calibrating
  QSlider* OpacitySlider;
  QCheckBox* AllRoutesBox;  // the other missions' routes under this one
  QLabel* TotalLabel;
  QLabel* Readout;
  // The calibration bar: what to do next, the clicked point's world values on the plan.
  QWidget* CalibrationBar;
  QLabel* CalibrationPrompt;
  QLabel* CalibrationXLabel;  // the plan's first axis
  QLineEdit* CalibrationX;
  QLabel* CalibrationYLabel;  // its second axis
  QLineEdit* CalibrationY;
  QPushButton* CalibrationOk;
  RouteView* Map;
  ProfileView* Profile;
  QTableWidget* Table;

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void showTable(const MapTexts& texts, const std::vector<MapTableRow>& rows, int selected);
  void loadBackground();
  void showCalibrationStep();
  void calibrationClicked(PlanPoint point, std::optional<int> entry);

  MapSettings settings_;
  bool shownBefore_ = false;
  QImage image_;
  QString imageProblem_;
  TwoPointCalibration steps_;
  MapTexts texts_;
  // What the table shows: its headers and its rows, as the scene had them.
  QStringList headersShown_;
  std::vector<MapTableRow> rowsShown_;
  QSplitter* splitter_;
  std::string shownBlock_;  // the file and mission last shown, to fit a new one
  Plan shownPlan_ = Plan::XY;
  const Editor* editor_ = nullptr;
  OtherRoutesKeeper others_;
};

}  // namespace pennaril

// The route map window: the mission's route drawn on a plan, a table of
// every entry below it. Not modal. It only shows the editor's model and
// reports what the user does with it; the main window runs the handlers.
#pragma once

#include <QImage>
#include <QWidget>
#include <functional>
#include <optional>

#include "editor/editor_state.h"
#include "editor/map_picture.h"
#include "editor/route_map_scene.h"
#include "editor/route_map_settings.h"
#include "editor/route_map_table.h"
#include "editor/route_map_texts.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QSplitter;
class QTableWidget;

namespace pennaril {

// The drawing of the route: click, drag, zoom and pan.
class RouteView : public QWidget {
  Q_OBJECT
 public:
  explicit RouteView(QWidget* parent);

  // What the main window does with the user's actions; a drag begins only
  // when `startDrag` agrees.
  std::function<void(int entry)> entryClicked;
  std::function<bool(int entry)> startDrag;
  std::function<void(Plan plan, PlanPoint point, double scale)> dragMoved;
  std::function<void()> dragFinished;
  std::function<void()> dragCancelled;
  std::function<void(const QString& readout)> readoutChanged;

  // Everything the drawing shows.
  void showScene(MapScene scene);
  // The picture under the route, placed by the calibration of `settings` (on
  // its plan only), else over the route; a null image shows none.
  void showBackground(const QImage& image, const MapSettings& settings, const QString& problem);
  bool hasBackground() const { return !image_.isNull(); }
  // Where the picture lies on the plan shown (pixel to world).
  ImageCalibration backgroundCalibration() const;
  // What the drawing shows now.
  MapPicture picture() const;
  const QString& backgroundProblem() const { return imageProblem_; }
  // While calibrating, a click reports the plan point under the pointer
  // (and the placed entry there, if any) instead of selecting.
  std::function<void(PlanPoint point, std::optional<int> entry)> calibrationClicked;
  bool calibrating = false;
  // Fits the whole route into the view again.
  void fit();
  bool dragging() const { return dragging_; }
  // Ends a drag as Escape does.
  void cancelDrag();
  const ViewTransform& transform() const { return view_; }
  // Where entry `entry` is drawn, when it is.
  std::optional<QPointF> pointOf(int entry) const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void leaveEvent(QEvent* event) override;
  bool event(QEvent* event) override;

 private:
  void showReadout(QPointF pointer);
  void endDrag(bool cancelled);

  // The warning under `pointer`: a warned point, or a warned leg ending there.
  QString warningAt(QPointF pointer) const;

  MapScene scene_;
  QImage image_;
  // The background as it is drawn now (while calibrating, or not).
  std::optional<MapBackground> shownBackground() const;
  std::optional<MapBackground> background_;
  QString imageProblem_;
  ViewTransform view_;
  bool fitted_ = false;  // the user has not zoomed or panned since the last fit
  std::optional<int> pressedEntry_;
  QPointF pressedAt_, lastAt_;
  bool panning_ = false, dragging_ = false;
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

  std::function<void(const MapSettings&)> closing;
  std::function<void(int entry)> rowClicked;
  // The user asks for a background picture; true when the settings changed.
  std::function<bool(MapSettings& settings)> backgroundAsked;
  // The world values of a reference point; true when the calibration is done.
  std::function<bool(MapSettings& settings, TwoPointCalibration& steps, const std::string& x,
                     const std::string& y)>
      referenceGiven;
  std::function<void(const MapSettings& settings)> settingsChanged;

  QComboBox* PlanBox;
  QPushButton* FitButton;
  QPushButton* BackgroundButton;
  QPushButton* CalibrateButton;  // checkable: on while calibrating
  QSlider* OpacitySlider;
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
  QTableWidget* Table;

 protected:
  void closeEvent(QCloseEvent* event) override;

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
  QSplitter* splitter_;
  std::string shownBlock_;  // the file and mission last shown, to fit a new one
  Plan shownPlan_ = Plan::XY;
  const Editor* editor_ = nullptr;
};

}  // namespace pennaril

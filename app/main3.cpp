#include "main3.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QSlider>
#include <QSplitter>
#include <QTableWidget>
#include <QToolTip>
#include <QVBoxLayout>
#include <cmath>

#include "map_painter.h"
#include "qt_keys.h"
#include "qt_text.h"
#include "text/safe_file.h"
#include "text/text_compare.h"

namespace pennaril {

namespace {

const QColor kFinishColour(176, 0, 0);
const QColor kWarningColour(217, 72, 15);

QPointF toQt(ViewPoint p) {
  return {p.x, p.y};
}

ViewPoint fromQt(QPointF p) {
  return {p.x(), p.y()};
}

// In the order of PlanBox's entries, which start with the automatic choice: entry 2 of the box is
// kPlans[1], X–Z. Both must be changed together.
const std::array<Plan, 3> kPlans = {Plan::XY, Plan::XZ, Plan::YZ};

}  // namespace

RouteView::RouteView(QWidget* parent) : QWidget(parent) {
  // Without tracking, move events come only while a button is held, and the readout would not
  // follow a pointer that merely hovers.
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  setMinimumSize(200, 150);
  setAutoFillBackground(true);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, QColor(251, 251, 248));
  setPalette(palette);
}

void RouteView::showScene(MapScene scene) {
  scene_ = std::move(scene);
  showReadout();  // the values under a resting pointer as they are now
  update();
}

void RouteView::showBackground(const QImage& image, const MapSettings& settings,
                               const QString& problem) {
  image_ = image;
  // Cleared first, so that a null image leaves no calibration of the previous picture behind.
  background_.reset();
  if (!image.isNull()) background_ = mapBackground(settings, image.width(), image.height());
  imageProblem_ = problem;
  update();
}

void RouteView::fit() {
  // The size goes first: the fit is then worked out for the widget as it is now, even when its
  // resize event has not come yet.
  pointer_.resized(width(), height());
  pointer_.fit();
  update();
}

std::optional<QPointF> RouteView::pointOf(int entry) const {
  const std::optional<ViewPoint> at = pointer_.pointOf(entry);
  if (!at) return std::nullopt;
  return toQt(*at);
}

MapPicture RouteView::picture() const {
  // Describes the drawing without the image's pixels; paintEvent hands those to the painter
  // separately.
  return mapPicture(scene_, width(), height(), view_, pointer_.shownBackground(),
                    fromQString(imageProblem_));
}

void RouteView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  paintMapPicture(painter, picture(), image_);
}

void RouteView::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  setFocus(Qt::MouseFocusReason);
  // With Ctrl on empty ground a checkpoint is put down there.
  pointer_.press(fromQt(event->position()), (event->modifiers() & Qt::ControlModifier) != 0);
  showReadout();
}

// The second press of a double click: on a leg it puts a checkpoint down,
// and the press goes on as one on the new point.
void RouteView::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  setFocus(Qt::MouseFocusReason);
  pointer_.doubleClick(fromQt(event->position()));
  showReadout();
}

void RouteView::mouseMoveEvent(QMouseEvent* event) {
  // A move event has no button of its own, so the held buttons are asked. The map is painted again
  // only when pointer_ reports a change, while the readout follows each move.
  if (pointer_.move(fromQt(event->position()), (event->buttons() & Qt::LeftButton) != 0)) update();
  showReadout();
}

void RouteView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  pointer_.release(fromQt(event->position()));
  showReadout();
}

void RouteView::cancelDrag() {
  pointer_.cancelDrag();
}

void RouteView::wheelEvent(QWheelEvent* event) {
  // Qt gives the turn in eighths of a degree, 120 for a usual notch. One notch is thus 1.0, and a
  // fine touchpad step of 30 is 0.25.
  if (pointer_.wheel(fromQt(event->position()), event->angleDelta().y() / 120.0)) update();
  showReadout();
  // Accepted even when nothing changed, so that the turn does not go on to a parent widget.
  event->accept();
}

void RouteView::keyPressEvent(QKeyEvent* event) {
  // Escape counts with whatever modifiers are held, F only with none: Ctrl+F arrives as Other.
  const MapKey key = event->key() == Qt::Key_Escape ? MapKey::Escape
                     : event->key() == Qt::Key_F && event->modifiers() == Qt::NoModifier
                         ? MapKey::F
                         : MapKey::Other;
  if (pointer_.key(key)) {
    update();
    showReadout();
    return;
  }
  // A key that pointer_ had no use for goes on to the base class, which lets the parent widgets
  // have it.
  QWidget::keyPressEvent(event);
}

void RouteView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  pointer_.resized(width(), height());
}

void RouteView::leaveEvent(QEvent* event) {
  QWidget::leaveEvent(event);
  // Told before the readout is asked for, so that the text no longer depends on where the pointer
  // was last.
  pointer_.leave();
  showReadout();
}

bool RouteView::event(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    const auto* help = static_cast<QHelpEvent*>(event);
    // The tip is looked up for the spot under the pointer on each request, since one fixed tooltip
    // could not differ from place to place.
    const QString text = toQString(pointer_.warningAt(fromQt(help->pos())));
    if (text.isEmpty()) {
      // Takes away a tip still showing from the spot before.
      QToolTip::hideText();
      event->ignore();
    } else {
      QToolTip::showText(help->globalPos(), text, this);
    }
    return true;
  }
  return QWidget::event(event);
}

void RouteView::showReadout() {
  // The text is asked from pointer_ anew each time. Without a listener nothing happens.
  if (readoutChanged) readoutChanged(toQString(pointer_.readout()));
}

ProfileView::ProfileView(QWidget* parent) : QWidget(parent) {
  setFixedHeight(static_cast<int>(kProfileHeight));
  setAutoFillBackground(true);
}

void ProfileView::showProfile(RouteProfile profile, int selected) {
  // An unchanged profile and selection cost no repaint.
  if (profile == profile_ && selected == selected_) return;
  // Compared before the new profile replaces the old. A selection going from 3 to 4 on the same
  // profile keeps the drawn strip; another profile throws it away, and paintEvent draws it afresh.
  if (!(profile == profile_)) drawn_ = QPixmap();
  profile_ = std::move(profile);
  selected_ = selected;
  update();
}

MapPicture ProfileView::picture() const {
  return profilePicture(profile_, selected_, width(), height());
}

std::optional<QPointF> ProfileView::pointOf(int entry) const {
  // Each point carries the list entry it stands for, so the entry is searched for and not used as
  // an index. An entry without a point gives nothing.
  for (std::size_t k = 0; k < profile_.points.size(); ++k) {
    if (profile_.points[k].entry == entry) {
      return toQt(profilePointAt(profile_, k, width(), height()));
    }
  }
  return std::nullopt;
}

void ProfileView::paintEvent(QPaintEvent*) {
  // The strip without a selection is drawn once for each profile and size;
  // a selection moved only draws its mark anew over that.
  const qreal ratio = devicePixelRatioF();
  // The size is compared in device pixels: 400 wide at a ratio of 1.5 is 600. The ratio is checked
  // too, as the window may move to a screen with another one.
  if (drawn_.isNull() || drawn_.size() != size() * ratio || drawn_.devicePixelRatio() != ratio) {
    drawn_ = QPixmap(size() * ratio);
    // With the ratio set, the strip is painted in the widget's own coordinates and lands at its
    // right size in drawPixmap.
    drawn_.setDevicePixelRatio(ratio);
    QPainter strip(&drawn_);
    // Selection -1 leaves the mark out; it is painted over the strip below, outside the stored
    // pixmap.
    paintMapPicture(strip, profilePicture(profile_, -1, width(), height()), QImage());
  }
  QPainter painter(this);
  painter.drawPixmap(0, 0, drawn_);
  paintMapPrimitives(painter, profileSelection(profile_, selected_, width(), height()));
}

void ProfileView::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const std::optional<int> entry =
      profileEntryAt(profile_, width(), height(), fromQt(event->position()));
  // The click is only reported. The mark moves when showProfile is called with the new selection.
  if (entry && entryClicked) entryClicked(*entry);
}

TForm3::TForm3(const MapSettings& settings, QWidget* parent)
    : QWidget(parent, Qt::Window), settings_(settings) {
  auto* layout = new QVBoxLayout(this);
  auto* bar = new QHBoxLayout;
  PlanBox = new QComboBox(this);
  // The first entry, the automatic plan, stays blank until showModel gives it its text in the
  // current language.
  PlanBox->addItems(
      {QString(), QStringLiteral("X–Y"), QStringLiteral("X–Z"), QStringLiteral("Y–Z")});
  // Wide enough for its entries in every language, also after a switch while it shows.
  PlanBox->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  FitButton = new QPushButton(this);
  BackgroundButton = new QPushButton(this);
  CalibrateButton = new QPushButton(this);
  CalibrateButton->setCheckable(true);
  OpacitySlider = new QSlider(Qt::Horizontal, this);
  OpacitySlider->setRange(0, 100);
  // The stored values are put in before the signals are connected, so building the window does not
  // report them as changes.
  OpacitySlider->setValue(settings_.imageOpacity);
  OpacitySlider->setMaximumWidth(90);
  AllRoutesBox = new QCheckBox(this);
  AllRoutesBox->setChecked(settings_.allRoutes);
  TotalLabel = new QLabel(this);
  bar->addWidget(PlanBox);
  bar->addWidget(FitButton);
  bar->addWidget(BackgroundButton);
  bar->addWidget(CalibrateButton);
  bar->addWidget(OpacitySlider);
  bar->addWidget(AllRoutesBox);
  bar->addStretch(1);
  layout->addLayout(bar);

  CalibrationBar = new QWidget(this);
  auto* calibration = new QHBoxLayout(CalibrationBar);
  calibration->setContentsMargins(0, 0, 0, 0);
  CalibrationPrompt = new QLabel(CalibrationBar);
  CalibrationPrompt->setWordWrap(true);
  CalibrationX = new QLineEdit(CalibrationBar);
  CalibrationY = new QLineEdit(CalibrationBar);
  CalibrationOk = new QPushButton(QStringLiteral("OK"), CalibrationBar);
  for (QLineEdit* field : {CalibrationX, CalibrationY}) field->setMaximumWidth(90);
  calibration->addWidget(CalibrationPrompt, 1);
  // The plan's two axes name the fields.
  CalibrationXLabel = new QLabel(QStringLiteral("X"), CalibrationBar);
  CalibrationYLabel = new QLabel(QStringLiteral("Y"), CalibrationBar);
  calibration->addWidget(CalibrationXLabel);
  calibration->addWidget(CalibrationX);
  calibration->addWidget(CalibrationYLabel);
  calibration->addWidget(CalibrationY);
  calibration->addWidget(CalibrationOk);
  CalibrationBar->hide();
  layout->addWidget(CalibrationBar);

  splitter_ = new QSplitter(Qt::Vertical, this);
  auto* drawing = new QWidget(splitter_);
  auto* drawingLayout = new QVBoxLayout(drawing);
  drawingLayout->setContentsMargins(0, 0, 0, 0);
  drawingLayout->setSpacing(2);
  Map = new RouteView(drawing);
  Profile = new ProfileView(drawing);
  drawingLayout->addWidget(Map, 1);
  drawingLayout->addWidget(Profile);
  Table = new QTableWidget(0, 6, splitter_);
  Table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Table->setSelectionBehavior(QAbstractItemView::SelectRows);
  Table->setSelectionMode(QAbstractItemView::SingleSelection);
  // Tab leaves the table for the window's next control; the arrow keys move in it.
  Table->setTabKeyNavigation(false);
  Table->verticalHeader()->hide();
  Table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  // The call before this one sets all columns, so the first is singled out after it; the other way
  // round it would be stretched as well.
  Table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  // The captions' column fits the rows in view: measuring all of a long
  // route's captions on every change would cost more than a frame.
  Table->horizontalHeader()->setResizeContentsPrecision(0);
  splitter_->addWidget(drawing);
  splitter_->addWidget(Table);
  splitter_->setStretchFactor(0, 3);
  splitter_->setStretchFactor(1, 1);
  layout->addWidget(splitter_, 1);
  // The readout never widens the window: two lines of what room there is.
  Readout = new QLabel(this);
  Readout->setWordWrap(true);
  Readout->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  Readout->setFixedHeight(2 * Readout->fontMetrics().lineSpacing());
  Readout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  auto* status = new QHBoxLayout;
  status->addWidget(TotalLabel);
  status->addWidget(Readout, 1);
  layout->addLayout(status);

  // Without a stored plan the box stays on entry 0, automatic. A stored X–Z is kPlans[1] and
  // selects entry 2.
  if (settings_.plan) {
    for (std::size_t k = 0; k < kPlans.size(); ++k) {
      if (kPlans[k] == *settings_.plan) PlanBox->setCurrentIndex(static_cast<int>(k) + 1);
    }
  }
  // This signal comes from the user's choice, not from setCurrentIndex.
  connect(PlanBox, &QComboBox::activated, this, [this](int index) {
    // Entry 0 clears the plan, entry 3 gives kPlans[2], Y–Z.
    settings_.plan = index == 0 ? std::nullopt
                                : std::optional<Plan>(kPlans[static_cast<std::size_t>(index - 1)]);
    // The route commands turn and insert on the plan the map shows.
    if (events.settingsChanged) events.settingsChanged(settings_);
    // There is no editor until showModel has been called once; the choice then waits in settings_.
    if (editor_ != nullptr) showModel(*editor_);
  });
  connect(FitButton, &QPushButton::clicked, Map, &RouteView::fit);
  connect(BackgroundButton, &QPushButton::clicked, this, [this] {
    // A yes means that the picture named in settings_ is to be read anew; otherwise the present
    // one stays.
    if (events.backgroundAsked && events.backgroundAsked(settings_)) loadBackground();
    // The picture's dialog belongs to the main window: the map is active again.
    activateWindow();
    Map->setFocus(Qt::OtherFocusReason);
  });
  // Also reached when the user releases the button half-way, which drops the steps taken so far.
  connect(CalibrateButton, &QPushButton::toggled, this, [this](bool on) {
    if (on) {
      steps_.begin();
    } else {
      steps_.cancel();
    }
    showCalibrationStep();
  });
  connect(CalibrationOk, &QPushButton::clicked, this, [this] {
    if (!events.referenceGiven) return;
    // The texts go out as typed. Unless this reports that the calibration is done, the picture and
    // the view stay as they are.
    const bool done = events.referenceGiven(settings_, steps_, fromQString(CalibrationX->text()),
                                            fromQString(CalibrationY->text()));
    if (done) {
      // The calibrated picture and the route come into view together.
      loadBackground();
      Map->fit();
    }
    // Needed in both cases: the bar either shows what steps_ waits for next or closes.
    showCalibrationStep();
  });
  for (QLineEdit* field : {CalibrationX, CalibrationY}) {
    // Enter in a field acts as OK. click() does nothing while the button is disabled.
    connect(field, &QLineEdit::returnPressed, CalibrationOk, &QPushButton::click);
  }
  connect(OpacitySlider, &QSlider::valueChanged, this, [this](int value) {
    settings_.imageOpacity = value;
    Map->showBackground(image_, settings_, imageProblem_);
    // While the slider is dragged only the map follows, and the setting is reported once on
    // release. A change by key or wheel comes with the slider not held down and is reported here.
    if (!OpacitySlider->isSliderDown() && events.settingsChanged) events.settingsChanged(settings_);
  });
  connect(OpacitySlider, &QSlider::sliderReleased, this, [this] {
    if (events.settingsChanged) events.settingsChanged(settings_);
  });
  connect(Table, &QTableWidget::cellClicked, this, [this](int row, int) {
    if (events.rowClicked) events.rowClicked(row);
  });
  connect(AllRoutesBox, &QCheckBox::toggled, this, [this](bool on) {
    settings_.allRoutes = on;
    if (events.settingsChanged) events.settingsChanged(settings_);
    // The scene must be rebuilt before the fit, which would otherwise take in the routes shown
    // before.
    if (editor_ != nullptr) showModel(*editor_);
    // The view takes in the routes shown, all of them or this one.
    Map->fit();
  });
  // The profile's points select as the table's rows do.
  Profile->entryClicked = [this](int entry) {
    if (events.rowClicked) events.rowClicked(entry);
  };
  // The filter sees the keys of both widgets before their own handlers do.
  Table->installEventFilter(this);
  Map->installEventFilter(this);
  Map->readoutChanged = [this](const QString& text) { Readout->setText(text); };
  Map->handlers().calibrationClick = [this](PlanPoint point, std::optional<int> entry) {
    calibrationClicked(point, entry);
  };

  if (settings_.place) {
    setGeometry(settings_.place->left, settings_.place->top, settings_.place->width,
                settings_.place->height);
  } else {
    resize(520, 640);
  }
  // This happens before any texts are known from an editor; showModel reads the file again if that
  // changes the wording of the notice or a notice stands.
  loadBackground();
}

// The background of the settings; a file that cannot be read is said once, in the map.
void TForm3::loadBackground() {
  image_ = QImage();
  imageProblem_.clear();
  if (!settings_.imagePath.empty()) {
    // Read as every file is (a device refused, a pipe without a writer empty),
    // then made a picture.
    std::string bytes;
    try {
      readFileInPieces(
          settings_.imagePath, [&](std::string_view piece, std::size_t) { bytes.append(piece); },
          [&] { bytes.clear(); });
      image_ = QImage::fromData(
          QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size())));
    } catch (const std::exception&) {
      image_ = QImage();
    }
    if (image_.isNull()) {
      imageProblem_ = toQString(replaceFirst(texts_.ImageMissing, "%s", settings_.imagePath));
    }
  }
  Map->showBackground(image_, settings_, imageProblem_);
}

void TForm3::showCalibrationStep() {
  // Brings the map, the bar and the button into line with steps_, so it must be called after each
  // change to the steps.
  const bool active = steps_.active();
  Map->setCalibrating(active);
  Map->update();  // a picture calibrated on another plan shows while calibrating
  CalibrationBar->setVisible(active);
  if (CalibrateButton->isChecked() != active) {
    // Without the blocker, setChecked would emit toggled, and its handler would begin or cancel
    // the steps again and call back into this method.
    const QSignalBlocker blocker(CalibrateButton);
    CalibrateButton->setChecked(active);
  }
  const std::string& prompt = calibrationPrompt(steps_, texts_);
  CalibrationPrompt->setText(toQString(prompt));
  CalibrationX->setEnabled(steps_.waitsForValues());
  CalibrationY->setEnabled(steps_.waitsForValues());
  CalibrationOk->setEnabled(steps_.waitsForValues());
}

// A click while calibrating: the image's pixel there, and as its world values
// those of the checkpoint clicked, or of the map under the pointer.
void TForm3::calibrationClicked(PlanPoint point, std::optional<int> entry) {
  steps_.clicked(Map->backgroundCalibration().toImage(point));
  // Before the first model there is no route, and an empty one is used.
  const Route route = editor_ != nullptr ? routeOfEditor(*editor_) : Route();
  const auto values = calibrationFieldTexts(route, planOf(settings_, route), point, entry,
                                            Map->transform().scale());
  CalibrationX->setText(toQString(values.first));
  CalibrationY->setText(toQString(values.second));
  // This must come before setFocus: it enables the fields when values are awaited, and a disabled
  // field cannot take the focus.
  showCalibrationStep();
  CalibrationX->setFocus();
  CalibrationX->selectAll();
}

void TForm3::showModel(const Editor& editor) {
  // Only the address is kept, for redraws after a change of plan or routes and for calibration
  // clicks. The editor must therefore stay alive while this window can be used.
  editor_ = &editor;
  const MapTexts texts = mapTexts(editor.Languages);
  // The notice's own wording is compared, as that is the text loadBackground builds into its
  // message.
  const bool languageChanged = texts.ImageMissing != texts_.ImageMissing;
  texts_ = texts;
  // The notice of a missing image in this language; an image that is back shows again.
  if (languageChanged || !imageProblem_.isEmpty()) loadBackground();
  setWindowTitle(toQString(texts.Caption));
  PlanBox->setItemText(0, toQString(texts.PlanAuto));
  PlanBox->setToolTip(toQString(texts.Plan));
  FitButton->setText(toQString(texts.Fit) + QStringLiteral(" (F)"));
  BackgroundButton->setText(toQString(texts.Background));
  CalibrateButton->setText(toQString(texts.Calibrate));
  OpacitySlider->setToolTip(toQString(texts.Opacity));
  AllRoutesBox->setText(toQString(texts.AllRoutes));
  AllRoutesBox->setToolTip(toQString(texts.AllRoutesTip));
  Profile->setToolTip(toQString(texts.Profile));
  showCalibrationStep();

  MapScene scene = mapScene(editor, settings_, &others_);
  // Copied out because the scene is moved into the map before the plan is compared below.
  const Plan plan = scene.plan;
  CalibrationXLabel->setText(toQString(std::string(axisName(axesOf(plan).right))));
  CalibrationYLabel->setText(toQString(std::string(axisName(axesOf(plan).up))));
  TotalLabel->setText(toQString(scene.total));
  showTable(texts, scene.rows, scene.selected);
  Profile->showProfile(routeProfile(scene), scene.selected);
  // Last of the scene's uses, since moving leaves it without its contents.
  Map->showScene(std::move(scene));
  // Another file or mission, or another plan: the whole route comes into view.
  const std::string block = editor.Document.FilePath + "\n" + editor.Document.MissionLabel + "\n" +
                            std::to_string(editor.Form1.ListBox1.Items.empty());
  // The block ends in 1 for an empty list and 0 otherwise, so the first checkpoint put into a list
  // brings a fit, while later edits leave the view alone. During a drag nothing is recorded, and
  // the fit is made up for by the first call after it.
  if ((block != shownBlock_ || plan != shownPlan_) && !Map->dragging()) {
    shownBlock_ = block;
    shownPlan_ = plan;
    Map->fit();
  }
}

// Warned rows in the warning colour, rows not on the map in red; the reasons as tooltips.
void TForm3::showTable(const MapTexts& texts, const std::vector<MapTableRow>& rows, int selected) {
  const QSignalBlocker blocker(Table);
  const QStringList headers = {toQString(texts.Entry), QStringLiteral("X"),
                               QStringLiteral("Y"),    QStringLiteral("Z"),
                               toQString(texts.Angle), toQString(texts.Leg)};
  if (headers != headersShown_) {
    Table->setHorizontalHeaderLabels(headers);
    headersShown_ = headers;
  }
  // Cuts off surplus rows; added ones start without items.
  Table->setRowCount(static_cast<int>(rows.size()));
  // Only the program fills the table: a row as it was shown last is left as it is.
  const auto sameRow = [](const MapTableRow& a, const MapTableRow& b) {
    return a.cells == b.cells && a.problem == b.problem && a.warnings == b.warnings;
  };
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const MapTableRow& row = rows[r];
    // Rows beyond the last list are filled in any case. If 5 rows shrink to 3 and grow to 5 again,
    // rows 3 and 4 are written afresh, because rowsShown_ then holds just 3.
    if (r < rowsShown_.size() && sameRow(row, rowsShown_[r])) continue;
    // The line break goes in only between two texts, so a problem or a warning alone makes a
    // one-line tip.
    const QString tip = toQString(
        row.problem + (!row.problem.empty() && !row.warnings.empty() ? "\n" : "") + row.warnings);
    // A problem outranks a warning when a row has both.
    const QColor colour = !row.problem.empty()    ? kFinishColour
                          : !row.warnings.empty() ? kWarningColour
                                                  : palette().color(QPalette::Text);
    for (std::size_t c = 0; c < row.cells.size(); ++c) {
      QString text = toQString(row.cells[c]);
      // The sign goes into the last cell, the leg's column.
      if (c == row.cells.size() - 1 && !row.warnings.empty()) text = QStringLiteral("⚠ ") + text;
      QTableWidgetItem* item = Table->item(static_cast<int>(r), static_cast<int>(c));
      if (item == nullptr) {
        item = new QTableWidgetItem;
        // The table takes ownership of the item.
        Table->setItem(static_cast<int>(r), static_cast<int>(c), item);
      }
      if (item->text() != text) item->setText(text);
      item->setToolTip(tip);
      item->setForeground(colour);
    }
  }
  rowsShown_ = rows;
  // The table shows the list's selection, and nothing else.
  if (selected >= 0 && selected < Table->rowCount()) {
    Table->selectRow(selected);
    Table->scrollToItem(Table->item(selected, 0));
  } else {
    // Reached for a selection of -1 or one past the rows.
    Table->clearSelection();
  }
}

void TForm3::showBeside(const QWidget& mainWindow) {
  // Placed just once and only without a stored place; later openings leave the window where the
  // user put it.
  if (!shownBefore_ && !settings_.place) {
    const QRect main = mainWindow.frameGeometry();
    const QRect screen =
        mainWindow.screen() != nullptr ? mainWindow.screen()->availableGeometry() : QRect();
    // To the right of the main window if there is room, else below it. On a screen ending at 1919,
    // a main window ending at 999 puts a map 520 wide at 1007; one ending at 1500 would need 2028,
    // so the map goes below.
    QPoint at(main.right() + 8, main.top());
    if (!screen.isValid() || at.x() + width() > screen.right())
      at = main.bottomLeft() + QPoint(0, 8);
    if (screen.isValid()) {
      // The inner max keeps the upper bound from dropping under the lower one, which std::clamp
      // does not allow. A window 900 wide on a screen from 0 to 799 would give -101; it gets 0 and
      // keeps its left edge in view.
      at.setX(std::clamp(at.x(), screen.left(), std::max(screen.left(), screen.right() - width())));
      at.setY(std::clamp(at.y(), screen.top(), std::max(screen.top(), screen.bottom() - height())));
    }
    move(at);
  }
  shownBefore_ = true;
  show();
}

MapSettings TForm3::settings() const {
  MapSettings settings = settings_;
  // For a maximised window this is the place it returns to. The frame is not counted, which
  // matches setGeometry in the constructor.
  const QRect place = normalGeometry().isValid() ? normalGeometry() : geometry();
  // Set in the copy alone; settings_ keeps the place the window was made with.
  settings.place = WindowPlace{place.x(), place.y(), place.width(), place.height()};
  return settings;
}

// Ctrl+C, Ctrl+V and Delete go to the commands on the drawing and in the table. The
// table's keys select as its clicks do; typing a caption's first letter selects nothing.
bool TForm3::eventFilter(QObject* watched, QEvent* event) {
  if ((watched != Table && watched != Map) || event->type() != QEvent::KeyPress)
    return QWidget::eventFilter(watched, event);
  const auto* key = static_cast<QKeyEvent*>(event);
  // Copy, Paste and Delete of entries, on the drawing and in the table alike.
  const KeyStroke stroke = strokeOf(*key);
  if (events.commandKey && events.commandKey(stroke)) return true;
  if (watched != Table) return false;
  if (key->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier)) return false;
  std::optional<MapTableKey> row;
  switch (key->key()) {
    case Qt::Key_Up:
      row = MapTableKey::Up;
      break;
    case Qt::Key_Down:
      row = MapTableKey::Down;
      break;
    case Qt::Key_Home:
      row = MapTableKey::Home;
      break;
    case Qt::Key_End:
      row = MapTableKey::End;
      break;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Left:
    case Qt::Key_Right:
      return true;
    default:
      return !key->text().isEmpty() && key->text().at(0).isPrint();
  }
  if (events.rowKey) events.rowKey(*row);
  return true;
}

void TForm3::closeEvent(QCloseEvent* event) {
  // A drag still under way is given up before the settings are handed over, so that it does not
  // carry on into the next opening.
  Map->cancelDrag();
  if (events.closing) events.closing(settings());
  event->accept();
}

}  // namespace pennaril

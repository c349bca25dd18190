#include "main3.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cmath>

#include "qt_text.h"

namespace pennaril {

namespace {

constexpr double kMargin = 36;
constexpr double kPointRadius = 6;
constexpr double kPickRadius = 8;
constexpr double kHeadingLength = 36;
// A press that moves less than this is a click.
constexpr double kClickSlack = 3;
constexpr double kWheelStep = 1.2;

const QColor kRouteColour(58, 110, 165);
const QColor kStartColour(27, 122, 27);
const QColor kFinishColour(176, 0, 0);
const QColor kSelectedColour(255, 140, 0);

QPointF toQt(ViewPoint p) {
  return {p.x, p.y};
}

ViewPoint fromQt(QPointF p) {
  return {p.x(), p.y()};
}

QColor shadeColour(Colour c) {
  return {c.red, c.green, c.blue};
}

// A filled arrowhead at `tip`, pointing along the unit vector (dx, dy).
QPolygonF arrowhead(QPointF tip, double dx, double dy, double size) {
  const QPointF back = tip - QPointF(dx, dy) * size;
  const QPointF side = QPointF(-dy, dx) * size * 0.6;
  return QPolygonF({tip, back + side, back - side});
}

const std::array<Plan, 3> kPlans = {Plan::XY, Plan::XZ, Plan::YZ};

}  // namespace

RouteView::RouteView(QWidget* parent) : QWidget(parent) {
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  setMinimumSize(200, 150);
  setAutoFillBackground(true);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, QColor(251, 251, 248));
  setPalette(palette);
}

void RouteView::showRoute(Route route, Plan plan, HeadingRule heading, int selectedEntry,
                          const std::vector<std::string>& captions, const QString& missionName,
                          const QString& finish) {
  route_ = std::move(route);
  plan_ = plan;
  heading_ = heading;
  selected_ = selectedEntry;
  captions_ = captions;
  missionName_ = missionName;
  finish_ = finish;
  update();
}

void RouteView::fit() {
  view_ = ViewTransform::fit(boundsOf(route_.entries, plan_), width(), height(), kMargin);
  fitted_ = true;
  update();
}

std::optional<QPointF> RouteView::pointOf(int entry) const {
  for (const RouteEntry& e : route_.entries) {
    if (e.entry == entry && e.placed) return toQt(view_.toView(onPlan(e, plan_)));
  }
  return std::nullopt;
}

void RouteView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const int heightAxis = axesOf(plan_).height;

  std::vector<const RouteEntry*> placed;
  double low = 0, high = 0;
  for (const RouteEntry& e : route_.entries) {
    if (!e.placed) continue;
    const double h = e.world[static_cast<std::size_t>(heightAxis)];
    low = placed.empty() ? h : std::min(low, h);
    high = placed.empty() ? h : std::max(high, h);
    placed.push_back(&e);
  }
  auto at = [this](const RouteEntry& e) { return toQt(view_.toView(onPlan(e, plan_))); };

  // The route in list order, with a mark on each leg for the direction.
  painter.setPen(QPen(kRouteColour, 2));
  QPolygonF line;
  for (const RouteEntry* e : placed) line << at(*e);
  painter.drawPolyline(line);
  painter.setBrush(kRouteColour);
  painter.setPen(Qt::NoPen);
  for (qsizetype k = 1; k < line.size(); ++k) {
    const QPointF leg = line[k] - line[k - 1];
    const double length = std::hypot(leg.x(), leg.y());
    if (length < 4 * kPointRadius) continue;
    const QPointF middle = (line[k] + line[k - 1]) / 2;
    painter.drawPolygon(
        arrowhead(middle + leg / length * 3, leg.x() / length, leg.y() / length, 7));
  }

  // The heading from the Start point.
  if (!route_.entries.empty() && route_.entries.front().placed && route_.angleDegrees) {
    const PlanPoint d = headingDirection(*route_.angleDegrees, heading_);
    const QPointF from = at(route_.entries.front());
    const QPointF to = from + QPointF(d.u, -d.v) * kHeadingLength;
    painter.setPen(QPen(kStartColour, 2));
    painter.drawLine(from, to);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kStartColour);
    painter.drawPolygon(arrowhead(to + QPointF(d.u, -d.v) * 8, d.u, -d.v, 9));
  }

  // The finish: the last checkpoint on the map.
  int finishEntry = -1;
  for (auto e = placed.rbegin(); e != placed.rend(); ++e) {
    if ((*e)->start) continue;
    finishEntry = (*e)->entry;
    const QPointF p = at(**e);
    painter.setPen(QPen(kFinishColour, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(p - QPointF(12, 12), QSizeF(24, 24)));
    painter.drawText(p + QPointF(-12, 26), finish_);
    break;
  }

  // The points, the selected one last so that it lies on top.
  auto drawPoint = [&](const RouteEntry& e) {
    const QPointF p = at(e);
    const bool selected = e.entry == selected_;
    if (selected) {
      painter.setPen(Qt::NoPen);
      painter.setBrush(kSelectedColour);
      painter.drawEllipse(p, kPointRadius + 5, kPointRadius + 5);
    }
    painter.setPen(QPen(e.start ? kStartColour : QColor(51, 51, 51), e.start ? 3 : 1.5));
    painter.setBrush(
        shadeColour(heightShade(e.world[static_cast<std::size_t>(heightAxis)], low, high)));
    painter.drawEllipse(p, kPointRadius, kPointRadius);
    if (!e.start) {
      // Beside the point, and outside the finish square.
      const double away = e.entry == finishEntry ? 14 : kPointRadius + 2;
      painter.setPen(palette().color(QPalette::WindowText));
      painter.drawText(p + QPointF(away, -away), toQString(e.number));
    }
  };
  const RouteEntry* selected = nullptr;
  for (const RouteEntry* e : placed) {
    if (e->entry == selected_) {
      selected = e;
    } else {
      drawPoint(*e);
    }
  }
  if (selected != nullptr) drawPoint(*selected);

  // The mission's name, and a scale bar in the lower left corner.
  painter.setPen(palette().color(QPalette::WindowText));
  painter.drawText(QPointF(10, 18), missionName_);
  if (!placed.empty()) {
    const double bar = scaleBarLength(view_.scale(), width() / 4.0);
    const double y = height() - 12;
    painter.setPen(QPen(palette().color(QPalette::WindowText), 2));
    painter.drawLine(QPointF(10, y), QPointF(10 + bar * view_.scale(), y));
    painter.drawText(QPointF(10, y - 6), toQString(lengthText(bar)));
  }
}

void RouteView::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  setFocus(Qt::MouseFocusReason);
  pressedAt_ = lastAt_ = event->position();
  pressedEntry_ =
      entryAt(route_.entries, plan_, view_, fromQt(event->position()), selected_, kPickRadius);
  panning_ = !pressedEntry_;
}

void RouteView::mouseMoveEvent(QMouseEvent* event) {
  const QPointF position = event->position();
  showReadout(position);
  if (!(event->buttons() & Qt::LeftButton)) return;
  const QPointF moved = position - pressedAt_;
  if (panning_) {
    const QPointF step = position - lastAt_;
    view_.pan(step.x(), step.y());
    fitted_ = false;
    update();
  } else if (pressedEntry_ && !dragging_ && std::hypot(moved.x(), moved.y()) >= kClickSlack &&
             *pressedEntry_ == selected_ && startDrag && startDrag(*pressedEntry_)) {
    dragging_ = true;
  }
  if (dragging_ && dragMoved) dragMoved(plan_, view_.toPlan(fromQt(position)), view_.scale());
  lastAt_ = position;
}

void RouteView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const QPointF moved = event->position() - pressedAt_;
  if (dragging_) {
    endDrag(false);
  } else if (pressedEntry_ && std::hypot(moved.x(), moved.y()) < kClickSlack && entryClicked) {
    entryClicked(*pressedEntry_);
  }
  pressedEntry_.reset();
  panning_ = false;
}

void RouteView::cancelDrag() {
  if (dragging_) endDrag(true);
}

void RouteView::endDrag(bool cancelled) {
  dragging_ = false;
  pressedEntry_.reset();
  if (cancelled && dragCancelled) dragCancelled();
  if (!cancelled && dragFinished) dragFinished();
}

void RouteView::wheelEvent(QWheelEvent* event) {
  const double steps = event->angleDelta().y() / 120.0;
  if (steps == 0) return;
  view_.zoomAbout(fromQt(event->position()), std::pow(kWheelStep, steps));
  fitted_ = false;
  update();
  event->accept();
}

void RouteView::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && dragging_) {
    cancelDrag();
    return;
  }
  if (event->key() == Qt::Key_F && event->modifiers() == Qt::NoModifier) {
    fit();
    return;
  }
  QWidget::keyPressEvent(event);
}

void RouteView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (fitted_ && !dragging_) fit();
}

void RouteView::leaveEvent(QEvent* event) {
  QWidget::leaveEvent(event);
  if (readoutChanged) readoutChanged(QString());
}

// The pointer's plan coordinates; over a point, that entry and its three values.
void RouteView::showReadout(QPointF pointer) {
  if (!readoutChanged) return;
  static constexpr std::array<const char*, 3> kAxes = {"X", "Y", "Z"};
  const PlanAxes axes = axesOf(plan_);
  const PlanPoint p = view_.toPlan(fromQt(pointer));
  QString text = QStringLiteral("%1 %2   %3 %4")
                     .arg(QLatin1String(kAxes[static_cast<std::size_t>(axes.right)]),
                          toQString(coordinateText(p.u, view_.scale())),
                          QLatin1String(kAxes[static_cast<std::size_t>(axes.up)]),
                          toQString(coordinateText(p.v, view_.scale())));
  const std::optional<int> under =
      entryAt(route_.entries, plan_, view_, fromQt(pointer), selected_, kPickRadius);
  if (under && static_cast<std::size_t>(*under) < captions_.size()) {
    const RouteEntry& e = route_.entries[static_cast<std::size_t>(*under)];
    text += QStringLiteral("   |   %1: X %2  Y %3  Z %4")
                .arg(toQString(captions_[static_cast<std::size_t>(*under)]), toQString(e.values.x),
                     toQString(e.values.y), toQString(e.values.z));
  }
  readoutChanged(text);
}

TForm3::TForm3(const MapSettings& settings, QWidget* parent)
    : QWidget(parent, Qt::Window), settings_(settings) {
  auto* layout = new QVBoxLayout(this);
  auto* bar = new QHBoxLayout;
  PlanBox = new QComboBox(this);
  PlanBox->addItems(
      {QString(), QStringLiteral("X–Y"), QStringLiteral("X–Z"), QStringLiteral("Y–Z")});
  FitButton = new QPushButton(this);
  Readout = new QLabel(this);
  bar->addWidget(PlanBox);
  bar->addWidget(FitButton);
  bar->addWidget(Readout, 1);
  layout->addLayout(bar);

  splitter_ = new QSplitter(Qt::Vertical, this);
  Map = new RouteView(splitter_);
  Table = new QTableWidget(0, 5, splitter_);
  Table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Table->setSelectionBehavior(QAbstractItemView::SelectRows);
  Table->setSelectionMode(QAbstractItemView::SingleSelection);
  Table->verticalHeader()->hide();
  Table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  splitter_->addWidget(Map);
  splitter_->addWidget(Table);
  splitter_->setStretchFactor(0, 3);
  splitter_->setStretchFactor(1, 1);
  layout->addWidget(splitter_, 1);

  if (settings_.plan) {
    for (std::size_t k = 0; k < kPlans.size(); ++k) {
      if (kPlans[k] == *settings_.plan) PlanBox->setCurrentIndex(static_cast<int>(k) + 1);
    }
  }
  connect(PlanBox, &QComboBox::activated, this, [this](int index) {
    settings_.plan = index == 0 ? std::nullopt
                                : std::optional<Plan>(kPlans[static_cast<std::size_t>(index - 1)]);
    if (editor_ != nullptr) showModel(*editor_);
  });
  connect(FitButton, &QPushButton::clicked, Map, &RouteView::fit);
  connect(Table, &QTableWidget::cellClicked, this, [this](int row, int) {
    if (rowClicked) rowClicked(row);
  });
  Map->readoutChanged = [this](const QString& text) { Readout->setText(text); };

  if (settings_.place) {
    setGeometry(settings_.place->left, settings_.place->top, settings_.place->width,
                settings_.place->height);
  } else {
    resize(520, 600);
  }
}

void TForm3::showModel(const Editor& editor) {
  editor_ = &editor;
  const MapTexts texts = mapTexts(editor);
  setWindowTitle(toQString(texts.Caption));
  PlanBox->setItemText(0, toQString(texts.PlanAuto));
  PlanBox->setToolTip(toQString(texts.Plan));
  FitButton->setText(toQString(texts.Fit) + QStringLiteral(" (F)"));

  const Route route = routeOfEditor(editor);
  const Plan plan = planOf(settings_, route);
  const int selected = editor.Form1.ListBox1.ItemIndex;
  Map->showRoute(
      route, plan, settings_.heading, selected, editor.Form1.ListBox1.Items,
      toQString(editor.Form1.ListBox1.Items.empty() ? std::string() : editor.Form1.ComboBox3.Text),
      toQString(texts.Finish));
  // Another file or mission, or another plan: the whole route comes into view.
  const std::string block = editor.FilePath + "\n" + editor.MissionLabel + "\n" +
                            std::to_string(editor.Form1.ListBox1.Items.empty());
  if ((block != shownBlock_ || plan != shownPlan_) && !Map->dragging()) {
    shownBlock_ = block;
    shownPlan_ = plan;
    Map->fit();
  }
  showTable(editor, route);
}

void TForm3::showTable(const Editor& editor, const Route& route) {
  const MapTexts texts = mapTexts(editor);
  const QSignalBlocker blocker(Table);
  Table->setHorizontalHeaderLabels({toQString(texts.Entry), QStringLiteral("X"),
                                    QStringLiteral("Y"), QStringLiteral("Z"),
                                    toQString(texts.Angle)});
  const std::vector<MapTableRow> rows = mapTable(editor, route);
  Table->setRowCount(static_cast<int>(rows.size()));
  for (std::size_t r = 0; r < rows.size(); ++r) {
    for (std::size_t c = 0; c < rows[r].cells.size(); ++c) {
      const QString text = toQString(rows[r].cells[c]);
      QTableWidgetItem* item = Table->item(static_cast<int>(r), static_cast<int>(c));
      if (item == nullptr) {
        item = new QTableWidgetItem;
        Table->setItem(static_cast<int>(r), static_cast<int>(c), item);
      }
      if (item->text() != text) item->setText(text);
      item->setToolTip(toQString(rows[r].problem));
      item->setForeground(rows[r].problem.empty() ? palette().color(QPalette::Text)
                                                  : kFinishColour);
    }
  }
  // The table shows the list's selection, and nothing else.
  const int selected = editor.Form1.ListBox1.ItemIndex;
  if (selected >= 0 && selected < Table->rowCount()) {
    Table->selectRow(selected);
  } else {
    Table->clearSelection();
  }
}

void TForm3::showBeside(const QWidget& mainWindow) {
  if (!shownBefore_ && !settings_.place) {
    const QRect main = mainWindow.frameGeometry();
    const QRect screen =
        mainWindow.screen() != nullptr ? mainWindow.screen()->availableGeometry() : QRect();
    QPoint at(main.right() + 8, main.top());
    if (!screen.isValid() || at.x() + width() > screen.right())
      at = main.bottomLeft() + QPoint(0, 8);
    if (screen.isValid()) {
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
  const QRect place = normalGeometry().isValid() ? normalGeometry() : geometry();
  settings.place = WindowPlace{place.x(), place.y(), place.width(), place.height()};
  return settings;
}

void TForm3::closeEvent(QCloseEvent* event) {
  Map->cancelDrag();
  if (closing) closing(settings());
  event->accept();
}

}  // namespace pennaril

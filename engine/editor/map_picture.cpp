#include "editor/map_picture.h"

#include <algorithm>
#include <cmath>

#include "text/text_compare.h"
#include "text/unicode.h"

namespace pennaril {

namespace {

constexpr double kHeadingLength = 36;
constexpr double kLegArrow = 7;      // the mark of direction on a leg
constexpr double kHeadingArrow = 9;  // the arrowhead of the heading
constexpr double kSelectionRadius = kMapPointRadius + 5;
constexpr double kFinishHalf = 12;  // half the side of the finish square
constexpr double kCaptionAway = kMapPointRadius + 2;
constexpr double kEdge = 10;  // texts' distance from the view's edges
constexpr double kLineHeight = kMapFontSize * 1.25;

constexpr Colour kFinish{176, 0, 0};
constexpr Colour kOutline{51, 51, 51};
// Another mission's route, under the current one.
constexpr Colour kOtherRoute{168, 180, 196};
constexpr Colour kOtherText{120, 130, 145};
constexpr Colour kOtherPoint{236, 239, 243};
constexpr double kOtherPointRadius = 3.5;

struct Box {
  double left = 0, top = 0, right = 0, bottom = 0;
};

bool overlaps(const Box& a, const Box& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

bool touchesCircle(const Box& box, ViewPoint centre, double radius) {
  const double x = std::clamp(centre.x, box.left, box.right);
  const double y = std::clamp(centre.y, box.top, box.bottom);
  // Squared: the texts test hundreds of circles on every frame.
  return (x - centre.x) * (x - centre.x) + (y - centre.y) * (y - centre.y) < radius * radius;
}

// Whether the segment from `a` to `b` passes through the box (clipped by each side in turn).
bool crossesSegment(const Box& box, ViewPoint a, ViewPoint b) {
  double t0 = 0, t1 = 1;
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {a.x - box.left, box.right - a.x, a.y - box.top, box.bottom - a.y};
  for (int k = 0; k < 4; ++k) {
    if (p[k] == 0) {
      if (q[k] < 0) return false;
      continue;
    }
    const double t = q[k] / p[k];
    if (p[k] < 0) {
      t0 = std::max(t0, t);
    } else {
      t1 = std::min(t1, t);
    }
    if (t0 > t1) return false;
  }
  return true;
}

// What a text placed beside the route must keep clear of.
// What a text placed beside the route must keep clear of, kept in cells of
// the view so that a text looks only at what lies near it.
class Obstacles {
 public:
  Obstacles(double width, double height)
      : width_(width),
        height_(height),
        columns_(cellsAlong(width)),
        rows_(cellsAlong(height)),
        cells_(static_cast<std::size_t>(columns_ * rows_)) {}

  void addCircle(ViewPoint centre, double radius) {
    circles_.emplace_back(centre, radius);
    file({centre.x - radius, centre.y - radius, centre.x + radius, centre.y + radius},
         {Kind::Circle, circles_.size() - 1});
  }
  void addSegment(ViewPoint a, ViewPoint b) {
    segments_.emplace_back(a, b);
    file({std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)},
         {Kind::Segment, segments_.size() - 1});
  }
  void addBox(const Box& box) {
    boxes_.push_back(box);
    file(box, {Kind::Box, boxes_.size() - 1});
  }

  // Whether `box` lies in the view and touches nothing.
  bool clear(const Box& box) const {
    if (box.left < 0 || box.top < 0 || box.right > width_ || box.bottom > height_) return false;
    const auto [left, top, right, bottom] = cellsOf(box);
    for (int row = top; row <= bottom; ++row) {
      for (int column = left; column <= right; ++column) {
        for (const Item& item : cells_[static_cast<std::size_t>(row * columns_ + column)]) {
          if (touches(box, item)) return false;
        }
      }
    }
    return true;
  }

 private:
  static constexpr double kCell = 32;
  enum class Kind { Circle, Segment, Box };
  struct Item {
    Kind kind;
    std::size_t index;
  };
  struct CellRange {
    int left, top, right, bottom;
  };

  static int cellsAlong(double length) {
    return std::clamp(static_cast<int>(std::ceil(length / kCell)), 1, 4096);
  }

  // The cells a box covers, those beyond the view's edge counted to the edge.
  CellRange cellsOf(const Box& box) const {
    const auto cell = [](double at, int count) {
      if (!(at > 0)) return 0;  // also not a number
      return at / kCell >= count - 1 ? count - 1 : static_cast<int>(at / kCell);
    };
    return {cell(box.left, columns_), cell(box.top, rows_), cell(box.right, columns_),
            cell(box.bottom, rows_)};
  }

  void file(const Box& box, Item item) {
    if (box.right < 0 || box.bottom < 0 || box.left > width_ || box.top > height_) return;
    const auto [left, top, right, bottom] = cellsOf(box);
    for (int row = top; row <= bottom; ++row) {
      for (int column = left; column <= right; ++column) {
        cells_[static_cast<std::size_t>(row * columns_ + column)].push_back(item);
      }
    }
  }

  bool touches(const Box& box, const Item& item) const {
    switch (item.kind) {
      case Kind::Circle:
        return touchesCircle(box, circles_[item.index].first, circles_[item.index].second);
      case Kind::Segment:
        return crossesSegment(box, segments_[item.index].first, segments_[item.index].second);
      case Kind::Box:
        return overlaps(box, boxes_[item.index]);
    }
    return true;
  }

  double width_, height_;
  int columns_, rows_;
  std::vector<std::vector<Item>> cells_;
  std::vector<std::pair<ViewPoint, double>> circles_;
  std::vector<std::pair<ViewPoint, ViewPoint>> segments_;
  std::vector<Box> boxes_;
};

struct TextPlace {
  ViewPoint at;
  TextAnchor anchor = TextAnchor::Start;
};

Box textBox(const std::string& text, const TextPlace& place, double fontSize = kMapFontSize) {
  const double width = textWidth(text, fontSize);
  const double left = place.anchor == TextAnchor::Start    ? place.at.x
                      : place.anchor == TextAnchor::Middle ? place.at.x - width / 2
                                                           : place.at.x - width;
  return {left, place.at.y - fontSize * 0.8, left + width, place.at.y + fontSize * 0.25};
}

// The first of `places` where the text keeps clear of everything, else the first.
TextPlace placeText(const std::string& text, const std::vector<TextPlace>& places,
                    Obstacles& obstacles) {
  TextPlace chosen = places.front();
  for (const TextPlace& place : places) {
    if (obstacles.clear(textBox(text, place))) {
      chosen = place;
      break;
    }
  }
  obstacles.addBox(textBox(text, chosen));
  return chosen;
}

// Around a point or a square: above right first, then the other corners, then the sides.
std::vector<TextPlace> placesBeside(ViewPoint p, double away) {
  const double below = away + kMapFontSize * 0.8;
  const double middle = kMapFontSize * 0.3;
  return {{{p.x + away, p.y - away}, TextAnchor::Start},
          {{p.x + away, p.y + below}, TextAnchor::Start},
          {{p.x - away, p.y - away}, TextAnchor::End},
          {{p.x - away, p.y + below}, TextAnchor::End},
          {{p.x + away + 2, p.y + middle}, TextAnchor::Start},
          {{p.x - away - 2, p.y + middle}, TextAnchor::End},
          {{p.x, p.y - away - 2}, TextAnchor::Middle},
          {{p.x, p.y + below + 2}, TextAnchor::Middle}};
}

// Line `k` of a block of text whose first line stands at `first`.
TextPlace lineOf(TextPlace first, std::size_t k) {
  first.at.y += static_cast<double>(k) * kLineHeight;
  return first;
}

// The text in lines no wider than `width`, broken between words; a word
// wider than that stands on a line of its own.
std::vector<std::string> wrappedText(const std::string& text, double width) {
  std::vector<std::string> lines;
  std::string line;
  std::size_t from = 0;
  while (from <= text.size()) {
    const std::size_t end = std::min(text.find(' ', from), text.size());
    const std::string word = text.substr(from, end - from);
    const std::string longer = line.empty() ? word : line + " " + word;
    if (!line.empty() && textWidth(longer) > width) {
      lines.push_back(line);
      line = word;
    } else {
      line = longer;
    }
    from = end + 1;
  }
  lines.push_back(line);
  return lines;
}

MapPrimitive text(std::string content, TextPlace place, Colour colour, std::string cls) {
  return textPrimitive(std::move(content), place.at, place.anchor, colour, std::move(cls));
}

MapPrimitive line(ViewPoint from, ViewPoint to, Colour colour, double width, std::string cls) {
  return linePrimitive(from, to, colour, width, std::move(cls));
}

// A filled arrowhead with its tip at `tip`, pointing along the unit vector (dx, dy).
MapPrimitive arrowhead(ViewPoint tip, double dx, double dy, double size, Colour colour,
                       std::string cls) {
  const ViewPoint back{tip.x - dx * size, tip.y - dy * size};
  const double sideX = -dy * size * 0.6, sideY = dx * size * 0.6;
  MapPrimitive a;
  a.kind = PrimitiveKind::Polygon;
  a.points = {tip, {back.x + sideX, back.y + sideY}, {back.x - sideX, back.y - sideY}};
  a.fill = colour;
  a.cls = std::move(cls);
  return a;
}

bool finite(ViewPoint p) {
  return std::isfinite(p.x) && std::isfinite(p.y);
}

std::vector<std::pair<std::string, std::string>> missionLayer(int mission, const std::string& name,
                                                              bool current) {
  return {{"class", current ? "mission current" : "mission"},
          {"data-mission", std::to_string(mission + 1)},
          {"data-name", name}};
}

// Another mission's route: its legs and its points. Returns where its name
// goes (beside its Start, else its first placed point), once the current
// route's texts are placed.
std::optional<ViewPoint> drawOtherRoute(std::vector<MapPrimitive>& out, const OtherRoute& other,
                                        Plan plan, const ViewTransform& view, bool faint) {
  MapPrimitive legs;
  legs.kind = PrimitiveKind::Polyline;
  legs.stroke = faint ? kOtherRoute : kMapRoute;
  legs.strokeWidth = faint ? 1.5 : 2;
  legs.cls = "other-route";
  legs.layer = missionLayer(other.mission, other.name, false);
  std::vector<MapPrimitive> points;
  for (const RouteEntry& e : other.route.entries) {
    if (!e.placed) continue;
    const ViewPoint p = view.toView(onPlan(e, plan));
    if (!finite(p)) continue;
    legs.points.push_back(p);
    MapPrimitive point;
    point.kind = PrimitiveKind::Circle;
    point.points = {p};
    point.radius = kOtherPointRadius;
    point.fill = faint ? kOtherPoint : Colour{255, 255, 255};
    point.stroke = faint ? kOtherRoute : e.start ? kMapStart : kMapRoute;
    point.strokeWidth = 1;
    point.cls = e.start ? "other-start" : "other-point";
    point.data = {{"data-entry", std::to_string(e.entry)},
                  {"data-x", e.values.x},
                  {"data-y", e.values.y},
                  {"data-z", e.values.z}};
    point.layer = legs.layer;
    points.push_back(std::move(point));
  }
  if (legs.points.empty()) return std::nullopt;
  const ViewPoint first = legs.points.front();
  out.push_back(std::move(legs));
  for (MapPrimitive& point : points) out.push_back(std::move(point));
  return first;
}

}  // namespace

double textWidth(const std::string& text, double fontSize) {
  std::size_t characters = 0;
  for (std::size_t pos = 0; pos < text.size(); ++characters) nextCodePoint(text, pos);
  return static_cast<double>(characters) * fontSize * 0.6;
}

PlanBounds withOtherRoutes(PlanBounds bounds, const MapScene& scene) {
  if (!scene.others) return bounds;
  for (const OtherRoute& other : *scene.others) {
    for (const RouteEntry& e : other.route.entries) {
      if (e.placed) bounds.include(onPlan(e, scene.plan));
    }
  }
  return bounds;
}

MapPrimitive textPrimitive(std::string content, ViewPoint at, TextAnchor anchor, Colour colour,
                           std::string cls) {
  MapPrimitive t;
  t.kind = PrimitiveKind::Text;
  t.points = {at};
  t.anchor = anchor;
  t.text = std::move(content);
  t.fill = colour;
  t.cls = std::move(cls);
  return t;
}

MapPrimitive linePrimitive(ViewPoint from, ViewPoint to, Colour colour, double width,
                           std::string cls) {
  MapPrimitive l;
  l.kind = PrimitiveKind::Line;
  l.points = {from, to};
  l.stroke = colour;
  l.strokeWidth = width;
  l.cls = std::move(cls);
  return l;
}

MapBackground mapBackground(const MapSettings& settings, int width, int height) {
  MapBackground background;
  background.width = width;
  background.height = height;
  if (settings.references) {
    try {
      background.calibration =
          ImageCalibration::fromReferences(settings.references->first, settings.references->second);
    } catch (const CalibrationError&) {
      // references edited by hand into two that share an axis: as none
    }
  }
  background.plan = settings.referencesPlan;
  background.opacity = settings.imageOpacity / 100.0;
  return background;
}

std::optional<ImageCalibration> backgroundPlacement(const MapBackground& background,
                                                    const Route& route, Plan plan) {
  if (background.calibration && background.plan == plan) return background.calibration;
  if (background.calibration && !background.calibrating) return std::nullopt;
  return ImageCalibration::over(boundsOf(route.entries, plan), background.width, background.height);
}

PlanBounds fittedBounds(const Route& route, Plan plan,
                        const std::optional<MapBackground>& background) {
  PlanBounds bounds = boundsOf(route.entries, plan);
  if (!background || !background->calibration || background->plan != plan) return bounds;
  const ImageCalibration& c = *background->calibration;
  const PlanPoint corners[] = {
      c.toWorld({0, 0}),
      c.toWorld({static_cast<double>(background->width), static_cast<double>(background->height)})};
  for (const PlanPoint& p : corners) {
    if (!std::isfinite(p.u) || !std::isfinite(p.v)) return bounds;
  }
  for (const PlanPoint& p : corners) bounds.include(p);
  return bounds;
}

MapPicture mapPicture(const MapScene& scene, double width, double height, const ViewTransform& view,
                      const std::optional<MapBackground>& background, const std::string& notice) {
  MapPicture picture;
  picture.width = width;
  picture.height = height;
  picture.background = kMapBackground;
  picture.title = scene.missionName;
  picture.plan = scene.plan;
  std::vector<MapPrimitive>& out = picture.primitives;
  const std::vector<RouteEntry>& entries = scene.route.entries;
  const auto at = [&](const RouteEntry& e) { return view.toView(onPlan(e, scene.plan)); };
  const auto warned = [&](const RouteEntry& e) { return !scene.warningsOf(e.entry).empty(); };

  // The picture of the world: pixel to world by its placement, world to view
  // by the map's; a placement beyond the doubles leaves it out.
  std::string shownNotice = notice;
  if (background) {
    const std::optional<ImageCalibration> placement =
        backgroundPlacement(*background, scene.route, scene.plan);
    if (placement) {
      const ViewPoint origin = view.toView({placement->offsetX(), placement->offsetY()});
      MapPrimitive image;
      image.kind = PrimitiveKind::Picture;
      image.matrix = {placement->scaleX() * view.scale(),  0,        0,
                      -placement->scaleY() * view.scale(), origin.x, origin.y};
      image.pictureWidth = background->width;
      image.pictureHeight = background->height;
      image.opacity = background->opacity;
      image.cls = "background";
      if (std::all_of(image.matrix.begin(), image.matrix.end(),
                      [](double v) { return std::isfinite(v); })) {
        out.push_back(image);
      }
    } else if (shownNotice.empty()) {
      shownNotice = replaceFirst(scene.otherPlanNotice, "%s", planTitle(background->plan));
    }
  }

  std::vector<const RouteEntry*> placed;
  for (const RouteEntry& e : entries) {
    if (e.placed) placed.push_back(&e);
  }
  std::vector<ViewPoint> points;
  for (const RouteEntry* e : placed) points.push_back(at(*e));
  const RouteEntry* finish = nullptr;
  for (auto e = placed.rbegin(); e != placed.rend(); ++e) {
    if (!(*e)->start) {
      finish = *e;
      break;
    }
  }

  // What the texts keep clear of: the points, the legs, the heading, the finish.
  Obstacles obstacles(width, height);
  for (const ViewPoint& p : points) obstacles.addCircle(p, kMapPointRadius + 1);
  for (std::size_t k = 1; k < points.size(); ++k) obstacles.addSegment(points[k - 1], points[k]);
  std::optional<std::pair<ViewPoint, PlanPoint>> heading;
  if (!entries.empty() && entries.front().placed && scene.route.angleDegrees) {
    const PlanPoint d = headingDirection(*scene.route.angleDegrees, scene.heading);
    const ViewPoint from = at(entries.front());
    heading = {from, d};
    obstacles.addSegment(
        from, ViewPoint{from.x + d.u * (kHeadingLength + 8), from.y - d.v * (kHeadingLength + 8)});
  }
  if (finish != nullptr) {
    const ViewPoint p = at(*finish);
    const Box square{p.x - kFinishHalf, p.y - kFinishHalf, p.x + kFinishHalf, p.y + kFinishHalf};
    obstacles.addSegment({square.left, square.top}, {square.right, square.top});
    obstacles.addSegment({square.right, square.top}, {square.right, square.bottom});
    obstacles.addSegment({square.right, square.bottom}, {square.left, square.bottom});
    obstacles.addSegment({square.left, square.bottom}, {square.left, square.top});
  }

  // The mission's name in the top left corner, and a notice where it leaves the route clear.
  const TextPlace missionPlace{{kEdge, 18}, TextAnchor::Start};
  obstacles.addBox(textBox(scene.missionName, missionPlace));
  // The other missions' routes under this one; their names come once the
  // current route's texts are placed, and keep clear of them.
  struct OtherName {
    const OtherRoute* route;
    std::size_t end;  // where its layer ends in `out`
    ViewPoint at;
  };
  std::vector<OtherName> otherNames;
  const bool faint = !entries.empty();
  if (scene.others) {
    for (const OtherRoute& other : *scene.others) {
      if (const std::optional<ViewPoint> first =
              drawOtherRoute(out, other, scene.plan, view, faint)) {
        otherNames.push_back({&other, out.size(), *first});
      }
    }
  }
  const std::size_t ownFrom = out.size();
  out.push_back(text(scene.missionName, missionPlace, kMapText, "mission"));
  if (!shownNotice.empty()) {
    // In a corner the route and the scale bar leave clear: in lines as wide
    // as the view, else half or a third as wide; where none is clear, at the top.
    obstacles.addBox({0, height - 14 - kMapFontSize - 5, width / 4 + kEdge, height});
    std::vector<std::string> lines;
    TextPlace first;
    bool placedClear = false;
    for (const double part : {1.0, 2.0, 3.0}) {
      const std::vector<std::string> wrapped = wrappedText(shownNotice, (width - 2 * kEdge) / part);
      const double block = static_cast<double>(wrapped.size() - 1) * kLineHeight;
      const std::vector<TextPlace> corners = {
          {{kEdge, 36}, TextAnchor::Start},
          {{width - kEdge, 18}, TextAnchor::End},
          {{width - kEdge, height - 6 - block}, TextAnchor::End},
          {{kEdge, height - 40 - block}, TextAnchor::Start}};
      if (lines.empty()) {
        lines = wrapped;
        first = corners.front();
      }
      for (const TextPlace& corner : corners) {
        bool clear = true;
        for (std::size_t k = 0; k < wrapped.size() && clear; ++k) {
          clear = obstacles.clear(textBox(wrapped[k], lineOf(corner, k)));
        }
        if (clear) {
          lines = wrapped;
          first = corner;
          placedClear = true;
          break;
        }
      }
      if (placedClear) break;
    }
    for (std::size_t k = 0; k < lines.size(); ++k) {
      obstacles.addBox(textBox(lines[k], lineOf(first, k)));
      out.push_back(text(lines[k], lineOf(first, k), kMapWarning, "notice"));
    }
  }

  // The route in list order, a leg to a warned entry again in the warning
  // colour, and a mark on each leg long enough for its direction.
  MapPrimitive route;
  route.kind = PrimitiveKind::Polyline;
  route.points = points;
  route.stroke = kMapRoute;
  route.strokeWidth = 2;
  route.cls = "route";
  out.push_back(route);
  for (std::size_t k = 1; k < points.size(); ++k) {
    if (warned(*placed[k]))
      out.push_back(line(points[k - 1], points[k], kMapWarning, 2, "leg warning"));
  }
  for (std::size_t k = 1; k < points.size(); ++k) {
    const double dx = points[k].x - points[k - 1].x, dy = points[k].y - points[k - 1].y;
    const double length = std::hypot(dx, dy);
    if (length < 4 * kMapPointRadius) continue;
    const ViewPoint middle{(points[k].x + points[k - 1].x) / 2 + dx / length * 3,
                           (points[k].y + points[k - 1].y) / 2 + dy / length * 3};
    const bool warning = warned(*placed[k]);
    out.push_back(arrowhead(middle, dx / length, dy / length, kLegArrow,
                            warning ? kMapWarning : kMapRoute, warning ? "leg warning" : "leg"));
  }

  // The heading from the Start point.
  if (heading) {
    const auto& [from, d] = *heading;
    const ViewPoint to{from.x + d.u * kHeadingLength, from.y - d.v * kHeadingLength};
    MapPrimitive shaft = line(from, to, kMapStart, 2, "");
    shaft.group = "heading";
    out.push_back(shaft);
    MapPrimitive head =
        arrowhead({to.x + d.u * 8, to.y - d.v * 8}, d.u, -d.v, kHeadingArrow, kMapStart, "");
    head.group = "heading";
    out.push_back(head);
  }

  // The finish: a square around the last checkpoint on the map, its caption beside it.
  if (finish != nullptr) {
    const ViewPoint p = at(*finish);
    MapPrimitive square;
    square.kind = PrimitiveKind::Rectangle;
    square.points = {{p.x - kFinishHalf, p.y - kFinishHalf},
                     {p.x + kFinishHalf, p.y + kFinishHalf}};
    square.stroke = kFinish;
    square.strokeWidth = 2;
    square.cls = "finish";
    out.push_back(square);
  }

  // The points in list order, the selected one last so that it lies on top;
  // each number beside its point, outside the finish square.
  const HeightRange heights = heightRange(entries, scene.plan);
  std::vector<MapPrimitive> numbers;
  const auto drawEntry = [&](const RouteEntry& e) {
    const std::string entryText = std::to_string(e.entry);
    if (e.placed && e.entry == scene.selected) {
      MapPrimitive ring;
      ring.kind = PrimitiveKind::Circle;
      ring.points = {at(e)};
      ring.radius = kSelectionRadius;
      ring.fill = kMapSelected;
      ring.cls = "selection";
      ring.data = {{"data-entry", entryText}};
      out.push_back(ring);
    }
    MapPrimitive point;
    point.kind = PrimitiveKind::Circle;
    point.cls = !e.placed ? "unplaced" : e.start ? "start" : "checkpoint";
    if (e.placed && warned(e)) point.cls += " warning";
    point.data = {{"data-entry", entryText},
                  {"data-x", e.values.x},
                  {"data-y", e.values.y},
                  {"data-z", e.values.z}};
    if (!e.placed) {
      point.hidden = true;
      point.data.emplace_back("data-problem", e.tooLarge   ? std::string(kTooLarge)
                                              : e.noRecord ? "no record"
                                                           : "no number");
      out.push_back(point);
      return;
    }
    point.points = {at(e)};
    point.radius = kMapPointRadius;
    point.fill = heightShade(e, scene.plan, heights);
    point.stroke = warned(e) ? kMapWarning : e.start ? kMapStart : kOutline;
    point.strokeWidth = e.start || warned(e) ? 3 : 1.5;
    out.push_back(point);
    if (!e.start) {
      const double away = &e == finish ? kFinishHalf + 2 : kCaptionAway;
      const TextPlace place = placeText(e.number, placesBeside(at(e), away), obstacles);
      MapPrimitive number = text(e.number, place, kMapText, "number");
      number.data = {{"data-entry", entryText}};
      out.push_back(number);
    }
  };
  const RouteEntry* selected = nullptr;
  for (const RouteEntry& e : entries) {
    if (e.placed && e.entry == scene.selected) {
      selected = &e;
    } else {
      drawEntry(e);
    }
  }
  if (selected != nullptr) drawEntry(*selected);

  if (finish != nullptr && !scene.finish.empty()) {
    const ViewPoint p = at(*finish);
    const double below = kFinishHalf + 2 + kMapFontSize * 0.8;
    const TextPlace place =
        placeText(scene.finish,
                  {{{p.x - kFinishHalf, p.y + below}, TextAnchor::Start},
                   {{p.x - kFinishHalf, p.y - kFinishHalf - 4}, TextAnchor::Start},
                   {{p.x + kFinishHalf + 4, p.y + kMapFontSize * 0.3}, TextAnchor::Start},
                   {{p.x - kFinishHalf - 4, p.y + kMapFontSize * 0.3}, TextAnchor::End},
                   {{p.x + kFinishHalf, p.y + below}, TextAnchor::End},
                   {{p.x + kFinishHalf, p.y - kFinishHalf - 4}, TextAnchor::End}},
                  obstacles);
    out.push_back(text(scene.finish, place, kFinish, "finish-label"));
  }

  // With other routes, the mission's own primitives make its layer too.
  if (scene.others && scene.mission >= 0) {
    const auto layer = missionLayer(scene.mission, scene.missionName, true);
    for (std::size_t k = ownFrom; k < out.size(); ++k) out[k].layer = layer;
  }
  std::vector<MapPrimitive> names;
  for (const OtherName& name : otherNames) {
    const TextPlace place =
        placeText(name.route->name, placesBeside(name.at, kCaptionAway), obstacles);
    names.push_back(text(name.route->name, place, faint ? kOtherText : kMapText, "other-name"));
    names.back().layer = missionLayer(name.route->mission, name.route->name, false);
  }
  // Each at the end of its own layer, the last first so that the places stay.
  for (std::size_t k = names.size(); k-- > 0;) {
    out.insert(out.begin() + static_cast<std::ptrdiff_t>(otherNames[k].end), std::move(names[k]));
  }

  // A scale bar in the lower left corner.
  if (!placed.empty() || (scene.others && !scene.others->empty())) {
    const double bar = scaleBarLength(view.scale(), width / 4);
    const double y = height - 14;
    const ViewPoint end{kEdge + bar * view.scale(), y};
    if (finite(end)) {
      MapPrimitive rule = line({kEdge, y}, end, kMapText, 2, "");
      rule.group = "scale";
      out.push_back(rule);
      MapPrimitive label = text(lengthText(bar), {{kEdge, y - 5}, TextAnchor::Start}, kMapText, "");
      label.group = "scale";
      out.push_back(label);
    }
  }
  return picture;
}

}  // namespace pennaril

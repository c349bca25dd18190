#include "map_painter.h"

#include <QFontMetricsF>
#include <QLineF>
#include <QPixmap>
#include <QPolygonF>
#include <QStaticText>
#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>
#include <vector>

#include "qt_text.h"

namespace pennaril {

namespace {

QColor qtColour(Colour c) {
  return {c.red, c.green, c.blue};
}

QPointF qtPoint(ViewPoint p) {
  return {p.x, p.y};
}

QPolygonF qtPolygon(const std::vector<ViewPoint>& points) {
  QPolygonF polygon;
  for (const ViewPoint& p : points) polygon << qtPoint(p);
  return polygon;
}

void usePaint(QPainter& painter, const MapPrimitive& p) {
  painter.setPen(p.stroke ? QPen(qtColour(*p.stroke), p.strokeWidth) : QPen(Qt::NoPen));
  painter.setBrush(p.fill ? QBrush(qtColour(*p.fill)) : QBrush(Qt::NoBrush));
}

// Hundreds of points and captions are drawn on every frame: a disc is drawn
// once for each look (size, colours, the screen's pixel ratio) and then
// copied, and a caption is laid out once for each text and size; stroking
// an antialiased circle and shaping a text cost far more than copying.
// Each cache starts again once it grows past its bound.
constexpr qsizetype kMostCached = 4096;

// A disc's look in two numbers: its size, stroke and pixel ratio in
// eighths, and both colours with whether each is there.
struct DiscLook {
  quint64 size, colours;
  bool operator==(const DiscLook&) const = default;
};

struct DiscLookHash {
  std::size_t operator()(const DiscLook& look) const {
    return std::hash<quint64>()(look.size * 0x9E3779B97F4A7C15ULL ^ look.colours);
  }
};

quint64 eighths(double value) {
  return static_cast<quint64>(std::llround(std::clamp(value, 0.0, 65535.0) * 8));
}

quint64 colourBits(const std::optional<Colour>& c) {
  return c ? (quint64{1} << 24) | (quint64(c->red) << 16) | (quint64(c->green) << 8) | c->blue : 0;
}

// The disc of `p` centred in a square pixmap of `side` logical pixels.
const QPixmap& disc(const MapPrimitive& p, qreal ratio, double& side) {
  static std::unordered_map<DiscLook, QPixmap, DiscLookHash> discs;
  side = std::ceil(2 * (p.radius + p.strokeWidth) + 2);
  const DiscLook look{eighths(p.radius) << 40 | eighths(p.strokeWidth) << 20 | eighths(ratio),
                      colourBits(p.fill) << 25 | colourBits(p.stroke)};
  const auto found = discs.find(look);
  if (found != discs.end()) return found->second;
  if (discs.size() >= kMostCached) discs.clear();
  const int pixels = static_cast<int>(std::ceil(side * ratio));
  QPixmap pixmap(pixels, pixels);
  pixmap.setDevicePixelRatio(ratio);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  usePaint(painter, p);
  painter.drawEllipse(QPointF(side / 2, side / 2), p.radius, p.radius);
  painter.end();
  return discs.emplace(look, pixmap).first->second;
}

// A caption laid out for its text and size; looked up by the text as the
// picture holds it, so that a caption drawn before needs no conversion.
const QStaticText& caption(const std::string& text, const QFont& font) {
  static std::unordered_map<std::string, QStaticText> captions;
  std::string key = std::to_string(font.pixelSize());
  key += '/';
  key += text;
  const auto found = captions.find(key);
  if (found != captions.end()) return found->second;
  if (captions.size() >= kMostCached) captions.clear();
  QStaticText laidOut(toQString(text));
  laidOut.setTextFormat(Qt::PlainText);
  laidOut.setPerformanceHint(QStaticText::AggressiveCaching);
  laidOut.prepare(QTransform(), font);
  return captions.emplace(std::move(key), laidOut).first->second;
}

}  // namespace

void paintMapPicture(QPainter& painter, const MapPicture& picture, const QImage& background) {
  painter.fillRect(QRectF(0, 0, picture.width, picture.height), qtColour(picture.background));
  paintMapPrimitives(painter, picture.primitives, background);
}

void paintMapPrimitives(QPainter& painter, const std::vector<MapPrimitive>& primitives,
                        const QImage& background) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  QFont font = painter.font();
  for (const MapPrimitive& p : primitives) {
    if (p.hidden) continue;
    usePaint(painter, p);
    switch (p.kind) {
      case PrimitiveKind::Line:
        painter.drawLine(qtPoint(p.points.at(0)), qtPoint(p.points.at(1)));
        break;
      case PrimitiveKind::Polyline: {
        // Leg by leg: the raster engine strokes a long antialiased polyline
        // with its joins several times slower than the same legs as lines
        // (800 points: 5 ms against 1), and at these widths the legs' ends
        // cover the corners as the joins would.
        std::vector<QLineF> legs;
        legs.reserve(p.points.size());
        for (std::size_t k = 1; k < p.points.size(); ++k) {
          legs.emplace_back(qtPoint(p.points[k - 1]), qtPoint(p.points[k]));
        }
        painter.drawLines(legs.data(), static_cast<int>(legs.size()));
        break;
      }
      case PrimitiveKind::Circle: {
        double side = 0;
        const QPixmap& drawn = disc(p, painter.device()->devicePixelRatioF(), side);
        const QPointF centre = qtPoint(p.points.at(0));
        painter.drawPixmap(QPointF(centre.x() - side / 2, centre.y() - side / 2), drawn);
        break;
      }
      case PrimitiveKind::Rectangle:
        painter.drawRect(QRectF(qtPoint(p.points.at(0)), qtPoint(p.points.at(1))));
        break;
      case PrimitiveKind::Polygon:
        painter.drawPolygon(qtPolygon(p.points));
        break;
      case PrimitiveKind::Text: {
        font.setPixelSize(static_cast<int>(p.fontSize));
        painter.setFont(font);
        painter.setPen(p.fill ? qtColour(*p.fill) : QColor(Qt::black));
        const QStaticText& laidOut = caption(p.text, font);
        const double width = laidOut.size().width();
        QPointF at = qtPoint(p.points.at(0));
        if (p.anchor == TextAnchor::Middle) at.rx() -= width / 2;
        if (p.anchor == TextAnchor::End) at.rx() -= width;
        // A static text is placed by its top left corner, a text by its baseline.
        at.ry() -= QFontMetricsF(font).ascent();
        painter.drawStaticText(at, laidOut);
        break;
      }
      case PrimitiveKind::Picture: {
        if (background.isNull()) break;
        const auto& m = p.matrix;
        painter.save();
        painter.setOpacity(p.opacity);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setTransform(QTransform(m[0], m[1], m[2], m[3], m[4], m[5]));
        painter.drawImage(QRectF(0, 0, p.pictureWidth, p.pictureHeight), background);
        painter.restore();
        break;
      }
    }
  }
  painter.restore();
}

}  // namespace pennaril

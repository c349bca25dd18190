#include "map_painter.h"

#include <QFontMetricsF>
#include <QPolygonF>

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

}  // namespace

void paintMapPicture(QPainter& painter, const MapPicture& picture, const QImage& background) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.fillRect(QRectF(0, 0, picture.width, picture.height), qtColour(picture.background));
  QFont font = painter.font();
  for (const MapPrimitive& p : picture.primitives) {
    if (p.hidden) continue;
    usePaint(painter, p);
    switch (p.kind) {
      case PrimitiveKind::Line:
        painter.drawLine(qtPoint(p.points.at(0)), qtPoint(p.points.at(1)));
        break;
      case PrimitiveKind::Polyline:
        painter.drawPolyline(qtPolygon(p.points));
        break;
      case PrimitiveKind::Circle:
        painter.drawEllipse(qtPoint(p.points.at(0)), p.radius, p.radius);
        break;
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
        const QString text = toQString(p.text);
        const double width = QFontMetricsF(font).horizontalAdvance(text);
        QPointF at = qtPoint(p.points.at(0));
        if (p.anchor == TextAnchor::Middle) at.rx() -= width / 2;
        if (p.anchor == TextAnchor::End) at.rx() -= width;
        painter.drawText(at, text);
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

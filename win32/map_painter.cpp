/*
 * Replays a list of map primitives onto a GDI+ surface in list order, so a later one covers an
 * earlier one. Small converters turn the picture's colours and double coordinates into GDI+ types,
 * and each primitive gets a pen only if it has a stroke and a brush only if it has a fill.
 * Coordinates are already in view pixels, except for the background picture, which is drawn in its
 * own pixels under a temporary transform. Text keeps the window font's family and style but takes
 * its size from the primitive.
 */
#include "map_painter.h"

#include <objidl.h>

#include <gdiplus.h>

#include <optional>
#include <string>
#include <vector>

#include "text/windows_text.h"

namespace pennaril::win32 {

namespace {

// Alpha is fixed at 255, so strokes, fills and texts are opaque; only the background picture can
// be faded, through its colour matrix.
Gdiplus::Color gdiColour(Colour c) {
  return Gdiplus::Color(255, static_cast<BYTE>(c.red), static_cast<BYTE>(c.green),
                        static_cast<BYTE>(c.blue));
}

Gdiplus::PointF gdiPoint(ViewPoint p) {
  return {static_cast<Gdiplus::REAL>(p.x), static_cast<Gdiplus::REAL>(p.y)};
}

std::vector<Gdiplus::PointF> gdiPoints(const std::vector<ViewPoint>& points) {
  std::vector<Gdiplus::PointF> result;
  for (const ViewPoint& p : points) result.push_back(gdiPoint(p));
  return result;
}

Gdiplus::REAL real(double value) {
  return static_cast<Gdiplus::REAL>(value);
}

// A text with its point on the baseline, anchored at its start, middle or end.
void drawText(Gdiplus::Graphics& graphics, const MapPrimitive& p, const Gdiplus::FontFamily& family,
              INT style) {
  const Gdiplus::Font font(&family, real(p.fontSize), style, Gdiplus::UnitPixel);
  const std::wstring wide = wideFromUtf8(p.text);
  // Measuring and drawing share this format, which leaves out the side padding of the default one;
  // with that padding, centred and end-anchored texts would be shifted.
  Gdiplus::StringFormat format(Gdiplus::StringFormat::GenericTypographic());
  Gdiplus::RectF bounds;
  graphics.MeasureString(wide.c_str(), static_cast<INT>(wide.size()), &font, Gdiplus::PointF(0, 0),
                         &format, &bounds);
  const double ascent = font.GetHeight(&graphics) * family.GetCellAscent(style) /
                        static_cast<double>(family.GetLineSpacing(style));
  ViewPoint at = p.points.at(0);
  // DrawString wants the top left corner. For a text 40 wide at x = 100, Middle starts it at 80
  // and End at 60.
  if (p.anchor == TextAnchor::Middle) at.x -= bounds.Width / 2;
  if (p.anchor == TextAnchor::End) at.x -= bounds.Width;
  at.y -= ascent;
  Gdiplus::SolidBrush brush(gdiColour(p.fill.value_or(Colour{})));
  graphics.DrawString(wide.c_str(), static_cast<INT>(wide.size()), &font, gdiPoint(at), &format,
                      &brush);
}

}  // namespace

void paintMapPicture(Gdiplus::Graphics& graphics, const MapPicture& picture,
                     Gdiplus::Bitmap* background, HDC dc, HFONT font) {
  graphics.Clear(gdiColour(picture.background));
  graphics.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
  graphics.SetTextRenderingHint(Gdiplus::TextRenderingHintClearTypeGridFit);
  const Gdiplus::Font windowFont(dc, font);
  Gdiplus::FontFamily family;
  windowFont.GetFamily(&family);
  const INT style = windowFont.GetStyle();
  for (const MapPrimitive& p : picture.primitives) {
    if (p.hidden) continue;
    std::optional<Gdiplus::Pen> pen;
    if (p.stroke) pen.emplace(gdiColour(*p.stroke), real(p.strokeWidth));
    std::optional<Gdiplus::SolidBrush> brush;
    if (p.fill) brush.emplace(gdiColour(*p.fill));
    switch (p.kind) {
      case PrimitiveKind::Line:
        if (pen) graphics.DrawLine(&*pen, gdiPoint(p.points.at(0)), gdiPoint(p.points.at(1)));
        break;
      case PrimitiveKind::Polyline: {
        const std::vector<Gdiplus::PointF> points = gdiPoints(p.points);
        // A line needs two points, so a route of a single point draws nothing here.
        if (pen && points.size() >= 2)
          graphics.DrawLines(&*pen, points.data(), static_cast<INT>(points.size()));
        break;
      }
      case PrimitiveKind::Circle: {
        const ViewPoint c = p.points.at(0);
        const Gdiplus::RectF box(real(c.x - p.radius), real(c.y - p.radius), real(2 * p.radius),
                                 real(2 * p.radius));
        // Filled first, outlined second: the stroke straddles the edge, and the fill would
        // otherwise cover its inner half.
        if (brush) graphics.FillEllipse(&*brush, box);
        if (pen) graphics.DrawEllipse(&*pen, box);
        break;
      }
      case PrimitiveKind::Rectangle: {
        const ViewPoint a = p.points.at(0), b = p.points.at(1);
        // The second point is the corner right of and below the first: (10, 20) and (110, 50) give
        // a box 100 wide and 30 high.
        const Gdiplus::RectF box(real(a.x), real(a.y), real(b.x - a.x), real(b.y - a.y));
        if (brush) graphics.FillRectangle(&*brush, box);
        if (pen) graphics.DrawRectangle(&*pen, box);
        break;
      }
      case PrimitiveKind::Polygon: {
        const std::vector<Gdiplus::PointF> points = gdiPoints(p.points);
        if (brush) graphics.FillPolygon(&*brush, points.data(), static_cast<INT>(points.size()));
        if (pen) graphics.DrawPolygon(&*pen, points.data(), static_cast<INT>(points.size()));
        break;
      }
      case PrimitiveKind::Text:
        drawText(graphics, p, family, style);
        break;
      case PrimitiveKind::Picture: {
        // Leaves only the switch; the primitives after it are still drawn.
        if (background == nullptr) break;
        const auto& m = p.matrix;
        // The last two numbers are the shift: 0.5, 0, 0, 0.5, 10, 20 takes picture pixel (100,
        // 100) to (60, 70).
        const Gdiplus::Matrix placement(real(m[0]), real(m[1]), real(m[2]), real(m[3]), real(m[4]),
                                        real(m[5]));
        graphics.SetTransform(&placement);
        graphics.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBilinear);
        // The identity but for alpha, which is multiplied by the opacity: at 0.4 an opaque pixel's
        // 255 becomes 102.
        Gdiplus::ColorMatrix fade = {{{1, 0, 0, 0, 0},
                                      {0, 1, 0, 0, 0},
                                      {0, 0, 1, 0, 0},
                                      {0, 0, 0, real(p.opacity), 0},
                                      {0, 0, 0, 0, 1}}};
        Gdiplus::ImageAttributes attributes;
        attributes.SetColorMatrix(&fade);
        graphics.DrawImage(background, Gdiplus::Rect(0, 0, p.pictureWidth, p.pictureHeight), 0, 0,
                           p.pictureWidth, p.pictureHeight, Gdiplus::UnitPixel, &attributes);
        // Without this the following primitives would be moved and scaled along with the picture.
        graphics.ResetTransform();
        break;
      }
    }
  }
}

}  // namespace pennaril::win32

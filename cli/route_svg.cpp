#include "route_svg.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>

#include "script/value_number.h"
#include "text/unicode.h"

namespace pennaril::cli {

namespace {

constexpr double kMargin = 40;
constexpr double kPointRadius = 6;
constexpr double kHeadingLength = 36;

// The picture's coordinates are finite by construction (the view fits the
// placed entries, which are no larger than kLargestNumber); one that is not
// would be a fault here, never a number in the picture.
void checkFinite(double value) {
  if (!std::isfinite(value)) throw std::logic_error("a number of the route picture is not finite");
}

std::string number(double value) {
  checkFinite(value);
  char digits[400];  // any finite double with two decimal places
  const auto written =
      std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, 2);
  if (written.ec != std::errc())
    throw std::logic_error("a number of the route picture is too long");
  std::string text(digits, written.ptr);
  if (text == "-0.00") text = "0.00";
  return text;
}

// Exactly as the double holds it; SVG reads exponents too.
std::string preciseNumber(double value) {
  checkFinite(value);
  char digits[64];
  const auto written = std::to_chars(digits, digits + sizeof digits, value);
  if (written.ec != std::errc())
    throw std::logic_error("a number of the route picture is too long");
  return std::string(digits, written.ptr);
}

// A character the picture writes as it is: of the controls only tab (a line
// break would read as a space in an attribute), no DEL, and only what XML
// 1.0 can hold: no surrogate, not U+FFFE or U+FFFF.
bool xmlCharacter(char32_t c) {
  if (c < 0x20 || c == 0x7F) return c == '\t';
  return !isSurrogate(c) && c != 0xFFFE && c != 0xFFFF && c <= 0x10FFFF;
}

// Text for an attribute or an element: markup characters and tab as
// references (an attribute would read a raw tab as a space), and every
// character XML cannot hold, or a byte that is no character (kept as a lone
// surrogate), as U+FFFD.
std::string escaped(std::string_view text) {
  std::string result;
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t start = pos;
    const char32_t code = nextCodePoint(text, pos);
    if (!xmlCharacter(code)) {
      result += "\xEF\xBF\xBD";  // U+FFFD
      continue;
    }
    if (pos - start > 1) {
      result.append(text.substr(start, pos - start));
      continue;
    }
    const char c = text[start];
    switch (c) {
      case '&':
        result += "&amp;";
        break;
      case '<':
        result += "&lt;";
        break;
      case '>':
        result += "&gt;";
        break;
      case '"':
        result += "&quot;";
        break;
      case '\t':
        result += "&#9;";
        break;
      default:
        result += c;
    }
  }
  return result;
}

std::string pointText(ViewPoint p) {
  return number(p.x) + "," + number(p.y);
}

std::string colourText(Colour c) {
  return "rgb(" + std::to_string(c.red) + "," + std::to_string(c.green) + "," +
         std::to_string(c.blue) + ")";
}

// A small arrowhead at `at`, pointing along `direction` (a unit vector in view pixels).
std::string arrowhead(ViewPoint at, double dx, double dy, double size) {
  const ViewPoint tip{at.x + dx * size, at.y + dy * size};
  const ViewPoint left{at.x - dy * size * 0.6, at.y + dx * size * 0.6};
  const ViewPoint right{at.x + dy * size * 0.6, at.y - dx * size * 0.6};
  return "M" + pointText(tip) + " L" + pointText(left) + " L" + pointText(right) + " Z";
}

// The background's matrix: the scale of each axis, and where its top left
// corner lies in the picture; nothing when a number is not finite.
std::optional<std::array<double, 4>> backgroundPlacing(const ImageCalibration& c,
                                                       const ViewTransform& view) {
  const ViewPoint origin = view.toView({c.offsetX(), c.offsetY()});
  const std::array<double, 4> placing = {c.scaleX() * view.scale(), c.scaleY() * view.scale(),
                                         origin.x, origin.y};
  for (const double value : placing) {
    if (!std::isfinite(value)) return std::nullopt;
  }
  return placing;
}

}  // namespace

std::string routeSvg(const Route& route, std::string_view missionName, const SvgPicture& picture) {
  const double width = picture.width, height = picture.height;
  const PlanBounds bounds = boundsOf(route.entries, picture.plan);
  const ViewTransform view = ViewTransform::fit(bounds, width, height, kMargin);
  const HeightRange heights = heightRange(route.entries, picture.plan);

  std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(picture.width) +
         "\" height=\"" + std::to_string(picture.height) + "\" viewBox=\"0 0 " +
         std::to_string(picture.width) + " " + std::to_string(picture.height) + "\" data-plan=\"" +
         std::string(planName(picture.plan)) + "\">\n";
  svg += "<title>" + escaped(missionName) + "</title>\n";
  svg +=
      "<style>.route{fill:none;stroke:#3a6ea5;stroke-width:2}.leg{fill:#3a6ea5}"
      ".start{stroke:#1b7a1b;stroke-width:3}.checkpoint{stroke:#333;stroke-width:1.5}"
      ".unplaced{display:none}.number,.mission,.scale{font:12px sans-serif;fill:#222}"
      ".heading{stroke:#1b7a1b;stroke-width:2;fill:#1b7a1b}.finish{fill:none;stroke:#b00;"
      "stroke-width:2}</style>\n";
  svg += "<rect width=\"100%\" height=\"100%\" fill=\"#fbfbf8\"/>\n";
  // Pixel to world by the calibration, world to picture by the view; a
  // calibration that takes the picture beyond the doubles leaves it out.
  const std::optional<std::array<double, 4>> placing =
      picture.background ? backgroundPlacing(picture.background->calibration, view) : std::nullopt;
  if (placing) {
    const SvgBackground& image = *picture.background;
    const auto& [scaleX, scaleY, originX, originY] = *placing;
    svg += "<image class=\"background\" href=\"" + escaped(image.href) + "\" width=\"" +
           std::to_string(image.width) + "\" height=\"" + std::to_string(image.height) +
           "\" preserveAspectRatio=\"none\" opacity=\"" + number(image.opacity) +
           "\" transform=\"matrix(" + preciseNumber(scaleX) + " 0 0 " + preciseNumber(-scaleY) +
           " " + preciseNumber(originX) + " " + preciseNumber(originY) + ")\"/>\n";
  }
  svg += "<text class=\"mission\" x=\"10\" y=\"18\">" + escaped(missionName) + "</text>\n";

  // The route through the placed entries in list order, a mark on each leg.
  std::vector<ViewPoint> placed;
  for (const RouteEntry& entry : route.entries) {
    if (entry.placed) placed.push_back(view.toView(onPlan(entry, picture.plan)));
  }
  svg += "<polyline class=\"route\" points=\"";
  for (std::size_t k = 0; k < placed.size(); ++k) svg += (k ? " " : "") + pointText(placed[k]);
  svg += "\"/>\n";
  for (std::size_t k = 1; k < placed.size(); ++k) {
    const double dx = placed[k].x - placed[k - 1].x, dy = placed[k].y - placed[k - 1].y;
    const double length = std::hypot(dx, dy);
    if (length < 4 * kPointRadius) continue;
    const ViewPoint middle{(placed[k].x + placed[k - 1].x) / 2,
                           (placed[k].y + placed[k - 1].y) / 2};
    svg += "<path class=\"leg\" d=\"" + arrowhead(middle, dx / length, dy / length, 6) + "\"/>\n";
  }

  // The heading arrow from the Start point.
  const RouteEntry* start = route.entries.empty() ? nullptr : &route.entries.front();
  if (start != nullptr && start->placed && route.angleDegrees) {
    const PlanPoint d = headingDirection(*route.angleDegrees, picture.heading);
    const ViewPoint from = view.toView(onPlan(*start, picture.plan));
    const ViewPoint to{from.x + d.u * kHeadingLength, from.y - d.v * kHeadingLength};
    svg += "<g class=\"heading\"><line x1=\"" + number(from.x) + "\" y1=\"" + number(from.y) +
           "\" x2=\"" + number(to.x) + "\" y2=\"" + number(to.y) + "\"/><path d=\"" +
           arrowhead(to, d.u, -d.v, 8) + "\"/></g>\n";
  }

  // The finish: the last checkpoint on the map.
  for (auto entry = route.entries.rbegin(); entry != route.entries.rend(); ++entry) {
    if (!entry->placed || entry->start) continue;
    const ViewPoint at = view.toView(onPlan(*entry, picture.plan));
    const double side = 4 * kPointRadius;
    svg += "<rect class=\"finish\" x=\"" + number(at.x - side / 2) + "\" y=\"" +
           number(at.y - side / 2) + "\" width=\"" + number(side) + "\" height=\"" + number(side) +
           "\"/>\n";
    break;
  }

  for (const RouteEntry& entry : route.entries) {
    const std::string kind = !entry.placed ? "unplaced" : entry.start ? "start" : "checkpoint";
    svg += "<circle class=\"" + kind + "\" data-entry=\"" + std::to_string(entry.entry) +
           "\" data-x=\"" + escaped(entry.values.x) + "\" data-y=\"" + escaped(entry.values.y) +
           "\" data-z=\"" + escaped(entry.values.z) + "\"";
    if (!entry.placed) {
      svg += " data-problem=\"" +
             std::string(entry.tooLarge   ? kTooLarge
                         : entry.noRecord ? "no record"
                                          : "no number") +
             "\"";
    }
    if (entry.placed) {
      const ViewPoint at = view.toView(onPlan(entry, picture.plan));
      svg += " cx=\"" + number(at.x) + "\" cy=\"" + number(at.y) + "\" r=\"" +
             number(kPointRadius) + "\" fill=\"" +
             colourText(heightShade(entry, picture.plan, heights)) + "\"";
    }
    svg += "/>\n";
    if (entry.placed && !entry.start) {
      const ViewPoint at = view.toView(onPlan(entry, picture.plan));
      svg += "<text class=\"number\" data-entry=\"" + std::to_string(entry.entry) + "\" x=\"" +
             number(at.x + kPointRadius + 2) + "\" y=\"" + number(at.y - kPointRadius - 2) + "\">" +
             escaped(entry.number) + "</text>\n";
    }
  }

  // A scale bar in the lower left corner.
  const double bar = scaleBarLength(view.scale(), width / 4);
  const double barPixels = bar * view.scale();
  const double y = height - 14;
  svg += "<g class=\"scale\"><line x1=\"10\" y1=\"" + number(y) + "\" x2=\"" +
         number(10 + barPixels) + "\" y2=\"" + number(y) +
         "\" stroke=\"#222\" stroke-width=\"2\"/><text x=\"10\" y=\"" + number(y - 5) + "\">" +
         lengthText(bar) + "</text></g>\n";
  svg += "</svg>\n";
  return svg;
}

}  // namespace pennaril::cli

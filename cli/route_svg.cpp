#include "route_svg.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>

#include "editor/route_profile.h"
#include "script/value_number.h"
#include "text/unicode.h"

namespace pennaril::cli {

namespace {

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

// The primitive's colours and sizes as presentation attributes.
std::string paintText(const MapPrimitive& p) {
  std::string text;
  if (p.kind != PrimitiveKind::Picture) {
    text += " fill=\"" + (p.fill ? colourText(*p.fill) : std::string("none")) + "\"";
  }
  if (p.stroke) {
    text +=
        " stroke=\"" + colourText(*p.stroke) + "\" stroke-width=\"" + number(p.strokeWidth) + "\"";
  }
  return text;
}

std::string elementOf(const MapPrimitive& p, const std::string& href) {
  std::string attributes;
  if (!p.cls.empty()) attributes += " class=\"" + escaped(p.cls) + "\"";
  for (const auto& [name, value] : p.data) attributes += " " + name + "=\"" + escaped(value) + "\"";
  if (p.hidden) attributes += " display=\"none\"";
  const auto point = [&](std::size_t k) { return p.points.at(k); };
  switch (p.kind) {
    case PrimitiveKind::Line:
      return "<line" + attributes + " x1=\"" + number(point(0).x) + "\" y1=\"" +
             number(point(0).y) + "\" x2=\"" + number(point(1).x) + "\" y2=\"" +
             number(point(1).y) + "\"" + paintText(p) + "/>";
    case PrimitiveKind::Polyline: {
      std::string points;
      for (std::size_t k = 0; k < p.points.size(); ++k)
        points += (k ? " " : "") + pointText(point(k));
      return "<polyline" + attributes + " points=\"" + points + "\"" + paintText(p) + "/>";
    }
    case PrimitiveKind::Circle:
      if (p.hidden) return "<circle" + attributes + "/>";
      return "<circle" + attributes + " cx=\"" + number(point(0).x) + "\" cy=\"" +
             number(point(0).y) + "\" r=\"" + number(p.radius) + "\"" + paintText(p) + "/>";
    case PrimitiveKind::Rectangle:
      return "<rect" + attributes + " x=\"" + number(point(0).x) + "\" y=\"" + number(point(0).y) +
             "\" width=\"" + number(point(1).x - point(0).x) + "\" height=\"" +
             number(point(1).y - point(0).y) + "\"" + paintText(p) + "/>";
    case PrimitiveKind::Polygon: {
      std::string path;
      for (std::size_t k = 0; k < p.points.size(); ++k)
        path += (k ? " L" : "M") + pointText(point(k));
      return "<path" + attributes + " d=\"" + path + " Z\"" + paintText(p) + "/>";
    }
    case PrimitiveKind::Text: {
      const char* anchor = p.anchor == TextAnchor::Start    ? ""
                           : p.anchor == TextAnchor::Middle ? " text-anchor=\"middle\""
                                                            : " text-anchor=\"end\"";
      return "<text" + attributes + " x=\"" + number(point(0).x) + "\" y=\"" + number(point(0).y) +
             "\"" + anchor + " font-family=\"sans-serif\" font-size=\"" + number(p.fontSize) +
             "\"" + paintText(p) + ">" + escaped(p.text) + "</text>";
    }
    case PrimitiveKind::Picture: {
      const auto& m = p.matrix;
      return "<image" + attributes + " href=\"" + escaped(href) + "\" width=\"" +
             std::to_string(p.pictureWidth) + "\" height=\"" + std::to_string(p.pictureHeight) +
             "\" preserveAspectRatio=\"none\" opacity=\"" + number(p.opacity) +
             "\" transform=\"matrix(" + preciseNumber(m[0]) + " " + preciseNumber(m[1]) + " " +
             preciseNumber(m[2]) + " " + preciseNumber(m[3]) + " " + preciseNumber(m[4]) + " " +
             preciseNumber(m[5]) + ")\"/>";
    }
  }
  return {};
}

}  // namespace

std::string svgOfPicture(const MapPicture& picture, const std::string& backgroundHref) {
  const auto width = static_cast<int>(picture.width);
  const auto height = static_cast<int>(picture.height);
  std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(width) +
         "\" height=\"" + std::to_string(height) + "\" viewBox=\"0 0 " + std::to_string(width) +
         " " + std::to_string(height) + "\" data-plan=\"" + std::string(planName(picture.plan)) +
         "\">\n";
  svg += "<title>" + escaped(picture.title) + "</title>\n";
  svg += "<rect width=\"100%\" height=\"100%\" fill=\"" + colourText(picture.background) + "\"/>\n";
  // Primitives next to each other with the same layer go into one <g>, and
  // within it those with the same group.
  std::vector<std::pair<std::string, std::string>> layer;
  std::string group;
  for (const MapPrimitive& p : picture.primitives) {
    if (p.layer != layer || p.group != group) {
      if (!group.empty()) svg += "</g>\n";
      if (p.layer != layer) {
        if (!layer.empty()) svg += "</g>\n";
        layer = p.layer;
        if (!layer.empty()) {
          svg += "<g";
          for (const auto& [name, value] : layer) svg += " " + name + "=\"" + escaped(value) + "\"";
          svg += ">\n";
        }
      }
      group = p.group;
      if (!group.empty()) svg += "<g class=\"" + escaped(group) + "\">";
    }
    svg += elementOf(p, backgroundHref);
    if (group.empty()) svg += "\n";
  }
  if (!group.empty()) svg += "</g>\n";
  if (!layer.empty()) svg += "</g>\n";
  svg += "</svg>\n";
  return svg;
}

std::string routeSvg(const Route& route, std::string_view missionName, const SvgPicture& picture) {
  MapScene scene;
  scene.route = route;
  scene.plan = picture.plan;
  scene.heading = picture.heading;
  scene.missionName = std::string(missionName);
  scene.mission = picture.mission;
  scene.others = picture.others;
  std::optional<MapBackground> background;
  if (picture.background) {
    background.emplace();
    background->width = picture.background->width;
    background->height = picture.background->height;
    background->calibration = picture.background->calibration;
    background->plan = picture.plan;  // the world values of --calibrate are on the plan drawn
    background->opacity = picture.background->opacity;
  }
  const ViewTransform view =
      ViewTransform::fit(withOtherRoutes(boundsOf(route.entries, picture.plan), scene),
                         picture.width, picture.height, kMapMargin);
  MapPicture drawn = mapPicture(scene, picture.width, picture.height, view, background);
  if (picture.profile) {
    // The legs and the warnings of the route checks, as the window's table has them.
    const RouteReport report = checkRoute(route, picture.plan, picture.heading, picture.limits);
    scene.legs = report.legs;
    scene.rows.resize(route.entries.size());
    for (const RouteWarning& warning : report.warnings) {
      const auto k = static_cast<std::size_t>(warning.entry);
      if (k < scene.rows.size()) {
        scene.rows[k].warnings += (scene.rows[k].warnings.empty() ? "" : "\n") + warning.text;
      }
    }
    const MapPicture strip =
        profilePicture(routeProfile(scene), -1, picture.width, kProfileHeight, picture.height);
    drawn.primitives.insert(drawn.primitives.end(), strip.primitives.begin(),
                            strip.primitives.end());
    drawn.height += kProfileHeight;
  }
  return svgOfPicture(drawn, picture.background ? picture.background->href : std::string());
}

}  // namespace pennaril::cli

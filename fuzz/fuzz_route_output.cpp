// The route's outputs on any script bytes, or on any value texts: the SVG
// picture is well-formed XML whose numbers are all finite, with one circle per
// entry carrying its values as XML can hold them; the JSON list is strict
// JSON whose values read back as they were.
#include <cmath>
#include <cstdint>
#include <cstring>

#include "fuzz_support.h"
#include "route_svg.h"
#include "script/checkpoint_table.h"
#include "script/checkpoint_values.h"
#include "script/image_calibration.h"
#include "script/route_geometry.h"
#include "strict_readers.h"
#include "text/unicode.h"

using namespace pennaril;
using namespace pennaril::cli;
using namespace pennaril::fuzz;

namespace {

// A text as the picture shows it: each character XML cannot hold as U+FFFD.
std::string asXmlHoldsIt(std::string_view text) {
  std::string shown;
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t start = pos;
    const char32_t c = nextCodePoint(text, pos);
    // Tab passes, but CR, LF and 0x7F do not; surrogates, U+FFFE and U+FFFF fall between the
    // ranges. So "a", 0x01, "b" is expected as "a", U+FFFD, "b".
    const bool holds = c == 0x9 || (c >= 0x20 && c != 0x7F && c <= 0xD7FF) ||
                       (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
    if (holds) {
      // Copies the character's own bytes; nextCodePoint has moved `pos` past them.
      shown.append(text.substr(start, pos - start));
    } else {
      shown += "\xEF\xBF\xBD";
    }
  }
  return shown;
}

// Pairs the circles with the route's entries by order alone: the nth circle in the picture must
// belong to the nth entry, and no other circle element may appear.
void checkSvg(const Route& route, const std::string& svg) {
  const XmlRead read = readXml(svg);
  require(read.problem.empty(), "the SVG picture is no XML: " + read.problem);
  std::size_t circles = 0;
  for (const XmlElement& element : read.elements) {
    if (const auto bad = nonFiniteAttribute(element)) {
      fail("a number of the picture is not finite: " + *bad);
    }
    if (element.name != "circle") continue;
    // Must come before the lookup below, which indexes the entries without a check.
    require(circles < route.entries.size(), "more circles than entries");
    const RouteEntry& entry = route.entries[circles++];
    const auto& a = element.attributes;
    // A missing attribute makes at() throw, and nothing here catches it, so it ends the run as a
    // failed check does.
    require(a.at("data-entry") == std::to_string(entry.entry), "a circle of another entry");
    require(a.at("data-x") == asXmlHoldsIt(entry.values.x) &&
                a.at("data-y") == asXmlHoldsIt(entry.values.y) &&
                a.at("data-z") == asXmlHoldsIt(entry.values.z),
            "a circle's values differ from its entry's");
    // Being placed shows in two ways that must agree: the class is "unplaced" exactly when the
    // entry is not placed, and a centre is given exactly when it is.
    require((a.at("class") == "unplaced") == !entry.placed, "a circle placed otherwise");
    require(entry.placed == (a.count("cx") == 1), "a circle placed without its centre");
  }
  require(circles == route.entries.size(), "fewer circles than entries");
}

// Takes the list through a strict syntax check first, then through the program's own reader, so
// that a lenient reader cannot hide malformed JSON. Only the checkpoints are compared, not the
// start or the angle.
void checkJson(const MissionValues& values, const std::string& json) {
  if (const auto problem = jsonProblem(json)) fail("the JSON list is no JSON: " + *problem);
  const TableRead read = checkpointsFromJson(checkpointFileText(json));
  require(read.problems.empty(),
          "the JSON list was refused: " + (read.problems.empty() ? "" : read.problems.front()));
  require(read.points.size() == values.checkpoints.size(), "checkpoints lost in JSON");
  for (std::size_t i = 0; i < read.points.size(); ++i) {
    const PointValues& was = values.checkpoints[i].at;
    const PointValues& back = read.points[i];
    require(back.x == was.x && back.y == was.y && back.z == was.z,
            "a value read back from JSON differs");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Input input(data, size);
  const bool fromScript = input.choice(2) == 0;
  SvgPicture picture;
  picture.plan = static_cast<Plan>(input.choice(3));
  // Both sides run from 16 to 16 + 255 * 8 = 2056, in steps of 8.
  picture.width = 16 + static_cast<int>(input.choice(256)) * 8;
  picture.height = 16 + static_cast<int>(input.choice(256)) * 8;
  picture.heading = {static_cast<double>(input.choice(8)) * 45, input.choice(2) == 1};
  // The background is set only once the calibration has been made, so references that cannot be
  // read or calibrated leave the picture without one.
  if (input.choice(4) == 0) {
    const std::string references = input.text(120);
    if (const auto read = ImageCalibration::readReferences(references)) {
      SvgBackground background;
      background.href = "world.png";
      background.width = background.height = 64;
      try {
        background.calibration = ImageCalibration::fromReferences(read->first, read->second);
        picture.background = background;
      } catch (const CalibrationError&) {
      }
    }
  }

  MissionValues values;
  if (fromScript) {
    try {
      LineList block;
      block.loadFromBytes(input.rest(), "fuzz.txt");
      values = readMissionValues(block);
    } catch (const std::exception&) {
      return 0;  // bytes that are no script in any encoding, or a number line without a number
    }
  } else {
    // Brought into the editor's form first: JSON gives a stray byte back as its escape, so raw
    // bytes would not compare equal in checkJson.
    auto value = [&] { return editorText(input.text(60)); };
    // Braces evaluate from left to right, so the same input always fills the same fields.
    values.start = {value(), value(), value()};
    values.angle = value();
    const unsigned count = input.choice(8);
    for (unsigned k = 0; k < count; ++k) {
      const PointValues at{value(), value(), value()};
      values.checkpoints.push_back({static_cast<int>(k + 1), static_cast<int>(k), at});
    }
  }

  // The picture is drawn and checked from this one route, while the JSON is made straight from the
  // values.
  const Route route = routeOfValues(values);
  checkSvg(route, routeSvg(route, "Docking", picture));
  checkJson(values, valuesAsJson(values, "Docking", ":Label3375"));
  return 0;
}

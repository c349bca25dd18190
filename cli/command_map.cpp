/*
 * Draws the routes of a script file as one SVG picture. The size and the plan are checked before
 * the script is opened, so an unusable one costs no reading; a background picture is read next.
 * The session then opens the script, and one block or the whole file gives the routes, the title
 * and the plan. All of it gathers in one SvgPicture, which routeSvg turns into text once it is
 * complete. The text is written last, so an earlier error leaves the output untouched.
 */
#include "commands.h"

#include <charconv>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <tuple>
#include <utility>

#include "background_image.h"
#include "editor/route_map_others.h"
#include "route_options.h"
#include "route_svg.h"
#include "script/checkpoint_table.h"
#include "script/checkpoint_values.h"
#include "script/image_calibration.h"
#include "script/route_geometry.h"
#include "script/script_layout.h"
#include "session.h"
#include "standard_streams.h"
#include "text/errors.h"
#include "text/safe_file.h"
#include "text/shown_text.h"

namespace pennaril::cli {

namespace {

// "800x600": two whole numbers of pixels, each from 16 to 20000.
std::pair<int, int> pictureSize(const Arguments& a) {
  const std::string text = a.size.value_or("800x600");
  const std::size_t x = text.find_first_of("xX");
  // Gives 0 for anything unusable, which no accepted size can be, as the range starts at 16.
  // from_chars stops at the first character that is no digit, so "600x2" fails the test of the end
  // pointer: it stops after 600.
  auto whole = [](std::string_view digits) {
    int value = 0;
    const auto read = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    const bool ok = !digits.empty() && read.ec == std::errc() &&
                    read.ptr == digits.data() + digits.size() && value >= 16 && value <= 20000;
    return ok ? value : 0;
  };
  // Without an x the split must not run: npos as a length takes the whole text and npos + 1 wraps
  // to 0, so "800" would pass as 800 by 800.
  const int width = x == std::string::npos ? 0 : whole(std::string_view(text).substr(0, x));
  const int height = x == std::string::npos ? 0 : whole(std::string_view(text).substr(x + 1));
  if (width == 0 || height == 0) {
    throw UsageError(
        "no size \"" + shownText(text) + "\": give WIDTHxHEIGHT in pixels, each 16 to 20000",
        a.command);
  }
  return {width, height};
}

// --background IMAGE [--calibrate "X1;Y1;PX1;PY1;X2;Y2;PX2;PY2"] [--embed].
SvgBackground svgBackground(const Arguments& a) {
  SvgBackground background;
  if (a.calibrate) {
    const auto references = ImageCalibration::readReferences(*a.calibrate);
    const std::string_view tooLarge = ImageCalibration::tooLargeReference(*a.calibrate);
    // A number out of range is told apart first, as the general message below would not say which
    // of the eight is at fault.
    if (!references && !tooLarge.empty()) {
      throw UsageError("no calibration \"" + shownText(*a.calibrate) + "\": the number \"" +
                           shownText(tooLarge) + "\" is out of range (at most 1000000000 in size)",
                       a.command);
    }
    if (!references) {
      throw UsageError("no calibration \"" + shownText(*a.calibrate) +
                           "\": give eight numbers X1;Y1;PX1;PY1;X2;Y2;PX2;PY2",
                       a.command);
    }
    try {
      background.calibration =
          ImageCalibration::fromReferences(references->first, references->second);
    } catch (const CalibrationError& error) {
      throw UsageError(std::string("no calibration: ") + error.what(), a.command);
    }
  }
  // A linked picture is read only as far as its header; an embedded one whole.
  struct HeaderFound {};
  std::string bytes;
  std::optional<PictureFile> picture;
  const std::string& path = *a.background;
  try {
    if (path == "-" || a.embed) {
      bytes = readWholeFile(path);
    } else {
      readFileInPieces(
          path,
          [&](std::string_view piece, std::size_t) {
            // The pieces add up, as a header may be split over two of them; each try reads again
            // from the first byte.
            bytes.append(piece);
            try {
              picture = readPictureHeader(bytes);
            } catch (const FormatError&) {
              return;  // not yet, or never: the next piece tells
            }
            // Ends the reading from inside the callback. The catch outside has nothing to do, as
            // picture is already set.
            throw HeaderFound{};
          },
          [&] { bytes.clear(); });
    }
  } catch (const HeaderFound&) {
  }
  try {
    // Still empty after a whole read, or when no piece completed a header; an error now gets the
    // file's name in front.
    if (!picture) picture = readPictureHeader(bytes);
  } catch (const FormatError& error) {
    throw FormatError(shownText(path) + ": " + error.what());
  }
  background.width = picture->width;
  background.height = picture->height;
  if (a.embed) {
    background.href = dataUri(*picture, bytes);
  } else {
    background.href = pictureLink(path, *a.output);
  }
  return background;
}

}  // namespace

int map(const Arguments& a, std::ostream& out) {
  SvgPicture picture;
  std::tie(picture.width, picture.height) = pictureSize(a);
  // Checked here so that the plan looked up by name further down has a value.
  if (a.plan && !planNamed(*a.plan)) {
    throw UsageError("no plan \"" + shownText(*a.plan) + "\": give xy, xz or yz", a.command);
  }
  picture.heading = headingOption(a);
  if (a.background) picture.background = svgBackground(a);
  picture.profile = a.profile;
  Session s;
  Route route;
  std::string title;
  if (a.mission) {
    picture.mission = missionIndex(a);
    // --all reads the whole file, for every block in it.
    s.open(a.files[0], picture.mission, a.all);
    route = routeOfValues(readMissionValues(s.editor.Document.BlockLines));
    title = std::string(kMissionNames[static_cast<std::size_t>(picture.mission)]);
    picture.plan = planOption(a, s.editor);
  } else {
    // --all without -m: the ten routes alike, none in front; the first
    // mission's block is drawn or left out as the others are.
    s.openEveryBlock(a.files[0]);
    title = "All routes";
  }
  if (a.all) {
    picture.others = std::make_shared<const OtherRoutes>(
        otherRoutes(s.editor.Document.FileLines, picture.mission));
  }
  if (!a.mission) {
    // The plan of widest spread over every route drawn.
    std::vector<RouteEntry> all;
    // Without -m this needs --all, as others is filled only then.
    for (const OtherRoute& other : *picture.others) {
      all.insert(all.end(), other.route.entries.begin(), other.route.entries.end());
    }
    picture.plan = a.plan ? *planNamed(*a.plan) : widestPlan(all);
  }
  const std::string svg = routeSvg(route, title, picture);
  if (*a.output == "-") {
    writeWholeFile(out, svg);
  } else {
    writeFileSafely(*a.output, [&](FileSink& sink) { sink.write(svg); });
  }
  return 0;
}

}  // namespace pennaril::cli

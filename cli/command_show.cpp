#include <cstddef>
#include <optional>
#include <ostream>
#include <string>

#include "commands.h"
#include "script/checkpoint_values.h"
#include "script/route_checks.h"
#include "script/route_geometry.h"
#include "script/script_document.h"
#include "script/script_layout.h"
#include "standard_streams.h"
#include "text/errors.h"
#include "text/line_list.h"

namespace pennaril::cli {

namespace {

std::string pointText(const PointValues& p) {
  return "X " + p.x + " Y " + p.y + " Z " + p.z;
}

// A mission's route, one line per entry. A checkpoint's line holds no
// number, so that one inserted checkpoint changes its own line and the
// leg after it, and no other line.
std::string routeText(const MissionValues& values) {
  const Route route = routeOfValues(values);
  const RouteReport legs = checkRoute(route, widestPlan(route.entries), {}, {});
  std::string text = "  Start " + pointText(values.start) + " angle " + values.angle + "\n";
  for (std::size_t k = 0; k < values.checkpoints.size(); ++k) {
    const std::optional<double> leg = k + 1 < legs.legs.size() ? legs.legs[k + 1] : std::nullopt;
    const std::string length = leg ? legText(*leg) : "";
    text += "  checkpoint " + pointText(values.checkpoints[k].at) + " leg " +
            (length.empty() ? "-" : length) + "\n";
  }
  return text;
}

}  // namespace

int show(const Arguments& a, std::ostream& out) {
  ScriptDocument document;
  if (a.files[0] == "-") {
    document.FileLines.loadFromBytes(readStandardInput(), kStandardInputName);
  } else {
    document.FileLines.loadFromFile(a.files[0]);
  }
  for (std::size_t k = 0; k < kMissionNames.size(); ++k) {
    document.MissionLabel = missionLabel(static_cast<int>(k));
    document.BlockLines.clear();
    // The mission's name leads its lines, so that git names it over each change.
    const std::string head = std::string(kMissionNames[k]) + " (" + document.MissionLabel + ")";
    try {
      cutOutBlock(document);
    } catch (const EditorError& error) {
      out << head << ": " << (document.BlockStart < 0 ? "no mission block" : "cannot be read")
          << ": " << error.what() << "\n";
      continue;
    }
    try {
      const std::string route = routeText(readMissionValues(document.BlockLines));
      out << head << "\n" << route;
    } catch (const EditorError& error) {
      out << head << ": cannot be read: " << error.what() << "\n";
    }
  }
  return 0;
}

}  // namespace pennaril::cli

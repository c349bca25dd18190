/*
 * Turns a copied route into JSON or a tab-separated table, and pasted text back into a route.
 * Writing JSON goes through the mission values that the checkpoint table code takes. Reading picks
 * one of two parsers, then normalizes each coordinate and the angle; any problem refuses the whole
 * paste, so a route is never taken in part.
 */
#include "editor/route_clipboard.h"

#include "script/checkpoint_table.h"
#include "script/missing_lines.h"

namespace pennaril {

namespace {

MissionValues valuesOfCopy(const RouteCopy& copy) {
  MissionValues values;
  if (copy.start) values.start = *copy.start;
  values.angle = copy.angle;
  for (std::size_t k = 0; k < copy.checkpoints.size(); ++k) {
    const int entry = static_cast<int>(k) + 1;
    // Entry 0 is the Start, so the first checkpoint gets 1 and 0, the second 2 and 1.
    values.checkpoints.push_back({entry, entry - 1, copy.checkpoints[k]});
  }
  return values;
}

}  // namespace

std::string routeCopyJson(const Editor& editor, const RouteCopy& copy) {
  const std::string& label = editor.Document.MissionLabel;
  // Without a Start the values hold only a default one, so the last argument tells whether it is
  // real.
  return valuesAsJson(valuesOfCopy(copy), missionNameOfLabel(label), label, copy.start.has_value());
}

std::string routeCopyTable(const RouteCopy& copy) {
  std::string table = "entry\tx\ty\tz\tangle\r\n";
  if (copy.start) {
    table += "start\t" + copy.start->x + "\t" + copy.start->y + "\t" + copy.start->z + "\t" +
             copy.angle + "\r\n";
  }
  for (std::size_t k = 0; k < copy.checkpoints.size(); ++k) {
    const PointValues& at = copy.checkpoints[k];
    // The closing tab leaves the angle column empty, as only the Start row has an angle.
    table += std::to_string(k + 1) + "\t" + at.x + "\t" + at.y + "\t" + at.z + "\t\r\n";
  }
  return table;
}

RouteCopy routeCopyFromText(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) throw FormatError("There is nothing to paste.");
  TableRead read;
  try {
    // The first character that is not blank decides, so leading spaces or line breaks do not
    // matter.
    read = text[first] == '{' ? checkpointsFromJson(text) : checkpointsFromCsv(text);
  } catch (const FormatError& error) {
    throw FormatError(std::string("The text holds no route to paste: ") + error.what());
  }
  if (!read.problems.empty()) {
    std::string message = "The route cannot be pasted:";
    for (const std::string& problem : read.problems) message += "\n" + problem;
    throw FormatError(message);
  }
  RouteCopy copy;
  for (PointValues point : read.points) {
    for (std::string* value : {&point.x, &point.y, &point.z}) *value = tableValueText(*value);
    copy.checkpoints.push_back(point);
  }
  if (read.start) {
    PointValues start = read.start->at;
    for (std::string* value : {&start.x, &start.y, &start.z}) *value = tableValueText(*value);
    copy.start = start;
    copy.angle = tableValueText(read.start->angle);
  }
  return copy;
}

}  // namespace pennaril

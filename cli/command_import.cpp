#include "commands.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "checkpoint_table.h"
#include "editor/checkpoint_commands.h"
#include "script/block_room.h"
#include "script/checkpoint_values.h"
#include "script/value_number.h"
#include "session.h"
#include "shown_text.h"
#include "standard_streams.h"
#include "text/errors.h"
#include "typed_values.h"

namespace pennaril::cli {

namespace {

// A record has ten lines and a "NegF" line for each coordinate written with a minus sign.
int checkpointRecordLines(const PointValues& p) {
  int lines = 10;
  for (const std::string* value : {&p.x, &p.y, &p.z}) lines += value->starts_with('-') ? 1 : 0;
  return lines;
}

// A table named *.json, or read from standard input and opening with "{", is JSON.
bool looksLikeJson(const std::string& from, std::string_view text) {
  if (from != "-") return from.ends_with(".json");
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  return first != std::string_view::npos && text[first] == '{';
}

// The table's checkpoints for import, each value as it will be typed: a
// decimal point becomes the comma unless --raw. Every value that cannot be
// taken is reported as FILE:ROW:COLUMN, all of them, before anything is written.
std::vector<PointValues> importedCheckpoints(const Arguments& a) {
  const std::string& from = *a.from;
  TableRead read;
  try {
    const std::string text = checkpointFileText(readWholeFile(from));
    read = looksLikeJson(from, text) ? checkpointsFromJson(text) : checkpointsFromCsv(text);
  } catch (const FormatError& error) {
    throw FormatError("Cannot read \"" + (from == "-" ? std::string(kStandardInputName) : from) +
                      "\": " + error.what());
  }
  std::vector<std::string> problems = read.problems;
  for (std::size_t i = 0; i < read.points.size(); ++i) {
    PointValues& p = read.points[i];
    const char* names[] = {"x", "y", "z"};
    std::string* values[] = {&p.x, &p.y, &p.z};
    for (std::size_t k = 0; k < 3; ++k) {
      std::string& value = *values[k];
      if (read.places[i][k].empty()) continue;
      if (const auto problem = controlCharacterValue(value)) {
        problems.push_back(read.places[i][k] + ": " + names[k] + " " + *problem);
        continue;
      }
      if (a.raw) continue;
      if (const auto number = readValueNumber(value)) value = number->scriptText();
      if (const auto problem = untypeableValue(value)) {
        problems.push_back(read.places[i][k] + ": " + names[k] + " " + *problem);
      }
    }
  }
  if (!problems.empty()) {
    std::string message;
    for (const std::string& problem : problems) {
      message += (message.empty() ? "" : "\n") + shownText(from) + ":" + problem;
    }
    throw FormatError(message);
  }
  if (read.points.empty() && !a.allowEmpty) {
    throw EditorError("\"" + from +
                      "\" holds no checkpoints; give --allow-empty to delete every checkpoint");
  }
  return read.points;
}

}  // namespace

int import(const Arguments& a, std::ostream& out) {
  const std::vector<PointValues> points = importedCheckpoints(a);
  Session s;
  s.open(a.files[0], missionIndex(a));
  Editor& e = s.editor;
  // Delete every checkpoint as the window would, renumbering after each, so
  // that the next one is selected and tagged for the next Delete.
  e.Form1.CheckBox1.Checked = true;
  if (e.Form1.ListBox1.Items.size() > 1) s.select(1);
  while (e.Form1.ListBox1.Items.size() > 1) Button2Click(e);
  e.Form1.CheckBox1.Checked = false;
  // Refused before a checkpoint is added, and so before anything is written.
  std::vector<int> recordLines;
  for (const auto& p : points) recordLines.push_back(checkpointRecordLines(p));
  checkRoomForCheckpoints(e.Document, recordLines);
  for (const auto& p : points) {
    Button1Click(e);
    typePoint(a, s, p.x, p.y, p.z);
  }
  s.save(target(a), out);
  return 0;
}

}  // namespace pennaril::cli

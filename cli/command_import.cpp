#include "commands.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "editor/checkpoint_commands.h"
#include "editor/value_entry.h"
#include "script/block_room.h"
#include "script/checkpoint_table.h"
#include "script/checkpoint_values.h"
#include "script/decimal_value.h"
#include "script/route_records.h"
#include "session.h"
#include "standard_streams.h"
#include "text/errors.h"
#include "text/shown_text.h"
#include "typed_values.h"

namespace pennaril::cli {

namespace {

// A table named *.json, or read from standard input and opening with "{", is JSON.
bool looksLikeJson(const std::string& from, std::string_view text) {
  if (from != "-") return from.ends_with(".json");
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  return first != std::string_view::npos && text[first] == '{';
}

// The table as messages name it.
std::string tableName(const std::string& from) {
  return from == "-" ? std::string(kStandardInputName) : "\"" + shownText(from) + "\"";
}

// A value of the table, where it stood (empty for one reported already) and its name.
struct TableValue {
  std::string* text;
  std::string place;
  const char* name;
};

// Checks and converts each value, reporting every one that cannot be taken.
void checkTableValues(const Arguments& a, const std::vector<TableValue>& values,
                      std::vector<std::string>& problems) {
  for (const auto& [value, place, name] : values) {
    if (place.empty()) continue;
    if (const auto problem = controlCharacterValue(*value)) {
      problems.push_back(place + ": " + name + " " + *problem);
      continue;
    }
    if (a.raw) continue;
    *value = tableValueText(*value);
    if (const auto problem = untypeableValue(*value)) {
      problems.push_back(place + ": " + name + " " + *problem);
    }
  }
}

// The checkpoints and the Start of a table, each value as it will be typed.
struct ImportedTable {
  std::vector<PointValues> points;
  std::optional<TableStart> start;
};

// The table's checkpoints for import, each value as it will be typed: a
// decimal point becomes the comma unless --raw. Every value that cannot be
// taken is reported as FILE:ROW:COLUMN, all of them, before anything is written.
ImportedTable importedTable(const Arguments& a) {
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
    const auto& places = read.places[i];
    checkTableValues(a, {{&p.x, places[0], "x"}, {&p.y, places[1], "y"}, {&p.z, places[2], "z"}},
                     problems);
  }
  if (read.start && a.withStart) {
    TableStart& start = *read.start;
    const auto& places = start.places;
    checkTableValues(a,
                     {{&start.at.x, places[0], "x"},
                      {&start.at.y, places[1], "y"},
                      {&start.at.z, places[2], "z"},
                      {&start.angle, start.angle.empty() ? std::string() : places[3], "angle"}},
                     problems);
  }
  if (!problems.empty()) {
    std::string message;
    for (const std::string& problem : problems) {
      message += (message.empty() ? "" : "\n") + shownText(from) + ":" + problem;
    }
    throw FormatError(message);
  }
  if (read.points.empty() && !a.allowEmpty) {
    throw EditorError(tableName(from) +
                      " holds no checkpoints; give --allow-empty to delete every checkpoint");
  }
  if (a.withStart && !read.start) {
    throw EditorError(tableName(from) + " holds no Start to import with --with-start");
  }
  return {read.points, read.start};
}

// Whether two value texts mean the same: the same text, or the same number.
bool sameValue(const std::string& a, const std::string& b) {
  if (a == b) return true;
  const auto x = Decimal::read(a), y = Decimal::read(b);
  return x && y && *x == *y;
}

// Whether the table's Start differs from the block's, values or angle.
bool startDiffers(const TableStart& table, const Editor& editor) {
  const LineList& block = editor.Document.BlockLines;
  const PointValues start = startValues(block);
  if (!sameValue(table.at.x, start.x) || !sameValue(table.at.y, start.y) ||
      !sameValue(table.at.z, start.z)) {
    return true;
  }
  return !table.angle.empty() && !sameValue(table.angle, angleText(block));
}

}  // namespace

int import(const Arguments& a, std::ostream& out) {
  const ImportedTable table = importedTable(a);
  const std::vector<PointValues>& points = table.points;
  Session s;
  s.open(a.files[0], missionIndex(a));
  Editor& e = s.editor;
  if (table.start && !a.withStart && startDiffers(*table.start, e)) {
    writeErrorLines(
        "note: the table's Start differs from the mission's and was not imported; "
        "give --with-start to import it too");
  }
  if (table.start && a.withStart) {
    // Typed into the Start entry's fields, as `set -c start` types them.
    s.select(0);
    typePoint(a, s, table.start->at.x, table.start->at.y, table.start->at.z);
    if (!table.start->angle.empty()) {
      typeInto(e, e.Form1.Edit1, table.start->angle, Edit1KeyUp);
    }
  }
  // Delete every checkpoint as the window would, renumbering after each, so
  // that the next one is selected and tagged for the next Delete.
  e.Form1.CheckBox1.Checked = true;
  if (e.Form1.ListBox1.Items.size() > 1) s.select(1);
  while (e.Form1.ListBox1.Items.size() > 1) Button2Click(e);
  e.Form1.CheckBox1.Checked = false;
  // Refused before a checkpoint is added, and so before anything is written.
  std::vector<int> recordLines;
  for (const auto& p : points) recordLines.push_back(newRecordLineCount(p));
  checkRoomForCheckpoints(e.Document, recordLines);
  for (const auto& p : points) {
    Button1Click(e);
    typePoint(a, s, p.x, p.y, p.z);
  }
  s.save(target(a), out);
  return 0;
}

}  // namespace pennaril::cli

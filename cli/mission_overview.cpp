/*
 * Gathers one row per mission from the opened script and writes the rows as a table, CSV or JSON.
 * missionRows works through the editor's own document and list box: for each mission it sets the
 * label, cuts out the block, builds the checkpoint list and reads the results back, so the editor
 * is left with the last mission's state. Overlaps need a second pass, once all line ranges are
 * known. The writers take 0 as unknown for line and mission numbers, and -1 for checkpoints.
 */
#include "mission_overview.h"

#include <algorithm>

#include "editor/checkpoint_list_box.h"
#include "script/checkpoint_list.h"
#include "script/script_document.h"
#include "script/script_layout.h"
#include "text/errors.h"
#include "text/json_reader.h"

namespace pennaril::cli {

namespace {

// The separator goes before each number but the first: 2 and 5 with ", " give "2, 5", and an empty
// list gives empty text.
std::string numberList(const std::vector<int>& numbers, const char* separator) {
  std::string text;
  for (const int n : numbers) text += (text.empty() ? "" : separator) + std::to_string(n);
  return text;
}

// Only a field with a comma, a quote or a line break is quoted, and quotes inside it are doubled:
// a"b becomes "a""b".
std::string csvField(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (const char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

// The index of the mission whose label line comes first after the label line
// at `first`, within the end line's search; -1 when none.
int missionRunInto(const LineList& file, int first) {
  const int own = missionOfLabelLine(file[first]);
  // `last` is exclusive, so at most kEndSearchLines lines after the label are read, fewer near the
  // file's end. The sum is a long long so that it cannot overflow an int.
  const long long last = std::min<long long>(first + 1LL + kEndSearchLines, file.count());
  for (long long i = first + 1LL; i < last; ++i) {
    const int other = missionOfLabelLine(file[static_cast<int>(i)]);
    if (other >= 0 && other != own) return other;
  }
  return -1;
}

// `number` counts from 1; callers must rule out 0, which would index before the first name.
std::string runsIntoText(int number) {
  return "runs into mission " + std::to_string(number) + " " +
         std::string(kMissionNames[static_cast<std::size_t>(number - 1)]);
}

}  // namespace

std::vector<MissionRow> missionRows(Editor& e) {
  std::vector<MissionRow> rows;
  for (std::size_t k = 0; k < kMissionNames.size(); ++k) {
    MissionRow row;
    row.number = static_cast<int>(k) + 1;
    row.name = std::string(kMissionNames[k]);
    row.label = missionLabel(static_cast<int>(k));
    e.Document.MissionLabel = row.label;
    e.Document.BlockLines.clear();
    e.Form1.ListBox1.Clear();
    try {
      cutOutBlock(e.Document);
      row.state = "found";
      // The lines go into the row before the list is built, so a failure there leaves them set and
      // `checkpoints` at -1.
      row.firstLine = e.Document.BlockStart + 1;
      row.lastLine = e.Document.BlockEnd + 1;
      buildCheckpointList(e, e.Texts.StartCaption);
      row.checkpoints = static_cast<int>(e.Form1.ListBox1.Items.size()) - 1;
    } catch (const EditorError& error) {
      if (e.Document.BlockStart < 0) {
        row.state = "missing";
      } else if (!e.Document.BlockWhole) {
        row.state = "no end line";
        // The search gives an index from 0, or -1 for none; adding 1 turns index 3 into mission 4
        // and -1 into 0.
        row.runsInto = missionRunInto(e.Document.FileLines, e.Document.BlockStart) + 1;
      } else {
        row.problem = error.what();
      }
    }
    rows.push_back(row);
  }
  // Two blocks overlap when they share a line: an edit of one changes the other.
  for (MissionRow& a : rows) {
    for (const MissionRow& b : rows) {
      // Both end lines belong to a block: 10-20 and 20-30 overlap, 10-20 and 21-30 do not. Rows
      // without lines take no part.
      if (&a != &b && a.firstLine > 0 && b.firstLine > 0 && a.firstLine <= b.lastLine &&
          b.firstLine <= a.lastLine) {
        a.overlaps.push_back(b.number);
      }
    }
  }
  return rows;
}

std::string missionsAsTable(const std::vector<MissionRow>& rows) {
  std::string table = "#   Mission              Label       Block               Checkpoints\n";
  for (const MissionRow& row : rows) {
    std::string block = row.firstLine > 0 ? "lines " + std::to_string(row.firstLine) + "-" +
                                                std::to_string(row.lastLine)
                                          : row.state;
    const std::string count = row.checkpoints >= 0 ? std::to_string(row.checkpoints)
                              : row.runsInto > 0   ? runsIntoText(row.runsInto)
                                                   : row.problem;
    std::string name = row.name;
    // The larger size wins, so a short name is padded to its column and a longer one is not cut
    // off.
    name.resize(std::max<std::size_t>(name.size(), 20), ' ');
    std::string number = std::to_string(row.number);
    number.resize(4, ' ');
    block.resize(std::max<std::size_t>(block.size(), 19), ' ');
    std::string line = number + name + " " + row.label + "  " + block + " " + count;
    while (!line.empty() && line.back() == ' ') line.pop_back();
    if (!row.overlaps.empty()) {
      line += "  overlaps mission " + numberList(row.overlaps, ", ");
    }
    table += line + "\n";
  }
  return table;
}

std::string missionsAsCsv(const std::vector<MissionRow>& rows) {
  std::string csv =
      "number,mission,label,block,first_line,last_line,checkpoints,overlaps,runs_into\r\n";
  for (const MissionRow& row : rows) {
    // Unknown numbers become empty fields, while a count of 0 is written as 0. Overlaps are joined
    // by blanks, not commas.
    csv += std::to_string(row.number) + "," + csvField(row.name) + "," + row.label + "," +
           row.state + "," + (row.firstLine > 0 ? std::to_string(row.firstLine) : "") + "," +
           (row.firstLine > 0 ? std::to_string(row.lastLine) : "") + "," +
           (row.checkpoints >= 0 ? std::to_string(row.checkpoints) : "") + "," +
           csvField(numberList(row.overlaps, " ")) + "," +
           (row.runsInto > 0 ? std::to_string(row.runsInto) : "") + "\r\n";
  }
  return csv;
}

std::string missionsAsJson(const std::vector<MissionRow>& rows) {
  std::string json = "[";
  for (const MissionRow& row : rows) {
    auto orNull = [](bool known, int value) { return known ? std::to_string(value) : "null"; };
    // The text is longer than the opening bracket only after the first object, so commas stand
    // just between objects.
    json += std::string(json.size() > 1 ? "," : "") +
            "\n  {\"number\": " + std::to_string(row.number) +
            ", \"mission\": " + jsonString(row.name) + ", \"label\": " + jsonString(row.label) +
            ", \"block\": " + jsonString(row.state) +
            ", \"first_line\": " + orNull(row.firstLine > 0, row.firstLine) +
            ", \"last_line\": " + orNull(row.firstLine > 0, row.lastLine) +
            ", \"checkpoints\": " + orNull(row.checkpoints >= 0, row.checkpoints) +
            ", \"overlaps\": [" + numberList(row.overlaps, ", ") +
            "], \"runs_into\": " + orNull(row.runsInto > 0, row.runsInto) + "}";
  }
  return json + "\n]\n";
}

}  // namespace pennaril::cli

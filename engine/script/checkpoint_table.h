// A mission's values as a table, CSV (RFC 4180) or JSON, and the
// checkpoints read back from such a CSV or JSON file.
#pragma once

#include <array>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "script/checkpoint_values.h"

namespace pennaril {

class FormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

std::string valuesAsTable(const MissionValues& values);
// Columns entry, record, x, y, z, angle, leg; the Start entry's row has
// "start". The leg is the 3-D length from the entry placed before, with a
// decimal comma; empty for Start and for an entry whose values are no numbers.
std::string valuesAsCsv(const MissionValues& values);
// In JSON each value is a number when its text is one, else null, with its
// text beside it: "x": -156.46, "x_text": "-156,46"; each checkpoint has its
// "leg" (null when not placed) and the mission its "total" length.
// Without `withStart` the "start" is null: a copy of checkpoints alone.
std::string valuesAsJson(const MissionValues& values, std::string_view mission,
                         std::string_view label, bool withStart = true);

// The text of a CSV or JSON file: UTF-8 (a byte-order mark is skipped) or
// UTF-16 with its byte-order mark. Raises FormatError naming the encodings
// read for bytes that are neither.
std::string checkpointFileText(std::string_view bytes);

// The Start a table holds: its values, its angle (empty when the table has
// no angle), and where each stood (empty for one not read).
struct TableStart {
  PointValues at;
  std::string angle;
  std::array<std::string, 4> places;  // x, y, z, angle
};

// The checkpoints read from a table, and where each value stood.
struct TableRead {
  std::vector<PointValues> points;
  // For each point, the places of x, y and z as "ROW:COLUMN": in CSV the line
  // and the column's number, in JSON the checkpoint's number and the key;
  // empty for a value that could not be read.
  std::vector<std::array<std::string, 3>> places;
  // Every value that could not be read, as "ROW:COLUMN: message".
  std::vector<std::string> problems;
  // The table's Start: the row whose entry is "start" in CSV, "start" in JSON.
  std::optional<TableStart> start;
};

// The checkpoints of a CSV file with the columns x, y and z, separated by
// commas, semicolons or tabs as the header row shows (the first row whose
// entry is "start" is the Start, with its angle when the table has that
// column; columns not known are ignored), or of a JSON file with a
// "checkpoints" array of objects holding "x", "y" and "z" (and a "start"
// object with "angle" too): a number with its text in "x_text", null with
// the text, or a string. Raises FormatError when the table as a whole
// cannot be read.
TableRead checkpointsFromCsv(std::string_view text);
TableRead checkpointsFromJson(std::string_view text);

// A table's value as a field takes it: a number with a decimal point (as a
// spreadsheet writes it) by the value rule, two decimals at most with the
// comma; a text in the script's own form as it stands.
std::string tableValueText(std::string value);

}  // namespace pennaril

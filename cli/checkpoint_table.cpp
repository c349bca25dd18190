/*
 * Writes a mission's values as an aligned table, CSV or JSON, and reads checkpoints back from CSV
 * or JSON. For reading, the file's bytes go through checkpointFileText first, which drops the
 * byte-order mark and decodes UTF-16, and its text then goes to checkpointsFromCsv or
 * checkpointsFromJson. Coordinates stay text throughout, so digits and decimal signs come through
 * as they stand. Errors of the decoder and the JSON reader are rethrown as FormatError, which
 * leaves callers one type to catch for bad input.
 */
#include "checkpoint_table.h"

#include <algorithm>

#include "json_reader.h"
#include "text_encoding.h"
#include "unicode.h"

namespace pennaril::cli {

namespace {

std::string csvField(std::string_view text) {
  // Quotes are added only where a comma, a quote or a line break would otherwise split the field;
  // inside them a quote is doubled, so a"b becomes "a""b".
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string quoted = "\"";
  for (const char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

std::string csvRow(const std::vector<std::string>& fields) {
  std::string row;
  for (std::size_t i = 0; i < fields.size(); ++i) row += (i ? "," : "") + csvField(fields[i]);
  return row + "\r\n";
}

// Splits CSV text into rows of fields; quoted fields may hold commas, quotes
// and line breaks.
std::vector<std::vector<std::string>> csvRows(std::string_view text) {
  std::vector<std::vector<std::string>> rows;
  std::vector<std::string> row;
  std::string field;
  bool quoted = false, fieldStarted = false;
  int line = 1;
  // Ends the current row. A blank line has neither a started field nor an earlier one and gives no
  // row, while a line holding just "" has set fieldStarted and gives a row with one empty field.
  auto endRow = [&] {
    if (fieldStarted || !row.empty()) {
      row.push_back(field);
      rows.push_back(row);
    }
    row.clear();
    field.clear();
    fieldStarted = false;
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      // A doubled quote must be tested before a single one, or the first of the pair would close
      // the field.
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
        field.push_back('"');
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        // Line breaks inside quotes are data, yet they still count towards the line number that
        // errors name.
        line += c == '\n';
        field.push_back(c);
      }
      continue;
    }
    if (c == '"' && field.empty()) {
      quoted = fieldStarted = true;
    } else if (c == ',') {
      row.push_back(field);
      field.clear();
      fieldStarted = true;
    } else if (c == '\r' || c == '\n') {
      // CR LF is taken as one break, so that line goes up by one and not two.
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      endRow();
      ++line;
    } else if (c == '"') {
      throw FormatError("line " + std::to_string(line) + ": a quote inside an unquoted field");
    } else {
      field.push_back(c);
      fieldStarted = true;
    }
  }
  if (quoted) throw FormatError("line " + std::to_string(line) + ": a quoted field has no end");
  // The last row may lack a line break; if it had one, row and field are empty here and nothing is
  // added.
  endRow();
  return rows;
}

std::string padded(std::string text, std::size_t width) {
  // Width is counted in UTF-16 units and not bytes, so a two-byte letter such as é takes one
  // column.
  const std::size_t shown = utf16Length(text);
  if (shown < width) text.append(width - shown, ' ');
  return text;
}

// Whether every byte belongs to a UTF-8 sequence; the three-byte forms of
// surrogates, which `list` writes for odd bytes of a script, are kept.
bool isUtf8Sequences(std::string_view text) {
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t start = pos;
    // A surrogate that used up one byte stands for a byte outside any sequence; a surrogate's
    // three-byte form moves pos by 3 and passes.
    if (isSurrogate(nextCodePoint(text, pos)) && pos == start + 1) return false;
  }
  return true;
}

}  // namespace

std::string checkpointFileText(std::string_view bytes) {
  const DetectedEncoding detected = detectEncoding(bytes);
  bytes.remove_prefix(detected.markLength);
  std::string text;
  if (detected.encoding == TextEncoding::Utf16LE || detected.encoding == TextEncoding::Utf16BE) {
    TextDecoder decoder(detected.encoding);
    try {
      decoder.decode(bytes, text);
      decoder.finish(text);
    } catch (const TextCodingError& error) {
      throw FormatError(error.what());
    }
    return text;
  }
  const char* const expected =
      "CSV and JSON files are read as UTF-8, or as UTF-16 with a byte-order mark";
  // This has to come before the UTF-8 check, which a NUL byte would pass. An ASCII first letter in
  // UTF-16 leaves a NUL in one of the first two bytes: "e" is 65 00 or 00 65.
  if (bytes.size() >= 2 && (bytes[0] == '\0' || bytes[1] == '\0')) {
    throw FormatError(std::string("the file looks like UTF-16 without a byte-order mark; ") +
                      expected);
  }
  if (!isUtf8Sequences(bytes)) {
    throw FormatError(std::string("the file is not UTF-8 text; ") + expected);
  }
  return std::string(bytes);
}

std::string valuesAsTable(const MissionValues& values) {
  std::vector<std::vector<std::string>> rows = {
      {"Entry", "Record", "X", "Y", "Z", "Angle"},
      {"Start", "", values.start.x, values.start.y, values.start.z, values.angle}};
  for (const auto& c : values.checkpoints) {
    rows.push_back({std::to_string(c.entry), std::to_string(c.number), c.at.x, c.at.y, c.at.z, ""});
  }
  // One width for each of the six columns; a row with more fields would write past the end, so a
  // new column needs a larger count here.
  std::vector<std::size_t> widths(6, 0);
  for (const auto& row : rows) {
    for (std::size_t i = 0; i < row.size(); ++i)
      widths[i] = std::max(widths[i], utf16Length(row[i]));
  }
  std::string table;
  for (const auto& row : rows) {
    std::string line;
    // The widest field of a column still gets two blanks after it: under "Record", if nothing is
    // longer, fields are padded to 8.
    for (std::size_t i = 0; i < row.size(); ++i) line += padded(row[i], widths[i] + 2);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    table += line + "\n";
  }
  return table;
}

std::string valuesAsCsv(const MissionValues& values) {
  std::string csv = csvRow({"entry", "record", "x", "y", "z", "angle"});
  // checkpointsFromCsv knows this row by the exact word "start" and skips it, so the two must
  // change together.
  csv += csvRow({"start", "", values.start.x, values.start.y, values.start.z, values.angle});
  for (const auto& c : values.checkpoints) {
    csv += csvRow({std::to_string(c.entry), std::to_string(c.number), c.at.x, c.at.y, c.at.z, ""});
  }
  return csv;
}

std::string valuesAsJson(const MissionValues& values, std::string_view mission,
                         std::string_view label) {
  std::string json =
      "{\n  \"mission\": " + jsonString(mission) + ",\n  \"label\": " + jsonString(label) +
      ",\n  \"start\": {\"x\": " + jsonString(values.start.x) +
      ", \"y\": " + jsonString(values.start.y) + ", \"z\": " + jsonString(values.start.z) +
      ", \"angle\": " + jsonString(values.angle) + "},\n  \"checkpoints\": [";
  for (std::size_t i = 0; i < values.checkpoints.size(); ++i) {
    const auto& c = values.checkpoints[i];
    json += std::string(i ? "," : "") + "\n    {\"entry\": " + std::to_string(c.entry) +
            ", \"record\": " + std::to_string(c.number) + ", \"x\": " + jsonString(c.at.x) +
            ", \"y\": " + jsonString(c.at.y) + ", \"z\": " + jsonString(c.at.z) + "}";
  }
  // With no checkpoints the array closes at once as []; otherwise the bracket goes on its own line
  // after the last object.
  return json + (values.checkpoints.empty() ? "]\n}\n" : "\n  ]\n}\n");
}

std::vector<PointValues> checkpointsFromCsv(std::string_view text) {
  const auto rows = csvRows(text);
  if (rows.empty()) throw FormatError("the file has no header row");
  const auto& header = rows[0];
  // Gives the index of the first header field with exactly this name, or -1. Columns may thus
  // stand in any order among others, but "X" does not match "x".
  auto column = [&](const std::string& name) {
    const auto found = std::find(header.begin(), header.end(), name);
    return found == header.end() ? -1 : static_cast<int>(found - header.begin());
  };
  const int x = column("x"), y = column("y"), z = column("z"), entry = column("entry");
  if (x < 0 || y < 0 || z < 0) throw FormatError("the header row has no columns x, y and z");
  std::vector<PointValues> points;
  for (std::size_t r = 1; r < rows.size(); ++r) {
    const auto& row = rows[r];
    // Equal field counts are what make the column indexes below valid for this row. The row number
    // counts the header as 1 and leaves out blank lines, which csvRows drops.
    if (row.size() != header.size()) {
      throw FormatError("row " + std::to_string(r + 1) + " has " + std::to_string(row.size()) +
                        " fields, the header " + std::to_string(header.size()));
    }
    if (entry >= 0 && row[static_cast<std::size_t>(entry)] == "start") continue;
    points.push_back({row[static_cast<std::size_t>(x)], row[static_cast<std::size_t>(y)],
                      row[static_cast<std::size_t>(z)]});
  }
  return points;
}

std::vector<PointValues> checkpointsFromJson(std::string_view text) {
  JsonValue document;
  try {
    document = readJson(text);
  } catch (const JsonError& error) {
    throw FormatError(error.what());
  }
  // The tests run left to right: object is used only once kind says Object, and at() only once
  // count() has found the key.
  if (document.kind != JsonValue::Kind::Object || !document.object->count("checkpoints") ||
      document.object->at("checkpoints").kind != JsonValue::Kind::Array) {
    throw FormatError("the file holds no \"checkpoints\" array");
  }
  std::vector<PointValues> points;
  for (const JsonValue& item : *document.object->at("checkpoints").array) {
    // Fetches one coordinate of the item. points holds one entry for each item before it, so
    // size() + 1 is its number from 1: the third item is reported as checkpoint 3.
    auto text = [&](const char* name) {
      if (item.kind != JsonValue::Kind::Object || !item.object->count(name) ||
          item.object->at(name).kind != JsonValue::Kind::String) {
        throw FormatError("checkpoint " + std::to_string(points.size() + 1) + " has no string \"" +
                          name + "\"");
      }
      return item.object->at(name).text;
    };
    points.push_back({text("x"), text("y"), text("z")});
  }
  return points;
}

}  // namespace pennaril::cli

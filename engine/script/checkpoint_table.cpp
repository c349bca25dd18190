/*
 * Writes a mission's values as a padded text table, CSV or JSON, and reads checkpoint lists back
 * from CSV or JSON. checkpointFileText turns a file's bytes into UTF-8 text for the two readers,
 * which return the points with a parallel list of places to name in messages. A fault in the form
 * of the whole file raises FormatError, while a row of the wrong width or a bad JSON value is
 * added to the problems and reading goes on. JSON carries values both as numbers and as text, so
 * that a list can come back unchanged.
 */
#include "script/checkpoint_table.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "script/decimal_value.h"
#include "script/route_checks.h"
#include "script/value_number.h"
#include "text/json_reader.h"
#include "text/text_encoding.h"
#include "text/unicode.h"

namespace pennaril {

namespace {

// A value with a decimal comma holds the separator, so -148,77 is written as "-148,77" in quotes;
// a quote inside a quoted field is doubled.
std::string csvField(std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string quoted = "\"";
  for (const char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

// The 3-D length of every leg, the route through the entries that are placed.
RouteReport legsOf(const MissionValues& values) {
  const Route route = routeOfValues(values);
  return checkRoute(route, widestPlan(route.entries), {}, {});
}

// A length in JSON: two decimal places with a point; null for none, and for
// one too large to write.
std::string jsonLength(std::optional<double> length) {
  if (!length) return "null";
  return fixedText(*length, 2).value_or("null");
}

std::string csvRow(const std::vector<std::string>& fields) {
  std::string row;
  for (std::size_t i = 0; i < fields.size(); ++i) row += (i ? "," : "") + csvField(fields[i]);
  return row + "\r\n";
}

struct CsvRow {
  int line;  // where the row begins
  std::vector<std::string> fields;
};

// The most a row may hold; a longer one is refused as soon as it passes the
// limit, before its fields take any more memory.
constexpr std::size_t kMostRowFields = 1000;
constexpr std::size_t kMostRowBytes = std::size_t{1} << 20;

// Splits CSV text into rows of fields; quoted fields may hold separators,
// quotes and line breaks.
std::vector<CsvRow> csvRows(std::string_view text, char separator) {
  std::vector<CsvRow> rows;
  std::vector<std::string> row;
  std::string field;
  bool quoted = false, fieldStarted = false;
  int line = 1, rowLine = 1;
  std::size_t rowStart = 0;
  // An empty line gives no row, but a line holding only "" gives a row with one empty field: the
  // opening quote sets fieldStarted although no character is stored.
  auto endRow = [&] {
    if (fieldStarted || !row.empty()) {
      row.push_back(field);
      rows.push_back({rowLine, row});
    }
    row.clear();
    field.clear();
    fieldStarted = false;
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // A row of exactly 1 MiB passes, because the line break that ends it is exempt; inside quotes
    // a break is part of the row and counts like any other byte.
    if (i - rowStart >= kMostRowBytes && (quoted || (c != '\r' && c != '\n'))) {
      throw FormatError("line " + std::to_string(rowLine) + ": the row is longer than 1 MiB");
    }
    if (quoted) {
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
        field.push_back('"');
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        // Only the LF is counted, so a CR LF inside quotes is one line. rowLine stays at the line
        // where the row began, which is the line later messages name.
        line += c == '\n';
        field.push_back(c);
      }
      continue;
    }
    // A quote opens a field only while nothing is stored in it; one that follows plain text, as in
    // ab"c, is refused further down.
    if (c == '"' && field.empty()) {
      quoted = fieldStarted = true;
    } else if (c == separator) {
      // With 999 fields stored, the current one is the 1000th and this separator announces one
      // more, so exactly 1000 fields are still accepted.
      if (row.size() + 1 >= kMostRowFields) {
        throw FormatError("line " + std::to_string(rowLine) + ": the row has more than " +
                          std::to_string(kMostRowFields) + " fields");
      }
      row.push_back(field);
      field.clear();
      fieldStarted = true;
    } else if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      endRow();
      rowLine = ++line;
      rowStart = i + 1;
    } else if (c == '"') {
      throw FormatError("line " + std::to_string(line) + ": a quote inside an unquoted field");
    } else {
      field.push_back(c);
      fieldStarted = true;
    }
  }
  if (quoted) throw FormatError("line " + std::to_string(line) + ": a quoted field has no end");
  // The last row may end without a line break; after a final break nothing is pending and this
  // adds no row.
  endRow();
  return rows;
}

std::string padded(std::string text, std::size_t width) {
  // Width is counted in UTF-16 units, not bytes, so that letters of several UTF-8 bytes do not
  // push the columns apart.
  const std::size_t shown = utf16Length(text);
  if (shown < width) text.append(width - shown, ' ');
  return text;
}

// Whether every byte belongs to a UTF-8 sequence; the three-byte forms of
// surrogates, which `list` writes for odd bytes of a script, are kept.
bool isUtf8Sequences(std::string_view text) {
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t start = pos;
    // A surrogate that took up a single byte stands for a byte outside every sequence; one written
    // in the three-byte form moves pos by three and is accepted.
    if (isSurrogate(nextCodePoint(text, pos)) && pos == start + 1) return false;
  }
  return true;
}

// "x": NUMBER, "x_text": "TEXT" when the text is a number, else (also for a
// number too large) "x": null.
std::string jsonValue(const std::string& name, const std::string& text) {
  const auto number = readValueNumber(text);
  const bool shown = number && !number->tooLarge();
  // The text is written even when the number is null, so that jsonCheckpointValue can take the
  // value from it when the list is read back.
  return "\"" + name + "\": " + (shown ? number->jsonText() : "null") + ", \"" + name +
         "_text\": " + jsonString(text);
}

// The separator of a CSV table: the first of comma, semicolon and tab that
// splits the header row into columns x, y and z; a comma when none does.
char csvSeparator(std::string_view text) {
  const std::string_view header = text.substr(0, text.find_first_of("\r\n"));
  for (const char separator : {',', ';', '\t'}) {
    std::vector<std::string> names;
    try {
      // Only the header line is split here. For x;y;z the comma gives the single field "x;y;z" and
      // finds no column, then the semicolon finds all three.
      const auto rows = csvRows(header, separator);
      if (!rows.empty()) names = rows[0].fields;
    } catch (const FormatError&) {
      // A header that cannot be split by this separator may still suit the next one. If none
      // suits, checkpointsFromCsv splits with the comma again and raises the error itself.
      continue;
    }
    int found = 0;
    for (const char* name : {"x", "y", "z"}) {
      found += std::find(names.begin(), names.end(), name) != names.end();
    }
    if (found == 3) return separator;
  }
  return ',';
}

// The text of a JSON checkpoint's value `name` into `text`, or why there is none.
// A number is taken in its text form "NAME_text" when that reads as the same
// number (so that a list read back stays byte for byte), otherwise written
// by the value rule, two decimals at most with a decimal comma (so that a
// number edited in the JSON, say -148.76999999999998 from jq, is taken as -148,77).
std::string jsonCheckpointValue(const JsonObject& item, const std::string& name,
                                std::string& text) {
  const auto found = item.find(name);
  const auto foundText = item.find(name + "_text");
  const bool hasText = foundText != item.end() && foundText->second.kind == JsonValue::Kind::String;
  if (found == item.end()) return "no \"" + name + "\"";
  const JsonValue& value = found->second;
  // A string is taken as it stands, without a check that it reads as a number. An empty return
  // value means success throughout this function.
  if (value.kind == JsonValue::Kind::String) {
    text = value.text;
    return "";
  }
  if (value.kind == JsonValue::Kind::Null) {
    if (!hasText) return "\"" + name + "\" is null and there is no string \"" + name + "_text\"";
    text = foundText->second.text;
    return "";
  }
  if (value.kind != JsonValue::Kind::Number) return "\"" + name + "\" is no number or string";
  double number = 0;
  const std::string& digits = value.text;
  if (const auto plain = readValueNumber(digits)) {
    number = plain->value();  // a number too small for a double is 0, as `list` takes it
  } else {
    // The whole of the digits must be used up: 1e3 gives 1000, while a number past the range of a
    // double, such as 1e999, is reported.
    const auto [end, fault] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (fault != std::errc() || end != digits.data() + digits.size()) {
      return "\"" + name + "\" is out of range";
    }
  }
  if (!std::isfinite(number)) return "\"" + name + "\" is out of range";
  // The text counts only while it agrees with the number. If "x" was edited to 150 and "x_text"
  // still says -148,77, the two differ and 150 wins.
  if (hasText && valueAsNumber(foundText->second.text) == number) {
    text = foundText->second.text;
  } else if (const auto exact = Decimal::read(digits)) {
    // Works from the digits as written instead of the double, so that binary rounding cannot alter
    // the result.
    text = exact->valueText();
  } else {
    // An exponent: the shortest fixed form that reads back as the number.
    const auto shortest = decimalOfDouble(number);
    if (!shortest) return "\"" + name + "\" is out of range";
    text = shortest->valueText();
  }
  return "";
}

// The values `names` of a JSON object into `texts`, with their places as
// "ROW:NAME" (empty for one reported), and every problem.
void jsonValues(const JsonValue& item, const std::string& row,
                const std::vector<std::pair<std::string, std::string*>>& names,
                std::vector<std::string>& places, std::vector<std::string>& problems) {
  for (const auto& [name, text] : names) {
    // The kind is tested before the object is read. An item that is no object is reported once for
    // each name, so such a checkpoint gives three problems.
    const std::string problem = item.kind != JsonValue::Kind::Object
                                    ? "the checkpoint is no object"
                                    : jsonCheckpointValue(*item.object, name, *text);
    // One place is added for every name, even after a problem, because the callers pick places by
    // index.
    places.push_back(problem.empty() ? row + ":" + name : "");
    if (!problem.empty()) problems.push_back(row + ":" + name + ": " + problem);
  }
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
  // An ASCII character in UTF-16 has one zero byte, so x is 78 00 or 00 78. This test must come
  // before the UTF-8 one, which accepts zero bytes as characters.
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
  // One width for each of the six columns. All rows are gathered first because a column is as wide
  // as its longest text plus two spaces: if that is -148,77, with 7 units, the column takes 9.
  std::vector<std::size_t> widths(6, 0);
  for (const auto& row : rows) {
    for (std::size_t i = 0; i < row.size(); ++i)
      widths[i] = std::max(widths[i], utf16Length(row[i]));
  }
  std::string table;
  for (const auto& row : rows) {
    std::string line;
    for (std::size_t i = 0; i < row.size(); ++i) line += padded(row[i], widths[i] + 2);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    table += line + "\n";
  }
  return table;
}

std::string valuesAsCsv(const MissionValues& values) {
  const RouteReport legs = legsOf(values);
  std::string csv = csvRow({"entry", "record", "x", "y", "z", "angle", "leg"});
  csv += csvRow({"start", "", values.start.x, values.start.y, values.start.z, values.angle, ""});
  for (std::size_t k = 0; k < values.checkpoints.size(); ++k) {
    const auto& c = values.checkpoints[k];
    // Entry 0 of the legs belongs to the start, so checkpoint k has its leg at k + 1.
    const std::optional<double> leg = legs.legs[k + 1];
    csv += csvRow({std::to_string(c.entry), std::to_string(c.number), c.at.x, c.at.y, c.at.z, "",
                   leg ? legText(*leg) : ""});
  }
  return csv;
}

std::string valuesAsJson(const MissionValues& values, std::string_view mission,
                         std::string_view label, bool withStart) {
  const RouteReport legs = legsOf(values);
  const std::string start =
      withStart
          ? "{" + jsonValue("x", values.start.x) + ", " + jsonValue("y", values.start.y) + ", " +
                jsonValue("z", values.start.z) + ", " + jsonValue("angle", values.angle) + "}"
          : "null";
  std::string json = "{\n  \"mission\": " + jsonString(mission) +
                     ",\n  \"label\": " + jsonString(label) + ",\n  \"start\": " + start +
                     ",\n  \"checkpoints\": [";
  for (std::size_t i = 0; i < values.checkpoints.size(); ++i) {
    const auto& c = values.checkpoints[i];
    json += std::string(i ? "," : "") + "\n    {\"entry\": " + std::to_string(c.entry) +
            ", \"record\": " + std::to_string(c.number) + ", " + jsonValue("x", c.at.x) + ", " +
            jsonValue("y", c.at.y) + ", " + jsonValue("z", c.at.z) +
            ", \"leg\": " + jsonLength(legs.legs[i + 1]) + "}";
  }
  // Without checkpoints the bracket closes on the same line, giving an empty array [].
  return json + (values.checkpoints.empty() ? "]" : "\n  ]") +
         ",\n  \"total\": " + jsonLength(legs.total) + "\n}\n";
}

TableRead checkpointsFromCsv(std::string_view text) {
  const char separator = csvSeparator(text);
  const auto rows = csvRows(text, separator);
  if (rows.empty()) throw FormatError("the file has no header row");
  const auto& header = rows[0].fields;
  auto column = [&](const std::string& name) {
    const auto found = std::find(header.begin(), header.end(), name);
    // Names must match exactly, letter case included; the first of two equal names counts, and -1
    // means the column is absent. Only x, y and z are required.
    return found == header.end() ? -1 : static_cast<int>(found - header.begin());
  };
  const int x = column("x"), y = column("y"), z = column("z"), entry = column("entry");
  const int angle = column("angle");
  if (x < 0 || y < 0 || z < 0) throw FormatError("the header row has no columns x, y and z");
  TableRead read;
  for (std::size_t r = 1; r < rows.size(); ++r) {
    const auto& row = rows[r].fields;
    const std::string line = std::to_string(rows[r].line);
    // The column numbers come from the header, so a row of another width must be skipped before it
    // is indexed.
    if (row.size() != header.size()) {
      read.problems.push_back(line + ":1: the row has " + std::to_string(row.size()) +
                              " fields, the header " + std::to_string(header.size()));
      continue;
    }
    if (entry >= 0 && row[static_cast<std::size_t>(entry)] == "start") {
      TableStart start;
      start.at = {row[static_cast<std::size_t>(x)], row[static_cast<std::size_t>(y)],
                  row[static_cast<std::size_t>(z)]};
      start.places = {line + ":" + std::to_string(x + 1), line + ":" + std::to_string(y + 1),
                      line + ":" + std::to_string(z + 1), ""};
      if (angle >= 0) {
        start.angle = row[static_cast<std::size_t>(angle)];
        start.places[3] = line + ":" + std::to_string(angle + 1);
      }
      if (!read.start) read.start = start;  // the first Start row counts
      continue;
    }
    read.points.push_back({row[static_cast<std::size_t>(x)], row[static_cast<std::size_t>(y)],
                           row[static_cast<std::size_t>(z)]});
    read.places.push_back({line + ":" + std::to_string(x + 1), line + ":" + std::to_string(y + 1),
                           line + ":" + std::to_string(z + 1)});
  }
  return read;
}

TableRead checkpointsFromJson(std::string_view text) {
  JsonValue document;
  try {
    document = readJson(text);
  } catch (const JsonError& error) {
    throw FormatError(error.what());
  }
  // The order matters: the object is read only once the kind is known, and "checkpoints" only once
  // it is known to be there.
  if (document.kind != JsonValue::Kind::Object || !document.object->count("checkpoints") ||
      document.object->at("checkpoints").kind != JsonValue::Kind::Array) {
    throw FormatError("the file holds no \"checkpoints\" array");
  }
  TableRead read;
  int number = 0;
  for (const JsonValue& item : *document.object->at("checkpoints").array) {
    PointValues point;
    std::vector<std::string> places;
    jsonValues(item, std::to_string(++number), {{"x", &point.x}, {"y", &point.y}, {"z", &point.z}},
               places, read.problems);
    // The point is added even when some of its values were reported, unlike a CSV row of the wrong
    // width, so points, places and checkpoint numbers stay in step.
    read.points.push_back(point);
    read.places.push_back({places[0], places[1], places[2]});
  }
  const auto start = document.object->find("start");
  // A null start, which valuesAsJson writes when asked to leave the start out, is treated like a
  // missing one.
  if (start != document.object->end() && start->second.kind != JsonValue::Kind::Null) {
    TableStart table;
    std::vector<std::pair<std::string, std::string*>> names = {
        {"x", &table.at.x}, {"y", &table.at.y}, {"z", &table.at.z}};
    const bool withAngle =
        start->second.kind == JsonValue::Kind::Object && start->second.object->count("angle") > 0;
    // The angle is optional: a start object without it is no problem, and the fourth place then
    // keeps its initial value.
    if (withAngle) names.push_back({"angle", &table.angle});
    std::vector<std::string> places;
    jsonValues(start->second, "start", names, places, read.problems);
    for (std::size_t k = 0; k < places.size(); ++k) table.places[k] = places[k];
    read.start = table;
  }
  return read;
}

std::string tableValueText(std::string value) {
  // Text without a point stays byte for byte as it is, and so does text with a point that does not
  // read as a decimal; -148.77 becomes -148,77.
  if (value.find('.') == std::string::npos) return value;
  if (const auto number = Decimal::read(value)) return number->valueText();
  return value;
}

}  // namespace pennaril

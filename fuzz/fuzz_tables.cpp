// The CSV and JSON readers on any bytes: they read, report values they cannot
// read, or refuse with a format error; what they read goes through the
// writers and back unchanged.
#include <cstdint>

#include "fuzz_support.h"
#include "script/checkpoint_table.h"
#include "strict_readers.h"
#include "text/json_reader.h"

using namespace pennaril;
using namespace pennaril::fuzz;

namespace {

bool samePoints(const std::vector<PointValues>& a, const std::vector<PointValues>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].x != b[i].x || a[i].y != b[i].y || a[i].z != b[i].z) return false;
  }
  return true;
}

MissionValues asMission(const std::vector<PointValues>& points) {
  MissionValues values{{"1", "2", "3"}, "4", {}};
  for (std::size_t i = 0; i < points.size(); ++i) {
    values.checkpoints.push_back({static_cast<int>(i + 1), static_cast<int>(i), points[i]});
  }
  return values;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Input input(data, size);
  const bool json = input.choice(2) == 1;
  const std::string_view bytes = input.rest();

  // Any text is written as a JSON string in UTF-8 that reads back as the
  // editor holds the text (as itself for every text the editor holds).
  const std::string written = jsonString(bytes);
  require(validUtf8(written), "a JSON string is no UTF-8");
  const JsonValue string = readJson(written);
  require(string.kind == JsonValue::Kind::String && string.text == editorText(bytes),
          "a JSON string did not read back as its text");

  TableRead read;
  try {
    const std::string text = checkpointFileText(bytes);
    read = json ? checkpointsFromJson(text) : checkpointsFromCsv(text);
  } catch (const FormatError&) {
    return 0;
  }
  require(read.places.size() == read.points.size(), "a checkpoint without its places");
  const MissionValues values = asMission(read.points);
  const TableRead again = json ? checkpointsFromJson(valuesAsJson(values, "Docking", ":Label3375"))
                               : checkpointsFromCsv(valuesAsCsv(values));
  require(again.problems.empty(), "a table as written was refused");
  require(samePoints(again.points, read.points), "the checkpoints written and read back differ");
  valuesAsTable(values);
  return 0;
}

// A mission's values as a table, CSV (RFC 4180) or JSON, and the
// checkpoints read back from such a CSV or JSON file.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "checkpoint_values.h"

namespace pennaril::cli {

class FormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

std::string valuesAsTable(const MissionValues& values);
// Columns entry, record, x, y, z, angle; the Start entry's row has "start".
std::string valuesAsCsv(const MissionValues& values);
std::string valuesAsJson(const MissionValues& values, std::string_view mission,
                         std::string_view label);

// The text of a CSV or JSON file: UTF-8 (a byte-order mark is skipped) or
// UTF-16 with its byte-order mark. Raises FormatError naming the encodings
// read for bytes that are neither.
std::string checkpointFileText(std::string_view bytes);

// The checkpoints of a CSV file with the columns x, y and z (rows whose
// entry is "start" are skipped) or of a JSON file with a "checkpoints" array
// of objects holding "x", "y" and "z" strings. Raises FormatError.
std::vector<PointValues> checkpointsFromCsv(std::string_view text);
std::vector<PointValues> checkpointsFromJson(std::string_view text);

}  // namespace pennaril::cli

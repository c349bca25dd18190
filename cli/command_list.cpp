/*
 * Reads one mission's block into values and writes them to the output in the chosen format. The
 * session's editor supplies the block's lines and, for JSON, the mission's label; the script is
 * not saved.
 */
#include "commands.h"

#include <cstddef>
#include <ostream>
#include <string>

#include "script/checkpoint_table.h"
#include "script/checkpoint_values.h"
#include "script/script_layout.h"
#include "session.h"

namespace pennaril::cli {

int list(const Arguments& a, std::ostream& out) {
  Session s;
  const int mission = missionIndex(a);
  s.open(a.files[0], mission);
  const MissionValues values = readMissionValues(s.editor.Document.BlockLines);
  const std::string format = a.format.value_or("table");
  if (format == "table") {
    out << valuesAsTable(values);
  } else if (format == "csv") {
    out << valuesAsCsv(values);
  } else if (format == "json") {
    // mission counts from 0 here, as it indexes kMissionNames directly.
    out << valuesAsJson(values, kMissionNames[static_cast<std::size_t>(mission)],
                        s.editor.Document.MissionLabel);
  } else {
    throw UsageError(
        "no format \"" + format + "\": give " + choicesText(optionChoices(a.command, "format")),
        a.command);
  }
  return 0;
}

}  // namespace pennaril::cli

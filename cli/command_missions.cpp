/*
 * Opens the script once for all missions, turns it into rows and writes them as a table, CSV or
 * JSON. The format is checked before the file is opened, so the last branch below can only mean
 * "table".
 */
#include "commands.h"

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "mission_overview.h"
#include "script/missing_lines.h"
#include "session.h"
#include "standard_streams.h"
#include "text/shown_text.h"

namespace pennaril::cli {

int missions(const Arguments& a, std::ostream& out) {
  const std::string format = a.format.value_or("table");
  const std::vector<std::string> formats = optionChoices(a.command, "format");
  if (std::find(formats.begin(), formats.end(), format) == formats.end()) {
    throw UsageError("no format \"" + shownText(format) + "\": give " + choicesText(formats),
                     a.command);
  }
  Session s;
  // The first mission's own trouble with its block is shown in its row below.
  s.openEveryBlock(a.files[0]);
  const std::vector<MissionRow> rows = missionRows(s.editor);
  if (format == "csv") {
    out << missionsAsCsv(rows);
  } else if (format == "json") {
    out << missionsAsJson(rows);
  } else {
    out << missionsAsTable(rows);
  }
  if (s.editor.Document.FileLines.looksLikeUtf16WithoutMark()) {
    // The rows go out before the notice, which takes another stream; without the flush the two
    // could appear in the wrong order.
    out.flush();
    const std::string& file = a.files[0];
    writeErrorLines((file == "-" ? std::string(kStandardInputName) : shownText(file)) + ": " +
                    utf16WithoutMarkNotice());
  }
  return 0;
}

}  // namespace pennaril::cli

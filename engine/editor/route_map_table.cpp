/*
 * Builds the rows of the table under the map, one row for each route entry in route order.
 * Captions come from the list box, leg lengths and warnings from the check report, and the
 * remaining wording from the language files. The warnings are grouped by entry number before the
 * rows are made, so each row only has to look up its own group.
 */
#include "editor/route_map_table.h"

#include <map>
#include <utility>

#include "editor/route_map_texts.h"
#include "text/text_compare.h"

namespace pennaril {

std::vector<MapTableRow> mapTable(const Editor& editor, const Route& route,
                                  const RouteReport& report) {
  const MapTexts texts = mapTexts(editor.Languages);
  const auto& captions = editor.Form1.ListBox1.Items;
  // Each entry's warnings, in the report's order, found in one pass.
  std::map<int, std::vector<const RouteWarning*>> warningsOf;
  for (const RouteWarning& warning : report.warnings) warningsOf[warning.entry].push_back(&warning);
  std::vector<MapTableRow> rows;
  rows.reserve(route.entries.size());
  for (const RouteEntry& entry : route.entries) {
    MapTableRow row;
    const auto position = static_cast<std::size_t>(entry.entry);
    const std::size_t k = rows.size();
    const bool hasLeg = k < report.legs.size() && report.legs[k];
    // Captions go by the entry's own number, legs by the row's index in the route. Either list may
    // be too short, and the cell is then empty.
    row.cells = {position < captions.size() ? captions[position] : std::string(),
                 entry.values.x,
                 entry.values.y,
                 entry.values.z,
                 entry.start ? route.angle : std::string(),
                 hasLeg ? legText(*report.legs[k]) : std::string()};
    const auto found = warningsOf.find(entry.entry);
    if (found != warningsOf.end()) {
      for (const RouteWarning* warning : found->second) {
        row.warnings += (row.warnings.empty() ? "" : "\n") + warningText(texts, *warning, captions);
      }
    }
    // The tests run from the most specific cause to the most general, so a row names one problem
    // even where several hold.
    if (entry.noRecord) {
      row.problem = texts.NoRecord;
    } else if (entry.tooLarge) {
      row.problem = texts.TooLarge.empty() ? std::string(kTooLarge) : texts.TooLarge;
    } else if (!entry.placed) {
      row.problem = replaceFirst(texts.NotPlaced, "%s", entry.problem);
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace pennaril

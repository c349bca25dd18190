#include "editor/route_map_table.h"

#include "editor/route_map_texts.h"
#include "text/text_compare.h"

namespace pennaril {

std::vector<MapTableRow> mapTable(const Editor& editor, const Route& route,
                                  const RouteReport& report) {
  const MapTexts texts = mapTexts(editor.Languages);
  const auto& captions = editor.Form1.ListBox1.Items;
  std::vector<MapTableRow> rows;
  for (const RouteEntry& entry : route.entries) {
    MapTableRow row;
    const auto position = static_cast<std::size_t>(entry.entry);
    const std::size_t k = rows.size();
    const bool hasLeg = k < report.legs.size() && report.legs[k];
    row.cells = {position < captions.size() ? captions[position] : std::string(),
                 entry.values.x,
                 entry.values.y,
                 entry.values.z,
                 entry.start ? route.angle : std::string(),
                 hasLeg ? legText(*report.legs[k]) : std::string()};
    for (const RouteWarning& warning : report.warnings) {
      if (warning.entry != entry.entry) continue;
      row.warnings += (row.warnings.empty() ? "" : "\n") + warningText(texts, warning, captions);
    }
    if (entry.noRecord) {
      row.problem = texts.NoRecord;
    } else if (entry.tooLarge) {
      row.problem = texts.TooLarge.empty() ? std::string(kTooLarge) : texts.TooLarge;
    } else if (!entry.placed) {
      row.problem = replaceFirst(texts.NotPlaced, "%s", entry.problem);
    }
    rows.push_back(row);
  }
  return rows;
}

}  // namespace pennaril

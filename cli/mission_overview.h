// The ten missions of a script at a glance: where each block lies, how many
// checkpoints it holds, and which blocks overlap.
#pragma once

#include <string>
#include <vector>

#include "editor/editor_state.h"

namespace pennaril::cli {

struct MissionRow {
  int number = 0;  // 1 to 10
  std::string name, label;
  std::string state;                // "found", "missing", "no end line"
  int firstLine = 0, lastLine = 0;  // 1-based; 0 when not found whole
  int checkpoints = -1;             // -1 when the list could not be built
  std::string problem;              // why the list could not be built
  std::vector<int> overlaps;        // the numbers of the missions whose blocks share lines
  int runsInto = 0;                 // no end line: the number of the mission whose label follows
};

// Every mission's row; `editor` holds the opened file.
std::vector<MissionRow> missionRows(Editor& editor);

std::string missionsAsTable(const std::vector<MissionRow>& rows);
// Columns number, mission, label, block, first_line, last_line, checkpoints, overlaps, runs_into.
std::string missionsAsCsv(const std::vector<MissionRow>& rows);
std::string missionsAsJson(const std::vector<MissionRow>& rows);

}  // namespace pennaril::cli

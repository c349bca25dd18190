// The lines of a script file that the editor relies on, and the ten missions.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace pennaril {

// The mission box lists these names, always in this order.
inline constexpr std::array<std::string_view, 10> kMissionNames = {
    "Cargo Haul", "Long Way Round", "Getting Wood", "Docking",      "Pilgrim's Progress",
    "Donut Dash", "Get it Pumped",  "Drive-thru",   "In the Drink", "Take Off"};

// A mission's label number is its index in the mission box plus this.
inline constexpr int kFirstLabelNumber = 72;

// The label line of the mission at `missionIndex`: ":Label33" and its number.
inline std::string missionLabel(int missionIndex) {
  return ":Label33" + std::to_string(kFirstLabelNumber + missionIndex);
}

// The index of the mission whose label line `line` is, letter case ignored;
// -1 when it is none. A label holds no letter that folds from beyond ASCII,
// so comparing ASCII letters alone gives the same answer as full case folding.
inline int missionOfLabelLine(std::string_view line) {
  constexpr std::string_view stem = ":label33";
  if (line.size() != stem.size() + 2) return -1;
  for (std::size_t i = 0; i < stem.size(); ++i) {
    const char c = line[i];
    if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) != stem[i]) return -1;
  }
  const char tens = line[stem.size()], ones = line[stem.size() + 1];
  if (tens < '0' || tens > '9' || ones < '0' || ones > '9') return -1;
  const int index = (tens - '0') * 10 + (ones - '0') - kFirstLabelNumber;
  return index >= 0 && index < static_cast<int>(kMissionNames.size()) ? index : -1;
}

// A block runs from its label line to the first exact end line, which must
// come within this many lines after the label.
inline constexpr std::string_view kBlockEndLine = "Jump @Label3382";
inline constexpr int kEndSearchLines = 10000;

// The Start marker is looked for among the block's first lines only.
inline constexpr std::string_view kStartMarker = "PushS 7862";
inline constexpr int kStartMarkerLines = 10;

// A number line is a "PushD" line between two exact "PushD 3" lines.
inline constexpr std::string_view kNumberMark = "PushD";
inline constexpr std::string_view kNumberNeighbour = "PushD 3";
// The record number stands in the number line from this character on.
inline constexpr std::size_t kNumberColumn = 7;

}  // namespace pennaril

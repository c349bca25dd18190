/*
 * Builds the routes of the missions that are not being edited from the file's lines, and keeps the
 * result so that later calls can share it. otherRoutes cuts the file into blocks and reads each
 * one it can; OtherRoutesKeeper::of compares four remembered document values and calls it again
 * when one of them differs.
 */
#include "editor/route_map_others.h"

#include "script/checkpoint_values.h"
#include "script/script_document.h"
#include "script/script_layout.h"
#include "text/errors.h"

namespace pennaril {

OtherRoutes otherRoutes(const LineList& file, int except) {
  OtherRoutes routes;
  if (file.empty()) return routes;
  const auto blocks = everyBlock(file);
  for (std::size_t k = 0; k < blocks.size(); ++k) {
    // k is the index into both the blocks and kMissionNames, so a skipped block must still count.
    if (static_cast<int>(k) == except || !blocks[k]) continue;
    // A block too short to hold its Start record is one the list refuses: not drawn either.
    if (blocks[k]->count() < kStartMarkerLines) continue;
    OtherRoute other;
    other.mission = static_cast<int>(k);
    other.name = std::string(kMissionNames[k]);
    try {
      other.route = routeOfValues(readMissionValues(*blocks[k]));
    } catch (const EditorError&) {
      continue;  // a number line that holds no number: its route is not drawn
    }
    routes.push_back(std::move(other));
  }
  return routes;
}

std::shared_ptr<const OtherRoutes> OtherRoutesKeeper::of(const Editor& editor) {
  const ScriptDocument& document = editor.Document;
  if (!routes_ || document.FileChanges != fileChanges_ ||
      document.FileLines.count() != fileLines_ || document.FilePath != filePath_ ||
      document.MissionLabel != missionLabel_) {
    fileChanges_ = document.FileChanges;
    fileLines_ = document.FileLines.count();
    filePath_ = document.FilePath;
    missionLabel_ = document.MissionLabel;
    const int except = missionOfLabelLine(document.MissionLabel);
    // A new vector replaces the old one instead of being changed in place, so a scene that still
    // holds the earlier pointer keeps its routes intact.
    routes_ = std::make_shared<const OtherRoutes>(document.Around
                                                      ? otherRoutes(wholeFileOf(document), except)
                                                      : otherRoutes(document.FileLines, except));
  }
  return routes_;
}

}  // namespace pennaril

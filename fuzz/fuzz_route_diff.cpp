// The comparison of two scripts and of two blocks on any bytes: the input is
// cut into an old and a new file; every change names a checkpoint of the
// version it belongs to, a file compared with itself has no difference, and
// the words can always be told.
#include <algorithm>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "script/route_diff.h"
#include "text/errors.h"

using namespace pennaril;
using namespace pennaril::fuzz;

namespace {

void checkNumbers(const MissionDiff& diff, const LineList& before, const LineList& after) {
  if (!diff.compared()) return;
  const auto oldCount = readMissionValues(before).checkpoints.size();
  const auto newCount = readMissionValues(after).checkpoints.size();
  for (const RouteChange& change : diff.changes) {
    if (change.start) {
      require(change.kind == ChangeKind::Changed && change.number == 0, "a Start change numbered");
      continue;
    }
    const auto limit = change.kind == ChangeKind::Deleted ? oldCount : newCount;
    require(change.number >= 1 && static_cast<std::size_t>(change.number) <= limit,
            "a change numbered outside its list");
  }
  require(diff.otherLines >= 0 && diff.otherLines <= before.count() + after.count(),
          "more other lines than lines");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Input input(data, size);
  // Two bytes give the old file's length, the new file is the rest.
  const std::size_t length = input.choice(256) * 256 + input.choice(256);
  const std::string_view both = input.rest();
  const std::string first(both.substr(0, std::min(length, both.size())));
  const std::string second(both.substr(first.size()));
  LineList before, after;
  try {
    before.loadFromBytes(first, "old");
    after.loadFromBytes(second, "new");
  } catch (const EditorError&) {
    return 0;
  }
  const ScriptDiff whole = diffScripts(before, after);
  require(whole.missions.size() == 10, "not ten missions");
  for (const std::string& line : describeScript(whole, {}, "old", "new")) {
    require(!line.empty(), "an empty line of words");
  }
  require(!diffScripts(before, before).differs(), "a file differs from itself");
  // The two files as blocks of their own.
  const MissionDiff blocks = diffBlocks(before, after);
  checkNumbers(blocks, before, after);
  require(!diffBlocks(after, after).differs(), "a block differs from itself");
  return 0;
}

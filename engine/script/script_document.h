// The script file and its mission block: the file's lines, the block cut out
// of them for editing, and where it lies; cutting the block out and the
// pending-change test.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "script/block_in_file.h"
#include "script/script_layout.h"
#include "text/file_stamp.h"
#include "text/line_list.h"

namespace pennaril {

struct ScriptDocument {
  // The whole script file, as loaded or as last written back; empty when no file is open.
  LineList FileLines;
  // The working copy of the current mission block, from its label line to its end line.
  LineList BlockLines;
  // The block as last cut out, created or saved; a pending change is a difference from it.
  LineList SnapshotLines;
  // The label line of the current mission, ":Label33" and the number.
  std::string MissionLabel;
  // Where the block lies in FileLines: its label line (-1 when not found) and its end line.
  int BlockStart = 0;
  int BlockEnd = 0;
  // Whether the last cut-out found the whole block, label line to end line,
  // so that BlockStart..BlockEnd designate the lines BlockLines came from.
  bool BlockWhole = false;

  // The file the block belongs to: the one opened, or last saved to; empty
  // with no file. NewBlock: the block was made by Create and not yet saved.
  std::string FilePath;
  bool NewBlock = false;
  // The folder of the file last opened or saved, where the save dialog opens after Create.
  std::string LastFolder;
  // The file as read when its mission's block alone was decoded at Open:
  // FileLines then holds that block alone (BlockStart 0), and Save writes it
  // into these bytes in the block's place. The whole file's lines are
  // decoded only when something needs them (loadWholeFile). Null otherwise.
  std::shared_ptr<const BlockInFile> Around;
  // The version of FilePath as read at Open or written by the last save, so
  // that a save there replaces nothing another program wrote since; none
  // when the script came from no file (standard input).
  std::optional<FileVersion> ReadVersion;
  // Counts the times FileLines was loaded or had the block written back:
  // what is worked out of the whole file keeps while it stays the same.
  unsigned long long FileChanges = 0;
};

// Cuts the block labelled MissionLabel out of FileLines into BlockLines and
// sets BlockStart and BlockEnd. The label is found whatever its letter case;
// the end line must match exactly. A missing label raises ListIndexError(-1),
// a file that ends first ListIndexError(line count), and no end line within
// the search BlockCutOutError, as does another mission's label line (in any
// letter case) before the end line: every block ends with the same end line,
// so a block that lacks its own would otherwise take the next one's.
// BlockLines then stays empty. A missing label in a file that looks like
// UTF-16 without a byte-order mark says so.
void cutOutBlock(ScriptDocument& document);

// The whole file's lines, as loading the file and writing the block back at
// every save since would have made them: FileLines itself when the whole
// file is loaded, else the file as read with FileLines in its block's place.
LineList wholeFileOf(const ScriptDocument& document);
// Makes FileLines the whole file's lines (wholeFileOf), with BlockStart and
// BlockEnd where the block lies in it; nothing to do when it is already.
void loadWholeFile(ScriptDocument& document);

// Every mission's block in `file`, in the order of the mission box, each as
// cutOutBlock would cut it out: from its first label line (any letter case)
// to the end line; none for a mission whose label is missing or whose block
// cutOutBlock refuses. One pass over the file finds the ten label lines.
std::array<std::optional<LineList>, kMissionNames.size()> everyBlock(const LineList& file);

// Whether the block differs from the snapshot taken when it was last cut
// out, created or saved. Callers remove the line tags first.
bool hasPendingChange(const ScriptDocument& document);

}  // namespace pennaril

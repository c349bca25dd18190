// Putting a mission block that belongs to no file into a script file: in
// place of that mission's block when the file has one, else after the last
// block. Save after Create does this when the user asks for it instead of
// replacing the whole file.
#pragma once

#include "script/script_document.h"
#include "text/line_list.h"

namespace pennaril {

// Whether `file` holds a script: one of its lines is a mission's label line,
// in any letter case.
bool holdsScript(const LineList& file);

// Puts BlockLines, a block of the mission MissionLabel, into FileLines, the
// lines of a whole script. A file that has the mission's block, cut out as
// cutOutBlock cuts it, gets BlockLines in its place; cutOutBlock's errors
// come through, and so does its ListIndexError(-1) for a label that is no
// mission's. A file without the mission's label line gets BlockLines after
// its last end line; one without any end line has no block to follow and
// raises BlockCutOutError. Then BlockStart and BlockEnd designate the lines
// put in, BlockWhole is set and FileChanges counts the change; on an error
// the document stays as it was.
void putBlockIntoScript(ScriptDocument& document);

}  // namespace pennaril

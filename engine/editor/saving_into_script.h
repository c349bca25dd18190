// Save after Create onto a file that holds a script: the question whether
// the new block goes into the script in its mission's place or replaces the
// whole file, and the save that puts it in.
#pragma once

#include <string>

#include "editor/editor_state.h"

namespace pennaril {

// Whether the file at `path` holds a script (holdsScript); a file that
// cannot be read holds none, and is asked about as any other file.
bool fileHoldsScript(const std::string& path);

// Whether a save to `path`, a file that exists and is not the block's own,
// may put the block into the script there: the block belongs to no file
// (Create), it is a mission's, and the file holds a script.
bool canSaveIntoScript(const Editor& editor, const std::string& path);

// Asks, naming the file and the block's mission, whether Yes puts the block
// in place of that mission's block (after the last block when the script has
// none), No replaces the whole file, or Cancel writes nothing.
MessageAnswer askHowToSaveOntoScript(Editor& editor, const std::string& path);

// Reads the script at `path`, puts the block into it (putBlockIntoScript)
// and saves it (saveToPath), in the file's encoding with its byte-order
// mark; every other line stays as it was. The block then belongs to that
// file, which is open at its mission, as after Open. When the block cannot
// be put in or the file cannot be written, nothing is written and the
// document stays as it was. Returns whether the file was written (saveToPath).
bool saveIntoScript(Editor& editor, const std::string& path);

}  // namespace pennaril

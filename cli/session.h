// The session every command runs on: an editor with the window's texts that
// opens the file (whole, or only its mission's block), selects an entry as
// the user would, and saves; and what the commands read from their
// arguments for it: the mission, the entry and the file written.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>

#include "arguments.h"
#include "cli_user.h"
#include "editor/editor_state.h"
#include "script/block_in_file.h"

namespace pennaril::cli {

// An editor with the English texts the window shows.
struct Session {
  CommandLineUser user;
  Editor editor{user};

  Session();

  // A file of which only the mission's block was read and decoded; every
  // case it leaves goes through the full load, with its results and messages.
  std::string input;
  std::optional<BlockInFile> block;

  // `wholeFile` loads all of the file even where the block alone would do.
  void open(const std::string& file, int mission, bool wholeFile = false);
  // Loads the whole file for a command that looks at every block: the first
  // mission's own trouble with its block is left to that command; a file
  // that cannot be read, or that the memory cannot hold, raises.
  void openEveryBlock(const std::string& file);

  // The user points at the list and clicks entry `entry`.
  void select(int entry);

  // Saves to `target`; "-" writes the whole edited file to `out` instead,
  // as Save would have written it.
  void save(const std::string& target, std::ostream& out);
};

// The mission as 1 to 10, as a label number 72 to 81, or by name.
int missionIndex(const Arguments& a);

// A number of the list given in an option: digits only, at most a million; -1 for
// anything else, an empty text too.
int listNumber(const std::string& text);

// The list entry that -c names: 0 for start, else the checkpoint's number.
int entryIndex(const Arguments& a, const Editor& editor);

// The file a change is saved to: the one opened with --in-place, else -o's.
std::string target(const Arguments& a);

// All of a file's bytes, or of standard input for "-".
std::string readWholeFile(const std::string& path);

}  // namespace pennaril::cli

// The commands of pennaril-cli. Every change runs the engine handlers the
// window runs, so the two never disagree. Each command is in its own file,
// command_NAME.cpp, on the session of session.h.
#pragma once

#include <iosfwd>

#include "arguments.h"

namespace pennaril::cli {

// Runs the command; returns the exit code (0, or 1 when check found problems
// or diff differences).
// Raises UsageError for arguments that cannot be used, other errors for files.
int runCommand(const Arguments& arguments, std::ostream& out);

// The commands that runCommand runs, each with what it writes to `out`.
int missions(const Arguments& a, std::ostream& out);   // "missions"
int list(const Arguments& a, std::ostream& out);       // "list"
int set(const Arguments& a, std::ostream& out);        // "set"
int add(const Arguments& a, std::ostream& out);        // "add"
int remove(const Arguments& a, std::ostream& out);     // "delete"
int renumber(const Arguments& a, std::ostream& out);   // "renumber"
int import(const Arguments& a, std::ostream& out);     // "import"
int create(const Arguments& a, std::ostream& out);     // "new"
int check(const Arguments& a, std::ostream& out);      // "check"
int map(const Arguments& a, std::ostream& out);        // "map"
int insert(const Arguments& a, std::ostream& out);     // "insert"
int move(const Arguments& a, std::ostream& out);       // "move"
int reverse(const Arguments& a, std::ostream& out);    // "reverse"
int transform(const Arguments& a, std::ostream& out);  // "transform"
int aimStart(const Arguments& a, std::ostream& out);   // "aim-start"
int diff(const Arguments& a, std::ostream& out);       // "diff"
int show(const Arguments& a, std::ostream& out);       // "show"

}  // namespace pennaril::cli

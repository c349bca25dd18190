/*
 * Runs the function that belongs to the command's name and hands back its exit code.
 */
#include "commands.h"

namespace pennaril::cli {

int runCommand(const Arguments& a, std::ostream& out) {
  if (a.command == "missions") return missions(a, out);
  if (a.command == "list") return list(a, out);
  if (a.command == "set") return set(a, out);
  if (a.command == "add") return add(a, out);
  // delete and new are C++ keywords, so their functions are called remove and create.
  if (a.command == "delete") return remove(a, out);
  if (a.command == "renumber") return renumber(a, out);
  if (a.command == "import") return import(a, out);
  if (a.command == "new") return create(a, out);
  if (a.command == "map") return map(a, out);
  if (a.command == "insert") return insert(a, out);
  if (a.command == "move") return move(a, out);
  if (a.command == "reverse") return reverse(a, out);
  if (a.command == "transform") return transform(a, out);
  if (a.command == "aim-start") return aimStart(a, out);
  if (a.command == "diff") return diff(a, out);
  if (a.command == "show") return show(a, out);
  // Takes "check" and also any name not matched above, so a new command needs its own line before
  // this one.
  return check(a, out);
}

}  // namespace pennaril::cli

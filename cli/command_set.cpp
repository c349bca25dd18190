/*
 * Types the given values into one selected entry, as the window would, and saves the script.
 */
#include "commands.h"

#include "editor/value_entry.h"
#include "session.h"
#include "typed_values.h"

namespace pennaril::cli {

int set(const Arguments& a, std::ostream& out) {
  Session s;
  s.open(a.files[0], missionIndex(a));
  const int entry = entryIndex(a, s.editor);
  if (a.angle && entry != 0)
    throw UsageError("--angle belongs to the Start entry (-c start)", a.command);
  // Checked before anything is typed, so a refused angle leaves the coordinates alone too.
  if (a.angle) checkTypedValue(a, "angle", *a.angle);
  s.select(entry);
  typePoint(a, s, a.x, a.y, a.z);
  if (a.angle) typeInto(s.editor, s.editor.Form1.Edit1, *a.angle, Edit1KeyUp);
  s.save(target(a), out);
  return 0;
}

}  // namespace pennaril::cli

// A modal dialog of captioned text fields with OK and Cancel: a prompt line
// above, a label left of each field, in the main window's font and scaled
// to the owner's monitor.
#pragma once

#include <windows.h>

#include "editor/user_interface.h"

namespace pennaril::win32 {

// Shows `dialog` owned by `owner` (none for a dialog of its own); true on
// OK, with `dialog.texts` as the fields were left. Enter is OK, Escape
// Cancel; the first field has the focus with its text selected.
bool runFieldsDialog(HWND owner, FieldsDialog& dialog);

}  // namespace pennaril::win32

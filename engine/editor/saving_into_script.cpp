#include "editor/saving_into_script.h"

#include <exception>

#include "editor/busy_cursor.h"
#include "editor/saving.h"
#include "editor/window_texts.h"
#include "script/block_into_script.h"
#include "script/script_layout.h"
#include "text/file_names.h"
#include "text/text_compare.h"

namespace pennaril {

bool fileHoldsScript(const std::string& path) {
  LineList file;
  try {
    file.loadFromFile(path);
  } catch (const std::exception&) {
    // Unread, it is replaced only on the usual question, as before.
    return false;
  }
  return holdsScript(file);
}

bool canSaveIntoScript(const Editor& editor, const std::string& path) {
  return editor.Document.FileLines.empty() &&
         missionOfLabelLine(editor.Document.MissionLabel) >= 0 && fileHoldsScript(path);
}

MessageAnswer askHowToSaveOntoScript(Editor& editor, const std::string& path) {
  const auto mission = static_cast<std::size_t>(missionOfLabelLine(editor.Document.MissionLabel));
  // The mission first: a file name may hold "%2", no mission's name holds "%1".
  const std::string text =
      replaceAll(replaceAll(editor.Texts.MB_IntoScript_Text, "%2", kMissionNames[mission]), "%1",
                 fileNameOf(path));
  return editor.ui.showMessage(text, withoutAccessKeys(editor.Form1.N3.Caption),
                               MessageIcon::Warning, MessageButtons::YesNoCancel);
}

bool saveIntoScript(Editor& editor, const std::string& path) {
  // The block alone, with no file around it: little to copy, and all that
  // is put back when the save goes no further.
  const ScriptDocument before = editor.Document;
  try {
    {
      BusyCursor busy(editor.ui);
      editor.Document.Around.reset();
      // The script belongs to the save from here: it replaces only the version
      // read now, and leaves what another program writes meanwhile.
      editor.Document.ReadVersion = editor.Document.FileLines.loadFromFile(path);
      editor.Document.FilePath = path;
      putBlockIntoScript(editor.Document);
    }
    if (!saveToPath(editor, path)) {
      editor.Document = before;
      return false;
    }
  } catch (...) {
    editor.Document = before;
    throw;
  }
  // The block belongs to the script now, with a history of its own.
  editor.History.start(editor);
  return true;
}

}  // namespace pennaril

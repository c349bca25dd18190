/*
 * Drives the window's editor from the command line: arguments become a mission or entry index,
 * open() loads the script, select() clicks an entry through the list's handlers, and save() writes
 * the result. Whether open() set `block` decides how save() works: with it, the editor holds only
 * one mission's lines and the rest of the file is put around them again; without it, the editor's
 * own save runs. So open() comes before select() and save().
 */
#include "session.h"

#include <cstddef>
#include <string_view>

#include "editor/checkpoint_selection.h"
#include "editor/control_states.h"
#include "editor/open_and_switch.h"
#include "editor/saving.h"
#include "script/script_layout.h"
#include "standard_streams.h"
#include "text/errors.h"
#include "text/safe_file.h"
#include "text/shown_text.h"
#include "text/text_compare.h"

namespace pennaril::cli {

// Gives a zero-based index: "3" and "74" both give 2. Numbers are compared as text, so "03" is
// refused. `a.mission` must be set.
int missionIndex(const Arguments& a) {
  const std::string& text = *a.mission;
  for (std::size_t k = 0; k < kMissionNames.size(); ++k) {
    const int n = static_cast<int>(k);
    if (text == std::to_string(n + 1) || text == std::to_string(kFirstLabelNumber + n) ||
        sameTextIgnoringCase(text, kMissionNames[k])) {
      return n;
    }
  }
  std::string message =
      "no mission \"" + shownText(text) + "\": give 1 to 10, 72 to 81 or a mission name:";
  for (std::size_t k = 0; k < kMissionNames.size(); ++k) {
    message += "\n  " + std::to_string(k + 1) + " " + std::string(kMissionNames[k]) + " (" +
               std::to_string(kFirstLabelNumber + static_cast<int>(k)) + ")";
  }
  throw UsageError(message, a.command);
}

Session::Session() {
  editor.Settings.SaveKeepsOutsideChanges = false;
  editor.Texts.StartCaption = "Start";
  // The number is appended directly, so the blank at the end is needed for "Checkpoint 1".
  editor.Texts.CheckpointPrefix = "Checkpoint ";
  editor.Texts.MB_CheckpParam_Text = "The values of the selected checkpoint are incomplete";
}

void Session::open(const std::string& file, int mission, bool wholeFile) {
  editor.Form1.ComboBox3.Text = std::string(kMissionNames[static_cast<std::size_t>(mission)]);
  const std::string label = missionLabel(mission);
  if (file == "-") {
    // Standard input can be read only once, so its bytes are kept: the full load below uses them
    // again when no block is found.
    input = readStandardInput();
    if (!wholeFile) block = BlockInFile::find(input, label);
  } else if (!wholeFile) {
    block = BlockInFile::read(file, label);
  }
  const std::string name = file == "-" ? std::string(kStandardInputName) : file;
  if (block) {
    // The command line compares stamps alone (the check before the rename):
    // the digest of the whole file's bytes would be a pass over them for nothing.
    openScriptBlock(
        editor, name, block->lines(),
        file == "-" ? std::nullopt : std::optional<FileVersion>(FileVersion{block->stamp(), 0}));
  } else if (file == "-") {
    openScriptBytes(editor, input, name);
  } else {
    openScriptFile(editor, file);
  }
}

void Session::openEveryBlock(const std::string& file) {
  try {
    // Handlers are tried in order, so the two that rethrow must stand before the EditorError one,
    // which swallows what reaches it.
    open(file, 0, true);
  } catch (const FileOpenError&) {
    throw;
  } catch (const NotEnoughMemoryError&) {
    throw;
  } catch (const EditorError&) {
    // the first mission's block is the command's to tell of, as every other one
  }
}

void Session::select(int entry) {
  // This must run before ItemIndex changes, since it records the entry being left. Going from
  // entry 3 to 5 it stores 2, and a refused click puts ItemIndex back to 2 + 1 = 3.
  ListBox1MouseEnter(editor);
  editor.Form1.ListBox1.ItemIndex = entry;
  ListBox1Click(editor);
}

void Session::save(const std::string& target, std::ostream& out) {
  if (target == "-") {
    clearSelection(editor);
    showBlockWithoutSelection(editor.Form1);
    if (editor.Document.FileLines.empty()) {
      writeWholeFile(out, editor.Document.BlockLines.bytes());
    } else {
      writeBack(editor.Document);
      // With `block`, FileLines holds only the mission's lines, so bytesWith() supplies the bytes
      // around them.
      writeWholeFile(out, block ? block->bytesWith(editor.Document.FileLines)
                                : editor.Document.FileLines.bytes());
    }
    return;
  }
  if (block) {
    // Save as the window does it, with the file around the block written as it was read.
    clearSelection(editor);
    showBlockWithoutSelection(editor.Form1);
    writeBack(editor.Document);
    // Written over the file read, the save replaces only the version read.
    std::optional<FileStamp> readAs;
    // For another target, or when standard input was opened as a block, `readAs` stays empty.
    if (target == editor.Document.FilePath && editor.Document.ReadVersion) {
      readAs = editor.Document.ReadVersion->stamp;
    }
    const SavedFile saved = block->saveToFile(target, editor.Document.FileLines, readAs);
    if (!saved.warning.empty()) user.warnAfterSave(saved.warning);
    return;
  }
  // The values given were checked as they were typed, and --raw ones are
  // written as they stand: Save finds no selected entry to check.
  clearSelection(editor);
  showBlockWithoutSelection(editor.Form1);
  user.saveTarget = target;
  N3Click(editor);
}

int entryIndex(const Arguments& a, const Editor& editor) {
  const std::string& text = *a.checkpoint;
  // The list counts Start as item 0: four items mean checkpoints 1 to 3, and "0" is refused.
  const int entries = static_cast<int>(editor.Form1.ListBox1.Items.size());
  if (sameTextIgnoringCase(text, "start")) return 0;
  const int entry = listNumber(text);
  if (entry < 0 && !text.empty()) {
    throw UsageError("no checkpoint \"" + shownText(text) + "\"", a.command);
  }
  if (entry < 1 || entry >= entries) {
    throw UsageError("no checkpoint \"" + shownText(text) + "\": the mission has " +
                         std::to_string(entries - 1) + " checkpoints",
                     a.command);
  }
  return entry;
}

int listNumber(const std::string& text) {
  int number = 0;
  for (const char c : text) {
    // The limit is tested before each further digit, so the number never passes 10000009 and
    // cannot overflow; "12345678" gives -1 at its eighth digit.
    if (c < '0' || c > '9' || number > 1000000) return -1;
    number = number * 10 + (c - '0');
  }
  return text.empty() ? -1 : number;
}

std::string target(const Arguments& a) {
  // Without --in-place, `a.output` must be set, as it is dereferenced unchecked.
  return a.inPlace ? a.files[0] : *a.output;
}

std::string readWholeFile(const std::string& path) {
  if (path == "-") return readStandardInput();
  std::string bytes;
  // The second callback drops the pieces gathered so far, so a read that starts over does not
  // append to them.
  readFileInPieces(
      path, [&](std::string_view piece, std::size_t) { bytes.append(piece); },
      [&] { bytes.clear(); });
  return bytes;
}

}  // namespace pennaril::cli

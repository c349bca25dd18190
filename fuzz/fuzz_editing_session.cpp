// A random editing session on the sample script in one of the four
// encodings: select, type any text, add, delete, renumber, insert, move,
// reverse, transform, aim the Start, paste any text, drag a list entry, put
// a point down on the map, switch mission, save and reopen. A route command that changed the order
// leaves the records numbered 0, 1, 2 ... with the count line set and an entry for each. Every save
// reads back as the lines the editor holds, only one mission block differs from the file before,
// and a failed save leaves the file as it was.
//
// The sample in its four encodings is made once; each session writes the one
// it starts from as plain bytes. After every step the file is read whole and
// compared with what it held before, so any change is seen; a file that
// changed is read back as lines from those same bytes.
#include <cstdint>

#include "editor/checkpoint_commands.h"
#include "editor/checkpoint_selection.h"
#include "editor/open_and_switch.h"
#include "editor/route_clipboard.h"
#include "editor/route_commands.h"
#include "editor/route_menu.h"
#include "editor/saving.h"
#include "editor/user_interface.h"
#include "editor/value_entry.h"
#include "fuzz_support.h"
#include "script/checkpoint_list.h"
#include "script/checkpoint_table.h"
#include "script/line_tags.h"
#include "script/script_document.h"
#include "script/script_layout.h"
#include "text/errors.h"
#include "text/text_compare.h"
#include "text/unicode.h"
#include "text/whole_number.h"

using namespace pennaril;
using namespace pennaril::fuzz;

namespace {

// Answers each question as the input says and saves to the session's file.
class SessionUser : public UserInterface {
 public:
  SessionUser(Input& input, std::string path) : input_(input), path_(std::move(path)) {}
  MessageAnswer showMessage(const std::string&, const std::string&, MessageIcon icon,
                            MessageButtons) override {
    if (icon != MessageIcon::Question) return MessageAnswer::Ok;
    const MessageAnswer answers[] = {MessageAnswer::Yes, MessageAnswer::No, MessageAnswer::Cancel};
    return answers[input_.choice(3)];
  }
  std::optional<std::string> chooseFileToOpen(const FileDialogModel&) override { return path_; }
  std::optional<std::string> chooseFileToSave(const FileDialogModel&) override { return path_; }
  void beep() override {}
  void setBusyCursor(bool) override {}
  void openWebPage(const std::string&) override {}
  // The transform's dialog: texts from the input, a few times at most, then Cancel.
  bool askFields(FieldsDialog& dialog) override {
    if (input_.empty() || ++asked_ > 3) return false;
    for (std::string& text : dialog.texts) text = input_.choice(2) == 1 ? input_.text(12) : "2";
    return true;
  }
  void copyToClipboard(const ClipboardData& data) override { clipboard = data; }
  ClipboardData clipboardData() override { return clipboard; }
  void newStep() { asked_ = 0; }

  ClipboardData clipboard;

 private:
  int asked_ = 0;
  Input& input_;
  std::string path_;
};

bool isLabelLine(std::string_view line) {
  return line.size() >= 8 && sameTextIgnoringCase(line.substr(0, 8), ":Label33");
}

// The lines that differ between the two files lie inside one mission block
// of the old file: after its label line and before its end line.
void requireOneBlockChanged(const LineList& before, const LineList& after) {
  const int beforeCount = before.count();
  const int afterCount = after.count();
  int first = 0;
  while (first < beforeCount && first < afterCount && before[first] == after[first]) ++first;
  if (first == beforeCount && first == afterCount) return;
  int fromEnd = 0;
  while (fromEnd < beforeCount - first && fromEnd < afterCount - first &&
         before[beforeCount - 1 - fromEnd] == after[afterCount - 1 - fromEnd]) {
    ++fromEnd;
  }
  const int lastChanged = beforeCount - fromEnd;  // one past the old lines that changed
  int label = first;
  while (label > 0 && !isLabelLine(before[label - 1])) --label;
  require(label > 0, "lines before every mission block changed");
  int end = label;
  while (end < beforeCount && before[end] != kBlockEndLine) ++end;
  require(end < beforeCount && end >= lastChanged && end >= first,
          "lines outside the edited mission block changed");
}

// After a command that changed the route's order: numbers 0, 1, 2 ... in
// block order, the count line holding how many, one entry per record.
void requireNumberedInOrder(const Editor& editor) {
  const LineList& block = editor.Document.BlockLines;
  int number = 0;
  for (int i = 1; i + 1 < block.count(); ++i) {
    if (!isNumberLine(block, i)) continue;
    require(readWholeNumber(block[i].substr(6)) == number++, "a record is numbered out of order");
  }
  const int marker = block.find("PushS 7861");
  require(marker < 1 || block[marker - 1] == "PushD " + std::to_string(number),
          "the count line does not count the records");
  require(editor.Form1.ListBox1.Items.size() == static_cast<std::size_t>(number) + 1,
          "the list does not show one entry per record");
}

// A small decimal number from the input, as the command line would give it.
Decimal smallNumber(Input& input) {
  const long long whole = static_cast<long long>(input.choice(721)) - 360;
  const long long hundredths = input.choice(100);
  return *Decimal::read(std::to_string(whole) + "," + std::to_string(hundredths));
}

const TextEncoding kEncodings[] = {TextEncoding::Ansi, TextEncoding::Utf8, TextEncoding::Utf16LE,
                                   TextEncoding::Utf16BE};

// The sample script as saved in each of the four encodings, and as read back.
struct Sample {
  std::string bytes[4];
  LineList lines[4];
  Sample() {
    LineList start;
    start.setText(readFile(PENNARIL_EXAMPLES_DIR "/ten-missions.txt"));
    for (int i = 0; i < 4; ++i) {
      bytes[i] = start.bytes(kEncodings[i]);
      lines[i].loadFromBytes(bytes[i], "sample");
    }
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Input input(data, size);
  static const std::string path = scratchPath("session.txt");
  static const Sample sample;
  const unsigned encoding = input.choice(4);
  writeFile(path, sample.bytes[encoding]);

  SessionUser user(input, path);
  Editor editor(user);
  editor.Texts.StartCaption = "Start";
  editor.Texts.CheckpointPrefix = "Checkpoint ";
  editor.Form1.ComboBox3.Text = std::string(kMissionNames[input.choice(10)]);
  // Opened as the window opens it, by its block alone where it can be, or whole.
  const bool byBlock = input.choice(2) == 1;
  const auto open = [&] {
    if (byBlock) {
      openScriptFileForBlock(editor, path);
    } else {
      openScriptFile(editor, path);
    }
  };
  try {
    open();
  } catch (const EditorError&) {
  }
  // The file on disk, as bytes and as lines; the bytes a step leaves go to `now`.
  static std::string onDisk;
  static std::string now;
  readFileInto(path, onDisk);
  require(onDisk == sample.bytes[encoding], "opening changed the file");
  LineList beforeLines = sample.lines[encoding];
  for (int step = 0; step < 64 && !input.empty(); ++step) {
    FormModel& form = editor.Form1;
    bool saving = false;
    const auto entries = static_cast<unsigned>(form.ListBox1.Items.size());
    const RouteView view{static_cast<Plan>(input.choice(3)), {0, input.choice(2) == 1}};
    bool reordering = false;
    try {
      switch (input.choice(16)) {
        case 0:
          ListBox1MouseEnter(editor);
          form.ListBox1.ItemIndex =
              static_cast<int>(input.choice(static_cast<unsigned>(form.ListBox1.Items.size())));
          ListBox1Click(editor);
          break;
        case 1: {
          EditModel* fields[] = {&form.LabeledEdit1, &form.LabeledEdit2, &form.LabeledEdit3,
                                 &form.Edit1};
          void (*keyUps[])(Editor&) = {LabeledEdit1KeyUp, LabeledEdit2KeyUp, LabeledEdit3KeyUp,
                                       Edit1KeyUp};
          const unsigned field = input.choice(4);
          // Text reaches a field as the window's UTF-16 text: any bytes, as that gives them.
          fields[field]->Text = fromUtf16(toUtf16(input.text(24)));
          keyUps[field](editor);
          break;
        }
        case 2:
          Button1Click(editor);
          break;
        case 3:
          form.CheckBox1.Checked = input.choice(2) == 1;
          Button2Click(editor);
          break;
        case 4:
          form.CheckBox1.Checked = false;
          Button3Click(editor);
          break;
        case 5:
          saving = true;
          form.ComboBox3.ItemIndex = static_cast<int>(input.choice(10));
          ComboBox3Click(editor);
          break;
        case 6:
        case 7:
          saving = true;
          N3Click(editor);
          break;
        case 8:
          // The window's ways in: the Route menu, the clipboard, a drag in
          // the list, a point put down on the map anywhere.
          {
            user.newStep();
            const std::string blockBefore = withoutTags(editor.Document.BlockLines).text();
            const unsigned command = input.choice(6);
            switch (command) {
              case 0:
                form.ListBox1.ItemIndex = static_cast<int>(input.choice(entries + 1)) - 1;
                showRouteCommandStates(editor);
                EntryCopyClick(editor);
                if (input.choice(2) == 1) user.clipboard.json.reset();
                if (input.choice(2) == 1) user.clipboard.text = input.text(200);
                EntryPasteClick(editor);
                break;
              case 1:
                RoutePasteClick(editor);
                break;
              case 2:
                dragEntry(editor, static_cast<int>(input.choice(entries + 1)),
                          static_cast<int>(input.choice(entries + 2)));
                break;
              case 3: {
                const PlanPoint at{smallNumber(input).toDouble() * 1000,
                                   smallNumber(input).toDouble() * 1000};
                const double scale = 1.0 / (1 + input.choice(1000));
                if (input.choice(2) == 1) {
                  insertAtMapPoint(editor, view.plan, at, scale);
                } else {
                  insertOnMapLeg(editor, static_cast<int>(input.choice(entries + 1)), view.plan, at,
                                 scale);
                }
                break;
              }
              case 4:
                RouteTransformClick(editor);
                break;
              default:
                RouteMoveUpClick(editor);
                RouteMoveDownClick(editor);
                RouteInsertClick(editor);
            }
            // Each but the transform renumbers what it changed; a command that
            // could not apply changed nothing.
            reordering =
                command != 4 && withoutTags(editor.Document.BlockLines).text() != blockBefore;
            break;
          }
        case 9:
          reordering = true;
          insertCheckpoint(editor, static_cast<int>(input.choice(entries + 1)), view);
          break;
        case 10:
          reordering = true;
          insertCheckpointAt(editor, static_cast<int>(input.choice(entries + 1)), view,
                             smallNumber(input).valueText(), smallNumber(input).valueText());
          break;
        case 11:
          reordering = true;
          moveCheckpoint(editor, static_cast<int>(input.choice(entries + 1)),
                         static_cast<int>(input.choice(entries + 1)));
          break;
        case 12:
          reordering = true;
          reverseRoute(editor);
          break;
        case 13: {
          RouteTransform transform;
          transform.scale = smallNumber(input);
          transform.degrees = smallNumber(input);
          transform.move = {smallNumber(input), smallNumber(input), smallNumber(input)};
          transformRoute(editor, transform, view);
          break;
        }
        case 14:
          aimStart(editor, view);
          break;
        case 15: {
          // Text pasted from anywhere: a route, or what the user copied last.
          const std::string text =
              input.choice(2) == 1 ? routeCopyJson(editor, copyRoute(editor)) : input.text(200);
          reordering = true;
          if (input.choice(2) == 1) {
            pasteRoute(editor, routeCopyFromText(text));
          } else {
            pasteCheckpoints(editor, static_cast<int>(input.choice(entries + 1)),
                             routeCopyFromText(text).checkpoints);
          }
          break;
        }
        default:
          open();
      }
      if (reordering) requireNumberedInOrder(editor);
    } catch (const EditorError&) {
      // The window shows the error and the session goes on.
    } catch (const FormatError&) {
      // Pasted text that holds no route is refused the same way.
    }
    readFileInto(path, now);
    if (now == onDisk) continue;
    onDisk.swap(now);
    require(saving, "the file changed without a save");
    LineList reread;
    reread.loadFromBytes(onDisk, path);
    require(reread.encoding() == beforeLines.encoding(), "a save changed the encoding");
    requireOneBlockChanged(beforeLines, reread);
    if (!editor.Document.FileLines.empty()) {
      require(sameLines(reread, wholeFileOf(editor.Document)),
              "the saved file reads back as other lines than the editor holds");
    }
    beforeLines = std::move(reread);
  }
  return 0;
}

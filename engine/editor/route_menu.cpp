/*
 * Turns menu clicks, keys and map gestures into the route commands, which do the editing. The
 * handlers take the entry from the checkpoint list's selection, where 0 is the Start and a
 * negative value means none is selected. Input from outside is read completely first: clipboard
 * text becomes a RouteCopy and dialog texts become decimals, and a refusal shows a warning before
 * any command is called. Commands that depend on the plan get it from routeViewOf, except inserts
 * on the map, which use the plan the point was given on.
 */
#include "editor/route_menu.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "editor/checkpoint_commands.h"
#include "editor/checkpoint_selection.h"
#include "editor/route_clipboard.h"
#include "editor/route_map_pointer.h"
#include "editor/route_map_settings.h"
#include "editor/window_texts.h"
#include "script/checkpoint_table.h"
#include "script/decimal_value.h"
#include "text/text_compare.h"

namespace pennaril {

namespace {

// Spaces around a typed number do not count.
std::string_view trimmed(std::string_view typed) {
  // The result is a view into `typed`, so it must not outlive that string. Text of blanks alone
  // returns early, because substr with npos as its start would throw.
  const std::size_t first = typed.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return typed.substr(first, typed.find_last_not_of(" \t") - first + 1);
}

int selectedEntry(const Editor& editor) {
  return editor.Form1.ListBox1.ItemIndex;
}

int entryCount(const Editor& editor) {
  return static_cast<int>(editor.Form1.ListBox1.Items.size());
}

// A block is open (a block that could not be cut out leaves none) and no
// point of the map is being dragged.
bool blockOpen(const Editor& editor) {
  return !editor.Document.BlockLines.empty() && !editor.Drag.active;
}

std::string text(const Editor& editor, const char* key) {
  return editor.Languages.LanguageList.value(key);
}

void warn(Editor& editor, const std::string& message) {
  editor.ui.showMessage(message, text(editor, "MB_Attention"), MessageIcon::Warning,
                        MessageButtons::Ok);
}

// The clipboard's route: its JSON form when it has one that reads, else its
// text. Nothing, after a message, when neither holds one.
std::optional<RouteCopy> clipboardRoute(Editor& editor) {
  const ClipboardData data = editor.ui.clipboardData();
  std::string problem;
  // The plain text is wrapped in an optional so that both forms fit one list; an absent JSON form
  // is skipped without counting as a problem.
  for (const std::optional<std::string>& form :
       {data.json, std::optional<std::string>(data.text)}) {
    if (!form) continue;
    try {
      RouteCopy copy = routeCopyFromText(*form);
      // Thrown inside the try on purpose: a form that reads but holds no entry counts as a
      // failure, so the next form still gets its turn.
      if (!copy.start && copy.checkpoints.empty()) throw FormatError("it holds no entry");
      return copy;
    } catch (const FormatError& error) {
      // The first failure is the one reported, so when JSON was present its error is shown rather
      // than the plain text's.
      if (problem.empty()) problem = error.what();
    }
  }
  warn(editor, text(editor, "MB_PasteRefused_Text") + "\n\n" + errorBoxText(problem));
  return std::nullopt;
}

void putOnClipboard(Editor& editor, const RouteCopy& copy) {
  editor.ui.copyToClipboard({routeCopyJson(editor, copy), routeCopyTable(copy)});
}

}  // namespace

RouteView routeViewOf(const Editor& editor) {
  const MapSettings settings = readMapSettings(editor.Settings);
  RouteView view;
  view.plan = settings.plan ? *settings.plan : widestPlanOfBlock(editor);
  view.heading = settings.heading;
  return view;
}

void RouteInsertClick(Editor& editor) {
  if (selectedEntry(editor) < 0) return;
  insertCheckpoint(editor, selectedEntry(editor), routeViewOf(editor));
}

void RouteDeleteClick(Editor& editor) {
  // The button is disabled on the Start and on a second Start marker's
  // entry; the key and the menu item refuse there as it does.
  if (blockOpen(editor) && editor.Form1.Button2.Enabled) Button2Click(editor);
}

void RouteMoveUpClick(Editor& editor) {
  const int entry = selectedEntry(editor);
  // Entry 1 is already the first checkpoint and place 0 belongs to the Start, so 2 is the lowest
  // entry that can go up.
  if (entry >= 2) moveCheckpoint(editor, entry, entry - 1);
}

void RouteMoveDownClick(Editor& editor) {
  const int entry = selectedEntry(editor);
  // With 4 entries the last is 3: entry 2 can go to 3, while entry 3 fails because 3 + 1 is not
  // below 4.
  if (entry >= 1 && entry + 1 < entryCount(editor)) moveCheckpoint(editor, entry, entry + 1);
}

void RouteReverseClick(Editor& editor) {
  reverseRoute(editor);
}

void RouteTransformClick(Editor& editor) {
  // Read once before the dialog, so that the plan named in the turn label is the plan the rotation
  // uses.
  const RouteView view = routeViewOf(editor);
  FieldsDialog dialog;
  dialog.title = dialogTitle(editor.Form1.N15.Caption);
  dialog.prompt = text(editor, "TransformPrompt");
  for (int axis = 0; axis < 3; ++axis) {
    dialog.labels.push_back(replaceFirst(text(editor, "TransformMove"), "%s", axisName(axis)));
  }
  dialog.labels.push_back(replaceFirst(text(editor, "TransformTurn"), "%s", planTitle(view.plan)));
  dialog.labels.push_back(text(editor, "TransformScale"));
  // Defaults that change nothing: no move, no turn, scale 1. The order matches the labels and the
  // indexes into `values` below.
  dialog.texts = {"0", "0", "0", "0", "1"};
  dialog.okCaption = text(editor, "ButtonOk");
  dialog.cancelCaption = text(editor, "ButtonCancel");
  // Asks until the values are accepted or the user cancels. `dialog` lives outside the loop, so a
  // refused answer is asked again with the texts it holds.
  for (;;) {
    if (!editor.ui.askFields(dialog)) return;
    std::array<std::optional<Decimal>, 5> values;
    std::optional<std::string> problem;
    for (std::size_t k = 0; k < values.size(); ++k) {
      const std::string typed = k < dialog.texts.size() ? dialog.texts[k] : std::string();
      values[k] = Decimal::read(trimmed(typed));
      // A value beyond what a script may hold is refused as the command line refuses it.
      if (values[k] && values[k]->tooLarge()) values[k].reset();
      if (!values[k] && !problem) {
        problem = replaceFirst(replaceFirst(text(editor, "MB_NotANumber_Text"), "%1",
                                            withoutAccessKeys(dialog.labels[k])),
                               "%2", typed);
      }
    }
    // values[4] may be dereferenced here because any missing value has already set `problem`,
    // which ends the test first.
    if (!problem && (values[4]->negative() || values[4]->isZero())) {
      problem = text(editor, "MB_ScaleNotPositive_Text");
    }
    if (problem) {
      warn(editor, *problem);
      continue;
    }
    RouteTransform transform;
    transform.move = {*values[0], *values[1], *values[2]};
    transform.degrees = *values[3];
    transform.scale = *values[4];
    transformRoute(editor, transform, view);
    return;
  }
}

void RouteAimStartClick(Editor& editor) {
  aimStart(editor, routeViewOf(editor));
}

void RouteCopyClick(Editor& editor) {
  putOnClipboard(editor, copyRoute(editor));
}

void RoutePasteClick(Editor& editor) {
  if (const std::optional<RouteCopy> copy = clipboardRoute(editor)) pasteRoute(editor, *copy);
}

void EntryCopyClick(Editor& editor) {
  if (selectedEntry(editor) < 0) return;
  putOnClipboard(editor, copyEntry(editor, selectedEntry(editor)));
}

void EntryPasteClick(Editor& editor) {
  // Taken before the clipboard is read, so with nothing selected no paste warning appears.
  const int after = selectedEntry(editor);
  if (after < 0) return;
  const std::optional<RouteCopy> copy = clipboardRoute(editor);
  if (!copy) return;
  std::vector<PointValues> checkpoints = copy->checkpoints;
  // A copied Start alone is pasted as a checkpoint, without its angle. When the copy also holds
  // checkpoints, its Start is left out.
  if (checkpoints.empty() && copy->start) checkpoints.push_back(*copy->start);
  pasteCheckpoints(editor, after, checkpoints);
}

void showRouteCommandStates(Editor& editor) {
  FormModel& form = editor.Form1;
  const bool open = blockOpen(editor);
  const int entry = selectedEntry(editor);
  const int count = entryCount(editor);
  form.N10.Enabled = true;
  form.N11.Enabled = open && entry >= 0;
  // Follows Button2, so that button's state must be current before this function runs.
  form.N22.Enabled = open && form.Button2.Enabled;
  form.N12.Enabled = open && entry >= 2;
  form.N13.Enabled = open && entry >= 1 && entry + 1 < count;
  // The count includes the Start: 3 entries are the Start and two more, the fewest whose order can
  // be reversed.
  form.N14.Enabled = open && count >= 3;
  form.N15.Enabled = open && count >= 1;
  form.N16.Enabled = open && count >= 2;
  form.N17.Enabled = open && count >= 1;
  form.N18.Enabled = open;
  form.N19.Enabled = open && entry >= 0;
  form.N20.Enabled = open && entry >= 0;
}

// Gives the place for a dropped entry, or -1 when nothing is to move. Rows are clamped to the
// checkpoints: with 5 entries, row 0 gives place 1 and row 9 gives place 4. The first test also
// ensures count is at least 2, which keeps the clamp's bounds in order.
int dropPlace(int entry, int row, int count) {
  if (entry < 1 || entry >= count || row < 0) return -1;
  const int place = std::clamp(row, 1, count - 1);
  return place == entry ? -1 : place;
}

void dragEntry(Editor& editor, int entry, int row) {
  const int place = dropPlace(entry, row, entryCount(editor));
  if (!blockOpen(editor) || place < 0) return;
  if (selectedEntry(editor) != entry) {
    // Selects the entry as a click would. The call returns nothing, so the selection is read again
    // to learn whether it was accepted.
    mapEntryClick(editor, entry);
    if (selectedEntry(editor) != entry) return;  // the click was refused
  }
  moveCheckpoint(editor, entry, place);
}

void insertAtMapPoint(Editor& editor, Plan plan, PlanPoint point, double scale) {
  if (!blockOpen(editor) || entryCount(editor) == 0) return;
  // With nothing selected the point goes after the last entry, extending the route.
  const int entry = selectedEntry(editor);
  insertOnMapLeg(editor, entry >= 0 ? entry : entryCount(editor) - 1, plan, point, scale);
}

void insertOnMapLeg(Editor& editor, int after, Plan plan, PlanPoint point, double scale) {
  if (!blockOpen(editor) || after < 0 || after >= entryCount(editor)) return;
  // To the pixel, then by the value rule: "100,0" is written "100".
  const std::optional<Decimal> right = Decimal::read(coordinateText(point.u, scale));
  const std::optional<Decimal> up = Decimal::read(coordinateText(point.v, scale));
  // A place beyond the largest number a value can hold puts nothing down.
  if (!right || !up) return;
  // The heading rule comes from the settings, but the plan must be the caller's, since the point's
  // two values lie on that plan's axes.
  RouteView view = routeViewOf(editor);
  view.plan = plan;
  insertCheckpointAt(editor, after, view, right->valueText(), up->valueText());
}

}  // namespace pennaril

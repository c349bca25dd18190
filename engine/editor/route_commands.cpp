/*
 * Carries out edits on the whole route of a mission block. Each editing command has routeState
 * take a tagless copy of the block with its line numbers and value texts, checks its arguments,
 * and works out new value texts or a new record order from that copy. Only then does it open a
 * HistoryStep and hand the finished block to commit, which replaces the document's block, rebuilds
 * the list and sets the selection. Refusals are exceptions thrown before the block is replaced, so
 * keep any new check ahead of that point. The copy functions stop after reading and return texts.
 */
#include "editor/route_commands.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>

#include "editor/checkpoint_list_box.h"
#include "editor/checkpoint_selection.h"
#include "editor/value_entry.h"
#include "script/block_room.h"
#include "script/line_tags.h"
#include "script/missing_lines.h"
#include "script/route_records.h"
#include "script/script_layout.h"
#include "script/value_number.h"

namespace pennaril {

namespace {

// This marker and the next are only quoted in refusals here; the angle and count lines themselves
// are located by routeLines.
constexpr std::string_view kAngleMarker = "PushS 7871";
constexpr std::string_view kCountMarker = "PushS 7861";
// With only the Start, a new checkpoint stands this far along its heading.
constexpr double kFirstLegLength = 10;

// The route as a command works on it: the block without its tags, where
// its entries stand, and their values as the fields show them.
struct RouteState {
  // The line numbers in `lines` index this tagless copy. After the block is edited, take them
  // again with routeLines, as pasteRoute does.
  LineList block;
  RouteLines lines;
  // Entry k (k >= 1) belongs to lines.records[k - 1], so every step from an entry to its record
  // subtracts 1.
  std::vector<PointValues> entries;  // the Start, then the checkpoints
  std::string angle;
  // routeState puts the Start in even when its lines are absent, so a route with only the Start
  // gives 0.
  int checkpoints() const { return static_cast<int>(entries.size()) - 1; }
};

std::string entryName(int entry) {
  return entry == 0 ? "the Start" : "checkpoint " + std::to_string(entry);
}

// Axis 0 is X and 1 is Y; any other number falls through to Z, so an axis out of range is not
// caught here.
const std::string& axisText(const PointValues& point, int axis) {
  return axis == 0 ? point.x : axis == 1 ? point.y : point.z;
}
// The writable twin: callers assign through the returned reference to fill a PointValues axis by
// axis.
std::string& axisText(PointValues& point, int axis) {
  return axis == 0 ? point.x : axis == 1 ? point.y : point.z;
}

// A negative line number means the line was not found. It becomes an empty text, so an absent line
// and an empty value look alike in RouteState; code that writes a value has to test the line
// number itself.
std::string lineValue(const LineList& block, int line) {
  return line >= 0 ? valueOfLine(block, line).shown() : std::string();
}

// The editor is const here: everything is read into a separate state, so a command can still be
// refused later without leaving traces in the document.
RouteState routeState(const Editor& editor) {
  const ScriptDocument& document = editor.Document;
  if (document.BlockLines.empty()) throw EditorError("There is no mission block to edit.");
  RouteState state;
  state.block = withoutTags(document.BlockLines);
  // The list's entries stand for the records in block order only after one Start marker.
  const int markers = startMarkers(state.block);
  if (markers != 1) {
    throw EditorError("The mission block \"" + document.MissionLabel + "\" has " +
                      std::to_string(markers) + " Start markers (\"" + std::string(kStartMarker) +
                      "\") in its first " + std::to_string(kStartMarkerLines) +
                      " lines, not one; its route cannot be edited as a whole");
  }
  state.lines = routeLines(state.block);
  PointValues start;
  for (int axis = 0; axis < 3; ++axis) {
    axisText(start, axis) =
        lineValue(state.block, state.lines.start[static_cast<std::size_t>(axis)]);
  }
  state.entries.push_back(start);
  // Records are taken in the order routeLines lists them, which keeps entries and records one
  // apart throughout.
  for (const RecordLines& record : state.lines.records) {
    PointValues at;
    for (int axis = 0; axis < 3; ++axis) {
      axisText(at, axis) = lineValue(state.block, record.value[static_cast<std::size_t>(axis)]);
    }
    state.entries.push_back(at);
  }
  state.angle = lineValue(state.block, state.lines.angle);
  return state;
}

// The value of an entry's axis as a number, or the refusal that names it.
Decimal numberOf(const RouteState& state, int entry, int axis) {
  // The entry is not range-checked here; callers run checkEntry or loop up to checkpoints() first.
  const std::string& text = axisText(state.entries[static_cast<std::size_t>(entry)], axis);
  const auto number = Decimal::read(text);
  if (!number) {
    throw RouteValueError("The " + std::string(axisName(axis)) + " value of " + entryName(entry) +
                          ", \"" + text + "\", is no number; nothing was changed");
  }
  return *number;
}

// Kept apart from angleOf because aimStart and pasteRoute overwrite the angle: they need its line,
// but not a readable old value.
void checkAngleLine(const RouteState& state) {
  if (state.lines.angle < 0) {
    throw EditorError("The mission block has no turning angle before its angle marker (\"" +
                      std::string(kAngleMarker) + "\"); nothing was changed");
  }
}

Decimal angleOf(const RouteState& state) {
  checkAngleLine(state);
  const auto number = Decimal::read(state.angle);
  if (!number) {
    throw RouteValueError("The angle of the Start, \"" + state.angle +
                          "\", is no number; nothing was changed");
  }
  return *number;
}

// A computed value as the value rule writes it; a value beyond what a
// script may hold is refused.
std::string valueText(const Decimal& value, int entry, int axis) {
  if (value.tooLarge()) {
    throw RouteValueError("The new " + std::string(axisName(axis)) + " value of " +
                          entryName(entry) + " would be larger than " +
                          std::to_string(static_cast<long long>(kLargestNumber)) +
                          "; nothing was changed");
  }
  return value.valueText();
}

// The bridge back from floating point to Decimal. A double that has no decimal form ends the
// command here, before anything is written.
Decimal fromDouble(double value) {
  const auto decimal = decimalOfDouble(value);
  if (!decimal)
    throw RouteValueError("A value of the route cannot be computed; nothing was changed");
  return *decimal;
}

// `lowest` is 0 where the Start is allowed and 1 where only a checkpoint will do. With three
// checkpoints and lowest 1, entries 1 to 3 pass and 0 and 4 are refused.
void checkEntry(const RouteState& state, int entry, int lowest) {
  if (entry < lowest || entry > state.checkpoints()) {
    throw EditorError("There is no " + entryName(entry) + "; the mission has " +
                      std::to_string(state.checkpoints()) + " checkpoints");
  }
}

// A value given to a command must be one a field could hold on saving.
void checkGivenValue(const std::string& text, const std::string& what) {
  // Tested first, so that a text with a control character gets its own error and is never quoted
  // in the message below.
  if (holdsControlCharacter(text)) throw ControlCharacterError();
  if (!isNumberWithDecimalComma(text)) {
    throw RouteValueError("The " + what + ", \"" + text +
                          "\", is no number with a decimal comma; nothing was changed");
  }
}

// The block's end line is looked for only so far after its label line.
void checkBlockFits(const Editor& editor, const LineList& block) {
  // The count includes the label line, so the last line lies count - 1 lines after it: a block of
  // 5 lines ends 4 lines after its label.
  if (block.count() - 1 > kEndSearchLines) {
    throw EditorError("The mission block \"" + editor.Document.MissionLabel + "\" would end " +
                      std::to_string(block.count() - 1) + " lines after its label line, past the " +
                      std::to_string(kEndSearchLines) +
                      " its end line is looked for in; nothing was changed");
  }
}

// The selected entry's checkpoint record, as an index into the records; -1 for none.
int selectedRecord(const Editor& editor) {
  // The Start (ItemIndex 0) gives -1, and an ItemIndex of -1 gives -2. Test the result for >= 0
  // rather than comparing it with -1.
  return editor.Form1.ListBox1.ItemIndex - 1;
}

// Puts the command's block in place: numbered in block order where the
// order changed, listed again, and entry `select` selected as a click would
// select it (none for -1).
void commit(Editor& editor, LineList block, bool renumber, int select) {
  // Renumbering and the length check both work on the local block, so a block that turns out too
  // long is refused while the document still holds the old one.
  if (renumber) renumberRecords(block);
  checkBlockFits(editor, block);
  editor.Document.BlockLines = std::move(block);
  // The old list describes the replaced block. It is emptied and built from the new one before an
  // entry is selected, since `select` counts positions in the new list.
  editor.Form1.ListBox1.Clear();
  buildCheckpointList(editor, editor.Texts.StartCaption);
  if (select >= 0 && select < static_cast<int>(editor.Form1.ListBox1.Items.size())) {
    selectEntry(editor, select);
  } else {
    clearSelection(editor);
  }
}

// A block without records takes its first before the count line, as Add puts it.
void checkPlaceForFirstRecord(const Editor& editor, const RouteLines& lines) {
  // With at least one record present the new ones can be placed relative to it, so the count line
  // matters only for a block that has none.
  if (lines.records.empty() && lines.countLine < 1) {
    throw missingBlockLine(editor.Document.MissionLabel, "count marker", kCountMarker,
                           lines.countLine - 2);
  }
}

// The records in their order with the new ones at `points` after entry `after`.
void insertRecords(Editor& editor, const RouteState& state, int after,
                   const std::vector<PointValues>& points) {
  std::vector<int> lineCounts;
  for (const PointValues& point : points) lineCounts.push_back(newRecordLineCount(point));
  // Room and place are checked before the new records are built and before the undo step opens, so
  // a refused insertion gets no further than this.
  checkRoomForCheckpoints(editor.Document.MissionLabel, state.block.count(), lineCounts);
  checkPlaceForFirstRecord(editor, state.lines);
  // The identity order 0, 1, 2 ... keeps the old records in their present sequence; only the
  // insertions change the block.
  std::vector<std::size_t> order(state.lines.records.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::vector<InsertedRecord> inserted;
  for (const PointValues& point : points) {
    // `after` equals the number of old records that stay in front: 0 puts the new ones before the
    // first record, 2 between the second and third. Several points share the same position and
    // keep the sequence of `points`.
    inserted.push_back({static_cast<std::size_t>(after), newRecordLines(point, 0)});
  }
  HistoryStep step(editor);
  // The records behind the insertion shift, hence the renumbering. The selection goes to the last
  // new entry: three points after entry 2 become entries 3, 4 and 5, and 2 + 3 selects entry 5.
  commit(editor, reorderedBlock(state.block, state.lines, order, inserted), true,
         after + static_cast<int>(points.size()));
}

// The records in a new order; the selected checkpoint goes with its record.
void reorderRecords(Editor& editor, const RouteState& state,
                    const std::vector<std::size_t>& order) {
  // order[i] is the old index of the record that goes to place i. The selected record is looked up
  // in it to find its new entry: with order {2, 0, 1} and checkpoint 3 selected, record 2 is found
  // at place 0, which is entry 1. With the Start or nothing selected, the index stays as it is.
  const int selected = selectedRecord(editor);
  int select = editor.Form1.ListBox1.ItemIndex;
  if (selected >= 0) {
    const auto at = std::find(order.begin(), order.end(), static_cast<std::size_t>(selected));
    if (at != order.end()) select = static_cast<int>(at - order.begin()) + 1;
  }
  HistoryStep step(editor);
  commit(editor, reorderedBlock(state.block, state.lines, order), true, select);
}

// Plan positions as doubles are used only to find how far along a leg a place lies; the height
// itself is worked out in Decimal.
PlanPoint planNumbers(const RouteState& state, int entry, const PlanAxes& axes) {
  return {numberOf(state, entry, axes.right).toDouble(),
          numberOf(state, entry, axes.up).toDouble()};
}

}  // namespace

// Reads the document's block directly and not through routeState, so the check for exactly one
// Start marker does not apply here.
Plan widestPlanOfBlock(const Editor& editor) {
  const Route route = routeOfValues(readMissionValues(withoutTags(editor.Document.BlockLines)));
  return widestPlan(route.entries);
}

// Each axis is decided on its own: a given text wins, then the midpoint of the leg, then the last
// leg repeated, and with only the Start its height or its heading. One insertion can therefore mix
// given and computed axes, and an axis that is given never has its neighbours read as numbers.
void insertCheckpoint(Editor& editor, int after, const RouteView& view, const GivenPoint& given) {
  const RouteState state = routeState(editor);
  checkEntry(state, after, 0);
  const int last = state.checkpoints();
  const PlanAxes axes = axesOf(view.plan);
  PointValues point;
  // Indexed by axis number like axisText, so the loop can pair each given text with its axis.
  const std::optional<std::string>* givenAxes[] = {&given.x, &given.y, &given.z};
  // Filled at most once, by the first plan axis that needs it. If both plan axes are given, the
  // angle is not read, and an angle that is no number does not stop the insertion.
  std::optional<PlanPoint> heading;
  for (int axis = 0; axis < 3; ++axis) {
    const auto& text = *givenAxes[axis];
    std::string& value = axisText(point, axis);
    if (text) {
      // Given as the user wants it written, as Add's typed values are.
      if (holdsControlCharacter(*text)) throw ControlCharacterError();
      value = *text;
    } else if (after < last) {
      // Halving the Decimal sum avoids floating point: 10 and 15 give 12,5.
      value = valueText((numberOf(state, after, axis) + numberOf(state, after + 1, axis)).half(),
                        after + 1, axis);
    } else if (last > 0) {
      // The last leg once more, from its end.
      const Decimal end = numberOf(state, after, axis);
      // Twice the end minus the entry before it: a leg from 20 to 30 continues to 40. With a
      // single checkpoint the entry before it is the Start, so after - 1 is never negative here.
      value = valueText(end + end - numberOf(state, after - 1, axis), after + 1, axis);
    } else if (axis == axes.height) {
      // Copied as text and not computed, so a height that is no number is passed on instead of
      // refused.
      value = axisText(state.entries[0], axis);
    } else {
      if (!heading) heading = headingDirection(angleOf(state).toDouble(), view.heading);
      // The heading's two parts are spread over the plan axes: a heading of (0, 1) adds 0 to the
      // right axis and 10 to the up axis.
      const double along = (axis == axes.right ? heading->u : heading->v) * kFirstLegLength;
      value = valueText(numberOf(state, 0, axis) + fromDouble(along), 1, axis);
    }
  }
  insertRecords(editor, state, after, {point});
}

void insertCheckpointAt(Editor& editor, int after, const RouteView& view, const std::string& right,
                        const std::string& up) {
  const RouteState state = routeState(editor);
  checkEntry(state, after, 0);
  const PlanAxes axes = axesOf(view.plan);
  // Both texts must pass before the leg is measured, because the readings of `right` and `up`
  // below are dereferenced without a test of their own.
  checkGivenValue(right, std::string(axisName(axes.right)) + " value of the place");
  checkGivenValue(up, std::string(axisName(axes.up)) + " value of the place");
  PointValues point;
  axisText(point, axes.right) = right;
  axisText(point, axes.up) = up;
  std::string& height = axisText(point, axes.height);
  // After the last entry there is no leg to interpolate on, so its height text is taken over
  // unread and need not be a number.
  if (after == state.checkpoints()) {
    height = axisText(state.entries[static_cast<std::size_t>(after)], axes.height);
  } else {
    // How far along the leg the place lies, as seen on the plan.
    const PlanPoint from = planNumbers(state, after, axes),
                    to = planNumbers(state, after + 1, axes);
    const PlanPoint at{Decimal::read(right)->toDouble(), Decimal::read(up)->toDouble()};
    const double du = to.u - from.u, dv = to.v - from.v, length = du * du + dv * dv;
    // The place is projected onto the leg; `length` is the squared length, which is why no root is
    // needed. On a leg from (0, 0) to (10, 0) the place (4, 3) gives 40 / 100 = 0.4. Two entries
    // on the same plan point would divide by zero, so they count as halfway.
    double share = length > 0 ? ((at.u - from.u) * du + (at.v - from.v) * dv) / length : 0.5;
    // A place before the leg's start or past its end takes the height of that end instead of
    // running on beyond it.
    share = std::clamp(share, 0.0, 1.0);
    const Decimal low = numberOf(state, after, axes.height);
    const Decimal high = numberOf(state, after + 1, axes.height);
    // With heights 100 and 150 and a share of 0.4 the new height is 100 + 50 * 0.4 = 120.
    height = valueText(low + (high - low) * fromDouble(share), after + 1, axes.height);
  }
  insertRecords(editor, state, after, {point});
}

void moveCheckpoint(Editor& editor, int entry, int place) {
  const RouteState state = routeState(editor);
  checkEntry(state, entry, 1);
  checkEntry(state, place, 1);
  std::vector<std::size_t> order(state.lines.records.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  const std::size_t moved = order[static_cast<std::size_t>(entry - 1)];
  order.erase(order.begin() + (entry - 1));
  // The place counts in the list without the moved record, so place - 1 is its final index in both
  // directions. Moving checkpoint 1 to place 3 of three: {0, 1, 2} becomes {1, 2}, then {1, 2, 0}.
  // Equal entry and place give the old order, yet still commit and renumber.
  order.insert(order.begin() + (place - 1), moved);
  reorderRecords(editor, state, order);
}

void reverseRoute(Editor& editor) {
  const RouteState state = routeState(editor);
  std::vector<std::size_t> order(state.lines.records.size());
  // Counting up through reverse iterators fills the order from its back: three records give {2, 1,
  // 0}.
  std::iota(order.rbegin(), order.rend(), std::size_t{0});
  reorderRecords(editor, state, order);
}

// New values are gathered as line and text pairs while the state stays untouched. Each calculation
// therefore sees the old Start as its centre, even when the Start itself moves, and a refusal at
// the last entry discards the lot.
void transformRoute(Editor& editor, const RouteTransform& transform, const RouteView& view) {
  const RouteState state = routeState(editor);
  const PlanAxes axes = axesOf(view.plan);
  const Decimal one = Decimal::fromInteger(1);
  // A scale of 0 would collapse the route onto the Start and a negative one would mirror it
  // through the Start.
  if (transform.scale.negative() || transform.scale.isZero()) {
    throw EditorError("The scale must be larger than 0; nothing was changed");
  }
  const bool scaled = !(transform.scale == one);
  // Whole quarter turns are worked out exactly; any other angle through its sine and cosine.
  const double degrees = transform.degrees.toDouble();
  // Full turns leave a remainder of 0 and do not count as a rotation: with 360 or -720 degrees the
  // plan values and the Start's angle are not rewritten on that account.
  const double turned = std::fmod(degrees, 360.0);
  const bool rotated = turned != 0;
  // The first test makes sure that the decimal itself is whole, so a value that merely rounds to a
  // multiple of 90 as a double is not taken for one.
  const bool quarterTurns =
      transform.degrees.rounded(0) == transform.degrees && std::fmod(std::abs(degrees), 90.0) == 0;
  // The second modulo brings negative turns into 0 to 3: -90 gives -1, then 3; 450 gives 5, then
  // 1.
  const long long quarters =
      quarterTurns ? ((static_cast<long long>(std::llround(degrees / 90)) % 4) + 4) % 4 : 0;

  std::vector<NewValue> values;
  const auto write = [&](int entry, int axis, const Decimal& value) {
    const std::size_t a = static_cast<std::size_t>(axis);
    const int line = entry == 0 ? state.lines.start[a]
                                : state.lines.records[static_cast<std::size_t>(entry - 1)].value[a];
    // A new value can only replace an existing line. An axis without one is refused instead of
    // getting a line inserted.
    if (line < 0) {
      throw RouteValueError("The " + std::string(axisName(axis)) + " value of " + entryName(entry) +
                            " is missing; nothing was changed");
    }
    values.push_back({line, valueText(value, entry, axis)});
  };
  // The Start is the centre of scale and rotation: it only moves.
  for (int axis = 0; axis < 3; ++axis) {
    const Decimal& move = transform.move[static_cast<std::size_t>(axis)];
    if (!move.isZero()) write(0, axis, numberOf(state, 0, axis) + move);
  }
  for (int entry = 1; entry <= state.checkpoints(); ++entry) {
    for (int axis = 0; axis < 3; ++axis) {
      const Decimal& move = transform.move[static_cast<std::size_t>(axis)];
      // Rotation happens in the plan, so the height axis takes only scale and move and is finished
      // in this loop.
      const bool turns = rotated && axis != axes.height;
      if (turns) continue;                     // both plan axes together, below
      if (!scaled && move.isZero()) continue;  // untouched: its text stays
      if (!scaled) {
        write(entry, axis, numberOf(state, entry, axis) + move);
      } else {
        const Decimal centre = numberOf(state, 0, axis);
        // The offset from the Start is scaled, not the value: centre 10, value 20, scale 2 and
        // move 5 give 10 + 2 * 10 + 5 = 35.
        write(entry, axis,
              centre + transform.scale * (numberOf(state, entry, axis) - centre) + move);
      }
    }
    if (!rotated) continue;
    // Each rotated axis depends on both old offsets, so the two are read before either result is
    // written.
    const Decimal centreU = numberOf(state, 0, axes.right), centreV = numberOf(state, 0, axes.up);
    const Decimal u = transform.scale * (numberOf(state, entry, axes.right) - centreU);
    const Decimal v = transform.scale * (numberOf(state, entry, axes.up) - centreV);
    Decimal newU, newV;
    if (quarterTurns) {
      // One quarter turns the offset (3, 1) into (-1, 3), two into (-3, -1) and three into (1,
      // -3). A count of 0 cannot arrive here, because `rotated` is false for it.
      newU = quarters == 1 ? -v : quarters == 2 ? -u : v;
      newV = quarters == 1 ? u : quarters == 2 ? -v : -u;
    } else {
      const double radians = degrees * std::numbers::pi / 180;
      const double c = std::cos(radians), s = std::sin(radians);
      const double du = u.toDouble(), dv = v.toDouble();
      // Only the rotated offset passes through floating point; the centre and the move are added
      // to it as decimals.
      newU = fromDouble(du * c - dv * s);
      newV = fromDouble(du * s + dv * c);
    }
    write(entry, axes.right, centreU + newU + transform.move[static_cast<std::size_t>(axes.right)]);
    write(entry, axes.up, centreV + newV + transform.move[static_cast<std::size_t>(axes.up)]);
  }
  if (rotated) {
    // The heading as drawn turns counter-clockwise with the route.
    const double turn = view.heading.clockwise ? -degrees : degrees;
    // angleOf refuses a block without an angle line, so the line number in this pair is not
    // negative when the values are applied.
    values.push_back(
        {state.lines.angle, std::to_string(wholeDegrees(angleOf(state).toDouble() + turn))});
  }
  HistoryStep step(editor);
  // Values change but no record is added or moved, so the numbering stays and the same list index
  // still means the same entry.
  commit(editor, withValues(state.block, values), false, editor.Form1.ListBox1.ItemIndex);
}

void aimStart(Editor& editor, const RouteView& view) {
  const RouteState state = routeState(editor);
  if (state.checkpoints() < 1) {
    throw EditorError("The mission has no checkpoint 1 to aim the Start at; nothing was changed");
  }
  checkAngleLine(state);  // the old angle need not be a number: it is replaced
  const PlanAxes axes = axesOf(view.plan);
  // The differences are decimals, which makes the test for a zero distance exact. Only the two
  // plan axes count: a checkpoint straight above the Start gives no direction.
  const Decimal du = numberOf(state, 1, axes.right) - numberOf(state, 0, axes.right);
  const Decimal dv = numberOf(state, 1, axes.up) - numberOf(state, 0, axes.up);
  if (du.isZero() && dv.isZero()) {
    throw EditorError("Checkpoint 1 stands on the Start on the " +
                      std::string(planTitle(view.plan)) +
                      " plan, so there is no direction to aim at; nothing was changed");
  }
  // Measured counter-clockwise from the right axis: a checkpoint straight up the plan (du 0, dv
  // 10) gives 90.
  const double direction = std::atan2(dv.toDouble(), du.toDouble()) * 180 / std::numbers::pi;
  // The inverse of the heading rule: 0 points along its zero, turning its way.
  const double turn = direction - 90 - view.heading.zeroDegrees;
  // With zeroDegrees 0 and checkpoint 1 straight to the right, the direction is 0 and the turn
  // -90. A clockwise rule makes that 90; otherwise -90 goes to wholeDegrees.
  const double angle = view.heading.clockwise ? -turn : turn;
  HistoryStep step(editor);
  commit(editor,
         withValues(state.block, {{state.lines.angle, std::to_string(wholeDegrees(angle))}}), false,
         editor.Form1.ListBox1.ItemIndex);
}

RouteCopy copyEntry(const Editor& editor, int entry) {
  const RouteState state = routeState(editor);
  checkEntry(state, entry, 0);
  RouteCopy copy;
  // A copied checkpoint leaves `start` and `angle` empty, which pasteRoute takes as leaving the
  // Start alone.
  if (entry == 0) {
    copy.start = state.entries[0];
    copy.angle = state.angle;
  } else {
    copy.checkpoints.push_back(state.entries[static_cast<std::size_t>(entry)]);
  }
  return copy;
}

// The texts are copied as they are shown, numbers or not; the paste commands do the checking.
RouteCopy copyRoute(const Editor& editor) {
  const RouteState state = routeState(editor);
  RouteCopy copy;
  copy.start = state.entries[0];
  copy.angle = state.angle;
  copy.checkpoints.assign(state.entries.begin() + 1, state.entries.end());
  return copy;
}

void pasteCheckpoints(Editor& editor, int after, const std::vector<PointValues>& checkpoints) {
  const RouteState state = routeState(editor);
  checkEntry(state, after, 0);
  if (checkpoints.empty()) throw EditorError("There are no checkpoints to paste.");
  // All values are checked before any record is built, so one bad value refuses the whole paste.
  // The message counts from 1 within the pasted list and does not name places in the route.
  for (std::size_t k = 0; k < checkpoints.size(); ++k) {
    for (int axis = 0; axis < 3; ++axis) {
      checkGivenValue(
          axisText(checkpoints[k], axis),
          std::string(axisName(axis)) + " value of pasted checkpoint " + std::to_string(k + 1));
    }
  }
  insertRecords(editor, state, after, checkpoints);
}

void pasteRoute(Editor& editor, const RouteCopy& copy) {
  const RouteState state = routeState(editor);
  for (std::size_t k = 0; k < copy.checkpoints.size(); ++k) {
    for (int axis = 0; axis < 3; ++axis) {
      checkGivenValue(
          axisText(copy.checkpoints[k], axis),
          std::string(axisName(axis)) + " value of pasted checkpoint " + std::to_string(k + 1));
    }
  }
  // A separate copy, so that the line numbers in `state` still fit the block they were taken from.
  LineList block = state.block;
  if (copy.start) {
    std::vector<NewValue> values;
    for (int axis = 0; axis < 3; ++axis) {
      const std::string& text = axisText(*copy.start, axis);
      checkGivenValue(text, std::string(axisName(axis)) + " value of the pasted Start");
      const int line = state.lines.start[static_cast<std::size_t>(axis)];
      if (line < 0) {
        throw RouteValueError("The " + std::string(axisName(axis)) +
                              " value of the Start is missing; nothing was changed");
      }
      values.push_back({line, text});
    }
    // An empty angle, as copied from a block without an angle line, keeps the angle that is there.
    if (!copy.angle.empty()) {
      checkGivenValue(copy.angle, "angle of the pasted Start");
      checkAngleLine(state);
      values.push_back({state.lines.angle, copy.angle});
    }
    block = withValues(block, values);
  }
  // Read again from the block with the new Start values, because reorderedBlock below needs line
  // numbers that belong to the block it is given.
  const RouteLines lines = routeLines(block);
  if (!copy.checkpoints.empty()) checkPlaceForFirstRecord(editor, lines);
  std::vector<int> lineCounts;
  for (const PointValues& point : copy.checkpoints) lineCounts.push_back(newRecordLineCount(point));
  int withoutRecords = block.count();
  for (const RecordLines& record : lines.records) withoutRecords -= record.last - record.first + 1;
  checkRoomForCheckpoints(editor.Document.MissionLabel, withoutRecords, lineCounts);
  std::vector<InsertedRecord> inserted;
  for (const PointValues& point : copy.checkpoints)
    inserted.push_back({0, newRecordLines(point, 0)});
  const int entries = static_cast<int>(copy.checkpoints.size()) + 1;
  // Keeps the selected position where it still exists and otherwise takes the last entry: with
  // index 5 and three pasted checkpoints it becomes 3. An index of -1 stays -1.
  const int select = std::min(editor.Form1.ListBox1.ItemIndex, entries - 1);
  HistoryStep step(editor);
  // The empty order keeps none of the old records, so every pasted one is inserted at position 0,
  // in the copy's sequence.
  commit(editor, reorderedBlock(block, lines, {}, inserted), true, select);
}

}  // namespace pennaril

// Editing the route as a whole: inserting a checkpoint between two, moving
// one to another place, reversing the route, moving, rotating and scaling
// it with its Start, aiming the Start at the first checkpoint, and copying
// and pasting checkpoints. Each command is one undo step.
//
// Every command that changes the order leaves the records numbered 0, 1,
// 2 ... in block order with the count line set, so that the game follows
// the list; the Start stays first. Values a command computes are worked out
// from their decimal texts and written by the value rule (two decimals at
// most, a decimal comma, never "-0"); an axis a command does not change
// keeps its text byte for byte. A command that cannot be carried out (a
// value that is no number where one is computed, a block that would grow
// past the search for its end line, records not laid out as records) is
// refused before anything changes.
//
// Entries are list positions: 0 for the Start, k for checkpoint k.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "editor/editor_state.h"
#include "script/checkpoint_values.h"
#include "script/decimal_value.h"
#include "script/route_geometry.h"
#include "text/errors.h"

namespace pennaril {

// A value a command must compute with is no number: names the entry and the axis.
class RouteValueError : public EditorError {
 public:
  using EditorError::EditorError;
};

// How the route's commands see the map: the two plan axes and the heading rule.
struct RouteView {
  Plan plan = Plan::XY;
  HeadingRule heading;
};

// The plan of the widest spread over the block's route, as the map picks it.
Plan widestPlanOfBlock(const Editor& editor);

// Values given for a new checkpoint, as the fields would show them (any
// text but a control character); an axis not given is computed by the insert rule.
struct GivenPoint {
  std::optional<std::string> x, y, z;
};

// Insert after entry `after`: midway between it and the next entry; after
// the last checkpoint, continuing the last leg by its length; with only the
// Start, 10 units along the Start's heading on the plan. Axes given in
// `given` take the given text. The new entry is selected.
void insertCheckpoint(Editor& editor, int after, const RouteView& view,
                      const GivenPoint& given = {});

// Insert after entry `after` at a place on the plan: `right` and `up` are
// the plan's two values (texts as the fields take them); the axis the plan
// leaves out is interpolated between the entry and the next one (or is the
// entry's own after the last). The new entry is selected.
void insertCheckpointAt(Editor& editor, int after, const RouteView& view, const std::string& right,
                        const std::string& up);

// Moves checkpoint `entry` to place `place` (its number after the move); the
// selection goes with it when it was selected.
void moveCheckpoint(Editor& editor, int entry, int place);

// The checkpoints in reverse order; the Start stays.
void reverseRoute(Editor& editor);

// Scale by `scale` about the Start, then rotate by `degrees` about the Start
// on the plan (counter-clockwise as drawn; the Start's angle turns with it),
// then move by `move` (X, Y, Z); the Start moves with the checkpoints.
struct RouteTransform {
  Decimal scale = Decimal::fromInteger(1);
  Decimal degrees;
  std::array<Decimal, 3> move;
};
void transformRoute(Editor& editor, const RouteTransform& transform, const RouteView& view);

// The Start's angle pointing at checkpoint 1 on the plan, in whole degrees.
void aimStart(Editor& editor, const RouteView& view);

// A copied part of a route: one entry, or the Start with all checkpoints.
struct RouteCopy {
  std::optional<PointValues> start;
  std::string angle;  // the Start's angle, when the copy holds the Start
  std::vector<PointValues> checkpoints;
};
// The selected entry: a checkpoint, or the Start alone.
RouteCopy copyEntry(const Editor& editor, int entry);
// The Start and all checkpoints.
RouteCopy copyRoute(const Editor& editor);

// Inserts the copy's checkpoints after entry `after`, in their order; the
// last of them is selected. Each value must be a number with the decimal comma.
void pasteCheckpoints(Editor& editor, int after, const std::vector<PointValues>& checkpoints);

// Replaces every checkpoint by the copy's and, when the copy holds one, the
// Start's values and angle.
void pasteRoute(Editor& editor, const RouteCopy& copy);

}  // namespace pennaril

// Selecting the last checkpoint of a block of 10,000 checkpoints (over
// 100,000 lines) and one key release written into its X field.
#include <benchmark/benchmark.h>

#include "editor/checkpoint_list_box.h"
#include "editor/checkpoint_selection.h"
#include "editor/value_entry.h"
#include "generated_script.h"

namespace pennaril::bench {
namespace {

constexpr int kCheckpoints = 10000;

struct LargeMission {
  // Stands before editor because members are built in declaration order and editor is initialised
  // with it.
  NoUser user;
  Editor editor{user};

  LargeMission() {
    addMissionBlock(editor.Document.BlockLines, 0, kCheckpoints);
    editor.Texts.StartCaption = "Start";
    editor.Texts.CheckpointPrefix = "Checkpoint ";
    buildCheckpointList(editor, "Start");
  }

  void selectLast() {
    // No list entry has this number, so each pass clicks from the same stored selection instead of
    // the one the last pass left.
    editor.Selection.SelectedNumber = -2;
    // Entry 0 is the start, so the checkpoints take entries 1 to 10,000.
    editor.Form1.ListBox1.ItemIndex = kCheckpoints;
    ListBox1Click(editor);
  }
};

void selectLastCheckpoint(benchmark::State& state) {
  LargeMission mission;
  for (auto _ : state) mission.selectLast();
  state.counters["lines"] = mission.editor.Document.BlockLines.count();
}

void keyReleaseInX(benchmark::State& state) {
  LargeMission mission;
  mission.selectLast();
  const std::string texts[] = {"-12,5", "12,5"};  // alternately inserts and deletes "NegF"
  int turn = 0;
  for (auto _ : state) {
    // Sets the field and calls the handler directly, as no window runs here. The first pass writes
    // "-12,5", the next "12,5", so the block does not grow from pass to pass.
    mission.editor.Form1.LabeledEdit1.Text = texts[turn++ % 2];
    LabeledEdit1KeyUp(mission.editor);
  }
  state.counters["lines"] = mission.editor.Document.BlockLines.count();
}

BENCHMARK(selectLastCheckpoint)->Unit(benchmark::kMicrosecond);
BENCHMARK(keyReleaseInX)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace pennaril::bench

BENCHMARK_MAIN();

// Undo and Redo on the largest block the end-line search allows (about 900
// checkpoints): the time of one Undo and one Redo, and the memory the
// history takes after 100 typing steps (counter "history_bytes").
#include <benchmark/benchmark.h>

#include "editor/checkpoint_list_box.h"
#include "editor/checkpoint_selection.h"
#include "editor/value_entry.h"
#include "generated_script.h"

namespace pennaril::bench {
namespace {

struct MissionWithHistory {
  NoUser user;
  Editor editor{user};

  MissionWithHistory() {
    addMissionBlock(editor.Document.BlockLines, 0, kCheckpointsPerMission);
    editor.Texts.StartCaption = "Start";
    editor.Texts.CheckpointPrefix = "Checkpoint ";
    buildCheckpointList(editor, "Start");
    editor.History.setEnabled(true);
    editor.History.start(editor);
    // 100 typing steps, each in another checkpoint.
    for (int step = 0; step < 100; ++step) {
      editor.Form1.ListBox1.ItemIndex = 1 + (step * 37) % kCheckpointsPerMission;
      ListBox1Click(editor);
      editor.Form1.LabeledEdit1.Text = "-" + std::to_string(step) + ",5";
      LabeledEdit1KeyUp(editor);
    }
    editor.History.closeRun(editor);
  }
};

void undoThenRedo(benchmark::State& state) {
  MissionWithHistory mission;
  for (auto _ : state) {
    mission.editor.History.undo(mission.editor);
    mission.editor.History.redo(mission.editor);
  }
  state.counters["lines"] = mission.editor.Document.BlockLines.count();
  state.counters["history_bytes"] = static_cast<double>(mission.editor.History.bytes());
  state.counters["steps"] = static_cast<double>(mission.editor.History.steps());
}

BENCHMARK(undoThenRedo)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pennaril::bench

BENCHMARK_MAIN();

// Selecting the last checkpoint of a block of 10,000 checkpoints (over
// 100,000 lines) and one key release written into its X field.
#include <benchmark/benchmark.h>

#include "checkpoint_list.h"
#include "checkpoint_selection.h"
#include "generated_script.h"
#include "value_entry.h"

namespace pennaril::bench {
namespace {

constexpr int kCheckpoints = 10000;

// A mission block as the game lays it out, with `checkpoints` records.
LineList largeBlock(int checkpoints) {
  LineList block;
  for (const char* line : {":Label3372", "PushF 1520,5", "NegF", "PushF 12", "PushF 880,25",
                           "PushD 3", "PushS 7862", "LocalVar", "ArrayImplode", "PushF 90",
                           "PushS 7871", "LocalVar", "RefSet"}) {
    block.add(line);
  }
  for (int n = 0; n < checkpoints; ++n) {
    block.add("PushF " + std::to_string(n * 3) + ",75");
    block.add("NegF");
    block.add("PushF " + std::to_string(n % 50));
    block.add("PushF " + std::to_string(n * 2) + ",5");
    block.add("PushD 3");
    block.add("PushD " + std::to_string(n));
    for (const char* line : {"PushD 3", "PushS 5887", "LocalVar", "ArrayRef", "ArrayImplode"}) {
      block.add(line);
    }
  }
  block.add("PushD " + std::to_string(checkpoints));
  for (const char* line : {"PushS 7861", "LocalVar", "RefSet", "Jump @Label3382"}) block.add(line);
  return block;
}

struct LargeMission {
  NoUser user;
  Editor editor{user};

  LargeMission() {
    editor.BlockLines = largeBlock(kCheckpoints);
    editor.StartCaption = "Start";
    editor.CheckpointPrefix = "Checkpoint ";
    buildCheckpointList(editor, "Start");
  }

  void selectLast() {
    editor.SelectedNumber = -2;
    editor.Form1.ListBox1.ItemIndex = kCheckpoints;
    ListBox1Click(editor);
  }
};

void selectLastCheckpoint(benchmark::State& state) {
  LargeMission mission;
  for (auto _ : state) mission.selectLast();
  state.counters["lines"] = mission.editor.BlockLines.count();
}

void keyReleaseInX(benchmark::State& state) {
  LargeMission mission;
  mission.selectLast();
  const std::string texts[] = {"-12,5", "12,5"};  // alternately inserts and deletes "NegF"
  int turn = 0;
  for (auto _ : state) {
    mission.editor.Form1.LabeledEdit1.Text = texts[turn++ % 2];
    LabeledEdit1KeyUp(mission.editor);
  }
  state.counters["lines"] = mission.editor.BlockLines.count();
}

BENCHMARK(selectLastCheckpoint)->Unit(benchmark::kMicrosecond);
BENCHMARK(keyReleaseInX)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace pennaril::bench

BENCHMARK_MAIN();

// Loading a script of about a million lines, cutting out its last mission
// and listing that mission's checkpoints; saving the script back; and
// comparing two versions of it, and of one block.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <filesystem>

#include "editor/open_and_switch.h"
#include "generated_script.h"
#include "script/checkpoint_list.h"
#include "script/route_diff.h"
#include "script/route_records.h"

namespace pennaril::bench {
namespace {

std::string scriptPath(TextEncoding encoding) {
  const auto path = std::filesystem::temp_directory_path() / (encoding == TextEncoding::Utf16LE
                                                                  ? "pennaril-bench-utf16le.txt"
                                                                  : "pennaril-bench-ansi.txt");
  if (!std::filesystem::exists(path)) writeGeneratedScript(path.string(), encoding);
  return path.string();
}

void openScript(benchmark::State& state, TextEncoding encoding) {
  const std::string path = scriptPath(encoding);
  NoUser user;
  for (auto _ : state) {
    Editor editor(user);
    editor.Texts.StartCaption = "Start";
    editor.Texts.CheckpointPrefix = "Checkpoint ";
    editor.Form1.ComboBox3.Text = "Take Off";
    openScriptFile(editor, path);
    benchmark::DoNotOptimize(editor.Form1.ListBox1.Items.size());
  }
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
  state.SetBytesProcessed(state.iterations() *
                          static_cast<std::int64_t>(std::filesystem::file_size(path)));
}

void saveScript(benchmark::State& state, TextEncoding encoding) {
  LineList lines;
  lines.loadFromFile(scriptPath(encoding));
  const auto out = std::filesystem::temp_directory_path() / "pennaril-bench-out.txt";
  for (auto _ : state) lines.saveToFile(out.string());
  state.SetBytesProcessed(state.iterations() *
                          static_cast<std::int64_t>(std::filesystem::file_size(out)));
  std::filesystem::remove(out);
}

// Two versions of the script compared, as pennaril-cli diff compares them:
// with one line of a block changed, or with every 50th line changed, which
// is beyond the search for the fewest differences.
void diffScript(benchmark::State& state, int every) {
  LineList before;
  before.loadFromFile(scriptPath(TextEncoding::Ansi));
  LineList after = before;
  const int step = every > 0 ? every : after.count();
  for (int i = step / 2; i < after.count(); i += step) {
    int j = i;
    while (j + 1 < after.count() && !after[j].starts_with("PushF ")) ++j;
    after.put(j, "PushF 7,5");
  }
  for (auto _ : state) benchmark::DoNotOptimize(diffScripts(before, after).otherLines);
}

// What the Show changes window works out after one insert into a block of
// 900 checkpoints.
void diffBlock(benchmark::State& state) {
  LineList file;
  file.loadFromFile(scriptPath(TextEncoding::Ansi));
  LineList block;
  const int first = file.find(missionLabel(9));
  for (int i = first; file[i] != kBlockEndLine; ++i) block.add(file[i]);
  block.add(kBlockEndLine);
  LineList edited = block;
  const int at = edited.find("PushD 3") + 8;
  for (const std::string& line : newRecordLines({"1", "2", "3"}, 77)) edited.insert(at, line);
  for (auto _ : state) benchmark::DoNotOptimize(diffBlocks(block, edited, 9).changes.size());
}

BENCHMARK_CAPTURE(openScript, Ansi, TextEncoding::Ansi)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(openScript, Utf16LE, TextEncoding::Utf16LE)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(saveScript, Ansi, TextEncoding::Ansi)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(saveScript, Utf16LE, TextEncoding::Utf16LE)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(diffScript, OneLine, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(diffScript, Every50thLine, 50)->Unit(benchmark::kMillisecond);
BENCHMARK(diffBlock)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pennaril::bench

BENCHMARK_MAIN();

// Loading a script of about a million lines, cutting out its last mission
// and listing that mission's checkpoints; and saving the script back.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <filesystem>

#include "editor/open_and_switch.h"
#include "generated_script.h"
#include "script/checkpoint_list.h"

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

BENCHMARK_CAPTURE(openScript, Ansi, TextEncoding::Ansi)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(openScript, Utf16LE, TextEncoding::Utf16LE)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(saveScript, Ansi, TextEncoding::Ansi)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(saveScript, Utf16LE, TextEncoding::Utf16LE)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pennaril::bench

BENCHMARK_MAIN();

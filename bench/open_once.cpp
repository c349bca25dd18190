// Opens a script as the editor does (load, cut out the last mission, list
// its checkpoints), optionally saves it, and reports the peak memory: for
// whole-process comparisons with other programs on the same file.
//   pennaril-open-once generate FILE [utf16]   writes the benchmark script
//   pennaril-open-once FILE [SAVED-COPY]
#include <sys/resource.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "editor/open_and_switch.h"
#include "generated_script.h"

int main(int argc, char** argv) {
  using namespace pennaril;
  if (argc >= 3 && std::string(argv[1]) == "generate") {
    const bool utf16 = argc >= 4 && std::string(argv[3]) == "utf16";
    bench::writeGeneratedScript(argv[2], utf16 ? TextEncoding::Utf16LE : TextEncoding::Ansi);
    return 0;
  }
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s FILE [SAVED-COPY] | generate FILE [utf16]\n", argv[0]);
    return 2;
  }
  bench::NoUser user;
  Editor editor(user);
  editor.Texts.StartCaption = "Start";
  editor.Texts.CheckpointPrefix = "Checkpoint ";
  editor.Form1.ComboBox3.Text = "Take Off";
  try {
    openScriptFile(editor, argv[1]);
    if (argc >= 3) editor.Document.FileLines.saveToFile(argv[2]);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const double fileMiB = static_cast<double>(std::filesystem::file_size(argv[1])) / (1 << 20);
  std::printf("lines %d, entries %zu, file %.1f MiB, peak memory %.1f MiB (%.2f x file)\n",
              editor.Document.FileLines.count(), editor.Form1.ListBox1.Items.size(), fileMiB,
              usage.ru_maxrss / 1024.0, usage.ru_maxrss / 1024.0 / fileMiB);
  return 0;
}

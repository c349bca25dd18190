// pennaril-cli reads only the mission's block where it can; the file it
// writes is byte for byte the file the engine writes after loading all of it.
#include "cli_fixture.h"
#include "editor/checkpoint_commands.h"
#include "editor/checkpoint_selection.h"
#include "editor/control_states.h"
#include "editor/open_and_switch.h"
#include "editor/saving.h"
#include "editor/value_entry.h"

namespace pennaril {
namespace {

struct Command {
  Lines words;                   // after the file
  void (*edit)(Editor& editor);  // the same edit through the engine's handlers
};

void typeX(Editor& e, const std::string& value) {
  e.Form1.LabeledEdit1.Text = value;
  LabeledEdit1KeyUp(e);
}

const Command kCommands[] = {
    {{"set", "-m", "3", "-c", "2", "--x", "-4,5"},
     [](Editor& e) {
       test::clickEntry(e, 2);
       typeX(e, "-4,5");
     }},
    {{"add", "-m", "10", "--x", "7"},
     [](Editor& e) {
       Button1Click(e);
       typeX(e, "7");
     }},
    {{"delete", "-m", "1", "-c", "1"},
     [](Editor& e) {
       test::clickEntry(e, 1);
       Button2Click(e);
     }},
};

// The file as the engine saves it after loading the whole of it.
std::string savedByTheEngine(const std::string& bytes, const Command& command) {
  test::ScriptedUser user;
  Editor e(user);
  const int mission = std::stoi(command.words[2]) - 1;
  e.Form1.ComboBox3.Text = kMissionNamesForTest[mission];
  e.Texts.StartCaption = "Start";
  e.Texts.CheckpointPrefix = "Checkpoint ";
  openScriptBytes(e, bytes, "script.txt");
  command.edit(e);
  clearSelection(e);
  showBlockWithoutSelection(e.Form1);
  writeBack(e.Document);
  return e.Document.FileLines.bytes();
}

std::string joinWith(const Lines& lines, const std::string& lineBreak, bool finalBreak) {
  std::string text = joinLines(lines, lineBreak);
  if (!finalBreak) text.resize(text.size() - lineBreak.size());
  return text;
}

TEST_F(CliTest, EveryEditWritesTheBytesTheEngineSavesForEveryLineEnd) {
  for (const TextEncoding encoding : kAllEncodings) {
    for (const std::string lineBreak : {"\r\n", "\n", "\r"}) {
      for (const bool finalBreak : {true, false}) {
        const std::string bytes =
            fileBytes(encoding, joinWith(tenMissionScript(), lineBreak, finalBreak));
        const std::string path = dir.path("script.txt");
        test::writeBytes(path, bytes);
        for (const Command& command : kCommands) {
          const std::string expected = savedByTheEngine(bytes, command);
          const std::string what = std::string(encodingName(encoding)) + " " +
                                   testing::PrintToString(lineBreak) + " " + command.words[0];
          Lines words = command.words;
          words.insert(words.begin() + 1, path);
          words.insert(words.end(), {"-o", output()});
          const Outcome written = run(words);
          ASSERT_EQ(written.exitCode, 0) << what << written.err;
          EXPECT_EQ(readBytes(output()), expected) << what;
          if (&command != &kCommands[0]) continue;
          // The same to standard output.
          words.back() = "-";
          const Outcome shown = run(words);
          EXPECT_EQ(shown.out, expected) << what;
        }
      }
    }
  }
}

TEST_F(CliTest, InPlaceEditsOfALargeScriptKeepEveryOtherByte) {
  // Many lines around the blocks, with LF breaks and text beyond ASCII.
  Lines lines;
  for (int i = 0; i < 20000; ++i)
    lines.push_back(i % 10 == 0 ? "PushS Grüße " + std::to_string(i) : "NegF");
  const Lines missions = tenMissionScript();
  lines.insert(lines.begin() + 10000, missions.begin(), missions.end());
  for (const TextEncoding encoding : {TextEncoding::Utf8, TextEncoding::Utf16LE}) {
    const std::string bytes = fileBytes(encoding, joinLines(lines, "\n"));
    const std::string path = dir.path("large.txt");
    test::writeBytes(path, bytes);
    const Outcome r = run({"set", path, "-m", "3", "-c", "2", "--x", "-4,5", "--in-place"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(readBytes(path), savedByTheEngine(bytes, kCommands[0])) << encodingName(encoding);
    // No temporary file stays behind.
    EXPECT_EQ(dir.entries(), (Lines{"err.txt", "large.txt", "out.txt"}));
  }
}

}  // namespace
}  // namespace pennaril

// Editing a block found in the raw bytes of a file (BlockInFile) gives the
// very bytes that loading, editing and saving the whole file gives.
#include <gtest/gtest.h>

#include <functional>

#include "editor/checkpoint_commands.h"
#include "editor/checkpoint_selection.h"
#include "editor/control_states.h"
#include "editor/open_and_switch.h"
#include "editor/saving.h"
#include "editor/value_entry.h"
#include "script/block_in_file.h"
#include "script/script_layout.h"
#include "script_fixtures.h"
#include "text/case_folding.h"
#include "text/errors.h"
#include "text/safe_file.h"
#include "text/unicode.h"

namespace pennaril {
namespace {

using test::fileBytes;
using test::joinLines;
using test::missionBlock;
using test::numberedRecords;
using Lines = std::vector<std::string>;
using Edit = std::function<void(Editor&)>;

constexpr int kMission = 2;  // ":Label3374"
constexpr TextEncoding kEncodings[] = {TextEncoding::Ansi, TextEncoding::Utf8,
                                       TextEncoding::Utf16LE, TextEncoding::Utf16BE};

// A stand-in for bytes that no encoder makes: invalid UTF-8 in the 8-bit
// encodings, lone surrogates in UTF-16.
constexpr const char* kOddBytes = "@ODD@";

std::string withoutMark(TextEncoding encoding, const std::string& text) {
  return fileBytes(encoding, text).substr(byteOrderMark(encoding).size());
}

// `text` in `encoding`, each kOddBytes replaced by bytes no encoder makes.
std::string scriptBytes(TextEncoding encoding, const std::string& text) {
  std::string bytes = fileBytes(encoding, text);
  const std::string placeholder = withoutMark(encoding, kOddBytes);
  std::string odd;
  switch (encoding) {
    case TextEncoding::Utf16LE:
      odd = std::string("\x00\xD8", 2) + std::string("A\x00\x00\xDC", 4);
      break;
    case TextEncoding::Utf16BE:
      odd = std::string("\xDB\xFF", 2) + std::string("\x00\x41\xDC\x00", 4);
      break;
    default:
      odd = "\xC3\x28\xFF\xED\xA0\x80\xE2\x82";
  }
  for (std::size_t at; (at = bytes.find(placeholder)) != std::string::npos;) {
    bytes.replace(at, placeholder.size(), odd);
  }
  return bytes;
}

// Script lines around the block that look like its label or end line but are not.
Lines decoys() {
  return {":Label33740",
          ":Label337",
          " :Label3374",
          ":Label3374 ",
          "PushS :Label3374",
          ":Läbel3374",
          "Jump @Label3382",
          "",
          "PushS Gaststätte " + std::string(kOddBytes),
          "NegF"};
}

enum class Place { Start, Middle, End };

struct Layout {
  TextEncoding encoding;
  std::string breaks;  // "crlf", "lf", "cr" or "mixed"
  bool finalBreak;
  Place place;
  std::string label;  // the label line as the file spells it
};

Lines blockLines(const std::string& label) {
  Lines block = missionBlock(74, {"1", "-2,5", "3"}, "-90", numberedRecords(3));
  block.front() = label;
  // Not the end line: its letter case differs, or a blank follows.
  block.insert(block.end() - 1, {"jump @label3382", "Jump @Label3382 "});
  return block;
}

std::string joinWith(const Lines& lines, const std::string& breaks, bool finalBreak) {
  static const std::string mixed[] = {"\r\n", "\n", "\r"};
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    text += lines[i];
    if (i + 1 == lines.size() && !finalBreak) break;
    if (breaks == "crlf") text += "\r\n";
    if (breaks == "lf") text += "\n";
    if (breaks == "cr") text += "\r";
    if (breaks == "mixed") text += mixed[i % 3];
  }
  return text;
}

std::string layoutBytes(const Layout& layout) {
  Lines lines;
  if (layout.place != Place::Start) lines = decoys();
  const Lines block = blockLines(layout.label);
  lines.insert(lines.end(), block.begin(), block.end());
  if (layout.place != Place::End) {
    // A later block with the same label, in another letter case, is not the one cut out.
    Lines later = missionBlock(74, {"9", "9", "9"}, "9", numberedRecords(1));
    later.front() = ":LABEL3374";
    const Lines after = decoys();
    lines.insert(lines.end(), after.begin(), after.end());
    lines.insert(lines.end(), later.begin(), later.end());
  }
  return scriptBytes(layout.encoding, joinWith(lines, layout.breaks, layout.finalBreak));
}

std::string describe(const Layout& layout) {
  static const char* places[] = {"block at the start", "block in the middle", "block at the end"};
  return std::string(encodingName(layout.encoding)) + ", " + layout.breaks +
         (layout.finalBreak ? ", final break, " : ", no final break, ") +
         places[static_cast<int>(layout.place)] + ", label " + layout.label;
}

std::vector<Layout> allLayouts() {
  const std::string labels[] = {":Label3374", ":label3374", ":LABEL3374", ":lAbEl3374"};
  std::vector<Layout> layouts;
  for (const TextEncoding encoding : kEncodings) {
    for (const char* breaks : {"crlf", "lf", "cr", "mixed"}) {
      for (const bool finalBreak : {true, false}) {
        for (const Place place : {Place::Start, Place::Middle, Place::End}) {
          layouts.push_back({encoding, breaks, finalBreak, place, labels[layouts.size() % 4]});
        }
      }
    }
  }
  return layouts;
}

// Edits as pennaril-cli makes them: the window's handlers on the block.
struct NamedEdit {
  const char* name;
  Edit edit;
};

void type(Editor& e, EditModel& field, const std::string& text, void (*keyUp)(Editor&)) {
  field.Text = text;
  keyUp(e);
}

std::vector<NamedEdit> edits() {
  return {
      {"nothing", [](Editor&) {}},
      {"set x and z of checkpoint 2",
       [](Editor& e) {
         test::clickEntry(e, 2);
         type(e, e.Form1.LabeledEdit1, "-12,5", LabeledEdit1KeyUp);
         type(e, e.Form1.LabeledEdit3, "7", LabeledEdit3KeyUp);
       }},
      {"set the start angle",
       [](Editor& e) {
         test::clickEntry(e, 0);
         type(e, e.Form1.Edit1, "45", Edit1KeyUp);
       }},
      {"add a checkpoint", [](Editor& e) { Button1Click(e); }},
      {"delete checkpoint 1 and renumber",
       [](Editor& e) {
         e.Form1.CheckBox1.Checked = true;
         test::clickEntry(e, 1);
         Button2Click(e);
       }},
  };
}

struct Result {
  Lines block;        // the block as cut out
  std::string saved;  // the whole file after the edit
};

void prepare(Editor& e) {
  e.Texts.StartCaption = "Start";
  e.Texts.CheckpointPrefix = "Checkpoint ";
  e.Form1.ComboBox3.Text = std::string(kMissionNames[kMission]);
}

void finish(Editor& e) {
  clearSelection(e);
  showBlockWithoutSelection(e.Form1);
  writeBack(e.Document);
}

Result fullPath(const std::string& bytes, const Edit& edit) {
  test::ScriptedUser user;
  Editor e(user);
  prepare(e);
  openScriptBytes(e, bytes, "script.txt");
  Result result{test::linesOf(e.Document.BlockLines), {}};
  edit(e);
  finish(e);
  result.saved = e.Document.FileLines.bytes();
  return result;
}

Result blockPath(const BlockInFile& found, const Edit& edit) {
  test::ScriptedUser user;
  Editor e(user);
  prepare(e);
  openScriptBlock(e, "script.txt", found.lines());
  Result result{test::linesOf(e.Document.BlockLines), {}};
  edit(e);
  finish(e);
  result.saved = found.bytesWith(e.Document.FileLines);
  return result;
}

TEST(BlockInFile, EveryLayoutAndEditGivesTheBytesOfTheFullLoad) {
  int compared = 0;
  for (const Layout& layout : allLayouts()) {
    const std::string bytes = layoutBytes(layout);
    const auto found = BlockInFile::find(bytes, missionLabel(kMission));
    ASSERT_TRUE(found) << describe(layout);
    EXPECT_EQ(found->encoding(), layout.encoding) << describe(layout);
    for (const NamedEdit& edit : edits()) {
      const Result full = fullPath(bytes, edit.edit);
      const Result fast = blockPath(*found, edit.edit);
      ASSERT_EQ(fast.block, full.block) << describe(layout) << ": " << edit.name;
      ASSERT_EQ(fast.block.front(), layout.label) << describe(layout);
      ASSERT_EQ(fast.saved, full.saved) << describe(layout) << ": " << edit.name;
      ++compared;
    }
  }
  EXPECT_EQ(compared, 4 * 4 * 2 * 3 * 5);
}

TEST(BlockInFile, AFileOfManyPiecesKeepsEveryBreakAcrossThePieces) {
  // Around the block, more than a file piece of lines, most with CR LF and
  // a lone LF and a lone CR here and there, a line longer than a piece, and
  // the file's last line without a break.
  const auto around = [](int lines, int seed) {
    std::string text;
    for (int i = 0; i < lines; ++i) {
      text += "PushF " + std::to_string(i * seed) + ",5";
      text += i % 9001 == 4500 ? "\n" : i % 12007 == 6000 ? "\r" : "\r\n";
    }
    return text;
  };
  const Lines block = blockLines(":Label3374");
  const std::string text = around(70000, 7) + std::string(300000, 'x') + "\r\n" +
                           joinWith(block, "crlf", true) + around(20000, 3) + std::string(70, 'y') +
                           "\n" + std::string(270000, 'z');
  for (const TextEncoding encoding : {TextEncoding::Utf8, TextEncoding::Utf16LE}) {
    const std::string bytes = scriptBytes(encoding, text);
    const auto found = BlockInFile::find(bytes, missionLabel(kMission));
    ASSERT_TRUE(found) << encodingName(encoding);
    for (const NamedEdit& edit : edits()) {
      const Result full = fullPath(bytes, edit.edit);
      const Result fast = blockPath(*found, edit.edit);
      ASSERT_TRUE(fast.saved == full.saved) << encodingName(encoding) << ": " << edit.name;
    }
  }
}

// The window opens a file by its block alone where it can: what it saves,
// the whole file's lines it keeps and the mission switch are those of the
// full load, in every layout.
TEST(BlockInFile, TheWindowsOpenOfTheBlockAloneSavesAndSwitchesAsTheFullLoad) {
  test::TempDir dir;
  const std::string path = dir.path("script.txt");
  for (const Layout& layout : allLayouts()) {
    test::writeBytes(path, layoutBytes(layout));
    test::ScriptedUser fastUser, fullUser;
    Editor fast(fastUser), full(fullUser);
    prepare(fast);
    prepare(full);
    openScriptFileForBlock(fast, path);
    openScriptFile(full, path);
    ASSERT_TRUE(fast.Document.Around) << describe(layout);
    EXPECT_EQ(fast.Document.FileLines.count(), fast.Document.BlockLines.count());
    EXPECT_EQ(test::linesOf(fast.Document.BlockLines), test::linesOf(full.Document.BlockLines));

    // Saved twice, the block growing and then shrinking.
    for (const int step : {1, 4}) {
      for (Editor* e : {&fast, &full}) {
        edits()[static_cast<std::size_t>(step)].edit(*e);
        finish(*e);
        saveToPath(*e, dir.path(e == &fast ? "fast.txt" : "full.txt"));
      }
      ASSERT_EQ(test::readBytes(dir.path("fast.txt")), test::readBytes(dir.path("full.txt")))
          << describe(layout) << ": " << edits()[static_cast<std::size_t>(step)].name;
      ASSERT_EQ(test::linesOf(wholeFileOf(fast.Document)), test::linesOf(full.Document.FileLines))
          << describe(layout);
    }

    // The whole file's lines, with the block where the full load has it.
    ScriptDocument whole = fast.Document;
    loadWholeFile(whole);
    EXPECT_FALSE(whole.Around);
    EXPECT_EQ(test::linesOf(whole.FileLines), test::linesOf(full.Document.FileLines));
    EXPECT_EQ(whole.BlockStart, full.Document.BlockStart) << describe(layout);
    EXPECT_EQ(whole.BlockEnd, full.Document.BlockEnd) << describe(layout);

    // An edit left unsaved (No), a switch to a mission the file lacks, and back.
    std::string refused[2];
    for (Editor* e : {&fast, &full}) {
      test::ScriptedUser& user = e == &fast ? fastUser : fullUser;
      edits()[3].edit(*e);
      user.answers = {MessageAnswer::No};
      e->Form1.ComboBox3.ItemIndex = 0;
      try {
        ComboBox3Click(*e);
      } catch (const EditorError& error) {
        refused[e == &fast ? 0 : 1] = error.what();
      }
      e->Form1.ComboBox3.ItemIndex = kMission;
      ComboBox3Click(*e);
    }
    EXPECT_FALSE(refused[0].empty()) << describe(layout);
    EXPECT_EQ(refused[0], refused[1]) << describe(layout);
    EXPECT_FALSE(fast.Document.Around) << describe(layout);
    EXPECT_EQ(test::linesOf(fast.Document.FileLines), test::linesOf(full.Document.FileLines));
    EXPECT_EQ(test::linesOf(fast.Document.BlockLines), test::linesOf(full.Document.BlockLines));
    EXPECT_EQ(fast.Document.BlockStart, full.Document.BlockStart) << describe(layout);
    EXPECT_EQ(fast.Document.BlockEnd, full.Document.BlockEnd) << describe(layout);
  }
}

TEST(BlockInFile, TheBlocksLineInTheFileCountsEveryKindOfBreak) {
  for (const Layout& layout : allLayouts()) {
    const std::string bytes = layoutBytes(layout);
    LineList whole;
    whole.loadFromBytes(bytes, "script.txt");
    const auto found = BlockInFile::find(bytes, missionLabel(kMission));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->firstLine(), whole.find(missionLabel(kMission))) << describe(layout);
  }
}

// A value the encoding cannot hold is refused with the line it stands on in
// the whole file, as saving the whole file refuses it.
TEST(BlockInFile, AValueTheEncodingCannotHoldNamesItsLineInTheWholeFile) {
  for (const char* breaks : {"crlf", "lf", "mixed"}) {
    const Layout layout{TextEncoding::Ansi, breaks, true, Place::Middle, ":Label3374"};
    const std::string bytes = layoutBytes(layout);
    const Edit edit = [](Editor& e) {
      test::clickEntry(e, 1);
      type(e, e.Form1.LabeledEdit2, "5\xE2\x82\xAC\xE4\xB8\x80", LabeledEdit2KeyUp);  // "5€一"
    };
    std::string fullMessage, fastMessage;
    try {
      fullPath(bytes, edit);
    } catch (const TextCodingError& error) {
      fullMessage = error.what();
    }
    try {
      blockPath(*BlockInFile::find(bytes, missionLabel(kMission)), edit);
    } catch (const TextCodingError& error) {
      fastMessage = error.what();
    }
    EXPECT_NE(fullMessage.find("U+4E00"), std::string::npos) << fullMessage;
    EXPECT_EQ(fastMessage, fullMessage) << breaks;
  }
}

// Every case found() leaves goes to the full load, which gives its own answer.
TEST(BlockInFile, LeavesWhatOnlyTheFullLoadCanTell) {
  const Lines block = blockLines(":Label3374");
  Lines farEnd = block;
  farEnd.insert(farEnd.end() - 1, kEndSearchLines + 2 - farEnd.size(), "NegF");
  struct Case {
    const char* name;
    std::string bytes;
    std::string label;
  };
  const Case cases[] = {
      {"no label line", joinLines(decoys()), ":Label3374"},
      {"no end line", joinLines(Lines(block.begin(), block.end() - 1)), ":Label3374"},
      {"end line 10001 lines after the label", joinLines(farEnd), ":Label3374"},
      {"UTF-16 of an odd length", fileBytes(TextEncoding::Utf16LE, joinLines(block)) + "x",
       ":Label3374"},
      {"an empty label", joinLines(block), ""},
      {"a label with a letter that folds from beyond ASCII", joinLines({":Kiosk"}), ":Kiosk"},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(BlockInFile::find(c.bytes, c.label)) << c.name;
  }
  // The full load tells why each block cannot be cut out.
  for (int i = 0; i < 3; ++i) {
    EXPECT_THROW(fullPath(cases[i].bytes, [](Editor&) {}), EditorError) << cases[i].name;
  }
}

// A block without its own end line that runs into another mission's label
// line, in any letter case, is never found on raw bytes: the full load
// refuses it with the words of the check.
TEST(BlockInFile, ABlockRunningIntoAnotherMissionsLabelIsLeftToTheFullLoad) {
  for (const TextEncoding encoding : kEncodings) {
    for (const std::string next : {":Label3375", ":label3375", ":LABEL3375", ":Label3372"}) {
      Lines lines = decoys();
      const Lines block = blockLines(":Label3374");
      lines.insert(lines.end(), block.begin(), block.end() - 1);
      const std::size_t nextIndex = lines.size();
      Lines following = missionBlock(75, {"9", "9", "9"}, "9", numberedRecords(1));
      following.front() = next;
      lines.insert(lines.end(), following.begin(), following.end());
      const std::string bytes = scriptBytes(encoding, joinWith(lines, "crlf", true));
      EXPECT_FALSE(BlockInFile::find(bytes, missionLabel(kMission)))
          << encodingName(encoding) << " " << next;
      const std::string nextName = next == ":Label3372" ? "Cargo Haul" : "Docking";
      const std::string nextLabel = next == ":Label3372" ? ":Label3372" : ":Label3375";
      try {
        fullPath(bytes, [](Editor&) {});
        ADD_FAILURE() << "cut out";
      } catch (const BlockCutOutError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "The mission \"Getting Wood\" has no end line \"Jump @Label3382\" before the "
                  "label \"" +
                      nextLabel + "\" of mission " + nextName + " at line " +
                      std::to_string(nextIndex + 1) + ".");
      }
      // With its end line back, the block is found, and the next label is no matter.
      lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(nextIndex), "Jump @Label3382");
      const std::string whole = scriptBytes(encoding, joinWith(lines, "crlf", true));
      EXPECT_TRUE(BlockInFile::find(whole, missionLabel(kMission))) << encodingName(encoding);
    }
  }
}

TEST(BlockInFile, AnEndLineAtTheEndOfTheSearchIsFound) {
  for (const TextEncoding encoding : kEncodings) {
    Lines lines = blockLines(":Label3374");
    lines.insert(lines.end() - 1, kEndSearchLines + 1 - lines.size(), "NegF");
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(kEndSearchLines) + 1);
    const std::string bytes = scriptBytes(encoding, joinWith(lines, "lf", false));
    const auto found = BlockInFile::find(bytes, missionLabel(kMission));
    ASSERT_TRUE(found) << encodingName(encoding);
    EXPECT_EQ(found->lines().count(), kEndSearchLines + 1);
    EXPECT_EQ(blockPath(*found, [](Editor&) {}).saved, fullPath(bytes, [](Editor&) {}).saved);
  }
}

// The label is matched on raw bytes by ASCII letter case alone. That is
// exact unless a character beyond ASCII folds to one of the label's letters:
// for every such character, a label with its ASCII letter is either left to
// the full load or found where the full load finds it.
TEST(BlockInFile, LettersThatFoldFromBeyondAsciiNeverMislead) {
  int folding = 0;
  for (char32_t c = 0x80; c < 0x110000; ++c) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    const char32_t folded = foldCase(c);
    if (folded >= 0x80) continue;
    ++folding;
    std::string beyond;
    appendCodePoint(beyond, c);
    const std::string label = ":Lab" + std::string(1, static_cast<char>(folded)) + "l3374";
    for (const TextEncoding encoding : {TextEncoding::Utf8, TextEncoding::Utf16LE}) {
      const std::string text =
          joinLines({":Lab" + beyond + "l3374", "PushF 1", label, "Jump @Label3382"});
      const std::string bytes = fileBytes(encoding, text);
      const auto found = BlockInFile::find(bytes, label);
      if (!found) continue;
      LineList whole;
      whole.loadFromBytes(bytes, "script.txt");
      EXPECT_EQ(found->firstLine(), whole.find(label)) << static_cast<unsigned>(c);
    }
  }
  EXPECT_GT(folding, 0);
}

TEST(BlockInFile, ATwoByteAnsiCodePageIsLeftToTheFullLoad) {
  std::optional<AnsiCodePage> japanese;
  try {
    japanese.emplace(932);
  } catch (const std::invalid_argument&) {
    GTEST_SKIP() << "this system has no code page 932";
  }
  const std::string bytes = joinLines(blockLines(":Label3374"));
  EXPECT_TRUE(BlockInFile::find(bytes, ":Label3374", AnsiCodePage::system()) ||
              AnsiCodePage::system().isDoubleByte());
  EXPECT_FALSE(BlockInFile::find(bytes, ":Label3374", *japanese));
}

}  // namespace
}  // namespace pennaril

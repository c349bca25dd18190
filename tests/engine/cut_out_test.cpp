/*
 * Runs cutOutBlock on small scripts and checks which lines it takes as one mission's block. A test
 * fills Document.FileLines, directly or from a file, sets MissionLabel and calls the cut-out,
 * which leaves its result in BlockStart, BlockEnd, BlockLines and BlockWhole of the same document.
 * Both bounds are zero-based indexes into FileLines, and the end line belongs to the block.
 * Failures arrive as exceptions whose texts are compared. The document keeps its values between
 * calls, so tests that cut repeatedly clear BlockLines first.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "script/script_document.h"
#include "script/script_layout.h"
#include "script_fixtures.h"
#include "text/errors.h"

namespace pennaril {
namespace {

using test::linesOf;

using test::fileBytes;
using test::joinLines;

class CutOutTest : public testing::Test {
 protected:
  // Replaces the file in memory; clearing first lets a loop call it again without keeping the
  // lines of the round before.
  void setFile(const std::vector<std::string>& lines) {
    editor.Document.FileLines.clear();
    for (const auto& line : lines) editor.Document.FileLines.add(line);
  }

  // The index error's index, or a note that another outcome came.
  std::string cutOutFailure() {
    // Both error types end as their message and success as "cut out", so one string comparison
    // tells the outcomes apart. An exception of another type escapes and fails the test.
    try {
      cutOutBlock(editor.Document);
    } catch (const ListIndexError& error) {
      return error.what();  // the index error, told as the line that is missing
    } catch (const BlockCutOutError& error) {
      return error.what();
    }
    return "cut out";
  }

  // Members are built in the order of declaration, so user has to stand before the editor that is
  // constructed from it.
  test::ScriptedUser user;
  Editor editor{user};
};

TEST_F(CutOutTest, EveryMissionOfAFileInEachEncodingCutsOutFromLabelToEndLine) {
  test::TempDir dir;
  const auto script = test::tenMissionScript();
  for (TextEncoding encoding :
       {TextEncoding::Ansi, TextEncoding::Utf8, TextEncoding::Utf16LE, TextEncoding::Utf16BE}) {
    test::writeBytes(dir.path("script.txt"), fileBytes(encoding, joinLines(script)));
    editor.Document.FileLines.loadFromFile(dir.path("script.txt"));
    for (int k = 0; k < 10; ++k) {
      editor.Document.MissionLabel = missionLabel(k);
      editor.Document.BlockLines.clear();
      cutOutBlock(editor.Document);
      const auto label = std::find(script.begin(), script.end(), missionLabel(k));
      // The search starts at the label, not at the top: the blocks share one end line, so a search
      // from the top would give the end of the first block for every mission.
      const auto end = std::find(label, script.end(), "Jump @Label3382");
      EXPECT_EQ(editor.Document.BlockStart, label - script.begin());
      EXPECT_EQ(editor.Document.BlockEnd, end - script.begin());
      EXPECT_EQ(linesOf(editor.Document.BlockLines), std::vector<std::string>(label, end + 1))
          << encodingName(encoding) << " mission " << k;
      EXPECT_TRUE(editor.Document.BlockWhole);
    }
  }
}

TEST_F(CutOutTest, TheLabelMatchesInAnyLetterCaseButTheEndLineOnlyExactly) {
  // By index: 1 is the label in capitals, 3 an end line in small letters and 4 one with a trailing
  // space, both passed over. The first exact end line is at 6, so the block runs from 1 to 6 and
  // has 6 lines.
  setFile({"x", ":LABEL3375", "PushF 1", "jump @label3382", "Jump @Label3382 ", "PushF 2",
           "Jump @Label3382", ":Label3375", "Jump @Label3382"});
  editor.Document.MissionLabel = ":Label3375";
  cutOutBlock(editor.Document);
  EXPECT_EQ(editor.Document.BlockStart, 1) << "the first of two blocks with one label";
  EXPECT_EQ(editor.Document.BlockEnd, 6);
  EXPECT_EQ(editor.Document.BlockLines.count(), 6);
}

TEST_F(CutOutTest, TheEndLineMustComeWithinTenThousandLinesAfterTheLabel) {
  for (const int distance : {10000, 10001}) {
    std::vector<std::string> lines = {"before", ":Label3372"};
    // With the label at index 1 and distance - 1 filler lines, the end line lands at 1 + distance:
    // index 10001 is still accepted, 10002 is not.
    lines.insert(lines.end(), distance - 1, "PushF 0");
    lines.insert(lines.end(), {"Jump @Label3382", "after", "Jump @Label3382"});
    setFile(lines);
    editor.Document.MissionLabel = ":Label3372";
    editor.Document.BlockLines.clear();
    // A known value, so that the failing round can show that BlockEnd is left alone.
    editor.Document.BlockEnd = 0;
    if (distance == 10000) {
      EXPECT_EQ(cutOutFailure(), "cut out");
      EXPECT_EQ(editor.Document.BlockEnd, 1 + 10000);
      EXPECT_EQ(editor.Document.BlockLines.count(), 10001);
    } else {
      EXPECT_EQ(cutOutFailure(),
                "The mission block \":Label3372\" has no end line \"Jump @Label3382\" within the "
                "10000 lines after its label line");
      EXPECT_EQ(editor.Document.BlockLines.count(), 0) << "never an unrelated block";
      // The label was found before the search for the end failed, so the start is already set.
      EXPECT_EQ(editor.Document.BlockStart, 1);
      EXPECT_EQ(editor.Document.BlockEnd, 0);
      EXPECT_FALSE(editor.Document.BlockWhole);
    }
  }
}

TEST_F(CutOutTest, AMissingLabelOrEndLineIsAnIndexErrorThatNamesTheLine) {
  // The only end line, at index 2, lies before :Label3373 at index 3, so it does not count as that
  // block's end.
  setFile({":Label3372", "PushF 0", "Jump @Label3382", ":Label3373", "PushF 0"});
  editor.Document.BlockEnd = 2;
  editor.Document.MissionLabel = ":Label3374";
  EXPECT_EQ(cutOutFailure(),
            "The mission \"Getting Wood\" has no label line \":Label3374\" in this file.");
  EXPECT_EQ(editor.Document.BlockStart, -1);
  EXPECT_EQ(editor.Document.BlockEnd, 2) << "left as the last cut-out set it";
  EXPECT_FALSE(editor.Document.BlockWhole);

  editor.Document.MissionLabel = ":Label3373";
  EXPECT_EQ(cutOutFailure(),
            "The mission \"Long Way Round\" has no end line \"Jump @Label3382\" after its label "
            "line \":Label3373\" in this file.");
  EXPECT_EQ(editor.Document.BlockStart, 3);
  EXPECT_EQ(editor.Document.BlockLines.count(), 0);

  setFile({});
  EXPECT_EQ(cutOutFailure(),
            "The mission \"Long Way Round\" has no label line \":Label3373\" in this file.")
      << "an empty file has no label";
}

// Every block ends with the same end line: a block that lacks its own must
// not take the next mission's, whatever the letter case of that one's label.
TEST_F(CutOutTest, AnotherMissionsLabelLineBeforeTheEndLineFailsLikeAMissingEndLine) {
  for (const std::string next : {":Label3374", ":LABEL3374", ":label3374", ":lAbEl3374"}) {
    setFile({":Label3372", "Jump @Label3382", ":Label3373", "PushF 1", next, "PushF 2",
             "Jump @Label3382"});
    editor.Document.MissionLabel = ":Label3373";
    editor.Document.BlockLines.clear();
    editor.Document.BlockEnd = 1;
    EXPECT_EQ(cutOutFailure(),
              "The mission \"Long Way Round\" has no end line \"Jump @Label3382\" before the "
              "label \":Label3374\" of mission Getting Wood at line 5.")
        << next;
    EXPECT_EQ(editor.Document.BlockLines.count(), 0) << "nothing of the next block to edit";
    EXPECT_FALSE(editor.Document.BlockWhole);
    EXPECT_EQ(editor.Document.BlockStart, 2);
    EXPECT_EQ(editor.Document.BlockEnd, 1) << "left as the last cut-out set it";

    editor.Document.MissionLabel = missionLabel(2);
    editor.Document.BlockLines.clear();
    EXPECT_EQ(cutOutFailure(), "cut out") << "the next block itself is whole";
    EXPECT_EQ(editor.Document.BlockStart, 4);
  }
  // Lines that only look like labels, and the block's own label again, do not end it.
  setFile({":Label3373", ":Label33", ":Label3371", ":Label3382", " :Label3374", ":Label33740",
           ":LABEL3373", "Jump @Label3382"});
  // A shortened number, an extra digit, a leading space and the numbers 3371 and 3382 do not count
  // as another mission's label, so the search runs on to the end line at index 7.
  editor.Document.MissionLabel = ":Label3373";
  editor.Document.BlockLines.clear();
  EXPECT_EQ(cutOutFailure(), "cut out");
  EXPECT_EQ(editor.Document.BlockEnd, 7);
}

// A file without a byte-order mark whose every second byte is NUL is UTF-16
// read as ANSI text: no label is found, and the message says why.
TEST_F(CutOutTest, AMissingLabelInAFileThatLooksLikeUtf16WithoutAMarkSaysSo) {
  const std::string withMark =
      fileBytes(TextEncoding::Utf16LE, joinLines(test::tenMissionScript()));
  const std::string bigEndian =
      fileBytes(TextEncoding::Utf16BE, joinLines(test::tenMissionScript()));
  const std::string notice =
      " The file looks like UTF-16 without a byte-order mark: it is read as ANSI text, so add the "
      "mark (save it as UTF-16 with a byte-order mark) to edit it.";
  test::TempDir dir;
  // Dropping the first two bytes removes the mark. The NULs then sit at odd offsets in the
  // little-endian text and at even ones in the big-endian text, and both patterns must be noticed.
  for (const std::string& bytes : {withMark.substr(2), bigEndian.substr(2)}) {
    test::writeBytes(dir.path("script.txt"), bytes);
    editor.Document.FileLines.loadFromFile(dir.path("script.txt"));
    editor.Document.MissionLabel = ":Label3372";
    EXPECT_EQ(cutOutFailure(),
              "The mission \"Cargo Haul\" has no label line \":Label3372\" in this file." + notice);
    editor.Document.FileLines.loadFromBytes(bytes, "standard input");
    EXPECT_TRUE(editor.Document.FileLines.looksLikeUtf16WithoutMark());
    EXPECT_EQ(editor.Document.FileLines.encoding(), TextEncoding::Ansi)
        << "still read as the mark says";
  }
  // With its mark the file is read as UTF-16; and a file with a NUL in only
  // some of its second bytes does not look like UTF-16.
  test::writeBytes(dir.path("script.txt"), withMark);
  editor.Document.FileLines.loadFromFile(dir.path("script.txt"));
  EXPECT_FALSE(editor.Document.FileLines.looksLikeUtf16WithoutMark());
  std::string mixed = withMark.substr(2);
  // Offset 301 is odd, so it is the high byte of a little-endian unit, NUL until now. This one
  // byte is enough to drop the notice from the message below.
  mixed[301] = 'x';
  test::writeBytes(dir.path("script.txt"), mixed);
  editor.Document.FileLines.loadFromFile(dir.path("script.txt"));
  EXPECT_FALSE(editor.Document.FileLines.looksLikeUtf16WithoutMark());
  EXPECT_EQ(cutOutFailure(),
            "The mission \"Cargo Haul\" has no label line \":Label3372\" in this file.");
}

TEST_F(CutOutTest, APendingChangeIsADifferenceBetweenBlockAndSnapshot) {
  EXPECT_FALSE(hasPendingChange(editor.Document)) << "two empty lists";
  editor.Document.BlockLines.setText("a\r\nb\r\n");
  EXPECT_TRUE(hasPendingChange(editor.Document));
  editor.Document.SnapshotLines.setText(editor.Document.BlockLines.text());
  EXPECT_FALSE(hasPendingChange(editor.Document));
  editor.Document.BlockLines.put(1, "B");
  EXPECT_TRUE(hasPendingChange(editor.Document)) << "letter case counts";
  // Putting the small b back removes the letter-case difference, so the added empty line is the
  // sole one left to detect.
  editor.Document.BlockLines.put(1, "b");
  editor.Document.BlockLines.add("");
  EXPECT_TRUE(hasPendingChange(editor.Document)) << "an added empty line counts";
}

}  // namespace
}  // namespace pennaril

#include <gtest/gtest.h>

#include <algorithm>

#include "errors.h"
#include "script_document.h"
#include "script_fixtures.h"
#include "script_layout.h"

namespace pennaril {
namespace {

using test::linesOf;

using test::fileBytes;
using test::joinLines;

class CutOutTest : public testing::Test {
 protected:
  void setFile(const std::vector<std::string>& lines) {
    editor.FileLines.clear();
    for (const auto& line : lines) editor.FileLines.add(line);
  }

  // The index error's index, or a note that another outcome came.
  std::string cutOutFailure() {
    try {
      cutOutBlock(editor);
    } catch (const ListIndexError& error) {
      return error.what();  // the index error, told as the line that is missing
    } catch (const BlockCutOutError& error) {
      return error.what();
    }
    return "cut out";
  }

  test::ScriptedUser user;
  Editor editor{user};
};

TEST_F(CutOutTest, EveryMissionOfAFileInEachEncodingCutsOutFromLabelToEndLine) {
  test::TempDir dir;
  const auto script = test::tenMissionScript();
  for (TextEncoding encoding :
       {TextEncoding::Ansi, TextEncoding::Utf8, TextEncoding::Utf16LE, TextEncoding::Utf16BE}) {
    test::writeBytes(dir.path("script.txt"), fileBytes(encoding, joinLines(script)));
    editor.FileLines.loadFromFile(dir.path("script.txt"));
    for (int k = 0; k < 10; ++k) {
      editor.MissionLabel = missionLabel(k);
      editor.BlockLines.clear();
      cutOutBlock(editor);
      const auto label = std::find(script.begin(), script.end(), missionLabel(k));
      const auto end = std::find(label, script.end(), "Jump @Label3382");
      EXPECT_EQ(editor.BlockStart, label - script.begin());
      EXPECT_EQ(editor.BlockEnd, end - script.begin());
      EXPECT_EQ(linesOf(editor.BlockLines), std::vector<std::string>(label, end + 1))
          << encodingName(encoding) << " mission " << k;
      EXPECT_TRUE(editor.BlockWhole);
    }
  }
}

TEST_F(CutOutTest, TheLabelMatchesInAnyLetterCaseButTheEndLineOnlyExactly) {
  setFile({"x", ":LABEL3375", "PushF 1", "jump @label3382", "Jump @Label3382 ", "PushF 2",
           "Jump @Label3382", ":Label3375", "Jump @Label3382"});
  editor.MissionLabel = ":Label3375";
  cutOutBlock(editor);
  EXPECT_EQ(editor.BlockStart, 1) << "the first of two blocks with one label";
  EXPECT_EQ(editor.BlockEnd, 6);
  EXPECT_EQ(editor.BlockLines.count(), 6);
}

TEST_F(CutOutTest, TheEndLineMustComeWithinTenThousandLinesAfterTheLabel) {
  for (const int distance : {10000, 10001}) {
    std::vector<std::string> lines = {"before", ":Label3372"};
    lines.insert(lines.end(), distance - 1, "PushF 0");
    lines.insert(lines.end(), {"Jump @Label3382", "after", "Jump @Label3382"});
    setFile(lines);
    editor.MissionLabel = ":Label3372";
    editor.BlockLines.clear();
    editor.BlockEnd = 0;
    if (distance == 10000) {
      EXPECT_EQ(cutOutFailure(), "cut out");
      EXPECT_EQ(editor.BlockEnd, 1 + 10000);
      EXPECT_EQ(editor.BlockLines.count(), 10001);
    } else {
      EXPECT_EQ(cutOutFailure(),
                "The mission block \":Label3372\" has no end line \"Jump @Label3382\" within the "
                "10000 lines after its label line");
      EXPECT_EQ(editor.BlockLines.count(), 0) << "never an unrelated block";
      EXPECT_EQ(editor.BlockStart, 1);
      EXPECT_EQ(editor.BlockEnd, 0);
      EXPECT_FALSE(editor.BlockWhole);
    }
  }
}

TEST_F(CutOutTest, AMissingLabelOrEndLineIsAnIndexErrorThatNamesTheLine) {
  setFile({":Label3372", "PushF 0", "Jump @Label3382", ":Label3373", "PushF 0"});
  editor.BlockEnd = 2;
  editor.MissionLabel = ":Label3374";
  EXPECT_EQ(cutOutFailure(),
            "The mission \"Getting Wood\" has no label line \":Label3374\" in this file.");
  EXPECT_EQ(editor.BlockStart, -1);
  EXPECT_EQ(editor.BlockEnd, 2) << "left as the last cut-out set it";
  EXPECT_FALSE(editor.BlockWhole);

  editor.MissionLabel = ":Label3373";
  EXPECT_EQ(cutOutFailure(),
            "The mission \"Long Way Round\" has no end line \"Jump @Label3382\" after its label "
            "line \":Label3373\" in this file.");
  EXPECT_EQ(editor.BlockStart, 3);
  EXPECT_EQ(editor.BlockLines.count(), 0);

  setFile({});
  EXPECT_EQ(cutOutFailure(),
            "The mission \"Long Way Round\" has no label line \":Label3373\" in this file.")
      << "an empty file has no label";
}

TEST_F(CutOutTest, APendingChangeIsADifferenceBetweenBlockAndSnapshot) {
  EXPECT_FALSE(hasPendingChange(editor)) << "two empty lists";
  editor.BlockLines.setText("a\r\nb\r\n");
  EXPECT_TRUE(hasPendingChange(editor));
  editor.SnapshotLines.setText(editor.BlockLines.text());
  EXPECT_FALSE(hasPendingChange(editor));
  editor.BlockLines.put(1, "B");
  EXPECT_TRUE(hasPendingChange(editor)) << "letter case counts";
  editor.BlockLines.put(1, "b");
  editor.BlockLines.add("");
  EXPECT_TRUE(hasPendingChange(editor)) << "an added empty line counts";
}

}  // namespace
}  // namespace pennaril

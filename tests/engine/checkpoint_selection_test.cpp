/*
 * Clicks entries in the checkpoint list of an in-memory editor and checks what each click does to
 * the edit fields, the tags in the mission block, the stored selection and the enabled groups.
 * Most tests load a block through the fixture, click by list position, then read the form and the
 * block back. The block carries the state between clicks, since tagged value lines mark the
 * current entry and must move with it. The later tests cover when incomplete values keep an entry
 * selected or hold Save back, and how record number lines are found.
 */
#include "editor/checkpoint_selection.h"

#include <gtest/gtest.h>

#include <array>

#include "script/checkpoint_list.h"
#include "script/line_tags.h"
#include "script/script_document.h"
#include "script_fixtures.h"
#include "text/errors.h"

namespace pennaril {
namespace {

using test::missionBlock;
using test::Record;

// Every test gets a fresh editor and user, so tags, selection and shown messages don't carry over
// from one test to another. The texts set here are the ones later expectations spell out, such as
// the captions "Start" and "Checkpoint 3" and the warning "Incomplete values".
class SelectionTest : public testing::Test {
 protected:
  SelectionTest() {
    editor.Texts.StartCaption = "Start";
    editor.Texts.CheckpointPrefix = "Checkpoint ";
    editor.Texts.MB_CheckpParam_Text = "Incomplete values";
    editor.Languages.LanguageList.add("MB_Attention=Attention");
  }

  void setBlock(const std::vector<std::string>& lines) { test::putBlock(editor, lines); }

  void select(int position) { test::clickEntry(editor, position); }

  // Order is X, Y, Z, angle, and the expected lists throughout rely on it. A checkpoint has no
  // angle, so its fourth string is empty.
  std::vector<std::string> fields() const {
    const FormModel& f = editor.Form1;
    return {f.LabeledEdit1.Text, f.LabeledEdit2.Text, f.LabeledEdit3.Text, f.Edit1.Text};
  }

  // The indexes of the block lines that carry a tag.
  std::vector<int> taggedLines() const {
    std::vector<int> tagged;
    for (int i = 0; i < editor.Document.BlockLines.count(); ++i) {
      // The underscore is what tells a tagged line from a plain one: "PushF_x 10,5" counts, "PushF
      // 10,5" doesn't. A NegF line is never counted, so a record with a negative value still gives
      // three tagged lines.
      if (editor.Document.BlockLines[i].starts_with("PushF_")) tagged.push_back(i);
    }
    return tagged;
  }

  // Must stay declared before the editor, which is built from it; members are initialized in
  // declaration order.
  test::ScriptedUser user;
  Editor editor{user};
};

TEST_F(SelectionTest, TheStartEntryShowsItsSignedValuesAndTagsTheirLines) {
  setBlock(missionBlock(72, {"-12,5", "3", "-7"}, "-90", test::numberedRecords(2)));
  select(0);
  EXPECT_EQ(fields(), (std::vector<std::string>{"-12,5", "3", "-7", "-90"}));
  EXPECT_EQ(editor.Document.BlockLines[1], "PushF_x 12,5");
  EXPECT_EQ(editor.Document.BlockLines[2], "NegF");
  EXPECT_EQ(editor.Document.BlockLines[3], "PushF_y 3");
  EXPECT_EQ(editor.Document.BlockLines[4], "PushF_z 7");
  // The angle is located from its marker because signs earlier in the block shift its position.
  // Here the angle is negative too, so its number is two lines above the marker and NegF lies
  // between them.
  const int marker = editor.Document.BlockLines.find("PushS 7871");
  EXPECT_EQ(editor.Document.BlockLines[marker - 2], "PushF_rotate 90")
      << "two lines before the marker";
  EXPECT_EQ(editor.Document.BlockLines[marker - 1], "NegF");
  EXPECT_EQ(editor.Selection.XValue, "12,5");
  EXPECT_EQ(editor.Selection.ZValue, "7");
  EXPECT_EQ(editor.Selection.AngleValue, "90");
  EXPECT_EQ(editor.Selection.SelectedIndex, 0);
  EXPECT_EQ(editor.Selection.SelectedNumber, -1)
      << "the accepted entry is the one a later click leaves, also when keys move the selection";
  const FormModel& form = editor.Form1;
  EXPECT_TRUE(form.GroupBox3.Enabled && form.GroupBox5.Enabled);
  EXPECT_FALSE(form.Button2.Enabled) << "the Start record cannot be deleted";
  EXPECT_EQ(form.GroupBox3.FontColor, TextColor::WindowText);
  EXPECT_EQ(form.GroupBox5.FontColor, TextColor::WindowText);
}

TEST_F(SelectionTest, AStartEntryWithoutAngleMarkerStopsWithTheIndexError) {
  auto block = missionBlock(72, {"1", "2", "3"}, "45", test::numberedRecords(1));
  block[9] = "PushS 7800";
  setBlock(block);
  editor.Document.MissionLabel = ":Label3372";
  try {
    select(0);
    ADD_FAILURE() << "no error";
  } catch (const ListIndexError& error) {
    EXPECT_STREQ(
        error.what(),
        "The mission \"Cargo Haul\" has no angle marker line \"PushS 7871\" in its block.");
    EXPECT_EQ(error.index(), -3) << "it stops where reading the line before the marker would";
  }
  EXPECT_EQ(fields(), (std::vector<std::string>{"1", "2", "3", ""}));
  EXPECT_FALSE(editor.Form1.GroupBox5.Enabled) << "there is no angle to type";
  select(1);
  EXPECT_TRUE(user.shown.empty()) << "an angle that cannot be typed does not hold the Start entry";
  EXPECT_EQ(editor.Form1.ListBox1.ItemIndex, 1);
}

TEST_F(SelectionTest, ACheckpointTagsOnlyTheLinesOfItsRecord) {
  setBlock(missionBlock(72, {"1", "2", "3"}, "0", test::numberedRecords(12)));
  select(2);  // record 1; records 10 and 11 must stay untouched
  EXPECT_EQ(fields(), (std::vector<std::string>{"10,5", "11", "12", ""}));
  const std::vector<int> expected{22, 23, 24};
  EXPECT_EQ(taggedLines(), expected);
  EXPECT_EQ(editor.Document.BlockLines[22], "PushF_x 10,5");
  // One less than the list position, because the Start entry takes position 0; Start itself gives
  // -1.
  EXPECT_EQ(editor.Selection.SelectedNumber, 1);
  EXPECT_EQ(editor.Selection.SelectedIndex, 2);
  EXPECT_FALSE(editor.Form1.GroupBox5.Enabled);
  EXPECT_EQ(editor.Form1.GroupBox5.FontColor, TextColor::BtnShadow);
  EXPECT_TRUE(editor.Form1.Button2.Enabled);
}

TEST_F(SelectionTest, SelectingAnotherEntryMovesTheTags) {
  setBlock(missionBlock(72, {"1", "2", "3"}, "0", test::numberedRecords(3)));
  select(0);
  select(3);
  EXPECT_EQ(fields(), (std::vector<std::string>{"20,5", "21", "22", ""}));
  EXPECT_EQ(taggedLines().size(), 3u);
  select(1);
  EXPECT_EQ(fields(), (std::vector<std::string>{"00,5", "01", "02", ""}));
  EXPECT_EQ(taggedLines(), (std::vector<int>{12, 13, 14}));
}

// Captions show the record's number plus one, so a record numbered 5 reads "Checkpoint 6".
// Captions can therefore be out of order, repeated or have gaps, and an entry has to be tied to
// the record it came from instead of being looked up by number.
TEST_F(SelectionTest, EachEntryStandsForTheRecordThatMadeItWhateverItsNumber) {
  struct Case {
    const char* what;
    std::vector<std::string> numbers;
    std::vector<std::string> captions;
  } cases[] = {
      {"numbered 0, 5, 2",
       {"0", "5", "2"},
       {"Start", "Checkpoint 1", "Checkpoint 6", "Checkpoint 3"}},
      {"one number twice",
       {"0", "0", "1"},
       {"Start", "Checkpoint 1", "Checkpoint 1", "Checkpoint 2"}},
      {"a gap after a deletion", {"0", "2"}, {"Start", "Checkpoint 1", "Checkpoint 3"}},
  };
  for (const auto& c : cases) {
    std::vector<Record> records;
    for (std::size_t k = 0; k < c.numbers.size(); ++k) {
      const std::string n = std::to_string(k);
      // Values are built from the record's position, not its number, so two records both numbered
      // 0 still differ: the first has X "01", the second "11". Showing the wrong one would fail
      // the comparison.
      records.push_back({{n + "1", "-" + n + "2", n + "3"}, c.numbers[k]});
    }
    setBlock(missionBlock(72, {"1", "2", "3"}, "0", records));
    EXPECT_EQ(editor.Form1.ListBox1.Items, c.captions) << c.what;
    for (std::size_t k = 0; k < records.size(); ++k) {
      select(static_cast<int>(k) + 1);
      const test::Point& at = records[k].at;
      EXPECT_EQ(fields(), (std::vector<std::string>{at.x, at.y, at.z, ""})) << c.what << " " << k;
      EXPECT_EQ(taggedLines().size(), 3u) << "only the record of the entry is tagged";
      EXPECT_TRUE(editor.Form1.GroupBox3.Enabled && editor.Form1.Button2.Enabled);
    }
  }
}

TEST_F(SelectionTest, WithoutAStartMarkerTheFirstRecordsEntryIsTheStartEntry) {
  auto block =
      missionBlock(72, {"1", "2", "3"}, "0", {{{"4", "5", "6"}, "0"}, {{"7", "8", "9"}, "1"}});
  for (auto& line : block) {
    // Turns the start marker into an unrelated line. The first record's entry then takes the Start
    // caption at position 0, so the list has two entries for two records and position 1 stands for
    // the second record.
    if (line == "PushS 7862") line = "PushS 7000";
  }
  setBlock(block);
  EXPECT_EQ(editor.Form1.ListBox1.Items, (std::vector<std::string>{"Start", "Checkpoint 2"}));
  select(1);
  EXPECT_EQ(fields(), (std::vector<std::string>{"7", "8", "9", ""}))
      << "the entry captioned 2 shows the record numbered 1";
}

TEST_F(SelectionTest, AnEntryOfASecondStartMarkerHasNothingToTypeAndCanBeLeft) {
  auto block = missionBlock(72, {"1", "2", "3"}, "0", {{{"4", "5", "6"}, "0"}});
  // A second start marker adds another Start entry to the list but brings no values of its own.
  // The real checkpoint moves to position 2 as a result.
  block.insert(block.begin() + 6, "PushS 7862");
  setBlock(block);
  ASSERT_EQ(editor.Form1.ListBox1.Items,
            (std::vector<std::string>{"Start", "Start", "Checkpoint 1"}));
  select(1);
  EXPECT_EQ(fields(), (std::vector<std::string>{"", "", "", ""}));
  EXPECT_TRUE(taggedLines().empty());
  EXPECT_FALSE(editor.Form1.GroupBox3.Enabled) << "nothing to type into";
  EXPECT_FALSE(editor.Form1.Button2.Enabled) << "nothing to delete";
  select(2);
  EXPECT_TRUE(user.shown.empty()) << "no values to complete, so leaving is not refused";
  EXPECT_EQ(fields(), (std::vector<std::string>{"4", "5", "6", ""}));
}

TEST_F(SelectionTest, AClickOnTheHighlightedEntrySelectsItAgain) {
  setBlock(missionBlock(72, {"1", "2", "3"}, "0", test::numberedRecords(2)));
  select(2);
  // Both the tags and the X field are put out of step with the block, so the second click on the
  // same entry must read the record again instead of returning early. "5" is a complete number, so
  // the click isn't refused for it.
  untagAll(editor.Document.BlockLines);
  editor.Form1.LabeledEdit1.Text = "5";  // what a stale window might hold
  select(2);
  EXPECT_EQ(fields(), (std::vector<std::string>{"10,5", "11", "12", ""}));
  EXPECT_EQ(taggedLines().size(), 3u);
}

TEST_F(SelectionTest, ALineThatIsExactlyPushFGivesNoValueAndNoTag) {
  auto block = missionBlock(72, {"1", "2", "3"}, "0", {{{"7", "8", "9"}, "0"}});
  ASSERT_EQ(block[12], "PushF 7");
  // A value line with nothing after the command. Filling goes by the first field still empty, so
  // the values shift: 8 lands in X and 9 in Y, and Z stays empty.
  block[12] = "PushF";
  setBlock(block);
  select(1);
  EXPECT_EQ(fields(), (std::vector<std::string>{"8", "9", "", ""}))
      << "the empty value leaves X empty, so the next line fills it";
  EXPECT_EQ(editor.Document.BlockLines[12], "PushF");

  // The NegF now puts a minus into the empty X field. X is then no longer empty, so 9 goes to Y.
  block[13] = "NegF";
  setBlock(block);
  select(1);
  EXPECT_EQ(fields(), (std::vector<std::string>{"-", "9", "", ""}))
      << "with NegF after it the field shows the sign alone";
  EXPECT_EQ(editor.Document.BlockLines[12], "PushF");
}

TEST_F(SelectionTest, LeavingAnEntryWithAnIncompleteFieldIsRefused) {
  const auto block = missionBlock(72, {"1", "2", "3"}, "90", test::numberedRecords(2));
  struct Case {
    int from;
    std::string field;  // which field to change, and to what
    std::string text;
    bool refused;
  } cases[] = {
      {0, "Edit1", "", true},           {0, "Edit1", "-", true},
      {0, "LabeledEdit2", "-", true},   {0, "Edit1", "-5", false},
      {1, "LabeledEdit3", "", true},    {1, "LabeledEdit1", "-", true},
      {1, "LabeledEdit1", "-1", false},
  };
  for (const auto& c : cases) {
    setBlock(block);
    select(c.from);
    // Drops whatever was shown while the case was set up, so that the count below covers only the
    // attempt to leave.
    user.shown.clear();
    FormModel& f = editor.Form1;
    EditModel& field = c.field == "Edit1"          ? f.Edit1
                       : c.field == "LabeledEdit1" ? f.LabeledEdit1
                       : c.field == "LabeledEdit2" ? f.LabeledEdit2
                                                   : f.LabeledEdit3;
    field.Text = c.text;
    // Taken after the selection, so it includes the current entry's tags. An equal text after a
    // refusal proves that the tags didn't move to the entry that was clicked.
    const std::string before = editor.Document.BlockLines.text();
    select(2);
    EXPECT_EQ(user.shown.size(), c.refused ? 1u : 0u) << c.from << " " << c.field << "=" << c.text;
    if (c.refused) {
      EXPECT_EQ(f.ListBox1.ItemIndex, c.from);
      EXPECT_EQ(field.Text, c.text) << "the fields stay as the user left them";
      EXPECT_EQ(editor.Document.BlockLines.text(), before);
    }
  }
}

TEST_F(SelectionTest, LeavingACheckpointNeverLooksAtTheAngleField) {
  setBlock(missionBlock(72, {"1", "2", "3"}, "90", test::numberedRecords(2)));
  select(1);
  editor.Form1.Edit1.Text = "";
  select(2);
  EXPECT_TRUE(user.shown.empty());
  EXPECT_EQ(editor.Form1.ListBox1.ItemIndex, 2);
}

// A record whose value lines leave a field empty or with a lone minus sign
// is the file's own: it neither keeps the entry selected nor holds Save
// back. Only the user's typing that leaves a field so does.
TEST_F(SelectionTest, TheFilesOwnIncompleteValuesNeverHoldTheEntry) {
  auto block = missionBlock(72, {"1", "2", "3"}, "0", test::numberedRecords(2));
  ASSERT_EQ(block[12], "PushF 00,5");
  ASSERT_EQ(block[14], "PushF 02");
  block[12] = "PushF";
  block[14] = block[13];  // the record has no Z line
  block[13] = "NegF";
  setBlock(block);
  select(1);
  ASSERT_EQ(fields(), (std::vector<std::string>{"-", "01", "", ""}));
  EXPECT_TRUE(selectedValuesCanBeSaved(editor.Form1));
  select(2);
  EXPECT_TRUE(user.shown.empty());
  EXPECT_EQ(editor.Form1.ListBox1.ItemIndex, 2);

  select(1);
  // The same record now holds the entry, because Y differs from what the block filled in. The
  // incomplete X and Z were accepted a moment ago.
  editor.Form1.LabeledEdit2.Text = "";
  select(2);
  ASSERT_EQ(user.shown.size(), 1u);
  EXPECT_EQ(user.shown[0].text, "Incomplete values");
  EXPECT_EQ(editor.Form1.ListBox1.ItemIndex, 1);
}

// The result is a position in the order X, Y, Z, angle, or -1 when no field holds Save back. A
// field counts only if its text differs from what was filled in and isn't a number with a decimal
// comma: typing "1,5" passes, while "1.5", "1," and "1,2,3" don't. "0.887" passes when it is what
// the field was filled with.
TEST(FieldHoldingSaveBack, IsTheFirstFieldTypedIntoThatHoldsNoNumber) {
  struct Case {
    const char* name;
    std::array<const char*, 4> filled;
    std::array<const char*, 4> typed;  // nullptr: left as filled
    bool angleGroup;
    int holding;
  };
  const Case cases[] = {
      {"untouched", {"0.887", "-", "", "1.5"}, {}, true, -1},
      {"X emptied", {"1", "2", "3", "4"}, {"", nullptr, nullptr, nullptr}, true, 0},
      {"Y a lone minus", {"1", "0.887", "3", "4"}, {nullptr, "-", nullptr, nullptr}, false, 1},
      {"Z with a point", {"1", "2", "3", "4"}, {nullptr, nullptr, "1.5", nullptr}, false, 2},
      {"Z with a comma", {"1", "2", "0.887", "4"}, {nullptr, nullptr, "1,5", nullptr}, false, -1},
      {"the angle", {"1", "2", "3", "4"}, {nullptr, nullptr, nullptr, "1,"}, true, 3},
      {"angle, group off", {"1", "2", "3", "4"}, {nullptr, nullptr, nullptr, ""}, false, -1},
      {"the first of two", {"1", "2", "3", "4"}, {nullptr, "1,2,3", ",5", nullptr}, true, 1},
      {"typed as filled", {"0.887", "2", "3", "4"}, {"0.887", nullptr, nullptr, nullptr}, true, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FormModel form;
    form.GroupBox3.SetUsable(true);
    form.GroupBox5.SetUsable(c.angleGroup);
    EditModel* fields[] = {&form.LabeledEdit1, &form.LabeledEdit2, &form.LabeledEdit3, &form.Edit1};
    for (std::size_t k = 0; k < 4; ++k) {
      // fill sets the text that counts as the file's own, and assigning Text afterwards stands for
      // typing. The order matters, since the check compares the two.
      fields[k]->fill(c.filled[k]);
      if (c.typed[k] != nullptr) fields[k]->Text = c.typed[k];
    }
    EXPECT_EQ(fieldHoldingSaveBack(form), c.holding);
    EXPECT_EQ(selectedValuesCanBeSaved(form), c.holding < 0);
    // Turning off this group silences the angle as well, even in the cases where the angle's own
    // group is still on.
    form.GroupBox3.SetUsable(false);
    EXPECT_EQ(fieldHoldingSaveBack(form), -1) << "nothing to type into, nothing to hold back";
  }
}

TEST_F(SelectionTest, TheSaveWarningNamesTheFieldAsTheWindowLabelsIt) {
  setBlock(missionBlock(72, {"1", "2", "3"}, "90", test::numberedRecords(2)));
  editor.Languages.LanguageList.add("TurningAngle=Angle of the start");
  select(0);
  EXPECT_EQ(saveRefusal(editor), std::nullopt);
  editor.Form1.Edit1.Text = "-";
  // A language file without the named warning: the incomplete-values one.
  EXPECT_EQ(saveRefusal(editor), "Incomplete values");
  // %1 stands for the field's label and %2 for its text, and a translation may put them in either
  // order. The angle's label comes from the TurningAngle entry added above.
  editor.Texts.MB_ValueNoNumber_Text = "%2 in %1";
  EXPECT_EQ(saveRefusal(editor), "- in Angle of the start");
  // Z comes before the angle in the field order, so it is named now although the angle still holds
  // its lone minus.
  editor.Form1.LabeledEdit3.Text = "3,";
  EXPECT_EQ(saveRefusal(editor), "3, in Z") << "the first field that holds Save back";
}

// Tags are written into the block lines themselves, so selecting alone makes the block differ from
// its unchanged state. Untagging must restore the lines exactly, also for negative values and
// after the selection has moved, or a mere click would count as an edit.
TEST_F(SelectionTest, AMereSelectionIsNoPendingChangeOnceTheTagsAreGone) {
  setBlock(missionBlock(72, {"-1", "2", "3"}, "-45", test::numberedRecords(3)));
  select(0);
  select(2);
  EXPECT_TRUE(hasPendingChange(editor.Document)) << "tags alone differ";
  untagAll(editor.Document.BlockLines);
  EXPECT_FALSE(hasPendingChange(editor.Document));
}

TEST(NumberLines, AreTheMiddleLinesOfThreeWithExactNeighboursInBlockOrder) {
  LineList block;
  block.setText(
      "PushF 0\r\n"
      "PushD 3\r\nPushD 1\r\nPushD 3\r\nPushS 5887\r\n"   // 2
      "PushD 3\r\nPushD 10\r\nPushD 3\r\nPushS 5887\r\n"  // 6
      "PushD 3\r\nPushD 1\r\npushd 3\r\nPushS 5887\r\n"   // 10: neighbour in other case
      "PushD 3\r\nPushD 3\r\nPushD 3\r\nPushS 5887\r\n"   // 14: the record numbered 3
      "PushD 3\r\nPushD 1\r\nPushD 3\r\n");               // 18
  // The line at 10 is left out because "pushd 3" doesn't match in case. At 14 all three lines are
  // "PushD 3", yet only the middle one has that line on both sides. The one at 18 shows that no
  // "PushS 5887" has to follow.
  EXPECT_EQ(numberLines(block), (std::vector<int>{2, 6, 14, 18}));
}

}  // namespace
}  // namespace pennaril

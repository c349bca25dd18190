/*
 * Checks the path of a value from the keyboard or clipboard into the lines of a block. A typed
 * character first meets the filter, which judges it against the field's text and the selection it
 * would replace; the KeyPress handlers then pass it on, change it or eat it with a beep. The KeyUp
 * handlers afterwards write the field's text through writeFieldValue(), which finds the line by
 * its prefix plus the value it held until then. The value variables must therefore match the block
 * before a write, and the tests set both up together. Signs live apart from the magnitude, as a
 * "NegF" line below.
 */
#include "editor/value_entry.h"

#include <gtest/gtest.h>

#include "script_fixtures.h"
#include "text/errors.h"

namespace pennaril {
namespace {

using test::linesOf;
using Lines = std::vector<std::string>;

TEST(EntryFilter, TakesDigitsCommaPointSelectAllBackspaceCopyAndPaste) {
  // The codes after the point are Ctrl+A (0x01), Ctrl+C (0x03), Backspace (0x08) and Ctrl+V
  // (0x16). They arrive as characters like the digits, so a filter that refused them would eat the
  // shortcuts.
  for (char16_t c : std::u16string(u"0123456789,.\x01\x03\x08\x16")) {
    EXPECT_TRUE(acceptsTypedCharacter(c, "12", 2, 0)) << static_cast<int>(c);
  }
  // Ctrl+X (0x18) and Ctrl+Z (0x1A) are refused as characters, and so are Enter (0x0D), Escape
  // (0x1B) and Tab (0x09).
  for (char16_t c : std::u16string(u"+ aZ\x02\x18\x1A\x0D\x1B\x09\x00\u0661\u0416=")) {
    EXPECT_FALSE(acceptsTypedCharacter(c, "12", 2, 0)) << static_cast<int>(c);
  }
}

TEST(EntryFilter, TakesOneMinusSignAndOnlyInFront) {
  const struct {
    std::string text;
    // The selection the typed character would replace; with length 0, start is the caret. What
    // counts is the text left over: in "1-2" with "1" selected, a minus would give "--2", so it is
    // refused.
    std::size_t start, length;
    bool accepted;
  } cases[] = {
      {"", 0, 0, true},     {"12", 0, 0, true},   {"12", 1, 0, false}, {"12", 2, 0, false},
      {"-12", 0, 0, false}, {"-12", 1, 0, false}, {"-12", 0, 1, true},  // replaces the old sign
      {"-12", 0, 3, true},  {"1-2", 0, 1, false},  // a sign after the selection stays
      {"12", 0, 2, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(acceptsTypedCharacter(u'-', c.text, c.start, c.length), c.accepted)
        << c.text << " at " << c.start << "+" << c.length;
  }
}

TEST(EntryFilter, TakesACommaOnlyIntoAFieldWithoutOneOrInPlaceOfItsOwn) {
  const struct {
    std::string text;
    // Counted in characters of the UTF-8 text. In the last row the letter takes two bytes, so
    // start 1 and length 1 select the comma, which may be replaced; counted in bytes, the comma
    // would lie outside the selection and the key would be refused.
    std::size_t start, length;
    bool accepted;
  } cases[] = {
      {"", 0, 0, true},           {"12", 2, 0, true},     {"-", 1, 0, true},
      {"12,5", 4, 0, false},      {"12,5", 0, 0, false},  {"12,", 3, 0, false},
      {",5", 2, 0, false},        {"12,5", 2, 1, true},   {"12,5", 1, 2, true},
      {"12,5", 0, 4, true},       {"1,2", 0, 1, false},    // the comma stays
      {"1,2", 3, 0, false},       {"1,2,3", 1, 1, false},  // pasted commas: one stays still
      {"\xd0\x96,1", 1, 1, true},                          // positions count characters, not bytes
  };
  for (const auto& c : cases) {
    EXPECT_EQ(acceptsTypedCharacter(u',', c.text, c.start, c.length), c.accepted)
        << c.text << " at " << c.start << "+" << c.length;
  }
}

// The point goes in as the comma, so either is the one separator a field
// holds; a point the file wrote counts as one too.
TEST(EntryFilter, TakesAPointAsTheCommaAndNoSeparatorBesideAnother) {
  const struct {
    std::string text;
    std::size_t start, length;
    bool accepted;
  } cases[] = {
      {"", 0, 0, true},     {"12", 1, 0, true},   {"-", 1, 0, true},      {"12,5", 4, 0, false},
      {"12,5", 2, 1, true}, {"12,5", 0, 4, true}, {"0.887", 5, 0, false}, {"0.887", 1, 1, true},
      {"1,2", 0, 1, false}, {"1.2", 3, 0, false},
  };
  // Both characters go through the same table, since a point ends up as a comma. In "0.887",
  // selecting the point (start 1, length 1) makes room for either; at the end of the text both are
  // refused.
  for (const char16_t typed : {u',', u'.'}) {
    for (const auto& c : cases) {
      EXPECT_EQ(acceptsTypedCharacter(typed, c.text, c.start, c.length), c.accepted)
          << static_cast<char>(typed) << " into " << c.text << " at " << c.start << "+" << c.length;
    }
  }
}

TEST(EntryFilter, ATypedPointBecomesTheCommaWithoutABeep) {
  test::ScriptedUser user;
  Editor editor(user);
  editor.Form1.LabeledEdit1.Text = "12";
  // The handler takes the key by reference and answers through it: a changed value is what goes
  // into the field, and 0 means the key is eaten.
  char16_t key = u'.';
  LabeledEdit1KeyPress(editor, key, 2, 0);
  EXPECT_EQ(key, u',');
  EXPECT_EQ(user.beeps, 0);
  editor.Form1.Edit1.Text = "1,5";
  key = u'.';
  Edit1KeyPress(editor, key, 3, 0);
  EXPECT_EQ(key, 0) << "a second separator";
  EXPECT_EQ(user.beeps, 1);
}

// The conversion swaps points and judges nothing: "1.2.3" becomes "1,2,3", which is still no
// number, and letters and spaces stay as they are.
TEST(EntryRules, PointsOfInsertedTextBecomeCommas) {
  const std::pair<const char*, const char*> cases[] = {
      {"3.25", "3,25"}, {"-.5", "-,5"},       {"1.2.3", "1,2,3"},
      {"", ""},         {"12 a.b", "12 a,b"}, {"7", "7"},
  };
  for (const auto& [inserted, taken] : cases) EXPECT_EQ(insertedValueText(inserted), taken);
}

// Stricter than the entry filter, which has to let half-typed values such as "-" or "1," through.
// Leading zeros and "-0" count as numbers, while a comma needs a digit on both sides.
TEST(NumberRule, DigitsWithAnOptionalMinusAndAtMostOneCommaBetweenDigits) {
  const std::pair<const char*, bool> cases[] = {
      {"0", true},      {"12", true},   {"-12,5", true},     {"007,50", true}, {"-0", true},
      {"", false},      {"-", false},   {",", false},        {"1,", false},    {",5", false},
      {"-,5", false},   {"-1,", false}, {"1,2,3", false},    {"1,,2", false},  {"12.5", false},
      {"1.5,2", false}, {"--1", false}, {"1-2", false},      {"+1", false},    {" 1", false},
      {"1 ", false},    {"1e5", false}, {"\xd9\xa1", false},
  };
  for (const auto& [text, number] : cases) {
    EXPECT_EQ(isNumberWithDecimalComma(text), number) << "'" << text << "'";
  }
}

TEST(EntryFilter, ARefusedKeyIsEatenWithOneBeep) {
  test::ScriptedUser user;
  Editor editor(user);
  editor.Form1.Edit1.Text = "-5";
  char16_t key = u'x';
  LabeledEdit2KeyPress(editor, key, 0, 0);
  EXPECT_EQ(key, 0);
  EXPECT_EQ(user.beeps, 1);
  key = u'-';
  Edit1KeyPress(editor, key, 0, 0);
  EXPECT_EQ(key, 0) << "the angle field already holds a sign";
  // An accepted key keeps its value and adds no beep, so the count stays at the two refusals
  // above.
  key = u'7';
  LabeledEdit3KeyPress(editor, key, 0, 0);
  EXPECT_EQ(key, u'7');
  EXPECT_EQ(user.beeps, 2);
}

// One row of the write rule: the tagged line (with or without "NegF"
// below it), the field's text, and the lines and value afterwards.
struct WriteCase {
  // Held without its sign; "*" stands for a value with no digits.
  std::string value;  // the value the tagged line holds
  bool signBelow;     // whether "NegF" stands below it
  std::string field;  // the field's text
  Lines lines;        // the block afterwards
  std::string after;  // the value variable afterwards
};

// Runs one row on a small block. The untagged "PushF 1" in front and the two lines behind must
// come through unchanged, whichever way the "NegF" line comes or goes.
void checkWriteRule(const std::string& prefix, const WriteCase& c) {
  LineList block;
  block.add("PushF 1");
  block.add(prefix + c.value);
  if (c.signBelow) block.add("NegF");
  block.add("PushD 3");
  block.add("Jump @Label3382");
  // A copy, because writeFieldValue() both searches with this value and overwrites it with the new
  // one.
  std::string value = c.value;
  writeFieldValue(block, prefix, c.field, value);
  EXPECT_EQ(linesOf(block), c.lines)
      << prefix << c.value << (c.signBelow ? " NegF" : "") << " <- '" << c.field << "'";
  EXPECT_EQ(value, c.after);
}

// The prefix is a parameter so that coordinates and the angle share one table. An empty field is
// written as "*", and a lone "-" as "*" with "NegF" below. Typing "-50" over "5" with "NegF" gives
// "50" and still a single "NegF", not a second one.
std::vector<WriteCase> writeRuleRows(const std::string& p) {
  const std::string end = "PushD 3", last = "Jump @Label3382";
  return {
      {"5", false, "", {"PushF 1", p + "*", end, last}, "*"},
      {"5", true, "", {"PushF 1", p + "*", end, last}, "*"},
      {"5", false, "12,5", {"PushF 1", p + "12,5", end, last}, "12,5"},
      {"5", true, "12,5", {"PushF 1", p + "12,5", end, last}, "12,5"},
      {"5", false, "-", {"PushF 1", p + "*", "NegF", end, last}, "*"},
      {"*", true, "-", {"PushF 1", p + "*", "NegF", end, last}, "*"},
      {"*", false, "-5", {"PushF 1", p + "5", "NegF", end, last}, "5"},
      {"5", true, "-50", {"PushF 1", p + "50", "NegF", end, last}, "50"},
      {"0", false, "-0", {"PushF 1", p + "0", "NegF", end, last}, "0"},
      {"5", false, "5", {"PushF 1", p + "5", end, last}, "5"},
      // A sign anywhere but in front is kept as the text stands.
      {"5", true, "1-2", {"PushF 1", p + "1-2", end, last}, "1-2"},
      {"5", false, "2.5e", {"PushF 1", p + "2.5e", end, last}, "2.5e"},
  };
}

// Looser than the number rule, as "" and ",5" pass. A point fails here, so inserted text has to go
// through insertedValueText() beforehand.
TEST(EntryRules, AWholeTextPassesWithDigitsCommasAndOneLeadingMinus) {
  const std::pair<const char*, bool> cases[] = {
      {"", true},        {"12", true},    {"-12,5", true},     {",5", true},
      {"-", true},       {"12.5", false}, {"1-2", false},      {"--1", false},
      {"12 abc", false}, {"1\n2", false}, {"\xd9\xa1", false},  // an Arabic-Indic digit
  };
  for (const auto& [text, passes] : cases) EXPECT_EQ(passesEntryRules(text), passes) << text;
}

TEST(EntryRules, InsertedTextIsWrittenAtOnceOrRefusedWithABeep) {
  test::ScriptedUser user;
  Editor editor{user};
  editor.Document.BlockLines.setText("PushF_x 1\r\nPushF_y 2\r\n");
  editor.Selection.XValue = "1";
  editor.Form1.LabeledEdit1.Text = "1";
  // The last argument is the whole text the field would hold. On refusal the field and the block
  // stay as they were; otherwise the text is set and the given KeyUp handler writes it to the
  // block.
  EXPECT_FALSE(takeInsertedText(editor, editor.Form1.LabeledEdit1, LabeledEdit1KeyUp, "1.5"));
  EXPECT_EQ(user.beeps, 1);
  EXPECT_EQ(editor.Form1.LabeledEdit1.Text, "1");
  EXPECT_EQ(editor.Document.BlockLines.text(), "PushF_x 1\r\nPushF_y 2\r\n");
  EXPECT_TRUE(takeInsertedText(editor, editor.Form1.LabeledEdit1, LabeledEdit1KeyUp, "-15"));
  EXPECT_EQ(editor.Form1.LabeledEdit1.Text, "-15");
  EXPECT_EQ(editor.Document.BlockLines.text(), "PushF_x 15\r\nNegF\r\nPushF_y 2\r\n");
  EXPECT_EQ(user.beeps, 1);
}

TEST(WriteRule, EveryRowOfTheTableForACoordinate) {
  for (const auto& c : writeRuleRows("PushF_x ")) checkWriteRule("PushF_x ", c);
}

TEST(WriteRule, EveryRowOfTheTableForTheAngle) {
  for (const auto& c : writeRuleRows("PushF_rotate ")) checkWriteRule("PushF_rotate ", c);
}

TEST(WriteRule, AMissingTaggedLineIsTheIndexErrorAndChangesNothing) {
  LineList block;
  block.setText("PushF 1\r\nPushF_x 5\r\nJump @Label3382\r\n");
  // The block holds 5, so the search for "PushF_x 6" finds nothing, and the -1 shows up as the
  // index in the error.
  std::string value = "6";
  try {
    writeFieldValue(block, "PushF_x ", "7", value);
    ADD_FAILURE() << "no error";
  } catch (const ListIndexError& error) {
    EXPECT_STREQ(error.what(), "List index out of bounds (-1)");
  }
  EXPECT_EQ(block.text(), "PushF 1\r\nPushF_x 5\r\nJump @Label3382\r\n");
  EXPECT_EQ(value, "6");

  // Here the value matches, but the line below is needed to look for "NegF", and there is none.
  block.setText("PushF_x 5\r\n");
  value = "5";
  EXPECT_THROW(writeFieldValue(block, "PushF_x ", "7", value), ListIndexError)
      << "a tagged last line has no follower";
}

// The line is written back with the prefix as passed in, so "pushf_X" becomes "PushF_x"; the
// "NegF" goes because 7 has no sign.
TEST(WriteRule, TheTaggedLineIsFoundWhateverItsLetterCase) {
  LineList block;
  block.setText("pushf_X 5\r\nNegF\r\nJump @Label3382\r\n");
  std::string value = "5";
  writeFieldValue(block, "PushF_x ", "7", value);
  EXPECT_EQ(block.text(), "PushF_x 7\r\nJump @Label3382\r\n");
}

// A line break would add lines to the block, which then no longer has the
// layout the editor and the game read: no control character is ever written.
TEST(WriteRule, ATextWithALineBreakOrAnotherControlCharacterIsRefusedAndChangesNothing) {
  // The explicit length keeps the NUL inside the string. The last two texts hold U+0085 and
  // U+009F, control characters that take two bytes in UTF-8.
  for (const std::string& text :
       {std::string("-1\r\n2"), std::string("1\r"), std::string("\n"), std::string("1\t2"),
        std::string("1\0", 2), std::string("5\x1f"), std::string("5\x7f"), std::string("5\xc2\x85"),
        std::string("\xc2\x9f")}) {
    LineList block;
    block.setText("PushF_y 5\r\nPushD 3\r\n");
    std::string value = "5";
    try {
      writeFieldValue(block, "PushF_y ", text, value);
      ADD_FAILURE() << "taken: " << text;
    } catch (const ControlCharacterError& error) {
      EXPECT_STREQ(error.what(), "A value cannot hold a line break or another control character.");
    }
    EXPECT_EQ(linesOf(block), (Lines{"PushF_y 5", "PushD 3"})) << text;
    EXPECT_EQ(value, "5");
  }
  // U+00A0 and U+2028 contain bytes between 0x80 and 0x9F or lie just past the control range, so a
  // check byte by byte would wrongly refuse them.
  EXPECT_FALSE(holdsControlCharacter("-12,5 \xc2\xa0\xe2\x80\xa8x")) << "no control character";
}

class KeyUpTest : public testing::Test {
 protected:
  // The selection's values repeat those in the block; if they differed, the KeyUp handlers would
  // not find their lines.
  KeyUpTest() {
    editor.Document.BlockLines.setText(
        "PushF_x 1\r\nPushF_y 2\r\nPushF_z 3\r\nPushF_rotate 4\r\nJump @Label3382\r\n");
    editor.Selection.XValue = "1";
    editor.Selection.YValue = "2";
    editor.Selection.ZValue = "3";
    editor.Selection.AngleValue = "4";
  }
  // Declared before the editor, which is built with it and beeps through it, so it is constructed
  // first and destroyed last.
  test::ScriptedUser user;
  Editor editor{user};
};

TEST_F(KeyUpTest, EachFieldWritesItsOwnLineOnly) {
  // The "NegF" added for Y moves the Z line down by one, so the next write succeeds only if it
  // finds its line by content rather than by a remembered index.
  editor.Form1.LabeledEdit2.Text = "-9";
  LabeledEdit2KeyUp(editor);
  editor.Form1.LabeledEdit3.Text = "8";
  LabeledEdit3KeyUp(editor);
  editor.Form1.LabeledEdit1.Text = "7";
  LabeledEdit1KeyUp(editor);
  EXPECT_EQ(
      linesOf(editor.Document.BlockLines),
      (Lines{"PushF_x 7", "PushF_y 9", "NegF", "PushF_z 8", "PushF_rotate 4", "Jump @Label3382"}));
}

TEST_F(KeyUpTest, TheAngleIsWrittenOnlyWhileTheStartEntryIsSelected) {
  editor.Form1.Edit1.Text = "-90";
  // Entry 0 is the Start; 2 is another entry and -1 means none is selected.
  for (const int selected : {2, -1}) {
    editor.Form1.ListBox1.ItemIndex = selected;
    Edit1KeyUp(editor);
    EXPECT_EQ(editor.Document.BlockLines[3], "PushF_rotate 4") << selected;
  }
  editor.Form1.ListBox1.ItemIndex = 0;
  Edit1KeyUp(editor);
  EXPECT_EQ(editor.Document.BlockLines[3], "PushF_rotate 90");
  EXPECT_EQ(editor.Document.BlockLines[4], "NegF");
  // The variable keeps the magnitude alone, ready for the next search for "PushF_rotate 90".
  EXPECT_EQ(editor.Selection.AngleValue, "90");
}

}  // namespace
}  // namespace pennaril

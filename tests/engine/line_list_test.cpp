/*
 * Exercises the list of lines in memory: edits by index, cutting and joining text, searching
 * without regard to case, and "name=value" lines. Most tests build a list with listOf and compare
 * its lines with the ones expected. The last ones store the list's own lines back into it and run
 * many random edits beside a plain vector, since the lines share one buffer that moves and is
 * packed.
 */
#include "text/line_list.h"

#include <gtest/gtest.h>

#include <random>

#include "script_fixtures.h"
#include "text/errors.h"

namespace pennaril {
namespace {

using test::linesOf;

LineList listOf(std::initializer_list<std::string_view> lines) {
  LineList list;
  for (auto line : lines) list.add(line);
  return list;
}

// Turns the outcome into text, so that a call that fails to throw shows up as "no error" against
// the expected message. Another kind of exception is not caught here and fails the test by itself.
std::string indexErrorOf(const std::function<void()>& operation) {
  try {
    operation();
  } catch (const ListIndexError& error) {
    return error.what();
  }
  return "no error";
}

TEST(LineList, IndexOutsideTheListRaisesTheIndexErrorNamingTheIndex) {
  LineList list = listOf({"a", "b", "c"});
  // Reading, replacing and deleting accept 0 to 2 in this list of three; inserting accepts 3 as
  // well, which appends, so its first bad index is 4.
  struct Case {
    const char* name;
    std::function<void()> operation;
    const char* message;
  } cases[] = {
      {"read -1", [&] { (void)list[-1]; }, "List index out of bounds (-1)"},
      {"read count", [&] { (void)list[3]; }, "List index out of bounds (3)"},
      {"replace -1", [&] { list.put(-1, "x"); }, "List index out of bounds (-1)"},
      {"replace count", [&] { list.put(3, "x"); }, "List index out of bounds (3)"},
      {"delete -1", [&] { list.remove(-1); }, "List index out of bounds (-1)"},
      {"delete count", [&] { list.remove(3); }, "List index out of bounds (3)"},
      {"insert -1", [&] { list.insert(-1, "x"); }, "List index out of bounds (-1)"},
      {"insert past count", [&] { list.insert(4, "x"); }, "List index out of bounds (4)"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(indexErrorOf(c.operation), c.message) << c.name;
  }
  EXPECT_EQ(linesOf(list), (std::vector<std::string>{"a", "b", "c"}))
      << "a failed call changes nothing";
}

TEST(LineList, EditsKeepTheOtherLinesInPlace) {
  LineList list = listOf({"a", "b", "c"});
  list.insert(3, "d");  // at count: appends
  list.insert(0, "start");
  // By now the list is start, a, b, c, d, so index 2 is "b"; removing index 1 afterwards takes out
  // "a".
  list.put(2, "B");
  list.remove(1);
  EXPECT_EQ(linesOf(list), (std::vector<std::string>{"start", "B", "c", "d"}));
}

TEST(LineList, SetTextCutsAtEveryKindOfLineBreak) {
  struct Case {
    // A break ends a line and does not start another, so "a\r\n" is one line and "\n\n" two empty
    // ones. CR LF is one break, while LF CR is two and leaves an empty line between them.
    std::string text;
    std::vector<std::string> lines;
  } cases[] = {
      {"", {}},
      {"one", {"one"}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\r\n\r\n", {"a", ""}},
      {"a\nb\n", {"a", "b"}},
      {"a\rb\r", {"a", "b"}},
      {"a\r\rb", {"a", "", "b"}},
      {"a\n\rb", {"a", "", "b"}},
      {"a\r\n\nb", {"a", "", "b"}},
      {"\r\n", {""}},
      {"\n\n", {"", ""}},
      {"last without break\r\nx", {"last without break", "x"}},
      {std::string("nul\0inside\r\nkept", 16), {std::string("nul\0inside", 10), "kept"}},
  };
  for (const auto& c : cases) {
    // The old line must be gone afterwards, also when the new text is empty.
    LineList list = listOf({"old"});
    list.setText(c.text);
    EXPECT_EQ(linesOf(list), c.lines) << testing::PrintToString(c.text);
  }
}

TEST(LineList, TextEndsEveryLineWithCrLfAndSetsBackTheSameLines) {
  LineList list = listOf({"PushF 1", "", "NegF"});
  EXPECT_EQ(list.text(), "PushF 1\r\n\r\nNegF\r\n");
  LineList copy;
  copy.setText(list.text());
  EXPECT_EQ(linesOf(copy), linesOf(list));
  EXPECT_EQ(LineList().text(), "");
}

TEST(LineList, FindMatchesWholeLinesIgnoringCase) {
  LineList list = listOf({":label3374x", ":LABEL3374", ":Label3374", "лейбл"});
  EXPECT_EQ(list.find(":Label3374"), 1);
  EXPECT_EQ(list.find(":Label3375"), -1);
  EXPECT_EQ(list.find("ЛЕЙБЛ"), 3);
  EXPECT_EQ(list.find(""), -1);
  list.add("");
  EXPECT_EQ(list.find(""), 4) << "an empty text finds the first empty line";
}

TEST(LineList, FindComparesLinesOfOtherLengthsWhenTheyHoldMoreThanAscii) {
  // The Kelvin sign is three bytes long and its small letter is "k".
  LineList list = listOf({"kk", "x", "\xE2\x84\xAA"});
  EXPECT_EQ(list.find("K"), 2);
  list.put(0, "\xE2\x84\xAA\xE2\x84\xAA");
  // The line was plain "kk" and is now six bytes, while the text sought has two. Replacing a line
  // must therefore also record that it holds more than ASCII, or a comparison by length would skip
  // it.
  EXPECT_EQ(list.find("kk"), 0) << "a line changed in place keeps being compared";
}

TEST(LineList, ValueOfANameTakesTheFirstLineAndTheTextAfterItsFirstEquals) {
  LineList list = listOf({"# no equals here", "language=first.ini", "Language=second.ini",
                          "Key =spaced", "Formula=a=b", "Empty="});
  EXPECT_EQ(list.value("LANGUAGE"), "first.ini");
  EXPECT_EQ(list.value("Formula"), "a=b");
  EXPECT_EQ(list.value("Key"), "") << "a blank before = is part of the name";
  EXPECT_EQ(list.value("Key "), "spaced");
  EXPECT_EQ(list.value("Missing"), "");
  // An empty value and a missing name give the same answer, so a caller cannot tell them apart.
  EXPECT_EQ(list.value("Empty"), "");
}

TEST(LineList, SetValueReplacesTheFirstLineAppendsOrDeletes) {
  LineList list = listOf({"a=1", "Language=old", "language=other"});
  // The first line whose name matches is rewritten with the name as given here, LANGUAGE, and the
  // later "language=other" stays. An empty value deletes the line, and does nothing when the name
  // is absent.
  list.setValue("LANGUAGE", "new.ini");
  list.setValue("Extra", "yes");
  EXPECT_EQ(linesOf(list),
            (std::vector<std::string>{"a=1", "LANGUAGE=new.ini", "language=other", "Extra=yes"}));
  list.setValue("a", "");
  list.setValue("absent", "");
  EXPECT_EQ(linesOf(list),
            (std::vector<std::string>{"LANGUAGE=new.ini", "language=other", "Extra=yes"}));
}

TEST(LineList, LinesReadFromTheListItselfCanBeStoredBack) {
  LineList list = listOf({"PushF 123456789012345678901234567890", "b"});
  for (int i = 0; i < 200; ++i) list.add(list[0]);  // forces the buffer to grow meanwhile
  // Each call here is handed a line of the very list it changes, so the text must still be intact
  // when it is stored, even if the buffer moves or is emptied on the way.
  list.put(1, list[0]);
  list.insert(0, list[1]);
  list.setText(list[2]);
  EXPECT_EQ(linesOf(list), (std::vector<std::string>{"PushF 123456789012345678901234567890"}));
}

// Many random edits, checked against a plain vector of strings: the shared
// buffer and its compaction must never mix up lines.
TEST(LineList, RandomEditsMatchAPlainListOfStrings) {
  // A fixed seed makes a failing run repeatable.
  std::mt19937 random(12345);
  LineList list;
  std::vector<std::string> model;
  auto randomLine = [&] {
    return std::string(random() % 40, static_cast<char>('a' + random() % 26));
  };
  for (int step = 0; step < 20000; ++step) {
    const int size = static_cast<int>(model.size());
    // Inserting has two chances in six and copying a line one, against one for deleting, so the
    // list tends to grow. Clearing comes about once in 3000 steps, which makes the list start
    // afresh a few times during the run.
    switch (random() % 6) {
      case 0:
      case 1: {
        const int at = static_cast<int>(random() % (size + 1));
        const std::string line = randomLine();
        list.insert(at, line);
        model.insert(model.begin() + at, line);
        break;
      }
      case 2:
        if (size > 0) {
          const int at = static_cast<int>(random() % size);
          const std::string line = randomLine();
          list.put(at, line);
          model[static_cast<std::size_t>(at)] = line;
        }
        break;
      case 3:
        if (size > 0) {
          const int at = static_cast<int>(random() % size);
          list.remove(at);
          model.erase(model.begin() + at);
        }
        break;
      case 4:
        if (size > 0) {
          const int from = static_cast<int>(random() % size);
          list.add(list[from]);
          model.push_back(model[static_cast<std::size_t>(from)]);
        }
        break;
      default:
        if (random() % 500 == 0) {
          list.clear();
          model.clear();
        }
        break;
    }
  }
  EXPECT_EQ(linesOf(list), model);
}

}  // namespace
}  // namespace pennaril

/*
 * Pins down the text helpers used on script lines: comparing without regard to case, searching,
 * cutting at a character position and replacing. The tests are mostly tables of input and expected
 * result, and a failure prints the texts concerned. Case is ignored by sameTextIgnoringCase alone;
 * the searches and replacements tell "PushD" from "pushd".
 */
#include "text/text_compare.h"

#include <gtest/gtest.h>

#include <locale>

#include "text/unicode.h"

namespace pennaril {
namespace {

TEST(TextCompare, SameTextIgnoringCase) {
  // Folding maps one character to one character, so "ß" does not match "ss". The byte lengths may
  // still differ: the Kelvin sign takes three bytes and "k" one, so unequal sizes do not settle
  // the answer.
  struct Case {
    std::string a, b;
    bool same;
  } cases[] = {
      {":Label3374", ":LABEL3374", true},
      {":Label3374", ":Label3374 ", false},
      {":Label3374", ":Label337", false},
      {"", "", true},
      {"лейбл", "ЛЕЙБЛ", true},
      {":Label33Ж", ":label33ж", true},
      {"ЛЕЙБЛ", "ЛЕЙБ", false},
      {"Straße", "STRASSE", false},
      {"\xED\xB2\x80", "\xED\xB2\x81", false},  // kept bytes have no case
      {"ΟΔΟΣ", "οδο\u03C3", true},              // Greek
      {"ΟΔΟΣ", "οδο\u03C2", true},              // the final sigma folds as sigma
      {"Ωmega", "ωMEGA", true},
      {"\xE2\x84\xAA", "k", true},  // the Kelvin sign folds to "k"
      {"\xE2\x84\xAA", "K", true},
      {"\xE2\x84\xAAx", "kX", true},
      {"\xC5\xBF", "S", true},     // the long s
      {"ẞ", "ß", true},            // the capital sharp s folds to the small one
      {"İ", "i", false},           // the dotted capital I has no simple folding
      {"ＡＢＣ", "ａｂｃ", true},  // full-width letters
      {"𐐀", "𐐨", true},            // Deseret, beyond the 16-bit range
      {"Ё", "е", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(sameTextIgnoringCase(c.a, c.b), c.same) << c.a << " / " << c.b;
    // Each pair is compared both ways round, since folding only one side would pass in one order
    // and fail in the other.
    EXPECT_EQ(sameTextIgnoringCase(c.b, c.a), c.same) << c.b << " / " << c.a;
  }
}

TEST(TextCompare, TheAnswerIsTheSameInEveryLocale) {
  // The classic locale's own case rules cover ASCII letters only, so Cyrillic and Greek match only
  // if the folding does not depend on the locale. The old locale is put back for the tests that
  // follow.
  const std::locale before = std::locale::global(std::locale::classic());
  EXPECT_TRUE(sameTextIgnoringCase("лейбл", "ЛЕЙБЛ"));
  EXPECT_TRUE(sameTextIgnoringCase("\xE2\x84\xAA", "k"));
  EXPECT_TRUE(sameTextIgnoringCase("σ", "Σ"));
  std::locale::global(before);
}

TEST(TextCompare, ContainsFindsAPartAnywhere) {
  // In "aaab" the match starts at the second letter, inside a failed first attempt; a search that
  // skipped the letters already compared would miss it. An empty part is found in every text.
  const struct {
    std::string text, part;
    bool found;
  } cases[] = {
      {"PushF_x 5", "PushF_", true},
      {"PushF 5", "PushF_", false},
      {"aaab", "aab", true},
      {"xPushD", "PushD", true},
      {"Push", "PushD", false},
      {"abc", "", true},
      {"", "a", false},
      {"PushD 3", "pushd", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(contains(c.text, c.part), c.found) << c.text << " / " << c.part;
}

TEST(TextCompare, HoldsByteLooksAtEveryByteOfLongAndShortTexts) {
  EXPECT_TRUE(holdsByte("PushF_x", '_'));
  EXPECT_TRUE(holdsByte("0123456789abcdef_", '_')) << "past the first eight bytes";
  // Here the byte sits at index 8, the first one after a full group of eight.
  EXPECT_TRUE(holdsByte("01234567_", '_'));
  EXPECT_FALSE(holdsByte("0123456789abcdefg", '_'));
  EXPECT_FALSE(holdsByte("", '_'));
  // 0xDF differs from "_" only in its top bit, so a test of eight bytes at once must not lose that
  // bit.
  EXPECT_FALSE(holdsByte("\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF", '_')) << "0xDF is not 0x5F";
}

TEST(TextCompare, TextFromCharacterSeven) {
  // Positions start at 1 and count UTF-16 units. Three characters beyond the 16-bit range fill
  // positions 1 to 6, so "x" is the seventh. A shorter line gives an empty text.
  struct Case {
    std::string line, rest;
  } cases[] = {
      {"PushD 12", "12"},
      {"PushD ", ""},
      {"PushD", ""},
      {"", ""},
      {"PushD  -3", " -3"},
      {"ЖЖЖЖЖЖ7", "7"},                                            // characters, not bytes
      {"\xF0\x9F\x9A\x97\xF0\x9F\x9A\x97\xF0\x9F\x9A\x97x", "x"},  // pairs count twice
  };
  for (const auto& c : cases) {
    EXPECT_EQ(textFromCharacter(c.line, 7), c.rest) << c.line;
  }
}

TEST(TextCompare, ReplaceAllAndReplaceFirst) {
  EXPECT_EQ(replaceAll("aaa", "aa", "b"), "ba") << "without overlap";
  // The replacement contains the searched text, so the search must go on behind what was inserted
  // or it would not end.
  EXPECT_EQ(replaceAll("PushF 1 PushF", "PushF", "PushF_x"), "PushF_x 1 PushF_x");
  EXPECT_EQ(replaceAll("Abc", "a", "x"), "Abc") << "letter case counts";
  EXPECT_EQ(replaceFirst("PushF 1\r\nPushF 1", "PushF 1", "PushF_x 1"), "PushF_x 1\r\nPushF 1");
  EXPECT_EQ(replaceFirst("abc", "z", "y"), "abc");
}

}  // namespace
}  // namespace pennaril

/*
 * Checks that a whole text is read as an int or refused with an error that quotes it.
 */
#include "text/whole_number.h"

#include <gtest/gtest.h>

#include "text/errors.h"

namespace pennaril {
namespace {

TEST(WholeNumber, ReadsDecimalNumbersWithLeadingBlanksAndASign) {
  // The lowest int is written as a difference, since 2147483648 alone does not fit an int.
  const std::pair<std::string, int> cases[] = {
      {"0", 0},
      {"12", 12},
      {"-1", -1},
      {"+7", 7},
      {"  3", 3},
      {" -4", -4},
      {"007", 7},
      {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},
  };
  for (const auto& [text, value] : cases) EXPECT_EQ(readWholeNumber(text), value) << text;
}

TEST(WholeNumber, AnythingElseIsTheIntegerErrorNamingTheText) {
  // Blanks may only lead, so "1 " fails where "  3" is read; numbers one past either end of int
  // throw instead of wrapping.
  const std::string cases[] = {"",
                               " ",
                               "abc",
                               "1 ",
                               "1.5",
                               "1,5",
                               "- 1",
                               "+-1",
                               "$1F",
                               "0x1F",
                               "2147483648",
                               "-2147483649",
                               "99999999999999999999"};
  for (const std::string& text : cases) {
    try {
      readWholeNumber(text);
      ADD_FAILURE() << "no error for '" << text << "'";
    } catch (const IntegerTextError& error) {
      // Each side has two apostrophes, as in ''1.5''.
      EXPECT_EQ(std::string(error.what()), "''" + text + "'' is not a valid integer value");
    }
  }
}

}  // namespace
}  // namespace pennaril

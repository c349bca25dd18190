/*
 * Checks how value text becomes a double and goes back to text. A number is digits with an
 * optional minus and at most one comma or point between digits; it can be read and still be too
 * large, and then valueAsNumber gives nothing while readValueNumber keeps it. Writing refuses
 * values that such a reading would not take, so the text that comes out can be read again.
 */
#include "script/value_number.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace pennaril {
namespace {

TEST(ValueNumber, TheOneRuleForNumbersInValues) {
  const struct {
    const char* text;
    std::optional<double> value;
    const char* json;
  } cases[] = {
      {"-156,46", -156.46, "-156.46"},
      {"156.46", 156.46, "156.46"},
      {"0", 0.0, "0"},
      {"-00,5", -0.5, "-0.5"},
      {"007", 7.0, "7"},
      {"-0", -0.0, "-0"},
      {"12,50", 12.5, "12.50"},
      {"", std::nullopt, ""},
      {"-", std::nullopt, ""},
      {",5", std::nullopt, ""},
      {"5,", std::nullopt, ""},
      {"1,2,3", std::nullopt, ""},
      {"1.2,3", std::nullopt, ""},
      {"--1", std::nullopt, ""},
      {"+1", std::nullopt, ""},
      {"1e3", std::nullopt, ""},
      {" 1", std::nullopt, ""},
      {"1-", std::nullopt, ""},
      {"0a", std::nullopt, ""},
      {"\xD9\xA1", std::nullopt, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(valueAsNumber(c.text), c.value) << c.text;
    const auto number = readValueNumber(c.text);
    ASSERT_EQ(number.has_value(), c.value.has_value()) << c.text;
    if (number) {
      // The JSON text keeps the written digits but drops extra leading zeros: "-00,5" gives
      // "-0.5", "12,50" gives "12.50".
      EXPECT_EQ(number->jsonText(), c.json) << c.text;
      EXPECT_EQ(number->value(), *c.value) << c.text;
    }
  }
  EXPECT_EQ(readValueNumber("-03.250")->scriptText(), "-03,250");
  EXPECT_EQ(readValueNumber("8")->scriptText(), "8");
  // -0.0 == 0.0 holds, so only the sign bit shows that the minus was kept.
  EXPECT_TRUE(std::signbit(*valueAsNumber("-0,0")));
}

TEST(ValueNumber, ANumberBeyondTheLargestIsTooLargeNeverZero) {
  const std::string huge = "1" + std::string(400, '0');
  const std::string tiny = "0," + std::string(400, '0') + "1";
  // The limit is 1e9 itself, on either side of zero: 1000000000 passes and 1000000000,01 does not.
  // It is far below what a double holds, so 1e80 is too large with a finite value, whereas 401
  // digits overflow to infinity. A fraction too small for a double reads as 0 and is not too
  // large.
  const struct {
    std::string text;
    bool tooLarge;
    double value;  // what the digits read as
  } cases[] = {
      {huge, true, HUGE_VAL},
      {"-" + huge + ",5", true, -HUGE_VAL},
      {"1" + std::string(80, '0'), true, 1e80},
      {"1000000000", false, 1e9},
      {"-1000000000,00", false, -1e9},
      {"1000000000,01", true, 1000000000.01},
      {tiny, false, 0.0},
      {"-" + tiny, false, -0.0},
  };
  for (const auto& c : cases) {
    const auto number = readValueNumber(c.text);
    ASSERT_TRUE(number) << c.text;
    EXPECT_EQ(number->tooLarge(), c.tooLarge) << c.text;
    EXPECT_EQ(valueTooLarge(c.text), c.tooLarge) << c.text;
    EXPECT_EQ(number->value(), c.value) << c.text;
    EXPECT_EQ(std::signbit(number->value()), std::signbit(c.value)) << c.text;
    EXPECT_EQ(valueAsNumber(c.text).has_value(), !c.tooLarge) << c.text;
  }
  EXPECT_FALSE(valueTooLarge("x1"));
}

TEST(FixedText, WritesWhatReadsBackAndRefusesTheRest) {
  const double nan = std::nan("");
  const struct {
    double value;
    std::optional<int> places;
    // Empty where the value is refused.
    std::optional<std::string> text;
  } cases[] = {
      {-156.456, 2, "-156.46"},    {12, 1, "12.0"},
      {0.1, std::nullopt, "0.1"},  {-1e9, 2, "-1000000000.00"},
      {1e9 + 1, 2, std::nullopt},  {1e80, 2, std::nullopt},
      {HUGE_VAL, 2, std::nullopt}, {-HUGE_VAL, std::nullopt, std::nullopt},
      {nan, 2, std::nullopt},      {1.5, 5000, std::nullopt},  // more places than any text holds
  };
  for (const auto& c : cases) {
    EXPECT_EQ(fixedText(c.value, c.places), c.text) << c.value;
    if (c.text) {
      std::string comma = *c.text;
      std::replace(comma.begin(), comma.end(), '.', ',');
      EXPECT_EQ(fixedTextWithComma(c.value, c.places), comma);
    }
  }
  // The smallest doubles have the longest exact texts; they read back.
  for (const double value :
       {4.9406564584124654e-324, -2.2250738585072014e-308, 1e-300, 123456789.98765432}) {
    // No exponent may appear, as valueAsNumber refuses one, so 4.94e-324 takes more than 320 zeros
    // after the comma.
    const auto text = fixedTextWithComma(value);
    ASSERT_TRUE(text) << value;
    EXPECT_EQ(valueAsNumber(*text), value) << *text;
  }
}

}  // namespace
}  // namespace pennaril

#include "value_number.h"

#include <gtest/gtest.h>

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
      EXPECT_EQ(number->jsonText(), c.json) << c.text;
      EXPECT_EQ(number->value(), *c.value) << c.text;
    }
  }
  EXPECT_EQ(readValueNumber("-03.250")->scriptText(), "-03,250");
  EXPECT_EQ(readValueNumber("8")->scriptText(), "8");
  EXPECT_TRUE(std::signbit(*valueAsNumber("-0,0")));
}

}  // namespace
}  // namespace pennaril

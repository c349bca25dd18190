/*
 * Checks decimal arithmetic that stays exact until a value is written. Tables feed texts through
 * Decimal::read, combine the results and compare what valueText writes: at most two decimals after
 * a comma, without trailing zeros. Two conversions from double are covered too, decimalOfDouble
 * and wholeDegrees.
 */
#include "script/decimal_value.h"

#include <gtest/gtest.h>

#include <cmath>

namespace pennaril {
namespace {

Decimal number(const char* text) {
  const auto read = Decimal::read(text);
  // ADD_FAILURE records the failure without leaving the function, so a default Decimal is returned
  // and the test goes on.
  if (!read) ADD_FAILURE() << "no number: " << text;
  return read.value_or(Decimal());
}

TEST(DecimalValue, SumsAndMidpointsAreExactAndRoundedHalfAwayFromZero) {
  const struct {
    const char* a;
    const char* b;
    const char* sum;
    const char* midpoint;
  } cases[] = {
      {"-156,46", "48,39", "-108,07", "-54,04"},  // -54,035 rounds away from zero
      {"0,1", "0,2", "0,3", "0,15"},              // no binary rounding in between
      {"3,1", "32,73", "35,83", "17,92"},         // 17,915
      {"-616,2", "-471,65", "-1087,85", "-543,93"},
      {"12,25", "12,25", "24,5", "12,25"},
      {"-0,004", "0,001", "0", "0"},     // never "-0"
      {"-0,01", "0", "-0,01", "-0,01"},  // -0,005 rounds away from zero
      {"007", "3.5", "10,5", "5,25"},    // leading zeros, a decimal point
      {"999999999", "1", "1000000000", "500000000"},
  };
  for (const auto& c : cases) {
    const Decimal a = number(c.a), b = number(c.b);
    EXPECT_EQ((a + b).valueText(), c.sum) << c.a << " + " << c.b;
    EXPECT_EQ((a + b).half().valueText(), c.midpoint) << c.a << " and " << c.b;
    EXPECT_EQ((a + b - b).valueText(), a.valueText()) << c.a << " + " << c.b << " - " << c.b;
  }
}

TEST(DecimalValue, TheValueRuleDropsTrailingZerosAndRoundsTheThirdDecimal) {
  // Rounding looks at the number as read: 2,6749 gives 2,67, not 2,68 by way of 2,675.
  const struct {
    const char* text;
    const char* written;
  } cases[] = {{"12,50", "12,5"}, {"12,00", "12"},     {"-0", "0"},       {"-0,00", "0"},
               {"0,125", "0,13"}, {"-0,125", "-0,13"}, {"2,675", "2,68"}, {"2,6749", "2,67"},
               {"-9,995", "-10"}, {",5", ""}};
  for (const auto& c : cases) {
    const auto read = Decimal::read(c.text);
    // Rows with an empty written text expect read to refuse the input; the others must have been
    // read before the result is dereferenced.
    if (std::string(c.written).empty()) {
      EXPECT_FALSE(read) << c.text << " is no number";
      continue;
    }
    ASSERT_TRUE(read) << c.text;
    EXPECT_EQ(read->valueText(), c.written) << c.text;
  }
}

TEST(DecimalValue, ProductsAreExact) {
  EXPECT_EQ((number("1,5") * number("-2,25")).valueText(), "-3,38");  // -3,375
  EXPECT_EQ((number("0,1") * number("0,1") * number("100")).valueText(), "1");
  EXPECT_TRUE((number("-3") * number("0")).valueText() == "0");
  // Equality goes by value, so a trailing zero in the text makes no difference.
  EXPECT_TRUE(number("2,50") == number("2,5"));
  EXPECT_FALSE(number("2,5") == number("-2,5"));
}

TEST(DecimalValue, NumbersComputedThroughFloatingPointRoundAsTheyAreWritten) {
  // The shortest text of the double is the number meant: 2.675 rounds up,
  // although the double nearest to it lies just below.
  EXPECT_EQ(decimalOfDouble(2.675)->valueText(), "2,68");
  // The third decimal is 9, so the value is rounded away from zero to -148,77.
  EXPECT_EQ(decimalOfDouble(-148.76999999999998)->valueText(), "-148,77");
  EXPECT_EQ(decimalOfDouble(1e-20)->valueText(), "0");
  EXPECT_EQ(decimalOfDouble(-1e-20)->valueText(), "0");
  EXPECT_FALSE(decimalOfDouble(std::nan("")));
  EXPECT_TRUE(number("1000000000,01").tooLarge());
  // A thousand million in size still fits; one hundredth more does not.
  EXPECT_FALSE(number("-1000000000").tooLarge());
}

TEST(DecimalValue, WholeDegreesLieWithinAHalfTurnEitherWay) {
  // Half degrees round away from zero, and the result lies above -180 and at most at 180: -179.5
  // rounds to -180 and becomes 180, 359.6 rounds to 360 and becomes 0.
  const struct {
    double degrees;
    long long whole;
  } cases[] = {{0.4, 0},   {-0.5, -1},  {179.5, 180}, {-179.5, 180}, {180, 180}, {-180, 180},
               {270, -90}, {-190, 170}, {540, 180},   {-539.6, 180}, {359.6, 0}, {115.24, 115}};
  for (const auto& c : cases) EXPECT_EQ(wholeDegrees(c.degrees), c.whole) << c.degrees;
}

}  // namespace
}  // namespace pennaril

/*
 * Splits the text of a script value into a sign and two digit strings, and turns those into JSON
 * text, script text or a double. The digits stay text until value() is called, so the text forms
 * lose no precision. value() parses what jsonText() gives, tooLarge() judges value(), and
 * valueAsNumber and valueTooLarge build on both. fixedText goes the other way, from a double to
 * text.
 */
#include "script/value_number.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace pennaril {

namespace {

bool allDigits(std::string_view text) {
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
  }
  // An empty part fails, so "-", "5," and ",5" are all refused.
  return !text.empty();
}

}  // namespace

std::optional<ValueNumber> readValueNumber(std::string_view text) {
  ValueNumber number;
  if (text.starts_with('-')) {
    number.negative = true;
    text.remove_prefix(1);
  }
  const std::size_t sign = text.find_first_of(",.");
  const std::string_view whole = text.substr(0, sign);
  if (!allDigits(whole)) return std::nullopt;
  number.whole = std::string(whole);
  if (sign != std::string_view::npos) {
    // A second separator lands in the fraction and fails there: "1,2,3" leaves "2,3", which is not
    // all digits.
    const std::string_view fraction = text.substr(sign + 1);
    if (!allDigits(fraction)) return std::nullopt;
    number.fraction = std::string(fraction);
  }
  return number;
}

std::string ValueNumber::jsonText() const {
  // Only zeros at the front go: "007,50" gives "7.50" and "000" gives "0".
  const std::size_t firstNonZero = whole.find_first_not_of('0');
  std::string text = negative ? "-" : "";
  text += firstNonZero == std::string::npos ? "0" : whole.substr(firstNonZero);
  if (!fraction.empty()) text += "." + fraction;
  return text;
}

std::string ValueNumber::scriptText() const {
  return (negative ? "-" : "") + whole + (fraction.empty() ? "" : "," + fraction);
}

double ValueNumber::value() const {
  // from_chars reads the same in every locale; out of the doubles' range it
  // leaves the result alone and says so.
  const std::string text = jsonText();
  double result = 0;
  const auto read = std::from_chars(text.data(), text.data() + text.size(), result);
  if (read.ec == std::errc::result_out_of_range) {
    // Overflow and underflow share one error code. A nonzero digit before the separator means the
    // number is at least 1, so it can only be too large.
    const bool beyond = whole.find_first_not_of('0') != std::string::npos;
    result = beyond ? std::numeric_limits<double>::infinity() : 0.0;
    if (negative) result = -result;
  }
  return result;
}

bool ValueNumber::tooLarge() const {
  return !(std::abs(value()) <= kLargestNumber);
}

std::optional<double> valueAsNumber(std::string_view text) {
  const auto number = readValueNumber(text);
  if (!number || number->tooLarge()) return std::nullopt;
  return number->value();
}

bool valueTooLarge(std::string_view text) {
  const auto number = readValueNumber(text);
  return number && number->tooLarge();
}

std::optional<std::string> fixedText(double value, std::optional<int> places) {
  // Negated so that NaN, which fails every comparison, is refused too.
  if (!(std::abs(value) <= kLargestNumber)) return std::nullopt;
  // The longest text is the shortest exact form of the smallest double:
  // "-0," then some 330 digits.
  char digits[400];
  const auto written =
      places
          ? std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, *places)
          : std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed);
  // Also reached when `places` asks for more than the buffer holds, such as 500.
  if (written.ec != std::errc()) return std::nullopt;
  return std::string(digits, written.ptr);
}

std::optional<std::string> fixedTextWithComma(double value, std::optional<int> places) {
  std::optional<std::string> text = fixedText(value, places);
  if (text) std::replace(text->begin(), text->end(), '.', ',');
  return text;
}

}  // namespace pennaril

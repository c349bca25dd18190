#include "value_number.h"

#include <charconv>

namespace pennaril {

namespace {

bool allDigits(std::string_view text) {
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
  }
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
    const std::string_view fraction = text.substr(sign + 1);
    if (!allDigits(fraction)) return std::nullopt;
    number.fraction = std::string(fraction);
  }
  return number;
}

std::string ValueNumber::jsonText() const {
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
  // from_chars reads the same in every locale.
  const std::string text = jsonText();
  double result = 0;
  std::from_chars(text.data(), text.data() + text.size(), result);
  return result;
}

std::optional<double> valueAsNumber(std::string_view text) {
  const auto number = readValueNumber(text);
  if (!number) return std::nullopt;
  return number->value();
}

}  // namespace pennaril

// Numbers to text and back. Any double is written as a text that reads back
// as a number (the same double for the shortest form, within half the last
// place otherwise), or refused when it is not finite or larger than
// kLargestNumber; the lengths and coordinates the map and the tables show
// follow the same rule. Any text read as a number in range is written back
// as the same double, and its exact decimal sums, halves and rounds as
// arithmetic says, the value rule writing it within half a hundredth.
#include <cmath>
#include <cstdint>
#include <cstring>

#include "fuzz_support.h"
#include "script/decimal_value.h"
#include "script/route_checks.h"
#include "script/route_geometry.h"
#include "script/value_number.h"

using namespace pennaril;
using namespace pennaril::fuzz;

namespace {

bool writable(double value) {
  return std::isfinite(value) && std::abs(value) <= kLargestNumber;
}

// Reads `text` as a value (with a comma when `comma`) and checks it stands within `within` of
// `value`.
void readsBack(const std::string& text, double value, double within, bool comma) {
  require(text.find(comma ? '.' : ',') == std::string::npos, "the wrong decimal sign: " + text);
  const auto number = readValueNumber(text);
  require(number.has_value(), "a number written reads as none: " + text);
  require(!number->tooLarge(), "a number written reads as too large: " + text);
  const double back = number->value();
  require(std::abs(back - value) <= within, "a number written reads back otherwise: " + text);
}

void checkDouble(double value, unsigned placesChoice) {
  const std::optional<int> places =
      placesChoice == 0 ? std::nullopt : std::optional<int>(static_cast<int>(placesChoice) - 1);
  const std::optional<std::string> text = fixedText(value, places);
  require(text.has_value() == writable(value), "a number refused or written against the rule");
  const std::optional<std::string> comma = fixedTextWithComma(value, places);
  require(comma.has_value() == text.has_value(), "the comma form refused otherwise");
  if (text) {
    // Rounding to `places` may move the value by half the last place, and the
    // decimal digits stand for the double's exact value.
    const double within =
        places ? 0.5 * std::pow(10.0, -*places) + 4 * std::abs(value) * 1e-16 : 0.0;
    readsBack(*text, value, within, false);
    readsBack(*comma, value, within, true);
    if (!places) require(*valueAsNumber(*comma) == value, "the shortest form reads back otherwise");
  }

  const std::string leg = legText(value);
  require(leg.empty() == !writable(value), "a leg written against the rule");
  if (!leg.empty()) readsBack(leg, value, 0.005 + 4 * std::abs(value) * 1e-16, true);
  for (const double scale : {1.0, 100.0}) {
    const std::string coordinate = coordinateText(value, scale);
    require(coordinate.empty() == !writable(value), "a coordinate written against the rule");
    if (coordinate.empty()) continue;
    require(coordinate.find_first_not_of("-0,") != std::string::npos || coordinate[0] != '-',
            "a coordinate written as minus zero: " + coordinate);
    readsBack(coordinate, value, (scale > 10 ? 0.005 : 0.05) + 4 * std::abs(value) * 1e-16, true);
  }
  const std::string length = lengthText(value);
  require(length.empty() == !writable(value), "a length written against the rule");
  if (!length.empty()) require(*valueAsNumber(length) == value, "a length reads back otherwise");
}

// The exact decimal of a number text, `read` being its double.
void checkDecimal(std::string_view text, double read) {
  const auto decimal = Decimal::read(text);
  require(decimal.has_value(), "a number text has no decimal");
  const Decimal& d = *decimal;
  require(d + d - d == d && d - d == Decimal(), "a sum is not exact");
  require(d.half() + d.half() == d, "halves do not add up");
  require((d * Decimal::fromInteger(2)).half() == d, "twice the half is not the number");
  const std::string written = d.valueText();
  require(written != "-0" && written.find('.') == std::string::npos, "the value rule broken");
  const std::size_t comma = written.find(',');
  require(comma == std::string::npos ||
              (written.size() - comma - 1 <= 2 && written.back() != '0'),
          "more than two decimals or a trailing zero: " + written);
  const auto back = Decimal::read(written);
  require(back && back->valueText() == written, "the value rule is not settled: " + written);
  require(std::abs(back->toDouble() - read) <= 0.005 + std::abs(read) * 1e-15,
          "the value rule moves a number more than half a hundredth: " + written);
}

void checkText(std::string_view text) {
  const auto number = readValueNumber(text);
  const auto value = valueAsNumber(text);
  require(valueTooLarge(text) == (number && number->tooLarge()), "too large said otherwise");
  if (!number) return require(!value, "a number where the rule sees none");
  const double read = number->value();
  require(!std::isnan(read), "a number read as NaN");
  require(number->tooLarge() == !(std::abs(read) <= kLargestNumber), "too large against the size");
  if (number->tooLarge()) return require(!value, "a number too large taken");
  require(value && *value == read, "a number in range not taken");
  const auto again = fixedTextWithComma(read);
  require(again && valueAsNumber(*again) == read, "a number read is written back otherwise");
  checkDecimal(text, read);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Input input(data, size);
  if (input.choice(2) == 0) {
    const unsigned places = input.choice(24);
    const std::string_view rest = input.rest();
    std::uint64_t bits = 0;
    std::memcpy(&bits, rest.data(), std::min(rest.size(), sizeof bits));
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    checkDouble(value, places);
  } else {
    checkText(input.rest());
  }
  return 0;
}

// When a value's text is a number: an optional leading minus sign, digits,
// and at most one decimal comma or point followed by digits. The script writes
// "-156,46"; tables and route maps need it as the number -156.46.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pennaril {

// The largest size of a number a value, a length or a picture point may have;
// beyond it a number is too large to place, draw or write.
inline constexpr double kLargestNumber = 1e9;

// A value's text read as a number, its digits kept as written.
struct ValueNumber {
  bool negative = false;
  std::string whole;     // the digits before the decimal sign, leading zeros kept
  std::string fraction;  // the digits after it; empty without one

  // The nearest double; infinity (with the sign) for digits beyond the
  // doubles, zero for a number too small for them.
  double value() const;
  // Whether the number is larger in size than kLargestNumber.
  bool tooLarge() const;
  // The number as JSON writes it: a point, no leading zeros ("-00,50" gives
  // "-0.50"), so that it reads back as the same number.
  std::string jsonText() const;
  // The number as the script writes it: the same digits, a decimal comma.
  std::string scriptText() const;
};

// The number `text` holds under the rule above, or nothing.
std::optional<ValueNumber> readValueNumber(std::string_view text);

// The value of `text` under the rule above, or nothing: also nothing for a
// number too large (see kLargestNumber).
std::optional<double> valueAsNumber(std::string_view text);

// Whether `text` is a number under the rule above that is too large.
bool valueTooLarge(std::string_view text);

// `value` in fixed notation with a decimal point: `places` decimal places,
// or without `places` the fewest digits that read back as the same double.
// Nothing for a value that is not finite or larger in size than kLargestNumber.
// The text reads back under the rule above.
std::optional<std::string> fixedText(double value, std::optional<int> places = std::nullopt);

// The same with a decimal comma, as values are written; nothing as above.
std::optional<std::string> fixedTextWithComma(double value,
                                              std::optional<int> places = std::nullopt);

}  // namespace pennaril

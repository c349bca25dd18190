// When a value's text is a number: an optional leading minus sign, digits,
// and at most one decimal comma or point followed by digits. The script writes
// "-156,46"; tables and route maps need it as the number -156.46.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pennaril {

// A value's text read as a number, its digits kept as written.
struct ValueNumber {
  bool negative = false;
  std::string whole;     // the digits before the decimal sign, leading zeros kept
  std::string fraction;  // the digits after it; empty without one

  double value() const;
  // The number as JSON writes it: a point, no leading zeros ("-00,50" gives
  // "-0.50"), so that it reads back as the same number.
  std::string jsonText() const;
  // The number as the script writes it: the same digits, a decimal comma.
  std::string scriptText() const;
};

// The number `text` holds under the rule above, or nothing.
std::optional<ValueNumber> readValueNumber(std::string_view text);

// The value of `text` under the rule above, or nothing.
std::optional<double> valueAsNumber(std::string_view text);

}  // namespace pennaril

/*
 * Parses decimal text into an int through a wider type, refusing bad input by exception.
 */
#include "text/whole_number.h"

#include <charconv>
#include <cstdint>

#include "text/errors.h"

namespace pennaril {

int readWholeNumber(std::string_view text) {
  std::string_view rest = text;
  while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
  bool negative = false;
  if (!rest.empty() && (rest.front() == '+' || rest.front() == '-')) {
    negative = rest.front() == '-';
    rest.remove_prefix(1);
  }
  // from_chars takes no sign of its own here, so "+-5" and "- 5" stay errors.
  long long magnitude = 0;
  const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), magnitude);
  // from_chars itself accepts a minus, so the first-digit test is what refuses "--5"; the end test
  // refuses "12a".
  if (rest.empty() || rest.front() < '0' || rest.front() > '9' || error != std::errc() ||
      end != rest.data() + rest.size()) {
    throw IntegerTextError(text);
  }
  // The sign is applied before the range check, so -2147483648 passes while 2147483648 is refused.
  const long long value = negative ? -magnitude : magnitude;
  if (value < INT32_MIN || value > INT32_MAX) throw IntegerTextError(text);
  return static_cast<int>(value);
}

}  // namespace pennaril

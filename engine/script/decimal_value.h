// Exact decimal arithmetic on value texts. A midpoint or an offset is worked
// out from the digits the script holds, never through binary floating point,
// so that "-156,46" and "48,39" meet at "-54,035" exactly before rounding.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pennaril {

// A decimal number: its digits as a whole number and how many of them stand
// after the decimal sign. Zero is never negative.
class Decimal {
 public:
  Decimal() = default;
  static Decimal fromInteger(long long value);

  // A value text as the fields show it ("-12,5", "12.50", "7"): a leading
  // minus sign, digits, at most one decimal comma or point; nothing else.
  static std::optional<Decimal> read(std::string_view text);

  bool negative() const { return negative_; }
  bool isZero() const { return digits_ == "0"; }

  Decimal operator+(const Decimal& other) const;
  Decimal operator-(const Decimal& other) const;
  Decimal operator*(const Decimal& other) const;
  Decimal operator-() const;
  // Half of the number, exactly: five times it, one decimal place further.
  Decimal half() const;
  bool operator==(const Decimal& other) const;

  // Rounded half away from zero to `places` decimals.
  Decimal rounded(int places) const;

  // The nearest double.
  double toDouble() const;
  // Whether the number is larger in size than the largest value a script may hold.
  bool tooLarge() const;

  // The value rule: rounded half away from zero to two decimals, trailing
  // zeros dropped, the decimal comma, never "-0" ("12,50" gives "12,5").
  std::string valueText() const;

 private:
  Decimal withPlaces(std::size_t places) const;
  void normalise();

  bool negative_ = false;
  std::string digits_ = "0";  // no leading zeros but for zero itself
  std::size_t places_ = 0;    // how many of the digits stand after the decimal sign
};

// A number computed through floating point (a rotation, a heading) as the
// shortest decimal that reads back as it, for the value rule to round once.
// Nothing for a number that is not finite.
std::optional<Decimal> decimalOfDouble(double value);

// A whole number of degrees within (-180, 180], rounded half away from zero.
long long wholeDegrees(double degrees);

}  // namespace pennaril

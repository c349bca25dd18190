/*
 * Does exact arithmetic on numbers kept as a digit string, a count of decimal places and a sign.
 * Sums bring both operands to the same number of places, products add the places up, and both work
 * on the bare digits as in hand calculation before normalise tidies the result. Texts enter
 * through read, doubles through decimalOfDouble, and valueText writes the text for a script.
 */
#include "script/decimal_value.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

#include "script/value_number.h"

namespace pennaril {

namespace {

// Digit strings without sign, of the same length (padded with leading zeros).
int compareMagnitudes(const std::string& a, const std::string& b) {
  // A longer string is the larger number only because normalise has taken the leading zeros off
  // both. At equal length, text order is number order.
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  return a < b ? -1 : a > b ? 1 : 0;
}

std::string addMagnitudes(const std::string& a, const std::string& b) {
  std::string sum;
  int carry = 0;
  // The loop runs once more while a carry is left, so "99" and "1" give "100".
  for (std::size_t i = 0; i < std::max(a.size(), b.size()) || carry; ++i) {
    const int da = i < a.size() ? a[a.size() - 1 - i] - '0' : 0;
    const int db = i < b.size() ? b[b.size() - 1 - i] - '0' : 0;
    const int d = da + db + carry;
    sum.push_back(static_cast<char>('0' + d % 10));
    carry = d / 10;
  }
  std::reverse(sum.begin(), sum.end());
  return sum;
}

// a - b for a no smaller than b.
std::string subtractMagnitudes(const std::string& a, const std::string& b) {
  std::string difference;
  int borrow = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    int d = (a[a.size() - 1 - i] - '0') - borrow - (i < b.size() ? b[b.size() - 1 - i] - '0' : 0);
    borrow = d < 0 ? 1 : 0;
    if (d < 0) d += 10;
    difference.push_back(static_cast<char>('0' + d));
  }
  std::reverse(difference.begin(), difference.end());
  return difference;
}

std::string multiplyMagnitudes(const std::string& a, const std::string& b) {
  // A product has at most as many digits as both factors together. The cells first collect plain
  // sums, and the pass from the right then carries: 12 times 34 collects 0, 3, 10, 8 and ends as
  // "0408", whose leading zero the caller's normalise removes.
  std::vector<int> product(a.size() + b.size(), 0);
  for (std::size_t i = 0; i < a.size(); ++i) {
    for (std::size_t j = 0; j < b.size(); ++j) {
      product[i + j + 1] += (a[i] - '0') * (b[j] - '0');
    }
  }
  for (std::size_t k = product.size() - 1; k > 0; --k) {
    product[k - 1] += product[k] / 10;
    product[k] %= 10;
  }
  std::string text;
  for (const int d : product) text.push_back(static_cast<char>('0' + d));
  return text;
}

}  // namespace

Decimal Decimal::fromInteger(long long value) {
  Decimal number;
  number.negative_ = value < 0;
  // The smallest long long has no positive counterpart, so the size is worked out in unsigned
  // arithmetic, where the negation cannot overflow.
  const unsigned long long size = value < 0 ? 0ULL - static_cast<unsigned long long>(value)
                                            : static_cast<unsigned long long>(value);
  number.digits_ = std::to_string(size);
  number.normalise();
  return number;
}

std::optional<Decimal> Decimal::read(std::string_view text) {
  const auto number = readValueNumber(text);
  if (!number) return std::nullopt;
  Decimal decimal;
  decimal.negative_ = number->negative;
  // "-0,05" becomes the digits "5" with two places once normalised, so digits_ may be shorter than
  // places_. Code that cuts the digits at the decimal sign has to pad them first.
  decimal.digits_ = number->whole + number->fraction;
  decimal.places_ = number->fraction.size();
  decimal.normalise();
  return decimal;
}

// Operations that build digits end here, because isZero and compareMagnitudes rely on this form.
// The places stay as they are, even for zero.
void Decimal::normalise() {
  const std::size_t first = digits_.find_first_not_of('0');
  digits_ = first == std::string::npos ? "0" : digits_.substr(first);
  if (digits_ == "0") negative_ = false;
}

Decimal Decimal::withPlaces(std::size_t places) const {
  Decimal copy = *this;
  if (places > places_) {
    copy.digits_.append(places - places_, '0');
    copy.places_ = places;
    copy.normalise();
  }
  return copy;
}

Decimal Decimal::operator-() const {
  Decimal copy = *this;
  copy.negative_ = !negative_;
  copy.normalise();
  return copy;
}

Decimal Decimal::operator+(const Decimal& other) const {
  const std::size_t places = std::max(places_, other.places_);
  const Decimal a = withPlaces(places), b = other.withPlaces(places);
  Decimal sum;
  sum.places_ = places;
  // Equal signs add; otherwise the smaller size is taken from the larger, whose sign wins. For
  // -156,46 plus 48,39 the digits 15646 and 4839 give 10807, so the sum is -108,07.
  if (a.negative_ == b.negative_) {
    sum.digits_ = addMagnitudes(a.digits_, b.digits_);
    sum.negative_ = a.negative_;
  } else if (compareMagnitudes(a.digits_, b.digits_) >= 0) {
    sum.digits_ = subtractMagnitudes(a.digits_, b.digits_);
    sum.negative_ = a.negative_;
  } else {
    sum.digits_ = subtractMagnitudes(b.digits_, a.digits_);
    sum.negative_ = b.negative_;
  }
  sum.normalise();
  return sum;
}

Decimal Decimal::operator-(const Decimal& other) const {
  return *this + -other;
}

Decimal Decimal::operator*(const Decimal& other) const {
  Decimal product;
  product.digits_ = multiplyMagnitudes(digits_, other.digits_);
  product.places_ = places_ + other.places_;
  product.negative_ = negative_ != other.negative_;
  product.normalise();
  return product;
}

Decimal Decimal::half() const {
  Decimal result = *this * fromInteger(5);
  // Moving the decimal sign one place divides the fivefold number by ten: -108,07 gives the digits
  // 54035 with three places, which is -54,035.
  result.places_ += 1;
  return result;
}

bool Decimal::operator==(const Decimal& other) const {
  // Comparing through the difference makes 12,5 and 12,50 equal although their digits and places
  // differ.
  return (*this - other).isZero();
}

Decimal Decimal::rounded(int places) const {
  const std::size_t keep = static_cast<std::size_t>(std::max(places, 0));
  if (places_ <= keep) return *this;
  const std::size_t drop = places_ - keep;
  std::string digits = digits_;
  // Padding leaves at least one digit in front of the dropped ones. For 0,005 at two places, "5"
  // becomes "05", the dropped 5 rounds the kept "0" up to "1", and the result is 0,01.
  if (digits.size() < drop + 1) digits.insert(0, drop + 1 - digits.size(), '0');
  const bool up = digits[digits.size() - drop] >= '5';
  Decimal result;
  result.negative_ = negative_;
  result.places_ = keep;
  result.digits_ = digits.substr(0, digits.size() - drop);
  if (up) result.digits_ = addMagnitudes(result.digits_, "1");
  result.normalise();
  return result;
}

double Decimal::toDouble() const {
  std::string text = digits_;
  if (text.size() <= places_) text.insert(0, places_ + 1 - text.size(), '0');
  if (places_ > 0) text.insert(text.size() - places_, ".");
  double value = 0;
  const auto read = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars leaves value untouched when the number is out of range, so the case is told from
  // the digits: a part before the decimal sign means too large, none means too close to zero.
  if (read.ec == std::errc::result_out_of_range) {
    value = digits_.size() > places_ ? HUGE_VAL : 0.0;
  }
  return negative_ ? -value : value;
}

bool Decimal::tooLarge() const {
  return !(std::abs(toDouble()) <= kLargestNumber);
}

std::string Decimal::valueText() const {
  const Decimal r = rounded(2);
  std::string digits = r.digits_;
  std::size_t places = r.places_;
  if (digits.size() <= places) digits.insert(0, places + 1 - digits.size(), '0');
  // Only zeros after the decimal sign are dropped, since places stops the loop: 12,50 becomes
  // 12,5, while 100 keeps its zeros.
  while (places > 0 && digits.back() == '0') {
    digits.pop_back();
    --places;
  }
  std::string text = r.negative_ ? "-" : "";
  text += digits.substr(0, digits.size() - places);
  if (places > 0) text += "," + digits.substr(digits.size() - places);
  return text == "-0" ? "0" : text;
}

std::optional<Decimal> decimalOfDouble(double value) {
  if (!std::isfinite(value)) return std::nullopt;
  // The shortest text that reads back as the double is the number it was
  // meant to be: 0.125 stays 0.125 and rounds up, as written.
  char buffer[400];
  // Fixed notation is needed because read accepts no exponent. The largest doubles have 309 digits
  // before the point, which the buffer holds.
  const auto written =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  if (written.ec != std::errc()) return std::nullopt;
  const auto decimal =
      Decimal::read(std::string_view(buffer, static_cast<std::size_t>(written.ptr - buffer)));
  return decimal;
}

long long wholeDegrees(double degrees) {
  double turned = std::fmod(degrees, 360.0);
  if (turned <= -180) turned += 360;
  if (turned > 180) turned -= 360;
  long long whole = std::llround(turned);  // half away from zero
  // Rounding can land on the excluded end of the range: -179,6 rounds to -180 and is returned as
  // 180.
  if (whole <= -180) whole += 360;
  return whole;
}

}  // namespace pennaril

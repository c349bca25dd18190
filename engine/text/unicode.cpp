/*
 * Converts text between UTF-8, code points and UTF-16, and scans bytes in eight-byte words.
 * nextCodePoint is the single UTF-8 decoder here: utf16Length and toUtf16 both step through it, so
 * their unit counts agree, while fromUtf16 writes through appendCodePoint. No function keeps state
 * between calls.
 */
#include "text/unicode.h"

#include <cstdint>
#include <cstring>

namespace pennaril {

namespace {

bool isContinuation(unsigned char byte) {
  return (byte & 0xC0) == 0x80;
}

// The range the second byte of a sequence must lie in, by lead byte. Lone
// surrogates (ED A0..BF) are accepted: they are how the editor keeps them.
bool secondByteFits(unsigned char lead, unsigned char second) {
  // Below these bounds E0 and F0 would spell a value that fits a shorter sequence; above its bound
  // F4 would pass U+10FFFF.
  if (lead == 0xE0) return second >= 0xA0 && second <= 0xBF;
  if (lead == 0xF0) return second >= 0x90 && second <= 0xBF;
  if (lead == 0xF4) return second >= 0x80 && second <= 0x8F;
  return isContinuation(second);
}

}  // namespace

// `pos` must lie inside the text. Each call moves it by at least one byte, so a loop up to size()
// ends even on malformed input.
char32_t nextCodePoint(std::string_view text, std::size_t& pos) {
  const auto lead = static_cast<unsigned char>(text[pos]);
  if (isAscii(lead)) {
    ++pos;
    return lead;
  }
  std::size_t length = 0;
  char32_t value = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    value = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    value = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    value = lead & 0x07;
  }
  // The length test has to come first: it keeps the read of the second byte inside the text.
  if (length == 0 || pos + length > text.size() ||
      !secondByteFits(lead, static_cast<unsigned char>(text[pos + 1]))) {
    ++pos;
    return kEscapedByteBase + lead;
  }
  for (std::size_t i = 1; i < length; ++i) {
    const auto byte = static_cast<unsigned char>(text[pos + i]);
    // Only the lead is given up, so the next call retries at the following byte: E2 82 41 reads as
    // U+DCE2, U+DC82, then "A".
    if (!isContinuation(byte)) {
      ++pos;
      return kEscapedByteBase + lead;
    }
    // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
    value = (value << 6) | (byte & 0x3F);
  }
  pos += length;
  return value;
}

void appendCodePoint(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

bool allAscii(std::string_view text) {
  std::uint64_t high = 0;
  std::size_t pos = 0;
  for (; pos + 8 <= text.size(); pos += 8) {
    std::uint64_t word;
    std::memcpy(&word, text.data() + pos, 8);
    // Collects the top bits of all words, so one test after the loops decides.
    high |= word;
  }
  for (; pos < text.size(); ++pos) high |= static_cast<unsigned char>(text[pos]);
  return (high & 0x8080808080808080ULL) == 0;
}

bool holdsByte(std::string_view text, char byte) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
  constexpr std::uint64_t kHighs = 0x8080808080808080ULL;
  const std::uint64_t pattern = kOnes * static_cast<unsigned char>(byte);
  std::size_t pos = 0;
  for (; pos + 8 <= text.size(); pos += 8) {
    std::uint64_t word;
    std::memcpy(&word, text.data() + pos, 8);
    const std::uint64_t x = word ^ pattern;  // a zero byte where the byte stands
    // The subtraction can borrow into a neighbouring byte and flag it too, but only above a real
    // zero byte, so the yes or no holds while the flagged position would not.
    if ((x - kOnes) & ~x & kHighs) return true;
  }
  for (; pos < text.size(); ++pos) {
    if (text[pos] == byte) return true;
  }
  return false;
}

std::size_t utf16Length(std::string_view text) {
  std::size_t units = 0;
  for (std::size_t pos = 0; pos < text.size();) {
    units += nextCodePoint(text, pos) >= 0x10000 ? 2 : 1;
  }
  return units;
}

std::u16string toUtf16(std::string_view text) {
  std::u16string out;
  // Enough without regrowth: no sequence yields more units than it has bytes.
  out.reserve(text.size());
  for (std::size_t pos = 0; pos < text.size();) {
    const char32_t c = nextCodePoint(text, pos);
    if (c >= 0x10000) {
      // U+1F600 leaves 0xF600, which splits into D83D and DE00.
      out.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(c));
    }
  }
  return out;
}

std::string fromUtf16(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    // A surrogate without its partner skips this branch and is appended alone.
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    }
    appendCodePoint(out, c);
  }
  return out;
}

}  // namespace pennaril

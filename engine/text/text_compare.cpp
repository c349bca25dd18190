#include "text/text_compare.h"

#include "text/case_folding.h"
#include "text/unicode.h"

namespace pennaril {

namespace {

char asciiLower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

bool sameTextIgnoringCase(std::string_view a, std::string_view b) {
  std::size_t i = 0;
  // Fast path: as long as both texts hold ASCII, letters fold by themselves.
  while (i < a.size() && i < b.size() && isAscii(static_cast<unsigned char>(a[i])) &&
         isAscii(static_cast<unsigned char>(b[i]))) {
    if (asciiLower(a[i]) != asciiLower(b[i])) return false;
    ++i;
  }
  if (i == a.size() || i == b.size()) return i == a.size() && i == b.size();
  // Beyond ASCII a character may fold to another length, even to ASCII (the
  // Kelvin sign folds to "k").
  std::size_t j = i;
  while (i < a.size() && j < b.size()) {
    if (foldCase(nextCodePoint(a, i)) != foldCase(nextCodePoint(b, j))) return false;
  }
  return i == a.size() && j == b.size();
}

std::string textFromCharacter(std::string_view text, std::size_t first) {
  if (first < 1) first = 1;
  // Fast path: before an ASCII prefix, characters are bytes.
  if (first - 1 <= text.size() && allAscii(text.substr(0, first - 1))) {
    return std::string(text.substr(first - 1));
  }
  std::size_t units = 1;  // position of the character at `pos`
  std::size_t pos = 0;
  while (pos < text.size() && units < first) {
    const char32_t c = nextCodePoint(text, pos);
    if (c >= 0x10000) {
      if (units + 1 == first) {
        // The position falls on the second half of a surrogate pair.
        std::string rest;
        appendCodePoint(rest, 0xDC00 + ((c - 0x10000) & 0x3FF));
        rest.append(text.substr(pos));
        return rest;
      }
      units += 2;
    } else {
      units += 1;
    }
  }
  return std::string(text.substr(pos));
}

std::string replaceAll(std::string_view text, std::string_view from, std::string_view to) {
  if (from.empty()) return std::string(text);
  std::string out;
  std::size_t pos = 0;
  for (std::size_t found; (found = text.find(from, pos)) != std::string_view::npos;
       pos = found + from.size()) {
    out.append(text.substr(pos, found - pos)).append(to);
  }
  return out.append(text.substr(pos));
}

std::string replaceFirst(std::string_view text, std::string_view from, std::string_view to) {
  const std::size_t found = from.empty() ? std::string_view::npos : text.find(from);
  if (found == std::string_view::npos) return std::string(text);
  return std::string(text.substr(0, found)).append(to).append(text.substr(found + from.size()));
}

}  // namespace pennaril

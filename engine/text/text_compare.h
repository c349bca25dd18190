// The comparisons the editor makes on lines. Only the whole-line find and
// the name lookup ignore letter case; every other test is exact.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace pennaril {

// Equal as whole texts, letter case ignored by Unicode's simple case
// folding: the same answer on every system and in every locale. ASCII
// letters are compared on a fast path.
bool sameTextIgnoringCase(std::string_view a, std::string_view b);

// Lines are short: a plain byte loop beats a library search call per line.
// The last character is tested first: in the words searched for ("PushF_",
// "PushD") it is the rare one.
inline bool contains(std::string_view text, std::string_view part) {
  if (part.size() > text.size()) return false;
  if (part.empty()) return true;
  const std::size_t lastIndex = part.size() - 1;
  for (std::size_t i = 0; i + lastIndex < text.size(); ++i) {
    if (text[i + lastIndex] != part[lastIndex]) continue;
    std::size_t k = 0;
    while (k < lastIndex && text[i + k] == part[k]) ++k;
    if (k == lastIndex) return true;
  }
  return false;
}

// The characters of `text` from the 1-based position `first` to its end;
// empty when the text is shorter. Positions count UTF-16 code units.
std::string textFromCharacter(std::string_view text, std::size_t first);

// Every occurrence, left to right, without overlap; letter case counts.
std::string replaceAll(std::string_view text, std::string_view from, std::string_view to);

// Only the leftmost occurrence.
std::string replaceFirst(std::string_view text, std::string_view from, std::string_view to);

}  // namespace pennaril

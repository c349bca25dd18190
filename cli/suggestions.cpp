/*
 * Picks the known word nearest to a mistyped one and words it as a hint, ignoring case.
 */
#include "suggestions.h"

#include <algorithm>
#include <cctype>

namespace pennaril::cli {

namespace {

char folded(char c) {
  return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

}  // namespace

std::size_t editDistance(std::string_view a, std::string_view b) {
  // Three rows of the classic table suffice for the swap of two neighbours.
  std::vector<std::size_t> before(b.size() + 1), previous(b.size() + 1), current(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) previous[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    current[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t cost = folded(a[i - 1]) == folded(b[j - 1]) ? 0 : 1;
      current[j] = std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + cost});
      // Two swapped neighbours count as one change: "ab" to "ba" is 1, not 2.
      if (i > 1 && j > 1 && folded(a[i - 1]) == folded(b[j - 2]) &&
          folded(a[i - 2]) == folded(b[j - 1])) {
        current[j] = std::min(current[j], before[j - 2] + 1);
      }
    }
    // The rows move up by one; `current` keeps stale values, which the next pass overwrites.
    before.swap(previous);
    previous.swap(current);
  }
  return previous[b.size()];
}

std::optional<std::string> nearestWord(std::string_view typed,
                                       const std::vector<std::string>& known) {
  std::optional<std::string> nearest;
  // Starting at 3 lets through at most two changes. The distance must also be below the typed
  // length, so "x" never suggests "y"; on a tie the earlier word stays.
  std::size_t best = 3;
  for (const std::string& word : known) {
    const std::size_t distance = editDistance(typed, word);
    if (distance < best && distance < typed.size()) {
      best = distance;
      nearest = word;
    }
  }
  return nearest;
}

std::string didYouMean(std::string_view typed, const std::vector<std::string>& known) {
  const auto nearest = nearestWord(typed, known);
  return nearest ? "; did you mean '" + *nearest + "'?" : "";
}

}  // namespace pennaril::cli

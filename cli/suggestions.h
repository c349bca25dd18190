// The nearest known word to a mistyped one, for "did you mean" hints.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pennaril::cli {

// The number of single-character insertions, deletions, replacements and
// swaps of two neighbours that turn `a` into `b`, letter case ignored.
std::size_t editDistance(std::string_view a, std::string_view b);

// The known word nearest to `typed`, when it is close enough to be what was
// meant: at most two edits, and fewer than the typed word has characters.
std::optional<std::string> nearestWord(std::string_view typed,
                                       const std::vector<std::string>& known);

// "; did you mean 'WORD'?" for the nearest word, or nothing.
std::string didYouMean(std::string_view typed, const std::vector<std::string>& known);

}  // namespace pennaril::cli

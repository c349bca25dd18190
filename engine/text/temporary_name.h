// The names of the temporary files that saving writes beside a target, for
// names of narrow (POSIX, UTF-8 bytes) and wide (Windows, UTF-16 units)
// characters alike. A temporary name is ".NAME.<12 hexadecimal digits>.tmp".
// It has to fit where the target's name fits (255 units), so a long NAME is
// cut, at a character's boundary, and followed by "~" and sixteen hexadecimal
// digits of a hash of the whole name: ".CUT~<16 hex>.<12 hex>.tmp". The two
// forms never meet: a NAME in the long form has more than kShortNameUnits
// units, while "CUT~<16 hex>" always has more than that too, so no target of
// the short form owns a name of the long one.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace pennaril {

// The most units a file name may hold, and the most that a target's name may
// hold to be written whole in its temporary names.
inline constexpr std::size_t kMostNameUnits = 255;
inline constexpr std::size_t kShortNameUnits = 200;

namespace temporary_name_detail {

template <typename Char>
bool continuesCharacter(Char unit) {
  if constexpr (sizeof(Char) == 1) {
    return (static_cast<unsigned char>(unit) & 0xC0) == 0x80;  // a UTF-8 continuation byte
  } else {
    const auto u = static_cast<std::uint32_t>(unit) & 0xFFFF;
    return u >= 0xDC00 && u <= 0xDFFF;  // the low half of a surrogate pair
  }
}

template <typename Char>
std::basic_string<Char> widen(std::string_view ascii) {
  return std::basic_string<Char>(ascii.begin(), ascii.end());
}

// FNV-1a over the name's units, as sixteen hexadecimal digits.
template <typename Char>
std::string hashText(std::basic_string_view<Char> name) {
  std::uint64_t hash = 14695981039346656037ULL;
  for (const Char unit : name) {
    const std::uint32_t value =
        static_cast<std::uint32_t>(unit) & (sizeof(Char) == 1 ? 0xFFu : 0xFFFFu);
    hash = (hash ^ value) * 1099511628211ULL;
  }
  static const char digits[] = "0123456789abcdef";
  std::string text(16, '0');
  for (int i = 15; i >= 0; --i, hash >>= 4) text[static_cast<std::size_t>(i)] = digits[hash & 0xF];
  return text;
}

}  // namespace temporary_name_detail

// The part of every temporary name of the target named `name` before the
// twelve random digits: ".NAME." or, for a long name, ".CUT~<16 hex>.".
template <typename Char>
std::basic_string<Char> temporaryNamePrefix(std::basic_string_view<Char> name) {
  using namespace temporary_name_detail;
  const auto dot = widen<Char>(".");
  if (name.size() <= kShortNameUnits) return dot + std::basic_string<Char>(name) + dot;
  // "." CUT "~" 16 "." 12 ".tmp" makes 35 units beside the cut.
  std::size_t cut = std::min(name.size(), kMostNameUnits - 35);
  while (cut > 0 && cut < name.size() && continuesCharacter(name[cut])) --cut;
  return dot + std::basic_string<Char>(name.substr(0, cut)) + widen<Char>("~") +
         widen<Char>(hashText(name)) + dot;
}

// A whole temporary name of the target named `name`, with twelve random digits.
template <typename Char>
std::basic_string<Char> temporaryName(std::basic_string_view<Char> name, std::uint64_t random) {
  static const char digits[] = "0123456789abcdef";
  std::basic_string<Char> suffix;
  for (int i = 0; i < 12; ++i, random >>= 4)
    suffix.push_back(static_cast<Char>(digits[random & 0xF]));
  return temporaryNamePrefix(name) + suffix + temporary_name_detail::widen<Char>(".tmp");
}

// Whether `candidate` is a temporary name of the target named `name`.
template <typename Char>
bool isTemporaryNameOf(std::basic_string_view<Char> name, std::basic_string_view<Char> candidate) {
  const std::basic_string<Char> prefix = temporaryNamePrefix(name);
  const std::basic_string<Char> end = temporary_name_detail::widen<Char>(".tmp");
  if (candidate.size() != prefix.size() + 12 + end.size() || !candidate.starts_with(prefix) ||
      !candidate.ends_with(end)) {
    return false;
  }
  for (std::size_t i = prefix.size(); i < prefix.size() + 12; ++i) {
    const Char c = candidate[i];
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

}  // namespace pennaril

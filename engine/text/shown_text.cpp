/*
 * Walks the text one code point at a time, turning controls and stray raw bytes into printable
 * escapes and copying all else unchanged: ESC comes out as \x1B.
 */
#include "text/shown_text.h"

#include <cstdio>

#include "text/unicode.h"

namespace pennaril {

std::string shownText(std::string_view text) {
  std::string shown;
  for (std::size_t pos = 0; pos < text.size();) {
    // A stray byte 0x80 to 0xFF and a stored three-byte surrogate read as the same code point;
    // only the distance from `start` to `pos` tells them apart.
    const std::size_t start = pos;
    const char32_t c = nextCodePoint(text, pos);
    char escaped[8];
    if (c < 0x20 || c == 0x7F) {
      std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned>(c));
      shown += escaped;
    } else if (c >= 0x80 && c <= 0x9F) {
      std::snprintf(escaped, sizeof escaped, "\\u%04X", static_cast<unsigned>(c));
      shown += escaped;
    } else if (c >= kEscapedByteBase + 0x80 && c <= kEscapedByteBase + 0xFF && pos == start + 1) {
      // A byte that is no UTF-8 would break the terminal's text.
      std::snprintf(escaped, sizeof escaped, "\\x%02X",
                    static_cast<unsigned>(c - kEscapedByteBase));
      shown += escaped;
    } else {
      shown.append(text.substr(start, pos - start));
    }
  }
  return shown;
}

}  // namespace pennaril

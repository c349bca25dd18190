// The editor holds text as UTF-8. A lone UTF-16 surrogate, which a UTF-16
// file may hold, is kept as its three-byte form (ED A0..BF xx), and a byte
// of a UTF-8 file that is no valid UTF-8 is kept as the lone surrogate
// U+DC80..U+DCFF, so that every file goes back to disk byte for byte.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace pennaril {

// The first code point of an escaped byte: byte b stands as U+DC00 + b.
inline constexpr char32_t kEscapedByteBase = 0xDC00;

// Reads the code point at `pos` and moves `pos` past it. A byte that starts
// no valid sequence reads as the escape U+DC00 + byte, one byte long.
char32_t nextCodePoint(std::string_view text, std::size_t& pos);

// Appends the UTF-8 form of a code point; surrogates take the three-byte form.
void appendCodePoint(std::string& out, char32_t codePoint);

// The number of UTF-16 code units of a text (character positions count these).
std::size_t utf16Length(std::string_view text);

// Conversions to and from the window toolkit's UTF-16 strings; exact both ways.
std::u16string toUtf16(std::string_view text);
std::string fromUtf16(std::u16string_view text);

inline bool isAscii(unsigned char byte) {
  return byte < 0x80;
}

// Whether every byte of the text is ASCII; eight bytes at a time.
bool allAscii(std::string_view text);

// Whether the text holds the byte; eight bytes at a time, for short lines.
bool holdsByte(std::string_view text, char byte);
inline bool isSurrogate(char32_t c) {
  return c >= 0xD800 && c <= 0xDFFF;
}

}  // namespace pennaril

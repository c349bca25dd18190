// Code pages through the Windows conversions: nothing is guessed. Decoding
// refuses invalid bytes (MB_ERR_INVALID_CHARS); encoding refuses best-fit
// substitutes ("é" for "e") and the default character.
#include <windows.h>

#include "text/code_page_system.h"
#include "text/unicode.h"

namespace pennaril::code_page_system {

unsigned ansiCodePage() {
  return GetACP();
}

bool knows(unsigned codePage) {
  return IsValidCodePage(codePage) != 0;
}

bool isLeadByte(unsigned codePage, unsigned char byte) {
  return IsDBCSLeadByteEx(codePage, byte) != 0;
}

bool decode(unsigned codePage, std::string_view bytes, char32_t& c) {
  wchar_t units[4];
  const int count = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(),
                                        static_cast<int>(bytes.size()), units, 4);
  // One unit is a whole character. The cast to char16_t keeps the value at 16 bits before it
  // widens to char32_t.
  if (count == 1) {
    c = static_cast<char16_t>(units[0]);
    return true;
  }
  // Two units count only as a surrogate pair; two separate characters are refused. 0xD840 0xDC0B
  // gives 0x10000 + (0x40 << 10) + 0x0B = 0x2000B.
  if (count == 2 && units[0] >= 0xD800 && units[0] <= 0xDBFF && units[1] >= 0xDC00 &&
      units[1] <= 0xDFFF) {
    c = 0x10000 + ((static_cast<char32_t>(units[0]) - 0xD800) << 10) + (units[1] - 0xDC00);
    return true;
  }
  return false;
}

bool encode(unsigned codePage, char32_t c, std::string& out) {
  if (isSurrogate(c)) return false;
  wchar_t units[2];
  int length = 1;
  if (c >= 0x10000) {
    // The 20 bits above 0x10000 are split into two halves of ten: 0x1F600 leaves 0xF600, which
    // gives 0xD83D and 0xDE00.
    units[0] = static_cast<wchar_t>(0xD800 + ((c - 0x10000) >> 10));
    units[1] = static_cast<wchar_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    length = 2;
  } else {
    units[0] = static_cast<wchar_t>(c);
  }
  char bytes[8];
  BOOL usedDefault = FALSE;
  const int count = WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, units, length, bytes,
                                        sizeof bytes, nullptr, &usedDefault);
  // A positive count is not enough, since Windows also reports success after writing its default
  // character. `out` is appended to only after both checks, so a refusal leaves it unchanged.
  if (count <= 0 || usedDefault) return false;
  out.append(bytes, static_cast<std::size_t>(count));
  return true;
}

}  // namespace pennaril::code_page_system

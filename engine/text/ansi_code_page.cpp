/*
 * Turns bytes into characters and back for one code page. The constructor decodes each byte that
 * can stand alone into singles_ and marks lead bytes and undecodable bytes, so single-byte lookups
 * need no system call later. Windows-1252 comes from the table here, UTF-8 gets only its ASCII
 * half, and other pages are asked of code_page_system. encode reverses this, and relies on the
 * marks to turn an escape back into its byte.
 */
#include "text/ansi_code_page.h"

#include <stdexcept>

#include "text/code_page_system.h"
#include "text/unicode.h"

namespace pennaril {

namespace {

constexpr unsigned kWindows1252 = 1252;

// Windows-1252 bytes 0x80..0x9F. The five bytes the code page leaves
// unassigned stand for the C1 control characters of the same value, as
// Windows itself reads them.
constexpr std::array<char16_t, 32> kWindows1252HighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

int windows1252Byte(char32_t c) {
  // Outside 0x80..0x9F byte and code point are equal. Inside it the table decides: U+20AC sits at
  // index 0 and gives 0x80, while U+0080 is not in the table and gives -1.
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<int>(c);
  for (std::size_t i = 0; i < kWindows1252HighControls.size(); ++i) {
    if (kWindows1252HighControls[i] == c) return static_cast<int>(0x80 + i);
  }
  return -1;
}

}  // namespace

AnsiCodePage::AnsiCodePage(unsigned number)
    : number_(number), name_("Windows-" + std::to_string(number)) {
  for (unsigned byte = 0; byte < 0x80; ++byte) singles_[byte] = byte;
  if (number == kWindows1252) {
    for (unsigned byte = 0x80; byte < 0x100; ++byte) {
      singles_[byte] = byte <= 0x9F ? kWindows1252HighControls[byte - 0x80] : byte;
    }
    return;
  }
  // Leaves before the loop below, so the entries from 0x80 up stay zero and no lead byte is
  // marked.
  if (isUtf8()) return;  // read and written by the UTF-8 rules
  if (!code_page_system::knows(number)) {
    throw std::invalid_argument("This system has no code page " + std::to_string(number));
  }
  for (unsigned byte = 0x80; byte < 0x100; ++byte) {
    const auto b = static_cast<unsigned char>(byte);
    if (code_page_system::isLeadByte(number, b)) {
      leadBytes_.set(byte);
      undecodable_.set(byte);  // a lead byte without a fitting trail byte
    }
    const char single = static_cast<char>(b);
    char32_t c = 0;
    if (!leadBytes_[byte] && code_page_system::decode(number, std::string_view(&single, 1), c)) {
      singles_[byte] = c;
    } else {
      // The byte is added to the base so that encode can get it back by subtraction. Lead bytes
      // land here too, since one alone is no character.
      singles_[byte] = kEscapedByteBase + byte;
      undecodable_.set(byte);
    }
  }
}

const AnsiCodePage& AnsiCodePage::system() {
  static const AnsiCodePage codePage = [] {
    try {
      // The constructor throws for a page the system cannot convert. The fallback cannot fail that
      // way, because Windows-1252 returns before that check.
      return AnsiCodePage(code_page_system::ansiCodePage());
    } catch (const std::invalid_argument&) {
      return AnsiCodePage(kWindows1252);
    }
  }();
  return codePage;
}

bool AnsiCodePage::characterOf(unsigned char lead, unsigned char trail, char32_t& c) const {
  const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
  return code_page_system::decode(number_, std::string_view(pair, 2), c);
}

bool AnsiCodePage::encode(char32_t c, std::string& out) const {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
    return true;
  }
  // Only bytes marked undecodable are restored here; an escape of a decodable byte goes on to the
  // normal conversion.
  if (c >= kEscapedByteBase + 0x80 && c <= kEscapedByteBase + 0xFF &&
      undecodable_[c - kEscapedByteBase]) {
    out.push_back(static_cast<char>(c - kEscapedByteBase));  // a byte kept from the file
    return true;
  }
  if (number_ == kWindows1252) {
    const int byte = windows1252Byte(c);
    if (byte < 0) return false;
    out.push_back(static_cast<char>(byte));
    return true;
  }
  return code_page_system::encode(number_, c, out);
}

}  // namespace pennaril

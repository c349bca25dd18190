// The ANSI code page, in which a file without a byte-order mark is read and
// written. On Windows it is the system's (GetACP); elsewhere Windows-1252,
// held in a table of its own so that every byte stands for one character
// and goes back to the same byte.
#pragma once

#include <array>
#include <bitset>
#include <string>
#include <string_view>

namespace pennaril {

class AnsiCodePage {
 public:
  // Throws std::invalid_argument when the system does not know the code page.
  explicit AnsiCodePage(unsigned number);

  // The code page of this system, chosen once.
  static const AnsiCodePage& system();

  unsigned number() const { return number_; }
  // "Windows-1252", "Windows-932"
  const std::string& name() const { return name_; }
  // Whether the code page is UTF-8, as Windows allows.
  bool isUtf8() const { return number_ == kUtf8; }

  // Whether some characters take two bytes (Japanese, Chinese, Korean).
  bool isDoubleByte() const { return leadBytes_.any(); }
  // Whether the byte starts a two-byte character.
  bool isLeadByte(unsigned char byte) const { return leadBytes_[byte]; }
  // The character of a byte that is no lead byte; a byte the code page
  // cannot decode reads as its escape (see unicode.h).
  char32_t characterOf(unsigned char byte) const { return singles_[byte]; }
  // The character of a lead and a trail byte; false when they make none.
  bool characterOf(unsigned char lead, unsigned char trail, char32_t& c) const;

  // Appends the bytes of `c`; false when the code page cannot hold it
  // exactly. An escaped byte the code page cannot decode goes back as that byte.
  bool encode(char32_t c, std::string& out) const;

 private:
  static constexpr unsigned kUtf8 = 65001;

  unsigned number_;
  std::string name_;
  std::array<char32_t, 256> singles_{};
  std::bitset<256> leadBytes_;
  std::bitset<256> undecodable_;  // bytes that read as their escape
};

}  // namespace pennaril

// What the system knows of code pages, for AnsiCodePage. Windows asks the
// system; elsewhere only Windows-1252 exists, and AnsiCodePage holds that
// one itself.
#pragma once

#include <string>
#include <string_view>

namespace pennaril::code_page_system {

// The system's ANSI code page.
unsigned ansiCodePage();
// Whether the system can convert text in the code page.
bool knows(unsigned codePage);
bool isLeadByte(unsigned codePage, unsigned char byte);
// The character of one byte, or of a lead and a trail byte; false when the
// bytes are no valid character of the code page.
bool decode(unsigned codePage, std::string_view bytes, char32_t& c);
// Appends the bytes of `c`; false when the code page has no exact form for it.
bool encode(unsigned codePage, char32_t c, std::string& out);

}  // namespace pennaril::code_page_system

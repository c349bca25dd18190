// Without Windows the ANSI code page is Windows-1252, which AnsiCodePage
// holds in its own table; the system is never asked for another.
#include "text/code_page_system.h"

namespace pennaril::code_page_system {

unsigned ansiCodePage() {
  return 1252;
}

bool knows(unsigned) {
  return false;
}

bool isLeadByte(unsigned, unsigned char) {
  return false;
}

bool decode(unsigned, std::string_view, char32_t&) {
  return false;
}

bool encode(unsigned, char32_t, std::string&) {
  return false;
}

}  // namespace pennaril::code_page_system

#pragma once

#include <string_view>

namespace pennaril {

// Reads a whole number in decimal form: leading blanks, an optional sign,
// then digits only, within the 32-bit range. Anything else, hexadecimal forms
// ("$1F", "0x1F") included, raises IntegerTextError naming the text.
int readWholeNumber(std::string_view text);

}  // namespace pennaril

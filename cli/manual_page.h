// The manual page of pennaril-cli, made from the help it prints.
#pragma once

#include <string>

namespace pennaril::cli {

// The page in the man(7) macros: the tool's help as its synopsis and
// description, each command's help as a subsection (its description, its
// options as tagged paragraphs, its examples as they are typed), the exit
// codes once. `date` stands in the page's title line.
std::string manualPage(const std::string& date);

}  // namespace pennaril::cli

// Text from a file or the command line as a message shows it: a control
// character would act on the terminal, so it is shown escaped.
#pragma once

#include <string>
#include <string_view>

namespace pennaril {

// `text` with each C0 and C1 control character and DEL written as \xNN
// (\u0080 to \u009F for C1). Backslashes stay as they are: they separate
// the folders of a Windows path.
std::string shownText(std::string_view text);

}  // namespace pennaril

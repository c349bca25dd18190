// Texts the windows build from other texts: captions without access-key
// marks, the error box, the About window's lines.
#pragma once

#include <string>
#include <string_view>

#include "editor/editor_state.h"

namespace pennaril {

// A menu caption used as plain text: every "&" removed.
std::string withoutAccessKeys(std::string_view caption);

// A command's caption as the title of the dialog it opens: without access
// keys and without the ellipsis that says the command asks for more.
std::string dialogTitle(std::string_view caption);

// The error box's text: the message, with a full stop appended when its
// last character comes after the full stop in the character table.
std::string errorBoxText(std::string_view message);

// The application's title from the program file's path: the name without its
// folder and without everything from its first full stop on, every letter
// after the first one in lower case.
std::string applicationTitle(std::string_view programPath);

// The main window's title: the language's caption, and while a file is open
// its name first ("script.txt - Caption"), or the language's word for a new
// block after Create; a "*" leads the name while a change is pending.
std::string windowTitle(const Editor& editor);

struct AboutTexts {
  std::string Caption;
  std::string Label1, Label2, Label3, Label4;  // the four commands and their shortcuts
};

// The About window's caption and command lines in the current language.
AboutTexts aboutTexts(const FormModel& form);

// The donation page; only an http or https address is ever handed on.
inline constexpr std::string_view kDonationAddress = "https://pennaril.example/donate";
bool isWebAddress(std::string_view address);

}  // namespace pennaril

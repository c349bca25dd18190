// The program on Windows: the main window on the desktop, a file named on
// the command line opened once the window is up.
#include <windows.h>

#include <commctrl.h>

#include <exception>
#include <string>

#include "command_line.h"
#include "editor/window_texts.h"
#include "main_form.h"
#include "text/windows_text.h"
#include "win32_user_interface.h"

namespace {

// Cuts at the last separator of either kind and drops it: "C:\Tools\a.exe" gives "C:\Tools". A
// bare name gives ".", the current folder.
std::wstring folderOf(const std::wstring& path) {
  const std::size_t slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? std::wstring(L".") : path.substr(0, slash);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int showCommand) {
  // Done before the form exists, because its common controls can be created only from registered
  // classes.
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
  InitCommonControlsEx(&controls);
  const std::wstring program = pennaril::win32::programPath();
  const std::string title = pennaril::win32::programTitle();
  // Stands outside the try block so that the handler below can still show its message box.
  pennaril::win32::Win32UserInterface ui;
  try {
    pennaril::win32::TForm1 form(ui, pennaril::utf8FromWide(folderOf(program)), title);
    ui.setOwner(form.handle());
    form.show(showCommand);
    if (const auto file = pennaril::win32::fileArgument(GetCommandLineW())) form.openFile(*file);
    MSG message{};
    // GetMessageW gives 0 for WM_QUIT and -1 for a failure; comparing with 0 ends the loop on
    // both.
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
      // A message used as a shortcut goes no further, so the focused control doesn't also act on
      // the key.
      if (form.translateShortcut(message)) continue;
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
  } catch (const std::exception& error) {
    ui.showMessage(pennaril::errorBoxText(error.what()), title, pennaril::MessageIcon::Error,
                   pennaril::MessageButtons::Ok);
    return 1;
  }
}

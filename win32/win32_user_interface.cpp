#include "win32_user_interface.h"

#include <commdlg.h>
#include <shellapi.h>

#include <cstring>
#include <vector>

#include "editor/window_texts.h"
#include "fields_dialog.h"
#include "text/windows_text.h"

namespace pennaril::win32 {

namespace {

UINT iconFlag(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::Information:
      return MB_ICONINFORMATION;
    case MessageIcon::Question:
      return MB_ICONQUESTION;
    case MessageIcon::Warning:
      return MB_ICONWARNING;
    case MessageIcon::Error:
      return MB_ICONERROR;
    case MessageIcon::None:
      break;
  }
  return 0;
}

UINT buttonFlag(MessageButtons buttons) {
  switch (buttons) {
    case MessageButtons::YesNo:
      return MB_YESNO;
    case MessageButtons::YesNoCancel:
      return MB_YESNOCANCEL;
    case MessageButtons::OkCancel:
      return MB_OKCANCEL;
    case MessageButtons::Ok:
      break;
  }
  return MB_OK;
}

// Room for a long path, or for several names.
constexpr DWORD kFileNameRoom = 32768;

// Another program may hold the clipboard for a moment.
bool openClipboard(HWND owner) {
  for (int attempt = 0; attempt < 10; ++attempt) {
    if (OpenClipboard(owner)) return true;
    Sleep(20);
  }
  return false;
}

// A block of global memory holding `bytes`.
HGLOBAL globalCopy(const void* bytes, std::size_t size) {
  const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, size);
  if (memory == nullptr) return nullptr;
  void* place = GlobalLock(memory);
  if (place == nullptr) {
    GlobalFree(memory);
    return nullptr;
  }
  std::memcpy(place, bytes, size);
  GlobalUnlock(memory);
  return memory;
}

void putOnClipboard(UINT format, const void* bytes, std::size_t size) {
  const HGLOBAL memory = globalCopy(bytes, size);
  if (memory != nullptr && SetClipboardData(format, memory) == nullptr) GlobalFree(memory);
}

// The clipboard's data in `format`, up to its first null character.
template <typename Unit>
std::basic_string<Unit> clipboardUnits(UINT format) {
  std::basic_string<Unit> units;
  const HANDLE data = GetClipboardData(format);
  if (data == nullptr) return units;
  const auto* start = static_cast<const Unit*>(GlobalLock(data));
  if (start == nullptr) return units;
  const std::size_t count = GlobalSize(data) / sizeof(Unit);
  std::size_t length = 0;
  while (length < count && start[length] != Unit(0)) ++length;
  units.assign(start, length);
  GlobalUnlock(data);
  return units;
}

}  // namespace

UINT jsonClipboardFormat() {
  static const UINT format = RegisterClipboardFormatW(L"application/json");
  return format;
}

std::wstring programPath() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length < path.size()) {
      path.resize(length);
      return path;
    }
    path.resize(path.size() * 2);
  }
}

std::string programTitle() {
  return applicationTitle(utf8FromWide(programPath()));
}

std::wstring systemFilter(const std::string& filter) {
  std::wstring result = wideFromUtf8(filter);
  for (wchar_t& character : result) {
    if (character == L'|') character = L'\0';
  }
  result.push_back(L'\0');
  return result;  // the string's own terminator ends the list
}

MessageAnswer Win32UserInterface::showMessage(const std::string& text, const std::string& caption,
                                              MessageIcon icon, MessageButtons buttons) {
  // Without an owner window, but modal to every window of the program, so
  // that no other handler can start while the box waits for its answer.
  // A notice without a caption of its own shows the program's name, as the
  // Qt window's boxes do.
  const std::wstring wideText = wideFromUtf8(text);
  const std::wstring wideCaption = wideFromUtf8(caption.empty() ? programTitle() : caption);
  const int answer = MessageBoxW(nullptr, wideText.c_str(), wideCaption.c_str(),
                                 iconFlag(icon) | buttonFlag(buttons) | MB_TASKMODAL);
  switch (answer) {
    case IDYES:
      return MessageAnswer::Yes;
    case IDNO:
      return MessageAnswer::No;
    case IDCANCEL:
      return buttons == MessageButtons::Ok ? MessageAnswer::Ok : MessageAnswer::Cancel;
    default:
      return MessageAnswer::Ok;
  }
}

std::optional<std::string> Win32UserInterface::runFileDialog(const FileDialogModel& dialog,
                                                             bool save) {
  std::vector<wchar_t> fileName(kFileNameRoom, L'\0');
  const std::wstring preset = wideFromUtf8(dialog.FileName);
  if (preset.size() < kFileNameRoom) preset.copy(fileName.data(), preset.size());
  const std::wstring filter = systemFilter(dialog.Filter);
  const std::wstring title = wideFromUtf8(dialog.Title);
  const std::wstring defaultExt = wideFromUtf8(dialog.DefaultExt);
  const std::wstring initialDir = wideFromUtf8(dialog.InitialDir);

  OPENFILENAMEW request{};
  request.lStructSize = sizeof request;
  request.hwndOwner = owner_;
  request.lpstrFilter = dialog.Filter.empty() ? nullptr : filter.c_str();
  request.nFilterIndex = 1;
  request.lpstrFile = fileName.data();
  request.nMaxFile = kFileNameRoom;
  request.lpstrTitle = title.empty() ? nullptr : title.c_str();
  request.lpstrDefExt = defaultExt.empty() ? nullptr : defaultExt.c_str();
  request.lpstrInitialDir =
      dialog.FileName.empty() && !initialDir.empty() ? initialDir.c_str() : nullptr;
  // No question before overwriting, no need for the file to exist, no
  // read-only box; the working folder stays where the program started, as
  // the language files are listed from it.
  request.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_ENABLESIZING | OFN_NOCHANGEDIR;
  const BOOL chosen = save ? GetSaveFileNameW(&request) : GetOpenFileNameW(&request);
  if (!chosen) return std::nullopt;
  return utf8FromWide(fileName.data());
}

std::optional<std::string> Win32UserInterface::chooseFileToOpen(const FileDialogModel& dialog) {
  return runFileDialog(dialog, false);
}

std::optional<std::string> Win32UserInterface::chooseFileToSave(const FileDialogModel& dialog) {
  return runFileDialog(dialog, true);
}

void Win32UserInterface::beep() {
  MessageBeep(MB_OK);
}

void Win32UserInterface::setBusyCursor(bool busy) {
  if (busy) {
    const HCURSOR before = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
    if (busyDepth_++ == 0) cursorBeforeBusy_ = before;
    return;
  }
  if (busyDepth_ > 0 && --busyDepth_ == 0) {
    SetCursor(cursorBeforeBusy_ != nullptr ? cursorBeforeBusy_ : LoadCursorW(nullptr, IDC_ARROW));
  }
}

void Win32UserInterface::openWebPage(const std::string& address) {
  // The result is not reported: the page simply does not show.
  if (!isWebAddress(address)) return;
  const std::wstring wide = wideFromUtf8(address);
  ShellExecuteW(owner_, L"open", wide.c_str(), nullptr, nullptr, SW_SHOW);
}

bool Win32UserInterface::askFields(FieldsDialog& dialog) {
  // The window the command came from: the main window, or the route map.
  const HWND active = GetActiveWindow();
  return runFieldsDialog(active != nullptr ? active : owner_, dialog);
}

void Win32UserInterface::copyToClipboard(const ClipboardData& data) {
  const HWND active = GetActiveWindow();
  if (!openClipboard(owner_ != nullptr ? owner_ : active)) return;
  // Both forms at once: a paste elsewhere takes the one it reads.
  EmptyClipboard();
  if (data.json) {
    std::string bytes = *data.json;
    bytes.push_back('\0');
    putOnClipboard(jsonClipboardFormat(), bytes.data(), bytes.size());
  }
  const std::wstring text = wideFromUtf8(data.text);
  putOnClipboard(CF_UNICODETEXT, text.c_str(), (text.size() + 1) * sizeof(wchar_t));
  CloseClipboard();
}

ClipboardData Win32UserInterface::clipboardData() {
  ClipboardData data;
  const HWND active = GetActiveWindow();
  if (!openClipboard(owner_ != nullptr ? owner_ : active)) return data;
  if (IsClipboardFormatAvailable(jsonClipboardFormat())) {
    data.json = clipboardUnits<char>(jsonClipboardFormat());
  }
  data.text = utf8FromWide(clipboardUnits<wchar_t>(CF_UNICODETEXT));
  CloseClipboard();
  return data;
}

}  // namespace pennaril::win32

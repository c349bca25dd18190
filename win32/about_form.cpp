/*
 * Builds a fixed-size window of seven text labels and hides it on close instead of destroying it,
 * so one window serves every showing. The constructor creates the window and its labels, then
 * leaves sizes and font to the layout step, which runs again after each change of text or DPI. The
 * texts below the header are fetched from the main form's model each time the hidden window is
 * shown, so they follow the language then in force. Window messages reach the object through a
 * pointer kept in the window's user data.
 */
#include "about_form.h"

#include <stdexcept>
#include <string>

#include "editor/window_texts.h"
#include "form_design.h"
#include "text/windows_text.h"
#include "win32_controls.h"

namespace pennaril::win32 {

namespace {

constexpr wchar_t kClassName[] = L"TForm2";

// Positions are in design units and pass through scaled() before use. A null fixedText marks a
// label that starts empty and gets its text in FormShow().
struct LabelDesign {
  int left, top;
  const wchar_t* fixedText;
};

// The three header lines share one axis, the middle of the window; the
// command lines grow to the right from their left edge.
constexpr std::array<LabelDesign, 7> kLabels = {{{55, 8, L"Pennaril"},
                                                 {66, 27, L"by Orvask"},
                                                 {38, 46, L"Version: 1.2.8.214 (2.8)"},
                                                 {8, 89, nullptr},
                                                 {8, 108, nullptr},
                                                 {8, 127, nullptr},
                                                 {8, 146, nullptr}}};
// Splits kLabels and labels_ alike: indexes 0 to 2 are the header, and 3 onward are the command
// lines.
constexpr std::size_t kHeaderLines = 3;
constexpr int kLineHeight = 16;

void registerClass() {
  registerWindowClass(kClassName, {0, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1), false},
                      "The About window's class cannot be registered.");
}

// The font is selected explicitly because a device context from GetDC does not carry the label's
// own font. The earlier one is selected back before release.
int textWidth(HWND label, HFONT font) {
  const int length = GetWindowTextLengthW(label);
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  GetWindowTextW(label, text.data(), length + 1);
  const HDC dc = GetDC(label);
  const HGDIOBJ before = SelectObject(dc, font);
  SIZE extent{};
  GetTextExtentPoint32W(dc, text.c_str(), length, &extent);
  SelectObject(dc, before);
  ReleaseDC(label, dc);
  return extent.cx;
}

}  // namespace

TForm2::TForm2(const FormModel& mainForm, HWND owner) : mainForm_(mainForm) {
  registerClass();
  window_ = CreateWindowExW(
      0, kClassName, L"", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, CW_USEDEFAULT,
      CW_USEDEFAULT, 100, 100, owner, nullptr, GetModuleHandleW(nullptr), nullptr);
  if (window_ == nullptr) throw std::runtime_error("The About window cannot be created.");
  // The object pointer is stored before the procedure that reads it is installed. Messages sent
  // during CreateWindowExW therefore never reach handle().
  SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&windowProcedure));
  for (std::size_t i = 0; i < kLabels.size(); ++i) {
    const DWORD alignment = i < kHeaderLines ? SS_CENTER : SS_LEFT;
    labels_[i] = CreateWindowExW(0, L"STATIC", kLabels[i].fixedText ? kLabels[i].fixedText : L"",
                                 WS_CHILD | WS_VISIBLE | SS_NOPREFIX | alignment, 0, 0, 10, 10,
                                 window_, nullptr, GetModuleHandleW(nullptr), nullptr);
  }
  // The DPI must be known before layOut() scales anything, and the window must have its final size
  // before it is centred.
  dpi_ = dpiOf(window_);
  layOut();
  centreOnMonitor(window_);
}

TForm2::~TForm2() {
  if (window_ != nullptr && IsWindow(window_)) {
    // With the pointer cleared, messages sent during destruction go to DefWindowProcW, not to this
    // half-destroyed object.
    SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    DestroyWindow(window_);
  }
  if (font_ != nullptr) DeleteObject(font_);
}

void TForm2::layOut() {
  if (font_ != nullptr) DeleteObject(font_);
  font_ = createFormFont(dpi_);
  for (std::size_t i = 0; i < kLabels.size(); ++i) {
    SendMessageW(labels_[i], WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    const int top = scaled(kLabels[i].top, dpi_);
    const int height = scaled(kLineHeight, dpi_);
    if (i < kHeaderLines) {
      // A header label spans the whole client width, so SS_CENTER puts its text on the window's
      // middle.
      MoveWindow(labels_[i], 0, top, scaled(kAboutClientWidth, dpi_), height, TRUE);
    } else {
      MoveWindow(labels_[i], scaled(kLabels[i].left, dpi_), top, textWidth(labels_[i], font_),
                 height, TRUE);
    }
  }
  const SIZE size = outerSize(window_, kAboutClientWidth, kAboutClientHeight, dpi_);
  SetWindowPos(window_, nullptr, 0, 0, size.cx, size.cy,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TForm2::showOrRaise() {
  if (IsWindowVisible(window_)) {
    // A minimized window still counts as visible, so it is restored here before being raised.
    if (IsIconic(window_)) ShowWindow(window_, SW_RESTORE);
    BringWindowToTop(window_);
    SetForegroundWindow(window_);
    return;
  }
  FormShow();
  ShowWindow(window_, SW_SHOW);
}

void TForm2::FormShow() {
  const AboutTexts texts = aboutTexts(mainForm_);
  SetWindowTextW(window_, wideFromUtf8(texts.Caption).c_str());
  const std::array<const std::string*, 4> lines = {&texts.Label1, &texts.Label2, &texts.Label3,
                                                   &texts.Label4};
  for (std::size_t i = 0; i < lines.size(); ++i) {
    SetWindowTextW(labels_[kHeaderLines + i], wideFromUtf8(*lines[i]).c_str());
  }
  layOut();  // each command line takes the width of its new text
}

LRESULT CALLBACK TForm2::windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* form = reinterpret_cast<TForm2*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (form == nullptr) return DefWindowProcW(window, message, wParam, lParam);
  return form->handle(window, message, wParam, lParam);
}

LRESULT TForm2::handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CLOSE:
      ShowWindow(window_, SW_HIDE);  // hidden, not destroyed: About shows it again
      return 0;
    case WM_CTLCOLORSTATIC:
      SetBkColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_BTNFACE));
      // A system colour brush belongs to Windows, so nobody here deletes it.
      return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    case WM_DPICHANGED: {
      dpi_ = HIWORD(wParam);
      const auto* suggested = reinterpret_cast<const RECT*>(lParam);
      // Only the suggested position is taken, since layOut() works out the size from the new DPI.
      SetWindowPos(window_, nullptr, suggested->left, suggested->top, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      layOut();
      return 0;
    }
    case WM_DESTROY:
      // An owner takes its owned windows down with it. The null handle tells the destructor that
      // the window is already gone.
      window_ = nullptr;
      break;
    default:
      break;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace pennaril::win32

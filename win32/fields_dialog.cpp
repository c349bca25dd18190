/*
 * Builds a dialog at run time from a list of labels and texts, runs it modally and writes the
 * edited texts back on OK. runFieldsDialog makes the font and an empty frame, then passes a
 * Session through DialogBoxIndirectParamW to dialogProcedure. On WM_INITDIALOG, build measures the
 * texts, creates and places the controls, and sizes the dialog around them. The field IDs tie the
 * two ends together: build numbers the fields from kFirstField, and the OK branch reads them back
 * by the same numbers.
 */
#include "fields_dialog.h"

#include <commctrl.h>

#include <algorithm>
#include <string>
#include <vector>

#include "form_design.h"
#include "text/windows_text.h"
#include "win32_controls.h"

namespace pennaril::win32 {

namespace {

// The dialog as designed at 96 dots per inch.
constexpr int kMargin = 10;
constexpr int kFieldWidth = 120;
constexpr int kRowHeight = 21;
// A step of 27 under a row of 21 leaves 6 pixels between rows.
constexpr int kRowStep = 27;
constexpr int kLabelGap = 8;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 25;
constexpr int kButtonGap = 6;
constexpr int kPromptWidth = 300;  // a longer prompt wraps
// Field k has the ID 1000 + k, well clear of IDOK and IDCANCEL, which arrive through the same
// WM_COMMAND.
constexpr int kFirstField = 1000;

// The frame alone: the controls are made when it opens, in the form's font.
struct alignas(4) EmptyTemplate {
  DLGTEMPLATE frame;
  // These three words must follow the header directly: zeros stand for no menu, the standard
  // dialog class and an empty title.
  WORD menu = 0;
  WORD windowClass = 0;
  WORD title = 0;
};

// Lives on the stack of runFieldsDialog, which outlasts the modal dialog; the window holds only a
// pointer to it.
struct Session {
  FieldsDialog* dialog;
  HFONT font = nullptr;
  UINT dpi = 96;
};

// Null until WM_INITDIALOG has stored the pointer, which is why WM_COMMAND checks it.
Session* sessionOf(HWND window) {
  return reinterpret_cast<Session*>(GetWindowLongPtrW(window, DWLP_USER));
}

// Creates a control at a placeholder place and size; build moves it once the layout is known. For
// a child window the menu argument carries the control's ID.
HWND makeChild(HWND dialog, const wchar_t* windowClass, const std::wstring& text, DWORD style,
               int id, HFONT font, DWORD exStyle = 0) {
  const HWND made = CreateWindowExW(
      exStyle, windowClass, text.c_str(), WS_CHILD | WS_VISIBLE | style, 0, 0, 10, 10, dialog,
      reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
  if (made != nullptr) SendMessageW(made, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  return made;
}

// The extent of `text` in `font`, wrapped at `wrapWidth` when it is above 0.
SIZE textExtent(HWND window, HFONT font, const std::wstring& text, int wrapWidth, bool prefix) {
  const HDC dc = GetDC(window);
  const HGDIOBJ before = SelectObject(dc, font);
  // DT_CALCRECT draws nothing and only adjusts this rectangle: a single line widens it, and
  // wrapped text grows it downwards from the given width.
  RECT area{0, 0, wrapWidth > 0 ? wrapWidth : 0, 0};
  // With `prefix`, an ampersand marks an access key and takes no width, as in the labels; without
  // it, it is measured as a character.
  UINT format = DT_CALCRECT | (prefix ? 0U : static_cast<UINT>(DT_NOPREFIX));
  if (wrapWidth > 0) format |= DT_WORDBREAK;
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &area, format);
  // The font must leave the device context before the caller deletes it, as captionRoom does
  // straight after measuring.
  SelectObject(dc, before);
  ReleaseDC(window, dc);
  return {area.right - area.left, area.bottom - area.top};
}

// The width the title needs in the caption bar, beside its icon and buttons.
int captionRoom(HWND window, const std::string& title, UINT dpi) {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  // On failure the title simply makes no demand on the width.
  if (!SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, dpi)) {
    return 0;
  }
  const HFONT font = CreateFontIndirectW(&metrics.lfCaptionFont);
  const int text = textExtent(window, font, wideFromUtf8(title), 0, false).cx;
  DeleteObject(font);
  const int decoration = GetSystemMetricsForDpi(SM_CXSMICON, dpi) +
                         4 * GetSystemMetricsForDpi(SM_CXSIZE, dpi) +
                         2 * GetSystemMetricsForDpi(SM_CXFIXEDFRAME, dpi);
  // build adds a margin on both sides of the width it is given, so those margins are taken off
  // here and not counted twice.
  return text + decoration - 2 * scaled(kMargin, dpi);
}

// Works out one content width first, then walks `top` down through prompt, rows and buttons, so
// that the final `top` is the client height. All sizes go through `px`, which scales them to the
// session's dots per inch.
void build(HWND window, Session& session) {
  const FieldsDialog& dialog = *session.dialog;
  const UINT dpi = session.dpi;
  const auto px = [dpi](int pixels) { return scaled(pixels, dpi); };
  const HFONT font = session.font;
  SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  setText(window, dialog.title);

  // The labels' column is as wide as the widest label.
  std::vector<std::wstring> labels;
  int labelWidth = 0;
  for (const std::string& label : dialog.labels) {
    labels.push_back(wideFromUtf8(label));
    labelWidth = std::max<int>(labelWidth, textExtent(window, font, labels.back(), 0, true).cx);
  }
  const int buttonsWidth = 2 * px(kButtonWidth) + px(kButtonGap);
  const int fieldsWidth = labels.empty() ? 0 : labelWidth + px(kLabelGap) + px(kFieldWidth);
  const std::wstring prompt = wideFromUtf8(dialog.prompt);
  // The space between the margins: the widest of the fields, the buttons and the title.
  int width = std::max({fieldsWidth, buttonsWidth, captionRoom(window, dialog.title, dpi)});
  SIZE promptSize{};
  if (!prompt.empty()) {
    const int single = textExtent(window, font, prompt, 0, false).cx;
    // A prompt may widen the dialog up to 300 design pixels. At 96 dots per inch, one of 220 stays
    // on one line, while one of 420 asks for 300 and wraps. If the title already needs 350, the
    // prompt wraps at 350.
    width = std::max(width, std::min(single, px(kPromptWidth)));
    promptSize = textExtent(window, font, prompt, width, false);
  }

  int top = px(kMargin);
  const int left = px(kMargin);
  if (!prompt.empty()) {
    const HWND label = makeChild(window, WC_STATICW, prompt, SS_LEFT | SS_NOPREFIX, -1, font);
    MoveWindow(label, left, top, width, promptSize.cy, FALSE);
    top += promptSize.cy + px(kMargin);
  }
  // A label, then its field: the label's access key moves to the field.
  for (std::size_t k = 0; k < labels.size(); ++k) {
    const HWND label = makeChild(window, WC_STATICW, labels[k], SS_LEFT | SS_CENTERIMAGE, -1, font);
    MoveWindow(label, left, top, labelWidth, px(kRowHeight), FALSE);
    const std::wstring text =
        k < dialog.texts.size() ? wideFromUtf8(dialog.texts[k]) : std::wstring();
    // WS_GROUP on the first field and again on OK splits fields and buttons into two groups, so
    // arrow keys on a button stay among the buttons.
    const HWND field =
        makeChild(window, WC_EDITW, text, ES_AUTOHSCROLL | WS_TABSTOP | (k == 0 ? WS_GROUP : 0),
                  kFirstField + static_cast<int>(k), font, WS_EX_CLIENTEDGE);
    // Fields line up on the right, flush with Cancel, even when the title or prompt makes the
    // dialog wider than the rows need.
    MoveWindow(field, left + width - px(kFieldWidth), top, px(kFieldWidth), px(kRowHeight), FALSE);
    top += px(kRowStep);
  }
  // The last row has already added its gap of 6, so 10 - 6 = 4 more puts the buttons a full margin
  // below the last field.
  top += px(kMargin) - (px(kRowStep) - px(kRowHeight));

  const int cancelLeft = left + width - px(kButtonWidth);
  const int okLeft = cancelLeft - px(kButtonGap) - px(kButtonWidth);
  const HWND ok = makeChild(window, WC_BUTTONW, wideFromUtf8(dialog.okCaption),
                            BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, IDOK, font);
  MoveWindow(ok, okLeft, top, px(kButtonWidth), px(kButtonHeight), FALSE);
  const HWND cancel = makeChild(window, WC_BUTTONW, wideFromUtf8(dialog.cancelCaption),
                                BS_PUSHBUTTON | WS_TABSTOP, IDCANCEL, font);
  MoveWindow(cancel, cancelLeft, top, px(kButtonWidth), px(kButtonHeight), FALSE);
  top += px(kButtonHeight) + px(kMargin);

  // The frame around the client area, centred over the owner's window.
  RECT outer{0, 0, width + 2 * left, top};
  AdjustWindowRectExForDpi(&outer, static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE)), FALSE,
                           static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE)), dpi);
  const int outerWidth = outer.right - outer.left;
  const int outerHeight = outer.bottom - outer.top;
  RECT over{};
  const HWND owner = GetWindow(window, GW_OWNER);
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(MonitorFromWindow(owner != nullptr ? owner : window, MONITOR_DEFAULTTOPRIMARY),
                  &monitor);
  if (owner == nullptr || !GetWindowRect(owner, &over)) over = monitor.rcWork;
  const RECT& work = monitor.rcWork;
  // The inner max keeps the upper bound from falling below the lower one, which std::clamp
  // requires; a dialog wider than the work area starts at its left edge. With a work area of 0 to
  // 1920, an owner from 1700 to 2100 and a width of 400, the centred 1700 becomes 1520.
  const int x = std::clamp<int>((over.left + over.right - outerWidth) / 2, work.left,
                                std::max<int>(work.left, work.right - outerWidth));
  const int y = std::clamp<int>((over.top + over.bottom - outerHeight) / 2, work.top,
                                std::max<int>(work.top, work.bottom - outerHeight));
  SetWindowPos(window, nullptr, x, y, outerWidth, outerHeight, SWP_NOZORDER | SWP_NOACTIVATE);

  if (!labels.empty()) {
    const HWND first = GetDlgItem(window, kFirstField);
    SetFocus(first);
    SendMessageW(first, EM_SETSEL, 0, -1);
  } else {
    SetFocus(ok);
  }
}

INT_PTR CALLBACK dialogProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      auto* session = reinterpret_cast<Session*>(lParam);
      // Kept in the window because later messages do not carry the pointer.
      SetWindowLongPtrW(window, DWLP_USER, lParam);
      build(window, *session);
      return FALSE;  // the first field has the focus already
    }
    case WM_COMMAND: {
      Session* session = sessionOf(window);
      if (session == nullptr) return FALSE;
      if (LOWORD(wParam) == IDOK) {
        FieldsDialog& dialog = *session->dialog;
        // Gives one text per label even when the caller supplied fewer or more. Only OK writes
        // here, so Cancel leaves the caller's texts as they were.
        dialog.texts.resize(dialog.labels.size());
        for (std::size_t k = 0; k < dialog.labels.size(); ++k) {
          dialog.texts[k] =
              utf8FromWide(textOf(GetDlgItem(window, kFirstField + static_cast<int>(k))));
        }
        EndDialog(window, IDOK);
        return TRUE;
      }
      // Escape and the caption's close button arrive as this ID too.
      if (LOWORD(wParam) == IDCANCEL) {
        EndDialog(window, IDCANCEL);
        return TRUE;
      }
      return FALSE;
    }
    default:
      return FALSE;
  }
}

}  // namespace

bool runFieldsDialog(HWND owner, FieldsDialog& dialog) {
  // The session can be a local because DialogBoxIndirectParamW returns only after the dialog has
  // ended.
  Session session{&dialog};
  session.dpi = owner != nullptr ? dpiOf(owner) : 96;
  session.font = createFormFont(session.dpi);
  EmptyTemplate frame{};
  frame.frame.style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;
  const INT_PTR answer =
      DialogBoxIndirectParamW(GetModuleHandleW(nullptr), &frame.frame, owner, dialogProcedure,
                              reinterpret_cast<LPARAM>(&session));
  // Controls do not own a font set by WM_SETFONT, so it is deleted here, once they are gone.
  DeleteObject(session.font);
  // A dialog that could not be created gives 0 or -1, which counts as not confirmed.
  return answer == IDOK;
}

}  // namespace pennaril::win32

/*
 * Builds the strings the windows show from captions, paths and document state, and changes none of
 * its inputs. Menu captions lose their access-key marks before they become dialog titles or About
 * lines. The window title joins the file or new-block name, the pending mark and the form's
 * caption.
 */
#include "editor/window_texts.h"

#include <cctype>

#include "editor/saving.h"
#include "text/file_names.h"
#include "text/text_compare.h"
#include "text/unicode.h"

namespace pennaril {

std::string withoutAccessKeys(std::string_view caption) {
  return replaceAll(caption, "&", "");
}

std::string dialogTitle(std::string_view caption) {
  std::string title = withoutAccessKeys(caption);
  for (const std::string_view ellipsis : {"...", "\u2026"}) {
    if (title.ends_with(ellipsis)) {
      // Sizes count bytes, so the single-character ellipsis takes off its three UTF-8 bytes.
      // Blanks go afterwards: "&Open ..." ends as "Open".
      title.resize(title.size() - ellipsis.size());
      break;
    }
  }
  while (!title.empty() && title.back() == ' ') title.pop_back();
  return title;
}

std::string errorBoxText(std::string_view message) {
  std::string text(message);
  // The unsigned cast makes bytes of non-ASCII letters rank above the full stop too. "Failed"
  // gains a stop, while "Failed!" and "Failed." stay as they are.
  if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') text += '.';
  return text;
}

std::string applicationTitle(std::string_view programPath) {
  const std::size_t slash = programPath.find_last_of("/\\");
  std::string_view name =
      slash == std::string_view::npos ? programPath : programPath.substr(slash + 1);
  // "C:\Tools\EDITOR.v2.exe" is cut to "EDITOR" here and ends as "Editor".
  name = name.substr(0, name.find('.'));
  std::string title(name);
  for (std::size_t i = 1; i < title.size(); ++i) {
    title[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(title[i])));
  }
  return title;
}

std::string windowTitle(const Editor& editor) {
  const std::string& caption = editor.Form1.Caption;
  std::string name;
  if (!editor.Document.FilePath.empty()) {
    name = fileNameOf(editor.Document.FilePath);
  } else if (editor.Document.NewBlock) {
    name = editor.Languages.LanguageList.value("NewBlock");
  } else {
    return caption;
  }
  if (hasPendingChangeApartFromTags(editor.Document)) name = "*" + name;
  return caption.empty() ? name : name + " - " + caption;
}

AboutTexts aboutTexts(const FormModel& form) {
  // These shortcuts are written out by hand and have to match the ones in menuCommands().
  return {form.Button4.Caption, withoutAccessKeys(form.N1.Caption) + " - Ctrl+N",
          withoutAccessKeys(form.N2.Caption) + " - Ctrl+O",
          withoutAccessKeys(form.N3.Caption) + " - Ctrl+S",
          withoutAccessKeys(form.N4.Caption) + " - Ctrl+F4"};
}

bool isWebAddress(std::string_view address) {
  return address.starts_with("https://") || address.starts_with("http://");
}

}  // namespace pennaril

/*
 * Puts a file's name before an error message, unless the message already names one of the
 * command's files.
 */
#include "error_report.h"

#include "standard_streams.h"
#include "text/shown_text.h"

namespace pennaril::cli {

std::string messageNamingFile(const std::string& message, const Arguments& a) {
  std::vector<std::string> named = a.files;
  if (a.output) named.push_back(*a.output);
  if (a.from) named.push_back(*a.from);
  if (a.background) named.push_back(*a.background);
  for (const std::string& file : named) {
    // "-" is compared under the name that messages use for standard input.
    const std::string shown = file == "-" ? kStandardInputName : file;
    if (message.find("\"" + shown + "\"") != std::string::npos) return message;
    if (message.starts_with(shownText(file) + ":")) return message;  // FILE:ROW:COLUMN reports
  }
  if (a.files.empty() && !a.output) return message;
  // The input file comes before the output; a command without input files is named by its output.
  const std::string subject = a.files.empty() ? *a.output : a.files[0];
  return (subject == "-" ? std::string(kStandardInputName) : shownText(subject)) + ": " + message;
}

}  // namespace pennaril::cli

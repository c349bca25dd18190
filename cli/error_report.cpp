#include "error_report.h"

#include "shown_text.h"

namespace pennaril::cli {

std::string messageNamingFile(const std::string& message, const Arguments& a) {
  std::vector<std::string> named = a.files;
  if (a.output) named.push_back(*a.output);
  if (a.from) named.push_back(*a.from);
  for (const std::string& file : named) {
    if (file != "-" && message.find("\"" + file + "\"") != std::string::npos) return message;
  }
  if (a.files.empty() && !a.output) return message;
  const std::string subject = a.files.empty() ? *a.output : a.files[0];
  return (subject == "-" ? std::string("standard input") : shownText(subject)) + ": " + message;
}

}  // namespace pennaril::cli

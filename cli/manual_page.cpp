#include "manual_page.h"

#include <string_view>
#include <vector>

#include "arguments.h"
#include "help_texts.h"
#include "text/unicode.h"

namespace pennaril::cli {

namespace {

constexpr std::string_view kProgram = "pennaril-cli";
// Where an option's description begins in the help: after two blanks.
constexpr std::size_t kDescriptionColumn = 25;

std::vector<std::string> linesOf(std::string_view text) {
  std::vector<std::string> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    lines.emplace_back(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

// The help's paragraphs: the runs of lines between blank ones.
std::vector<std::vector<std::string>> paragraphsOf(std::string_view text) {
  std::vector<std::vector<std::string>> paragraphs(1);
  for (const std::string& line : linesOf(text)) {
    if (line.empty()) {
      if (!paragraphs.back().empty()) paragraphs.emplace_back();
    } else {
      paragraphs.back().push_back(line);
    }
  }
  if (paragraphs.back().empty()) paragraphs.pop_back();
  return paragraphs;
}

std::string trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

// Text as the formatter takes it literally: the backslash escaped, every
// hyphen a minus sign (so that options and examples can be copied), any
// character beyond ASCII by its code point, and no control line at the start.
std::string roff(std::string_view text) {
  std::string out;
  for (std::size_t pos = 0; pos < text.size();) {
    const char c = text[pos];
    if (static_cast<unsigned char>(c) >= 0x80) {
      const char32_t code = nextCodePoint(text, pos);
      static const char* const kDigits = "0123456789ABCDEF";
      std::string hex;
      for (char32_t rest = code; rest > 0 || hex.size() < 4; rest >>= 4) {
        hex.insert(hex.begin(), kDigits[rest & 0xF]);
      }
      out += "\\[u" + hex + "]";
      continue;
    }
    ++pos;
    if (c == '\\') {
      out += "\\e";
    } else if (c == '-') {
      out += "\\-";
    } else {
      out += c;
    }
  }
  if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out.insert(0, "\\&");
  return out;
}

std::string bold(std::string_view text) {
  return "\\fB" + roff(text) + "\\fR";
}

std::string italic(std::string_view text) {
  return "\\fI" + roff(text) + "\\fR";
}

// Lines of running text, joined into one filled paragraph.
std::string filled(const std::vector<std::string>& lines, std::size_t from = 0) {
  std::string out;
  for (std::size_t i = from; i < lines.size(); ++i) out += roff(trimmed(lines[i])) + "\n";
  return out;
}

// Lines shown as they are typed, indented below the paragraph before.
std::string verbatim(const std::vector<std::string>& lines, std::size_t from, std::size_t indent) {
  std::string out = ".PP\n.RS 4\n.nf\n";
  for (std::size_t i = from; i < lines.size(); ++i) {
    out += roff(std::string_view(lines[i]).substr(std::min(indent, lines[i].size()))) + "\n";
  }
  return out + ".fi\n.RE\n";
}

// Usage words, an option and its value kept on one line ("-m MISSION").
std::string keptTogether(const std::string& words) {
  std::string out;
  bool afterOption = false;
  for (std::size_t pos = 0; pos < words.size();) {
    const std::size_t end = std::min(words.find(' ', pos), words.size());
    const std::string word = words.substr(pos, end - pos);
    if (!out.empty()) {
      const bool value = word.find_first_of("-[(|") != 0;
      out += afterOption && value ? "\\~" : " ";
    }
    const std::size_t name = word.find_first_not_of("[(");
    afterOption = name != std::string::npos && word[name] == '-' &&
                  word.find_first_of("])") == std::string::npos;
    out += roff(word);
    pos = end + 1;
  }
  return out;
}

// Usage lines, each beginning with the program and going on in the lines
// after it, as synopses: the program and the command in bold, the rest filled
// under them.
std::string synopses(const std::vector<std::string>& lines) {
  std::string out;
  for (std::size_t i = 0; i < lines.size();) {
    const std::string first = trimmed(lines[i]);
    const std::size_t end = first.find(' ', kProgram.size() + 1);
    std::string words = end == std::string::npos ? "" : trimmed(first.substr(end));
    for (++i; i < lines.size() && !trimmed(lines[i]).starts_with(kProgram); ++i) {
      words += " " + trimmed(lines[i]);
    }
    out += ".SY \"" + roff(first.substr(0, end)) + "\"\n" + keptTogether(words) + "\n.YS\n";
  }
  return out;
}

// An option's name and values: "-m, --mission MISSION", the names in bold,
// the values in italics.
std::string optionTag(const std::string& tag) {
  std::string out;
  std::size_t pos = 0;
  while (pos < tag.size()) {
    const std::size_t end = std::min(tag.find(' ', pos), tag.size());
    std::string word = tag.substr(pos, end - pos);
    const bool comma = word.ends_with(',');
    if (comma) word.pop_back();
    if (!out.empty()) out += " ";
    out += (word.starts_with("-") ? bold(word) : italic(word)) + (comma ? "," : "");
    pos = end + 1;
  }
  return out;
}

// "Options:" and its lines: each option's name, then its description, which
// begins after two blanks or at the description's column and goes on in the
// lines indented further.
std::string options(const std::vector<std::string>& lines) {
  std::string out;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (!line.starts_with("  -")) {
      out += roff(trimmed(line)) + "\n";
      continue;
    }
    std::size_t gap = line.find("  ", 2);
    if (gap == std::string::npos || gap > kDescriptionColumn) {
      gap = std::min(line.size(), kDescriptionColumn - 1);
    }
    out += ".TP\n" + optionTag(trimmed(line.substr(0, gap))) + "\n";
    const std::string description = trimmed(line.substr(gap));
    if (!description.empty()) out += roff(description) + "\n";
  }
  return out;
}

// A command's help after its usage lines: the description, "Options:" and
// "Examples:"; the exit codes come once, at the end of the page.
std::string commandSection(const std::string& command) {
  std::string out = ".SS " + roff(command) + "\n";
  std::vector<std::string> usageLines;
  for (const auto& paragraph : paragraphsOf(helpText(command))) {
    const std::string& head = paragraph.front();
    if (head.starts_with("Exit codes:")) continue;
    if (head == "Options:") {
      out += ".PP\nOptions:\n" + options(paragraph);
    } else if (head == "Examples:") {
      out += ".PP\nExamples:\n" + verbatim(paragraph, 1, 2);
    } else {
      // The usage, its lines going on indented further, then the description.
      std::size_t first = 1;
      while (first < paragraph.size() && paragraph[first].starts_with("   ")) ++first;
      out += synopses({paragraph.begin(), paragraph.begin() + static_cast<std::ptrdiff_t>(first)});
      out += ".PP\n" + filled(paragraph, first);
    }
  }
  return out;
}

}  // namespace

std::string manualPage(const std::string& date) {
  const std::vector<std::vector<std::string>> tool = paragraphsOf(helpText(""));
  // The first line names the tool and what it does: "pennaril-cli: edit ...".
  std::string summary = tool.at(0).at(0).substr(kProgram.size() + 2);
  if (summary.ends_with('.')) summary.pop_back();
  std::string version = versionText();
  while (!version.empty() && (version.back() == '\n' || version.back() == '\r')) version.pop_back();

  std::string page = ".\\\" The manual page of pennaril-cli, made from the help it prints.\n";
  // No hyphens put into words at the ends of lines: what the page shows can
  // be typed as it stands. Read when the title line starts the page.
  page += ".nr HY 0\n";
  page += ".TH " + roff("PENNARIL-CLI") + " 1 \"" + roff(date) + "\" \"" + roff(version) +
          "\" \"User Commands\"\n";
  page += ".SH NAME\n" + roff(kProgram) + " \\- " + roff(summary) + "\n";
  std::string exitCodes;
  for (std::size_t i = 1; i < tool.size(); ++i) {
    const std::vector<std::string>& paragraph = tool[i];
    if (paragraph.front() == "Commands:") {
      page += ".SH SYNOPSIS\n" + synopses({paragraph.begin() + 1, paragraph.end()});
      page += ".SH DESCRIPTION\n" + bold(kProgram) + ": " + roff(summary) + ".\n";
    } else if (paragraph.front().starts_with("Exit codes:")) {
      exitCodes = filled(paragraph);
    } else {
      // Notes of a sentence or more each: one paragraph per line that ends a sentence.
      page += ".PP\n";
      for (std::size_t line = 0; line < paragraph.size(); ++line) {
        page += roff(trimmed(paragraph[line])) + "\n";
        if (paragraph[line].ends_with('.') && line + 1 < paragraph.size()) page += ".PP\n";
      }
    }
  }
  page += ".SH COMMANDS\n";
  for (const std::string& command : commandNames()) {
    if (command != "version") page += commandSection(command);
  }
  // "Exit codes: 0 done, ...": the words after the heading.
  const std::string heading = "Exit codes: ";
  if (exitCodes.starts_with(heading)) exitCodes.erase(0, heading.size());
  page += ".SH EXIT STATUS\n" + exitCodes;
  page += ".SH SEE ALSO\n" + bold("Pennaril") + "(1)\n";
  return page;
}

}  // namespace pennaril::cli

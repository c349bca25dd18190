#include "script/script_check.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "script/line_tags.h"
#include "script/missing_lines.h"
#include "script/script_layout.h"
#include "text/errors.h"
#include "text/text_compare.h"
#include "text/whole_number.h"

namespace pennaril {

namespace {

constexpr std::string_view kAngleMarker = "PushS 7871";
constexpr std::string_view kCountMarker = "PushS 7861";
constexpr std::string_view kSignLine = "NegF";
constexpr std::string_view kValueWord = "PushF";
constexpr std::string_view kCountPrefix = "PushD ";
// What follows the second "PushD 3" of a record, in this order.
constexpr std::array<std::string_view, 4> kRecordTail = {"PushS 5887", "LocalVar", "ArrayRef",
                                                         "ArrayImplode"};
constexpr int kRecordValues = 3;  // X, Y and Z

std::string quoted(std::string_view text) {
  return "\"" + std::string(text) + "\"";
}

// "PushF" alone counts too, so that its missing value is reported once, as
// an empty value, and not again by every check that expects a value line.
bool isValueLine(std::string_view line) {
  return line == kValueWord || (line.size() > kValueWord.size() && line.starts_with(kValueWord) &&
                                line[kValueWord.size()] == ' ');
}

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// An optional "-", digits, and at most one decimal separator (comma or full
// stop) with digits on both sides. No blanks, no exponent.
bool isNumber(std::string_view text) {
  if (text.starts_with('-')) text.remove_prefix(1);
  const std::size_t separator = text.find_first_of(",.");
  const std::string_view whole = text.substr(0, separator);
  const std::string_view fraction =
      separator == std::string_view::npos ? std::string_view() : text.substr(separator + 1);
  const auto allDigits = [](std::string_view part) {
    return !part.empty() && std::all_of(part.begin(), part.end(), isDigit);
  };
  return allDigits(whole) && (separator == std::string_view::npos || allDigits(fraction));
}

// One mission block of the file: every read stays between its label line and
// its end line, so a damaged block never makes the check read another one.
class BlockCheck {
 public:
  BlockCheck(const LineList& file, int first, int last, std::string_view mission)
      : file_(file), first_(first), last_(last), mission_(mission) {}

  std::vector<ScriptProblem> run() {
    checkStartMarker();
    checkAngle();
    checkRecords();
    checkCount();
    checkLines();
    // Each check reports in line order; merged, the lines stay in order and a
    // line with several problems keeps them in the order of the checks.
    std::stable_sort(
        problems_.begin(), problems_.end(),
        [](const ScriptProblem& a, const ScriptProblem& b) { return a.line < b.line; });
    return std::move(problems_);
  }

 private:
  bool inside(int i) const { return i >= first_ && i <= last_; }
  // Only for indices known to be inside the block.
  std::string_view at(int i) const { return file_[i]; }
  bool lineIs(int i, std::string_view text) const { return inside(i) && at(i) == text; }

  void report(int index, std::string message) {
    problems_.push_back({index + 1, std::string(mission_), std::move(message)});
  }

  // The first line of the block equal to `text` ignoring letter case; -1 when none.
  int findInBlock(std::string_view text) const {
    for (int i = first_; i <= last_; ++i) {
      if (sameTextIgnoringCase(at(i), text)) return i;
    }
    return -1;
  }

  bool isNumberLine(int i) const {
    return i > first_ && i < last_ && contains(at(i), kNumberMark) &&
           at(i - 1) == kNumberNeighbour && at(i + 1) == kNumberNeighbour;
  }

  // The first of the value lines ending at `last`: a value line, or a value
  // line and "NegF". -1 when there is none.
  int valueStart(int last) const {
    if (lineIs(last, kSignLine)) --last;
    return inside(last) && isValueLine(at(last)) ? last : -1;
  }

  // The editor finds the Start marker by containment, so the check does too.
  void checkStartMarker() {
    const int end = std::min(last_, first_ + kStartMarkerLines - 1);
    for (int i = first_; i <= end; ++i) {
      if (contains(at(i), kStartMarker)) return;
    }
    report(first_,
           "no Start marker " + quoted(kStartMarker) + " in the first ten lines of the block");
  }

  void checkAngle() {
    const int marker = findInBlock(kAngleMarker);
    if (marker < 0) {
      report(first_, "no angle marker " + quoted(kAngleMarker));
    } else if (valueStart(marker - 1) < 0) {
      report(marker, "no turning angle before the angle marker");
    }
  }

  // The first line of the record whose number line is `numberLine`; -1 when
  // the lines before it are not exactly three values and "PushD 3".
  int recordStart(int numberLine) const {
    int i = numberLine - 1;  // the "PushD 3" every number line has before it
    for (int v = 0; v < kRecordValues; ++v) {
      i = valueStart(i - 1);
      if (i < 0) return -1;
    }
    // A fourth value would leave a stray number for the game to read.
    return valueStart(i - 1) < 0 ? i : -1;
  }

  bool hasRecordTail(int numberLine) const {
    for (std::size_t t = 0; t < kRecordTail.size(); ++t) {
      if (!lineIs(numberLine + 2 + static_cast<int>(t), kRecordTail[t])) return false;
    }
    return true;
  }

  void checkRecords() {
    for (int i = first_; i <= last_; ++i) {
      if (!isNumberLine(i)) continue;
      const int position = records_++;
      const std::string text = textFromCharacter(at(i), kNumberColumn);
      try {
        const int number = readWholeNumber(text);
        if (number != position) {
          report(i, "record number " + std::to_string(number) + " where " +
                        std::to_string(position) + " was expected");
        }
      } catch (const IntegerTextError&) {
        report(i, "record number " + quoted(text) + " is not a whole number");
      }
      const int start = recordStart(i);
      if (start < 0 || !hasRecordTail(i)) {
        report(start < 0 ? i : start, "checkpoint record " + std::to_string(position) +
                                          " does not have the layout of a record");
      }
    }
  }

  // Runs after checkRecords, which counts the records.
  void checkCount() {
    const int marker = findInBlock(kCountMarker);
    if (marker < 0) {
      report(first_, "no count marker " + quoted(kCountMarker));
      return;
    }
    // The marker is never the label line, so the count line is inside the block.
    const int countLine = marker - 1;
    const std::string_view line = at(countLine);
    const std::string_view digits =
        line.starts_with(kCountPrefix) ? line.substr(kCountPrefix.size()) : std::string_view();
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), isDigit)) {
      report(countLine, "count line " + quoted(line) + " is not \"PushD\" and a number");
      return;
    }
    // Compared as text without leading zeros: a count of any length is read safely.
    const std::size_t firstNonZero = digits.find_first_not_of('0');
    const std::string_view significant = firstNonZero == std::string_view::npos
                                             ? std::string_view("0")
                                             : digits.substr(firstNonZero);
    if (significant != std::to_string(records_)) {
      report(countLine, "count line says " + std::string(digits) + ", the block has " +
                            std::to_string(records_) + " checkpoint records");
    }
  }

  // The checks that look at one line at a time.
  void checkLines() {
    for (int i = first_; i <= last_; ++i) {
      const std::string_view line = at(i);
      if (line == kSignLine && !(i > first_ && isValueLine(at(i - 1)))) {
        report(i, quoted(kSignLine) + " follows no value line");
      }
      if (isValueLine(line)) {
        const std::string_view value =
            line.size() > kValueWord.size() ? line.substr(kValueWord.size() + 1) : "";
        if (value.empty()) {
          report(i, "empty value");
        } else if (!isNumber(value)) {
          report(i, "value " + quoted(value) + " is not a number");
        }
      }
      checkTags(i, line);
    }
  }

  void checkTags(int i, std::string_view line) {
    std::size_t leftmost = std::string_view::npos;
    std::string_view tag;
    for (const std::string_view candidate : kAllTags) {
      const std::size_t where = line.find(candidate);
      if (where < leftmost) {
        leftmost = where;
        tag = candidate;
      }
    }
    if (!tag.empty()) report(i, "tag word " + quoted(tag) + " left in the file");
  }

  const LineList& file_;
  const int first_;  // the label line
  const int last_;   // the end line
  const std::string_view mission_;
  int records_ = 0;
  std::vector<ScriptProblem> problems_;
};

// The end line of the block whose label is at `label`; -1 when it is not
// within the search.
int findBlockEnd(const LineList& file, int label) {
  const long long searchEnd =
      std::min(static_cast<long long>(label) + kEndSearchLines, file.count() - 1LL);
  for (long long i = label; i <= searchEnd; ++i) {
    if (file[static_cast<int>(i)] == kBlockEndLine) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace

std::vector<ScriptProblem> checkScript(const LineList& file) {
  std::vector<ScriptProblem> problems;
  if (file.looksLikeUtf16WithoutMark()) problems.push_back({0, "", utf16WithoutMarkNotice()});
  // Every label line of the file, in file order, with its mission.
  std::vector<std::pair<int, int>> labelLines;
  std::array<int, kMissionNames.size()> labels{};
  labels.fill(-1);
  for (int i = 0; i < file.count(); ++i) {
    const int k = missionOfLabelLine(file[i]);
    if (k < 0) continue;
    labelLines.emplace_back(i, k);
    if (labels[static_cast<std::size_t>(k)] < 0) labels[static_cast<std::size_t>(k)] = i;
  }
  // The first label line after line `first` of a mission other than `own`:
  // its mission, or -1 when none, and its line.
  const auto nextLabel = [&](int first, int own) {
    for (const auto& [line, k] : labelLines) {
      if (line > first && k != own) return std::pair(k, line);
    }
    return std::pair(-1, -1);
  };
  for (std::size_t k = 0; k < kMissionNames.size(); ++k) {
    const std::string_view mission = kMissionNames[k];
    const std::string label = missionLabel(static_cast<int>(k));
    const int first = labels[k];
    if (first < 0) {
      problems.push_back({0, std::string(mission), "no label line " + quoted(label)});
      continue;
    }
    // Only the first block with the label is ever edited; the others are
    // problems too, among the block's own in line order.
    const auto missionStart = static_cast<std::ptrdiff_t>(problems.size());
    const auto addSeconds = [&](const std::vector<ScriptProblem>& seconds) {
      problems.insert(problems.end(), seconds.begin(), seconds.end());
      std::stable_sort(
          problems.begin() + missionStart, problems.end(),
          [](const ScriptProblem& a, const ScriptProblem& b) { return a.line < b.line; });
    };
    std::vector<ScriptProblem> seconds;
    for (const auto& [line, other] : labelLines) {
      if (other == static_cast<int>(k) && line > first) {
        seconds.push_back({line + 1, std::string(mission),
                           "a second block with the label " + quoted(label) +
                               "; only the first, at line " + std::to_string(first + 1) +
                               ", is edited"});
      }
    }
    int last = findBlockEnd(file, first);
    const auto [next, nextLine] = nextLabel(first, static_cast<int>(k));
    const std::string beforeNext = next < 0 ? "" : " " + beforeNextLabel(next, nextLine);
    if (last < 0) {
      problems.push_back(
          {first + 1, std::string(mission),
           "no end line " + quoted(kBlockEndLine) +
               (next < 0 ? " within " + std::to_string(kEndSearchLines) + " lines after the label"
                         : beforeNext)});
      if (next < 0) {
        addSeconds(seconds);
        continue;
      }
    } else if (next >= 0 && nextLine < last) {
      // The end line is missing before the next block: the block runs on
      // into that one, and so they overlap.
      problems.push_back({first + 1, std::string(mission),
                          "no end line " + quoted(kBlockEndLine) + beforeNext +
                              "; the block runs on to line " + std::to_string(last + 1) +
                              " and overlaps that mission's block"});
    }
    // What lies beyond the next label belongs to the next block: checking it
    // here again would only repeat its problems.
    if (next >= 0 && (last < 0 || nextLine < last)) last = nextLine - 1;
    auto found = BlockCheck(file, first, last, mission).run();
    problems.insert(problems.end(), std::make_move_iterator(found.begin()),
                    std::make_move_iterator(found.end()));
    addSeconds(seconds);
  }
  return problems;
}

}  // namespace pennaril

/*
 * Turns the words after the program name into a checked Arguments, driven by one table that gives
 * each command its options and its file counts. parseArguments walks the words from left to right,
 * resolves short names, sorts the words into files, options with a value and switches, and runs
 * the two final checks once all words are read. A broken rule leaves as a UsageError, which
 * carries the command's name once that command is recognised. The small query functions before it
 * answer from the same tables the parser uses.
 */
#include "arguments.h"

#include <map>
#include <set>
#include <utility>

#include "script/route_geometry.h"
#include "suggestions.h"
#include "text/shown_text.h"
#include "text/unicode.h"

namespace pennaril::cli {

namespace {

// Both file counts are inclusive: {1, 1} asks for exactly one file, and {0, 0} refuses any.
struct CommandSpec {
  std::set<std::string> options;  // the long names this command takes
  std::size_t minFiles, maxFiles;
};

// Built on the first call and kept until the program ends, so callers may hold references into it.
// An option added to a row also needs either a name in takesValue and a line in store, or a switch
// line in parseArguments; with the row alone it would be accepted and have no effect.
const std::map<std::string, CommandSpec>& commands() {
  static const std::map<std::string, CommandSpec> table = {
      {"missions", {{"format"}, 1, 1}},
      {"list", {{"mission", "format"}, 1, 1}},
      {"set",
       {{"mission", "checkpoint", "x", "y", "z", "angle", "output", "in-place", "raw"}, 1, 1}},
      {"add", {{"mission", "x", "y", "z", "output", "in-place", "raw"}, 1, 1}},
      {"delete", {{"mission", "checkpoint", "renumber", "output", "in-place"}, 1, 1}},
      {"renumber", {{"mission", "output", "in-place"}, 1, 1}},
      {"import",
       {{"mission", "from", "output", "in-place", "raw", "allow-empty", "with-start"}, 1, 1}},
      {"new", {{"mission", "output", "force", "into"}, 0, 0}},
      {"check", {{"format", "route", "strict", "heading-zero", "clockwise"}, 1, 1000000}},
      {"diff", {{"mission", "format"}, 2, 2}},
      {"show", {{}, 1, 1}},
      {"map",
       {{"mission", "output", "plan", "size", "background", "calibrate", "embed", "heading-zero",
         "clockwise", "all", "profile"},
        1,
        1}},
      {"insert",
       {{"mission", "checkpoint", "x", "y", "z", "plan", "heading-zero", "clockwise", "output",
         "in-place", "raw"},
        1,
        1}},
      {"move", {{"mission", "checkpoint", "to", "output", "in-place"}, 1, 1}},
      {"reverse", {{"mission", "output", "in-place"}, 1, 1}},
      {"transform",
       {{"mission", "scale", "rotate", "dx", "dy", "dz", "plan", "heading-zero", "clockwise",
         "output", "in-place"},
        1,
        1}},
      {"aim-start", {{"mission", "plan", "heading-zero", "clockwise", "output", "in-place"}, 1, 1}},
      {"version", {{}, 0, 0}},
  };
  return table;
}

// "help" stands in no command's row, so parseArguments has to deal with it before it looks an
// option up there.
const std::map<std::string, std::string>& shortNames() {
  static const std::map<std::string, std::string> names = {
      {"-m", "mission"}, {"-c", "checkpoint"}, {"-o", "output"}, {"-h", "help"}};
  return names;
}

// The answer depends on the option alone, not on the command: one name cannot take a value in one
// command and be a switch in another.
bool takesValue(const std::string& option) {
  static const std::set<std::string> withValue = {
      "mission", "checkpoint", "x",    "y",    "z",          "angle",       "output",
      "format",  "from",       "plan", "size", "background", "calibrate",   "to",
      "scale",   "rotate",     "dx",   "dy",   "dz",         "heading-zero"};
  return withValue.count(option) > 0;
}

// `option` must be a name that takesValue accepts. Each of those has its line here, and target is
// dereferenced without a test for null.
void store(Arguments& arguments, const std::string& option, const std::string& value) {
  std::optional<std::string>* target = nullptr;
  if (option == "mission") target = &arguments.mission;
  if (option == "checkpoint") target = &arguments.checkpoint;
  if (option == "x") target = &arguments.x;
  if (option == "y") target = &arguments.y;
  if (option == "z") target = &arguments.z;
  if (option == "angle") target = &arguments.angle;
  if (option == "output") target = &arguments.output;
  if (option == "format") target = &arguments.format;
  if (option == "from") target = &arguments.from;
  if (option == "plan") target = &arguments.plan;
  if (option == "size") target = &arguments.size;
  if (option == "background") target = &arguments.background;
  if (option == "calibrate") target = &arguments.calibrate;
  if (option == "to") target = &arguments.to;
  if (option == "scale") target = &arguments.scale;
  if (option == "rotate") target = &arguments.rotate;
  if (option == "dx") target = &arguments.dx;
  if (option == "dy") target = &arguments.dy;
  if (option == "dz") target = &arguments.dz;
  if (option == "heading-zero") target = &arguments.headingZero;
  // Short and long spellings arrive under the same long name, so "-m A --mission=B" is refused
  // instead of the last one winning. An empty value counts as given too.
  if (target->has_value()) {
    throw UsageError("--" + option + " is given twice", arguments.command);
  }
  *target = value;
}

// Values from the command line are text: bytes that are no UTF-8 would reach
// the file as characters nobody typed.
bool isUtf8Text(std::string_view text) {
  // nextCodePoint moves pos forward itself, hence the loop without a step. UTF-8 has no encoding
  // for surrogates, so one coming back marks bytes that did not decode.
  for (std::size_t pos = 0; pos < text.size();) {
    if (isSurrogate(nextCodePoint(text, pos))) return false;
  }
  return true;
}

// Covers the options whose values are read as text. The file names in output, from, background and
// files are left out of the list, so this check never refuses a path for its bytes.
void checkValuesAreText(const Arguments& a) {
  const std::pair<const char*, const std::optional<std::string>*> values[] = {
      {"mission", &a.mission},
      {"checkpoint", &a.checkpoint},
      {"x", &a.x},
      {"y", &a.y},
      {"z", &a.z},
      {"angle", &a.angle},
      {"format", &a.format},
      {"plan", &a.plan},
      {"size", &a.size},
      {"calibrate", &a.calibrate},
      {"to", &a.to},
      {"scale", &a.scale},
      {"rotate", &a.rotate},
      {"dx", &a.dx},
      {"dy", &a.dy},
      {"dz", &a.dz},
      {"heading-zero", &a.headingZero}};
  for (const auto& [option, value] : values) {
    if (value->has_value() && !isUtf8Text(**value)) {
      throw UsageError(std::string("the value of --") + option + " is not UTF-8 text", a.command);
    }
  }
}

// Checks what can only be judged with all the words read, since files and options may come in any
// order. The first broken rule is the one reported. The command must be in the table, or at()
// throws.
void checkComplete(const Arguments& a) {
  const CommandSpec& spec = commands().at(a.command);
  if (a.files.size() < spec.minFiles) throw UsageError("a FILE is missing", a.command);
  // With too many files, the index maxFiles is the first one over the limit: for diff with three
  // files it names files[2].
  if (a.files.size() > spec.maxFiles) {
    throw UsageError("unexpected argument \"" + a.files[spec.maxFiles] + "\"", a.command);
  }
  // diff compares all ten missions without -m.
  if (spec.options.count("mission") && !a.mission && a.command != "diff" &&
      !(a.command == "map" && a.all && !a.profile)) {
    throw UsageError("-m MISSION is missing", a.command);
  }
  if (spec.options.count("checkpoint") && !a.checkpoint) {
    throw UsageError("-c CHECKPOINT is missing", a.command);
  }
  // Equal means both or neither: with -o and --in-place it compares true with true, with neither
  // false with false, and both cases throw. Exactly one destination passes.
  if (spec.options.count("in-place") && a.output.has_value() == a.inPlace) {
    throw UsageError("give either -o OUT or --in-place", a.command);
  }
  // Standard input cannot be replaced, nor read twice.
  if (a.inPlace && !a.files.empty() && a.files[0] == "-") {
    throw UsageError("standard input (-) cannot be edited --in-place; give -o OUT", a.command);
  }
  if (a.from == "-" && !a.files.empty() && a.files[0] == "-") {
    throw UsageError("FILE and --from cannot both be standard input (-)", a.command);
  }
  if (a.command == "new" && !a.output) throw UsageError("-o OUT is missing", a.command);
  if (a.command == "map" && !a.output) throw UsageError("-o OUT.svg is missing", a.command);
  // No command is named in this test or the next, because the parser has already refused these
  // options for commands whose row lacks them.
  if (a.strict && !a.route) throw UsageError("--strict goes with --route", a.command);
  if ((a.calibrate || a.embed) && !a.background) {
    throw UsageError("--calibrate and --embed go with --background IMAGE", a.command);
  }
  if (a.command == "import" && !a.from) throw UsageError("--from FILE is missing", a.command);
  if (a.command == "set" && !a.x && !a.y && !a.z && !a.angle) {
    throw UsageError("give at least one of --x, --y, --z and --angle", a.command);
  }
  if (a.command == "move" && !a.to) throw UsageError("--to PLACE is missing", a.command);
  if (a.command == "transform" && !a.scale && !a.rotate && !a.dx && !a.dy && !a.dz) {
    throw UsageError("give at least one of --scale, --rotate, --dx, --dy and --dz", a.command);
  }
}

}  // namespace

std::vector<std::string> commandNames() {
  std::vector<std::string> names;
  for (const auto& [name, spec] : commands()) names.push_back(name);
  return names;
}

// An unknown command gives an empty list, just as a command without options does.
std::vector<std::string> commandOptions(const std::string& command) {
  const auto found = commands().find(command);
  if (found == commands().end()) return {};
  return {found->second.options.begin(), found->second.options.end()};
}

std::string shortOption(const std::string& option) {
  for (const auto& [shortName, longName] : shortNames()) {
    if (longName == option) return shortName;
  }
  return {};
}

bool optionTakesValue(const std::string& option) {
  return takesValue(option);
}

// The choices for "plan" do not depend on the command, while those for "format" do. The names come
// from planName, so that they are spelled in one place.
std::vector<std::string> optionChoices(const std::string& command, const std::string& option) {
  if (option == "plan") {
    std::vector<std::string> plans;
    for (const Plan plan : {Plan::XY, Plan::XZ, Plan::YZ}) plans.emplace_back(planName(plan));
    return plans;
  }
  if (option != "format") return {};
  if (command == "check" || command == "diff") return {"text", "json"};
  if (command == "missions" || command == "list") return {"table", "csv", "json"};
  return {};
}

std::string choicesText(const std::vector<std::string>& choices) {
  std::string text;
  for (std::size_t i = 0; i < choices.size(); ++i) {
    // The separator goes before each choice but the first, and " or " before the last. With three
    // choices, i = 1 gives ", " and i = 2 gives " or "; with two, only " or " appears.
    if (i > 0) text += i + 1 == choices.size() ? " or " : ", ";
    text += choices[i];
  }
  return text;
}

Arguments parseArguments(const std::vector<std::string>& words) {
  Arguments arguments;
  if (words.empty()) throw UsageError("a command is missing");
  // Help asked for in place of a command leaves `command` empty.
  if (words[0] == "--help" || words[0] == "-h") {
    arguments.help = true;
    return arguments;
  }
  arguments.command = words[0] == "--version" ? "version" : words[0];
  if (!commands().count(arguments.command)) {
    std::vector<std::string> names;
    for (const auto& [name, spec] : commands()) names.push_back(name);
    throw UsageError("unknown command \"" + shownText(arguments.command) + "\"" +
                     didYouMean(arguments.command, names));
  }
  const std::set<std::string>& allowed = commands().at(arguments.command).options;
  for (std::size_t i = 1; i < words.size(); ++i) {
    std::string word = words[i];
    std::optional<std::string> inlineValue;
    std::string option;
    if (shortNames().count(word)) {
      option = shortNames().at(word);
    } else if (word.starts_with("--") && word.size() > 2) {
      const std::size_t equals = word.find('=');
      option = word.substr(2, equals == std::string::npos ? std::string::npos : equals - 2);
      if (equals != std::string::npos) inlineValue = word.substr(equals + 1);
    } else {
      // A lone "-", which stands for standard input, lands here, and so does any other word that
      // is neither an exact short name nor a long option.
      arguments.files.push_back(word);
      continue;
    }
    // Returns ahead of the final checks, so that "set --help" works without a file or a mission.
    // Words after it are not read.
    if (option == "help") {
      arguments.help = true;
      return arguments;
    }
    if (!allowed.count(option)) {
      // "--help" is added by hand because the rows do not hold it. The suggestion is sought for
      // the part before "=", so that a value does not spoil the match.
      std::vector<std::string> known = {"--help"};
      for (const std::string& name : allowed) known.push_back("--" + name);
      throw UsageError("unknown option \"" + shownText(word) + "\"" +
                           didYouMean(word.substr(0, word.find('=')), known),
                       arguments.command);
    }
    if (takesValue(option)) {
      // "--x=" holds an empty value, not a missing one, so the following word is left alone.
      if (!inlineValue) {
        if (i + 1 >= words.size()) throw UsageError(word + " needs a value", arguments.command);
        inlineValue = words[++i];  // taken as it stands, even when it begins with "-"
      }
      store(arguments, option, *inlineValue);
    } else {
      // A switch with a value, such as "--raw=1", is refused; a switch given twice just sets the
      // same flag again.
      if (inlineValue) throw UsageError(word + " takes no value", arguments.command);
      if (option == "in-place") arguments.inPlace = true;
      if (option == "raw") arguments.raw = true;
      if (option == "renumber") arguments.renumber = true;
      if (option == "allow-empty") arguments.allowEmpty = true;
      if (option == "force") arguments.force = true;
      if (option == "into") arguments.into = true;
      if (option == "route") arguments.route = true;
      if (option == "strict") arguments.strict = true;
      if (option == "embed") arguments.embed = true;
      if (option == "all") arguments.all = true;
      if (option == "profile") arguments.profile = true;
      if (option == "clockwise") arguments.clockwise = true;
      if (option == "with-start") arguments.withStart = true;
    }
  }
  // Completeness goes first: a missing file or option is reported before a value that is not
  // UTF-8.
  checkComplete(arguments);
  checkValuesAreText(arguments);
  return arguments;
}

}  // namespace pennaril::cli

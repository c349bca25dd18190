/*
 * Writes a bash script as one string, filling its word lists and case patterns from the option
 * tables and the mission names. The script first defines its data and helper functions, then the
 * main completion function, and last registers that function. In bash, the main function looks at
 * the word before the cursor to choose a helper or a list, and the results go back through
 * COMPREPLY. New commands and options appear by themselves, but an option whose value is a file
 * must also be put in kFileOptions.
 */
#include "bash_completion.h"

#include <vector>

#include "arguments.h"
#include "script/script_layout.h"

namespace pennaril::cli {

namespace {

// The options whose value is a file name.
const std::vector<std::string> kFileOptions = {"output", "from", "background"};

// `word` as bash reads it back: in single quotes, or in double quotes when
// it holds one.
std::string quoted(std::string_view word) {
  // Nothing can be escaped inside single quotes in bash, so a word with an apostrophe needs the
  // double ones, where the four characters below keep a special meaning and get a backslash.
  if (word.find('\'') == std::string_view::npos) return "'" + std::string(word) + "'";
  std::string out = "\"";
  for (const char c : word) {
    if (c == '"' || c == '\\' || c == '$' || c == '`') out += '\\';
    out += c;
  }
  return out + "\"";
}

// The script splits these lists at blanks again, so the words must hold none. Mission names can,
// which is why they go into a bash array instead.
std::string joined(const std::vector<std::string>& words) {
  std::string out;
  for (const std::string& word : words) out += (out.empty() ? "" : " ") + word;
  return out;
}

// The options of `command` as typed: the short form before the long one.
std::vector<std::string> typedOptions(const std::string& command) {
  // Help is added by hand because commandOptions does not list it for any command.
  std::vector<std::string> words = {"-h", "--help"};
  for (const std::string& option : commandOptions(command)) {
    const std::string shortName = shortOption(option);
    if (!shortName.empty()) words.push_back(shortName);
    words.push_back("--" + option);
  }
  return words;
}

// A case pattern of the typed forms of the options named.
std::string patternOf(const std::vector<std::string>& options) {
  // "mission" gives "-m|--mission", and "output" followed by "from" gives "-o|--output|--from".
  // The list must not be empty, since a bash case pattern needs at least one word.
  std::vector<std::string> forms;
  for (const std::string& option : options) {
    const std::string shortName = shortOption(option);
    if (!shortName.empty()) forms.push_back(shortName);
    forms.push_back("--" + option);
  }
  std::string out;
  for (const std::string& form : forms) out += (out.empty() ? "" : "|") + form;
  return out;
}

}  // namespace

std::string bashCompletion() {
  const std::vector<std::string> commands = commandNames();
  std::vector<std::string> valued, all;
  for (const std::string& command : commands) {
    for (const std::string& option : commandOptions(command)) {
      // Many options belong to several commands; each is kept once, in the order first met, so
      // that the pattern built from valued has no repeats.
      bool known = false;
      for (const std::string& seen : all) known = known || seen == option;
      if (known) continue;
      all.push_back(option);
      if (optionTakesValue(option)) valued.push_back(option);
    }
  }

  std::string script =
      "# The completion of pennaril-cli in bash: its commands, their options and\n"
      "# the values these take. Made from the tool's own tables.\n\n";
  script += "_pennaril_cli_commands=" + quoted(joined(commands)) + "\n";
  script += "_pennaril_cli_missions=(";
  // Numbers and names share one array, so a single loop in the script can match either. Numbering
  // starts at 1, and each number leaves a blank behind it that separates it from what follows.
  for (std::size_t i = 1; i <= kMissionNames.size(); ++i) script += std::to_string(i) + " ";
  for (std::size_t i = 0; i < kMissionNames.size(); ++i) {
    script += quoted(kMissionNames[i]) + (i + 1 < kMissionNames.size() ? " " : ")\n");
  }

  script += "\n# The options COMMAND takes.\n_pennaril_cli_options() {\n  case $1 in\n";
  for (const std::string& command : commands) {
    script += "    " + command + ") echo " + quoted(joined(typedOptions(command))) + " ;;\n";
  }
  script += "  esac\n}\n";

  script += "\n# The values OPTION of COMMAND takes from a fixed set.\n";
  script += "_pennaril_cli_choices() {\n  case $1:$2 in\n";
  for (const std::string& command : commands) {
    for (const std::string& option : commandOptions(command)) {
      const std::vector<std::string> choices = optionChoices(command, option);
      // Without a line for it, the bash function prints nothing, and the main function takes that
      // as having no fixed choices.
      if (choices.empty()) continue;
      std::string pattern;
      // The command is repeated before each form because bash matches against "command:option".
      // For list this gives "list:--format"; an empty short form is left out.
      for (const std::string& form : std::vector<std::string>{shortOption(option), "--" + option}) {
        if (!form.empty()) pattern += (pattern.empty() ? "" : "|") + command + ":" + form;
      }
      script += "    " + pattern + ") echo " + quoted(joined(choices)) + " ;;\n";
    }
  }
  script += "  esac\n}\n";

  // The opening quote is cut off before the comparison, since the array holds bare names. Inside
  // single quotes an apostrophe must close the quote, stand escaped and open it again, hence the
  // long replacement. The backslashes are doubled for C++ on top of what bash needs.
  script +=
      "\n# The missions whose number or name begins with WORD, letter case ignored, as\n"
      "# they are typed: in double quotes where a name holds a blank or an\n"
      "# apostrophe, or inside the quote WORD opens.\n"
      "_pennaril_cli_mission_words() {\n"
      "  local word=$1 quote= name\n"
      "  case $word in\n"
      "    \\\"*) quote='\"' word=${word:1} ;;\n"
      "    \\'*) quote=\"'\" word=${word:1} ;;\n"
      "  esac\n"
      "  for name in \"${_pennaril_cli_missions[@]}\"; do\n"
      "    [[ ${name,,} == \"${word,,}\"* ]] || continue\n"
      "    if [[ $quote == \"'\" ]]; then\n"
      "      COMPREPLY+=(\"${name//\\'/\\'\\\\\\'\\'}\")\n"
      "    elif [[ -z $quote && $name == *[\\ \\']* ]]; then\n"
      "      COMPREPLY+=(\"\\\"$name\\\"\")\n"
      "    else\n"
      "      COMPREPLY+=(\"$name\")\n"
      "    fi\n"
      "  done\n"
      "}\n";

  // Splitting at line ends only keeps a file name with blanks in one piece. The filenames option
  // lets bash escape such names and mark folders; its error output is dropped so that it cannot
  // disturb the prompt.
  script +=
      "\n# File names beginning with WORD.\n"
      "_pennaril_cli_files() {\n"
      "  compopt -o filenames 2>/dev/null\n"
      "  local IFS=$'\\n'\n"
      "  COMPREPLY=($(compgen -f -- \"$1\"))\n"
      "}\n";

  // The order of the tests matters. The first word is completed as a command. Then come options
  // with their own helper, then fixed choices, and only then the pattern of all options with a
  // value, which also contains the earlier ones and would hide them if it came first. What remains
  // is an option name or a file. For "--format=js" bash passes "--format", "=" and "js", so the
  // option is found two words back.
  script +=
      "\n_pennaril_cli() {\n"
      "  local cur=${COMP_WORDS[COMP_CWORD]} prev= choices\n"
      "  ((COMP_CWORD > 0)) && prev=${COMP_WORDS[COMP_CWORD - 1]}\n"
      "  # --option=VALUE comes as three words, or two while VALUE is empty.\n"
      "  if [[ $cur == = ]]; then\n"
      "    cur=\n"
      "  elif [[ $prev == = ]] && ((COMP_CWORD > 1)); then\n"
      "    prev=${COMP_WORDS[COMP_CWORD - 2]}\n"
      "  fi\n"
      "  COMPREPLY=()\n"
      "  if ((COMP_CWORD <= 1)); then\n"
      "    COMPREPLY=($(compgen -W \"$_pennaril_cli_commands --help --version\" -- \"$cur\"))\n"
      "    return\n"
      "  fi\n"
      "  local command=${COMP_WORDS[1]}\n"
      "  case $prev in\n"
      "    " +
      patternOf({"mission"}) +
      ")\n"
      "      _pennaril_cli_mission_words \"$cur\"\n"
      "      return ;;\n"
      "    " +
      patternOf({"checkpoint"}) +
      ")\n"
      "      COMPREPLY=($(compgen -W start -- \"$cur\"))\n"
      "      return ;;\n"
      "    " +
      patternOf(kFileOptions) +
      ")\n"
      "      _pennaril_cli_files \"$cur\"\n"
      "      return ;;\n"
      "  esac\n"
      "  choices=$(_pennaril_cli_choices \"$command\" \"$prev\")\n"
      "  if [[ -n $choices ]]; then\n"
      "    COMPREPLY=($(compgen -W \"$choices\" -- \"$cur\"))\n"
      "    return\n"
      "  fi\n"
      "  case $prev in\n"
      "    # Any other value: nothing to offer.\n"
      "    " +
      patternOf(valued) +
      ") return ;;\n"
      "  esac\n"
      "  if [[ $cur == -* ]]; then\n"
      "    COMPREPLY=($(compgen -W \"$(_pennaril_cli_options \"$command\")\" -- \"$cur\"))\n"
      "  else\n"
      "    _pennaril_cli_files \"$cur\"\n"
      "  fi\n"
      "}\n"
      "complete -F _pennaril_cli pennaril-cli\n";
  return script;
}

}  // namespace pennaril::cli

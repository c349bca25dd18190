#include "commands.h"

#include <algorithm>
#include <cstddef>
#include <exception>
#include <new>
#include <ostream>
#include <string>
#include <vector>

#include "editor/checkpoint_selection.h"
#include "editor/open_and_switch.h"
#include "editor/window_texts.h"
#include "error_report.h"
#include "route_options.h"
#include "script/checkpoint_values.h"
#include "script/route_checks.h"
#include "script/route_geometry.h"
#include "script/script_check.h"
#include "script/script_layout.h"
#include "session.h"
#include "standard_streams.h"
#include "text/errors.h"
#include "text/json_reader.h"
#include "text/line_list.h"

namespace pennaril::cli {

namespace {

// What a racer would notice about each mission's route, at the line of the
// entry's record (its number line; the label line for Start), on the plan
// of widest spread with the heading rule given.
std::vector<ScriptProblem> routeWarnings(const std::string& file, const std::string& bytes,
                                         const HeadingRule& heading) {
  std::vector<ScriptProblem> found;
  for (int mission = 0; mission < static_cast<int>(kMissionNames.size()); ++mission) {
    Session s;
    try {
      if (file == "-") {
        s.editor.Form1.ComboBox3.Text =
            std::string(kMissionNames[static_cast<std::size_t>(mission)]);
        openScriptBytes(s.editor, bytes, kStandardInputName);
      } else {
        s.open(file, mission);
      }
    } catch (const FileOpenError&) {
      throw;
    } catch (const EditorError&) {
      continue;  // a block that cannot be cut out is a problem the check reports
    }
    const LineList& block = s.editor.Document.BlockLines;
    const Route route = routeOfValues(readMissionValues(block));
    const RouteReport checked = checkRoute(route, widestPlan(route.entries), heading, {});
    const std::vector<int> lines = numberLines(block);
    for (const RouteWarning& w : checked.warnings) {
      const auto k = static_cast<std::size_t>(w.entry);
      const int inBlock = k >= 1 && k <= lines.size() ? lines[k - 1] : 0;
      // Read alone, the block's first line is its place in the file.
      const int first = s.block ? s.block->firstLine() : s.editor.Document.BlockStart;
      found.push_back({first + inBlock + 1,
                       std::string(kMissionNames[static_cast<std::size_t>(mission)]), w.text});
    }
  }
  return found;
}

}  // namespace

int check(const Arguments& a, std::ostream& out) {
  const std::string format = a.format.value_or("text");
  const std::vector<std::string> formats = optionChoices(a.command, "format");
  if (std::find(formats.begin(), formats.end(), format) == formats.end()) {
    throw UsageError("no format \"" + format + "\": give " + choicesText(formats), a.command);
  }
  const HeadingRule heading = headingOption(a);
  bool problems = false, warnings = false, unreadable = false;
  std::string json = "[";
  auto jsonEntry = [&](const std::string& file, const std::string& fields) {
    json += std::string(json.size() > 1 ? "," : "") + "\n  {\"file\": " + jsonString(file) +
            fields + "}";
  };
  auto report = [&](const std::string& file, const ScriptProblem& p, bool warning) {
    // A problem of the whole file (line 0, no mission) names the file alone.
    if (format == "json") {
      jsonEntry(file, ", \"line\": " + std::to_string(p.line) +
                          ", \"mission\": " + (p.mission.empty() ? "null" : jsonString(p.mission)) +
                          (warning ? ", \"warning\": true" : "") +
                          ", \"message\": " + jsonString(p.message));
    } else {
      out << file << (p.line > 0 ? ":" + std::to_string(p.line) : "")
          << (p.mission.empty() ? "" : ": mission " + p.mission) << ": "
          << (warning ? "warning: " : "") << p.message << "\n";
    }
  };
  for (const std::string& file : a.files) {
    // A file that cannot be read is said on the error output, as any command
    // says it, and the check goes on with the next file; JSON also lists it
    // as an entry with "error": true.
    try {
      const std::string bytes = file == "-" ? readStandardInput() : std::string();
      LineList lines;
      if (file == "-") {
        lines.loadFromBytes(bytes, kStandardInputName);
      } else {
        lines.loadFromFile(file);
      }
      for (const ScriptProblem& p : checkScript(lines)) {
        problems = true;
        report(file, p, false);
      }
      if (!a.route) continue;
      for (const ScriptProblem& p : routeWarnings(file, bytes, heading)) {
        warnings = true;
        report(file, p, true);
      }
    } catch (const std::bad_alloc&) {
      throw;
    } catch (const std::exception& error) {
      unreadable = true;
      Arguments one;
      one.files = {file};
      const std::string message = messageNamingFile(errorBoxText(error.what()), one);
      if (format == "json") {
        jsonEntry(file, ", \"line\": 0, \"mission\": null, \"error\": true, \"message\": " +
                            jsonString(message));
      }
      out.flush();
      writeErrorLines(message);
    }
  }
  if (format == "json") out << json << (json.size() > 1 ? "\n]\n" : "]\n");
  if (unreadable) return 3;
  return problems || (a.strict && warnings) ? 1 : 0;
}

}  // namespace pennaril::cli

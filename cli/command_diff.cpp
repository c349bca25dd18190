/*
 * Compares two scripts mission by mission and prints the result as text lines or one JSON object.
 * diff checks the format and refuses two standard inputs before it reads either script;
 * diffScripts then does the comparing, and a chosen mission cuts its result down to that one. Text
 * comes from describeScript, while JSON is built from the inside out, with jsonChange feeding
 * jsonMission and that the outer object. The exit code is 1 for a difference and 0 for none,
 * judged after the cut.
 */
#include <algorithm>
#include <cctype>
#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include "commands.h"
#include "script/route_diff.h"
#include "script/script_layout.h"
#include "session.h"
#include "standard_streams.h"
#include "text/json_reader.h"
#include "text/line_list.h"
#include "text/shown_text.h"

namespace pennaril::cli {

namespace {

// These words go into the JSON as they are and also begin states such as "missing_in_new", so
// changing one changes both.
std::string blockText(BlockFound found) {
  switch (found) {
    case BlockFound::Found:
      return "found";
    case BlockFound::Missing:
      return "missing";
    case BlockFound::Unreadable:
      return "unreadable";
  }
  return "found";
}

// "equal" or "changed" when both blocks were compared; "missing_in_old",
// "unreadable_in_new" ... when one version alone has a block to compare;
// "missing" or "unreadable" when neither has.
std::string stateText(const MissionDiff& m) {
  if (m.compared()) return m.differs() ? "changed" : "equal";
  if (m.oldBlock == BlockFound::Found) return blockText(m.newBlock) + "_in_new";
  if (m.newBlock == BlockFound::Found) return blockText(m.oldBlock) + "_in_old";
  // One block missing and the other unreadable gives "unreadable"; old_block and new_block in the
  // JSON still tell the two apart.
  return m.oldBlock == BlockFound::Missing && m.newBlock == BlockFound::Missing ? "missing"
                                                                                : "unreadable";
}

std::string jsonProblem(BlockFound found, const std::string& problem) {
  return found == BlockFound::Found ? "null" : jsonString(problem);
}

std::string jsonPoint(const PointValues& p) {
  return "{\"x\": " + jsonString(p.x) + ", \"y\": " + jsonString(p.y) +
         ", \"z\": " + jsonString(p.z) + "}";
}

std::string jsonChange(const RouteChange& c) {
  std::string axis = c.axis;
  // The character goes in as unsigned char because tolower is undefined for negative values other
  // than EOF.
  std::transform(axis.begin(), axis.end(), axis.begin(),
                 [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
  // Indexed by the number of the ChangeKind, so the order here must follow the enum's.
  const char* kinds[] = {"changed", "inserted", "deleted"};
  // A changed value fills both sides with a string; an inserted or deleted entry fills one side
  // with a whole point, and the other stays null.
  std::string before = "null", after = "null";
  if (c.kind == ChangeKind::Changed) {
    before = jsonString(c.before);
    after = jsonString(c.after);
  } else if (c.kind == ChangeKind::Inserted) {
    after = jsonPoint(c.values);
  } else {
    before = jsonPoint(c.values);
  }
  return std::string("{\"kind\": \"") + kinds[static_cast<int>(c.kind)] + "\", \"entry\": \"" +
         (c.start ? "start" : "checkpoint") +
         "\", \"number\": " + (c.start ? "null" : std::to_string(c.number)) +
         ", \"axis\": " + (c.kind == ChangeKind::Changed ? jsonString(axis) : "null") +
         ", \"before\": " + before + ", \"after\": " + after + "}";
}

// m.mission counts from 0 and the printed number from 1, so mission 0 has "number": 1.
std::string jsonMission(const MissionDiff& m) {
  std::string changes;
  for (const RouteChange& c : m.changes) {
    changes += std::string(changes.empty() ? "" : ",") + "\n        " + jsonChange(c);
  }
  return std::string("{\"name\": ") +
         jsonString(kMissionNames[static_cast<std::size_t>(m.mission)]) +
         ", \"number\": " + std::to_string(m.mission + 1) + ", \"state\": \"" + stateText(m) +
         "\",\n      \"old_block\": \"" + blockText(m.oldBlock) + "\", \"new_block\": \"" +
         blockText(m.newBlock) + "\", \"old_problem\": " + jsonProblem(m.oldBlock, m.oldProblem) +
         ", \"new_problem\": " + jsonProblem(m.newBlock, m.newProblem) + ",\n      \"changes\": [" +
         changes + (changes.empty() ? "]" : "\n      ]") +
         ", \"other_lines\": " + std::to_string(m.otherLines) + "}";
}

LineList readScript(const std::string& file) {
  LineList lines;
  if (file == "-") {
    lines.loadFromBytes(readStandardInput(), kStandardInputName);
  } else {
    lines.loadFromFile(file);
  }
  return lines;
}

std::string shownName(const std::string& file) {
  return file == "-" ? std::string(kStandardInputName) : shownText(file);
}

}  // namespace

int diff(const Arguments& a, std::ostream& out) {
  const std::string format = a.format.value_or("text");
  const std::vector<std::string> formats = optionChoices(a.command, "format");
  if (std::find(formats.begin(), formats.end(), format) == formats.end()) {
    throw UsageError("no format \"" + shownText(format) + "\": give " + choicesText(formats),
                     a.command);
  }
  // -1 stands for all missions, since 0 is the index of the first one.
  const int only = a.mission ? missionIndex(a) : -1;
  // Standard input can be read to its end only once, so the second script would find nothing left.
  if (a.files[0] == "-" && a.files[1] == "-") {
    throw UsageError("OLD and NEW cannot both be standard input (-)", a.command);
  }
  const LineList before = readScript(a.files[0]);
  const LineList after = readScript(a.files[1]);
  ScriptDiff found = diffScripts(before, after);
  if (only >= 0) {
    // One mission alone: the lines outside the blocks are not looked at.
    found.missions = {found.missions[static_cast<std::size_t>(only)]};
    // The JSON prints null in place of this 0, which keeps "not looked at" apart from "none
    // differ".
    found.otherLines = 0;
  }
  if (format == "json") {
    std::string missions;
    for (const MissionDiff& m : found.missions) {
      missions += std::string(missions.empty() ? "" : ",") + "\n    " + jsonMission(m);
    }
    // JSON carries the names as given, "-" included, while the text form shows them through
    // shownName.
    out << "{\n  \"old\": " << jsonString(a.files[0]) << ",\n  \"new\": " << jsonString(a.files[1])
        << ",\n  \"equal\": " << (found.differs() ? "false" : "true") << ",\n  \"missions\": ["
        << missions
        << "\n  ],\n  \"other_lines\": " << (only >= 0 ? "null" : std::to_string(found.otherLines))
        << "\n}\n";
  } else {
    for (const std::string& line :
         describeScript(found, {}, shownName(a.files[0]), shownName(a.files[1]))) {
      out << line << "\n";
    }
  }
  return found.differs() ? 1 : 0;
}

}  // namespace pennaril::cli

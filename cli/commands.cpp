#include "commands.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <tuple>

#include "background_image.h"
#include "script/block_in_file.h"
#include "script/block_room.h"
#include "editor/checkpoint_commands.h"
#include "script/checkpoint_list.h"
#include "editor/checkpoint_selection.h"
#include "checkpoint_table.h"
#include "script/checkpoint_values.h"
#include "cli_user.h"
#include "editor/control_states.h"
#include "error_report.h"
#include "text/errors.h"
#include "script/image_calibration.h"
#include "json_reader.h"
#include "script/missing_lines.h"
#include "mission_overview.h"
#include "editor/new_block.h"
#include "script/route_checks.h"
#include "script/route_geometry.h"
#include "route_svg.h"
#include "text/safe_file.h"
#include "editor/saving.h"
#include "script/script_check.h"
#include "editor/open_and_switch.h"
#include "script/script_layout.h"
#include "shown_text.h"
#include "standard_streams.h"
#include "text/text_compare.h"
#include "text/unicode.h"
#include "editor/value_entry.h"
#include "script/value_number.h"
#include "editor/window_texts.h"

namespace pennaril::cli {

namespace {

namespace fs = std::filesystem;

// The mission as 1 to 10, as a label number 72 to 81, or by name.
int missionIndex(const Arguments& a) {
  const std::string& text = *a.mission;
  for (std::size_t k = 0; k < kMissionNames.size(); ++k) {
    const int n = static_cast<int>(k);
    if (text == std::to_string(n + 1) || text == std::to_string(kFirstLabelNumber + n) ||
        sameTextIgnoringCase(text, kMissionNames[k])) {
      return n;
    }
  }
  std::string message =
      "no mission \"" + shownText(text) + "\": give 1 to 10, 72 to 81 or a mission name:";
  for (std::size_t k = 0; k < kMissionNames.size(); ++k) {
    message += "\n  " + std::to_string(k + 1) + " " + std::string(kMissionNames[k]) + " (" +
               std::to_string(kFirstLabelNumber + static_cast<int>(k)) + ")";
  }
  throw UsageError(message, a.command);
}

// An editor with the English texts the window shows.
struct Session {
  CommandLineUser user;
  Editor editor{user};

  Session() {
    editor.Texts.StartCaption = "Start";
    editor.Texts.CheckpointPrefix = "Checkpoint ";
    editor.Texts.MB_CheckpParam_Text = "The values of the selected checkpoint are incomplete";
  }

  // A file of which only the mission's block was read and decoded; every
  // case it leaves goes through the full load, with its results and messages.
  std::string input;
  std::optional<BlockInFile> block;

  // `wholeFile` loads all of the file even where the block alone would do.
  void open(const std::string& file, int mission, bool wholeFile = false) {
    editor.Form1.ComboBox3.Text = std::string(kMissionNames[static_cast<std::size_t>(mission)]);
    const std::string label = missionLabel(mission);
    if (file == "-") {
      input = readStandardInput();
      if (!wholeFile) block = BlockInFile::find(input, label);
    } else if (!wholeFile) {
      block = BlockInFile::read(file, label);
    }
    const std::string name = file == "-" ? std::string(kStandardInputName) : file;
    if (block) {
      openScriptBlock(editor, name, block->lines());
    } else if (file == "-") {
      openScriptBytes(editor, input, name);
    } else {
      openScriptFile(editor, file);
    }
  }

  // The user points at the list and clicks entry `entry`.
  void select(int entry) {
    ListBox1MouseEnter(editor);
    editor.Form1.ListBox1.ItemIndex = entry;
    ListBox1Click(editor);
  }

  // Saves to `target`; "-" writes the whole edited file to `out` instead,
  // as Save would have written it.
  void save(const std::string& target, std::ostream& out) {
    if (target == "-") {
      clearSelection(editor);
      showBlockWithoutSelection(editor.Form1);
      if (editor.Document.FileLines.empty()) {
        writeWholeFile(out, editor.Document.BlockLines.bytes());
      } else {
        writeBack(editor);
        writeWholeFile(out, block ? block->bytesWith(editor.Document.FileLines) : editor.Document.FileLines.bytes());
      }
      return;
    }
    if (block) {
      // Save as the window does it, with the file around the block written as it was read.
      clearSelection(editor);
      showBlockWithoutSelection(editor.Form1);
      writeBack(editor);
      block->saveToFile(target, editor.Document.FileLines);
      return;
    }
    // The values given were checked as they were typed, and --raw ones are
    // written as they stand: Save finds no selected entry to check.
    clearSelection(editor);
    showBlockWithoutSelection(editor.Form1);
    user.saveTarget = target;
    N3Click(editor);
  }
};

// The list entry that -c names: 0 for start, else the checkpoint's number.
int entryIndex(const Arguments& a, const Editor& editor) {
  const std::string& text = *a.checkpoint;
  const int entries = static_cast<int>(editor.Form1.ListBox1.Items.size());
  if (sameTextIgnoringCase(text, "start")) return 0;
  int entry = 0;
  for (const char c : text) {
    if (c < '0' || c > '9' || entry > 1000000)
      throw UsageError("no checkpoint \"" + shownText(text) + "\"", a.command);
    entry = entry * 10 + (c - '0');
  }
  if (text.empty() || entry < 1 || entry >= entries) {
    throw UsageError("no checkpoint \"" + shownText(text) + "\": the mission has " +
                         std::to_string(entries - 1) + " checkpoints",
                     a.command);
  }
  return entry;
}

// Why no value can be `value`, --raw or not, or nothing: a control character,
// a line break above all, would add lines to the block.
std::optional<std::string> controlCharacterValue(const std::string& value) {
  if (!holdsControlCharacter(value)) return std::nullopt;
  return "\"" + shownText(value) + "\" holds a line break or another control character, " +
         "which no value can hold";
}

// Why a value could not be typed into the field, or nothing: digits, commas
// and a minus sign in front, and at least one digit; and then a number with
// the decimal comma, as the field holds it when it is saved.
std::optional<std::string> untypeableValue(const std::string& value) {
  if (!passesEntryRules(value)) {
    return "\"" + shownText(value) +
           "\" cannot be typed into the field (digits, commas and a leading minus sign; --raw "
           "writes it as it stands)";
  }
  if (value.find_first_of("0123456789") == std::string::npos) {
    return "\"" + shownText(value) + "\" holds no digit";
  }
  if (!isNumberWithDecimalComma(value)) {
    return "\"" + shownText(value) +
           "\" is no number (digits with at most one decimal comma between them and a leading "
           "minus sign; --raw writes it as it stands)";
  }
  return std::nullopt;
}

// A value given with an option must be what could be typed into the field;
// --raw takes it as it stands.
void checkTypedValue(const Arguments& a, const std::string& option, const std::string& value) {
  if (const auto problem = controlCharacterValue(value)) {
    throw UsageError("--" + option + " " + *problem, a.command);
  }
  if (a.raw) return;
  if (const auto problem = untypeableValue(value)) {
    throw UsageError("--" + option + " " + *problem, a.command);
  }
}

// Types a value into a field and releases the key: the write rule runs.
void typeInto(Editor& editor, EditModel& field, const std::string& value, void (*keyUp)(Editor&)) {
  field.Text = value;
  keyUp(editor);
}

void typePoint(const Arguments& a, Session& s, const std::optional<std::string>& x,
               const std::optional<std::string>& y, const std::optional<std::string>& z) {
  FormModel& form = s.editor.Form1;
  if (x) checkTypedValue(a, "x", *x);
  if (y) checkTypedValue(a, "y", *y);
  if (z) checkTypedValue(a, "z", *z);
  if (x) typeInto(s.editor, form.LabeledEdit1, *x, LabeledEdit1KeyUp);
  if (y) typeInto(s.editor, form.LabeledEdit2, *y, LabeledEdit2KeyUp);
  if (z) typeInto(s.editor, form.LabeledEdit3, *z, LabeledEdit3KeyUp);
}

// A record has ten lines and a "NegF" line for each coordinate written with a minus sign.
int checkpointRecordLines(const PointValues& p) {
  int lines = 10;
  for (const std::string* value : {&p.x, &p.y, &p.z}) lines += value->starts_with('-') ? 1 : 0;
  return lines;
}

std::string target(const Arguments& a) {
  return a.inPlace ? a.files[0] : *a.output;
}

std::string readWholeFile(const std::string& path) {
  if (path == "-") return readStandardInput();
  std::string bytes;
  readFileInPieces(path, [&](std::string_view piece, std::size_t) { bytes.append(piece); });
  return bytes;
}

// A table named *.json, or read from standard input and opening with "{", is JSON.
bool looksLikeJson(const std::string& from, std::string_view text) {
  if (from != "-") return from.ends_with(".json");
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  return first != std::string_view::npos && text[first] == '{';
}

int missions(const Arguments& a, std::ostream& out) {
  const std::string format = a.format.value_or("table");
  if (format != "table" && format != "csv" && format != "json") {
    throw UsageError("no format \"" + shownText(format) + "\": give table, csv or json", a.command);
  }
  Session s;
  try {
    // Every block is looked at.
    s.open(a.files[0], 0, true);
  } catch (const FileOpenError&) {
    throw;
  } catch (const NotEnoughMemoryError&) {
    throw;
  } catch (const EditorError&) {
    // The first mission's own trouble with its block is shown in its row below.
  }
  const std::vector<MissionRow> rows = missionRows(s.editor);
  if (format == "csv") {
    out << missionsAsCsv(rows);
  } else if (format == "json") {
    out << missionsAsJson(rows);
  } else {
    out << missionsAsTable(rows);
  }
  if (s.editor.Document.FileLines.looksLikeUtf16WithoutMark()) {
    out.flush();
    const std::string& file = a.files[0];
    writeErrorLines((file == "-" ? std::string(kStandardInputName) : shownText(file)) + ": " +
                    utf16WithoutMarkNotice());
  }
  return 0;
}

int list(const Arguments& a, std::ostream& out) {
  Session s;
  const int mission = missionIndex(a);
  s.open(a.files[0], mission);
  const MissionValues values = readMissionValues(s.editor.Document.BlockLines);
  const std::string format = a.format.value_or("table");
  if (format == "table") {
    out << valuesAsTable(values);
  } else if (format == "csv") {
    out << valuesAsCsv(values);
  } else if (format == "json") {
    out << valuesAsJson(values, kMissionNames[static_cast<std::size_t>(mission)],
                        s.editor.Document.MissionLabel);
  } else {
    throw UsageError("no format \"" + format + "\": give table, csv or json", a.command);
  }
  return 0;
}

int set(const Arguments& a, std::ostream& out) {
  Session s;
  s.open(a.files[0], missionIndex(a));
  const int entry = entryIndex(a, s.editor);
  if (a.angle && entry != 0)
    throw UsageError("--angle belongs to the Start entry (-c start)", a.command);
  if (a.angle) checkTypedValue(a, "angle", *a.angle);
  s.select(entry);
  typePoint(a, s, a.x, a.y, a.z);
  if (a.angle) typeInto(s.editor, s.editor.Form1.Edit1, *a.angle, Edit1KeyUp);
  s.save(target(a), out);
  return 0;
}

int add(const Arguments& a, std::ostream& out) {
  Session s;
  s.open(a.files[0], missionIndex(a));
  Button1Click(s.editor);
  typePoint(a, s, a.x, a.y, a.z);
  s.save(target(a), out);
  return 0;
}

int remove(const Arguments& a, std::ostream& out) {
  Session s;
  s.open(a.files[0], missionIndex(a));
  const int entry = entryIndex(a, s.editor);
  if (entry == 0) throw UsageError("the Start record cannot be deleted", a.command);
  s.select(entry);
  s.editor.Form1.CheckBox1.Checked = a.renumber;
  Button2Click(s.editor);
  s.save(target(a), out);
  return 0;
}

int renumber(const Arguments& a, std::ostream& out) {
  Session s;
  s.open(a.files[0], missionIndex(a));
  s.editor.Form1.CheckBox1.Checked = false;
  Button3Click(s.editor);
  s.save(target(a), out);
  return 0;
}

// The table's checkpoints for import, each value as it will be typed: a
// decimal point becomes the comma unless --raw. Every value that cannot be
// taken is reported as FILE:ROW:COLUMN, all of them, before anything is written.
std::vector<PointValues> importedCheckpoints(const Arguments& a) {
  const std::string& from = *a.from;
  TableRead read;
  try {
    const std::string text = checkpointFileText(readWholeFile(from));
    read = looksLikeJson(from, text) ? checkpointsFromJson(text) : checkpointsFromCsv(text);
  } catch (const FormatError& error) {
    throw FormatError("Cannot read \"" + (from == "-" ? std::string(kStandardInputName) : from) +
                      "\": " + error.what());
  }
  std::vector<std::string> problems = read.problems;
  for (std::size_t i = 0; i < read.points.size(); ++i) {
    PointValues& p = read.points[i];
    const char* names[] = {"x", "y", "z"};
    std::string* values[] = {&p.x, &p.y, &p.z};
    for (std::size_t k = 0; k < 3; ++k) {
      std::string& value = *values[k];
      if (read.places[i][k].empty()) continue;
      if (const auto problem = controlCharacterValue(value)) {
        problems.push_back(read.places[i][k] + ": " + names[k] + " " + *problem);
        continue;
      }
      if (a.raw) continue;
      if (const auto number = readValueNumber(value)) value = number->scriptText();
      if (const auto problem = untypeableValue(value)) {
        problems.push_back(read.places[i][k] + ": " + names[k] + " " + *problem);
      }
    }
  }
  if (!problems.empty()) {
    std::string message;
    for (const std::string& problem : problems) {
      message += (message.empty() ? "" : "\n") + shownText(from) + ":" + problem;
    }
    throw FormatError(message);
  }
  if (read.points.empty() && !a.allowEmpty) {
    throw EditorError("\"" + from +
                      "\" holds no checkpoints; give --allow-empty to delete every checkpoint");
  }
  return read.points;
}

int import(const Arguments& a, std::ostream& out) {
  const std::vector<PointValues> points = importedCheckpoints(a);
  Session s;
  s.open(a.files[0], missionIndex(a));
  Editor& e = s.editor;
  // Delete every checkpoint as the window would, renumbering after each, so
  // that the next one is selected and tagged for the next Delete.
  e.Form1.CheckBox1.Checked = true;
  if (e.Form1.ListBox1.Items.size() > 1) s.select(1);
  while (e.Form1.ListBox1.Items.size() > 1) Button2Click(e);
  e.Form1.CheckBox1.Checked = false;
  // Refused before a checkpoint is added, and so before anything is written.
  std::vector<int> recordLines;
  for (const auto& p : points) recordLines.push_back(checkpointRecordLines(p));
  checkRoomForCheckpoints(e.Document, recordLines);
  for (const auto& p : points) {
    Button1Click(e);
    typePoint(a, s, p.x, p.y, p.z);
  }
  s.save(target(a), out);
  return 0;
}

int create(const Arguments& a, std::ostream& out) {
  std::error_code unknown;
  if (!a.force && *a.output != "-" && fs::exists(fs::symlink_status(*a.output, unknown))) {
    throw EditorError("\"" + *a.output + "\" exists already; give --force to replace it");
  }
  Session s;
  s.editor.Form1.ComboBox3.Text =
      std::string(kMissionNames[static_cast<std::size_t>(missionIndex(a))]);
  N1Click(s.editor);
  s.save(*a.output, out);
  return 0;
}

// What a racer would notice about each mission's route, at the line of the
// entry's record (its number line; the label line for Start), on the plan
// of widest spread with the default heading rule.
std::vector<ScriptProblem> routeWarnings(const std::string& file, const std::string& bytes) {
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
    const RouteReport checked = checkRoute(route, widestPlan(route.entries), {}, {});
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

int check(const Arguments& a, std::ostream& out) {
  const std::string format = a.format.value_or("text");
  if (format != "text" && format != "json") {
    throw UsageError("no format \"" + format + "\": give text or json", a.command);
  }
  bool problems = false, warnings = false, unreadable = false;
  std::string json = "[";
  auto jsonEntry = [&](const std::string& file, const std::string& fields) {
    json += std::string(json.size() > 1 ? "," : "") + "\n  {\"file\": " + jsonString(file) +
            fields + "}";
  };
  auto report = [&](const std::string& file, const ScriptProblem& p, bool warning) {
    // A problem of the whole file (line 0, no mission) names the file alone.
    if (format == "json") {
      jsonEntry(file, ", \"line\": " + std::to_string(p.line) + ", \"mission\": " +
                          (p.mission.empty() ? "null" : jsonString(p.mission)) +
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
      for (const ScriptProblem& p : routeWarnings(file, bytes)) {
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

// "800x600": two whole numbers of pixels, each from 16 to 20000.
std::pair<int, int> pictureSize(const Arguments& a) {
  const std::string text = a.size.value_or("800x600");
  const std::size_t x = text.find_first_of("xX");
  auto whole = [](std::string_view digits) {
    int value = 0;
    const auto read = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    const bool ok = !digits.empty() && read.ec == std::errc() &&
                    read.ptr == digits.data() + digits.size() && value >= 16 && value <= 20000;
    return ok ? value : 0;
  };
  const int width = x == std::string::npos ? 0 : whole(std::string_view(text).substr(0, x));
  const int height = x == std::string::npos ? 0 : whole(std::string_view(text).substr(x + 1));
  if (width == 0 || height == 0) {
    throw UsageError(
        "no size \"" + shownText(text) + "\": give WIDTHxHEIGHT in pixels, each 16 to 20000",
        a.command);
  }
  return {width, height};
}

// --background IMAGE [--calibrate "X1;Y1;PX1;PY1;X2;Y2;PX2;PY2"] [--embed].
SvgBackground svgBackground(const Arguments& a) {
  SvgBackground background;
  if (a.calibrate) {
    const auto references = ImageCalibration::readReferences(*a.calibrate);
    const std::string_view tooLarge = ImageCalibration::tooLargeReference(*a.calibrate);
    if (!references && !tooLarge.empty()) {
      throw UsageError("no calibration \"" + shownText(*a.calibrate) + "\": the number \"" +
                           shownText(tooLarge) + "\" is out of range (at most 1000000000 in size)",
                       a.command);
    }
    if (!references) {
      throw UsageError("no calibration \"" + shownText(*a.calibrate) +
                           "\": give eight numbers X1;Y1;PX1;PY1;X2;Y2;PX2;PY2",
                       a.command);
    }
    try {
      background.calibration =
          ImageCalibration::fromReferences(references->first, references->second);
    } catch (const CalibrationError& error) {
      throw UsageError(std::string("no calibration: ") + error.what(), a.command);
    }
  }
  // A linked picture is read only as far as its header; an embedded one whole.
  struct HeaderFound {};
  std::string bytes;
  std::optional<PictureFile> picture;
  const std::string& path = *a.background;
  try {
    if (path == "-" || a.embed) {
      bytes = readWholeFile(path);
    } else {
      readFileInPieces(path, [&](std::string_view piece, std::size_t) {
        bytes.append(piece);
        try {
          picture = readPictureHeader(bytes);
        } catch (const FormatError&) {
          return;  // not yet, or never: the next piece tells
        }
        throw HeaderFound{};
      });
    }
  } catch (const HeaderFound&) {
  }
  try {
    if (!picture) picture = readPictureHeader(bytes);
  } catch (const FormatError& error) {
    throw FormatError(shownText(path) + ": " + error.what());
  }
  background.width = picture->width;
  background.height = picture->height;
  if (a.embed) {
    background.href = dataUri(*picture, bytes);
  } else {
    background.href = pictureLink(path, *a.output);
  }
  return background;
}

int map(const Arguments& a, std::ostream& out) {
  SvgPicture picture;
  std::tie(picture.width, picture.height) = pictureSize(a);
  std::optional<Plan> plan;
  if (a.plan) {
    plan = planNamed(*a.plan);
    if (!plan)
      throw UsageError("no plan \"" + shownText(*a.plan) + "\": give xy, xz or yz", a.command);
  }
  if (a.background) picture.background = svgBackground(a);
  Session s;
  const int mission = missionIndex(a);
  s.open(a.files[0], mission);
  const Route route = routeOfValues(readMissionValues(s.editor.Document.BlockLines));
  picture.plan = plan ? *plan : widestPlan(route.entries);
  const std::string svg =
      routeSvg(route, kMissionNames[static_cast<std::size_t>(mission)], picture);
  if (*a.output == "-") {
    writeWholeFile(out, svg);
  } else {
    writeFileSafely(*a.output, [&](FileSink& sink) { sink.write(svg); });
  }
  return 0;
}

}  // namespace

int runCommand(const Arguments& a, std::ostream& out) {
  if (a.command == "missions") return missions(a, out);
  if (a.command == "list") return list(a, out);
  if (a.command == "set") return set(a, out);
  if (a.command == "add") return add(a, out);
  if (a.command == "delete") return remove(a, out);
  if (a.command == "renumber") return renumber(a, out);
  if (a.command == "import") return import(a, out);
  if (a.command == "new") return create(a, out);
  if (a.command == "map") return map(a, out);
  return check(a, out);
}

}  // namespace pennaril::cli

#include "script_fixtures.h"

#include "editor/checkpoint_list_box.h"
#include "editor/checkpoint_selection.h"
#include "editor/control_states.h"
#include "text/errors.h"
#include "text/file_path.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

#ifdef _WIN32
#include <windows.h>

#include "text/windows_text.h"
#else
#include <cerrno>
#endif

namespace pennaril::test {

namespace fs = std::filesystem;

TempDir::TempDir() {
  std::random_device random;
  // Two random numbers in the name keep tests that run at the same time out of each other's
  // folders.
  root_ = fs::temp_directory_path() /
          ("pennaril-test-" + std::to_string(random()) + std::to_string(random()));
  fs::create_directories(root_);
}

TempDir::~TempDir() {
  std::error_code ignored;
  // Read-only entries made by a test must not keep the folder alive.
  for (const auto& entry : fs::recursive_directory_iterator(root_, ignored)) {
    // The rights are added before the iterator steps into the entry, so a subfolder that a test
    // locked can still be walked and emptied.
    fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
  }
  fs::remove_all(root_, ignored);
}

std::string TempDir::path(const std::string& name) const {
  return utf8FromPath(root_ / pathFromUtf8(name));
}

std::vector<std::string> TempDir::entries() const {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(root_)) {
    names.push_back(utf8FromPath(entry.path().filename()));
  }
  // Directory iteration has no set order, so sorting is what lets a test compare against a fixed
  // list.
  std::sort(names.begin(), names.end());
  return names;
}

std::string readBytes(const std::string& path) {
  // Binary mode keeps "\r\n" as two bytes on Windows too, so tests can compare line breaks
  // exactly.
  std::ifstream in(pathFromUtf8(path), std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(pathFromUtf8(path), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

// Gives the reason text that the current platform reports for a failure, so expected messages are
// not tied to one system or its language. The cases that break out of the switch share the
// access-denied text at the end.
std::string systemReasonFor(SystemFailure failure) {
#ifdef _WIN32
  switch (failure) {
    case SystemFailure::NoSuchFile:
      return windowsErrorReason(ERROR_FILE_NOT_FOUND);
    case SystemFailure::NoSuchFolder:
      return windowsErrorReason(ERROR_PATH_NOT_FOUND);
    // Windows refuses to open a folder as a file with the same error as a forbidden file, so both
    // cases end in one reason.
    case SystemFailure::IsFolder:
    case SystemFailure::Denied:
      break;
  }
  return windowsErrorReason(ERROR_ACCESS_DENIED);
#else
  switch (failure) {
    case SystemFailure::NoSuchFile:
    // POSIX reports ENOENT whether the file or a folder on its path is missing; Windows has a
    // separate code for each.
    case SystemFailure::NoSuchFolder:
      return systemReason(ENOENT);
    case SystemFailure::IsFolder:
      return systemReason(EISDIR);
    case SystemFailure::Denied:
      break;
  }
  return systemReason(EACCES);
#endif
}

namespace {

// Code points of valid UTF-8 text; the fixtures hold no other.
std::vector<char32_t> codePoints(const std::string& text) {
  std::vector<char32_t> points;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    // The lead byte gives its payload bits and each following byte adds six. For "Ж", bytes D0 96,
    // the lead leaves 0x10, and 0x10 << 6 | 0x16 is 0x416.
    char32_t c = length == 1   ? lead
                 : length == 2 ? (lead & 0x1F)
                 : length == 3 ? (lead & 0x0F)
                               : (lead & 0x07);
    for (int k = 1; k < length; ++k)
      c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    points.push_back(c);
    i += static_cast<std::size_t>(length);
  }
  return points;
}

// Appends one 16-bit unit in the wanted byte order. The unit must fit in 16 bits, so larger code
// points have to be split into surrogates first.
void putUnit(std::string& out, unsigned unit, bool littleEndian) {
  const char low = static_cast<char>(unit & 0xFF), high = static_cast<char>(unit >> 8);
  out += littleEndian ? std::string{low, high} : std::string{high, low};
}

}  // namespace

std::string fileBytes(TextEncoding encoding, const std::string& utf8Text) {
  switch (encoding) {
    case TextEncoding::Utf8:
      return "\xEF\xBB\xBF" + utf8Text;
    case TextEncoding::Ansi: {
      std::string out;
      for (char32_t c : codePoints(utf8Text)) {
        // Each code point becomes the byte of the same value, so U+00E9 is written as 0xE9. Text
        // beyond U+00FF throws instead of being cut to its low byte.
        if (c > 0xFF) throw std::invalid_argument("fixture text is not Latin-1");
        out.push_back(static_cast<char>(c));
      }
      return out;
    }
    case TextEncoding::Utf16LE:
    case TextEncoding::Utf16BE: {
      const bool le = encoding == TextEncoding::Utf16LE;
      std::string out = le ? "\xFF\xFE" : "\xFE\xFF";
      for (char32_t c : codePoints(utf8Text)) {
        if (c >= 0x10000) {
          // A pair carries the 20 bits left after taking off 0x10000, ten in each half. U+1F600
          // leaves 0xF600, which gives 0xD83D and 0xDE00.
          putUnit(out, 0xD800 + ((c - 0x10000) >> 10), le);
          putUnit(out, 0xDC00 + ((c - 0x10000) & 0x3FF), le);
        } else {
          putUnit(out, c, le);
        }
      }
      return out;
    }
  }
  return {};
}

namespace {

// "-3" becomes "PushF 3" and "NegF", while "20,25" stays one line. A negative value therefore
// makes its block one line longer.
void addValue(std::vector<std::string>& lines, const std::string& value) {
  if (!value.empty() && value[0] == '-') {
    lines.push_back("PushF " + value.substr(1));
    lines.push_back("NegF");
  } else {
    lines.push_back("PushF " + value);
  }
}

}  // namespace

std::vector<std::string> missionBlock(int labelNumber, const Point& start, const std::string& angle,
                                      const std::vector<Record>& records) {
  // With no negative values a block has 25 lines plus 10 for each record: 12 up to the angle's
  // RefSet and 13 after the last record. The label number goes right after ":Label33", so 72 gives
  // ":Label3372".
  std::vector<std::string> lines = {":Label33" + std::to_string(labelNumber)};
  addValue(lines, start.x);
  addValue(lines, start.y);
  addValue(lines, start.z);
  lines.insert(lines.end(), {"PushD 3", "PushS 7862", "LocalVar", "ArrayImplode"});
  addValue(lines, angle);
  lines.insert(lines.end(), {"PushS 7871", "LocalVar", "RefSet"});
  for (const Record& record : records) {
    addValue(lines, record.at.x);
    addValue(lines, record.at.y);
    addValue(lines, record.at.z);
    lines.insert(lines.end(), {"PushD 3", "PushD " + record.number, "PushD 3", "PushS 5887",
                               "LocalVar", "ArrayRef", "ArrayImplode"});
  }
  // The number of records is written after the records themselves and is taken from the vector, so
  // the two agree even for an empty list, which gives "PushD 0".
  lines.insert(lines.end(), {"PushD " + std::to_string(records.size()), "PushS 7861", "LocalVar",
                             "RefSet", "PushF 100", "PushS 7872", "LocalVar", "RefSet", "PushF 1",
                             "PushS 7873", "LocalVar", "RefSet", "Jump @Label3382"});
  return lines;
}

std::vector<Record> numberedRecords(int count) {
  std::vector<Record> records;
  for (int i = 0; i < count; ++i) {
    const std::string n = std::to_string(i);
    // The index is put in front of each coordinate, so no two records share a point: record 3 lies
    // at "30,5", "31", "32". The comma is the decimal sign.
    records.push_back({{n + "0,5", n + "1", n + "2"}, n});
  }
  return records;
}

MissionParts tenMissionParts(int k) {
  std::vector<Record> records = numberedRecords(k + 1);
  // Record 0 has X "00,5", so the first checkpoint gets "-00,5". Mission 3 has four records and
  // the angle "-35"; mission 0 has one record and the angle "5".
  records[0].at.x = "-" + records[0].at.x;
  const std::string angle = (k % 2 == 1 ? "-" : "") + std::to_string(10 * k + 5);
  return {{std::to_string(k), "20,25", "-3"}, angle, records};
}

std::vector<std::string> tenMissionScript() {
  std::vector<std::string> lines = {":Label3300", "PushS 1200", "LocalVar", "Call @Label3310",
                                    "Return"};
  for (int k = 0; k < 10; ++k) {
    const MissionParts parts = tenMissionParts(k);
    // The blocks take labels 3372 to 3381, just below 3382, the label they all jump to.
    const auto block = missionBlock(72 + k, parts.start, parts.angle, parts.records);
    lines.insert(lines.end(), block.begin(), block.end());
    lines.insert(lines.end(), {":Label34" + std::to_string(10 + k), "PushS 9001", "Return"});
  }
  lines.insert(lines.end(), {":Label3500", "PushD 0", "Return"});
  return lines;
}

std::vector<std::string> scriptWithPointValue(const std::string& x) {
  const auto block = missionBlock(72, {"1", "2", "3"}, "90",
                                  {{{x, "0.887", "777"}, "0"}, {{"20", "21", "22"}, "1"}});
  return withMissionBlock(tenMissionScript(), 0, block);
}

std::vector<std::string> withMissionBlock(std::vector<std::string> script, int k,
                                          const std::vector<std::string>& block) {
  // The script must hold both the label of mission k and an end line after it, since neither
  // search result is checked. Every block ends with the same jump, so the search for the end
  // starts at the label; from the top it would find the end of mission 0.
  const auto label = std::find(script.begin(), script.end(), ":Label33" + std::to_string(72 + k));
  const auto end = std::find(label, script.end(), "Jump @Label3382");
  // The iterator that erase returns marks the gap, so the new block lands there even when its
  // length differs.
  const auto at = script.erase(label, end + 1);
  script.insert(at, block.begin(), block.end());
  return script;
}

std::vector<std::string> linesOf(const LineList& list) {
  std::vector<std::string> lines;
  for (int i = 0; i < list.count(); ++i) lines.emplace_back(list[i]);
  return lines;
}

void putBlock(Editor& editor, const std::vector<std::string>& lines) {
  editor.Document.BlockLines.clear();
  for (const auto& line : lines) editor.Document.BlockLines.add(line);
  // The list box is emptied first so that entries of an earlier block do not stay in it, and the
  // block lines are filled before the list is built.
  editor.Form1.ListBox1.Clear();
  buildCheckpointList(editor, "Start");
  // The snapshot is taken from the block's own text, so block and snapshot start out equal.
  editor.Document.SnapshotLines.setText(editor.Document.BlockLines.text());
  clearSelection(editor);
}

void clickEntry(Editor& editor, int position) {
  // The pointer enters before the index changes, as with a real mouse, so the enter handler still
  // sees the old selection and the click handler sees the new one.
  ListBox1MouseEnter(editor);
  editor.Form1.ListBox1.ItemIndex = position;
  ListBox1Click(editor);
}

std::string joinLines(const std::vector<std::string>& lines, const std::string& lineBreak) {
  std::string text;
  // The last line gets a break as well: "a" and "b" give "a\r\nb\r\n", and no lines give an empty
  // text.
  for (const auto& line : lines) text += line + lineBreak;
  return text;
}

MessageAnswer ScriptedUser::showMessage(const std::string& text, const std::string& caption,
                                        MessageIcon icon, MessageButtons buttons) {
  shown.push_back({text, caption, icon, buttons});
  // An unscripted message is answered with OK, so a test that only checks what was shown needs no
  // setup. The file and field dialogs throw instead, because they have no neutral answer.
  if (answers.empty()) return MessageAnswer::Ok;
  const MessageAnswer answer = answers.front();
  answers.pop_front();
  return answer;
}

std::optional<std::string> ScriptedUser::chooseFileToOpen(const FileDialogModel& dialog) {
  // The dialog is recorded before the queue is checked, so it is kept even when the missing answer
  // throws.
  dialogs.push_back(dialog);
  if (filesToOpen.empty()) throw std::logic_error("no file to open was scripted");
  auto file = filesToOpen.front();
  filesToOpen.pop_front();
  return file;
}

std::optional<std::string> ScriptedUser::chooseFileToSave(const FileDialogModel& dialog) {
  dialogs.push_back(dialog);
  if (filesToSave.empty()) throw std::logic_error("no file to save was scripted");
  auto file = filesToSave.front();
  filesToSave.pop_front();
  return file;
}

bool ScriptedUser::askFields(FieldsDialog& dialog) {
  // A copy is stored before the answer overwrites the texts, so fieldDialogs keeps what the user
  // saw. On Cancel the dialog is left as it was.
  fieldDialogs.push_back(dialog);
  if (fieldAnswers.empty()) throw std::logic_error("no answer to a dialog of fields was scripted");
  const std::optional<std::vector<std::string>> answer = fieldAnswers.front();
  fieldAnswers.pop_front();
  if (!answer) return false;
  dialog.texts = *answer;
  return true;
}

}  // namespace pennaril::test

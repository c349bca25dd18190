// Tests of checkScript.
#include "script/script_check.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "script/script_layout.h"
#include "script_fixtures.h"

namespace pennaril {
namespace {

using Lines = std::vector<std::string>;

// A problem as a plain value, so that whole results compare and print in one go.
struct Found {
  // The file line counted from 1, while the helpers below return indexes counted from 0, so a
  // problem at index i is expected as i + 1. It is 0 when the problem has no line of its own, as
  // with a missing label.
  int line;
  // Empty for a problem of the whole file; otherwise the entry of kMissionNames.
  std::string mission;
  std::string message;
  // Compares all three fields, so an EXPECT_EQ on two vectors also pins the exact message text and
  // the order of the problems.
  bool operator==(const Found&) const = default;
  // GoogleTest finds this by argument-dependent lookup and uses it to print the elements of a
  // vector when a comparison fails.
  friend void PrintTo(const Found& found, std::ostream* out) {
    *out << "{" << found.line << ", " << found.mission << ", " << found.message << "}";
  }
};

// Builds the list in memory line by line, so these tests involve no file and no text decoding.
LineList listOf(const Lines& lines) {
  LineList list;
  for (const auto& line : lines) list.add(line);
  return list;
}

// Keeps the order of the problems, which several tests compare.
std::vector<Found> foundIn(const std::vector<ScriptProblem>& problems) {
  std::vector<Found> found;
  for (const auto& problem : problems)
    found.push_back({problem.line, problem.mission, problem.message});
  return found;
}

std::vector<Found> check(const Lines& lines) {
  return foundIn(checkScript(listOf(lines)));
}

// Keeps the relative order. Problems of the whole file carry no mission name and are dropped along
// with those of the other missions.
std::vector<Found> onlyMission(const std::vector<Found>& found, int k) {
  std::vector<Found> kept;
  for (const auto& problem : found) {
    if (problem.mission == kMissionNames[static_cast<std::size_t>(k)]) kept.push_back(problem);
  }
  return kept;
}

std::string name(int k) {
  return std::string(kMissionNames[static_cast<std::size_t>(k)]);
}

// The first line equal to `text` at or after `from`; a missing line is a fault of the test.
int indexOf(const Lines& lines, const std::string& text, int from = 0) {
  // The comparison is exact, including letter case. A line that a test has already overwritten is
  // therefore no longer found, so tests look up an index before they change the line it rests on.
  for (int i = from; i < static_cast<int>(lines.size()); ++i) {
    if (lines[static_cast<std::size_t>(i)] == text) return i;
  }
  // Throwing stops the test at once; a marker value such as -1 would be used as an index by the
  // callers.
  throw std::logic_error("the test script has no line \"" + text + "\"");
}

int labelAt(const Lines& lines, int k) {
  return indexOf(lines, missionLabel(k));
}
// All blocks end with the same text, so the search has to start at the mission's own label. If
// that block's end line has been erased, this returns the end line of the next block in the file.
int endAt(const Lines& lines, int k) {
  return indexOf(lines, "Jump @Label3382", labelAt(lines, k));
}
int startMarkerAt(const Lines& lines, int k) {
  return indexOf(lines, "PushS 7862", labelAt(lines, k));
}
int angleMarkerAt(const Lines& lines, int k) {
  return indexOf(lines, "PushS 7871", labelAt(lines, k));
}
// Found through the count marker, which stands one line below. The lookup still works after the
// count line itself was changed, but not after the marker was.
int countLineAt(const Lines& lines, int k) {
  return indexOf(lines, "PushS 7861", labelAt(lines, k)) - 1;
}
// The number line of record r (not 3, whose "PushD 3" is not unique) of mission k.
int numberLineAt(const Lines& lines, int k, int r) {
  // The records stand before the count line, so the first match after the label is the record's
  // number and not a count of the same value.
  return indexOf(lines, "PushD " + std::to_string(r), labelAt(lines, k));
}

// The reference is valid only until the next insert or erase on the vector.
std::string& at(Lines& lines, int index) {
  return lines[static_cast<std::size_t>(index)];
}

// Pushes the line at `before` and everything after it down by `count`, so indexes taken earlier
// for those lines are stale afterwards. `count` must not be negative: the cast would turn it into
// a huge size.
void insertFillers(Lines& lines, int before, int count) {
  lines.insert(lines.begin() + before, static_cast<std::size_t>(count), "Nop");
}

const std::string kEndMissing =
    "no end line \"Jump @Label3382\" within 10000 lines after the label";
const std::string kStartMissing =
    "no Start marker \"PushS 7862\" in the first ten lines of the block";
const std::string kAngleMarkerMissing = "no angle marker \"PushS 7871\"";
const std::string kAngleMissing = "no turning angle before the angle marker";
const std::string kCountMarkerMissing = "no count marker \"PushS 7861\"";
const std::string kStrayNegF = "\"NegF\" follows no value line";

std::string layoutBroken(int record) {
  return "checkpoint record " + std::to_string(record) + " does not have the layout of a record";
}

// The damage tests rest on this: they list only what the damage adds, which is right only if the
// undamaged script gives nothing.
TEST(ScriptCheck, CleanScriptHasNoProblems) {
  EXPECT_EQ(check(test::tenMissionScript()), std::vector<Found>{});
}

TEST(ScriptCheck, SampleFileHasNoProblems) {
  LineList file;
  file.loadFromFile(std::string(PENNARIL_EXAMPLES_DIR) + "/ten-missions.txt");
  // If no line was loaded, the test stops here with a clear failure instead of a list of ten
  // missing labels.
  ASSERT_GT(file.count(), 0);
  EXPECT_EQ(foundIn(checkScript(file)), std::vector<Found>{});
}

TEST(ScriptCheck, EmptyFileLacksEveryLabel) {
  const auto found = check({});
  // Must be an ASSERT, since the loop indexes both the problems and the mission names by the size
  // of the result.
  ASSERT_EQ(found.size(), kMissionNames.size());
  for (int k = 0; k < static_cast<int>(found.size()); ++k) {
    EXPECT_EQ(found[static_cast<std::size_t>(k)],
              (Found{0, name(k), "no label line \"" + missionLabel(k) + "\""}));
  }
}

TEST(ScriptCheck, RecordNumberedThreeIsFine) {
  const Lines lines = test::tenMissionScript();
  // Mission 3 has records 0..3; the last one's number line stands between two "PushD 3".
  const int count = countLineAt(lines, 3);
  // From its number line a record goes on with "PushD 3", "PushS 5887", "LocalVar", "ArrayRef" and
  // "ArrayImplode", and the count line follows. The last record's number line is thus six lines
  // above the count line.
  const int number = count - 6;
  ASSERT_EQ(lines[static_cast<std::size_t>(count)], "PushD 4");
  // Makes sure the fixture really has three equal lines in a row here; without them the test would
  // pass without trying the ambiguous case.
  for (int i = number - 1; i <= number + 1; ++i) {
    ASSERT_EQ(lines[static_cast<std::size_t>(i)], "PushD 3") << "line " << i;
  }
  EXPECT_EQ(onlyMission(check(lines), 3), std::vector<Found>{});
}

// One damage of a clean script and what the check must report for it.
struct Damage {
  // Becomes part of the test's name, so it must be unique in the list and hold only letters,
  // digits and underscores.
  std::string name;
  // Changes the clean script; returns the problems the changed script gives.
  std::function<std::vector<Found>(Lines&)> apply;
};

// Shows the case by its name, since a std::function has no readable value to print.
void PrintTo(const Damage& damage, std::ostream* out) {
  *out << damage.name;
}

// Each case gets its own fresh script and may change it freely. The returned problems must be in
// the order checkScript gives them, and their lines must count in the changed script: an insert or
// erase above a problem shifts its expected line.
std::vector<Damage> damages() {
  std::vector<Damage> cases = {
      {"LabelMissing",
       [](Lines& s) -> std::vector<Found> {
         // Mission 3 has label number 3372 + 3 = 3375. The replacement 3399 belongs to none of the
         // ten missions, so the only effect is the missing label.
         at(s, labelAt(s, 3)) = ":Label3399";
         return {{0, name(3), "no label line \":Label3375\""}};
       }},
      {"MissingLabelHidesTheRestOfTheBlock",
       [](Lines& s) -> std::vector<Found> {
         at(s, numberLineAt(s, 2, 1)) = "PushD 7";
         at(s, countLineAt(s, 2)) = "PushD x";
         at(s, startMarkerAt(s, 2)) = "PushS 1";
         // Changed last, because the helpers above search from this label and would throw without
         // it. The three earlier damages would each give a problem if the block could still be
         // found.
         at(s, labelAt(s, 2)) = ":Label3399";
         return {{0, name(2), "no label line \":Label3374\""}};
       }},
      {"LabelInOtherLetterCase",
       [](Lines& s) -> std::vector<Found> {
         // Labels match in any letter case, unlike the end line, which must match exactly.
         at(s, labelAt(s, 4)) = ":LABEL3376";
         return {};
       }},
      {"EndLineMissing",
       [](Lines& s) -> std::vector<Found> {
         const int label = labelAt(s, 9);
         // Mission 9 has the last block of the script. With no later label to run into, the
         // message is the plain one about the search range.
         at(s, endAt(s, 9)) = "Jump @Label3383";
         return {{label + 1, name(9), kEndMissing}};
       }},
      {"MissingEndLineHidesTheRestOfTheBlock",
       [](Lines& s) -> std::vector<Found> {
         const int label = labelAt(s, 9);
         at(s, countLineAt(s, 9)) = "PushD x";
         at(s, endAt(s, 9)) = "Jump @Label3383";
         return {{label + 1, name(9), kEndMissing}};
       }},
      {"EndLineInOtherLetterCase",
       [](Lines& s) -> std::vector<Found> {
         const int label = labelAt(s, 9);
         at(s, endAt(s, 9)) = "jump @label3382";
         return {{label + 1, name(9), kEndMissing}};
       }},
      {"EndLineLastOfTheSearch",
       [](Lines& s) -> std::vector<Found> {
         const int label = labelAt(s, 9);
         const int end = endAt(s, 9);
         // Moves the end line to index label + 10000, the last one searched. With the label at 0
         // and the end line at 40, that takes 9960 fillers.
         insertFillers(s, end, label + 10000 - end);
         return {};
       }},
      {"EndLineJustPastTheSearch",
       [](Lines& s) -> std::vector<Found> {
         const int label = labelAt(s, 9);
         const int end = endAt(s, 9);
         // One filler more than in the case before, so the end line stands at label + 10001 and is
         // no longer seen.
         insertFillers(s, end, label + 10001 - end);
         return {{label + 1, name(9), kEndMissing}};
       }},
      {"StartMarkerMissing",
       [](Lines& s) -> std::vector<Found> {
         at(s, startMarkerAt(s, 1)) = "PushS 7863";
         return {{labelAt(s, 1) + 1, name(1), kStartMissing}};
       }},
      {"StartMarkerOnTenthLineOfTheBlock",
       [](Lines& s) -> std::vector<Found> {
         const int marker = startMarkerAt(s, 1);
         // The label counts as the first line of the block, so the tenth is label + 9. With the
         // label at 0 and the marker at 4, five fillers move the marker to 9.
         insertFillers(s, marker, labelAt(s, 1) + 9 - marker);
         return {};
       }},
      {"StartMarkerOnEleventhLineOfTheBlock",
       [](Lines& s) -> std::vector<Found> {
         const int marker = startMarkerAt(s, 1);
         insertFillers(s, marker, labelAt(s, 1) + 10 - marker);
         return {{labelAt(s, 1) + 1, name(1), kStartMissing}};
       }},
      {"AngleMarkerMissing",
       [](Lines& s) -> std::vector<Found> {
         at(s, angleMarkerAt(s, 5)) = "PushS 7870";
         return {{labelAt(s, 5) + 1, name(5), kAngleMarkerMissing}};
       }},
      {"AngleMarkerInOtherLetterCase",
       [](Lines& s) -> std::vector<Found> {
         at(s, angleMarkerAt(s, 5)) = "pushs 7871";
         return {};
       }},
      {"TurningAngleMissing",
       [](Lines& s) -> std::vector<Found> {
         const int marker = angleMarkerAt(s, 0);
         // Guards the fixture: this angle must be positive, with its value directly above the
         // marker, or the next line would damage something else.
         EXPECT_EQ(at(s, marker - 1), "PushF 5");
         at(s, marker - 1) = "LocalVar";
         // The marker exists here, so the problem is put on the marker's line; a missing marker is
         // put on the label's line instead.
         return {{marker + 1, name(0), kAngleMissing}};
       }},
      {"NegativeTurningAngleMissing",
       [](Lines& s) -> std::vector<Found> {
         const int marker = angleMarkerAt(s, 1);
         EXPECT_EQ(at(s, marker - 1), "NegF");
         at(s, marker - 2) = "LocalVar";
         // Losing the value breaks two rules at once. The "NegF" at index marker - 1, which is
         // line number marker, has nothing to negate, and the marker one line below has no angle.
         return {{marker, name(1), kStrayNegF}, {marker + 1, name(1), kAngleMissing}};
       }},
      {"CountMarkerMissing",
       [](Lines& s) -> std::vector<Found> {
         at(s, countLineAt(s, 6) + 1) = "PushS 7860";
         return {{labelAt(s, 6) + 1, name(6), kCountMarkerMissing}};
       }},
      {"CountMarkerInOtherLetterCase",
       [](Lines& s) -> std::vector<Found> {
         at(s, countLineAt(s, 6) + 1) = "PUSHS 7861";
         return {};
       }},
      {"AllMarkersMissing",
       [](Lines& s) -> std::vector<Found> {
         at(s, startMarkerAt(s, 8)) = "PushS 1";
         at(s, angleMarkerAt(s, 8)) = "PushS 1";
         at(s, countLineAt(s, 8) + 1) = "PushS 1";
         const int label = labelAt(s, 8) + 1;
         // One missing marker does not hide the others. All three share the label's line and come
         // in the order Start, angle, count.
         return {{label, name(8), kStartMissing},
                 {label, name(8), kAngleMarkerMissing},
                 {label, name(8), kCountMarkerMissing}};
       }},
      {"CountLineTooSmall",
       [](Lines& s) -> std::vector<Found> {
         const int count = countLineAt(s, 3);
         at(s, count) = "PushD 3";
         return {{count + 1, name(3), "count line says 3, the block has 4 checkpoint records"}};
       }},
      {"CountLineTooLarge",
       [](Lines& s) -> std::vector<Found> {
         const int count = countLineAt(s, 0);
         // Twenty digits do not fit in a 64-bit integer. The count must still be reported as a
         // mismatch, with its digits shown unchanged and not wrapped or cut.
         at(s, count) = "PushD 99999999999999999999";
         return {{count + 1, name(0),
                  "count line says 99999999999999999999, the block has 1 checkpoint records"}};
       }},
      {"CountLineWithLeadingZeros",
       [](Lines& s) -> std::vector<Found> {
         // The count is compared by value and not as text: 003 equals the three records of this
         // block.
         at(s, countLineAt(s, 2)) = "PushD 003";
         return {};
       }},
      {"RecordNumberSkipsAhead",
       [](Lines& s) -> std::vector<Found> {
         const int number = numberLineAt(s, 4, 1);
         at(s, number) = "PushD 5";
         // Only this record is reported. Record 2 after it is still accepted, so the expected
         // number follows from a record's position and not from the number before it.
         return {{number + 1, name(4), "record number 5 where 1 was expected"}};
       }},
      {"RecordNumberRepeated",
       [](Lines& s) -> std::vector<Found> {
         const int number = numberLineAt(s, 4, 1);
         at(s, number) = "PushD 0";
         return {{number + 1, name(4), "record number 0 where 1 was expected"}};
       }},
      {"RecordNumberThreeOutOfPlace",
       [](Lines& s) -> std::vector<Found> {
         const int number = numberLineAt(s, 4, 2);
         // Puts three "PushD 3" lines in a row, with the middle one as the number. It must still
         // be read as a record number, here a wrong one.
         at(s, number) = "PushD 3";
         return {{number + 1, name(4), "record number 3 where 2 was expected"}};
       }},
      {"RecordNumberNotWhole",
       [](Lines& s) -> std::vector<Found> {
         const int number = numberLineAt(s, 4, 1);
         at(s, number) = "PushD 1,5";
         // Still a record: the count stays right.
         return {{number + 1, name(4), "record number \"1,5\" is not a whole number"}};
       }},
      {"RecordTailBroken",
       [](Lines& s) -> std::vector<Found> {
         const int number = numberLineAt(s, 4, 2);
         // Confirms the offset within the record before the line is overwritten, so a changed
         // fixture fails here and not with a puzzling result.
         EXPECT_EQ(at(s, number + 4), "ArrayRef");
         at(s, number + 4) = "ArrayRefs";
         // Records after the first have no "NegF": the record starts four lines up.
         return {{number - 3, name(4), layoutBroken(2)}};
       }},
      {"FirstRecordTailBroken",
       [](Lines& s) -> std::vector<Found> {
         // Above this line stand X, "NegF", Y, Z and "PushD 3", so the record starts at index
         // number - 5, which is line number - 4.
         const int number = numberLineAt(s, 4, 0);
         EXPECT_EQ(at(s, number + 5), "ArrayImplode");
         at(s, number + 5) = "Array Implode";
         // The first record's X is negative: its "NegF" makes the record a line longer.
         return {{number - 4, name(4), layoutBroken(0)}};
       }},
      {"RecordValueLineMissing",
       [](Lines& s) -> std::vector<Found> {
         const int number = numberLineAt(s, 4, 2);
         // Removes Y, which moves the number line up to index number - 1, or line number. With
         // only two values the start of the record is unclear, so the problem is put on its number
         // line.
         s.erase(s.begin() + (number - 3));
         return {{number, name(4), layoutBroken(2)}};
       }},
      {"RecordWithFourValueLines",
       [](Lines& s) -> std::vector<Found> {
         const int number = numberLineAt(s, 4, 2);
         // Adds a fourth value in front of X. The number line moves down to index number + 1, so
         // it is reported as line number + 2.
         s.insert(s.begin() + (number - 4), "PushF 7");
         return {{number + 2, name(4), layoutBroken(2)}};
       }},
      {"RecordSecondNegFMissingItsValue",
       [](Lines& s) -> std::vector<Found> {
         const int number = numberLineAt(s, 4, 0);
         // X, NegF, Y, Z, "PushD 3": Y turns into a second "NegF".
         at(s, number - 3) = "NegF";
         // The stray "NegF" is at index number - 3, hence line number - 2. Too few values are left
         // for the record, so the layout problem is put on the number line.
         return {{number - 2, name(4), kStrayNegF}, {number + 1, name(4), layoutBroken(0)}};
       }},
      {"NegFAfterNegF",
       [](Lines& s) -> std::vector<Found> {
         const int label = labelAt(s, 2);
         EXPECT_EQ(at(s, label + 4), "NegF");
         // The first "NegF" belongs to the value above it. The second, at index label + 5, follows
         // a "NegF" and not a value, so only that one is reported.
         s.insert(s.begin() + label + 5, "NegF");
         return {{label + 6, name(2), kStrayNegF}};
       }},
      {"TagWordOnStartX",
       [](Lines& s) -> std::vector<Found> {
         const int x = labelAt(s, 8) + 1;
         at(s, x) = "PushF_x 8";
         return {{x + 1, name(8), "tag word \"PushF_x\" left in the file"}};
       }},
      {"TagWordNamedIsTheLeftmost",
       [](Lines& s) -> std::vector<Found> {
         const int y = labelAt(s, 8) + 2;
         // The tags are deliberately not in x, y order: the one named is the first in the line,
         // not the first of some fixed list, and the line gives one problem only.
         at(s, y) = "LocalVar PushF_y PushF_x PushF_rotate";
         return {{y + 1, name(8), "tag word \"PushF_y\" left in the file"}};
       }},
      {"TagWordOnTurningAngle",
       [](Lines& s) -> std::vector<Found> {
         const int marker = angleMarkerAt(s, 8);
         at(s, marker - 1) = "PushF_rotate 85";
         // The tagged line is no longer a value line, so the marker below it lacks its angle as
         // well.
         return {{marker, name(8), "tag word \"PushF_rotate\" left in the file"},
                 {marker + 1, name(8), kAngleMissing}};
       }},
      {"CountSectionValueNotANumber",
       [](Lines& s) -> std::vector<Found> {
         // This value belongs neither to the Start nor to a record, which shows that value lines
         // elsewhere in the block are checked too.
         const int hundred = indexOf(s, "PushF 100", labelAt(s, 7));
         at(s, hundred) = "PushF 1OO";
         return {{hundred + 1, name(7), "value \"1OO\" is not a number"}};
       }},
  };

  // Count lines that are not "PushD" and a number.
  for (const std::string count :
       {"PushD x", "PushD", "PushD ", "PushD -3", "PushD +3", "PushD 3 ", "PushD  3", "PushF 3"}) {
    // The texts hold characters a test name may not have, so the name uses the current size of the
    // list, which is different for every case added. The lambda copies `count` because it runs
    // long after the loop has ended. Together the texts demand "PushD", exactly one space and
    // digits alone, with no sign and no trailing space.
    cases.push_back(
        {"CountLine_" + std::to_string(cases.size()), [count](Lines& s) -> std::vector<Found> {
           const int line = countLineAt(s, 2);
           at(s, line) = count;
           return {
               {line + 1, name(2), "count line \"" + count + "\" is not \"PushD\" and a number"}};
         }});
  }

  // Start Y of mission 7 replaced by each line; an empty message: the line is fine.
  const std::vector<std::pair<std::string, std::string>> values = {
      {"PushF 12", ""},
      {"PushF 12,5", ""},
      {"PushF 12.5", ""},
      {"PushF -3", ""},
      {"PushF -0,25", ""},
      {"PushF 007", ""},
      {"PushF abc", "value \"abc\" is not a number"},
      {"PushF ", "empty value"},
      {"PushF", "empty value"},
      {"PushF 1,", "value \"1,\" is not a number"},
      {"PushF ,5", "value \",5\" is not a number"},
      {"PushF 1,2,3", "value \"1,2,3\" is not a number"},
      {"PushF 1.2,3", "value \"1.2,3\" is not a number"},
      {"PushF 1e5", "value \"1e5\" is not a number"},
      {"PushF  1", "value \" 1\" is not a number"},
      {"PushF 1 ", "value \"1 \" is not a number"},
      {"PushF -", "value \"-\" is not a number"},
      {"PushF --1", "value \"--1\" is not a number"},
      {"PushF +1", "value \"+1\" is not a number"},
      {"PushF -,5", "value \"-,5\" is not a number"},
  };
  // The accepted values are an optional minus, digits, and at most one comma or point with digits
  // on both sides of it. So "-0,25" passes, while "1,", ",5" and "1.2,3" do not. Nothing after the
  // first space is trimmed, so " 1" fails.
  for (const auto& [line, message] : values) {
    cases.push_back(
        {"Value_" + std::to_string(cases.size()), [line, message](Lines& s) -> std::vector<Found> {
           const int y = labelAt(s, 7) + 2;
           at(s, y) = line;
           // Must be tested before the return below, or an accepted value would be expected to
           // give a problem with an empty message.
           if (message.empty()) return {};
           return {{y + 1, name(7), message}};
         }});
  }
  return cases;
}

// Adds nothing of its own; TEST_P needs a fixture class that fixes the parameter type.
class ScriptCheckDamage : public testing::TestWithParam<Damage> {};

TEST_P(ScriptCheckDamage, ReportsExactlyTheDamage) {
  Lines script = test::tenMissionScript();
  // Has to run before the check, since it damages `script` in place as well as returning what to
  // expect.
  const std::vector<Found> expected = GetParam().apply(script);
  EXPECT_EQ(check(script), expected);
}

INSTANTIATE_TEST_SUITE_P(ScriptCheck, ScriptCheckDamage, testing::ValuesIn(damages()),
                         [](const testing::TestParamInfo<Damage>& info) {
                           // GoogleTest would otherwise number the cases; with the name, a failing
                           // one can be picked out and run by itself.
                           return info.param.name;
                         });

// Ten clean blocks, mission 9 first and mission 0 last, so that file order
// and mission order differ.
Lines reversedScript() {
  Lines lines;
  // The label number goes down with k while the blocks are appended, so mission 9's block comes
  // first.
  for (int k = 9; k >= 0; --k) {
    const auto block =
        test::missionBlock(kFirstLabelNumber + k, {"1", "2", "3"}, "4", test::numberedRecords(3));
    lines.insert(lines.end(), block.begin(), block.end());
  }
  return lines;
}

TEST(ScriptCheck, ProblemsComeByMissionThenByLine) {
  Lines s = reversedScript();
  // The blocks are built here and not taken from the usual script, so they need their own proof
  // that they are clean.
  ASSERT_EQ(check(s), std::vector<Found>{});
  // Mission 0, last in the file: damages whose checks report out of line order.
  const int label0 = labelAt(s, 0);
  // Taken before any edit: the lookup of record 1 just below searches for a number line that is
  // about to be overwritten.
  const int count0 = countLineAt(s, 0);
  const int number0 = numberLineAt(s, 0, 1);
  at(s, count0) = "PushD 2";
  at(s, number0) = "PushD 2";
  at(s, label0 + 1) = "PushF_x 1";
  at(s, startMarkerAt(s, 0)) = "PushS 1";
  // Mission 9, first in the file.
  const int number9 = numberLineAt(s, 9, 2);
  at(s, number9) = "PushD 9";

  // Mission 0 comes first although its lines stand last in the file. Within it the lines ascend,
  // with the missing Start marker on the label's line and the count line after the records.
  const std::vector<Found> expected = {
      {label0 + 1, name(0), kStartMissing},
      {label0 + 2, name(0), "tag word \"PushF_x\" left in the file"},
      {number0 + 1, name(0), "record number 2 where 1 was expected"},
      {count0 + 1, name(0), "count line says 2, the block has 3 checkpoint records"},
      {number9 + 1, name(9), "record number 9 where 2 was expected"},
  };
  EXPECT_EQ(check(s), expected);
}

// Mission 0's block, with lines after it, placed last in a file whose other
// nine blocks are clean; lines are counted from the block's label line.
struct OddBlock {
  std::string name;
  Lines block;
  // Lines after the block's end line, placed there to tempt a check that reads too far.
  Lines after;
  std::vector<std::pair<int, std::string>> expected;  // 1-based line within the block
};

std::vector<OddBlock> oddBlocks() {
  return {
      {"LabelAndEndOnly",
       {":Label3372", "Jump @Label3382"},
       {},
       {{1, kStartMissing}, {1, kAngleMarkerMissing}, {1, kCountMarkerMissing}}},
      {"LabelLastLineOfTheFile", {":Label3372"}, {}, {{1, kEndMissing}}},
      {"MarkersRightAfterTheLabel",
       {":Label3372", "NegF", "PushS 7871", "PushS 7861", "Jump @Label3382"},
       {},
       {{1, kStartMissing},
        {2, kStrayNegF},
        {3, kAngleMissing},
        {3, "count line \"PushS 7871\" is not \"PushD\" and a number"}}},
      {"CountMarkerRightAfterTheLabel",
       {":Label3372", "PushS 7861", "PushS 7862", "PushF 1", "PushS 7871", "Jump @Label3382"},
       {},
       {{1, "count line \":Label3372\" is not \"PushD\" and a number"}}},
      {"NumberLineNextToTheEndLine",
       {":Label3372", "PushS 7862", "PushF 1", "PushS 7871", "PushD 1", "PushS 7861", "PushD 3",
        "PushD 0", "PushD 3", "Jump @Label3382"},
       {},
       {{8, layoutBroken(0)}}},
      {"RecordRightAfterTheLabel",
       {":Label3372", "PushD 3", "PushD 0", "PushD 3", "PushS 5887", "LocalVar", "ArrayRef",
        "ArrayImplode", "Jump @Label3382"},
       {},
       {{1, kStartMissing},
        {1, kAngleMarkerMissing},
        {1, kCountMarkerMissing},
        {3, layoutBroken(0)}}},
      {"RecordTailCutByTheEndLine",
       {":Label3372", "PushS 7862", "PushF 1", "PushS 7871", "PushD 1", "PushS 7861", "PushF 1",
        "PushF 2", "PushF 3", "PushD 3", "PushD 0", "PushD 3", "PushS 5887", "Jump @Label3382"},
       {"LocalVar", "ArrayRef", "ArrayImplode"},
       {{7, layoutBroken(0)}}},
      {"PushD3PairBeforeTheEndLine",
       {":Label3372", "PushS 7862", "PushF 1", "PushS 7871", "PushD 0", "PushS 7861", "PushD 3",
        "PushD 3", "Jump @Label3382"},
       {"PushD 3"},
       {}},
      {"MarkersOnlyAfterTheEndLine",
       {":Label3372", "PushS 7862", "Jump @Label3382"},
       {"PushF 5", "PushS 7871", "PushD 0", "PushS 7861"},
       {{1, kAngleMarkerMissing}, {1, kCountMarkerMissing}}},
      {"BarePushFLines",
       {":Label3372", "PushF", "NegF", "PushS 7862", "PushF", "PushS 7871", "PushD 0", "PushS 7861",
        "Jump @Label3382"},
       {},
       {{2, "empty value"}, {5, "empty value"}}},
  };
}

void PrintTo(const OddBlock& odd, std::ostream* out) {
  *out << odd.name;
}

class ScriptCheckOddBlock : public testing::TestWithParam<OddBlock> {};

TEST_P(ScriptCheckOddBlock, ReportsWithoutReadingOutsideTheBlock) {
  const OddBlock& odd = GetParam();
  Lines s;
  // Mission 0 is left out here and appended below, so its block has another block directly above
  // it and the end of the file below.
  for (int k = 1; k < 10; ++k) {
    const auto block =
        test::missionBlock(kFirstLabelNumber + k, {"1", "2", "3"}, "4", test::numberedRecords(2));
    s.insert(s.end(), block.begin(), block.end());
  }
  const int offset = static_cast<int>(s.size());
  s.insert(s.end(), odd.block.begin(), odd.block.end());
  s.insert(s.end(), odd.after.begin(), odd.after.end());

  std::vector<Found> expected;
  for (const auto& [line, message] : odd.expected)
    expected.push_back({offset + line, name(0), message});
  std::vector<Found> found;
  // Turns an exception into a failure of this one case; `found` is declared outside so that it can
  // be compared afterwards.
  ASSERT_NO_THROW(found = check(s));
  EXPECT_EQ(found, expected);
}

INSTANTIATE_TEST_SUITE_P(ScriptCheck, ScriptCheckOddBlock, testing::ValuesIn(oddBlocks()),
                         [](const testing::TestParamInfo<OddBlock>& info) {
                           return info.param.name;
                         });

TEST(ScriptCheck, AnyLineRemovedFromABlockNeverThrowsNorTouchesOtherMissions) {
  const Lines clean = test::tenMissionScript();
  const int label = labelAt(clean, 0);
  const int end = endAt(clean, 0);
  // Takes in the label and the end line too. Without its end line the block runs into mission 1's,
  // and even then mission 1 must have no problems.
  for (int i = label; i <= end; ++i) {
    SCOPED_TRACE("line " + std::to_string(i) + " removed");
    // Starts from the clean script each time, so that just one line is missing and the indexes
    // taken from `clean` stay valid.
    Lines s = clean;
    s.erase(s.begin() + i);
    std::vector<Found> found;
    ASSERT_NO_THROW(found = check(s));
    for (int k = 1; k < 10; ++k) EXPECT_EQ(onlyMission(found, k), std::vector<Found>{});
  }
}

TEST(ScriptCheck, FileCutInsideABlockLacksItsEndLine) {
  const Lines clean = test::tenMissionScript();
  const int label = labelAt(clean, 0);
  const int end = endAt(clean, 0);
  // Stops before the end line, since a file cut after it would hold the whole block. The shortest
  // file ends with the label itself.
  for (int last = label; last < end; ++last) {
    SCOPED_TRACE("file cut after line " + std::to_string(last));
    const Lines s(clean.begin(), clean.begin() + last + 1);
    std::vector<Found> found;
    ASSERT_NO_THROW(found = check(s));
    // Compares mission 0 only, because the cut also removes the labels of later missions. With no
    // label left after the block, the plain message is expected and not the one naming the next
    // label.
    EXPECT_EQ(onlyMission(found, 0), (std::vector<Found>{{label + 1, name(0), kEndMissing}}));
  }
}

}  // namespace
}  // namespace pennaril

namespace pennaril {
namespace {

// A block without its end line runs on into the next block: one message
// names the missing line and the next label, and nothing else is reported.
TEST(ScriptCheck, AMissingEndLineIsOneMessageNamingTheNextLabel) {
  const Lines clean = test::tenMissionScript();
  // Stops at mission 8: mission 9 has no following label to name.
  for (int k = 0; k < 9; ++k) {
    SCOPED_TRACE("mission " + std::to_string(k));
    Lines s = clean;
    // Erased first, so that the indexes below already count in the shortened script.
    s.erase(s.begin() + endAt(clean, k));
    const int label = labelAt(s, k);
    const int next = labelAt(s, k + 1);
    const int runsTo = endAt(s, k + 1);
    // The next label's number is 3372 + k + 1, written as "33" and 73 + k: 3373 for k = 0 and 3381
    // for k = 8. Comparing the whole result shows that the next mission gets no problem of its
    // own.
    EXPECT_EQ(check(s),
              (std::vector<Found>{{label + 1, name(k),
                                   "no end line \"Jump @Label3382\" before the label \":Label33" +
                                       std::to_string(73 + k) + "\" of mission " + name(k + 1) +
                                       " at line " + std::to_string(next + 1) +
                                       "; the block runs on to line " + std::to_string(runsTo + 1) +
                                       " and overlaps that mission's block"}}));
  }
}

// The block's own damage is still found up to the next label.
TEST(ScriptCheck, ABlockThatRunsOnIsCheckedUpToTheNextLabel) {
  Lines s = test::tenMissionScript();
  at(s, countLineAt(s, 2)) = "PushD 7";
  s.erase(s.begin() + endAt(s, 2));
  const std::vector<Found> found = onlyMission(check(s), 2);
  // Guards the access to found[1]. The first problem is the missing end line at the label, which
  // comes before the count line.
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[1], (Found{countLineAt(s, 2) + 1, name(2),
                             "count line says 7, the block has 3 checkpoint records"}));
}

}  // namespace
}  // namespace pennaril

namespace pennaril {
namespace {

// Only the first block with a label is ever edited: a second one, in any
// letter case and wherever it stands, is a problem at its own line.
TEST(ScriptCheck, ASecondBlockWithTheSameLabelIsAProblemAtItsLine) {
  const Lines clean = test::tenMissionScript();
  for (const std::string label : {":Label3373", ":LABEL3373"}) {
    // A fresh copy for each spelling. The expected messages always show ":Label3373", however the
    // second label is written.
    Lines s = clean;
    // A copy of mission 1's block after mission 3's, and another at the end.
    Lines copy(s.begin() + labelAt(clean, 1), s.begin() + endAt(clean, 1) + 1);
    copy.front() = label;
    // Inserted after the end line of the block with index 2, so the first block of mission 1 keeps
    // its place and its indexes from `clean` still hold.
    s.insert(s.begin() + endAt(clean, 2) + 1, copy.begin(), copy.end());
    const int second = endAt(clean, 2) + 1;
    s.insert(s.end(), copy.begin(), copy.end());
    // The last copy ends the file, so its label stands one block length before the end.
    const int third = static_cast<int>(s.size() - copy.size());
    const std::string edited =
        "; only the first, at line " + std::to_string(labelAt(clean, 1) + 1) + ", is edited";
    EXPECT_EQ(check(s),
              (std::vector<Found>{
                  {second + 1, name(1), "a second block with the label \":Label3373\"" + edited},
                  {third + 1, name(1), "a second block with the label \":Label3373\"" + edited}}))
        << label;
  }
}

// A second label before the first block's end: its problems stay in line order.
TEST(ScriptCheck, ASecondLabelInsideTheBlockComesInLineOrder) {
  Lines s = test::tenMissionScript();
  const int label = labelAt(s, 0);
  // Lands at index label + 2, which is line label + 3, above the count line. The count line is
  // looked up again after this insert because it has moved down.
  s.insert(s.begin() + label + 2, ":label3372");
  at(s, countLineAt(s, 0)) = "PushD 9";
  const std::vector<Found> found = check(s);
  // The test needs exactly these two problems and checks only their lines, so the texts are
  // printed here to help when the number is wrong.
  ASSERT_EQ(found.size(), 2u) << testing::PrintToString(found);
  EXPECT_EQ(found[0].line, label + 3);
  EXPECT_EQ(found[1].line, countLineAt(s, 0) + 1);
}

// A file without a mark that looks like UTF-16 gets one problem of the whole
// file first (line 0, no mission), then every label is missing.
TEST(ScriptCheck, AFileThatLooksLikeUtf16WithoutAMarkSaysSoFirst) {
  // Cuts off the two bytes of the UTF-16 byte-order mark, leaving text whose encoding can only be
  // guessed from its bytes.
  const std::string bytes =
      test::fileBytes(TextEncoding::Utf16LE, test::joinLines(test::tenMissionScript())).substr(2);
  LineList file;
  file.loadFromBytes(bytes, "script.txt");
  const std::vector<Found> found = foundIn(checkScript(file));
  // One problem for the file and ten for the labels. Read as single bytes, each letter is followed
  // by a zero byte, so no line equals a label.
  ASSERT_EQ(found.size(), 11u);
  EXPECT_EQ(found[0], (Found{0, "",
                             "The file looks like UTF-16 without a byte-order mark: it is read as "
                             "ANSI text, so add the mark (save it as UTF-16 with a byte-order "
                             "mark) to edit it."}));
  EXPECT_EQ(found[1], (Found{0, name(0), "no label line \":Label3372\""}));
}

}  // namespace
}  // namespace pennaril

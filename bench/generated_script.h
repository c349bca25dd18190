// A large script file for the benchmarks: ten mission blocks of 900
// checkpoints each among other script lines, about a million lines in all.
#pragma once

#include <cstdio>
#include <string>

#include "editor/user_interface.h"
#include "script/script_layout.h"
#include "text/line_list.h"

namespace pennaril::bench {

inline constexpr int kCheckpointsPerMission = 900;
inline constexpr int kFillerLinesPerGap = 82000;

inline void addFiller(LineList& lines, int count, int seed) {
  static const char* const words[] = {"LocalVar", "RefSet", "ArrayRef", "Return", "NegF"};
  for (int i = 0; i < count; ++i) {
    switch (i % 4) {
      case 0:
        // Each seed owns 100,000 label numbers, so labels stay unique between gaps while count is
        // at most 100,000: seed 1 starts at 104000.
        lines.add(":Label" + std::to_string(4000 + seed * 100000 + i));
        break;
      case 1:
        // The product must fit an int, which holds for i up to about 271,000.
        lines.add("PushS " + std::to_string((i * 7919 + seed) % 10000));
        break;
      case 2:
        lines.add("PushF " + std::to_string(i % 2000) + "," + std::to_string(i % 100));
        break;
      default:
        // i is 3, 7, 11, 15, 19 and so on here, so i % 5 runs 3, 2, 1, 0, 4 and every word gets
        // used.
        lines.add(words[i % 5]);
        break;
    }
  }
}

// A mission block as the game lays it out, with `checkpoints` records.
inline void addMissionBlock(LineList& lines, int mission, int checkpoints) {
  // The label is the one line that depends on mission. A block has 14 lines before its records, 11
  // for each record and 13 after: 9,927 lines for 900 checkpoints.
  lines.add(missionLabel(mission));
  lines.add("PushF 1520,5");
  lines.add("NegF");
  lines.add("PushF 12");
  lines.add("PushF 880,25");
  for (const char* line : {"PushD 3", "PushS 7862", "LocalVar", "ArrayImplode", "PushF 90", "NegF",
                           "PushS 7871", "LocalVar", "RefSet"}) {
    lines.add(line);
  }
  for (int n = 0; n < checkpoints; ++n) {
    // Record 52 starts "PushF 156,75", "NegF", "PushF 2", "PushF 104,5"; the decimal separator is
    // a comma.
    lines.add("PushF " + std::to_string(n * 3) + ",75");
    lines.add("NegF");
    lines.add("PushF " + std::to_string(n % 50));
    lines.add("PushF " + std::to_string(n * 2) + ",5");
    lines.add("PushD 3");
    lines.add("PushD " + std::to_string(n));
    for (const char* line : {"PushD 3", "PushS 5887", "LocalVar", "ArrayRef", "ArrayImplode"}) {
      lines.add(line);
    }
  }
  lines.add("PushD " + std::to_string(checkpoints));
  for (const char* line :
       {"PushS 7861", "LocalVar", "RefSet", "PushF 100", "PushS 7872", "LocalVar", "RefSet",
        "PushF 1", "PushS 7873", "LocalVar", "RefSet", "Jump @Label3382"}) {
    lines.add(line);
  }
}

// Filler stands before, between and after the ten blocks, so there are 11 gaps: 902,000 filler
// lines and 99,270 block lines, 1,001,270 together. The output is the same on every call.
inline LineList generatedScript() {
  LineList lines;
  addFiller(lines, kFillerLinesPerGap, 0);
  for (int mission = 0; mission < 10; ++mission) {
    addMissionBlock(lines, mission, kCheckpointsPerMission);
    addFiller(lines, kFillerLinesPerGap, mission + 1);
  }
  return lines;
}

// A user who is never asked anything in the benchmarks.
class NoUser : public UserInterface {
 public:
  MessageAnswer showMessage(const std::string&, const std::string&, MessageIcon,
                            MessageButtons) override {
    // Answers at once, so that no benchmark waits on a dialog; the file choosers below return no
    // file in the same way.
    return MessageAnswer::Ok;
  }
  std::optional<std::string> chooseFileToOpen(const FileDialogModel&) override {
    return std::nullopt;
  }
  std::optional<std::string> chooseFileToSave(const FileDialogModel&) override {
    return std::nullopt;
  }
  void beep() override {}
  void setBusyCursor(bool) override {}
  void openWebPage(const std::string&) override {}
};

// Writes the generated script in `encoding` to `path`.
inline void writeGeneratedScript(const std::string& path, TextEncoding encoding) {
  // script_bench.cpp calls this only when its temporary file does not exist yet, so after a change
  // to the generator the old file must be deleted for the change to show there.
  generatedScript().saveToFile(path, encoding);
}

}  // namespace pennaril::bench

// Checking a script file: every problem found in the ten mission blocks.
#pragma once

#include <string>
#include <vector>

#include "text/line_list.h"

namespace pennaril {

struct ScriptProblem {
  int line;             // 1-based line of the file the problem stands on; 0 for the whole file
  std::string mission;  // the mission's name, as the mission box shows it
  std::string message;
};

// The problems of all ten mission blocks of `file`, ordered by mission, then by line.
std::vector<ScriptProblem> checkScript(const LineList& file);

}  // namespace pennaril

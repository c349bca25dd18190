// Errors for lines a mission block must hold but does not: they stop a
// command where reading the missing line would, and name the line and the
// mission, so that the user knows what to look for in the script.
#pragma once

#include <string>
#include <string_view>

#include "text/errors.h"

namespace pennaril {

// The name of the mission labelled `label`, or the label itself when it is
// none of the ten.
std::string missionNameOfLabel(std::string_view label);

// The file has no label line for the mission. `looksLikeUtf16` adds that the
// file looks like UTF-16 without a byte-order mark, which is why no label is found.
MissingLineError missingLabelLine(std::string_view label, bool looksLikeUtf16 = false);

// What is said of a file that has no byte-order mark but looks like UTF-16.
std::string utf16WithoutMarkNotice();

// The words of a missing end line whose block runs on into the next
// mission's block: "before the label ":Label3374" of mission Getting Wood at line 120".
std::string beforeNextLabel(int nextMission, long long nextIndex);

// The block's own end line is missing: the end line found lies past the
// label line of another mission, at `nextIndex`.
BlockCutOutError blockRunsIntoNext(std::string_view label, int nextMission, long long nextIndex);

// The file ends before the mission's end line; `index` is the line read past the end.
MissingLineError missingEndLine(std::string_view label, long long index);

// The block has no line `line`, the `what` of the block ("angle marker").
MissingLineError missingBlockLine(std::string_view label, std::string_view what,
                                  std::string_view line, long long index);

// The block ends before the lines the Start marker is looked for in.
MissingLineError blockTooShort(std::string_view label, int lineCount);

}  // namespace pennaril

/*
 * Returns an empty problem list whatever lines it is given.
 */
#include "script_check.h"

namespace pennaril {

std::vector<ScriptProblem> checkScript(const LineList&) { return {}; }

}  // namespace pennaril

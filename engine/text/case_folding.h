// Letter case without regard to any locale: the simple case folding of
// Unicode, from a table built into the program, so that a comparison gives
// the same answer on every system and in every locale.
#pragma once

namespace pennaril {

// The code point that `c` folds to; `c` itself when it has no other case.
char32_t foldCase(char32_t c);

}  // namespace pennaril

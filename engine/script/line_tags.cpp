/*
 * Puts "PushF" back in place of the tag words, in the block itself, in a copy, or line by line for
 * a comparison. Both the replacing and the comparing ask mayHoldTag first, so a line without a tag
 * is not rebuilt.
 */
#include "script/line_tags.h"

#include "text/text_compare.h"
#include "text/unicode.h"

namespace pennaril {

namespace {

// Most lines hold no tag, and hardly any an underscore.
bool mayHoldTag(std::string_view line) {
  return holdsByte(line, '_') && contains(line, "PushF_");
}

std::string untagged(std::string_view line) {
  std::string result(line);
  for (std::string_view tag : kAllTags) result = replaceAll(result, tag, "PushF");
  return result;
}

}  // namespace

void untagAll(LineList& block) {
  for (int i = 0; i < block.count(); ++i) {
    if (mayHoldTag(block[i])) block.put(i, untagged(block[i]));
  }
}

bool sameWithoutTags(const LineList& block, const LineList& untaggedLines) {
  if (block.count() != untaggedLines.count()) return false;
  for (int i = 0; i < block.count(); ++i) {
    const std::string_view line = block[i];
    // Only the first block's lines are untagged here; a tag in the second counts as a difference.
    if (mayHoldTag(line) ? untagged(line) != untaggedLines[i] : line != untaggedLines[i]) {
      return false;
    }
  }
  return true;
}

LineList withoutTags(const LineList& block) {
  LineList copy = block;
  untagAll(copy);
  return copy;
}

}  // namespace pennaril

#include "script/line_tags.h"

#include "text/text_compare.h"
#include "text/unicode.h"

namespace pennaril {

void untagAll(LineList& block) {
  for (int i = 0; i < block.count(); ++i) {
    // Most lines hold no tag, and hardly any an underscore.
    if (!holdsByte(block[i], '_') || !contains(block[i], "PushF_")) continue;
    std::string line(block[i]);
    for (std::string_view tag : kAllTags) line = replaceAll(line, tag, "PushF");
    block.put(i, line);
  }
}

LineList withoutTags(const LineList& block) {
  LineList copy = block;
  untagAll(copy);
  return copy;
}

}  // namespace pennaril

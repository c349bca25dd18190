#include "line_tags.h"

#include "text_compare.h"

namespace pennaril {

void untagAll(LineList& block) {
  for (int i = 0; i < block.count(); ++i) {
    if (!contains(block[i], "PushF_")) continue;  // most lines hold no tag
    std::string line(block[i]);
    for (std::string_view tag : kAllTags) line = replaceAll(line, tag, "PushF");
    block.put(i, line);
  }
}

}  // namespace pennaril

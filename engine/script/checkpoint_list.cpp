/*
 * Tells a checkpoint's number line from other lines by its own text and both neighbours.
 */
#include "script/checkpoint_list.h"

#include "script/script_layout.h"
#include "text/text_compare.h"

namespace pennaril {

bool isNumberLine(const LineList& block, int index) {
  return contains(block[index], kNumberMark) && block[index - 1] == kNumberNeighbour &&
         block[index + 1] == kNumberNeighbour;
}

}  // namespace pennaril

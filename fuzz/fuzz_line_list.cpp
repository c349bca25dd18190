// The line list against a plain vector of strings: every change, made or
// refused, leaves the same lines in both.
#include <cstdint>

#include "fuzz_support.h"
#include "text/errors.h"
#include "text/text_compare.h"

using namespace pennaril;
using namespace pennaril::fuzz;

namespace {

using Model = std::vector<std::string>;

// Lines cut at each CR LF, lone CR or lone LF; a break at the very end starts no line.
Model splitLines(std::string_view text) {
  Model lines;
  std::string line;
  bool open = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' || text[i] == '\n') {
      // The LF after a CR is skipped here, so "a\r\nb" gives "a" and "b" with no empty line
      // between them.
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      lines.push_back(line);
      line.clear();
      open = false;
    } else {
      line.push_back(text[i]);
      open = true;
    }
  }
  // Text after the last break is a line of its own: "a\n" gives one line, "a\nb" two, and "\n\n"
  // two empty ones.
  if (open) lines.push_back(line);
  return lines;
}

bool inside(int index, std::size_t size) {
  return index >= 0 && static_cast<std::size_t>(index) < size;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Input input(data, size);
  LineList list;
  Model model;
  for (int step = 0; step < 200 && !input.empty(); ++step) {
    const unsigned operation = input.choice(9);
    // Reaches past both ends on purpose: with 2 lines in the model the index runs from -1 to 3.
    const int index = static_cast<int>(input.choice(static_cast<unsigned>(model.size()) + 3)) - 1;
    // From index - 1 to index + 2, so a range that ends before it starts is tried too.
    const int last = index + static_cast<int>(input.choice(4)) - 1;
    const std::string line = input.text(40);
    bool refused = false;
    // Each change goes to the list first. A throw then skips the model's change, and the model's
    // unchecked iterator arithmetic only runs on an index the list has accepted.
    try {
      switch (operation) {
        case 0:
          list.add(line);
          model.push_back(line);
          break;
        case 1:
          list.insert(index, line);
          model.insert(model.begin() + index, line);
          break;
        case 2:
          list.put(index, line);
          model.at(static_cast<std::size_t>(index)) = line;
          break;
        case 3:
          list.remove(index);
          model.erase(model.begin() + index);
          break;
        case 4: {
          LineList source;
          source.setText(line);
          list.replaceLines(index, last, source);
          const Model lines = splitLines(line);
          // `last` is inclusive, hence the + 1: index 1 and last 2 take out two lines before the
          // new ones go in at 1.
          model.erase(model.begin() + index, model.begin() + last + 1);
          model.insert(model.begin() + index, lines.begin(), lines.end());
          break;
        }
        case 5:
          list.setText(line);
          model = splitLines(line);
          break;
        case 6: {
          const int found = list.find(line);
          int expected = -1;
          // Stops at the first match, so find must give the lowest index, or -1 for none.
          for (std::size_t i = 0; i < model.size() && expected < 0; ++i) {
            if (sameTextIgnoringCase(model[i], line)) expected = static_cast<int>(i);
          }
          require(found == expected, "find gave another line");
          break;
        }
        case 7: {
          std::string joined;
          // The last line gets its CR LF too, and an empty list gives an empty text.
          for (const auto& each : model) joined += each + "\r\n";
          require(list.text() == joined, "the text is not the lines joined");
          break;
        }
        default:
          list.clear();
          model.clear();
      }
    } catch (const ListIndexError&) {
      refused = true;
    }
    if (refused) {
      // Only an index outside the list is refused, and then nothing changed.
      bool outside = !inside(index, model.size());
      // Inserting at the size itself appends, so only a larger index may be refused.
      if (operation == 1) outside = index < 0 || index > static_cast<int>(model.size());
      if (operation == 4) outside = outside || !inside(last, model.size()) || last < index;
      require(outside, "a change inside the list was refused");
    }
    // Compared after refused steps as well, which shows a change left half made.
    require(linesOf(list) == model,
            "the list and the model differ after operation " + std::to_string(operation));
  }
  return 0;
}

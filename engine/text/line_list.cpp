/*
 * Keeps a list of lines as spans (offset, length, ASCII flag) into one shared buffer, text_. New
 * text is appended at the end, and replaced or removed lines leave dead bytes behind, counted in
 * garbage_ until compact() drops them. Whole texts arrive through LineSplitter, which copies the
 * lines without their breaks, or through indexLinesInPlace, which lays spans over bytes already in
 * the buffer. Since the buffer may move when it grows, a view of a line holds only until the next
 * change.
 */
#include "text/line_list.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <stdexcept>

#include "text/errors.h"
#include "text/raw_lines.h"
#include "text/text_compare.h"
#include "text/unicode.h"

namespace pennaril {

namespace {

// Offsets are stored in 32 bits, so the buffer must not grow past what they can address.
constexpr std::size_t kMaxTextBytes = UINT32_MAX;

bool pointsInto(std::string_view part, std::string_view buffer) {
  const char* begin = buffer.data();
  return !part.empty() && part.data() >= begin && part.data() < begin + buffer.size();
}

[[noreturn]] void throwTooLarge() {
  throw std::length_error("the text is too large for the editor to hold");
}

}  // namespace

void LineList::throwIndexError(int index) {
  throw ListIndexError(index);
}

LineList::Span LineList::makeSpan(std::size_t offset, std::string_view line, bool ascii) {
  if (line.size() > INT32_MAX) throwTooLarge();
  Span span{};
  span.offset = static_cast<std::uint32_t>(offset);
  span.length = static_cast<std::uint32_t>(line.size());
  span.ascii = ascii ? 1 : 0;
  return span;
}

LineList::Span LineList::store(std::string_view line) {
  if (pointsInto(line, std::string_view(text_))) {
    // The line is a view of this list's own buffer, which may move below.
    const std::string copy(line);
    return store(copy);
  }
  // Compacts only when the append would outgrow the capacity anyway and over half the buffer is
  // dead. With 100 bytes full and 60 dead, a line of 10 leads to 40 live bytes being packed first.
  if (text_.size() + line.size() > text_.capacity() && garbage_ > text_.size() / 2) compact();
  if (text_.size() + line.size() > kMaxTextBytes) throwTooLarge();
  const Span span = makeSpan(text_.size(), line, allAscii(line));
  text_.append(line);
  return span;
}

// Copies the live lines in list order and rewrites their offsets. A span not yet in spans_ is not
// seen, so its bytes would be lost and its offset would go stale.
void LineList::compact() {
  Text packed;
  packed.reserve(text_.size() - garbage_);
  for (Span& span : spans_) {
    const auto offset = static_cast<std::uint32_t>(packed.size());
    packed.append(text_.data() + span.offset, span.length);
    span.offset = offset;
  }
  text_.swap(packed);
  garbage_ = 0;
}

void LineList::put(int index, std::string_view line) {
  checkIndex(index, count());
  // Stored before the old line is counted as dead, because store() may compact and the old span is
  // still in the list then. If storing throws, the old line stays.
  const Span span = store(line);
  auto& slot = spans_[static_cast<std::size_t>(index)];
  garbage_ += slot.length;
  slot = span;
}

void LineList::remove(int index) {
  checkIndex(index, count());
  garbage_ += spans_[static_cast<std::size_t>(index)].length;
  spans_.erase(spans_.begin() + index);
}

void LineList::insert(int index, std::string_view line) {
  // One more than the count is allowed, so that a line can go in after the last.
  checkIndex(index, count() + 1);
  if (count() == INT_MAX) throwTooLarge();
  const Span span = store(line);
  spans_.insert(spans_.begin() + index, span);
}

void LineList::add(std::string_view line) {
  insert(count(), line);
}

void LineList::replaceLines(int first, int last, const LineList& source) {
  // The spans of the source are read while this list changes, so a list put into itself is copied
  // first.
  if (&source == this) {
    const LineList copy = source;
    replaceLines(first, last, copy);
    return;
  }
  checkIndex(first, count());
  checkIndex(last, count());
  if (last < first) throwIndexError(last);
  if (static_cast<long long>(count()) - (last - first + 1) + source.count() > INT_MAX) {
    throwTooLarge();
  }
  // Room for all new text at once, so that storing it never moves the old.
  std::size_t bytes = 0;
  for (const Span& span : source.spans_) bytes += span.length;
  // Compaction has to happen before the first store(). With the room reserved below, store() finds
  // enough capacity and does not compact, which would miss the spans waiting in `stored`.
  if (garbage_ > text_.size() / 2) compact();
  if (text_.size() + bytes > kMaxTextBytes) throwTooLarge();
  text_.reserve(text_.size() + bytes);
  std::vector<Span> stored;
  stored.reserve(source.spans_.size());
  for (int i = 0; i < source.count(); ++i) stored.push_back(store(source[i]));
  // The old lines are given up only after all new text is stored, so a failure while storing
  // leaves the list of lines as it was.
  for (int i = first; i <= last; ++i) garbage_ += spans_[static_cast<std::size_t>(i)].length;
  spans_.erase(spans_.begin() + first, spans_.begin() + last + 1);
  spans_.insert(spans_.begin() + first, stored.begin(), stored.end());
}

void LineList::clear() {
  // Give the memory back: the whole script may have been held here.
  Text().swap(text_);
  Spans().swap(spans_);
  garbage_ = 0;
}

int LineList::find(std::string_view line) const {
  // Texts of ASCII alone are equal ignoring case only when their lengths are.
  const bool asciiLine = allAscii(line);
  for (std::size_t i = 0; i < spans_.size(); ++i) {
    const Span span = spans_[i];
    // Beyond ASCII the lengths may differ and the texts still match: the Kelvin sign takes three
    // bytes and folds to the one-byte "k". Such lines go on to the full comparison.
    if (asciiLine && span.ascii && span.length != line.size()) continue;
    if (sameTextIgnoringCase(std::string_view(text_).substr(span.offset, span.length), line)) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

namespace {

// The index of the line holding `name` before its first "=", or -1.
int findName(const LineList& list, std::string_view name) {
  for (int i = 0; i < list.count(); ++i) {
    const std::string_view line = list[i];
    const std::size_t equals = line.find('=');
    // Lines without "=" are passed over, and of several lines with the same name the first one
    // wins.
    if (equals != std::string_view::npos && sameTextIgnoringCase(line.substr(0, equals), name)) {
      return i;
    }
  }
  return -1;
}

}  // namespace

std::string LineList::value(std::string_view name) const {
  const int index = findName(*this, name);
  if (index < 0) return {};
  const std::string_view line = (*this)[index];
  // Cuts at the first "=", so "a=b=c" has the value "b=c".
  return std::string(line.substr(line.find('=') + 1));
}

void LineList::setValue(std::string_view name, std::string_view value) {
  const int index = findName(*this, name);
  // An empty value removes the line, and adds none if the name is not there.
  if (value.empty()) {
    if (index >= 0) remove(index);
    return;
  }
  const std::string line = std::string(name) + "=" + std::string(value);
  if (index >= 0) {
    put(index, line);
  } else {
    add(line);
  }
}

std::string LineList::text() const {
  std::string joined;
  // The exact size: the live bytes plus two for the CR LF that follows each line, the last one
  // included.
  joined.reserve(text_.size() - garbage_ + 2 * spans_.size());
  for (const Span& span : spans_) {
    joined.append(text_.data() + span.offset, span.length).append("\r\n");
  }
  return joined;
}

void LineList::setText(std::string_view text) {
  // clear() frees the buffer, so a text that lies inside it must be copied out first.
  if (pointsInto(text, std::string_view(text_))) {
    const std::string copy(text);
    setText(copy);
    return;
  }
  clear();
  LineSplitter splitter(*this);
  splitter.feed(text);
  splitter.finish();
}

// Expects the loaded bytes in text_ and no spans yet, as it appends to spans_ but sets garbage_
// afresh. The mark at the start and all line breaks count as garbage, because no span covers them.
void LineList::indexLinesInPlace(std::size_t markLength) {
  if (text_.size() > kMaxTextBytes) throwTooLarge();
  const std::string_view all(text_);
  const RawLines raw(all, TextEncoding::Ansi);
  // Room for lines of eight bytes on average; memory that no line takes is
  // never touched. The list grows beyond this if it must.
  spans_.reserve(all.size() / 8 + 16);
  garbage_ = markLength;
  for (std::size_t pos = markLength; pos < all.size();) {
    if (spans_.size() >= INT_MAX) throwTooLarge();
    const std::size_t lineBreak = raw.nextBreak(pos);
    const std::string_view line = all.substr(pos, lineBreak - pos);
    spans_.push_back(makeSpan(pos, line, allAscii(line)));
    // The last line had no break. When the text ends in a break, the loop condition stops instead,
    // and no empty line is added.
    if (lineBreak == all.size()) break;
    const std::size_t next = raw.afterBreak(lineBreak);
    garbage_ += next - lineBreak;
    pos = next;
  }
}

void LineSplitter::reserve(std::size_t textBytes, std::size_t lines) {
  list_.text_.reserve(std::min(textBytes, kMaxTextBytes));
  list_.spans_.reserve(std::min<std::size_t>(lines, INT_MAX));
}

// Takes the text in pieces of any size; an unfinished line and a trailing CR carry over to the
// next call. Passing `ascii` as true promises that the piece is all ASCII, which saves scanning
// its lines.
void LineSplitter::feed(std::string_view text, bool ascii) {
  LineList::Text& buffer = list_.text_;
  // The next CR and the next LF are each searched once and remembered, so
  // that a file with only one kind of break is still read in one pass.
  std::size_t nextLf = 0, nextCr = 0;
  bool lfKnown = false, crKnown = false;
  auto next = [&text](char c, std::size_t& at, bool& known, std::size_t from) {
    // A remembered break is searched again only once it lies behind `from`. If none is left, the
    // position is the end of the text and stays valid for the rest of the call.
    if (!known || at < from) {
      const void* hit = std::memchr(text.data() + from, c, text.size() - from);
      at =
          hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - text.data()) : text.size();
      known = true;
    }
    return at;
  };
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t lineBreak =
        std::min(next('\n', nextLf, lfKnown, pos), next('\r', nextCr, crKnown, pos));
    if (lineBreak > pos) {
      if (buffer.size() + (lineBreak - pos) > kMaxTextBytes) throwTooLarge();
      buffer.append(text.data() + pos, lineBreak - pos);
      lineAscii_ = lineAscii_ && ascii;
      afterCr_ = false;
    }
    if (lineBreak == text.size()) break;
    // Also works across pieces: "a\r" ends the line "a", and the LF that opens the next piece
    // "\nb" is then skipped instead of ending an empty line.
    if (text[lineBreak] == '\n' && afterCr_) {
      afterCr_ = false;  // the LF of a CR LF
    } else {
      endLine();
      afterCr_ = text[lineBreak] == '\r';
    }
    pos = lineBreak + 1;
  }
}

void LineSplitter::endLine() {
  if (list_.spans_.size() >= INT_MAX) throwTooLarge();
  const std::size_t end = list_.text_.size();
  const std::string_view line = std::string_view(list_.text_).substr(lineStart_, end - lineStart_);
  // A false lineAscii_ only means that nothing was promised, so the line is scanned before it is
  // marked.
  list_.spans_.push_back(LineList::makeSpan(lineStart_, line, lineAscii_ || allAscii(line)));
  lineStart_ = end;
  lineAscii_ = true;
}

void LineSplitter::finish() {
  // Needed after the last piece, since a line without a break is still open. Text that ended in a
  // break adds nothing here.
  if (list_.text_.size() > lineStart_) endLine();
  afterCr_ = false;
}

}  // namespace pennaril

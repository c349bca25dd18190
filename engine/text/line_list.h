// The line list: the one container of every text the editor reads or writes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "text/file_stamp.h"
#include "text/large_allocator.h"
#include "text/safe_file.h"
#include "text/text_encoding.h"

namespace pennaril {


// An ordered list of lines indexed from 0. A line index outside the list
// raises ListIndexError. The list also remembers the encoding of the file it
// was last loaded from (the ANSI code page before its first load).
//
// All lines live in one buffer, so that a script of a million lines costs
// little more than its own text. A line read with operator[] stays valid
// until the list is next changed.
class LineList {
 public:
  int count() const { return static_cast<int>(spans_.size()); }
  bool empty() const { return spans_.empty(); }

  std::string_view operator[](int index) const {
    checkIndex(index, count());
    const Span span = spans_[static_cast<std::size_t>(index)];
    return std::string_view(text_).substr(span.offset, span.length);
  }
  void put(int index, std::string_view line);
  void remove(int index);
  // `index` may be count(), which appends.
  void insert(int index, std::string_view line);
  void add(std::string_view line);
  // Removes all lines; the remembered encoding stays.
  void clear();
  // Replaces lines first..last, both included, by all lines of `source`, in
  // their order; the lines around them keep their text and order.
  void replaceLines(int first, int last, const LineList& source);

  // The first line equal to `line` as a whole, letter case ignored; -1 when none.
  int find(std::string_view line) const;
  // The text after the first "=" of the first line whose text before that "="
  // is `name` (letter case ignored); empty when no line has the name.
  std::string value(std::string_view name) const;
  // Replaces that line by name=value, or appends one; an empty value deletes it.
  void setValue(std::string_view name, std::string_view value);

  // Every line followed by CR LF.
  std::string text() const;
  // Cuts `text` into lines at each CR LF, lone CR or lone LF; a break at the
  // very end starts no further line.
  void setText(std::string_view text);

  TextEncoding encoding() const { return encoding_; }
  // Whether the file last loaded had no byte-order mark but looked like UTF-16.
  bool looksLikeUtf16WithoutMark() const { return looksLikeUtf16_; }

  // Reads the file, deciding its encoding by its byte-order mark, and
  // returns the version read. A file that changes while it is
  // read is read again, as readFileInPieces says. On failure (FileOpenError,
  // FileChangedWhileReadError) the list keeps its lines and encoding.
  FileVersion loadFromFile(const std::string& path);
  // Reads the whole bytes of a file that has no path, such as standard
  // input; `name` stands for it in messages (FileOpenError).
  void loadFromBytes(std::string_view bytes, const std::string& name);
  // The bytes saveToFile writes.
  std::string bytes() const;
  // The same in an encoding chosen by the caller; TextCodingError when the
  // encoding cannot hold a character.
  std::string bytes(TextEncoding encoding) const;
  // Writes every line and CR LF in the remembered encoding, with its mark,
  // replacing the file only once the whole text is written (FileCreateError).
  // Returns what writeFileSafely returns: the version written and its warning.
  SavedFile saveToFile(const std::string& path) const;
  // The same, in an encoding chosen by the caller.
  SavedFile saveToFile(const std::string& path, TextEncoding encoding) const;
  // The same, in the remembered encoding, doing what `lockedFolder` says
  // when the file's folder takes no temporary file.
  SavedFile saveToFile(const std::string& path, LockedFolder lockedFolder) const;
  SavedFile saveToFile(const std::string& path, TextEncoding encoding,
                       LockedFolder lockedFolder) const;
  // The same, in the remembered encoding, over the version of the file
  // that `readAs` stamps, as writeFileSafely says.
  SavedFile saveToFile(const std::string& path, const std::optional<FileStamp>& readAs) const;

 private:
  friend class LineSplitter;

  struct Span {
    std::uint32_t offset;
    std::uint32_t length : 31;
    std::uint32_t ascii : 1;  // the line holds ASCII alone
  };
  static Span makeSpan(std::size_t offset, std::string_view line, bool ascii);

  void checkIndex(int index, int limit) const {
    if (index < 0 || index >= limit) throwIndexError(index);
  }
  [[noreturn]] static void throwIndexError(int index);
  // Every line and CR LF in `encoding`, with its mark.
  void writeTo(FileSink& sink, TextEncoding encoding) const;
  Span store(std::string_view line);
  void compact();

  // A whole script's text and lines lie on huge pages where the system has them.
  using Text = std::basic_string<char, std::char_traits<char>, LargeAllocator<char>>;
  using Spans = std::vector<Span, LargeAllocator<Span>>;

  // Fills the list from the bytes of a whole file in text_, read as they
  // are: lines are found in place, and the mark and line breaks left in
  // text_ count as bytes no line uses.
  void indexLinesInPlace(std::size_t markLength);

  Text text_;                // the characters of all lines, one after another
  Spans spans_;              // where each line's characters lie in text_
  std::size_t garbage_ = 0;  // bytes of text_ no line uses any more
  TextEncoding encoding_ = TextEncoding::Ansi;
  bool looksLikeUtf16_ = false;
};

// Cuts text into lines as it arrives, piece by piece, and appends them to a list.
class LineSplitter {
 public:
  explicit LineSplitter(LineList& list) : list_(list), lineStart_(list.text_.size()) {}
  // `ascii` tells that the text is known to hold ASCII alone.
  void feed(std::string_view text, bool ascii = false);
  void finish();
  // Room for the expected size of the whole input, so that the buffers grow once.
  void reserve(std::size_t textBytes, std::size_t lines);
  std::size_t textBytes() const { return list_.text_.size(); }
  std::size_t lines() const { return list_.spans_.size(); }

 private:
  void endLine();

  LineList& list_;
  std::size_t lineStart_;
  bool afterCr_ = false;   // an LF right after a CR belongs to the same break
  bool lineAscii_ = true;  // what was fed of the current line was known to be ASCII
};

}  // namespace pennaril

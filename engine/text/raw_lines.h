// Lines in a file's raw bytes, before any decoding. In the 8-bit encodings a
// line break is a CR or LF byte, in UTF-16 a CR or LF code unit, whatever
// the other bytes hold: lines can be found, counted and given CR LF breaks
// without decoding the text. Scans go eight bytes at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "text/text_encoding.h"

namespace pennaril {

class FileSink;

class RawLines {
 public:
  // `text` is the file's bytes after its byte-order mark; for UTF-16 its
  // length must be even.
  RawLines(std::string_view text, TextEncoding encoding);

  std::string_view text() const { return text_; }
  // Bytes per code unit: 1, or 2 for UTF-16.
  std::size_t unitBytes() const { return unit_; }
  // The code unit at byte offset `at`.
  unsigned unitAt(std::size_t at) const;
  // An ASCII text in this encoding's code units.
  std::string encodeAscii(std::string_view ascii) const;

  // The offset of the first occurrence of `units` (whole code units of this
  // encoding) at or after `from`, on a unit boundary; npos when none.
  std::size_t find(std::string_view units, std::size_t from) const;
  // The offset of the first CR or LF unit in text[from, to); `to` when none.
  std::size_t nextBreak(std::size_t from, std::size_t to) const;
  std::size_t nextBreak(std::size_t from) const { return nextBreak(from, text_.size()); }
  // The offset just after the line break at `at` (a CR LF is one break),
  // the break lying in text[at, to).
  std::size_t afterBreak(std::size_t at, std::size_t to) const;
  std::size_t afterBreak(std::size_t at) const { return afterBreak(at, text_.size()); }
  // Whether every line break in text[from, to) is CR LF and that part is
  // empty or ends with one.
  bool onlyCrLf(std::size_t from, std::size_t to) const;
  // The number of lines in text[from, to), as the line list cuts them.
  std::size_t countLines(std::size_t from, std::size_t to) const;
  // Writes the lines of text[from, to), each followed by CR LF, through a
  // buffer of one file piece.
  void writeWithCrLf(std::size_t from, std::size_t to, FileSink& sink) const;

 private:
  // Eight bytes as lanes of one code unit each.
  struct Lanes {
    int bits;              // bits per lane: 8 or 16
    std::uint64_t high;    // the top bit of every lane
    std::uint64_t low;     // every bit of every lane but its top one
    std::uint64_t cr, lf;  // a CR and an LF unit in every lane, as the bytes hold them
    // The top bit of each lane of `word` that holds exactly `pattern`'s unit.
    std::uint64_t equal(std::uint64_t word, std::uint64_t pattern) const {
      const std::uint64_t x = word ^ pattern;
      return ~(((x & low) + low) | x) & high;
    }
  };
  static Lanes lanesFor(std::size_t unit, bool bigEndian);

  std::string_view text_;
  std::size_t unit_;
  bool bigEndian_;
  Lanes lanes_;
};

}  // namespace pennaril

// One mission block found in the raw bytes of a whole script file, for the
// edits that need only that block. The label line and the end line are
// found without decoding the file, only the block is decoded, and writing
// puts the bytes around the block back as they are (their line breaks made
// CR LF), so that the file comes out byte for byte as loading and saving
// the whole of it would make it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "text/content_digest.h"
#include "text/line_list.h"
#include "text/whole_file.h"

namespace pennaril {

class BlockInFile {
 public:
  // Reads the file at `path` and finds the block labelled `label` in it.
  // Returns nothing in every case left to loading the whole file, which
  // then gives its usual result or message: a file that cannot be read at
  // once, and the cases find() leaves. A file that changes each time it is
  // read raises FileChangedWhileReadError (WholeFile::read).
  static std::optional<BlockInFile> read(const std::string& path, std::string_view label);

  // Finds the block labelled `label` in `bytes`, a whole file with its
  // byte-order mark; the bytes must outlive the result. Returns nothing for
  // a label line or end line not found, another mission's label line
  // (any letter case) before the end line, a label whose letter case cannot be
  // told on raw bytes, UTF-16 of an odd length, an ANSI code page of
  // two-byte characters and a file too large for the line list.
  static std::optional<BlockInFile> find(std::string_view bytes, std::string_view label,
                                         const AnsiCodePage& codePage = AnsiCodePage::system());

  TextEncoding encoding() const { return encoding_; }
  // The block's lines, decoded; the list remembers the file's encoding.
  LineList lines() const;
  // The index in the whole file of the block's label line.
  int firstLine() const;
  // The whole file's bytes as read, its byte-order mark first.
  std::string_view fileBytes() const { return file_.bytes(); }
  // The version of the file read: its stamp (a default one for bytes that
  // read() did not read) and the digest of its bytes.
  FileVersion version() const { return {stamp(), digestOf(fileBytes())}; }
  // The stamp alone, without the pass over the bytes the digest takes.
  const FileStamp& stamp() const { return file_.stamp(); }
  // The whole file in its encoding, with `block` in place of the block found.
  void writeTo(FileSink& sink, const LineList& block) const;
  std::string bytesWith(const LineList& block) const;
  // Saves the whole file with `block` in place, as LineList::saveToFile does,
  // over the version of the file that `readAs` stamps (writeFileSafely);
  // returns what writeFileSafely returns: the version written and its warning.
  SavedFile saveToFile(const std::string& path, const LineList& block,
                       const std::optional<FileStamp>& readAs = std::nullopt) const;

 private:
  BlockInFile() = default;

  WholeFile file_;         // the bytes, when this block read them itself
  std::string_view mark_;  // the byte-order mark
  std::string_view text_;  // the bytes after the mark
  TextEncoding encoding_ = TextEncoding::Ansi;
  std::size_t blockBegin_ = 0;  // offsets in text_: the label line's first byte,
  std::size_t blockEnd_ = 0;    // the end of the end line's text,
  std::size_t restBegin_ = 0;   // and the first byte after its line break
};

}  // namespace pennaril

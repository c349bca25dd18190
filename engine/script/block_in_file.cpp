#include "script/block_in_file.h"

#include <algorithm>

#include "script/script_layout.h"
#include "text/raw_lines.h"
#include "text/safe_file.h"

namespace pennaril {

namespace {

// The only letters outside ASCII that fold to ASCII letters are the Kelvin
// sign (to k) and the long s (to s): a label without k and s is matched by
// folding ASCII alone.
constexpr std::string_view kLettersFoldedFromBeyondAscii = "ks";

char asciiLower(unsigned c) {
  return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
}

bool isAsciiLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool labelMatchesOnRawBytes(std::string_view label) {
  if (label.empty()) return false;
  return std::all_of(label.begin(), label.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x80 && c != '\r' && c != '\n' &&
           kLettersFoldedFromBeyondAscii.find(asciiLower(byte)) == std::string_view::npos;
  });
}

// The longest run of the label's characters that have no other case, which
// the raw bytes must hold exactly: its start in the label and its length.
std::pair<std::size_t, std::size_t> longestCaselessRun(std::string_view label) {
  std::size_t bestStart = 0, bestLength = 0;
  for (std::size_t i = 0; i < label.size();) {
    if (isAsciiLetter(label[i])) {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < label.size() && !isAsciiLetter(label[end])) ++end;
    if (end - i > bestLength) {
      bestStart = i;
      bestLength = end - i;
    }
    i = end;
  }
  return {bestStart, bestLength};
}

bool isBreak(unsigned unit) {
  return unit == '\r' || unit == '\n';
}

// The offset of the first line equal to `label`, letter case ignored; npos when none.
std::size_t findLabelLine(const RawLines& raw, std::string_view label) {
  const auto [runStart, runLength] = longestCaselessRun(label);
  if (runLength == 0) return std::string_view::npos;
  const std::size_t unit = raw.unitBytes();
  const std::string run = raw.encodeAscii(label.substr(runStart, runLength));
  const std::string_view text = raw.text();
  const std::size_t lineBytes = label.size() * unit;
  for (std::size_t at = raw.find(run, 0); at != std::string_view::npos;
       at = raw.find(run, at + unit)) {
    if (at < runStart * unit) continue;
    const std::size_t start = at - runStart * unit;
    if (start + lineBytes > text.size()) return std::string_view::npos;
    if (start > 0 && !isBreak(raw.unitAt(start - unit))) continue;
    if (start + lineBytes < text.size() && !isBreak(raw.unitAt(start + lineBytes))) continue;
    bool same = true;
    for (std::size_t i = 0; same && i < label.size(); ++i) {
      const unsigned u = raw.unitAt(start + i * unit);
      same = u < 0x80 && asciiLower(u) == asciiLower(static_cast<unsigned char>(label[i]));
    }
    if (same) return start;
  }
  return std::string_view::npos;
}

// The mission whose label line, letter case ignored, is the line of
// `length` bytes at `at`; -1 when it is none.
int missionOfRawLine(const RawLines& raw, std::size_t at, std::size_t length) {
  const std::size_t unit = raw.unitBytes();
  if (length != missionLabel(0).size() * unit) return -1;
  std::string line;
  for (std::size_t i = 0; i < length; i += unit) {
    const unsigned u = raw.unitAt(at + i);
    if (u >= 0x80) return -1;
    line += static_cast<char>(u);
  }
  return missionOfLabelLine(line);
}

}  // namespace

std::optional<BlockInFile> BlockInFile::read(const std::string& path, std::string_view label) {
  WholeFile file;
  if (!file.read(path)) return std::nullopt;
  std::optional<BlockInFile> block = find(file.bytes(), label);
  if (block) block->file_ = std::move(file);
  return block;
}

std::optional<BlockInFile> BlockInFile::find(std::string_view bytes, std::string_view label,
                                             const AnsiCodePage& codePage) {
  // Larger files take the full load, which says when they are too large.
  if (bytes.size() >= (std::size_t{1} << 30) || !labelMatchesOnRawBytes(label)) return std::nullopt;
  const DetectedEncoding detected = detectEncoding(bytes);
  if (detected.encoding == TextEncoding::Ansi && codePage.isDoubleByte()) return std::nullopt;
  BlockInFile block;
  block.encoding_ = detected.encoding;
  block.mark_ = bytes.substr(0, detected.markLength);
  block.text_ = bytes.substr(detected.markLength);
  const RawLines raw(block.text_, block.encoding_);
  if (block.text_.size() % raw.unitBytes() != 0) return std::nullopt;

  const std::size_t start = findLabelLine(raw, label);
  if (start == std::string_view::npos) return std::nullopt;
  // The end line is looked for from the label line on, at most kEndSearchLines
  // after it. Another mission's label line on the way means the block lacks
  // its own end line; the full load says so.
  const std::string endLine = raw.encodeAscii(kBlockEndLine);
  const int own = missionOfLabelLine(label);
  std::size_t pos = start;
  for (int line = 0; line <= kEndSearchLines && pos < block.text_.size(); ++line) {
    const std::size_t lineBreak = raw.nextBreak(pos);
    if (block.text_.substr(pos, lineBreak - pos) == endLine) {
      block.blockBegin_ = start;
      block.blockEnd_ = lineBreak;
      block.restBegin_ = lineBreak == block.text_.size() ? lineBreak : raw.afterBreak(lineBreak);
      return block;
    }
    const int other = line > 0 ? missionOfRawLine(raw, pos, lineBreak - pos) : -1;
    if (other >= 0 && other != own) return std::nullopt;
    if (lineBreak == block.text_.size()) break;
    pos = raw.afterBreak(lineBreak);
  }
  return std::nullopt;
}

LineList BlockInFile::lines() const {
  // The mark in front tells the list the encoding; a block starts with its
  // label, which no mark's bytes begin.
  std::string bytes(mark_);
  bytes.append(text_.substr(blockBegin_, blockEnd_ - blockBegin_));
  LineList lines;
  lines.loadFromBytes(bytes, "");
  return lines;
}

int BlockInFile::firstLine() const {
  return static_cast<int>(RawLines(text_, encoding_).countLines(0, blockBegin_));
}

void BlockInFile::writeTo(FileSink& sink, const LineList& block) const {
  const RawLines raw(text_, encoding_);
  auto writePart = [&](std::size_t from, std::size_t to) {
    if (raw.onlyCrLf(from, to)) {
      sink.write(text_.substr(from, to - from));
    } else {
      raw.writeWithCrLf(from, to, sink);
    }
  };
  sink.write(mark_);
  writePart(0, blockBegin_);
  std::string lineBreak;
  encodeText(encoding_, "\r\n", lineBreak);
  std::string bytes;
  for (int i = 0; i < block.count(); ++i) {
    try {
      encodeText(encoding_, block[i], bytes);
    } catch (const TextCodingError& error) {
      throw TextCodingError("Line " + std::to_string(firstLine() + i + 1) + " " + error.what());
    }
    bytes.append(lineBreak);
  }
  sink.write(bytes);
  writePart(restBegin_, text_.size());
}

std::string BlockInFile::bytesWith(const LineList& block) const {
  std::string bytes;
  FileSink sink(bytes);
  writeTo(sink, block);
  return bytes;
}

SavedFile BlockInFile::saveToFile(const std::string& path, const LineList& block,
                                  const std::optional<FileStamp>& readAs) const {
  return writeFileSafely(
      path, [&](FileSink& sink) { writeTo(sink, block); }, LockedFolder::Refuse, readAs);
}

}  // namespace pennaril

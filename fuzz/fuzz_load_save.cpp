// Any bytes as a script file: read in small pieces they give the same lines
// as read at once; a file of CR LF lines goes back byte for byte; a save in
// any encoding is refused or reads back as the same lines.
//
// The input's file is written and read as a real file. The saves in the four
// encodings are made and read back in memory; one of them, or the save in the
// file's own encoding, as the first byte says, also goes through a real file,
// which must hold the very bytes made in memory and read back as the same
// lines. So every input costs one file save rather than five.
#include <cstdint>
#include <optional>

#include "fuzz_support.h"
#include "text/errors.h"
#include "text/text_encoding.h"

using namespace pennaril;
using namespace pennaril::fuzz;

namespace {

LineList readInPieces(std::string_view bytes, std::size_t pieceSize) {
  const DetectedEncoding detected = detectEncoding(bytes);
  bytes.remove_prefix(detected.markLength);
  LineList lines;
  LineSplitter splitter(lines);
  TextDecoder decoder(detected.encoding);
  std::string decoded;
  for (std::size_t at = 0; at < bytes.size(); at += pieceSize) {
    decoder.decode(bytes.substr(at, pieceSize), decoded);
    splitter.feed(decoded);
    decoded.clear();
  }
  decoder.finish(decoded);
  splitter.feed(decoded);
  splitter.finish();
  return lines;
}

// Whether every line break of a one-byte-per-unit text is CR LF, one ends it too.
bool onlyCrLfLines(std::string_view body) {
  for (std::size_t i = 0; i < body.size(); ++i) {
    if (body[i] == '\n') return false;
    if (body[i] == '\r') {
      if (i + 1 >= body.size() || body[i + 1] != '\n') return false;
      ++i;
    }
  }
  return body.empty() || body.ends_with("\r\n");
}

}  // namespace

namespace {

const TextEncoding kEncodings[] = {TextEncoding::Ansi, TextEncoding::Utf8, TextEncoding::Utf16LE,
                                   TextEncoding::Utf16BE};

// The bytes of a save in `encoding`, or nothing when the encoding cannot hold a character.
std::optional<std::string> savedBytes(const LineList& lines, TextEncoding encoding) {
  try {
    return lines.bytes(encoding);
  } catch (const TextCodingError&) {
    return std::nullopt;
  }
}

// A save in `encoding` read back: ANSI text that begins like a byte-order
// mark reads back in that encoding, and is not compared.
void requireReadsBack(const LineList& reread, const LineList& loaded, TextEncoding encoding,
                      std::string_view written) {
  if (encoding == TextEncoding::Ansi && detectEncoding(written).markLength > 0) return;
  require(reread.encoding() == encoding, "a save read back in another encoding");
  require(sameLines(reread, loaded), "a save read back as other lines");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Input input(data, size);
  const unsigned first = input.choice(256);
  const std::size_t pieceSize = 1 + first % 17;
  // 0: the save in the file's own encoding goes through a real file; 1 to 4: that in kEncodings[n -
  // 1].
  const unsigned realSave = first / 17 % 5;
  const std::string_view bytes = input.rest();
  static const std::string path = scratchPath("script.txt");
  writeFile(path, bytes);

  LineList loaded;
  try {
    loaded.loadFromFile(path);
  } catch (const FileOpenError&) {
    // Only UTF-16 text may be refused: it ends in half a unit.
    const TextEncoding encoding = detectEncoding(bytes).encoding;
    require(encoding == TextEncoding::Utf16LE || encoding == TextEncoding::Utf16BE,
            "a file that is no UTF-16 was refused");
    return 0;
  }
  if (!sameLines(readInPieces(bytes, pieceSize), loaded)) {
    fail("reading in pieces of " + std::to_string(pieceSize) + " bytes gave other lines");
  }

  static const std::string saved = scratchPath("saved.txt");
  std::optional<std::string> made[4];
  std::size_t own = 0;  // the file's own encoding in kEncodings
  for (std::size_t i = 0; i < 4; ++i) {
    if (kEncodings[i] == loaded.encoding()) own = i;
    made[i] = savedBytes(loaded, kEncodings[i]);
    if (!made[i]) continue;  // the encoding cannot hold a character
    LineList reread;
    reread.loadFromBytes(*made[i], saved);
    requireReadsBack(reread, loaded, kEncodings[i], *made[i]);
  }
  // What was read from a file can always be saved in the file's own encoding.
  require(made[own].has_value(), "the lines cannot be saved in the encoding they were read in");
  const DetectedEncoding detected = detectEncoding(bytes);
  if ((detected.encoding == TextEncoding::Ansi || detected.encoding == TextEncoding::Utf8) &&
      onlyCrLfLines(bytes.substr(detected.markLength))) {
    require(*made[own] == bytes, "a file of CR LF lines did not go back byte for byte");
  }

  static std::string written;
  if (realSave == 0) {
    loaded.saveToFile(saved);
    readFileInto(saved, written);
    require(written == *made[own], "a save wrote other bytes than those made in memory");
    return 0;
  }
  const TextEncoding encoding = kEncodings[realSave - 1];
  try {
    loaded.saveToFile(saved, encoding);
  } catch (const FileCreateError&) {
    require(!made[realSave - 1], "a save that can be made in memory was refused");
    return 0;
  }
  require(made[realSave - 1].has_value(), "a save that cannot be made in memory was written");
  readFileInto(saved, written);
  require(written == *made[realSave - 1], "a save wrote other bytes than those made in memory");
  LineList reread;
  reread.loadFromFile(saved);
  requireReadsBack(reread, loaded, encoding, written);
  return 0;
}

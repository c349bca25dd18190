// Any bytes as a script file: read in small pieces they give the same lines
// as read at once; a file of CR LF lines goes back byte for byte; a save in
// any encoding is refused or reads back as the same lines.
#include <cstdint>

#include "errors.h"
#include "fuzz_support.h"
#include "text_encoding.h"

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

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Input input(data, size);
  const std::size_t pieceSize = 1 + input.choice(17);
  const std::string_view bytes = input.rest();
  const std::string path = scratchPath("script.txt");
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
  require(linesOf(readInPieces(bytes, pieceSize)) == linesOf(loaded),
          "reading in pieces of " + std::to_string(pieceSize) + " bytes gave other lines");

  const DetectedEncoding detected = detectEncoding(bytes);
  const std::string saved = scratchPath("saved.txt");
  loaded.saveToFile(saved);
  if ((detected.encoding == TextEncoding::Ansi || detected.encoding == TextEncoding::Utf8) &&
      onlyCrLfLines(bytes.substr(detected.markLength))) {
    require(readFile(saved) == bytes, "a file of CR LF lines did not go back byte for byte");
  }

  for (const TextEncoding encoding :
       {TextEncoding::Ansi, TextEncoding::Utf8, TextEncoding::Utf16LE, TextEncoding::Utf16BE}) {
    try {
      loaded.saveToFile(saved, encoding);
    } catch (const FileCreateError&) {
      continue;  // the encoding cannot hold a character
    }
    const std::string written = readFile(saved);
    // ANSI text that begins like a byte-order mark reads back in that encoding.
    if (encoding == TextEncoding::Ansi && detectEncoding(written).markLength > 0) continue;
    LineList reread;
    reread.loadFromFile(saved);
    require(reread.encoding() == encoding, "a save read back in another encoding");
    require(linesOf(reread) == linesOf(loaded), "a save read back as other lines");
  }
  return 0;
}

// Loading a line list from a file and saving it to one.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <new>
#include <optional>

#include "text/errors.h"
#include "text/line_list.h"
#include "text/safe_file.h"
#include "text/unicode.h"

namespace pennaril {

namespace {

// Decodes `bytes` a piece at a time into the lines of a splitter's list;
// pieces of ASCII alone in an 8-bit encoding go in as they are.
void decodeLines(std::string_view bytes, TextEncoding encoding, LineSplitter& splitter) {
  TextDecoder decoder(encoding);
  const bool eightBit = encoding != TextEncoding::Utf16LE && encoding != TextEncoding::Utf16BE;
  std::string decoded;
  for (std::size_t pos = 0; pos < bytes.size(); pos += kFilePieceBytes) {
    const std::string_view piece = bytes.substr(pos, kFilePieceBytes);
    if (eightBit && decoder.idle() && allAscii(piece)) {
      splitter.feed(piece, true);  // ASCII reads the same in the ANSI code page and UTF-8
    } else {
      decoder.decode(piece, decoded);
      splitter.feed(decoded);
      decoded.clear();
    }
  }
  decoder.finish(decoded);
  splitter.feed(decoded);
  splitter.finish();
}

}  // namespace

FileVersion LineList::loadFromFile(const std::string& path) {
  LineList loaded;
  FileVersion version;
  // A file in an 8-bit encoding is read whole as it is; its lines are then
  // found in place when its bytes are already the text (ASCII, valid
  // UTF-8), and decoded otherwise. UTF-16 is decoded piece by piece.
  std::optional<DetectedEncoding> detected;
  bool wholeBytes = false;
  std::optional<LineSplitter> splitter;
  std::optional<TextDecoder> decoder;
  std::string decoded;
  try {
    // A file read again starts from nothing.
    const auto startOver = [&] {
      splitter.reset();
      decoder.reset();
      decoded.clear();
      detected.reset();
      wholeBytes = false;
      loaded = LineList();
    };
    version = readFileInPieces(
        path,
        [&](std::string_view piece, std::size_t fileSize) {
          if (!detected) {
            detected = detectEncoding(piece);
            loaded.encoding_ = detected->encoding;
            wholeBytes = detected->encoding != TextEncoding::Utf16LE &&
                         detected->encoding != TextEncoding::Utf16BE;
            if (wholeBytes) {
              loaded.text_.reserve(std::max(fileSize, piece.size()));
            } else {
              splitter.emplace(loaded);
              decoder.emplace(detected->encoding);
              piece.remove_prefix(detected->markLength);
              decoded.reserve(piece.size() * 3 / 2 + 16);
              decoder->decode(piece, decoded);
              splitter->feed(decoded);
              decoded.clear();
              // The first piece tells how much text and how many lines the whole
              // file will make; room for that is taken at once, so the buffers
              // do not double past it.
              if (fileSize > kFilePieceBytes && !piece.empty()) {
                const double scale =
                    static_cast<double>(fileSize) / static_cast<double>(piece.size());
                splitter->reserve(
                    static_cast<std::size_t>(scale * splitter->textBytes() * 1.02) + 64,
                    static_cast<std::size_t>(scale * splitter->lines() * 1.02) + 16);
              }
              return;
            }
          }
          if (wholeBytes) {
            if (loaded.text_.size() + piece.size() > UINT32_MAX) {
              throw std::length_error("the text is too large for the editor to hold");
            }
            loaded.text_.append(piece);
          } else {
            decoder->decode(piece, decoded);
            splitter->feed(decoded);
            decoded.clear();
          }
        },
        startOver);
    if (wholeBytes) loaded.looksLikeUtf16_ = pennaril::looksLikeUtf16WithoutMark(loaded.text_);
    if (!detected) {
      // An empty file: no lines, the ANSI code page.
    } else if (!wholeBytes) {
      decoder->finish(decoded);
      splitter->feed(decoded);
      splitter->finish();
    } else if (decodesToItself(loaded.encoding_,
                               std::string_view(loaded.text_).substr(detected->markLength))) {
      loaded.indexLinesInPlace(detected->markLength);
    } else {
      LineList decodedLines;
      decodedLines.encoding_ = loaded.encoding_;
      decodedLines.looksLikeUtf16_ = loaded.looksLikeUtf16_;
      LineSplitter lines(decodedLines);
      decodeLines(std::string_view(loaded.text_).substr(detected->markLength), loaded.encoding_,
                  lines);
      loaded = std::move(decodedLines);
    }
  } catch (const TextCodingError& error) {
    throw FileOpenError(path, error.what());
  } catch (const std::length_error& error) {
    throw FileOpenError(path, error.what());
  } catch (const std::bad_alloc&) {
    std::error_code unknown;
    const auto size = std::filesystem::file_size(path, unknown);
    throw NotEnoughMemoryError(path, unknown ? 0 : size);
  }
  text_.swap(loaded.text_);
  spans_.swap(loaded.spans_);
  garbage_ = loaded.garbage_;
  encoding_ = loaded.encoding_;
  looksLikeUtf16_ = loaded.looksLikeUtf16_;
  return version;
}

void LineList::loadFromBytes(std::string_view bytes, const std::string& name) {
  LineList loaded;
  LineSplitter splitter(loaded);
  std::string decoded;
  try {
    const DetectedEncoding detected = detectEncoding(bytes);
    loaded.encoding_ = detected.encoding;
    loaded.looksLikeUtf16_ = pennaril::looksLikeUtf16WithoutMark(bytes);
    TextDecoder decoder(detected.encoding);
    bytes.remove_prefix(detected.markLength);
    // Room for most texts at once: UTF-16 grows by half at most as UTF-8.
    decoded.reserve(bytes.size() + bytes.size() / 2 + 16);
    decoder.decode(bytes, decoded);
    decoder.finish(decoded);
    splitter.feed(decoded);
    splitter.finish();
  } catch (const TextCodingError& error) {
    throw FileOpenError(name, error.what());
  } catch (const std::length_error& error) {
    throw FileOpenError(name, error.what());
  } catch (const std::bad_alloc&) {
    throw NotEnoughMemoryError(name, bytes.size());
  }
  text_.swap(loaded.text_);
  spans_.swap(loaded.spans_);
  garbage_ = loaded.garbage_;
  encoding_ = loaded.encoding_;
  looksLikeUtf16_ = loaded.looksLikeUtf16_;
}

std::string LineList::bytes() const {
  return bytes(encoding_);
}

std::string LineList::bytes(TextEncoding encoding) const {
  std::string bytes;
  FileSink sink(bytes);
  writeTo(sink, encoding);
  return bytes;
}

SavedFile LineList::saveToFile(const std::string& path) const {
  return saveToFile(path, encoding_);
}

SavedFile LineList::saveToFile(const std::string& path, LockedFolder lockedFolder) const {
  return writeFileSafely(
      path, [&](FileSink& sink) { writeTo(sink, encoding_); }, lockedFolder);
}

SavedFile LineList::saveToFile(const std::string& path,
                               const std::optional<FileStamp>& readAs) const {
  return writeFileSafely(
      path, [&](FileSink& sink) { writeTo(sink, encoding_); }, LockedFolder::Refuse, readAs);
}

SavedFile LineList::saveToFile(const std::string& path, TextEncoding encoding,
                               LockedFolder lockedFolder) const {
  return writeFileSafely(
      path, [&](FileSink& sink) { writeTo(sink, encoding); }, lockedFolder);
}

SavedFile LineList::saveToFile(const std::string& path, TextEncoding encoding) const {
  return writeFileSafely(path, [&](FileSink& sink) { writeTo(sink, encoding); });
}

void LineList::writeTo(FileSink& sink, TextEncoding encoding) const {
  std::string lineBreak;
  encodeText(encoding, "\r\n", lineBreak);
  std::string bytes(byteOrderMark(encoding));
  // Room for one piece, or for the whole text of a small list (twice over for UTF-16).
  const std::size_t whole = 2 * (text_.size() - garbage_) + 4 * spans_.size() + 8;
  bytes.reserve(std::min(kFilePieceBytes + 4096, whole));
  for (int i = 0; i < count(); ++i) {
    try {
      encodeText(encoding, (*this)[i], bytes);
    } catch (const TextCodingError& error) {
      throw TextCodingError("Line " + std::to_string(i + 1) + " " + error.what());
    }
    bytes.append(lineBreak);
    if (bytes.size() >= kFilePieceBytes) {
      sink.write(bytes);
      bytes.clear();
    }
  }
  sink.write(bytes);
}

}  // namespace pennaril

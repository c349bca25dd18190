// The four encodings a script file can have, and the conversion between a
// file's bytes and the editor's text (see unicode.h for how odd bytes are kept).
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

#include "text/ansi_code_page.h"

namespace pennaril {

// Ansi is the ANSI code page (ansi_code_page.h): the system's on Windows,
// Windows-1252 elsewhere. Bytes it cannot decode are kept as escapes, so a
// file without a byte-order mark always comes back byte for byte.
enum class TextEncoding { Ansi, Utf8, Utf16LE, Utf16BE };

struct DetectedEncoding {
  TextEncoding encoding;
  std::size_t markLength;  // bytes of the byte-order mark to skip
};

// Decides the encoding by the byte-order mark at the start of a file.
DetectedEncoding detectEncoding(std::string_view firstBytes);

// Whether bytes without a byte-order mark look like UTF-16: a NUL in every
// second byte (every even or every odd one) of the first 512. Such a file is
// still read by its mark, so as ANSI text; the user is told to add the mark.
bool looksLikeUtf16WithoutMark(std::string_view firstBytes);

std::string_view byteOrderMark(TextEncoding encoding);
std::string_view encodingName(TextEncoding encoding);

// Text that cannot be converted; the message says why.
class TextCodingError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Turns a file's bytes (after the mark) into text, one piece at a time, so
// that a large file never has to be held twice.
class TextDecoder {
 public:
  explicit TextDecoder(TextEncoding encoding, const AnsiCodePage& codePage = AnsiCodePage::system())
      : encoding_(encoding), codePage_(&codePage) {}

  // Appends the text of `bytes`; a sequence cut at the end waits for the next piece.
  void decode(std::string_view bytes, std::string& out);
  // Whether nothing of an earlier piece waits for the next one.
  bool idle() const { return pending_.empty() && highSurrogate_ == 0; }
  // Ends the input. Throws TextCodingError when UTF-16 text ends in half a unit.
  void finish(std::string& out);

 private:
  void decodeUtf8(std::string_view bytes, std::string& out);
  void decodeAnsi(std::string_view bytes, std::string& out);
  void decodeDoubleByte(std::string_view bytes, std::string& out);
  void decodeUtf16(std::string_view bytes, std::string& out);
  void emitUtf16Unit(char16_t unit, std::string& out);

  TextEncoding encoding_;
  const AnsiCodePage* codePage_;
  std::string pending_;         // bytes of a sequence cut by the end of a piece
  char16_t highSurrogate_ = 0;  // a UTF-16 high surrogate waiting for its pair
};

// Whether `bytes` (after the mark) decode to the very same bytes of text:
// ASCII in every 8-bit encoding, and valid UTF-8 in UTF-8.
bool decodesToItself(TextEncoding encoding, std::string_view bytes,
                     const AnsiCodePage& codePage = AnsiCodePage::system());

// Appends the bytes of `text` in `encoding`. Throws TextCodingError naming
// the character when the encoding cannot hold it.
void encodeText(TextEncoding encoding, std::string_view text, std::string& out,
                const AnsiCodePage& codePage = AnsiCodePage::system());

}  // namespace pennaril

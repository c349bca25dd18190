#include "text/text_encoding.h"

#include <cstdio>

#include "text/unicode.h"

namespace pennaril {

namespace {

std::string codePointName(char32_t c) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(c));
  return buffer;
}

// Length of the valid UTF-8 sequence starting at `pos`; 0 when the bytes
// there start none; -1 when the text ends before the sequence could end.
int validUtf8Length(std::string_view bytes, std::size_t pos) {
  const auto lead = static_cast<unsigned char>(bytes[pos]);
  int length = 0;
  unsigned char low = 0x80, high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;  // surrogates are not UTF-8
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  for (int i = 1; i < length; ++i) {
    if (pos + i >= bytes.size()) return -1;
    const auto byte = static_cast<unsigned char>(bytes[pos + i]);
    const bool fits = i == 1 ? (byte >= low && byte <= high) : (byte & 0xC0) == 0x80;
    if (!fits) return 0;
  }
  return length;
}

void appendUtf16Unit(std::string& out, char16_t unit, bool littleEndian) {
  const char low = static_cast<char>(unit & 0xFF);
  const char high = static_cast<char>(unit >> 8);
  out.push_back(littleEndian ? low : high);
  out.push_back(littleEndian ? high : low);
}

// The number of ASCII bytes from `pos` on; eight bytes at a time.
std::size_t asciiRunLength(std::string_view text, std::size_t pos) {
  std::size_t end = pos;
  while (end + 8 <= text.size() && allAscii(text.substr(end, 8))) end += 8;
  while (end < text.size() && isAscii(static_cast<unsigned char>(text[end]))) ++end;
  return end - pos;
}

}  // namespace

DetectedEncoding detectEncoding(std::string_view b) {
  if (b.starts_with("\xEF\xBB\xBF")) return {TextEncoding::Utf8, 3};
  if (b.starts_with("\xFF\xFE")) return {TextEncoding::Utf16LE, 2};
  if (b.starts_with("\xFE\xFF")) return {TextEncoding::Utf16BE, 2};
  return {TextEncoding::Ansi, 0};
}

bool looksLikeUtf16WithoutMark(std::string_view b) {
  if (detectEncoding(b).markLength > 0) return false;
  b = b.substr(0, 512);
  if (b.size() < 2) return false;
  bool evenNul = true, oddNul = true;
  for (std::size_t i = 0; i < b.size(); ++i) {
    if (b[i] == '\0') continue;
    (i % 2 == 0 ? evenNul : oddNul) = false;
  }
  return evenNul || oddNul;
}

std::string_view byteOrderMark(TextEncoding encoding) {
  switch (encoding) {
    case TextEncoding::Utf8:
      return "\xEF\xBB\xBF";
    case TextEncoding::Utf16LE:
      return "\xFF\xFE";
    case TextEncoding::Utf16BE:
      return "\xFE\xFF";
    case TextEncoding::Ansi:
      break;
  }
  return {};
}

std::string_view encodingName(TextEncoding encoding) {
  switch (encoding) {
    case TextEncoding::Utf8:
      return "UTF-8";
    case TextEncoding::Utf16LE:
      return "UTF-16 LE";
    case TextEncoding::Utf16BE:
      return "UTF-16 BE";
    case TextEncoding::Ansi:
      break;
  }
  static const std::string ansi = "ANSI (" + AnsiCodePage::system().name() + ")";
  return ansi;
}

void TextDecoder::decode(std::string_view bytes, std::string& out) {
  switch (encoding_) {
    case TextEncoding::Utf8:
      decodeUtf8(bytes, out);
      return;
    case TextEncoding::Ansi:
      decodeAnsi(bytes, out);
      return;
    case TextEncoding::Utf16LE:
    case TextEncoding::Utf16BE:
      decodeUtf16(bytes, out);
      return;
  }
}

// Copies the valid sequence at `pos`, or escapes its first byte when none starts there.
static void copyUtf8Step(std::string_view bytes, std::size_t& pos, int length, std::string& out) {
  if (length > 0) {
    out.append(bytes.data() + pos, static_cast<std::size_t>(length));
    pos += static_cast<std::size_t>(length);
  } else {
    appendCodePoint(out, kEscapedByteBase + static_cast<unsigned char>(bytes[pos]));
    ++pos;
  }
}

void TextDecoder::decodeUtf8(std::string_view bytes, std::string& out) {
  if (!pending_.empty()) {
    // A sequence was cut by the end of the last piece: finish it with the first
    // bytes of this one. A sequence is at most four bytes, so three suffice.
    const std::size_t carried = pending_.size();
    const std::string joined = pending_ + std::string(bytes.substr(0, 3));
    pending_.clear();
    std::size_t pos = 0;
    while (pos < carried) {
      const int length = validUtf8Length(joined, pos);
      if (length < 0) {  // this piece is too short as well: wait for the next
        pending_ = joined.substr(pos);
        return;
      }
      copyUtf8Step(joined, pos, length, out);
    }
    bytes.remove_prefix(pos - carried);
  }
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    // Plain ASCII is copied in runs.
    std::size_t run = pos;
    while (run < bytes.size() && isAscii(static_cast<unsigned char>(bytes[run]))) ++run;
    out.append(bytes.data() + pos, run - pos);
    pos = run;
    if (pos == bytes.size()) break;
    const int length = validUtf8Length(bytes, pos);
    if (length < 0) {
      pending_.assign(bytes.substr(pos));
      return;
    }
    copyUtf8Step(bytes, pos, length, out);
  }
}

void TextDecoder::decodeAnsi(std::string_view bytes, std::string& out) {
  if (codePage_->isUtf8()) {
    decodeUtf8(bytes, out);
    return;
  }
  if (codePage_->isDoubleByte()) {
    decodeDoubleByte(bytes, out);
    return;
  }
  for (std::size_t pos = 0; pos < bytes.size();) {
    std::size_t run = pos;
    while (run < bytes.size() && isAscii(static_cast<unsigned char>(bytes[run]))) ++run;
    out.append(bytes.data() + pos, run - pos);
    pos = run;
    if (pos < bytes.size()) {
      appendCodePoint(out, codePage_->characterOf(static_cast<unsigned char>(bytes[pos])));
      ++pos;
    }
  }
}

// A lead byte and its trail byte make one character; a lead byte cut by the
// end of a piece waits for the next. A pair that makes no character keeps
// its lead byte as an escape and reads the trail byte on its own.
void TextDecoder::decodeDoubleByte(std::string_view bytes, std::string& out) {
  std::size_t pos = 0;
  auto decodePair = [&](unsigned char lead, unsigned char trail) {
    char32_t c = 0;
    if (codePage_->characterOf(lead, trail, c)) {
      appendCodePoint(out, c);
      return true;
    }
    appendCodePoint(out, kEscapedByteBase + lead);
    return false;
  };
  if (!pending_.empty() && !bytes.empty()) {
    const auto lead = static_cast<unsigned char>(pending_[0]);
    pending_.clear();
    if (decodePair(lead, static_cast<unsigned char>(bytes[0]))) pos = 1;
  }
  while (pos < bytes.size()) {
    std::size_t run = pos;
    while (run < bytes.size() && isAscii(static_cast<unsigned char>(bytes[run]))) ++run;
    out.append(bytes.data() + pos, run - pos);
    pos = run;
    if (pos == bytes.size()) break;
    const auto byte = static_cast<unsigned char>(bytes[pos]);
    if (!codePage_->isLeadByte(byte)) {
      appendCodePoint(out, codePage_->characterOf(byte));
      ++pos;
    } else if (pos + 1 == bytes.size()) {
      pending_.assign(1, static_cast<char>(byte));
      return;
    } else {
      pos += decodePair(byte, static_cast<unsigned char>(bytes[pos + 1])) ? 2 : 1;
    }
  }
}

void TextDecoder::decodeUtf16(std::string_view bytes, std::string& out) {
  const bool littleEndian = encoding_ == TextEncoding::Utf16LE;
  std::size_t pos = 0;
  auto unitAt = [&](unsigned char first, unsigned char second) {
    return static_cast<char16_t>(littleEndian ? (first | (second << 8)) : ((first << 8) | second));
  };
  if (!pending_.empty() && !bytes.empty()) {
    emitUtf16Unit(
        unitAt(static_cast<unsigned char>(pending_[0]), static_cast<unsigned char>(bytes[0])), out);
    pending_.clear();
    pos = 1;
  }
  for (; pos + 1 < bytes.size(); pos += 2) {
    const auto first = static_cast<unsigned char>(bytes[pos]);
    const auto second = static_cast<unsigned char>(bytes[pos + 1]);
    const char16_t unit = unitAt(first, second);
    if (unit < 0x80 && highSurrogate_ == 0) {
      out.push_back(static_cast<char>(unit));
    } else {
      emitUtf16Unit(unit, out);
    }
  }
  if (pos < bytes.size()) pending_.assign(1, bytes[pos]);
}

void TextDecoder::emitUtf16Unit(char16_t unit, std::string& out) {
  if (highSurrogate_ != 0) {
    const char16_t high = highSurrogate_;
    highSurrogate_ = 0;
    if (unit >= 0xDC00 && unit <= 0xDFFF) {
      appendCodePoint(out, 0x10000 + ((high - 0xD800) << 10) + (unit - 0xDC00));
      return;
    }
    appendCodePoint(out, high);  // a lone high surrogate is kept as it is
  }
  if (unit >= 0xD800 && unit <= 0xDBFF) {
    highSurrogate_ = unit;
    return;
  }
  appendCodePoint(out, unit);
}

void TextDecoder::finish(std::string& out) {
  if (encoding_ == TextEncoding::Utf8 || encoding_ == TextEncoding::Ansi) {
    for (const char byte : pending_) {
      appendCodePoint(out, kEscapedByteBase + static_cast<unsigned char>(byte));
    }
    pending_.clear();
    return;
  }
  if (highSurrogate_ != 0) {
    appendCodePoint(out, highSurrogate_);
    highSurrogate_ = 0;
  }
  if (!pending_.empty()) {
    pending_.clear();
    throw TextCodingError("The file has an odd number of bytes, so it is no " +
                          std::string(encodingName(encoding_)) + " text");
  }
}

bool decodesToItself(TextEncoding encoding, std::string_view bytes, const AnsiCodePage& codePage) {
  if (encoding == TextEncoding::Utf16LE || encoding == TextEncoding::Utf16BE) return false;
  if (encoding == TextEncoding::Ansi && !codePage.isUtf8()) return allAscii(bytes);
  // UTF-8: the ASCII eight bytes at a time, every other sequence checked.
  for (std::size_t pos = 0; pos < bytes.size();) {
    if (pos + 8 <= bytes.size() && allAscii(bytes.substr(pos, 8))) {
      pos += 8;
    } else if (isAscii(static_cast<unsigned char>(bytes[pos]))) {
      ++pos;
    } else {
      const int length = validUtf8Length(bytes, pos);
      if (length <= 0) return false;
      pos += static_cast<std::size_t>(length);
    }
  }
  return true;
}

void encodeText(TextEncoding encoding, std::string_view text, std::string& out,
                const AnsiCodePage& codePage) {
  if (encoding == TextEncoding::Ansi && codePage.isUtf8()) encoding = TextEncoding::Utf8;
  const bool utf16 = encoding == TextEncoding::Utf16LE || encoding == TextEncoding::Utf16BE;
  const bool littleEndian = encoding == TextEncoding::Utf16LE;
  const std::size_t begin = out.size();
  bool keptBytes = false;
  for (std::size_t pos = 0; pos < text.size();) {
    // A run of ASCII goes out at once.
    const std::size_t run = asciiRunLength(text, pos);
    if (run > 0) {
      if (utf16) {
        const std::size_t at = out.size();
        out.resize(at + 2 * run);
        for (std::size_t i = 0; i < run; ++i) {
          out[at + 2 * i + (littleEndian ? 0 : 1)] = text[pos + i];
          out[at + 2 * i + (littleEndian ? 1 : 0)] = '\0';
        }
      } else {
        out.append(text.data() + pos, run);
      }
      pos += run;
      continue;
    }
    const std::size_t start = pos;
    const char32_t c = nextCodePoint(text, pos);
    if (utf16) {
      if (c >= 0x10000) {
        appendUtf16Unit(out, static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)), littleEndian);
        appendUtf16Unit(out, static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)), littleEndian);
      } else {
        appendUtf16Unit(out, static_cast<char16_t>(c), littleEndian);
      }
    } else if (encoding == TextEncoding::Utf8) {
      if (c >= kEscapedByteBase + 0x80 && c <= kEscapedByteBase + 0xFF) {
        out.push_back(static_cast<char>(c - kEscapedByteBase));  // a byte kept from the file
        keptBytes = true;
      } else if (isSurrogate(c)) {
        throw TextCodingError("holds the lone surrogate " + codePointName(c) +
                              ", which UTF-8 cannot hold");
      } else {
        out.append(text.substr(start, pos - start));
      }
    } else if (!codePage.encode(c, out)) {
      throw TextCodingError("holds the character " + codePointName(c) +
                            ", which the ANSI code page (" + codePage.name() + ") cannot hold");
    }
  }
  if (keptBytes) {
    // Bytes kept from a UTF-8 file were no character where they stood, and go
    // back so. Lone surrogates of UTF-16 text look the same but may stand side
    // by side as a valid sequence, which would read back as another character.
    std::string again;
    TextDecoder decoder(TextEncoding::Utf8);
    decoder.decode(std::string_view(out).substr(begin), again);
    decoder.finish(again);
    if (again != text) {
      out.resize(begin);
      throw TextCodingError("holds lone surrogates that UTF-8 would read back as other characters");
    }
  }
}

}  // namespace pennaril

/*
 * Reads JSON by recursive descent and writes JSON string literals. readJson makes one Reader,
 * whose position moves forward through the text as any() picks a method by the first character,
 * and array() and object() call any() again for their members. Each fault goes through fail(),
 * which throws and so abandons the whole read. The resulting values own their text, so the input
 * need only live as long as the call.
 */
#include "text/json_reader.h"

#include <cstdio>

#include "text/shown_text.h"
#include "text/unicode.h"

namespace pennaril {

namespace {

class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  JsonValue document() {
    JsonValue value = any();
    skipBlanks();
    // any() stops at the end of its value, so leftovers such as the second number in "1 2" are
    // caught only here.
    if (pos_ != text_.size()) fail("text after the end of the value");
    return value;
  }

 private:
  [[noreturn]] void fail(const std::string& what) const {
    int line = 1;
    // Lines are counted only once a fault is found, so a good text pays nothing for the line
    // number.
    for (std::size_t i = 0; i < pos_ && i < text_.size(); ++i) line += text_[i] == '\n';
    throw JsonError("line " + std::to_string(line) + ": " + what);
  }

  void skipBlanks() {
    while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t' ||
                                   text_[pos_] == '\r' || text_[pos_] == '\n')) {
      ++pos_;
    }
  }

  // Skips blanks even when the character does not match, but consumes the character only on a
  // match. Callers can therefore try "]" or "," and go on if it is not there.
  bool take(char c) {
    skipBlanks();
    if (pos_ < text_.size() && text_[pos_] == c) {
      ++pos_;
      return true;
    }
    return false;
  }

  void expect(char c) {
    if (!take(c)) fail(std::string("\"") + c + "\" expected");
  }

  JsonValue any() {
    skipBlanks();
    if (pos_ >= text_.size()) fail("a value is missing");
    const char c = text_[pos_];
    if (c == '{') return object();
    if (c == '[') return array();
    if (c == '"') return {JsonValue::Kind::String, string(), nullptr, nullptr};
    for (const char* word : {"true", "false", "null"}) {
      // Only the start is compared, so in "truex" the word is taken and the "x" is left for the
      // caller to refuse.
      if (text_.substr(pos_).starts_with(word)) {
        pos_ += std::string_view(word).size();
        if (word[0] == 'n') return {};
        return {JsonValue::Kind::Boolean, word, nullptr, nullptr};
      }
    }
    if (c == '-' || (c >= '0' && c <= '9')) return number();
    // Steps over a whole code point, so that the message does not cut a UTF-8 sequence in the
    // middle.
    std::size_t end = pos_;
    nextCodePoint(text_, end);
    fail("unexpected \"" + shownText(text_.substr(pos_, end - pos_)) + "\"");
  }

  JsonValue number() {
    const std::size_t start = pos_;
    while (pos_ < text_.size() &&
           std::string_view("+-0123456789.eE").find(text_[pos_]) != std::string_view::npos) {
      ++pos_;
    }
    // The digits stay text and are not converted, so a long number loses no precision and cannot
    // overflow here.
    return {JsonValue::Kind::Number, std::string(text_.substr(start, pos_ - start)), nullptr,
            nullptr};
  }

  unsigned hex4() {
    // Checked once for all four digits, so the loop can read without testing for the end.
    if (pos_ + 4 > text_.size()) fail("a \\u escape is cut short");
    unsigned value = 0;
    for (int i = 0; i < 4; ++i) {
      const char c = text_[pos_++];
      // Each digit moves the earlier ones up by four bits: "00e9" runs through 0, 0, 0xE and ends
      // as 0xE9.
      value <<= 4;
      if (c >= '0' && c <= '9')
        value |= static_cast<unsigned>(c - '0');
      else if (c >= 'a' && c <= 'f')
        value |= static_cast<unsigned>(c - 'a' + 10);
      else if (c >= 'A' && c <= 'F')
        value |= static_cast<unsigned>(c - 'A' + 10);
      else
        fail("a \\u escape holds no hexadecimal number");
    }
    return value;
  }

  std::string string() {
    expect('"');
    std::string out;
    while (true) {
      if (pos_ >= text_.size()) fail("a string has no end");
      const char c = text_[pos_++];
      if (c == '"') return out;
      if (static_cast<unsigned char>(c) < 0x20) fail("a control character in a string");
      if (c != '\\') {
        // Bytes of a UTF-8 sequence pass through one by one; none of them can equal a quote or a
        // backslash.
        out.push_back(c);
        continue;
      }
      if (pos_ >= text_.size()) fail("a string has no end");
      const char escaped = text_[pos_++];
      switch (escaped) {
        case '"':
        case '\\':
        case '/':
          out.push_back(escaped);
          break;
        case 'b':
          out.push_back('\b');
          break;
        case 'f':
          out.push_back('\f');
          break;
        case 'n':
          out.push_back('\n');
          break;
        case 'r':
          out.push_back('\r');
          break;
        case 't':
          out.push_back('\t');
          break;
        case 'u': {
          char32_t code = hex4();
          if (code >= 0xD800 && code <= 0xDBFF && text_.substr(pos_).starts_with("\\u")) {
            const std::size_t back = pos_;
            pos_ += 2;
            const unsigned low = hex4();
            if (low >= 0xDC00 && low <= 0xDFFF) {
              code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
            } else {
              // The second escape was no low surrogate. Going back lets the loop read it as a
              // character of its own, and the high surrogate is appended alone.
              pos_ = back;
            }
          }
          appendCodePoint(out, code);
          break;
        }
        default:
          fail(std::string("unknown escape \\") + escaped);
      }
    }
  }

  // Arrays and objects are read by recursion; a limit keeps the stack small.
  class Nesting {
   public:
    explicit Nesting(Reader& reader) : reader_(reader) {
      // Level 64 still passes and the 65th fails. A throw here skips the destructor and leaves
      // depth_ raised, which does no harm as the Reader is given up with the exception.
      if (++reader_.depth_ > kJsonDepthLimit) {
        reader_.fail("arrays and objects are nested deeper than " +
                     std::to_string(kJsonDepthLimit) + " levels");
      }
    }
    ~Nesting() { --reader_.depth_; }
    Nesting(const Nesting&) = delete;
    Nesting& operator=(const Nesting&) = delete;

   private:
    Reader& reader_;
  };

  JsonValue array() {
    // Held for the whole method, so depth_ falls again on each return.
    const Nesting nesting(*this);
    expect('[');
    JsonValue value{JsonValue::Kind::Array, {}, std::make_shared<JsonArray>(), nullptr};
    if (take(']')) return value;
    do {
      // A value must follow each comma, so "[1,]" fails in any().
      value.array->push_back(any());
    } while (take(','));
    expect(']');
    return value;
  }

  JsonValue object() {
    const Nesting nesting(*this);
    expect('{');
    JsonValue value{JsonValue::Kind::Object, {}, nullptr, std::make_shared<JsonObject>()};
    if (take('}')) return value;
    do {
      skipBlanks();
      // string() demands the opening quote, so a bare key fails. A key given twice keeps its last
      // value, because the assignment below overwrites the first.
      std::string key = string();
      expect(':');
      (*value.object)[key] = any();
    } while (take(','));
    expect('}');
    return value;
  }

  std::string_view text_;
  std::size_t pos_ = 0;
  int depth_ = 0;
};

}  // namespace

JsonValue readJson(std::string_view text) {
  return Reader(text).document();
}

std::string jsonString(std::string_view text) {
  std::string out = "\"";
  auto escape = [&out](char32_t code) {
    // Six characters and the closing zero fit, since the codes passed in are surrogates or below
    // 0x20, both of which take four hexadecimal digits.
    char escaped[8];
    std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(code));
    out += escaped;
  };
  for (std::size_t pos = 0; pos < text.size();) {
    const char c = text[pos];
    if (!isAscii(static_cast<unsigned char>(c))) {
      // A lone surrogate, which stands for an odd byte of a script, is no
      // UTF-8: its escape keeps the JSON readable and reads back as it.
      const std::size_t start = pos;
      const char32_t code = nextCodePoint(text, pos);
      if (isSurrogate(code)) {
        escape(code);
      } else {
        out.append(text.substr(start, pos - start));
      }
      continue;
    }
    ++pos;
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          escape(static_cast<unsigned char>(c));
        } else {
          out.push_back(c);
        }
    }
  }
  return out + "\"";
}

}  // namespace pennaril

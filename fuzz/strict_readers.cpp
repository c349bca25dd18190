/*
 * Checks a whole document held in memory and either accepts it or gives the reason for the first
 * fault it meets. The XML and JSON readers are recursive descents that share one pattern: a
 * position moves forward through the text, and a fault at any depth throws Refused, which the
 * public functions turn into a return value. Both readers check the encoding of the whole text
 * first, so the later steps can go byte by byte and stop at ASCII marks. The XML reader builds a
 * flat list of elements, which the search for non-finite numbers takes one at a time; the JSON
 * checker keeps nothing but its position.
 */
#include "strict_readers.h"

#include <cctype>
#include <cstdint>
#include <stdexcept>

namespace pennaril::fuzz {

namespace {

// Carries the reason in what(). The public functions catch this type alone, so another exception,
// such as a failed allocation, passes through them to the caller.
struct Refused : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The code point at `pos` of strict UTF-8, moving past it; refuses what is no UTF-8.
char32_t strictCodePoint(std::string_view text, std::size_t& pos) {
  // Goes through unsigned char because plain char may be signed: 0xC2 would then be negative and
  // pass the test for ASCII below.
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  // The caller must make sure that `pos` is inside the text; there is no check for it here.
  const unsigned char lead = byte(pos);
  std::size_t length = 0;
  char32_t value = 0, least = 0;
  if (lead < 0x80) {
    ++pos;
    // The four ranges leave out 0x80 to 0xBF, which only continue a sequence, 0xC0 and 0xC1, which
    // could only start an overlong one, and 0xF5 upwards, which would lead past 0x10FFFF.
    return lead;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, value = lead & 0x1F, least = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, value = lead & 0x0F, least = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, value = lead & 0x07, least = 0x10000;
  } else {
    throw Refused("a byte that starts no UTF-8 sequence");
  }
  // `length` counts the lead byte too, so a sequence may end exactly at the end of the text.
  if (pos + length > text.size()) throw Refused("a UTF-8 sequence cut short");
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(pos + i) & 0xC0) != 0x80) throw Refused("a UTF-8 sequence broken off");
    // Each continuation byte adds six bits. E2 82 AC starts with 0x2, becomes 0x82 and then
    // 0x20AC.
    value = (value << 6) | (byte(pos + i) & 0x3F);
  }
  // The lead byte alone can't rule these out: E0 80 80 gives 0, below the least value 0x800 for
  // three bytes, ED A0 80 gives the surrogate 0xD800, and F4 90 80 80 gives 0x110000.
  if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
    throw Refused("an overlong UTF-8 sequence or a surrogate");
  }
  pos += length;
  return value;
}

// Tab, line feed and carriage return are the control characters accepted below 0x20. Surrogates,
// 0xFFFE and 0xFFFF fall in the gaps between the ranges.
bool xmlChar(char32_t c) {
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
         (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

bool nameStart(char32_t c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':' || c >= 0xC0;
}

bool nameChar(char32_t c) {
  return nameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == 0xB7;
}

// The reverse of strictCodePoint: 0xE9 becomes C3 A9. It doesn't look for surrogates or values
// that are too large, so the caller has to test with xmlChar first.
void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Holds a view, so the text must outlive the reader. The position and the list are not reset, so
// one reader serves for one call of document().
class XmlReader {
 public:
  explicit XmlReader(std::string_view text) : text_(text) {}

  std::vector<XmlElement> document() {
    // Every character of the document is an XML character.
    for (std::size_t pos = 0; pos < text_.size();) {
      if (!xmlChar(strictCodePoint(text_, pos))) throw Refused("a character XML cannot hold");
    }
    // A declaration counts at the very first byte only. After a leading blank, "<?" would reach
    // element(), where name() refuses the '?'.
    if (text_.starts_with("<?xml")) {
      const std::size_t end = text_.find("?>");
      if (end == std::string_view::npos) throw Refused("the XML declaration has no end");
      pos_ = end + 2;
    }
    blanks();
    if (!at('<')) throw Refused("no root element");
    element();
    blanks();
    if (pos_ != text_.size()) throw Refused("text after the root element");
    return elements_;
  }

 private:
  // False at the end of the text, so callers can test for a character without a bounds check of
  // their own.
  bool at(char c) const { return pos_ < text_.size() && text_[pos_] == c; }
  void expect(char c) {
    if (!at(c)) throw Refused(std::string("expected '") + c + "'");
    ++pos_;
  }
  void blanks() {
    while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t' ||
                                   text_[pos_] == '\n' || text_[pos_] == '\r')) {
      ++pos_;
    }
  }

  std::string name() {
    const std::size_t start = pos_;
    if (pos_ >= text_.size()) throw Refused("a name cut short");
    if (!nameStart(strictCodePoint(text_, pos_))) throw Refused("no name");
    while (pos_ < text_.size()) {
      // Decodes on a copy of the position, so the character that ends the name is left for the
      // caller.
      std::size_t next = pos_;
      if (!nameChar(strictCodePoint(text_, next))) break;
      pos_ = next;
    }
    return std::string(text_.substr(start, pos_ - start));
  }

  // "&amp;", "&#65;" and the like, at '&'.
  void reference(std::string& out) {
    const std::size_t end = text_.find(';', pos_);
    if (end == std::string_view::npos) throw Refused("a reference without ';'");
    const std::string_view ref = text_.substr(pos_ + 1, end - pos_ - 1);
    // Moves past the ';' before the cases are told apart, so each return leaves the position
    // behind the reference.
    pos_ = end + 1;
    if (ref == "amp") return out.push_back('&');
    if (ref == "lt") return out.push_back('<');
    if (ref == "gt") return out.push_back('>');
    if (ref == "quot") return out.push_back('"');
    if (ref == "apos") return out.push_back('\'');
    if (ref.size() >= 2 && ref[0] == '#') {
      const bool hex = ref[1] == 'x';
      const std::string_view digits = ref.substr(hex ? 2 : 1);
      // Eight digits at most keep `code` from wrapping: both 0xFFFFFFFF and 99999999 fit in 32
      // bits. "&#x41;" gives 4 * 16 + 1 = 65.
      if (digits.empty() || digits.size() > 8) throw Refused("a character reference");
      std::uint32_t code = 0;
      for (const char d : digits) {
        const int v = d >= '0' && d <= '9'          ? d - '0'
                      : hex && d >= 'a' && d <= 'f' ? d - 'a' + 10
                      : hex && d >= 'A' && d <= 'F' ? d - 'A' + 10
                                                    : -1;
        if (v < 0) throw Refused("a character reference");
        code = code * (hex ? 16 : 10) + static_cast<std::uint32_t>(v);
      }
      if (!xmlChar(code)) throw Refused("a reference to a character XML cannot hold");
      return appendUtf8(out, code);
    }
    throw Refused("an unknown entity");
  }

  void element() {
    expect('<');
    XmlElement e;
    e.name = name();
    // An index and not a reference, because children add to the same vector and may move its
    // storage. The empty slot is taken before the children are read, which keeps document order:
    // in <a><b/></a>, a is 0 and b is 1.
    const std::size_t index = elements_.size();
    elements_.push_back({});
    while (true) {
      const std::size_t before = pos_;
      blanks();
      if (at('/') || at('>')) break;
      // The end of the tag was tested first, so <a> needs no blank, while <a x="1"y="2"> is
      // refused at the y.
      if (pos_ == before) throw Refused("attributes without space between");
      const std::string key = name();
      blanks();
      expect('=');
      blanks();
      if (!at('"') && !at('\'')) throw Refused("an attribute value without quotes");
      const char quote = text_[pos_++];
      std::string value;
      // The other kind of quote is ordinary text here. At the end of the text at() is false, so
      // the check inside is what ends the loop.
      while (!at(quote)) {
        if (pos_ >= text_.size()) throw Refused("an attribute value without its end");
        const char c = text_[pos_];
        if (c == '<') throw Refused("'<' in an attribute value");
        if (c == '&') {
          // The resolved character goes in as it is: "&#10;" stays a line break and "&lt;" may
          // give the '<' that is refused when raw.
          reference(value);
        } else {
          // A raw tab or line break in an attribute value reads as a space.
          value.push_back(c == '\t' || c == '\n' || c == '\r' ? ' ' : c);
          ++pos_;
        }
      }
      ++pos_;
      // emplace doesn't overwrite an existing key but reports it, which is how a repeated
      // attribute is found.
      if (!e.attributes.emplace(key, value).second) throw Refused("an attribute twice");
    }
    if (at('/')) {
      ++pos_;
      expect('>');
      elements_[index] = std::move(e);
      return;
    }
    expect('>');
    while (true) {
      if (pos_ >= text_.size()) throw Refused("an element without its end tag");
      const char c = text_[pos_];
      if (c == '<') {
        if (text_.substr(pos_).starts_with("</")) break;
        if (text_.substr(pos_).starts_with("<!--")) {
          // The search starts after the four opening characters; otherwise "<!-->" would count as
          // its own end.
          const std::size_t end = text_.find("-->", pos_ + 4);
          if (end == std::string_view::npos) throw Refused("a comment without its end");
          pos_ = end + 3;
          continue;
        }
        // The child gathers its own text, and this element goes on after it: in <a>x<b>y</b>z</a>
        // the text of a is "xz".
        element();
      } else if (c == '&') {
        reference(e.text);
      } else {
        if (text_.substr(pos_).starts_with("]]>")) throw Refused("']]>' in text");
        e.text.push_back(c);
        ++pos_;
      }
    }
    pos_ += 2;
    if (name() != e.name) throw Refused("an end tag of another element");
    blanks();
    expect('>');
    elements_[index] = std::move(e);
  }

  std::string_view text_;
  std::size_t pos_ = 0;
  std::vector<XmlElement> elements_;
};

// Builds no values, so a number too large for a double, such as 1e999, passes as long as it is
// well formed.
class JsonChecker {
 public:
  explicit JsonChecker(std::string_view text) : text_(text) {}

  void document() {
    if (!validUtf8(text_)) throw Refused("no UTF-8");
    blanks();
    value(0);
    blanks();
    if (pos_ != text_.size()) throw Refused("text after the value");
  }

 private:
  bool at(char c) const { return pos_ < text_.size() && text_[pos_] == c; }
  bool digitAt() const { return pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9'; }
  void expect(char c) {
    if (!at(c)) throw Refused(std::string("expected '") + c + "'");
    ++pos_;
  }
  void blanks() {
    while (at(' ') || at('\t') || at('\n') || at('\r')) ++pos_;
  }
  void word(std::string_view w) {
    // Compares a prefix only. In "truex" the x is left over and is refused by the caller, which
    // wants a comma, a bracket or the end.
    if (!text_.substr(pos_).starts_with(w)) throw Refused("an unknown word");
    pos_ += w.size();
  }

  void value(int depth) {
    // Limits the recursion. The outermost value has depth 0, so 201 nested arrays pass and a value
    // inside the innermost one is refused.
    if (depth > 200) throw Refused("nested too deep");
    if (pos_ >= text_.size()) throw Refused("a value cut short");
    switch (text_[pos_]) {
      case '{':
        ++pos_;
        blanks();
        // The empty object is settled before the loop. Inside the loop a key must follow, so a
        // comma just before '}' is refused.
        if (at('}')) {
          ++pos_;
          return;
        }
        while (true) {
          blanks();
          string();
          blanks();
          expect(':');
          blanks();
          value(depth + 1);
          blanks();
          if (at(',')) {
            ++pos_;
            continue;
          }
          expect('}');
          return;
        }
      case '[':
        ++pos_;
        blanks();
        if (at(']')) {
          ++pos_;
          return;
        }
        while (true) {
          blanks();
          value(depth + 1);
          blanks();
          if (at(',')) {
            ++pos_;
            continue;
          }
          expect(']');
          return;
        }
      case '"':
        return string();
      case 't':
        return word("true");
      case 'f':
        return word("false");
      case 'n':
        return word("null");
      default:
        // NaN, Infinity and a leading '+' end up here too and fail for want of a digit.
        return number();
    }
  }

  void string() {
    expect('"');
    while (!at('"')) {
      if (pos_ >= text_.size()) throw Refused("a string without its end");
      const auto c = static_cast<unsigned char>(text_[pos_]);
      if (c < 0x20) throw Refused("a control character in a string");
      ++pos_;
      if (c != '\\') continue;
      if (pos_ >= text_.size()) throw Refused("an escape cut short");
      // Takes the escaped character together with its backslash, so an escaped quote doesn't end
      // the string.
      const char e = text_[pos_++];
      if (e == 'u') {
        for (int i = 0; i < 4; ++i, ++pos_) {
          if (pos_ >= text_.size() || !std::isxdigit(static_cast<unsigned char>(text_[pos_]))) {
            throw Refused("a \\u escape without four hexadecimal digits");
          }
        }
      } else if (std::string_view("\"\\/bfnrt").find(e) == std::string_view::npos) {
        throw Refused("an unknown escape");
      }
    }
    ++pos_;
  }

  void number() {
    if (at('-')) ++pos_;
    // Nothing more is read after a leading zero, so in "01" the 1 is left over for the caller to
    // refuse.
    if (at('0')) {
      ++pos_;
    } else if (digitAt()) {
      while (digitAt()) ++pos_;
    } else {
      throw Refused("no value");
    }
    if (at('.')) {
      ++pos_;
      if (!digitAt()) throw Refused("a point without digits");
      while (digitAt()) ++pos_;
    }
    if (at('e') || at('E')) {
      ++pos_;
      if (at('+') || at('-')) ++pos_;
      if (!digitAt()) throw Refused("an exponent without digits");
      while (digitAt()) ++pos_;
    }
  }

  std::string_view text_;
  std::size_t pos_ = 0;
};

}  // namespace

std::optional<std::string> nonFiniteAttribute(const XmlElement& element) {
  static const char* const numeric[] = {"x",  "y",         "x1",      "y1",     "x2",     "y2",
                                        "cx", "cy",        "r",       "width",  "height", "points",
                                        "d",  "transform", "opacity", "viewBox"};
  // The order of this table, not that of the document, decides which attribute is reported when
  // several match.
  for (const char* name : numeric) {
    const auto found = element.attributes.find(name);
    if (found == element.attributes.end()) continue;
    std::string lower = found->second;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // A search for part of the text also finds "-inf", "Infinity" and one bad number in a long
    // list of points. The message quotes the value in its own case.
    if (lower.find("inf") != std::string::npos || lower.find("nan") != std::string::npos) {
      return std::string(name) + "=\"" + found->second + "\"";
    }
  }
  return std::nullopt;
}

bool validUtf8(std::string_view text) {
  try {
    for (std::size_t pos = 0; pos < text.size();) strictCodePoint(text, pos);
  } catch (const Refused&) {
    return false;
  }
  return true;
}

XmlRead readXml(std::string_view document) {
  try {
    // When a Refused comes out, the elements read so far are lost with the reader, so a problem
    // comes with an empty list.
    return {XmlReader(document).document(), ""};
  } catch (const Refused& refused) {
    return {{}, refused.what()};
  }
}

std::optional<std::string> jsonProblem(std::string_view document) {
  try {
    JsonChecker(document).document();
  } catch (const Refused& refused) {
    return refused.what();
  }
  return std::nullopt;
}

}  // namespace pennaril::fuzz

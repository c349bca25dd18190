// Line breaks found in raw bytes, eight bytes at a time, against a plain
// unit-by-unit reading of the same texts.
#include <gtest/gtest.h>

#include <random>

#include "script_fixtures.h"
#include "text/line_list.h"
#include "text/raw_lines.h"
#include "text/safe_file.h"

namespace pennaril {
namespace {

// Random texts of letters, CR and LF (and, in UTF-16, units whose other
// byte is a CR or LF), long enough to cross several words.
std::vector<std::string> randomTexts() {
  std::mt19937 random(16);
  const std::string pieces[] = {"a", "\r", "\n", "\r\n", "b\xC3\xA4", "\xE2\x80\xA8"};
  std::vector<std::string> texts = {"", "\r", "\n", "\r\n", "x\r\n", "x"};
  for (int i = 0; i < 3000; ++i) {
    std::string text;
    // Most short, some across several blocks of sixty-four bytes; one in
    // four with LF breaks alone, several in a row of sixteen bytes.
    const int length = static_cast<int>(random() % (i % 10 == 0 ? 200 : 40));
    const bool lfAlone = i % 4 == 1;
    for (int k = 0; k < length; ++k) {
      const std::size_t piece = random() % 6;
      text += lfAlone ? (piece < 2 ? "\n" : piece == 5 ? "abcdefgh" : "a") : pieces[piece];
    }
    texts.push_back(text);
  }
  return texts;
}

// The plain reading: whether every break is CR LF and the text ends with one.
bool onlyCrLfModel(const std::u32string& units) {
  for (std::size_t i = 0; i < units.size(); ++i) {
    if (units[i] == '\r' && (i + 1 == units.size() || units[i + 1] != '\n')) return false;
    if (units[i] == '\n' && (i == 0 || units[i - 1] != '\r')) return false;
  }
  return units.empty() || units.back() == '\n';
}

std::u32string unitsOf(const std::string& utf8, TextEncoding encoding) {
  const std::string bytes = test::fileBytes(encoding, utf8).substr(byteOrderMark(encoding).size());
  const RawLines raw(bytes, encoding);
  std::u32string units;
  for (std::size_t at = 0; at < bytes.size(); at += raw.unitBytes()) units += raw.unitAt(at);
  return units;
}

TEST(RawLines, BreaksAreFoundCountedAndCheckedAsUnitByUnit) {
  for (const TextEncoding encoding :
       {TextEncoding::Utf8, TextEncoding::Utf16LE, TextEncoding::Utf16BE}) {
    for (const std::string& utf8 : randomTexts()) {
      const std::string bytes =
          test::fileBytes(encoding, utf8).substr(byteOrderMark(encoding).size());
      const RawLines raw(bytes, encoding);
      const std::u32string units = unitsOf(utf8, encoding);
      const std::size_t unit = raw.unitBytes();
      // The first break from every offset.
      for (std::size_t from = 0; from <= bytes.size(); from += unit) {
        std::size_t expected = from / unit;
        while (expected < units.size() && units[expected] != '\r' && units[expected] != '\n') {
          ++expected;
        }
        ASSERT_EQ(raw.nextBreak(from), expected * unit) << testing::PrintToString(utf8);
      }
      EXPECT_EQ(raw.onlyCrLf(0, bytes.size()), onlyCrLfModel(units))
          << testing::PrintToString(utf8);
      // And from within: the unit before the range does not count.
      for (std::size_t from = unit; from < bytes.size(); from += 7 * unit) {
        EXPECT_EQ(raw.onlyCrLf(from, bytes.size()), onlyCrLfModel(units.substr(from / unit)))
            << testing::PrintToString(utf8) << " from " << from;
      }
      LineList lines;
      lines.setText(utf8);
      EXPECT_EQ(raw.countLines(0, bytes.size()), static_cast<std::size_t>(lines.count()))
          << testing::PrintToString(utf8);
      // Every line with CR LF after it, as the line list's text.
      std::string converted;
      FileSink sink(converted);
      raw.writeWithCrLf(0, bytes.size(), sink);
      EXPECT_EQ(converted,
                test::fileBytes(encoding, lines.text()).substr(byteOrderMark(encoding).size()))
          << testing::PrintToString(utf8);
    }
  }
}

TEST(RawLines, TextsOfSeveralFilePiecesGetTheirBreaksAcrossThePieces) {
  // Short lines with LF, CR and CR LF breaks, a line longer than a piece,
  // and a last line without a break whose length is a multiple of sixteen bytes.
  std::string utf8;
  for (int i = 0; utf8.size() < 3 * kFilePieceBytes; ++i) {
    utf8 += "line " + std::to_string(i) + (i % 7 == 0 ? "\r" : i % 5 == 0 ? "\r\n" : "\n");
  }
  utf8 += std::string(kFilePieceBytes + 5, 'x') + "\n";
  utf8 += std::string(32, 'y');
  for (const TextEncoding encoding : {TextEncoding::Utf8, TextEncoding::Utf16LE}) {
    const std::string bytes =
        test::fileBytes(encoding, utf8).substr(byteOrderMark(encoding).size());
    const RawLines raw(bytes, encoding);
    std::string converted;
    FileSink sink(converted);
    raw.writeWithCrLf(0, bytes.size(), sink);
    LineList lines;
    lines.setText(utf8);
    EXPECT_TRUE(converted ==
                test::fileBytes(encoding, lines.text()).substr(byteOrderMark(encoding).size()));
  }
}

TEST(RawLines, FindsUnitsOnlyOnUnitBoundaries) {
  struct Case {
    TextEncoding encoding;
    std::string text, wanted;
    std::size_t from, expected;
  };
  const Case cases[] = {
      {TextEncoding::Utf8, "abc3374def3374", "3374", 0, 3},
      {TextEncoding::Utf8, "abc3374def3374", "3374", 4, 10},
      {TextEncoding::Utf8, "abc3374def337", "3374", 4, std::string::npos},
      {TextEncoding::Utf8, std::string(40, 'x') + "33", "33", 0, 40},
      // "3\0" "3\0" found one byte off would straddle two units.
      {TextEncoding::Utf16LE, std::string("\x33\x33\x00\x33\x00\x00\x33\x00\x33\x00", 10), "33", 0,
       6},
      {TextEncoding::Utf16LE, std::string("a\x00\x33\x33\x33\x00", 6), "3", 0, 4},
      {TextEncoding::Utf16BE, std::string(24, '\0') + std::string("\x00\x33\x00\x34", 4), "34", 0,
       24},
  };
  for (const Case& c : cases) {
    const RawLines raw(c.text, c.encoding);
    EXPECT_EQ(raw.find(raw.encodeAscii(c.wanted), c.from), c.expected)
        << testing::PrintToString(c.text);
  }
}

}  // namespace
}  // namespace pennaril

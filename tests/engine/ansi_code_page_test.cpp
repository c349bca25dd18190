/*
 * Checks that text in an ANSI code page survives decoding to UTF-8 and encoding back, byte for
 * byte, even where the input is cut inside a character. Bytes that make no character must come
 * back too, and characters the code page lacks must be refused with a message naming them. The
 * Windows-1252 and UTF-8 cases run everywhere; the other code pages are tested on Windows alone,
 * while elsewhere asking for 1251 must throw.
 */
#include "text/ansi_code_page.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "text/text_encoding.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace pennaril {
namespace {

// One decoder takes all pieces, so a character begun in one can end in the next. finish() comes
// last, when no further byte can complete it.
std::string decodeInPieces(const AnsiCodePage& codePage, const std::vector<std::string>& pieces) {
  TextDecoder decoder(TextEncoding::Ansi, codePage);
  std::string out;
  for (const auto& piece : pieces) decoder.decode(piece, out);
  decoder.finish(out);
  return out;
}

std::string encode(const AnsiCodePage& codePage, const std::string& text) {
  std::string out;
  encodeText(TextEncoding::Ansi, text, out, codePage);
  return out;
}

// Text that encodes without trouble gives "no error", so a refusal that fails to come shows up in
// the comparison.
std::string encodeError(const AnsiCodePage& codePage, const std::string& text) {
  try {
    encode(codePage, text);
  } catch (const TextCodingError& error) {
    return error.what();
  }
  return "no error";
}

TEST(AnsiCodePage, Windows1252IsHeldInATableOfItsOwn) {
  const AnsiCodePage codePage(1252);
  EXPECT_EQ(codePage.name(), "Windows-1252");
  EXPECT_FALSE(codePage.isDoubleByte());
  EXPECT_EQ(codePage.characterOf(0x80), U'\u20AC');
  // Windows-1252 assigns no character to 8D; it keeps its own number, so it can be written back.
  EXPECT_EQ(codePage.characterOf(0x8D), U'\u008D');
  EXPECT_EQ(codePage.characterOf(0xE9), U'\u00E9');
  std::string everyByte;
  for (int byte = 1; byte < 256; ++byte) everyByte.push_back(static_cast<char>(byte));
  const std::string text =
      decodeInPieces(codePage, {everyByte.substr(0, 99), everyByte.substr(99)});
  EXPECT_EQ(encode(codePage, text), everyByte);
  EXPECT_EQ(encodeError(codePage, "\xD0\x96"),
            "holds the character U+0416, which the ANSI code page (Windows-1252) cannot hold");
}

TEST(AnsiCodePage, Utf8AsTheAnsiCodePageFollowsTheUtf8Rules) {
  const AnsiCodePage codePage(65001);  // Windows allows it as the system's code page
  EXPECT_TRUE(codePage.isUtf8());
  const std::string bytes = "Ж\xFF日";  // FF is no UTF-8: kept as it was
  // The cut falls inside Ж, which is D0 96 in UTF-8. The stray FF becomes U+DCFF, that is DC00 +
  // FF, written as ED B3 BF.
  const std::string text = decodeInPieces(codePage, {bytes.substr(0, 1), bytes.substr(1)});
  EXPECT_EQ(text, "Ж\xED\xB3\xBF日");
  EXPECT_EQ(encode(codePage, text), bytes);
}

#ifndef _WIN32
TEST(AnsiCodePage, WithoutWindowsTheCodePageIsWindows1252) {
  EXPECT_EQ(AnsiCodePage::system().number(), 1252u);
  EXPECT_EQ(encodingName(TextEncoding::Ansi), "ANSI (Windows-1252)");
  EXPECT_THROW(AnsiCodePage(1251), std::invalid_argument);
}
#else
TEST(AnsiCodePage, TheSystemsCodePageIsTheOneWindowsNames) {
  EXPECT_EQ(AnsiCodePage::system().number(), GetACP());
  // The test run may say which code page the system was set up with.
  if (const char* expected = std::getenv("PENNARIL_EXPECTED_ANSI_CODE_PAGE")) {
    EXPECT_EQ(std::to_string(GetACP()), expected);
  }
  EXPECT_EQ(encodingName(TextEncoding::Ansi), "ANSI (Windows-" + std::to_string(GetACP()) + ")");
}

TEST(AnsiCodePage, CyrillicIsReadAndWrittenInWindows1251) {
  const AnsiCodePage codePage(1251);
  // The literal is split because the digit 1 would otherwise be read as part of the hex escape.
  EXPECT_EQ(decodeInPieces(codePage, {"98\xC6"
                                      "1,76"}),
            "98Ж1,76");
  EXPECT_EQ(encode(codePage, "98Ж1,76 Маршрут"),
            "98\xC6"
            "1,76 \xCC\xE0\xF0\xF8\xF0\xF3\xF2");
  EXPECT_EQ(encodeError(codePage, "café"),
            "holds the character U+00E9, which the ANSI code page (Windows-1251) cannot hold");
  // No best fit: "ā" would otherwise be written as "a".
  EXPECT_EQ(encodeError(codePage, "\xC4\x81"),
            "holds the character U+0101, which the ANSI code page (Windows-1251) cannot hold");
}

TEST(AnsiCodePage, EveryByteComesBackAsItWas) {
  for (const unsigned number : {1250u, 1251u, 1253u, 1255u, 874u}) {
    const AnsiCodePage codePage(number);
    std::string everyByte;
    for (int byte = 1; byte < 256; ++byte) everyByte.push_back(static_cast<char>(byte));
    const std::string text =
        decodeInPieces(codePage, {everyByte.substr(0, 150), everyByte.substr(150)});
    // Only the round trip is compared, not which character each byte became.
    EXPECT_EQ(encode(codePage, text), everyByte) << codePage.name();
  }
}

TEST(AnsiCodePage, ADoubleByteCodePageCarriesALeadByteCutByAPiece) {
  const AnsiCodePage codePage(932);  // Shift JIS: 日 is 93 FA, 本 is 96 7B
  EXPECT_TRUE(codePage.isDoubleByte());
  const std::string bytes = "\x93\xFA\x96\x7B.txt";
  // Cuts at 1 and 3 part a lead byte from its second byte; cuts at 0 and 8 leave one piece empty.
  for (std::size_t cut = 0; cut <= bytes.size(); ++cut) {
    EXPECT_EQ(decodeInPieces(codePage, {bytes.substr(0, cut), bytes.substr(cut)}), "日本.txt")
        << "cut at " << cut;
  }
  EXPECT_EQ(encode(codePage, "日本.txt"), bytes);
  // A lead byte at the very end, or before a byte that makes no pair, is kept.
  for (const std::string& odd : {std::string("a\x93"), std::string("\x93\x0A"
                                                                   "b")}) {
    const std::string text = decodeInPieces(codePage, {odd});
    // Only ASCII can precede the lead byte here, so its offset is the same in the decoded text. 93
    // is kept as U+DC93, the bytes ED B2 93.
    EXPECT_EQ(text.substr(odd.find('\x93'), 3), "\xED\xB2\x93");
    EXPECT_EQ(encode(codePage, text), odd);
  }
}
#endif

}  // namespace
}  // namespace pennaril

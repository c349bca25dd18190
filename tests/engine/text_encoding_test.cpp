/*
 * Checks the conversion between file bytes and the engine's internal text for ANSI, UTF-8 and both
 * UTF-16 orders. Bytes pass through a TextDecoder, which takes them in pieces and needs a final
 * finish call, and go back through encodeText, which appends to its output. The main rule tested
 * is that opening and saving loses nothing: malformed input comes back byte for byte, and text
 * that an encoding cannot hold raises TextCodingError. Two further groups cover how an encoding is
 * recognised, with and without a byte-order mark.
 */
#include "text/text_encoding.h"

#include <gtest/gtest.h>

#include "text/unicode.h"

namespace pennaril {
namespace {

std::string decodeWhole(TextEncoding encoding, std::string_view bytes) {
  TextDecoder decoder(encoding);
  std::string out;
  decoder.decode(bytes, out);
  // A sequence cut off at the end of the input can be settled only here, because until then more
  // bytes might follow.
  decoder.finish(out);
  return out;
}

std::string encode(TextEncoding encoding, std::string_view text) {
  std::string out;
  encodeText(encoding, text, out);
  return out;
}

TEST(TextEncoding, TheByteOrderMarkDecidesTheEncoding) {
  // A mark counts only when complete: "\xEF\xBB" without the third byte is ANSI with a mark length
  // of 0, so those bytes stay part of the text.
  struct Case {
    std::string head;
    TextEncoding encoding;
    std::size_t markLength;
  } cases[] = {
      {"\xEF\xBB\xBFPushF", TextEncoding::Utf8, 3},
      {"\xFF\xFEP\0", TextEncoding::Utf16LE, 2},
      {"\xFE\xFF\0P", TextEncoding::Utf16BE, 2},
      {"\xEF\xBBPushF", TextEncoding::Ansi, 0},
      {"PushF", TextEncoding::Ansi, 0},
      {"", TextEncoding::Ansi, 0},
  };
  for (const auto& c : cases) {
    const DetectedEncoding detected = detectEncoding(c.head);
    EXPECT_EQ(detected.encoding, c.encoding) << testing::PrintToString(c.head);
    EXPECT_EQ(detected.markLength, c.markLength) << testing::PrintToString(c.head);
  }
}

// Every way of cutting the input into two pieces must decode as the whole.
TEST(TextEncoding, DecodingInPiecesGivesTheSameTextAsDecodingAtOnce) {
  // Holds characters of one to four bytes, then a byte that is never valid, a sequence broken off
  // by "z" and a lead byte at the very end.
  const std::string utf8 = "a\xD0\x96\xE2\x82\xAC\xF0\x9F\x9A\x97\xFF\xE2\x82z\xC3";
  // The units are "a", a surrogate pair, a lone low surrogate, "z" and a lone high surrogate at
  // the end. The length is given because the NUL bytes would otherwise end the string early.
  const std::string utf16le("a\0\x3D\xD8\x97\xDE\x00\xDCz\0\x00\xD8", 12);
  const std::string utf16be("\0a\xD8\x3D\xDE\x97\xDC\x00\0z\xD8\x00", 12);
  const std::pair<TextEncoding, std::string> inputs[] = {{TextEncoding::Utf8, utf8},
                                                         {TextEncoding::Utf16LE, utf16le},
                                                         {TextEncoding::Utf16BE, utf16be},
                                                         {TextEncoding::Ansi, "a\x80\x81\xFF"}};
  for (const auto& [encoding, bytes] : inputs) {
    const std::string whole = decodeWhole(encoding, bytes);
    for (std::size_t cut = 0; cut <= bytes.size(); ++cut) {
      // Two cuts make three pieces, empty ones included, so a four-byte character can be spread
      // over three calls. The 15 bytes of UTF-8 input give 136 combinations.
      for (std::size_t second = cut; second <= bytes.size(); ++second) {
        TextDecoder decoder(encoding);
        std::string out;
        decoder.decode(std::string_view(bytes).substr(0, cut), out);
        decoder.decode(std::string_view(bytes).substr(cut, second - cut), out);
        decoder.decode(std::string_view(bytes).substr(second), out);
        decoder.finish(out);
        EXPECT_EQ(out, whole) << encodingName(encoding) << " cut at " << cut << ", " << second;
      }
    }
  }
}

TEST(TextEncoding, BytesThatAreNoValidUtf8ComeBackUnchanged) {
  const std::string cases[] = {
      "\xC0\x80",                  // overlong NUL
      "\xE0\x80\xAF",              // overlong slash
      "\xED\xA0\x80",              // an encoded surrogate
      "\xED\xA0\x80\xED\xB0\x80",  // an encoded surrogate pair
      "\xF4\x90\x80\x80",          // past U+10FFFF
      "\xF5\x80",                  // no such lead byte
      "\x80\xBF",                  // continuation bytes alone
      "ok\xE2\x82",                // cut at the end
      "\xFF\xFE",                  // a mark in the middle of the text
      "\xE2\x82\xAC",              // valid: the euro sign
  };
  for (const std::string& bytes : cases) {
    // The mark is not looked for here, so "\xFF\xFE" is decoded as ordinary bytes of the text.
    const std::string text = decodeWhole(TextEncoding::Utf8, bytes);
    EXPECT_EQ(encode(TextEncoding::Utf8, text), bytes) << testing::PrintToString(bytes);
    // Kept bytes must also survive the trip through UTF-16 strings, or showing a text in the
    // window would change it.
    EXPECT_EQ(fromUtf16(toUtf16(text)), text) << "the window's strings keep them too";
  }
  EXPECT_EQ(decodeWhole(TextEncoding::Utf8, "\xE2\x82\xAC"), "\xE2\x82\xAC");
}

TEST(TextEncoding, LoneUtf16SurrogatesComeBackUnchanged) {
  // The literal is split because a hex escape runs on over following hex digits: "\xDC" directly
  // before "a" would be read as one escape. The units are a lone low surrogate, "a", a high one
  // without its partner, "b" and a high one at the end.
  const std::string le(
      "\x00\xDC"
      "a\0"
      "\x3D\xD8"
      "b\0"
      "\x3D\xD8",
      10);
  const std::string be(
      "\xDC\x00"
      "\0a"
      "\xD8\x3D"
      "\0b"
      "\xD8\x3D",
      10);
  EXPECT_EQ(encode(TextEncoding::Utf16LE, decodeWhole(TextEncoding::Utf16LE, le)), le);
  EXPECT_EQ(encode(TextEncoding::Utf16BE, decodeWhole(TextEncoding::Utf16BE, be)), be);
}

// Lone low surrogates of UTF-16 text are held as the bytes a UTF-8 file
// keeps. Side by side they may spell a valid UTF-8 sequence ("\xC3\xA9" is
// U+00E9): UTF-8 refuses such text rather than write another character.
TEST(TextEncoding, LoneSurrogatesThatWouldSpellAnotherCharacterInUtf8AreRefused) {
  const std::string spelling =
      decodeWhole(TextEncoding::Utf16LE, std::string("\xC3\xDC\xA9\xDC", 4));
  EXPECT_THROW(encode(TextEncoding::Utf8, spelling), TextCodingError);
  // encodeText appends to what is already there, so a failure must leave the earlier content as it
  // was and add nothing.
  std::string out = "kept";
  EXPECT_THROW(encodeText(TextEncoding::Utf8, spelling, out), TextCodingError);
  EXPECT_EQ(out, "kept") << "nothing of the refused text is left behind";
  // Apart, or in an order no sequence takes, they are kept bytes as before.
  for (const std::string& units : {std::string("\xC3\xDC"
                                               "a\0"
                                               "\xA9\xDC",
                                               6),
                                   std::string("\xA9\xDC\xC3\xDC", 4)}) {
    // With "a" between them, or with the continuation byte 0xA9 before the lead byte 0xC3, the
    // kept bytes form no valid sequence, so decoding the UTF-8 gives the same text again.
    const std::string text = decodeWhole(TextEncoding::Utf16LE, units);
    EXPECT_EQ(decodeWhole(TextEncoding::Utf8, encode(TextEncoding::Utf8, text)), text);
  }
}

TEST(TextEncoding, Utf16WithAnOddByteCountIsRefused) {
  TextDecoder decoder(TextEncoding::Utf16LE);
  std::string out;
  // Three bytes are one full unit and half of the next. This call must not throw, since the
  // missing byte could come with another piece; only finish knows that it will not.
  decoder.decode(std::string("a\0b", 3), out);
  EXPECT_THROW(decoder.finish(out), TextCodingError);
}

TEST(TextEncoding, EveryAnsiByteStandsForOneCharacterAndComesBack) {
  std::string all;
  for (int byte = 0; byte < 256; ++byte) all.push_back(static_cast<char>(byte));
  const std::string text = decodeWhole(TextEncoding::Ansi, all);
  // The whole table comes back only if no two bytes decode to the same character.
  EXPECT_EQ(encode(TextEncoding::Ansi, text), all);
  EXPECT_EQ(decodeWhole(TextEncoding::Ansi, "\x80"), "\xE2\x82\xAC");  // the euro sign
  EXPECT_EQ(decodeWhole(TextEncoding::Ansi, "\x81"), "\xC2\x81");      // unassigned: U+0081
  EXPECT_EQ(decodeWhole(TextEncoding::Ansi, "\xE9"), "\xC3\xA9");
}

TEST(TextEncoding, CharactersAnEncodingCannotHoldAreRefusedByName) {
  // Byte 0x80 decodes to the euro sign, so no byte is left for U+0080 and it is refused, although
  // U+0081 has its own byte.
  struct Case {
    TextEncoding encoding;
    std::string text;
    std::string named;
  } cases[] = {
      {TextEncoding::Ansi, "PushF \xD0\x96", "U+0416"},
      {TextEncoding::Ansi, "\xC2\x80", "U+0080"},  // 0x80 is the euro sign, not U+0080
      {TextEncoding::Ansi, "\xED\xB2\x80", "U+DC80"},
      {TextEncoding::Utf8, "\xED\xA0\x80", "U+D800"},
  };
  for (const auto& c : cases) {
    try {
      encode(c.encoding, c.text);
      // Without this line a call that throws nothing would let the test pass.
      ADD_FAILURE() << "no error for " << testing::PrintToString(c.text);
    } catch (const TextCodingError& error) {
      EXPECT_NE(std::string(error.what()).find(c.named), std::string::npos) << error.what();
    }
  }
}

TEST(TextEncoding, Utf16EncodingWritesPairsForCharactersBeyondTheBasicPlane) {
  // U+1F697 less 0x10000 is 0xF697. Its upper ten bits, 0x3D, give 0xD83D and its lower ten,
  // 0x297, give 0xDE97, each written low byte first. No byte-order mark is added.
  EXPECT_EQ(encode(TextEncoding::Utf16LE, "a\xF0\x9F\x9A\x97"),
            std::string("a\0\x3D\xD8\x97\xDE", 6));
  EXPECT_EQ(encode(TextEncoding::Utf16BE, "\xD0\x96"), std::string("\x04\x16", 2));
}

}  // namespace
}  // namespace pennaril

namespace pennaril {
namespace {

// Runs of ASCII of every length up to a few words, between characters beyond
// ASCII, encode as the characters one by one would.
TEST(TextEncoding, RunsOfAsciiEncodeAsTheirCharactersOneByOne) {
  // One neighbour has two bytes in UTF-8, one has four, and the empty one leaves a run of plain
  // ASCII.
  const std::string beyond[] = {"\xC3\xA9", "\xF0\x9F\x98\x80", ""};
  for (const TextEncoding encoding :
       {TextEncoding::Ansi, TextEncoding::Utf8, TextEncoding::Utf16LE, TextEncoding::Utf16BE}) {
    for (std::size_t length = 0; length <= 20; ++length) {
      for (const std::string& around : beyond) {
        if (encoding == TextEncoding::Ansi && around.size() == 4) continue;  // no such character
        std::string text = around;
        // The letters run from "A" up to "T", all different, so a swapped, doubled or dropped byte
        // shows in the comparison.
        for (std::size_t i = 0; i < length; ++i) text += static_cast<char>('A' + i);
        text += around;
        std::string oneByOne;
        for (std::size_t pos = 0; pos < text.size();) {
          const std::size_t start = pos;
          // nextCodePoint moves pos past one character, so the bytes from start to pos are that
          // character alone, and encoding it by itself gives a fast path for runs no chance to
          // act.
          nextCodePoint(text, pos);
          encodeText(encoding, text.substr(start, pos - start), oneByOne);
        }
        EXPECT_EQ(encode(encoding, text), oneByOne) << encodingName(encoding) << " " << length;
        // Decoding the result back catches an error that both ways of encoding might share.
        EXPECT_EQ(decodeWhole(encoding, oneByOne), text) << encodingName(encoding) << " " << length;
      }
    }
  }
}

// A NUL in every second byte of the first 512, and no byte-order mark.
TEST(Utf16WithoutMark, IsANulInEverySecondOfTheFirst512Bytes) {
  const std::string le = std::string(":\0L\0a\0b\0", 8);
  const std::string be = std::string("\0:\0L\0a\0b", 8);
  // 256 pairs fill exactly 512 bytes, so the four letters added after them, which hold no NUL,
  // must not count.
  std::string lateText;
  for (int i = 0; i < 256; ++i) lateText += std::string("a\0", 2);
  lateText += "xyzw";  // past the first 512 bytes
  // Either byte order will do, as long as the NULs keep to one side. A ninth byte without a
  // partner is ignored, but a single byte is no pair and gives false. One pair without a NUL, such
  // as "ab", is enough to refuse, and so is a mark at the start.
  const struct {
    std::string bytes;
    bool looks;
  } cases[] = {
      {le, true},
      {be, true},
      {lateText, true},
      {le + "x", true},
      {std::string("\0", 1), false},
      {"", false},
      {std::string("\xFF\xFE:\0L\0", 6), false},
      {std::string("\xFE\xFF\0:\0L", 6), false},
      {std::string("\xEF\xBB\xBF:\0L\0", 7), false},
      {std::string(":\0L\0ab", 6), false},
      {":Label3372\r\n", false},
      {std::string("\0\0\0\0", 4), true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(looksLikeUtf16WithoutMark(c.bytes), c.looks) << testing::PrintToString(c.bytes);
  }
}

}  // namespace
}  // namespace pennaril

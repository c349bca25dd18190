/*
 * Takes line lists through files and byte strings in four encodings and compares the results byte
 * for byte. Loading finds the encoding and cuts the lines, the list remembers that encoding, and
 * saving writes it again with CR LF after each line. A load or save that fails must leave the list
 * or the file on disk as it was. The last test reads large files through WholeFile alone.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "script_fixtures.h"
#include "text/errors.h"
#include "text/line_list.h"
#include "text/safe_file.h"
#include "text/whole_file.h"

namespace pennaril {
namespace {

using test::linesOf;

using test::fileBytes;
using test::joinLines;
using test::readBytes;
using test::TempDir;
using test::writeBytes;

constexpr TextEncoding kAllEncodings[] = {TextEncoding::Ansi, TextEncoding::Utf8,
                                          TextEncoding::Utf16LE, TextEncoding::Utf16BE};

TEST(LineListFile, AScriptInEachEncodingLoadsAndSavesBackByteForByte) {
  TempDir dir;
  const auto lines = test::tenMissionScript();
  for (TextEncoding encoding : kAllEncodings) {
    // The added line holds an e with an acute accent, which Windows-1252 has as the single byte
    // E9, so the same text fits the ANSI case as well as the Unicode ones.
    const std::string bytes = fileBytes(encoding, joinLines(lines) + "caf\xC3\xA9\r\n");
    writeBytes(dir.path("in.txt"), bytes);
    LineList list;
    list.loadFromFile(dir.path("in.txt"));
    EXPECT_EQ(list.encoding(), encoding);
    EXPECT_EQ(list.count(), static_cast<int>(lines.size()) + 1);
    EXPECT_EQ(list[0], lines[0]);
    EXPECT_EQ(list[list.count() - 1], "caf\xC3\xA9");
    list.saveToFile(dir.path("out.txt"));
    EXPECT_EQ(readBytes(dir.path("out.txt")), bytes) << encodingName(encoding);
  }
}

TEST(LineListFile, AnyLineBreakIsReadAndEveryLineIsWrittenWithCrLf) {
  TempDir dir;
  for (TextEncoding encoding : kAllEncodings) {
    // The three texts differ in their breaks, and the first has no final one; all three give the
    // same lines and are saved as the same bytes, so saving adds the missing last break.
    for (const char* text :
         {"PushF 1\nNegF\nJump", "PushF 1\rNegF\rJump\r", "PushF 1\r\nNegF\nJump\r"}) {
      writeBytes(dir.path("in.txt"), fileBytes(encoding, std::string(text)));
      LineList list;
      list.loadFromFile(dir.path("in.txt"));
      EXPECT_EQ(linesOf(list), (std::vector<std::string>{"PushF 1", "NegF", "Jump"}));
      list.saveToFile(dir.path("out.txt"));
      EXPECT_EQ(readBytes(dir.path("out.txt")), fileBytes(encoding, "PushF 1\r\nNegF\r\nJump\r\n"));
    }
  }
}

TEST(LineListFile, OddBytesSurviveLoadAndSave) {
  TempDir dir;
  std::string everyAnsiByte;
  for (int byte = 0; byte < 256; ++byte) {
    // CR and LF would cut the line, so 254 byte values remain. They stand in rising order, so the
    // file starts with 0 and 1 and not with the bytes of an encoding mark.
    if (byte != '\r' && byte != '\n') everyAnsiByte.push_back(static_cast<char>(byte));
  }
  // Text that cannot be decoded must still come back unchanged. The UTF-8 case has a stray FF, an
  // overlong C0 80, a surrogate written as ED A0 80 and a character cut short by the line break.
  // The lengths given with some strings keep the NUL bytes, where a plain literal would end.
  const std::pair<const char*, std::string> cases[] = {
      {"every ANSI byte, NUL included", everyAnsiByte + "\r\n"},
      {"invalid UTF-8 after a mark", "\xEF\xBB\xBFok\xFF\xC0\x80\xED\xA0\x80\r\nx\xE2\x82\r\n"},
      {"lone UTF-16 surrogates", std::string("\xFF\xFE\x00\xDC\r\0\n\0\x3D\xD8\r\0\n\0", 14)},
      {"NUL inside a UTF-8 line", std::string("\xEF\xBB\xBF"
                                              "a\0b\r\n",
                                              8)},
  };
  for (const auto& [name, bytes] : cases) {
    writeBytes(dir.path("in.txt"), bytes);
    LineList list;
    list.loadFromFile(dir.path("in.txt"));
    list.saveToFile(dir.path("out.txt"));
    EXPECT_EQ(readBytes(dir.path("out.txt")), bytes) << name;
  }
}

// A file is read a piece at a time; what stands across the border of two
// pieces must come out the same as anywhere else.
TEST(LineListFile, LineBreaksAndCharactersAcrossPieceBordersAreKept) {
  TempDir dir;
  const std::size_t border = kFilePieceBytes;
  struct Case {
    const char* name;
    std::string bytes;
    std::string lastLine;
  };
  // One byte short of a piece, so the CR that follows is the last byte of the first piece and the
  // LF the first byte of the second.
  const std::string filler(border - 1, 'x');
  const Case cases[] = {
      {"CR LF split", filler + "\r\nend\r\n", "end"},
      {"UTF-8 character split",
       "\xEF\xBB\xBF" + std::string(border - 4, 'x') + "\xD0\x96\xE2\x82\xAC\r\n",
       std::string(border - 4, 'x') + "\xD0\x96\xE2\x82\xAC"},
      {"UTF-16 pair split",
       [&] {
         // The mark and the filler take border - 2 bytes, so the first half of the surrogate pair
         // fills the piece and the second half opens the next. The border must be even, or the
         // file would have an odd number of bytes and be refused.
         std::string b = "\xFF\xFE" + std::string(border - 4, 'y');
         b += std::string("\x3D\xD8\x97\xDE\r\0\n\0", 8);
         return b;
       }(),
       ""},
  };
  for (const auto& c : cases) {
    writeBytes(dir.path("in.txt"), c.bytes);
    LineList list;
    list.loadFromFile(dir.path("in.txt"));
    // Were the CR and the LF counted apart, an empty line would stand between the filler and
    // "end", giving 3 lines.
    if (c.name == std::string("CR LF split")) {
      EXPECT_EQ(list.count(), 2) << "the CR LF makes one break, not two";
    }
    // The UTF-16 case names no last line and is checked through its saved bytes alone.
    if (!c.lastLine.empty()) {
      EXPECT_EQ(list[list.count() - 1], c.lastLine) << c.name;
    }
    list.saveToFile(dir.path("out.txt"));
    EXPECT_EQ(readBytes(dir.path("out.txt")), c.bytes) << c.name;
  }
}

TEST(LineListFile, AFileThatCannotBeReadLeavesTheListAsItWas) {
  TempDir dir;
  writeBytes(dir.path("utf16.txt"), fileBytes(TextEncoding::Utf16BE, "kept\r\n"));
  // The literal is in two parts because "a" is a hex digit and would be taken into the escape
  // \xFE. Of the 5 bytes 2 are the mark, and the 3 left cannot be split into 16-bit units.
  writeBytes(dir.path("odd.txt"), std::string("\xFF\xFE"
                                              "a\0b",
                                              5));
  const struct {
    std::string path;
    std::string message;
  } cases[] = {
      {dir.path("missing.txt"), "Cannot open file \"" + dir.path("missing.txt") + "\". " +
                                    test::systemReasonFor(test::SystemFailure::NoSuchFile)},
      {dir.path(""), "Cannot open file \"" + dir.path("") + "\". " +
                         test::systemReasonFor(test::SystemFailure::IsFolder)},
      {dir.path("odd.txt"),
       "Cannot open file \"" + dir.path("odd.txt") +
           "\". The file has an odd number of bytes, so it is no UTF-16 LE text"},
  };
  for (const auto& c : cases) {
    LineList list;
    // The list starts with a line and an encoding that a new list does not have, so a failed load
    // that cleared either would show.
    list.loadFromFile(dir.path("utf16.txt"));
    try {
      list.loadFromFile(c.path);
      ADD_FAILURE() << "no error for " << c.path;
    } catch (const FileOpenError& error) {
      EXPECT_EQ(error.what(), c.message);
    }
    EXPECT_EQ(linesOf(list), std::vector<std::string>{"kept"});
    EXPECT_EQ(list.encoding(), TextEncoding::Utf16BE);
  }
}

TEST(LineListFile, ClearingKeepsTheEncodingAndANewListSavesAnsiWithoutMark) {
  TempDir dir;
  writeBytes(dir.path("in.txt"), fileBytes(TextEncoding::Utf16LE, "old\r\n"));
  LineList loaded;
  loaded.loadFromFile(dir.path("in.txt"));
  loaded.clear();
  loaded.add("new");
  loaded.saveToFile(dir.path("out.txt"));
  EXPECT_EQ(readBytes(dir.path("out.txt")), fileBytes(TextEncoding::Utf16LE, "new\r\n"));

  LineList fresh;
  fresh.add("caf\xC3\xA9");
  fresh.saveToFile(dir.path("fresh.txt"));
  EXPECT_EQ(readBytes(dir.path("fresh.txt")), "caf\xE9\r\n");
}

TEST(LineListFile, ACharacterTheAnsiCodePageLacksRefusesTheSaveAndNamesTheLine) {
  TempDir dir;
  writeBytes(dir.path("script.txt"), "old content\r\n");
  LineList list;
  list.add("PushF 1");
  list.add("PushF \xD0\x96");
  try {
    list.saveToFile(dir.path("script.txt"));
    ADD_FAILURE() << "no error";
  } catch (const FileCreateError& error) {
    EXPECT_EQ(std::string(error.what()),
              "Cannot create file \"" + dir.path("script.txt") +
                  "\". Line 2 holds the character U+0416, which the ANSI code page "
                  "(Windows-1252) cannot hold");
  }
  EXPECT_EQ(readBytes(dir.path("script.txt")), "old content\r\n");
  // The refused save leaves no half-written or temporary file beside the old one.
  EXPECT_EQ(dir.entries(), std::vector<std::string>{"script.txt"});
}

TEST(LineListFile, AnEmptyFileGivesAnEmptyList) {
  TempDir dir;
  writeBytes(dir.path("empty.txt"), "");
  LineList list;
  list.add("old");
  list.loadFromFile(dir.path("empty.txt"));
  EXPECT_EQ(list.count(), 0);
  list.saveToFile(dir.path("out.txt"));
  EXPECT_EQ(readBytes(dir.path("out.txt")), "");
}

}  // namespace
}  // namespace pennaril

namespace pennaril {
namespace {

// Standard input has no path: its whole bytes are read, and the bytes a save
// would write are handed back.
TEST(LineListBytes, BytesLoadLikeAFileAndComeBackAsSavingWritesThem) {
  TempDir dir;
  const auto lines = test::tenMissionScript();
  const std::string odd = "\xEF\xBB\xBFok\xFF\xC0\x80\r\nx\xE2\x82\r\n";
  for (TextEncoding encoding : kAllEncodings) {
    for (const std::string& bytes :
         {fileBytes(encoding, joinLines(lines) + "caf\xC3\xA9\r\n"), odd}) {
      writeBytes(dir.path("in.txt"), bytes);
      LineList fromFile, fromBytes;
      fromFile.loadFromFile(dir.path("in.txt"));
      fromBytes.loadFromBytes(bytes, "standard input");
      EXPECT_EQ(linesOf(fromBytes), linesOf(fromFile));
      EXPECT_EQ(fromBytes.encoding(), fromFile.encoding());
      fromFile.saveToFile(dir.path("out.txt"));
      EXPECT_EQ(fromBytes.bytes(), readBytes(dir.path("out.txt"))) << encodingName(encoding);
    }
  }
  LineList list;
  list.setText("kept\r\n");
  try {
    list.loadFromBytes(std::string("\xFF\xFE"
                                   "a",
                                   3),
                       "standard input");
    ADD_FAILURE() << "an odd number of UTF-16 bytes was read";
  } catch (const FileOpenError& error) {
    // The name handed in with the bytes stands in the message where a path would.
    EXPECT_NE(std::string(error.what()).find("\"standard input\""), std::string::npos)
        << error.what();
  }
  EXPECT_EQ(linesOf(list), (std::vector<std::string>{"kept"}));
}

// The bytes in a chosen encoding are those a save in that encoding writes;
// an encoding that cannot hold a character refuses as the save does.
TEST(LineListBytes, BytesInAChosenEncodingAreWhatASaveInItWrites) {
  TempDir dir;
  LineList list;
  list.setText(joinLines(test::tenMissionScript()) + "caf\xC3\xA9\r\n");
  for (TextEncoding encoding : kAllEncodings) {
    list.saveToFile(dir.path("out.txt"), encoding);
    EXPECT_EQ(list.bytes(encoding), readBytes(dir.path("out.txt"))) << encodingName(encoding);
  }
  // The loop's saves in other encodings, the last in UTF-16 BE, have not changed the list's own
  // encoding: bytes() still gives ANSI, as for a list that never loaded a file.
  EXPECT_EQ(list.bytes(TextEncoding::Ansi), list.bytes());

  list.add("PushF \xD0\x96");
  try {
    (void)list.bytes(TextEncoding::Ansi);
    ADD_FAILURE() << "no error";
  } catch (const TextCodingError& error) {
    // With no file involved the error is a TextCodingError holding the bare reason; a save puts
    // the same reason behind "Cannot create file" in a FileCreateError.
    EXPECT_EQ(std::string(error.what()),
              "Line " + std::to_string(list.count()) +
                  " holds the character U+0416, which the ANSI code page (Windows-1252) "
                  "cannot hold");
  }
  EXPECT_EQ(list.bytes(TextEncoding::Utf8).substr(0, 3), "\xEF\xBB\xBF");
}

TEST(WholeFile, LargeFilesReadInPartsComeOutWhole) {
  // Sizes that split into two, three and four parts, one that ends just
  // past a part's boundary, and one too small to split; every byte tells
  // its place, so that a part read to the wrong place shows.
  TempDir dir;
  const std::size_t mebibyte = std::size_t{1} << 20;
  for (const std::size_t size : {std::size_t{1000}, 8 * mebibyte, 8 * mebibyte + 1, 12 * mebibyte,
                                 18 * mebibyte + 3, 24 * mebibyte}) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) {
      bytes[i] = static_cast<char>((i * 2654435761u) >> 13);
    }
    writeBytes(dir.path("large.bin"), bytes);
    WholeFile file;
    ASSERT_TRUE(file.read(dir.path("large.bin"))) << size;
    // The buffers are compared inside EXPECT_TRUE so that a mismatch does not print megabytes of
    // bytes.
    EXPECT_TRUE(file.bytes() == bytes) << size;
  }
}

}  // namespace
}  // namespace pennaril

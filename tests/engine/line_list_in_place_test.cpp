// A file whose bytes are already its text (ASCII, valid UTF-8) is read
// whole and its lines are found in place: the list must then read, find,
// edit and save exactly as a list whose text was decoded.
#include <gtest/gtest.h>

#include "script_fixtures.h"
#include "text/line_list.h"
#include "text/safe_file.h"

namespace pennaril {
namespace {

using test::linesOf;
using test::readBytes;
using test::TempDir;
using test::writeBytes;

struct Case {
  const char* name;
  std::string bytes;
};

std::vector<Case> cases() {
  // Longer than one piece read at a time, with a line across the border.
  std::string large = "\xEF\xBB\xBF";
  while (large.size() < kFilePieceBytes + 4096)
    large +=
        "PushS Stra\xC3\x9F"
        "e 12\nNegF\r\n";
  return {
      {"ASCII with CR LF", "PushF 1\r\nNegF\r\n:Label3374\r\n"},
      {"ASCII with LF and no final break", "PushF 1\nNegF\n:label3374"},
      {"UTF-8 with a mark and lone CRs",
       "\xEF\xBB\xBF"
       "caf\xC3\xA9\rNegF\r\r\xE2\x84\xAAiosk\r"},
      {"UTF-8 with every break",
       "\xEF\xBB\xBF"
       "a\r\nb\nc\rd\n\re\r\r\nf"},
      {"only breaks", "\r\n\n\r\r\n"},
      {"NUL in a line", std::string("a\0b\r\nc", 6)},
      {"larger than a piece", large},
  };
}

void edit(LineList& list) {
  list.put(0, "PushF 2");
  list.insert(1, "NegF");
  list.remove(list.count() - 1);
  list.add("Jump @Label3382");
  // Enough replacements that unused text is packed away.
  for (int i = 0; i < 40; ++i) list.put(list.count() / 2, std::string(64 + i, 'x'));
}

TEST(LineListInPlace, ReadsFindsEditsAndSavesAsDecodedText) {
  TempDir dir;
  for (const Case& c : cases()) {
    writeBytes(dir.path("in.txt"), c.bytes);
    LineList inPlace, decoded;
    inPlace.loadFromFile(dir.path("in.txt"));
    decoded.loadFromBytes(c.bytes, "in.txt");
    ASSERT_EQ(linesOf(inPlace), linesOf(decoded)) << c.name;
    EXPECT_EQ(inPlace.encoding(), decoded.encoding()) << c.name;
    EXPECT_EQ(inPlace.text(), decoded.text()) << c.name;
    for (const char* wanted : {":LABEL3374", "KIOSK", "negf", "", "e 12"}) {
      EXPECT_EQ(inPlace.find(wanted), decoded.find(wanted)) << c.name << ": " << wanted;
    }
    edit(inPlace);
    edit(decoded);
    inPlace.saveToFile(dir.path("out.txt"));
    EXPECT_EQ(readBytes(dir.path("out.txt")), decoded.bytes()) << c.name;
  }
}

TEST(LineListInPlace, TheKelvinSignIsFoundAsTheLetterK) {
  TempDir dir;
  writeBytes(dir.path("in.txt"),
             "\xEF\xBB\xBF"
             "kiosk\n\xE2\x84\xAAIOSK\nKiosk\n");
  LineList list;
  list.loadFromFile(dir.path("in.txt"));
  list.remove(0);
  // The first line left holds the Kelvin sign: three bytes, five characters.
  EXPECT_EQ(list.find("kiosk"), 0);
}

}  // namespace
}  // namespace pennaril

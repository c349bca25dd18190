// A file another program changes while it is read, or between the read and
// the save: the read is taken again or refused, the save stops before it
// replaces anything that program wrote.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

#include <atomic>
#include <filesystem>
#include <functional>
#include <thread>

#include "script/block_in_file.h"
#include "script/script_layout.h"
#include "script_fixtures.h"
#include "text/content_digest.h"
#include "text/errors.h"
#include "text/file_path.h"
#include "text/file_stamp.h"
#include "text/line_list.h"
#include "text/safe_file.h"
#include "text/whole_file.h"

namespace pennaril {
namespace {

namespace fs = std::filesystem;
using test::readBytes;
using test::TempDir;
using test::writeBytes;

std::string script(const std::string& filler) {
  std::vector<std::string> lines = test::tenMissionScript();
  lines.push_back("; " + filler);
  return test::joinLines(lines);
}

// The observer set for one test, and taken away after it.
class ObservedRead {
 public:
  explicit ObservedRead(FileReadObserver observer) { setFileReadObserver(std::move(observer)); }
  ~ObservedRead() { setFileReadObserver({}); }
  ObservedRead(const ObservedRead&) = delete;
  ObservedRead& operator=(const ObservedRead&) = delete;
};

// Each way of reading a whole file, giving the bytes it read and their version.
struct Reader {
  const char* name;
  std::function<std::pair<std::string, FileStamp>(const std::string& path)> read;
};

const Reader kReaders[] = {
    {"WholeFile",
     [](const std::string& path) {
       WholeFile file;
       EXPECT_TRUE(file.read(path));
       return std::pair(std::string(file.bytes()), file.stamp());
     }},
    {"LineList",
     [](const std::string& path) {
       LineList lines;
       const FileVersion version = lines.loadFromFile(path);
       EXPECT_EQ(version.digest, digestOf(lines.bytes()));
       return std::pair(lines.bytes(), version.stamp);
     }},
    {"BlockInFile",
     [](const std::string& path) {
       const auto block = BlockInFile::read(path, missionLabel(3));
       EXPECT_TRUE(block.has_value());
       if (!block) return std::pair(std::string(), FileStamp{});
       EXPECT_EQ(block->version().digest, digestOf(block->fileBytes()));
       return std::pair(std::string(block->fileBytes()), block->version().stamp);
     }},
};

#ifndef _WIN32

// How the other program changes the file.
struct Change {
  const char* name;
  void (*apply)(const std::string& path, const std::string& bytes);
};

const Change kChanges[] = {
    {"rewritten",
     [](const std::string& path, const std::string& bytes) { writeBytes(path, bytes); }},
    {"replaced by a rename",
     [](const std::string& path, const std::string& bytes) {
       writeBytes(path + ".new", bytes);
       fs::rename(pathFromUtf8(path + ".new"), pathFromUtf8(path));
     }},
};

TEST(ReadWhileChanged, AFileChangedWhileItWasReadIsReadAgain) {
  for (const Reader& reader : kReaders) {
    for (const Change& change : kChanges) {
      // Of the same size, and shorter: neither may be mistaken for what was read.
      for (const std::string& later : {script("later"), script("l")}) {
        SCOPED_TRACE(std::string(reader.name) + ", " + change.name + ", " +
                     std::to_string(later.size()) + " bytes");
        TempDir dir;
        const std::string path = dir.path("script.txt");
        writeBytes(path, script("first"));
        int reads = 0;
        ObservedRead observed([&](const std::string& read, int number) {
          EXPECT_EQ(read, path);
          EXPECT_EQ(number, reads++);
          if (number == 0) change.apply(path, later);
        });
        const auto [bytes, stamp] = reader.read(path);
        EXPECT_EQ(bytes, later);
        EXPECT_EQ(reads, 2);
        EXPECT_EQ(stamp, stampOfFile(path)) << "the stamp of the version read";
      }
    }
  }
}

TEST(ReadWhileChanged, AFileThatChangesEveryTimeItIsReadIsRefused) {
  for (const Reader& reader : kReaders) {
    for (const Change& change : kChanges) {
      SCOPED_TRACE(std::string(reader.name) + ", " + change.name);
      TempDir dir;
      const std::string path = dir.path("script.txt");
      writeBytes(path, script("first"));
      int reads = 0;
      ObservedRead observed([&](const std::string&, int number) {
        ++reads;
        change.apply(path, script("change " + std::to_string(number)));
      });
      try {
        reader.read(path);
        ADD_FAILURE() << "read";
      } catch (const FileChangedWhileReadError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "\"" + path + "\" changed while it was read; nothing was written");
      }
      EXPECT_EQ(reads, 1 + kReadsAgainOnChange);
    }
  }
}

TEST(ReadWhileChanged, AListRefusedKeepsItsLines) {
  TempDir dir;
  const std::string path = dir.path("script.txt");
  writeBytes(path, script("first"));
  LineList lines;
  lines.add("kept");
  ObservedRead observed(
      [&](const std::string&, int number) { writeBytes(path, script(std::to_string(number))); });
  EXPECT_THROW(lines.loadFromFile(path), FileChangedWhileReadError);
  ASSERT_EQ(lines.count(), 1);
  EXPECT_EQ(lines[0], "kept");
}

// A write of a whole version in one call, begun just before the read: the
// read waits for its end, or sees the change, but never gives half of the
// old bytes and half of the new.
TEST(ReadWhileChanged, AWriteUnderWayIsNeverReadHalfDone) {
  TempDir dir;
  const std::string path = dir.path("big.txt");
  // Several parts for the reading threads.
  const std::string versions[] = {std::string(9 << 20, 'a'), std::string(9 << 20, 'b')};
  writeBytes(path, versions[0]);
  std::atomic<int> writes = 0, written = 0;
  std::atomic<bool> done = false;
  std::thread writer([&] {
    int k = 0;
    while (!done) {
      if (writes == written) continue;
      const std::string& bytes = versions[++k % 2];
      const int file = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
      ASSERT_GE(file, 0);
      EXPECT_EQ(::pwrite(file, bytes.data(), bytes.size(), 0), static_cast<ssize_t>(bytes.size()));
      ::close(file);
      ++written;
    }
  });
  int halfDone = 0;
  for (int run = 0; run < 200; ++run) {
    ++writes;  // the writer begins, and the read follows at once
    WholeFile file;
    try {
      if (file.read(path) && file.bytes() != versions[0] && file.bytes() != versions[1]) {
        ++halfDone;
      }
    } catch (const FileChangedWhileReadError&) {
    }
    while (written != writes) {
    }
  }
  done = true;
  writer.join();
  EXPECT_EQ(halfDone, 0) << "of 200 reads";
}

#else

// On Windows a file being read is shared for reading alone: no other
// program writes it meanwhile, and the read gives it whole.
TEST(ReadWhileChanged, NoOtherProgramWritesAFileWhileItIsRead) {
  for (const Reader& reader : kReaders) {
    SCOPED_TRACE(reader.name);
    TempDir dir;
    const std::string path = dir.path("script.txt");
    writeBytes(path, script("first"));
    bool written = true;
    ObservedRead observed([&](const std::string&, int) {
      try {
        writeBytes(path, script("later"));
      } catch (const std::runtime_error&) {
        written = false;
      }
    });
    const auto [bytes, stamp] = reader.read(path);
    EXPECT_FALSE(written);
    EXPECT_EQ(bytes, script("first"));
    EXPECT_EQ(stamp, stampOfFile(path));
  }
}

#endif

// How another program changes the file between the read and the save.
struct ChangeSinceRead {
  const char* name;
  std::string bytes;  // the file's bytes afterwards; none when it is gone
  bool replaced;      // by a rename, so that the name leads to another file
};

TEST(SaveAfterChange, ASaveOverAFileChangedSinceItWasReadStopsBeforeTheRename) {
  const ChangeSinceRead changes[] = {
      {"rewritten, same size", script("later"), false},
      {"rewritten, longer", script("much later"), false},
      {"replaced by a rename", script("first"), true},
      {"deleted", "", false},
  };
  for (const ChangeSinceRead& change : changes) {
    for (const bool whileEdited : {false, true}) {
      SCOPED_TRACE(std::string(change.name) + (whileEdited ? ", while the text was made" : ""));
      TempDir dir;
      const std::string path = dir.path("script.txt");
      writeBytes(path, script("first"));
      LineList lines;
      const FileVersion read = lines.loadFromFile(path);
      lines.add("; the edit");
      const auto changeIt = [&] {
        if (change.replaced) {
          writeBytes(dir.path("other.txt"), change.bytes);
          fs::rename(pathFromUtf8(dir.path("other.txt")), pathFromUtf8(path));
        } else if (change.bytes.empty()) {
          fs::remove(pathFromUtf8(path));
        } else {
          writeBytes(path, change.bytes);
        }
      };
      if (!whileEdited) changeIt();
      try {
        writeFileSafely(
            path,
            [&](FileSink& sink) {
              sink.write(lines.bytes());
              if (whileEdited) changeIt();
            },
            LockedFolder::Refuse, read.stamp);
        ADD_FAILURE() << "saved";
      } catch (const FileChangedSinceReadError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "\"" + path +
                      "\" was changed by another program while it was edited; nothing was written");
      }
      if (change.bytes.empty()) {
        EXPECT_EQ(dir.entries(), std::vector<std::string>{}) << "no temporary file stays";
      } else {
        EXPECT_EQ(readBytes(path), change.bytes);
        EXPECT_EQ(dir.entries(), std::vector<std::string>{"script.txt"});
      }
    }
  }
}

TEST(SaveAfterChange, ASaveOverTheVersionReadGoesOnAndTellsTheVersionWritten) {
  TempDir dir;
  const std::string path = dir.path("script.txt");
  writeBytes(path, script("first"));
  LineList lines;
  FileVersion version = lines.loadFromFile(path);
  EXPECT_EQ(version.stamp, stampOfFile(path));
  EXPECT_EQ(version.digest, digestOf(script("first")));
  for (const char* edit : {"; one", "; two"}) {
    lines.add(edit);
    version = lines.saveToFile(path, version.stamp).version;
    EXPECT_EQ(readBytes(path), lines.bytes());
    // The next save replaces the version this one wrote.
    EXPECT_EQ(version.stamp, stampOfFile(path));
    EXPECT_EQ(version.digest, digestOf(readBytes(path)));
  }
  // A file not there when it was read may be written while it is still not there.
  const FileVersion created = lines.saveToFile(dir.path("new.txt"), FileStamp{}).version;
  EXPECT_EQ(readBytes(dir.path("new.txt")), lines.bytes());
  EXPECT_EQ(created.stamp, stampOfFile(dir.path("new.txt")));
  EXPECT_THROW(lines.saveToFile(dir.path("new.txt"), FileStamp{}), FileChangedSinceReadError);
}

TEST(ContentDigest, IsTheSameHoweverTheBytesAreCutAndTellsOtherBytesApart) {
  const std::string bytes = script("first") + std::string("\0\x01\xff", 3);
  for (std::size_t step : {1u, 3u, 7u, 8u, 9u, 1000u}) {
    ContentDigest digest;
    for (std::size_t at = 0; at < bytes.size(); at += step) {
      digest.add(std::string_view(bytes).substr(at, step));
    }
    EXPECT_EQ(digest.value(), digestOf(bytes)) << step;
  }
  EXPECT_NE(digestOf("a"), digestOf(std::string("a\0", 2)));
  EXPECT_NE(digestOf(""), digestOf(std::string("\0", 1)));
  EXPECT_NE(digestOf(script("first")), digestOf(script("fir5t")));
}

}  // namespace
}  // namespace pennaril

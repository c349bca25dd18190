#include "safe_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "errors.h"
#include "file_path.h"
#include "script_fixtures.h"

namespace pennaril {
namespace {

namespace fs = std::filesystem;
using test::readBytes;
using test::TempDir;
using test::writeBytes;

void writeText(const std::string& path, const std::string& text) {
  writeFileSafely(path, [&](FileSink& sink) { sink.write(text); });
}

std::string createErrorOf(const std::function<void()>& operation) {
  try {
    operation();
  } catch (const FileCreateError& error) {
    return error.what();
  }
  return "no error";
}

TEST(SafeFile, WritesANewFileAndReplacesAnOldOne) {
  TempDir dir;
  writeText(dir.path("a.txt"), "first");
  writeText(dir.path("a.txt"), "second");
  EXPECT_EQ(readBytes(dir.path("a.txt")), "second");
  EXPECT_EQ(dir.entries(), std::vector<std::string>{"a.txt"}) << "no temporary file stays";
}

TEST(SafeFile, AFailedWriteLeavesTheOldFileAndNoTemporaryFile) {
  TempDir dir;
  fs::create_directory(pathFromUtf8(dir.path("folder")));
  writeBytes(dir.path("locked.txt"), "old");
  fs::permissions(pathFromUtf8(dir.path("locked.txt")),
                  fs::perms::owner_read | fs::perms::group_read);
  writeBytes(dir.path("target.txt"), "old");
  const std::string missing = dir.path("no-such-folder/a.txt");
  const struct {
    const char* name;
    std::function<void()> write;
    std::string message;
  } cases[] = {
      {"read-only target", [&] { writeText(dir.path("locked.txt"), "new"); },
       "Cannot create file \"" + dir.path("locked.txt") + "\". " +
           test::systemReasonFor(test::SystemFailure::Denied)},
      {"missing folder", [&] { writeText(missing, "new"); },
       "Cannot create file \"" + missing + "\". " +
           test::systemReasonFor(test::SystemFailure::NoSuchFolder)},
      {"target is a folder", [&] { writeText(dir.path("folder"), "new"); },
       "Cannot create file \"" + dir.path("folder") + "\". " +
           test::systemReasonFor(test::SystemFailure::IsFolder)},
      {"failure while writing",
       [&] {
         writeFileSafely(dir.path("target.txt"), [](FileSink& sink) {
           sink.write("half of the new");
           throw std::runtime_error("the disk is full");
         });
       },
       "Cannot create file \"" + dir.path("target.txt") + "\". the disk is full"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(createErrorOf(c.write), c.message) << c.name;
  }
  EXPECT_EQ(readBytes(dir.path("locked.txt")), "old");
  EXPECT_EQ(readBytes(dir.path("target.txt")), "old");
  EXPECT_EQ(dir.entries(), (std::vector<std::string>{"folder", "locked.txt", "target.txt"}));
}

TEST(SafeFile, NamesOutsideAsciiAreWrittenReplacedAndCleanedUpUnderTheirOwnName) {
  for (const std::string name : {"Маршрут.txt", "café.txt", "日本.txt", "€.txt", "Ж.txt"}) {
    TempDir dir;
    writeText(dir.path(name), "first");
    writeText(dir.path(name), "second");
    EXPECT_EQ(readBytes(dir.path(name)), "second") << name;
    EXPECT_EQ(createErrorOf([&] {
                writeFileSafely(dir.path(name), [](FileSink& sink) {
                  sink.write("half");
                  throw std::runtime_error("refused");
                });
              }),
              "Cannot create file \"" + dir.path(name) + "\". refused");
    EXPECT_EQ(readBytes(dir.path(name)), "second") << name;
    EXPECT_EQ(dir.entries(), std::vector<std::string>{name}) << "no temporary file stays";
  }
}

TEST(SafeFile, ReadsANameOutsideAsciiInPieces) {
  TempDir dir;
  writeBytes(dir.path("日本.txt"), "PushF 1\r\n");
  std::string read;
  readFileInPieces(dir.path("日本.txt"),
                   [&](std::string_view piece, std::size_t) { read.append(piece); });
  EXPECT_EQ(read, "PushF 1\r\n");
}

#ifndef _WIN32
// Permission bits and symbolic links as POSIX systems have them.
TEST(SafeFile, KeepsThePermissionsOfTheOldFileAndFollowsALink) {
  TempDir dir;
  writeBytes(dir.path("real.txt"), "old");
  fs::permissions(dir.path("real.txt"), fs::perms::owner_read | fs::perms::owner_write);
  fs::create_symlink("real.txt", dir.path("link.txt"));
  writeText(dir.path("link.txt"), "new");
  EXPECT_TRUE(fs::is_symlink(dir.path("link.txt")));
  EXPECT_EQ(readBytes(dir.path("real.txt")), "new");
  EXPECT_EQ(fs::status(dir.path("real.txt")).permissions(),
            fs::perms::owner_read | fs::perms::owner_write);
}
#endif

}  // namespace
}  // namespace pennaril

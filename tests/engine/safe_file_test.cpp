#include "safe_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "errors.h"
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
  fs::create_directory(dir.path("folder"));
  writeBytes(dir.path("locked.txt"), "old");
  fs::permissions(dir.path("locked.txt"), fs::perms::owner_read | fs::perms::group_read);
  writeBytes(dir.path("target.txt"), "old");
  const std::string missing = dir.path("no-such-folder/a.txt");
  const struct {
    const char* name;
    std::function<void()> write;
    std::string message;
  } cases[] = {
      {"read-only target", [&] { writeText(dir.path("locked.txt"), "new"); },
       "Cannot create file \"" + dir.path("locked.txt") + "\". Permission denied"},
      {"missing folder", [&] { writeText(missing, "new"); },
       "Cannot create file \"" + missing + "\". No such file or directory"},
      {"target is a folder", [&] { writeText(dir.path("folder"), "new"); },
       "Cannot create file \"" + dir.path("folder") + "\". Is a directory"},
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

}  // namespace
}  // namespace pennaril

// What saving keeps of the old file on Windows: its attributes.
#include <gtest/gtest.h>
#include <windows.h>

#include "script_fixtures.h"
#include "text/safe_file.h"
#include "text/windows_text.h"

namespace pennaril {
namespace {

using test::readBytes;
using test::TempDir;
using test::writeBytes;

// The attributes are set before the save, so they must be carried over to the file with the new
// content. The Cyrillic name is converted to UTF-16 because the wide Windows calls take no UTF-8.
TEST(SafeFileOnWindows, AReplacedFileKeepsItsHiddenAndArchiveAttributes) {
  TempDir dir;
  const std::string path = dir.path("Маршрут.txt");
  writeBytes(path, "old");
  const std::wstring wide = wideFromUtf8(path);
  ASSERT_TRUE(SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE));
  writeFileSafely(path, [](FileSink& sink) { sink.write("new"); });
  EXPECT_EQ(readBytes(path), "new");
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  EXPECT_TRUE(attributes & FILE_ATTRIBUTE_HIDDEN);
  // A single entry means that no helper file stays beside the saved one.
  EXPECT_EQ(dir.entries(), std::vector<std::string>{"Маршрут.txt"});
}

// Where a name leads after every link on the way.
std::wstring finalPathOf(const std::wstring& path) {
  // Access 0 is enough to ask for a name. Without FILE_FLAG_OPEN_REPARSE_POINT the handle is that
  // of the link's target, and FILE_FLAG_BACKUP_SEMANTICS lets a folder be opened too.
  const HANDLE file = CreateFileW(path.c_str(), 0, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                  FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return {};
  wchar_t buffer[1024];
  const DWORD length = GetFinalPathNameByHandleW(file, buffer, 1024, FILE_NAME_NORMALIZED);
  CloseHandle(file);
  // On success the length leaves out the closing null. A length of 1024 or more is the size that
  // would have been needed, and 0 is a failure; both give an empty string, as a failed open does.
  return length > 0 && length < 1024 ? std::wstring(buffer, length) : std::wstring();
}

TEST(SafeFileOnWindows, ALinkIsFollowedWhereTheSystemHasLinks) {
  TempDir dir;
  writeBytes(dir.path("real.txt"), "old");
  const std::wstring link = wideFromUtf8(dir.path("link.txt"));
  constexpr DWORD kUnprivileged = 0x2;  // SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE
  // The target is a relative name, so it is looked up in the link's own folder.
  if (!CreateSymbolicLinkW(link.c_str(), L"real.txt", kUnprivileged)) {
    GTEST_SKIP() << "no symbolic links here: " << lastWindowsErrorReason();
  }
  if (!finalPathOf(link).ends_with(L"real.txt")) {
    GTEST_SKIP() << "this system does not tell where a link leads (wine)";
  }
  writeFileSafely(dir.path("link.txt"), [](FileSink& sink) { sink.write("new"); });
  // GetFileAttributesW describes the link itself, so this bit would be gone if the save had put a
  // plain file in the link's place.
  EXPECT_TRUE(GetFileAttributesW(link.c_str()) & FILE_ATTRIBUTE_REPARSE_POINT) << "still a link";
  EXPECT_EQ(readBytes(dir.path("real.txt")), "new");
  EXPECT_EQ(dir.entries(), (std::vector<std::string>{"link.txt", "real.txt"}));
}

TEST(SafeFileOnWindows, AFileHeldOpenWithoutSharingIsNeitherReadNorReplaced) {
  TempDir dir;
  const std::string path = dir.path("held.txt");
  writeBytes(path, "old");
  // Share mode 0 makes other opens for reading or writing fail with ERROR_SHARING_VIOLATION until
  // this handle is closed.
  const HANDLE held = CreateFileW(wideFromUtf8(path).c_str(), GENERIC_READ | GENERIC_WRITE, 0,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  const std::string reason = windowsErrorReason(ERROR_SHARING_VIOLATION);
  try {
    writeFileSafely(path, [](FileSink& sink) { sink.write("new"); });
    ADD_FAILURE() << "written";
  } catch (const std::exception& error) {
    EXPECT_EQ(error.what(), "Cannot create file \"" + path + "\". " + reason);
  }
  try {
    readFileInPieces(path, [](std::string_view, std::size_t) {});
    ADD_FAILURE() << "read";
  } catch (const std::exception& error) {
    EXPECT_EQ(error.what(), "Cannot open file \"" + path + "\". " + reason);
  }
  // Closed before the check, since readBytes would otherwise meet the same sharing violation.
  CloseHandle(held);
  EXPECT_EQ(readBytes(path), "old");
  EXPECT_EQ(dir.entries(), std::vector<std::string>{"held.txt"});
}

}  // namespace
}  // namespace pennaril

/*
 * Checks that a save either puts the complete new contents in place or leaves the old file as it
 * was, with no temporary file beside it. Most tests save through writeFileSafely, some with a
 * callback that throws halfway, and then compare the error text, the bytes and the folder's
 * entries. The POSIX part adds links, special files, modes and owners, leftovers of earlier saves
 * and folders that cannot be written. The last test feeds a FileSink directly and looks at the
 * parts it hands on and at its digest.
 */
#include "text/safe_file.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/socket.h>
#ifdef __linux__
#include <sys/sysmacros.h>
#endif
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>

#include "text/errors.h"
#include "text/file_path.h"
#ifndef _WIN32
#include "deep_folder.h"
#include "locked_folder.h"
#endif
#include "script_fixtures.h"

namespace pennaril {
namespace {

namespace fs = std::filesystem;
using test::readBytes;
using test::TempDir;
using test::writeBytes;

// Leaves out the LockedFolder argument, so a save through this helper is refused in a folder that
// is not writable.
void writeText(const std::string& path, const std::string& text) {
  writeFileSafely(path, [&](FileSink& sink) { sink.write(text); });
}

// Catches FileCreateError alone: an exception of another type goes on to the test and fails it, so
// each case also proves that the failure was turned into this type.
std::string createErrorOf(const std::function<void()>& operation) {
  try {
    operation();
  } catch (const FileCreateError& error) {
    return error.what();
  }
  // Differs from every expected message, so a write that wrongly succeeds fails the comparison;
  // the locked-folder test checks for this text itself.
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
  // On POSIX a rename over a file asks for rights on the folder, not on the file, so the writer
  // has to heed the read-only mode itself.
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
         // The callback's own exception comes back as a FileCreateError with its text after the
         // path. By then half of the new text is in the sink, and none of it may reach target.txt.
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
  // entries() gives the names sorted. The list also shows that the missing folder was not created
  // to make room for the file.
  EXPECT_EQ(dir.entries(), (std::vector<std::string>{"folder", "locked.txt", "target.txt"}));
}

TEST(SafeFile, NamesOutsideAsciiAreWrittenReplacedAndCleanedUpUnderTheirOwnName) {
  for (const std::string name : {"Маршрут.txt", "café.txt", "日本.txt", "€.txt", "Ж.txt"}) {
    // A fresh folder for each name lets the last check expect exactly one entry.
    TempDir dir;
    writeText(dir.path(name), "first");
    writeText(dir.path(name), "second");
    EXPECT_EQ(readBytes(dir.path(name)), "second") << name;
    // The message has to carry the path in the same UTF-8 bytes the caller gave, also for letters
    // of two bytes such as Ж and of three such as 日.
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
  // Contents can arrive in several calls, so each piece is appended; the second argument is not
  // needed here.
  readFileInPieces(dir.path("日本.txt"),
                   [&](std::string_view piece, std::size_t) { read.append(piece); });
  EXPECT_EQ(read, "PushF 1\r\n");
}

#ifndef _WIN32
// Permission bits and symbolic links as POSIX systems have them.
// Modes, owners, links, devices and folder rights as POSIX systems have them;
// safe_file_windows_test.cpp has the Windows side.
#ifndef _WIN32
TEST(SafeFile, KeepsThePermissionsOfTheOldFileAndFollowsALink) {
  TempDir dir;
  writeBytes(dir.path("real.txt"), "old");
  // This is mode 0600. A newly created file usually gets wider rights from the umask, so the old
  // mode has to be carried over on purpose.
  fs::permissions(dir.path("real.txt"), fs::perms::owner_read | fs::perms::owner_write);
  // The relative target counts from the link's folder, not from the current one. A rename onto
  // link.txt itself would turn the link into a regular file and leave "old" in real.txt.
  fs::create_symlink("real.txt", dir.path("link.txt"));
  writeText(dir.path("link.txt"), "new");
  EXPECT_TRUE(fs::is_symlink(dir.path("link.txt")));
  EXPECT_EQ(readBytes(dir.path("real.txt")), "new");
  EXPECT_EQ(fs::status(dir.path("real.txt")).permissions(),
            fs::perms::owner_read | fs::perms::owner_write);
}
#endif

// A link is followed one link at a time, each relative target against the
// folder of its link, however long the paths: the link stays, its final
// target takes the edit, and a loop of links fails as the system's own loop does.
TEST(SafeFile, ALinkIsWrittenThroughWhateverTheLengthOfItsPath) {
  TempDir dir;
  const test::DeepFolder deep(dir.root());
  // 4096 bytes is the longest path Linux takes in one call, so the test proves something only when
  // the folder's path is longer.
  ASSERT_GT(deep.path().size(), std::size_t{4096});
  const std::string lastFolder = fs::path(deep.path()).filename().string();
  deep.write("real.txt", "old");
  deep.link("link.txt", "second.txt");
  // The second link goes up one folder and down again by name, so following it needs a correct
  // ".." as well as a plain name.
  deep.link("second.txt", "../" + lastFolder + "/real.txt");
  deep.link("loop-a.txt", "loop-b.txt");
  deep.link("loop-b.txt", "loop-a.txt");
  const std::vector<std::string> names = {"link.txt", "loop-a.txt", "loop-b.txt", "real.txt",
                                          "second.txt"};

  // A short name in a current folder whose own path is too long for the system.
  const int before = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_EQ(::fchdir(deep.folder()), 0);
  std::string relativeError;
  // The error is kept as text instead of leaving the test: the current folder belongs to the whole
  // process, and an escaping exception would leave later tests in the deep folder.
  try {
    writeText("link.txt", "new by a short name");
  } catch (const std::exception& error) {
    relativeError = error.what();
  }
  ASSERT_EQ(::fchdir(before), 0);
  ::close(before);
  EXPECT_EQ(relativeError, "");
  EXPECT_EQ(deep.read("real.txt"), "new by a short name");
  EXPECT_TRUE(deep.isLink("link.txt") && deep.isLink("second.txt")) << "the links stay";

  writeText(deep.path("link.txt"), "new by the whole path");
  EXPECT_EQ(deep.read("real.txt"), "new by the whole path");
  EXPECT_TRUE(deep.isLink("link.txt") && deep.isLink("second.txt")) << "the links stay";
  EXPECT_EQ(deep.entries(), names) << "no temporary file stays";

  // The loop has to end with the system's reason for too many links, not run on, and neither link
  // may be replaced by a file.
  EXPECT_EQ(createErrorOf([&] { writeText(deep.path("loop-a.txt"), "new"); }),
            "Cannot create file \"" + deep.path("loop-a.txt") + "\". " + systemReason(ELOOP));
  EXPECT_TRUE(deep.isLink("loop-a.txt") && deep.isLink("loop-b.txt"));
  EXPECT_EQ(deep.entries(), names) << "no temporary file stays";
}

// The temporary file of a save that is still writing: the folder's one entry
// that starts with ".NAME.".
fs::path temporaryBeside(const TempDir& dir, const std::string& name) {
  for (const auto& entry : fs::directory_iterator(dir.root())) {
    if (entry.path().filename().string().starts_with("." + name + ".")) return entry.path();
  }
  // An empty path makes lstat in statusOf fail, so a missing temporary file shows up as a failed
  // expectation there.
  return {};
}

// lstat looks at a link itself, so a dangling link has a status too, where stat would fail. On
// failure the zeroed status is returned, since an ASSERT cannot be used in a function that returns
// a value.
struct stat statusOf(const fs::path& path) {
  struct stat status {};
  EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
  return status;
}

TEST(SafeFile, RefusesEverythingButARegularFileOrAMissingName) {
  TempDir dir;
  // Opening a pipe for writing waits until somebody reads from it, so the writer must see the
  // file's type before it opens the target, or this test would hang.
  ASSERT_EQ(::mkfifo(dir.path("pipe").c_str(), 0644), 0);
  fs::create_symlink("nothing-here.txt", dir.path("dangling.txt"));
  const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string socketPath = dir.path("socket");
  // A socket address holds only a short path; the strict comparison leaves room for the closing
  // null, which the zeroed address already has.
  ASSERT_LT(socketPath.size(), sizeof address.sun_path);
  socketPath.copy(address.sun_path, socketPath.size());
  ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  std::vector<std::string> targets = {"pipe", "dangling.txt", "socket"};
  // A device node of its own (the null device's numbers), where the system lets us make one.
  if (::mknod(dir.path("device").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0) {
    // Making a device node usually needs administrator rights; without them the other targets are
    // still checked.
    targets.push_back("device");
  }
  for (const std::string& name : targets) {
    const mode_t typeBefore = statusOf(dir.path(name)).st_mode & S_IFMT;
    EXPECT_EQ(
        createErrorOf([&] { writeText(dir.path(name), "new"); }),
        "Cannot create file \"" + dir.path(name) + "\". " +
            (name == "dangling.txt" ? "It is not a regular file but a symbolic link to nothing"
                                    : "It is not a regular file"))
        << name;
    EXPECT_EQ(statusOf(dir.path(name)).st_mode & S_IFMT, typeBefore)
        << name << " stays what it was";
  }
  ::close(sock);
  // Writing through the dangling link would have created the file it names.
  EXPECT_FALSE(fs::exists(dir.path("nothing-here.txt")));
  // Each entry of the folder is one of the targets, so a larger number would mean something was
  // left behind.
  EXPECT_EQ(dir.entries().size(), targets.size()) << "no temporary file stays";
}

TEST(SafeFile, TheTemporaryFileHasTheOldModeAndOwnerFromTheStart) {
  TempDir dir;
  const std::string target = dir.path("secret.txt");
  writeBytes(target, "old");
  ASSERT_EQ(::chmod(target.c_str(), 0600), 0);
  // Only the administrator may give a file to another user. For anyone else the owner checks below
  // compare the user's own file with itself.
  const bool administrator = ::geteuid() == 0;
  // Another user's file, where we may give one away.
  if (administrator) {
    ASSERT_EQ(::chown(target.c_str(), 65534, 65534), 0);
  }
  const struct stat before = statusOf(target);
  struct stat whileWriting {};
  // The status is taken inside the callback, while the temporary file exists and before the first
  // byte goes to the sink. Rights narrowed only at the end would let others read the new contents
  // in the meantime.
  writeFileSafely(target, [&](FileSink& sink) {
    whileWriting = statusOf(temporaryBeside(dir, "secret.txt"));
    sink.write("new");
  });
  EXPECT_EQ(readBytes(target), "new");
  for (const struct stat& status : {whileWriting, statusOf(target)}) {
    // The mask drops the file type and keeps the permission bits together with the set-user,
    // set-group and sticky bits.
    EXPECT_EQ(status.st_mode & 07777, 0600u);
    EXPECT_EQ(status.st_uid, before.st_uid);
    EXPECT_EQ(status.st_gid, before.st_gid);
  }
}

TEST(SafeFile, ASuccessfulSaveRemovesOnlyItsTargetsOldTemporaryFiles) {
  TempDir dir;
  writeBytes(dir.path("a.txt"), "old");
  // A leftover's name is a dot, the target's name, a dot, twelve lowercase hexadecimal digits and
  // ".tmp".
  const std::vector<std::string> leftovers = {".a.txt.0123456789ab.tmp", ".a.txt.ffffffffffff.tmp"};
  // Each of these misses that form in one way: eleven digits, capital letters, another target, no
  // leading dot, and a word in place of the digits.
  const std::vector<std::string> others = {".a.txt.0123456789a.tmp", ".a.txt.0123456789AB.tmp",
                                           ".b.txt.0123456789ab.tmp", "a.txt.0123456789ab.tmp",
                                           ".a.txt.recent.tmp"};
  const auto anHourAgo = fs::file_time_type::clock::now() - std::chrono::hours(1);
  for (const auto& name : leftovers) writeBytes(dir.path(name), "half");
  for (const auto& name : others) writeBytes(dir.path(name), "someone else's");
  for (const auto& name : leftovers) fs::last_write_time(dir.path(name), anHourAgo);
  // These are as old as the leftovers, so it is their names alone that must keep them.
  for (const auto& name : others) fs::last_write_time(dir.path(name), anHourAgo);
  // A temporary file that a save running at the same time may still be writing.
  writeBytes(dir.path(".a.txt.aaaaaaaaaaaa.tmp"), "in progress");
  // This name does fit the form, so only its time can spare it. Five seconds ahead keeps it newer
  // than the save even when the test runs slowly.
  fs::last_write_time(dir.path(".a.txt.aaaaaaaaaaaa.tmp"),
                      fs::file_time_type::clock::now() + std::chrono::seconds(5));

  // The failed save comes first, while the leftovers are still there; removal belongs after a
  // successful replacement.
  EXPECT_EQ(createErrorOf([&] {
              writeFileSafely(dir.path("a.txt"), [](FileSink&) { throw std::runtime_error("no"); });
            }),
            "Cannot create file \"" + dir.path("a.txt") + "\". no");
  EXPECT_TRUE(fs::exists(dir.path(leftovers[0]))) << "a failed save removes nothing";

  writeText(dir.path("a.txt"), "new");
  std::vector<std::string> expected = others;
  expected.push_back(".a.txt.aaaaaaaaaaaa.tmp");
  expected.push_back("a.txt");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(dir.entries(), expected);
}

TEST(SafeFile, InAFolderThatIsNotWritableOnlyAnInPlaceWriteMayHappen) {
  TempDir dir;
  const fs::path folder = dir.root() / "program";
  fs::create_directory(folder);
  const std::string settings = (folder / "settings.ini").string();
  const std::string script = (folder / "script.txt").string();
  writeBytes(settings, "old settings");
  writeBytes(script, "old script");
  test::lockFolderButNotFile(folder, settings);
  ::chmod(script.c_str(), 0666);
  // Replacing a file by a temporary one gives the name a new inode, while writing in place keeps
  // it, so this number tells the two ways apart afterwards.
  const ino_t settingsFile = statusOf(settings).st_ino;
  // The body reports through its return value: the text of the first step that went wrong, or an
  // empty string when all of them held.
  EXPECT_IN_PROCESS_WITHOUT_FOLDER_RIGHTS([&]() -> std::string {
    const std::string refused = createErrorOf([&] { writeText(script, "new script"); });
    const std::string expected = "Cannot create file \"" + script + "\". The folder \"" +
                                 folder.string() +
                                 "\" is not writable, so the file cannot be replaced safely";
    if (refused != expected) return "script: " + refused;
    if (readBytes(script) != "old script") return "the script was written";
    // Writing in place has no old copy to fall back on, so the callback has to finish before the
    // settings file is touched. A write that passed "half of the" straight on would already have
    // destroyed the old settings.
    const std::string halfway = createErrorOf([&] {
      writeFileSafely(
          settings,
          [](FileSink& sink) {
            sink.write("half of the");
            throw std::runtime_error("A character cannot be encoded");
          },
          LockedFolder::WriteInPlace);
    });
    if (halfway == "no error") return "a refused encoding was not reported";
    if (readBytes(settings) != "old settings") return "a refused encoding wrote the settings";
    writeFileSafely(
        settings, [](FileSink& sink) { sink.write("new settings"); }, LockedFolder::WriteInPlace);
    if (readBytes(settings) != "new settings") return "the settings were not written";
    // WriteInPlace is for a file that exists; a new name would need the right to write in the
    // folder.
    const std::string missing = createErrorOf([&] {
      writeFileSafely((folder / "missing.ini").string(), [](FileSink&) {},
                      LockedFolder::WriteInPlace);
    });
    if (missing == "no error") return "a new file was made in place";
    return "";
  });
  EXPECT_EQ(statusOf(settings).st_ino, settingsFile) << "written in place";
  EXPECT_EQ(readBytes(settings), "new settings");
  EXPECT_EQ(readBytes(script), "old script");
  EXPECT_EQ(fs::directory_iterator(folder) == fs::directory_iterator(), false);
  // Listed by hand because dir.entries() covers the outer folder, not this one.
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"script.txt", "settings.ini"}));
}

#endif  // _WIN32

}  // namespace
}  // namespace pennaril

namespace pennaril {

// The bytes around a mission block go to the file as one large part after
// the byte-order mark: the sink must pass such a part on as it is, after
// what it gathered before it, and never copy it (a copy doubled the memory
// a save of a large script takes).
TEST(FileSink, PassesALargePartOnUncopiedAfterWhatItGathered) {
  std::vector<std::pair<const char*, std::string>> puts;
  // Keeps the address of each part beside a copy of its bytes: the address shows whether the sink
  // passed on the caller's own memory, and the copy stays valid after the call.
  FileSink sink([&](std::string_view bytes) { puts.emplace_back(bytes.data(), bytes); });
  // Five bytes more than a file piece, so the part is too large to be gathered with the small
  // ones.
  const std::string large(kFilePieceBytes + 5, 'x');
  sink.write("\xEF\xBB\xBF");
  // The three gathered bytes have to go out before this part, or the mark would end up behind the
  // text.
  sink.write(large);
  sink.write("tail");
  // "tail" is still being gathered at this point, and finish() hands it on as the third part.
  sink.finish();
  ASSERT_EQ(puts.size(), 3u);
  EXPECT_EQ(puts[0].second, "\xEF\xBB\xBF");
  // Both sides are char pointers, so this compares addresses and not texts.
  EXPECT_EQ(puts[1].first, large.data()) << "the large part was copied";
  EXPECT_EQ(puts[1].second, large);
  EXPECT_EQ(puts[2].second, "tail");
  std::string whole;
  FileSink memory(whole);
  memory.write("\xEF\xBB\xBF");
  memory.write(large);
  memory.write("tail");
  // The digest must depend on the bytes alone, not on how they were split or where they went: the
  // sink with a callback, the one filling a string and digestOf over the whole text all agree.
  EXPECT_EQ(sink.digest(), memory.digest());
  EXPECT_EQ(memory.digest(), digestOf(whole));
}

}  // namespace pennaril

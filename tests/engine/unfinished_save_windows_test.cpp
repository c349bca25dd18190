// What the console control handler of a stopped command does on Windows
// (cli/interruption_windows.cpp): removeUnfinishedSave(), called on a thread
// of its own while a save writes, takes the temporary file away as soon as
// its handle closes, as the handle of a process that ends closes. Wine
// passes no console control event to a program it runs, so the handler's
// work is tried here in the middle of a save rather than through Ctrl+C.
#include <gtest/gtest.h>
#include <windows.h>

#include <stdexcept>
#include <thread>

#include "script_fixtures.h"
#include "text/errors.h"
#include "text/file_calls.h"
#include "text/safe_file.h"
#include "text/unfinished_save.h"
#include "text/windows_text.h"

namespace pennaril {
namespace {

// The temporary file being written, and whether it was gone once a handle closed.
std::wstring temporaryName;
bool goneOnClose = false;

// The system's calls, with a look at the temporary file after each close.
FileCalls closeWatchingCalls() {
  FileCalls calls = systemFileCalls();
  calls.CloseHandle = [](HANDLE file) {
    const BOOL closed = systemFileCalls().CloseHandle(file);
    if (!temporaryName.empty() &&
        GetFileAttributesW(temporaryName.c_str()) == INVALID_FILE_ATTRIBUTES) {
      goneOnClose = true;
    }
    return closed;
  };
  return calls;
}

// Stands for the end of the stopped process.
struct Stopped : std::runtime_error {
  Stopped() : std::runtime_error("stopped") {}
};

TEST(UnfinishedSaveOnWindows, TheCleanupOfAStopTakesTheTemporaryFileBeingWritten) {
  for (const bool cleanedUp : {false, true}) {
    SCOPED_TRACE(cleanedUp ? "cleaned up" : "not cleaned up");
    test::TempDir dir;
    const std::string target = dir.path("a.txt");
    const std::string oldText(std::size_t{3} << 20, 'o');
    test::writeBytes(target, oldText);
    temporaryName.clear();
    goneOnClose = false;
    fileCalls() = closeWatchingCalls();
    std::string error;
    try {
      writeFileSafely(target, [&](FileSink& sink) {
        sink.write(std::string(std::size_t{2} << 20, 'n'));
        sink.finish();
        // Half written: the temporary file lies beside the target.
        for (const std::string& name : dir.entries()) {
          if (name != "a.txt") temporaryName = wideFromUtf8(dir.path(name));
        }
        ASSERT_FALSE(temporaryName.empty()) << "the temporary file is there";
        // The console control handler runs on a thread of its own.
        if (cleanedUp) std::thread([] { removeUnfinishedSave(); }).join();
        throw Stopped();
      });
    } catch (const FileCreateError& failure) {
      error = failure.what();
    }
    fileCalls() = systemFileCalls();
    EXPECT_EQ(error, "Cannot create file \"" + target + "\". stopped");
    // Without the cleanup only the writer's own removal, after the close, takes it.
    EXPECT_EQ(goneOnClose, cleanedUp) << "gone as its handle closed";
    EXPECT_TRUE(test::readBytes(target) == oldText) << "the old file is byte for byte";
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"a.txt"});
  }
}

}  // namespace
}  // namespace pennaril

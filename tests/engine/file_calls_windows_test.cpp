// Each Windows call that a save or a read makes goes wrong in turn, at each
// of the times it is made: a failure before the new file is in place leaves
// the old file byte for byte with its attributes, no temporary file and an
// error naming the file and the system's reason; a short write or read is
// made again until all is done.
#include <gtest/gtest.h>
#include <windows.h>

#include "failing_file_calls_windows.h"
#include "script_fixtures.h"
#include "text/errors.h"
#include "text/safe_file.h"
#include "text/windows_text.h"

namespace pennaril {
namespace {

using test::Call;
using test::Fault;
using test::FaultPlan;
using test::faultSeen;

// Several pieces of text, so that writing and reading take several calls.
std::string textOf(const std::string& line) {
  std::string text;
  while (text.size() < (std::size_t{5} << 19)) text += line;
  return text;
}

// Every call fails as a locked file and as a full disk would make it fail;
// the calls that move bytes also come back short.
std::vector<FaultPlan> faultsOf(Call call, int nth) {
  std::vector<FaultPlan> faults = {{call, nth, Fault::Error, ERROR_ACCESS_DENIED},
                                   {call, nth, Fault::Error, ERROR_DISK_FULL}};
  if (call == Call::WriteFile || call == Call::ReadFile) {
    faults.push_back({call, nth, Fault::Short, ERROR_SUCCESS});
  }
  return faults;
}

std::string describe(const FaultPlan& plan) {
  return std::string(test::nameOf(plan.call)) + " #" + std::to_string(plan.nth) + " " +
         (plan.fault == Fault::Short ? std::string("short") : windowsErrorReason(plan.error));
}

// What is saved over: an old file in a folder that takes new files, an old
// file in one that takes none, written over in place, or no file yet.
struct SaveCase {
  const char* name;
  bool oldFile;
  LockedFolder mode;
  std::vector<Call> calls;  // each of them made at least once
};

const std::vector<SaveCase>& saveCases() {
  static const std::vector<SaveCase> cases = {
      {"replacing",
       true,
       LockedFolder::Refuse,
       {Call::CreateFile, Call::WriteFile, Call::FlushFileBuffers, Call::SetFileAttributes,
        Call::ReplaceFile, Call::CloseHandle}},
      {"in place",
       true,
       LockedFolder::WriteInPlace,
       {Call::CreateFile, Call::ReadFile, Call::WriteFile, Call::FlushFileBuffers,
        Call::CloseHandle}},
      {"new file",
       false,
       LockedFolder::Refuse,
       {Call::CreateFile, Call::WriteFile, Call::FlushFileBuffers, Call::MoveFile,
        Call::CloseHandle}},
  };
  return cases;
}

TEST(FileCallsOnWindows, EveryFailingCallOfASaveLeavesTheOldFileOrTheWholeEdit) {
  const std::string oldText = textOf("PushF 1,5\r\n");
  const std::string newText = textOf("PushF 22,75\r\n");
  // The new text comes in small pieces, as a writer gives it.
  const auto produce = [&](FileSink& sink) {
    for (std::size_t at = 0; at < newText.size(); at += 40000) {
      sink.write(std::string_view(newText).substr(at, 40000));
    }
  };
  constexpr DWORD kAttributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE;
  for (const SaveCase& save : saveCases()) {
    const bool inPlace = save.mode == LockedFolder::WriteInPlace;
    const auto prepare = [&](const test::TempDir& dir) {
      const std::string target = dir.path("a.txt");
      if (save.oldFile) {
        test::writeBytes(target, oldText);
        SetFileAttributesW(wideFromUtf8(target).c_str(), kAttributes);
      }
      return target;
    };
    for (const Call call : save.calls) {
      // How often a save makes the call.
      int times = 0;
      {
        test::TempDir dir;
        const std::string target = prepare(dir);
        const test::FailingFileCalls counting({}, inPlace);
        EXPECT_EQ(writeFileSafely(target, produce, save.mode).warning, "");
        times = faultSeen.counts[call];
        EXPECT_TRUE(test::readBytes(target) == newText) << save.name;
      }
      EXPECT_GT(times, 0) << test::nameOf(call) << " " << save.name;
      if (call == Call::WriteFile) {
        EXPECT_GT(times, 2) << "the text is written in several pieces";
      }
      for (int nth = 1; nth <= times; ++nth) {
        for (const FaultPlan& plan : faultsOf(call, nth)) {
          SCOPED_TRACE(describe(plan) + ", " + save.name);
          test::TempDir dir;
          const std::string target = prepare(dir);
          std::string error, warning;
          {
            const test::FailingFileCalls failing(plan, inPlace);
            try {
              warning = writeFileSafely(target, produce, save.mode).warning;
            } catch (const FileCreateError& failure) {
              error = failure.what();
            }
          }
          ASSERT_TRUE(faultSeen.struck);
          const std::string created = "Cannot create file \"" + target + "\". ";
          // A close that fails loses nothing unless the file closed was written;
          // a folder that takes no temporary file is the locked folder, written
          // over in place where that is allowed.
          const bool lockedFolder = plan.fault == Fault::Error && faultSeen.struckCreatingNew &&
                                    plan.error == ERROR_ACCESS_DENIED;
          const bool harmless = plan.fault == Fault::Short ||
                                (call == Call::CloseHandle && !faultSeen.struckClosingWritten) ||
                                (lockedFolder && inPlace);
          if (harmless) {
            EXPECT_EQ(error, "");
            EXPECT_EQ(warning, "");
            EXPECT_TRUE(test::readBytes(target) == newText) << "the edit is whole";
          } else if (faultSeen.struckAfterReplace) {
            EXPECT_EQ(error, "");
            EXPECT_NE(warning.find("\"" + target + "\""), std::string::npos) << warning;
            EXPECT_NE(warning.find(windowsErrorReason(plan.error)), std::string::npos) << warning;
            EXPECT_TRUE(test::readBytes(target) == newText) << "the edit is whole";
          } else {
            if (lockedFolder) {
              EXPECT_EQ(error.rfind(created + "The folder \"", 0), 0u) << error;
              EXPECT_NE(error.find("is not writable"), std::string::npos) << error;
            } else {
              EXPECT_EQ(error, created + windowsErrorReason(plan.error));
            }
            EXPECT_EQ(warning, "");
            if (save.oldFile) {
              EXPECT_TRUE(test::readBytes(target) == oldText) << "the old file is byte for byte";
            }
          }
          const DWORD attributes = GetFileAttributesW(wideFromUtf8(target).c_str());
          if (save.oldFile) {
            EXPECT_EQ(attributes & kAttributes, kAttributes) << "the attributes stay";
          }
          const bool saved = harmless || faultSeen.struckAfterReplace;
          EXPECT_EQ(dir.entries(), save.oldFile || saved ? std::vector<std::string>{"a.txt"}
                                                         : std::vector<std::string>{})
              << "no temporary file stays";
        }
      }
    }
  }
}

TEST(FileCallsOnWindows, EveryFailingCallOfAReadIsAClearError) {
  test::TempDir dir;
  const std::string path = dir.path("a.txt");
  const std::string text = textOf("PushF 1,5\r\n");
  test::writeBytes(path, text);
  const auto read = [&] {
    std::string bytes;
    readFileInPieces(path, [&](std::string_view piece, std::size_t size) {
      // Each piece learns the size of the whole file.
      EXPECT_EQ(size, text.size());
      bytes.append(piece);
    });
    return bytes;
  };
  for (const Call call : {Call::CreateFile, Call::GetFileSize, Call::ReadFile, Call::CloseHandle}) {
    int times = 0;
    {
      const test::FailingFileCalls counting({});
      EXPECT_TRUE(read() == text);
      times = faultSeen.counts[call];
    }
    EXPECT_GT(times, 0) << test::nameOf(call);
    if (call == Call::ReadFile) {
      EXPECT_GT(times, 2) << "the file is read in several pieces";
    }
    for (int nth = 1; nth <= times; ++nth) {
      for (const FaultPlan& plan : faultsOf(call, nth)) {
        SCOPED_TRACE(describe(plan));
        std::string bytes, error;
        {
          const test::FailingFileCalls failing(plan);
          try {
            bytes = read();
          } catch (const FileOpenError& failure) {
            error = failure.what();
          }
        }
        ASSERT_TRUE(faultSeen.struck);
        // Once everything is read, a failing close takes nothing away.
        if (plan.fault == Fault::Short || call == Call::CloseHandle) {
          EXPECT_EQ(error, "");
          EXPECT_TRUE(bytes == text) << "the whole file is read";
        } else {
          EXPECT_EQ(error, "Cannot open file \"" + path + "\". " + windowsErrorReason(plan.error));
        }
        EXPECT_TRUE(test::readBytes(path) == text);
      }
    }
  }
}

}  // namespace
}  // namespace pennaril

// Each system call that a save or a read makes goes wrong in turn, at each
// of the times it is made: a failure before the new file is in place leaves
// the old file byte for byte, no temporary file and an error naming the file
// and the reason; one after it leaves the edit and a warning; an interrupted
// or short call is made again until all is done.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>

#include "failing_file_calls.h"
#include "script_fixtures.h"
#include "text/errors.h"
#include "text/safe_file.h"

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

const char* nameOf(Fault fault) {
  return fault == Fault::Error ? "error" : fault == Fault::Interrupted ? "interrupted" : "short";
}

// The faults each call is given: every call fails; the calls that move
// bytes are also interrupted and come back short; a refused change of owner
// is what every user but an administrator meets.
std::vector<FaultPlan> faultsOf(Call call, int nth) {
  std::vector<FaultPlan> faults = {{call, nth, Fault::Error, EIO}};
  if (call == Call::Write || call == Call::Read) {
    faults.push_back({call, nth, Fault::Interrupted, EINTR});
    faults.push_back({call, nth, Fault::Short, 0});
  }
  if (call == Call::Fchown) faults.push_back({call, nth, Fault::Error, EPERM});
  return faults;
}

TEST(FileCalls, EveryFailingCallOfASaveLeavesTheOldFileOrTheWholeEdit) {
  const std::string oldText = textOf("PushF 1,5\r\n");
  const std::string newText = textOf("PushF 22,75\r\n");
  // The new text comes in small pieces, as a writer gives it.
  const auto produce = [&](FileSink& sink) {
    for (std::size_t at = 0; at < newText.size(); at += 40000) {
      sink.write(std::string_view(newText).substr(at, 40000));
    }
  };
  for (const LockedFolder mode : {LockedFolder::Refuse, LockedFolder::WriteInPlace}) {
    const bool inPlace = mode == LockedFolder::WriteInPlace;
    std::vector<Call> calls = {Call::Open, Call::Access, Call::Write, Call::Fsync, Call::Close};
    if (inPlace) {
      calls.push_back(Call::Read);
    } else {
      calls.insert(calls.end(), {Call::Fchown, Call::Fchmod, Call::Rename});
    }
    for (const Call call : calls) {
      // How often a save makes the call.
      int times = 0;
      {
        test::TempDir dir;
        test::writeBytes(dir.path("a.txt"), oldText);
        const test::FailingFileCalls counting({}, inPlace);
        writeFileSafely(dir.path("a.txt"), produce, mode);
        times = faultSeen.counts[call];
      }
      EXPECT_GT(times, 0) << test::nameOf(call) << (inPlace ? " in place" : "");
      if (call == Call::Write) {
        EXPECT_GT(times, 2) << "the text is written in several pieces";
      }
      for (int nth = 1; nth <= times; ++nth) {
        for (const FaultPlan& plan : faultsOf(call, nth)) {
          SCOPED_TRACE(std::string(test::nameOf(call)) + " #" + std::to_string(nth) + " " +
                       nameOf(plan.fault) + " " + std::strerror(plan.error) +
                       (inPlace ? " in place" : ""));
          test::TempDir dir;
          const std::string target = dir.path("a.txt");
          test::writeBytes(target, oldText);
          ::chmod(target.c_str(), 0640);
          std::string error, warning;
          {
            const test::FailingFileCalls failing(plan, inPlace);
            try {
              warning = writeFileSafely(target, produce, mode).warning;
            } catch (const FileCreateError& failure) {
              error = failure.what();
            }
          }
          ASSERT_TRUE(faultSeen.struck);
          // A close that fails loses nothing unless the file closed was written;
          // a refused owner leaves the group and the mode to copy.
          const bool harmless = plan.fault != Fault::Error ||
                                (call == Call::Fchown && plan.error == EPERM) ||
                                (call == Call::Close && !faultSeen.struckClosingWritten);
          const std::string reason = systemReason(plan.error);
          if (harmless) {
            EXPECT_EQ(error, "");
            EXPECT_EQ(warning, "");
            EXPECT_TRUE(test::readBytes(target) == newText) << "the edit is whole";
          } else if (faultSeen.struckAfterRename) {
            EXPECT_EQ(error, "");
            EXPECT_NE(warning.find("\"" + target + "\""), std::string::npos) << warning;
            EXPECT_NE(warning.find(reason), std::string::npos) << warning;
            EXPECT_TRUE(test::readBytes(target) == newText) << "the edit is whole";
          } else {
            EXPECT_EQ(error, "Cannot create file \"" + target + "\". " + reason);
            EXPECT_EQ(warning, "");
            EXPECT_TRUE(test::readBytes(target) == oldText) << "the old file is byte for byte";
          }
          struct stat status {};
          ::stat(target.c_str(), &status);
          EXPECT_EQ(status.st_mode & 07777, 0640u) << "the mode stays";
          EXPECT_EQ(dir.entries(), std::vector<std::string>{"a.txt"}) << "no temporary file stays";
        }
      }
    }
  }
}

TEST(FileCalls, EveryFailingCallOfAReadIsAClearError) {
  test::TempDir dir;
  const std::string path = dir.path("a.txt");
  const std::string text = textOf("PushF 1,5\r\n");
  test::writeBytes(path, text);
  const auto read = [&] {
    std::string bytes;
    readFileInPieces(path, [&](std::string_view piece, std::size_t) { bytes.append(piece); });
    return bytes;
  };
  for (const Call call : {Call::Open, Call::Fstat, Call::Read, Call::Close}) {
    int times = 0;
    {
      const test::FailingFileCalls counting({});
      EXPECT_TRUE(read() == text);
      times = faultSeen.counts[call];
    }
    EXPECT_GT(times, 0) << test::nameOf(call);
    if (call == Call::Read) {
      EXPECT_GT(times, 2) << "the file is read in several pieces";
    }
    for (int nth = 1; nth <= times; ++nth) {
      for (const FaultPlan& plan : faultsOf(call, nth)) {
        SCOPED_TRACE(std::string(test::nameOf(call)) + " #" + std::to_string(nth) + " " +
                     nameOf(plan.fault));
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
        if (plan.fault != Fault::Error || call == Call::Close) {
          EXPECT_EQ(error, "");
          EXPECT_TRUE(bytes == text) << "the whole file is read";
        } else {
          EXPECT_EQ(error, "Cannot open file \"" + path + "\". " + systemReason(plan.error));
        }
        EXPECT_TRUE(test::readBytes(path) == text);
      }
    }
  }
}

}  // namespace
}  // namespace pennaril

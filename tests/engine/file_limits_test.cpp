// What reading takes and what saving may name: devices are refused, pipes
// are read up to a limit and never waited for without a writer, and the
// temporary file of any legal name fits beside it.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <thread>
#endif

#include <chrono>
#include <filesystem>

#include "script/block_in_file.h"
#include "script_fixtures.h"
#include "text/errors.h"
#include "text/file_path.h"
#include "text/line_list.h"
#include "text/safe_file.h"
#include "text/temporary_name.h"

namespace pennaril {
namespace {

namespace fs = std::filesystem;
using test::readBytes;
using test::TempDir;
using test::writeBytes;

// What reading the file gives, or the message that refused it.
std::string readOrRefusal(const std::string& path) {
  std::string bytes;
  try {
    readFileInPieces(path, [&](std::string_view piece, std::size_t) { bytes.append(piece); });
  } catch (const FileOpenError& error) {
    return std::string("refused: ") + error.what();
  }
  return bytes;
}

// The name of a temporary file of `name`. Its length is counted in UTF-8
// bytes everywhere: on Windows these are never fewer than the UTF-16 units
// the system counts, and wine keeps names on a file system that counts bytes.
std::string temporaryOf(const std::string& name, std::uint64_t random) {
  return temporaryName<char>(name, random);
}

std::size_t nameUnits(const std::string& name) {
  return name.size();
}

std::string repeated(const std::string& part, std::size_t times) {
  std::string text;
  for (std::size_t i = 0; i < times; ++i) text += part;
  return text;
}

TEST(TemporaryNames, EveryLegalNameIsSavedAndItsOwnLeftoversOnlyAreRemoved) {
  // Names up to the longest a file may have, in ASCII and in letters of two,
  // three and four bytes (a surrogate pair on Windows), cut anywhere.
  const std::vector<std::string> names = {
      "a.txt",
      repeated("n", 200),
      repeated("n", 201),
      repeated("n", 238) + ".txt",
      repeated("n", 251) + ".txt",
      repeated("\xc3\xa9", 127) + "a",                // 255 bytes
      repeated("\xe6\x97\xa5", 84) + "abc",           // 255 bytes
      "x" + repeated("\xf0\x9f\x9a\x97", 63) + "yz",  // 255 bytes
      repeated("\xd0\xb6", 120) + ".txt",
  };
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    TempDir dir;
    ASSERT_LE(nameUnits(name), kMostNameUnits);
    // A leftover of this target, one of a target whose name begins alike, and
    // one of the target's neighbour in the short form.
    const std::string leftover = temporaryOf(name, 0x0123456789ab);
    EXPECT_LE(nameUnits(leftover), kMostNameUnits);
    std::string sibling = name;
    sibling.back() = sibling.back() == 'z' ? 'y' : 'z';
    const std::string siblingLeftover = temporaryOf(sibling, 0x0123456789ab);
    EXPECT_NE(leftover, siblingLeftover);
    const auto anHourAgo = fs::file_time_type::clock::now() - std::chrono::hours(1);
    for (const std::string& old : {leftover, siblingLeftover}) {
      writeBytes(dir.path(old), "half");
      fs::last_write_time(pathFromUtf8(dir.path(old)), anHourAgo);
    }

    writeFileSafely(dir.path(name), [](FileSink& sink) { sink.write("first"); });
    writeFileSafely(dir.path(name), [](FileSink& sink) { sink.write("second"); });
    EXPECT_EQ(readBytes(dir.path(name)), "second");
    std::vector<std::string> expected = {name, siblingLeftover};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(dir.entries(), expected);
  }
}

TEST(TemporaryNames, ALongNameAndAShortOneNeverClaimEachOthersTemporaries) {
  const std::string longName = repeated("n", 230);
  const std::string temporary = temporaryName<char>(longName, 0xabcdef012345);
  // The cut name with its hash is itself a legal name of the short form's length at most.
  const std::string prefix = temporaryNamePrefix<char>(longName);
  const std::string lookAlike = prefix.substr(1, prefix.size() - 2);
  ASSERT_GT(lookAlike.size(), kShortNameUnits);
  for (const std::string& other :
       {lookAlike, lookAlike.substr(0, kShortNameUnits), longName.substr(0, 220), longName + "x"}) {
    EXPECT_FALSE(isTemporaryNameOf<char>(other, temporary)) << other;
    EXPECT_FALSE(isTemporaryNameOf<char>(longName, temporaryName<char>(other, 1))) << other;
  }
  EXPECT_TRUE(isTemporaryNameOf<char>(longName, temporary));
  EXPECT_FALSE(isTemporaryNameOf<char>(longName, temporary.substr(1)));
}

#ifdef _WIN32

TEST(ReadingLimits, ADeviceNameIsRefusedBeforeAnythingIsRead) {
  for (const std::string device : {"NUL", "CON"}) {
    EXPECT_EQ(readOrRefusal(device),
              "refused: Cannot open file \"" + device + "\". It is a device, not a file")
        << device;
  }
}

#else

TEST(ReadingLimits, ADeviceIsRefusedBeforeAnythingIsRead) {
  EXPECT_EQ(readOrRefusal("/dev/zero"),
            "refused: Cannot open file \"/dev/zero\". It is a device, not a file");
  LineList lines;
  EXPECT_THROW(lines.loadFromFile("/dev/zero"), FileOpenError);
  EXPECT_FALSE(BlockInFile::read("/dev/zero", ":Label3370"));
}

TEST(ReadingLimits, ANamedPipeWithoutAWriterIsEmptyAndOneWithAWriterGivesItsBytes) {
  TempDir dir;
  const std::string pipe = dir.path("pipe");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  EXPECT_EQ(readOrRefusal(pipe), "");
  LineList lines;
  lines.loadFromFile(pipe);
  EXPECT_EQ(lines.count(), 0);
  EXPECT_FALSE(BlockInFile::read(pipe, ":Label3370"));

  // A writer that wrote and left: its bytes wait in the pipe, held open by a reader.
  const int holder = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(holder, 0);
  const int writer = ::open(pipe.c_str(), O_WRONLY);
  ASSERT_GE(writer, 0);
  ASSERT_EQ(::write(writer, "line 1\r\nline 2\r\n", 16), 16);
  ::close(writer);
  lines.loadFromFile(pipe);
  ::close(holder);
  ASSERT_EQ(lines.count(), 2);
  EXPECT_EQ(lines[1], "line 2");
}

// What reading a pipe that is given `bytes` bytes gives: their number, or the refusal.
std::string readPipeOf(std::size_t bytes) {
  int ends[2];
  if (::pipe(ends) != 0) return "no pipe";
  std::thread writer([&] {
    const std::string block(1 << 16, 'a');
    for (std::size_t left = bytes; left > 0;) {
      const auto written = ::write(ends[1], block.data(), std::min(left, block.size()));
      if (written <= 0) break;  // the reader stopped
      left -= static_cast<std::size_t>(written);
    }
    ::close(ends[1]);
  });
  std::size_t total = 0;
  std::string outcome;
  try {
    readFileInPieces("/dev/fd/" + std::to_string(ends[0]),
                     [&](std::string_view piece, std::size_t) { total += piece.size(); });
    outcome = std::to_string(total);
  } catch (const FileOpenError& error) {
    outcome = error.what();
  }
  ::close(ends[0]);
  writer.join();
  return outcome;
}

TEST(ReadingLimits, APipeIsReadUpTo64MiBAndRefusedBeyond) {
  std::signal(SIGPIPE, SIG_IGN);
  EXPECT_EQ(readPipeOf(kPipeReadLimit), std::to_string(kPipeReadLimit));
  const std::string refused = readPipeOf(kPipeReadLimit + 1);
  EXPECT_NE(refused.find("It is a pipe that gives more than 64 MiB"), std::string::npos) << refused;
}

#endif

}  // namespace
}  // namespace pennaril

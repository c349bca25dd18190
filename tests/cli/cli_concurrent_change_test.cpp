// Another program rewrites the script while pennaril-cli edits it in place:
// whatever the order, the file afterwards is a version that program wrote,
// or a correct edit of one; never a file shortened, holed or spliced from two.
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <random>
#include <set>
#include <thread>

#include "cli_fixture.h"

namespace pennaril {
namespace {

// How the other program puts a version in place.
enum class Rewrite {
  TruncateAndWrite,  // opened with truncation, then written whole
  SameSizeInPlace,   // written over the old bytes from the start, then cut to its length
};

// Writes `bytes` into `path` as `how` says, in as few system calls as it takes.
void putVersion(const std::string& path, const std::string& bytes, Rewrite how) {
  const int flags = how == Rewrite::TruncateAndWrite ? O_WRONLY | O_TRUNC : O_WRONLY;
  const int file = ::open(path.c_str(), flags | O_CLOEXEC);
  if (file < 0) return;  // the name is between two versions of pennaril's rename; the next try
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t now =
        ::pwrite(file, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
    if (now <= 0) break;
    done += static_cast<std::size_t>(now);
  }
  if (how == Rewrite::SameSizeInPlace) {
    [[maybe_unused]] const int cut = ::ftruncate(file, static_cast<off_t>(bytes.size()));
  }
  ::close(file);
}

// A script large enough for the reading threads (several parts of 4 MiB),
// every filler line marked with `mark`, so that bytes of two versions
// spliced together, a lost tail or a hole of zeros make no version.
std::string version(char mark, int fillerLines) {
  Lines lines = tenMissionScript();
  Lines filler;
  for (int i = 0; i < fillerLines; ++i) {
    filler.push_back(":Label9" + std::to_string(100000 + i) + " PushS " + std::string(40, mark));
  }
  // Half before the missions, half after.
  lines.insert(lines.begin(), filler.begin(), filler.begin() + fillerLines / 2);
  lines.insert(lines.end(), filler.begin() + fillerLines / 2, filler.end());
  return fileBytes(TextEncoding::Ansi, joinLines(lines));
}

class ConcurrentRewriteTest : public CliTest, public testing::WithParamInterface<Rewrite> {};

TEST_P(ConcurrentRewriteTest, EveryRunLeavesAVersionOrACorrectEditOfOne) {
  const Rewrite how = GetParam();
  constexpr int kFillerLines = 150000;  // some 9 MB
  // Two versions of one size and, for the truncating writer, a longer one.
  std::vector<std::string> versions = {version('a', kFillerLines), version('b', kFillerLines)};
  if (how == Rewrite::TruncateAndWrite) versions.push_back(version('c', kFillerLines + 20000));
  const Lines edit = {"set", "-m", "1", "-c", "1", "--x", "5"};

  // Each version as the command edits it when nothing disturbs it.
  std::set<std::string> edited;
  const std::string quiet = dir.path("quiet.txt");
  for (const std::string& bytes : versions) {
    test::writeBytes(quiet, bytes);
    Lines words = edit;
    words.insert(words.begin() + 1, quiet);
    words.insert(words.end(), {"-o", output()});
    ASSERT_EQ(run(words).exitCode, 0);
    edited.insert(readBytes(output()));
    ASSERT_NE(readBytes(output()), bytes);
  }
  fs::remove(quiet);
  fs::remove(output());

  const std::string path = dir.path("script.txt");
  Lines words = edit;
  words.insert(words.begin() + 1, path);
  words.push_back("--in-place");
  std::mt19937 random(20240611);
  constexpr int kRuns = 60;
  int damaged = 0, refused = 0, refusedAsChanged = 0;
  std::string firstDamage;
  for (int run = 0; run < kRuns; ++run) {
    test::writeBytes(path, versions[0]);
    // A burst of versions without pauses, of a length that ends it now
    // before the command reads, now while it reads or writes, now after.
    const int burst = std::uniform_int_distribution<int>(1, 8)(random);
    std::atomic<bool> stop = false;
    std::thread writer([&] {
      for (int k = 0; k < burst && !stop; ++k) {
        putVersion(path, versions[static_cast<std::size_t>(k + 1) % versions.size()], how);
      }
    });
    const Outcome r = this->run(words);
    stop = true;
    writer.join();
    const std::string bytes = readBytes(path);
    const bool isVersion = std::find(versions.begin(), versions.end(), bytes) != versions.end();
    const bool isEdit = edited.contains(bytes);
    // A refusal leaves the file to the other program: a version of its own
    // (an empty one too, caught between its truncation and its writing).
    if (r.exitCode == 3) {
      ++refused;
      if (r.err.find("nothing was written") != std::string::npos) {
        ++refusedAsChanged;
        // The message names the file once, as the others do.
        EXPECT_EQ(r.err.find(path), r.err.rfind(path)) << r.err;
        EXPECT_TRUE(r.err.starts_with("pennaril-cli: \"" + path + "\"")) << r.err;
      }
      EXPECT_TRUE(isVersion) << r.err;
    } else {
      EXPECT_EQ(r.exitCode, 0) << r.err;
    }
    if (!isVersion && !isEdit) {
      if (damaged++ == 0) {
        firstDamage = "run " + std::to_string(run) + ": exit " + std::to_string(r.exitCode) + ", " +
                      std::to_string(bytes.size()) + " bytes, " +
                      std::to_string(std::count(bytes.begin(), bytes.end(), '\0')) + " zeros";
      }
    }
    // No temporary file stays behind.
    EXPECT_EQ(dir.entries(), (Lines{"err.txt", "out.txt", "script.txt"}));
  }
  EXPECT_EQ(damaged, 0) << damaged << " damaged files out of " << kRuns << " runs (" << refused
                        << " refused); first: " << firstDamage;
  std::cout << damaged << " damaged files out of " << kRuns << " runs; " << refused << " refused, "
            << refusedAsChanged << " of them as changed\n";
}

INSTANTIATE_TEST_SUITE_P(BothWays, ConcurrentRewriteTest,
                         testing::Values(Rewrite::TruncateAndWrite, Rewrite::SameSizeInPlace),
                         [](const testing::TestParamInfo<Rewrite>& info) {
                           return info.param == Rewrite::TruncateAndWrite ? "TruncateAndWrite"
                                                                          : "SameSizeInPlace";
                         });

}  // namespace
}  // namespace pennaril

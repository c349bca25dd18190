// Checks that need a folder the process may not write into. An administrator
// may write into any folder, so the check runs in a child process that, when
// started by an administrator, first becomes the unprivileged user "nobody".
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

namespace pennaril::test {

inline constexpr uid_t kNobody = 65534;

// Makes `folder` one that the child process may read but not write into, and
// `file` in it one that the child may write.
inline void lockFolderButNotFile(const std::filesystem::path& folder,
                                 const std::filesystem::path& file) {
  ::chmod(file.c_str(), 0666);
  ::chmod(folder.c_str(), 0555);
}

// Runs `check` in the child; it returns "" when all is well, else what went wrong.
#define EXPECT_IN_PROCESS_WITHOUT_FOLDER_RIGHTS(check)                                            \
  EXPECT_EXIT(                                                                                    \
      {                                                                                           \
        if (::geteuid() == 0 && (::setgid(test::kNobody) != 0 || ::setuid(test::kNobody) != 0)) { \
          std::fputs("cannot become nobody", stderr);                                             \
          std::_Exit(2);                                                                          \
        }                                                                                         \
        const std::string failure = (check)();                                                    \
        std::fputs(failure.c_str(), stderr);                                                      \
        std::_Exit(failure.empty() ? 0 : 1);                                                      \
      },                                                                                          \
      testing::ExitedWithCode(0), "")

}  // namespace pennaril::test

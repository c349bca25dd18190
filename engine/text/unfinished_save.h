// The temporary file of the save being written, kept where a process that
// is stopped by a signal (on Windows by Ctrl+C or Ctrl+Break) finds it on its
// way out, so that no half-written copy of a large file stays behind. The
// name is held in memory set aside beforehand: removing the file allocates
// nothing and takes no lock, as a signal handler must.
#pragma once

#ifdef _WIN32
#include <string>
#endif

namespace pennaril {

// Removes the temporary file of the save now being written, if there is one.
// Safe to call from a signal handler or a console control handler.
void removeUnfinishedSave() noexcept;

// For the safe writer: the temporary file now exists, named `name` in the
// open folder `folder` (on Windows by its whole name), and is to be removed
// by removeUnfinishedSave() until forgetUnfinishedSave() says that it has
// taken the target's place or is gone. One save at a time is kept.
#ifdef _WIN32
void noteUnfinishedSave(const std::wstring& path) noexcept;
#else
void noteUnfinishedSave(int folder, const char* name) noexcept;
#endif
void forgetUnfinishedSave() noexcept;

}  // namespace pennaril

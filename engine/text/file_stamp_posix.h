// File stamps from what a POSIX system tells of a file. Built on POSIX
// systems only.
#pragma once

#include <sys/stat.h>

#include "text/file_stamp.h"

namespace pennaril {

FileStamp stampOfStatus(const struct stat& status);
// The stamp of an open file; a default stamp when the system cannot tell.
FileStamp stampOfOpenFile(int file);

// Waits until a write into the file that is under way has ended. A write
// moves the file's times when it begins, then copies its bytes: one begun
// before the stamp taken ahead of a read leaves the stamp as it is, yet its
// bytes could come out half old, half new. Every later write moves the
// times again (the system gives a time read by stat a finer successor).
void waitForWriteUnderWay(int file);

}  // namespace pennaril

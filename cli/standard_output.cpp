/*
 * Flushes the stream, then stdout beneath it, and turns failure into an exception.
 */
#include "standard_output.h"

#include <cerrno>
#include <cstdio>
#include <stdexcept>

#include "standard_streams.h"
#include "text/errors.h"

namespace pennaril::cli {

void finishStandardOutput(std::ostream& out) {
  // Cleared so an older error is not reported; if it stays 0, EIO is used.
  errno = 0;
  out.flush();
  const bool flushed = std::fflush(stdout) == 0;
  const int reason = errno;
  if (!flushed || std::ferror(stdout) || !out) {
    if (readerClosedStandardOutput(reason)) throw StandardOutputClosed();
    throw StandardOutputError("Cannot write to the standard output. " +
                              systemReason(reason != 0 ? reason : EIO));
  }
}

}  // namespace pennaril::cli

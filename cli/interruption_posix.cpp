#include <signal.h>

#include <initializer_list>

#include "interruption.h"
#include "text/unfinished_save.h"

namespace pennaril::cli {

namespace {

// Only calls a signal handler may make: the engine's unlinkat(), signal() and raise().
void stopBySignal(int signal) {
  removeUnfinishedSave();
  ::signal(signal, SIG_DFL);
  // Held until this handler returns; the default action then ends the process.
  ::raise(signal);
}

}  // namespace

void removeUnfinishedSaveOnInterrupt() {
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction before {};
    if (::sigaction(signal, nullptr, &before) != 0 || before.sa_handler == SIG_IGN) continue;
    struct sigaction stop {};
    stop.sa_handler = stopBySignal;
    sigemptyset(&stop.sa_mask);
    ::sigaction(signal, &stop, nullptr);
  }
}

}  // namespace pennaril::cli

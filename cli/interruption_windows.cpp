#include <windows.h>

#include "interruption.h"
#include "text/unfinished_save.h"

namespace pennaril::cli {

namespace {

// Runs on a thread of its own while the command goes on; returning FALSE
// lets the next handler, the system's, end the process as Ctrl+C does.
BOOL WINAPI stopByConsole(DWORD event) {
  if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT || event == CTRL_CLOSE_EVENT) {
    removeUnfinishedSave();
  }
  return FALSE;
}

}  // namespace

void removeUnfinishedSaveOnInterrupt() {
  SetConsoleCtrlHandler(stopByConsole, TRUE);
}

}  // namespace pennaril::cli

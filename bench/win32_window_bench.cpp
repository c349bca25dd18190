// The Windows window on a large script, driven in-process as the window
// tests drive it, with the messages a user causes: each interaction is timed
// from the message to the painted frame (the queue handled and no window of
// the program left with a part to paint), with the route map open. Prints
// each interaction's median and worst time, the open's ratio to a plain
// read of the same file, and the memory the open file adds to the idle
// window.
//
//   win32_window_bench SCRIPT [ROUNDS]
//
// SCRIPT is best one of bench/make_script.py: ten blocks of 800 checkpoints.
#include <windows.h>

#include <psapi.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cwchar>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "map_driver.h"
#include "program_folder.h"
#include "script_fixtures.h"
#include "text/windows_text.h"
#include "window_driver.h"

using namespace pennaril;
using namespace pennaril::test;

namespace {

// The visible windows of the program, top-level ones and their children,
// that have a part waiting to be painted.
BOOL CALLBACK collectPending(HWND window, LPARAM pending) {
  if (IsWindowVisible(window) && GetUpdateRect(window, nullptr, FALSE)) {
    reinterpret_cast<std::vector<HWND>*>(pending)->push_back(window);
  }
  return TRUE;
}

BOOL CALLBACK collectPendingWithChildren(HWND window, LPARAM pending) {
  collectPending(window, pending);
  if (IsWindowVisible(window)) EnumChildWindows(window, collectPending, pending);
  return TRUE;
}

std::vector<HWND> windowsToPaint() {
  std::vector<HWND> pending;
  EnumThreadWindows(GetCurrentThreadId(), collectPendingWithChildren,
                    reinterpret_cast<LPARAM>(&pending));
  return pending;
}

// Handles the queue, then paints each window whose paint is pending, until
// none is (a paint may post or invalidate more).
void finishFrame(TForm1& form) {
  for (int pass = 0; pass < 100; ++pass) {
    pump(form);
    const std::vector<HWND> pending = windowsToPaint();
    if (pending.empty() && GetQueueStatus(QS_ALLINPUT) == 0) return;
    for (const HWND window : pending) UpdateWindow(window);
  }
  std::fprintf(stderr, "a window keeps asking to be painted\n");
}

double millisecondsSince(const LARGE_INTEGER& start) {
  static const double ticksPerMillisecond = [] {
    LARGE_INTEGER frequency{};
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(frequency.QuadPart) / 1000.0;
  }();
  LARGE_INTEGER now{};
  QueryPerformanceCounter(&now);
  return static_cast<double>(now.QuadPart - start.QuadPart) / ticksPerMillisecond;
}

// Runs `action` on a settled window, then the queue and the paints it
// causes; the milliseconds from the action to the painted frame.
double timeToFrame(TForm1& form, const std::function<void()>& action) {
  finishFrame(form);
  LARGE_INTEGER start{};
  QueryPerformanceCounter(&start);
  action();
  finishFrame(form);
  return millisecondsSince(start);
}

// The file read whole as `cat` reads it, in pieces of 128 KiB into one
// buffer; the milliseconds it took and the bytes read.
double plainRead(const std::wstring& path, std::uint64_t& bytes) {
  std::vector<char> buffer(128 * 1024);
  LARGE_INTEGER start{};
  QueryPerformanceCounter(&start);
  const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  bytes = 0;
  if (file != INVALID_HANDLE_VALUE) {
    DWORD got = 0;
    while (ReadFile(file, buffer.data(), static_cast<DWORD>(buffer.size()), &got, nullptr) &&
           got > 0) {
      bytes += got;
    }
    CloseHandle(file);
  }
  return millisecondsSince(start);
}

// The working set, and the private bytes: the commit charge, which the
// counters hold as PagefileUsage (PrivateUsage, the same on Windows, stays
// empty under wine).
struct Memory {
  double workingSetMib = 0, privateMib = 0;
};

Memory memoryNow() {
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
  return {static_cast<double>(counters.WorkingSetSize) / 1048576.0,
          static_cast<double>(counters.PagefileUsage) / 1048576.0};
}

// The version of wine the program runs under, if it does.
std::optional<std::string> wineVersion() {
  const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  if (ntdll == nullptr) return std::nullopt;
  using Version = const char*(__cdecl*)();
  const auto version =
      reinterpret_cast<Version>(reinterpret_cast<void*>(GetProcAddress(ntdll, "wine_get_version")));
  if (version == nullptr) return std::nullopt;
  return std::string(version());
}

struct Figure {
  std::string name;
  std::vector<double> times;
};

void report(const Figure& figure) {
  std::vector<double> sorted = figure.times;
  std::sort(sorted.begin(), sorted.end());
  const double median = sorted[sorted.size() / 2], worst = sorted.back();
  std::printf("  %-28s %8.1f ms median %8.1f ms worst\n", figure.name.c_str(), median, worst);
}

// False, said on the error stream, when the list's selected entry is not `row`.
bool selected(TForm1& form, int row) {
  const auto at =
      static_cast<int>(SendMessageW(form.control(Control::ListBox1), LB_GETCURSEL, 0, 0));
  if (at == row) return true;
  std::fprintf(stderr, "the click selected entry %d, not %d\n", at, row);
  return false;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: win32_window_bench SCRIPT [ROUNDS]\n");
    return 2;
  }
  const std::wstring widePath = argv[1];
  const std::string script = utf8FromWide(widePath);
  const int rounds =
      argc > 2 ? std::max(1, static_cast<int>(std::wcstol(argv[2], nullptr, 10))) : 15;

  ProgramFolder folder;
  ScriptedUser user;
  auto form = std::make_unique<TForm1>(user, folder.path(), "Pennaril");
  form->show(SW_SHOWNOACTIVATE);
  finishFrame(*form);
  const Memory idle = memoryNow();

  // Open: from the command to the painted list; a plain read of the same file beside it.
  user.filesToOpen = {script};
  const double open = timeToFrame(*form, [&] { chooseMenu(*form, &FormModel::N2); });
  const Memory opened = memoryNow();
  std::uint64_t bytes = 0;
  const double readMs = plainRead(widePath, bytes);
  const double fileMib = static_cast<double>(bytes) / 1048576.0;
  const HWND list = form->control(Control::ListBox1);
  const HWND field = form->control(Control::LabeledEdit1);
  const int entries = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
  if (entries < 300 + rounds + 2) {
    std::fprintf(stderr, "the mission's list has %d entries: too few for the rounds\n", entries);
    return 1;
  }

  // The same two interactions before the map is open, to tell the map's share.
  Figure clickAlone{"click on an entry", {}}, keyAlone{"a key typed", {}};
  for (int round = 0; round < rounds; ++round) {
    scrollToEntry(*form, 300 + round);
    clickAlone.times.push_back(timeToFrame(*form, [&] { clickEntry(*form, 300 + round); }));
    if (!selected(*form, 300 + round)) return 1;
    SetFocus(field);
    pressKey(field, VK_END, 0);
    keyAlone.times.push_back(timeToFrame(*form, [&] { pressKey(field, '5', L'5'); }));
  }

  const double mapOpen = timeToFrame(*form, [&] { openMap(*form); });
  TForm3& map = form->mapWindow();
  if (!map.visible()) {
    std::fprintf(stderr, "the route map did not open\n");
    return 1;
  }

  const std::optional<std::string> wine = wineVersion();
  std::printf("win32_window_bench: %s, %.1f MiB, %d entries in the mission's list%s\n",
              script.c_str(), fileMib, entries, wine ? (", under wine " + *wine).c_str() : "");
  std::printf("  %-28s %8.1f ms (plain read %.1f ms: %.2f times)\n", "open", open, readMs,
              open / readMs);
  std::printf("  %-28s %8.1f ms\n", "Ctrl+M to the painted map", mapOpen);
  std::printf(
      "  %-28s %8.1f MiB of working set (%.2f times the file), %.1f MiB of private "
      "bytes (%.2f times)\n",
      "memory the open file adds", opened.workingSetMib - idle.workingSetMib,
      (opened.workingSetMib - idle.workingSetMib) / fileMib, opened.privateMib - idle.privateMib,
      (opened.privateMib - idle.privateMib) / fileMib);

  Figure click{"click on an entry", {}}, key{"a key typed", {}}, undo{"Undo", {}}, redo{"Redo", {}},
      add{"Add", {}}, remove{"Delete", {}}, point{"click on a point", {}}, drag{"a drag step", {}},
      wheel{"a wheel step", {}}, insert{"Insert (Ctrl+I)", {}}, move{"Move up (Ctrl+Up)", {}};
  const auto mapPoint = [&](int entry) {
    if (const std::optional<POINT> at = map.Map->pointOf(entry)) return *at;
    RECT client{};
    GetClientRect(map.Map->handle(), &client);
    return POINT{client.right / 2, client.bottom / 2};
  };
  for (int round = 0; round < rounds; ++round) {
    const int row = 100 + round * 7;
    scrollToEntry(*form, row);
    click.times.push_back(timeToFrame(*form, [&] { clickEntry(*form, row); }));
    if (!selected(*form, row)) return 1;
    SetFocus(field);
    pressKey(field, VK_END, 0);
    key.times.push_back(timeToFrame(*form, [&] { pressKey(field, '5', L'5'); }));
    undo.times.push_back(timeToFrame(*form, [&] { pressShortcut(*form, field, 'Z'); }));
    redo.times.push_back(timeToFrame(*form, [&] { pressShortcut(*form, field, 'Y'); }));
    add.times.push_back(timeToFrame(*form, [&] { clickButton(*form, Control::Button1); }));
    remove.times.push_back(timeToFrame(*form, [&] { clickButton(*form, Control::Button2); }));
    // From the list, as a user moves along the route: insert after an
    // entry, then move the new one up; each undone, so that the route stays.
    scrollToEntry(*form, row);  // Add put its entry at the end, and the list there
    clickEntry(*form, row);
    if (!selected(*form, row)) return 1;
    insert.times.push_back(timeToFrame(*form, [&] { pressShortcut(*form, list, 'I'); }));
    move.times.push_back(timeToFrame(*form, [&] { pressShortcut(*form, list, VK_UP); }));
    pressShortcut(*form, list, 'Z');
    pressShortcut(*form, list, 'Z');
    point.times.push_back(timeToFrame(*form, [&] { clickMap(*form, mapPoint(row + 1)); }));
    // A drag in steps of a few pixels, each step its own frame.
    const POINT from = mapPoint(row + 2);
    pressOnMap(*form, from);
    for (int step = 1; step <= 4; ++step) {
      drag.times.push_back(
          timeToFrame(*form, [&] { moveOnMap(*form, shifted(from, 3 * step, 2 * step)); }));
    }
    releaseOnMap(*form, shifted(from, 12, 8));
    wheel.times.push_back(timeToFrame(*form, [&] {
      RECT client{};
      GetClientRect(map.Map->handle(), &client);
      turnWheelOnMap(*form, {client.right / 2, client.bottom / 2}, round % 2 ? -1 : 1);
    }));
  }
  const auto entriesAfter = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
  if (entriesAfter != entries) {
    std::fprintf(stderr, "the list has %d entries after the rounds, not %d\n", entriesAfter,
                 entries);
    return 1;
  }
  std::printf("without the map, %d rounds:\n", rounds);
  report(clickAlone);
  report(keyAlone);
  std::printf("each interaction with the map open, %d rounds:\n", rounds);
  for (const Figure* figure :
       {&click, &key, &undo, &redo, &add, &remove, &insert, &move, &point, &drag, &wheel}) {
    report(*figure);
  }
  return 0;
}

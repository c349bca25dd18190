// The Qt window on a large script, driven as a person drives it with the
// toolkit's test events, offscreen: each interaction is timed from the event
// to the painted frame (the backing store's update of the window it changes),
// with the route map open. Prints each interaction's median and worst time,
// the open's ratio to `cat` of the same file, and the memory the open file
// adds to the idle window.
//
//   window_bench SCRIPT [ROUNDS]
//
// SCRIPT is best one of bench/make_script.py: ten blocks of 800 checkpoints.
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "main.h"
#include "main3.h"
#include "program_folder.h"
#include "qt_text.h"
#include "script_fixtures.h"
#include "window_driver.h"

using namespace pennaril;

namespace {

// Counts the frames painted into each top-level window.
class FrameCounter : public QObject {
 public:
  int frames = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::UpdateRequest && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->isWindow()) {
      ++frames;
    }
    return false;
  }
};

FrameCounter* counter = nullptr;

// Runs `action`, then the event loop until a frame was painted (at most a
// second); the milliseconds from the action to the painted frame.
double timeToFrame(const std::function<void()>& action) {
  QCoreApplication::processEvents();
  const int before = counter->frames;
  QElapsedTimer timer;
  timer.start();
  action();
  while (counter->frames == before && timer.elapsed() < 1000) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  // The frame's own painting ends with the event that brought it.
  QCoreApplication::processEvents();
  return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

long residentKib() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  }
  return 0;
}

struct Figure {
  std::string name;
  std::vector<double> times;
};

void report(const Figure& figure, double goal) {
  std::vector<double> sorted = figure.times;
  std::sort(sorted.begin(), sorted.end());
  const double median = sorted[sorted.size() / 2], worst = sorted.back();
  std::printf("  %-28s %8.1f ms median %8.1f ms worst  %s\n", figure.name.c_str(), median, worst,
              goal > 0 ? (median <= goal ? "within the goal" : "above the goal") : "");
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: window_bench SCRIPT [ROUNDS]\n");
    return 2;
  }
  const std::string script = argv[1];
  const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 15;
  FrameCounter frames;
  counter = &frames;
  app.installEventFilter(&frames);

  test::ProgramFolder folder;
  test::ScriptedUser user;
  auto form = std::make_unique<TForm1>(user, toQString(folder.path()), QStringLiteral("Pennaril"));
  form->show();
  (void)QTest::qWaitForWindowExposed(form.get());
  QCoreApplication::processEvents();
  const long idleKib = residentKib();

  // Open: from the command to the painted list; `cat` of the same file beside it.
  user.filesToOpen = {script};
  const double open = timeToFrame([&] { form->N2->trigger(); });
  const long openKib = residentKib();
  QElapsedTimer catTimer;
  catTimer.start();
  QProcess cat;
  cat.setStandardOutputFile(QProcess::nullDevice());
  cat.start("cat", {QString::fromStdString(script)});
  cat.waitForFinished();
  const double catMs = static_cast<double>(catTimer.nsecsElapsed()) / 1e6;
  const double fileMib = static_cast<double>(test::readBytes(script).size()) / 1048576.0;
  const int entries = form->ListBox1->count();

  // The same two interactions before the map is open, to tell the map's share.
  Figure clickAlone{"click on an entry", {}}, keyAlone{"a key typed", {}};
  for (int round = 0; round < rounds; ++round) {
    clickAlone.times.push_back(timeToFrame([&] { test::clickEntry(*form, 300 + round); }));
    form->LabeledEdit1->setFocus();
    QTest::keyClick(form->LabeledEdit1, Qt::Key_End);
    keyAlone.times.push_back(timeToFrame([&] { QTest::keyClick(form->LabeledEdit1, Qt::Key_5); }));
  }

  const double mapOpen =
      timeToFrame([&] { QTest::keyClick(form.get(), Qt::Key_M, Qt::ControlModifier); });
  TForm3* map = form->mapWindow();
  if (!map || !map->isVisible()) {
    std::fprintf(stderr, "the route map did not open\n");
    return 1;
  }

  std::printf("window_bench: %s, %.1f MiB, %d entries in the mission's list\n", script.c_str(),
              fileMib, entries);
  std::printf("  %-28s %8.1f ms (cat %.1f ms: %.2f times)\n", "open", open, catMs, open / catMs);
  std::printf("  %-28s %8.1f ms  %s\n", "Ctrl+M to the painted map", mapOpen,
              mapOpen <= 50 ? "within the goal" : "above the goal");
  std::printf("  %-28s %8.1f MiB (%.2f times the file)\n", "memory the open file adds",
              static_cast<double>(openKib - idleKib) / 1024, (openKib - idleKib) / 1024 / fileMib);

  Figure click{"click on an entry", {}}, key{"a key typed", {}}, undo{"Undo", {}}, redo{"Redo", {}},
      add{"Add", {}}, remove{"Delete", {}}, point{"click on a point", {}}, drag{"a drag step", {}},
      wheel{"a wheel step", {}}, insert{"Insert (Ctrl+I)", {}}, move{"Move up (Ctrl+Up)", {}};
  const auto mapPoint = [&](int entry) {
    const auto at = map->Map->pointOf(entry);
    return at ? at->toPoint() : map->Map->rect().center();
  };
  for (int round = 0; round < rounds; ++round) {
    const int row = 100 + round * 7;
    click.times.push_back(timeToFrame([&] { test::clickEntry(*form, row); }));
    form->LabeledEdit1->setFocus();
    QTest::keyClick(form->LabeledEdit1, Qt::Key_End);
    key.times.push_back(timeToFrame([&] { QTest::keyClick(form->LabeledEdit1, Qt::Key_5); }));
    undo.times.push_back(
        timeToFrame([&] { QTest::keyClick(form->LabeledEdit1, Qt::Key_Z, Qt::ControlModifier); }));
    redo.times.push_back(
        timeToFrame([&] { QTest::keyClick(form->LabeledEdit1, Qt::Key_Y, Qt::ControlModifier); }));
    add.times.push_back(timeToFrame([&] { QTest::mouseClick(form->Button1, Qt::LeftButton); }));
    remove.times.push_back(timeToFrame([&] { QTest::mouseClick(form->Button2, Qt::LeftButton); }));
    // From the list, as a user moves along the route: insert after an
    // entry, then move the new one up; each undone, so that the route stays.
    test::clickEntry(*form, row);
    insert.times.push_back(
        timeToFrame([&] { QTest::keyClick(form->ListBox1, Qt::Key_I, Qt::ControlModifier); }));
    move.times.push_back(
        timeToFrame([&] { QTest::keyClick(form->ListBox1, Qt::Key_Up, Qt::ControlModifier); }));
    QTest::keyClick(form->ListBox1, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(form->ListBox1, Qt::Key_Z, Qt::ControlModifier);
    point.times.push_back(
        timeToFrame([&] { QTest::mouseClick(map->Map, Qt::LeftButton, {}, mapPoint(row + 1)); }));
    // A drag in steps of a few pixels, each step its own frame.
    const QPoint from = mapPoint(row + 2);
    QTest::mousePress(map->Map, Qt::LeftButton, {}, from);
    for (int step = 1; step <= 4; ++step) {
      const QPoint to = from + QPoint(3 * step, 2 * step);
      drag.times.push_back(timeToFrame([&] {
        QMouseEvent move(QEvent::MouseMove, to, map->Map->mapToGlobal(to), Qt::NoButton,
                         Qt::LeftButton, {});
        QApplication::sendEvent(map->Map, &move);
      }));
    }
    QTest::mouseRelease(map->Map, Qt::LeftButton, {}, from + QPoint(12, 8));
    wheel.times.push_back(timeToFrame([&] {
      const QPointF at = map->Map->rect().center();
      QWheelEvent turn(at, map->Map->mapToGlobal(at), {}, {0, round % 2 ? -120 : 120}, Qt::NoButton,
                       {}, Qt::NoScrollPhase, false);
      QApplication::sendEvent(map->Map, &turn);
    }));
  }
  std::printf("without the map, %d rounds:\n", rounds);
  report(clickAlone, 16);
  report(keyAlone, 16);
  std::printf("each interaction with the map open, %d rounds (goal: 16 ms):\n", rounds);
  for (const Figure* figure :
       {&click, &key, &undo, &redo, &add, &remove, &insert, &move, &point, &drag, &wheel}) {
    report(*figure, 16);
  }
  return 0;
}

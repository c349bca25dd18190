// Files that are no files: a device or a named pipe nobody writes to, chosen
// in Open, picked under Recent, dropped on the window or set as the map's
// background. Each is read without waiting, a device refused by name.
#include <sys/stat.h>

#include <QAction>
#include <QMenu>
#include <QMimeData>
#include <QtTest>
#include <filesystem>

#include "main.h"
#include "main3.h"
#include "program_folder.h"
#include "qt_text.h"
#include "window_driver.h"

using namespace pennaril;

class HostileFilesTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<test::ProgramFolder> folder;
  std::unique_ptr<test::ScriptedUser> user;
  std::unique_ptr<TForm1> form;
  std::string pipe;

  void start() {
    form = std::make_unique<TForm1>(*user, toQString(folder->path()), QStringLiteral("Pennaril"));
    form->show();
    countEmptyFileMessages();
  }

  // The one message shown since `before`, or why there is not exactly one.
  QString theMessageSince(std::size_t before) {
    if (user->shown.size() != before + 1) {
      return QStringLiteral("%1 messages").arg(user->shown.size() - before);
    }
    return toQString(user->shown.back().text);
  }

  // What opening `path` shows: the device's refusal, and the window keeps no
  // file; the pipe opens as the empty file it is, as an empty file on disk does.
  void checkOpening(const std::string& path, const std::function<void()>& open) {
    const std::size_t before = user->shown.size();
    open();
    if (path == "/dev/zero") {
      QCOMPARE(theMessageSince(before),
               QStringLiteral("Cannot open file \"/dev/zero\". It is a device, not a file."));
      QCOMPARE(toQString(form->editor().Document.FilePath), QString());
    } else {
      QCOMPARE(user->shown.size(), before + emptyFileMessages);
      QCOMPARE(toQString(form->editor().Document.FilePath), toQString(path));
    }
    QCOMPARE(form->ListBox1->count(), 0);
  }

  // How many messages opening an empty file on disk shows.
  std::size_t emptyFileMessages = 0;
  void countEmptyFileMessages() {
    const std::string empty = folder->file("empty.txt");
    test::writeBytes(empty, "");
    const std::size_t before = user->shown.size();
    form->openFile(toQString(empty));
    emptyFileMessages = user->shown.size() - before;
    QCOMPARE(toQString(form->editor().Document.FilePath), toQString(empty));
    form->N4->trigger();  // Close
  }

 private slots:
  void init() {
    folder = std::make_unique<test::ProgramFolder>();
    user = std::make_unique<test::ScriptedUser>();
    pipe = folder->file("pipe.txt");
    QCOMPARE(::mkfifo(pipe.c_str(), 0600), 0);
  }

  void cleanup() {
    user->answers = {MessageAnswer::No};
    form.reset();
  }

  void aDeviceOrAPipeChosenInOpenIsReadWithoutWaiting() {
    start();
    for (const std::string& path : {std::string("/dev/zero"), pipe}) {
      checkOpening(path, [&] {
        user->filesToOpen = {path};
        form->N2->trigger();
      });
    }
  }

  void aDeviceOrAPipeUnderRecentIsReadWithoutWaiting() {
    folder->writeSettings("Language=English.ini\r\nRecentFile1=/dev/zero\r\nRecentFile2=" + pipe +
                          "\r\n");
    start();
    for (const std::string& path : {std::string("/dev/zero"), pipe}) {
      checkOpening(path, [&] {
        for (QAction* item : form->N5->actions()) {
          if (item->text().endsWith(toQString(path))) {
            item->trigger();
            return;
          }
        }
        QFAIL("no such recent file");
      });
    }
  }

  void aDeviceOrAPipeDroppedOnTheWindowIsReadWithoutWaiting() {
    start();
    for (const std::string& path : {std::string("/dev/zero"), pipe}) {
      checkOpening(path, [&] {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(toQString(path))});
        const QPoint middle = form->rect().center();
        QDragEnterEvent enter(middle, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(form.get(), &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(middle, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(form.get(), &drop);
      });
    }
  }

  void aDeviceOrAPipeAsTheMapsBackgroundIsSaidInTheMap() {
    const std::string script = folder->file("script.txt");
    test::writeBytes(script, test::joinLines(test::tenMissionScript()));
    for (const std::string& path : {std::string("/dev/zero"), pipe}) {
      folder->writeSettings("Language=English.ini\r\nMapImage=" + path + "\r\n");
      start();
      user->filesToOpen = {script};
      form->N2->trigger();
      form->N9->trigger();  // Map
      QVERIFY(form->mapWindow() != nullptr && form->mapWindow()->isVisible());
      QVERIFY(!form->mapWindow()->Map->hasBackground());
      QVERIFY(form->mapWindow()->Map->backgroundProblem().contains(toQString(path)));
      form->mapWindow()->close();
      form.reset();
    }
  }
};

QTEST_MAIN(HostileFilesTest)
#include "tst_hostile_files.moc"

// The program: the main window on the desktop.
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <cstdio>
#include <cstdlib>

#include "editor/window_texts.h"
#include "main.h"
#include "qt_text.h"
#include "qt_user_interface.h"

namespace {

// Without a display Qt would abort; say what to do instead.
bool displayMissing() {
#if defined(Q_OS_LINUX)
  const auto set = [](const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
  };
  return !set("DISPLAY") && !set("WAYLAND_DISPLAY") && !set("QT_QPA_PLATFORM");
#else
  return false;
#endif
}

// The program's icon: an installed program's sizes from the icon theme it
// shares (../share/icons/hicolor), else the picture in the program's folder,
// else the theme's.
QIcon programIcon() {
  const QDir folder(QCoreApplication::applicationDirPath());
  QIcon icon;
  for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
    const QString file =
        folder.filePath(QStringLiteral("../share/icons/hicolor/%1x%1/apps/pennaril.png").arg(size));
    if (QFileInfo::exists(file)) icon.addFile(file, QSize(size, size));
  }
  const QString own = folder.filePath(QStringLiteral("pennaril.png"));
  if (icon.isNull() && QFileInfo::exists(own)) icon.addFile(own);
  if (icon.isNull()) icon = QIcon::fromTheme(QStringLiteral("pennaril"));
  return icon;
}

}  // namespace

int main(int argc, char** argv) {
  if (displayMissing()) {
    std::fprintf(stderr,
                 "Pennaril needs a display; on a machine without one, run it under a virtual "
                 "display: xvfb-run -a %s\n",
                 argv[0]);
    return 1;
  }
  QApplication application(argc, argv);
  // The desktop entry the window belongs to, for a desktop that shows its icon.
  QGuiApplication::setDesktopFileName(QStringLiteral("org.pennaril.Pennaril"));
  QApplication::setWindowIcon(programIcon());
  pennaril::QtUserInterface ui;
  pennaril::TForm1 form(ui, QCoreApplication::applicationDirPath(),
                        pennaril::toQString(pennaril::applicationTitle(argv[0])));
  form.show();
  // A file named on the command line opens once the window is up.
  const QStringList arguments = QCoreApplication::arguments();
  if (arguments.size() > 1) form.openFile(arguments.at(1));
  return QApplication::exec();
}

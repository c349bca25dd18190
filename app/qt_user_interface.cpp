#include "qt_user_interface.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QUrl>

#include "editor/window_texts.h"
#include "qt_text.h"

namespace pennaril {

namespace {

QMessageBox::Icon qtIcon(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::Information:
      return QMessageBox::Information;
    case MessageIcon::Question:
      return QMessageBox::Question;
    case MessageIcon::Warning:
      return QMessageBox::Warning;
    case MessageIcon::Error:
      return QMessageBox::Critical;
    case MessageIcon::None:
      break;
  }
  return QMessageBox::NoIcon;
}

// The dialog's filter "description|pattern": Qt reads the patterns from the
// parentheses of the description, which already holds them.
QString qtFilter(const FileDialogModel& dialog) {
  const std::string& filter = dialog.Filter;
  return toQString(std::string_view(filter).substr(0, filter.find('|')));
}

std::optional<std::string> runDialog(const FileDialogModel& model, QFileDialog::AcceptMode mode) {
  QFileDialog dialog(nullptr, toQString(model.Title));
  dialog.setAcceptMode(mode);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  dialog.setNameFilter(qtFilter(model));
  dialog.setDefaultSuffix(toQString(model.DefaultExt));
  if (!model.FileName.empty()) {
    dialog.selectFile(toQString(model.FileName));
  } else if (!model.InitialDir.empty()) {
    dialog.setDirectory(toQString(model.InitialDir));
  }
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return fromQString(dialog.selectedFiles().first());
}

}  // namespace

MessageAnswer QtUserInterface::showMessage(const std::string& text, const std::string& caption,
                                           MessageIcon icon, MessageButtons buttons) {
  // Without an owner window, but modal: no other handler can start meanwhile.
  QMessageBox::StandardButtons shown = QMessageBox::Ok;
  if (buttons == MessageButtons::YesNo) shown = QMessageBox::Yes | QMessageBox::No;
  if (buttons == MessageButtons::YesNoCancel) {
    shown = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
  }
  // A notice without a caption of its own shows the program's name, as the
  // system's message box does.
  const QString title =
      caption.empty() ? QGuiApplication::applicationDisplayName() : toQString(caption);
  QMessageBox box(qtIcon(icon), title, toQString(text), shown);
  switch (box.exec()) {
    case QMessageBox::Yes:
      return MessageAnswer::Yes;
    case QMessageBox::No:
      return MessageAnswer::No;
    case QMessageBox::Cancel:
      return MessageAnswer::Cancel;
    default:
      if (buttons == MessageButtons::YesNo) return MessageAnswer::No;
      return buttons == MessageButtons::YesNoCancel ? MessageAnswer::Cancel : MessageAnswer::Ok;
  }
}

std::optional<std::string> QtUserInterface::chooseFileToOpen(const FileDialogModel& dialog) {
  return runDialog(dialog, QFileDialog::AcceptOpen);
}

std::optional<std::string> QtUserInterface::chooseFileToSave(const FileDialogModel& dialog) {
  return runDialog(dialog, QFileDialog::AcceptSave);
}

void QtUserInterface::beep() {
  QApplication::beep();
}

void QtUserInterface::setBusyCursor(bool busy) {
  if (busy) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
  } else {
    QApplication::restoreOverrideCursor();
  }
}

void QtUserInterface::openWebPage(const std::string& address) {
  if (isWebAddress(address)) QDesktopServices::openUrl(QUrl(toQString(address)));
}

}  // namespace pennaril

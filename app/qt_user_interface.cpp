/*
 * Carries out with Qt widgets what the editor asks of the user and the desktop: messages, file
 * choices, small forms, the clipboard, the busy cursor and web pages. Requests arrive as plain
 * models with UTF-8 strings, are converted to Qt's types, and the answers are converted back, so
 * callers handle no Qt type. The message, file and field dialogs are modal and return only once
 * closed. Between calls the field dialog remembers its owner window.
 */
#include "qt_user_interface.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <vector>

#include "editor/window_texts.h"
#include "qt_text.h"

namespace pennaril {

namespace {

const QString kJsonType = QStringLiteral("application/json");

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
  // Keeps what stands before the bar: "Missions (*.json)|*.json" gives "Missions (*.json)".
  // Without a bar, find returns npos and the whole filter is kept.
  const std::string& filter = dialog.Filter;
  return toQString(std::string_view(filter).substr(0, filter.find('|')));
}

// Serves both opening and saving; only the accept mode differs. The result is empty when the user
// cancels.
std::optional<std::string> runDialog(const FileDialogModel& model, QFileDialog::AcceptMode mode) {
  QFileDialog dialog(nullptr, toQString(model.Title));
  dialog.setAcceptMode(mode);
  dialog.setFileMode(QFileDialog::AnyFile);
  // Qt does not ask before an existing file is replaced, so a path returned for saving may name a
  // file that already exists.
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  dialog.setNameFilter(qtFilter(model));
  // Qt adds this suffix to a name typed without one.
  dialog.setDefaultSuffix(toQString(model.DefaultExt));
  // A file name takes precedence; the initial folder counts only when no name is given.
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
  // Any value not tested here or below keeps the single Ok button set above.
  if (buttons == MessageButtons::YesNo) shown = QMessageBox::Yes | QMessageBox::No;
  if (buttons == MessageButtons::YesNoCancel) {
    shown = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
  }
  if (buttons == MessageButtons::OkCancel) shown = QMessageBox::Ok | QMessageBox::Cancel;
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
    case QMessageBox::Ok:
      return MessageAnswer::Ok;
    default:
      // Closed without a button: the answer that changes nothing.
      if (buttons == MessageButtons::YesNo) return MessageAnswer::No;
      return buttons == MessageButtons::YesNoCancel || buttons == MessageButtons::OkCancel
                 ? MessageAnswer::Cancel
                 : MessageAnswer::Ok;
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
    // Qt stacks override cursors, so each call with true needs its own call with false before the
    // normal cursor returns.
    QApplication::setOverrideCursor(Qt::WaitCursor);
  } else {
    QApplication::restoreOverrideCursor();
  }
}

void QtUserInterface::openWebPage(const std::string& address) {
  // An address that isWebAddress rejects is dropped without a message, and the caller is not told.
  if (isWebAddress(address)) QDesktopServices::openUrl(QUrl(toQString(address)));
}

// Over the window the user works in, modal as the message boxes are. Asked
// again right after a message box, while no window is active yet, it stays
// over the same window.
bool QtUserInterface::askFields(FieldsDialog& model) {
  QWidget* active = QApplication::activeWindow();
  // A message box is itself a QDialog, so it never becomes the remembered owner; it will soon be
  // gone, and the new dialog should not hang on it.
  if (active != nullptr && qobject_cast<QDialog*>(active) == nullptr) owner_ = active;
  if (owner_.isNull()) {
    // Used when no owner is remembered or it no longer exists. The loop does not stop at the first
    // match, so the last visible main window in the list wins; with none, the dialog opens without
    // an owner.
    for (QWidget* window : QApplication::topLevelWidgets()) {
      if (window->isVisible() && qobject_cast<QMainWindow*>(window) != nullptr) owner_ = window;
    }
  }
  QDialog dialog(owner_.data(), Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  dialog.setWindowTitle(toQString(model.title));
  // The widgets and layouts made with new end up owned by the dialog, which deletes them on
  // return. The pointers in `fields` therefore hold until the texts have been read below.
  auto* layout = new QVBoxLayout(&dialog);
  if (!model.prompt.empty()) {
    auto* prompt = new QLabel(toQString(model.prompt), &dialog);
    prompt->setWordWrap(true);
    layout->addWidget(prompt);
  }
  auto* form = new QFormLayout;
  std::vector<QLineEdit*> fields;
  for (std::size_t k = 0; k < model.labels.size(); ++k) {
    auto* field = new QLineEdit(&dialog);
    // There is one field for each label, and a label without a text starts empty: three labels
    // with one text give one filled field and two empty ones.
    if (k < model.texts.size()) field->setText(toQString(model.texts[k]));
    auto* label = new QLabel(toQString(model.labels[k]), &dialog);
    // A mnemonic in the label then moves the focus to its field.
    label->setBuddy(field);
    form->addRow(label, field);
    fields.push_back(field);
  }
  layout->addLayout(form);
  auto* buttons = new QDialogButtonBox(&dialog);
  QPushButton* ok = buttons->addButton(toQString(model.okCaption), QDialogButtonBox::AcceptRole);
  buttons->addButton(toQString(model.cancelCaption), QDialogButtonBox::RejectRole);
  // Enter in any field is OK, Escape is Cancel.
  ok->setDefault(true);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  layout->addWidget(buttons);
  // Of the size its contents need, and wide enough for the title (with the
  // frame's buttons) and for the prompt on a few lines.
  buttons->setMinimumWidth(
      std::max(320, dialog.fontMetrics().horizontalAdvance(dialog.windowTitle()) + 120));
  // Holds the dialog at the size its layout asks for, so the user cannot resize it. The minimum
  // width just set on the buttons is what widens it: a title 250 pixels wide gives 370, one of 100
  // gives 320.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  if (!fields.empty()) {
    fields.front()->setFocus(Qt::TabFocusReason);
    // The first value is selected whole, so that typing replaces it.
    fields.front()->selectAll();
  }
  // On cancel the model is left as it came, so its texts change only when the answer is true.
  if (dialog.exec() != QDialog::Accepted) return false;
  // The texts are rebuilt in label order, one for each label, whatever their number was before.
  model.texts.clear();
  for (const QLineEdit* field : fields) model.texts.push_back(fromQString(field->text()));
  return true;
}

void QtUserInterface::copyToClipboard(const ClipboardData& data) {
  auto* both = new QMimeData;
  // Without JSON only the plain text is offered. The JSON bytes go in as they are, with no
  // conversion to UTF-16.
  if (data.json) {
    both->setData(kJsonType,
                  QByteArray(data.json->data(), static_cast<qsizetype>(data.json->size())));
  }
  both->setText(toQString(data.text));
  QApplication::clipboard()->setMimeData(both);  // the clipboard owns it now
}

ClipboardData QtUserInterface::clipboardData() {
  ClipboardData data;
  const QMimeData* held = QApplication::clipboard()->mimeData();
  // With nothing to read, the result has no JSON and an empty text.
  if (held == nullptr) return data;
  // Testing the format first keeps absent JSON apart from JSON that is present but empty.
  if (held->hasFormat(kJsonType)) {
    const QByteArray bytes = held->data(kJsonType);
    data.json = std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
  }
  data.text = fromQString(held->text());
  return data;
}

}  // namespace pennaril

// The About window: the program's name and version and the four commands
// with their shortcuts, in the current language. Not modal.
#pragma once

#include <QWidget>

#include "editor/form_model.h"

class QLabel;

namespace pennaril {

class TForm2 : public QWidget {
  Q_OBJECT
 public:
  // `mainForm` is the main window's model, read each time the window is shown.
  TForm2(const FormModel& mainForm, QWidget* parent);

  QLabel* Label9;
  QLabel* Label10;
  QLabel* Label11;
  QLabel* Label1;
  QLabel* Label2;
  QLabel* Label3;
  QLabel* Label4;

 protected:
  void showEvent(QShowEvent* event) override;
  // Escape closes the window.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void FormShow();

  const FormModel& mainForm_;
};

}  // namespace pennaril

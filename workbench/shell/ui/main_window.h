#pragma once
// The main window of the workbench: the four table pages and the results
// page. Closing it ends the event loop.

#include <QMainWindow>

class QTabWidget;

namespace vz::shell::ui {

class Tfrm_vorMain : public QMainWindow {
 public:
  Tfrm_vorMain();
  ~Tfrm_vorMain() override;
  QTabWidget* pcMain = nullptr;

 protected:
  void closeEvent(QCloseEvent* event) override;
};

extern Tfrm_vorMain* frm_vorMain;

}  // namespace vz::shell::ui

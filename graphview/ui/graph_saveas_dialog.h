#pragma once
// The export dialog: a format out of GV_FORMATS and a file chosen in the
// save-as file dialog. A cancelled file dialog cancels the export.

#include "graphview/graph_view.h"

#include <QButtonGroup>
#include <QDialog>
#include <QGroupBox>
#include <QPushButton>

#include <functional>
#include <string>

namespace vz::graphview::ui {

/// What the save-as file dialog is asked: title, folder, proposed name,
/// filter ("Графический файл .jpg|*.jpg") and default extension (".jpg").
struct SaveFileRequest {
  std::string directory;
  std::string fileName;
  std::string filter;
  std::string defaultExt;
};
/// The file chosen, empty when cancelled. Tests replace the real dialog.
using SaveFileDialogFn = std::function<std::string(QWidget* parent, const SaveFileRequest&)>;
void setSaveFileDialog(SaveFileDialogFn fn);

class Tfrm_graphviz_saveas : public QDialog {
  Q_OBJECT
 public:
  explicit Tfrm_graphviz_saveas(QWidget* parent = nullptr);

  TGraphvizSaveAs& choice() { return m_choice; }
  QGroupBox* formats() const { return rg_Formats; }
  QPushButton* saveAsButton() const { return bb_SaveAs; }

  /// Prepares and runs the file dialog; closes with OK on a chosen file.
  void ac_FileSaveAsExecute();

 private:
  SaveFileRequest ac_FileSaveAsBeforeExecute();
  void ac_FileSaveAsAccept(const std::string& fileName);

  TGraphvizSaveAs m_choice;
  QGroupBox* rg_Formats = nullptr;
  QButtonGroup* m_formatButtons = nullptr;
  QPushButton* bb_SaveAs = nullptr;
};

}  // namespace vz::graphview::ui

#pragma once
// The window of the assembly pre-processing: it names the assembly
// description file, lists the files read and written, and its button merges
// the parts and renumbers the merged surfaces. No command of the workbench
// opens it.

#include <QDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include <string>
#include <vector>

namespace vz::dimchain::ui {

/// The settings key of the description file used when the window gets none.
inline constexpr const char* ASSEMBLY_DEFAULT_FILE_KEY = "DIMSCHAIN_ASSEMBLY_FILE";

class Tfrm_DimsChain_preproc : public QDialog {
  Q_OBJECT
 public:
  /// `args` are the program's parameters after its name.
  explicit Tfrm_DimsChain_preproc(const std::vector<std::string>& args, QWidget* parent = nullptr);

  void btRecalcNumbersClick();
  const std::string& descriptionFile() const { return m_descFile; }

  QPushButton* btRecalcNumbers = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QPlainTextEdit* mFiles = nullptr;

 private:
  void FormCreate(const std::vector<std::string>& args);
  std::string m_descFile;
};

}  // namespace vz::dimchain::ui

/*
 * Builds the dialog that runs the assembly pre-processing on one description file. FormCreate
 * settles the file name at construction, and each button click passes it to
 * Run_Assembly_PreProcessing and lists the file names that come back.
 */
#include "workbench/dimchain/ui/assembly_window.h"

#include "workbench/dimchain/assembly_preproc.h"
#include "workbench/model/settings_file.h"

#include <QVBoxLayout>

namespace vz::dimchain::ui {

namespace {
constexpr const char* kCaption = "Макет препроцессора сборки";
}

Tfrm_DimsChain_preproc::Tfrm_DimsChain_preproc(const std::vector<std::string>& args, QWidget* parent)
    : QDialog(parent) {
  setObjectName("frm_DimsChain_preproc");
  auto* layout = new QVBoxLayout(this);
  Label2 = new QLabel(this);
  btRecalcNumbers = new QPushButton("Пересчет", this);
  mFiles = new QPlainTextEdit("Список IN/OUT файлов", this);
  mFiles->setReadOnly(true);
  Label1 = new QLabel("Без пересчета ID", this);
  layout->addWidget(Label2);
  layout->addWidget(btRecalcNumbers);
  layout->addWidget(mFiles, 1);
  layout->addWidget(Label1);
  resize(560, 360);
  connect(btRecalcNumbers, &QPushButton::clicked, this, [this] { btRecalcNumbersClick(); });
  // Has to come after the widgets are created, because it writes to both labels.
  FormCreate(args);
}

void Tfrm_DimsChain_preproc::FormCreate(const std::vector<std::string>& args) {
  std::string line;
  for (const auto& a : args) line += " " + a;
  // The switch only changes the label: the renumbering always runs.
  if (line.find("/RECALC_ALIASIDBASESURF") != std::string::npos) Label1->setText("С пересчетом номеров поверхностей");
  // The first parameter is taken as the description file whatever it holds; a missing or empty one
  // falls back to the stored setting.
  m_descFile = !args.empty() && !args.front().empty() ? args.front()
                                                      : model::GetVORTENARegistryValueUTF8(ASSEMBLY_DEFAULT_FILE_KEY);
  Label2->setText(QString::fromStdString(m_descFile));
  setWindowTitle(QString(kCaption) + ": " + QString::fromStdString(m_descFile));
}

void Tfrm_DimsChain_preproc::btRecalcNumbersClick() {
  // Emptied first, so the list shows the files of this run only, without the placeholder text or
  // an earlier run.
  mFiles->clear();
  std::vector<std::string> files;
  Run_Assembly_PreProcessing(m_descFile, files);
  for (const auto& f : files) mFiles->appendPlainText(QString::fromStdString(f));
}

}  // namespace vz::dimchain::ui

/*
 * Builds the dialog for choosing a calculation method and turns the selection into the kind the
 * chain run expects. installDimChainAskDialog hooks it into the shared state; each call then shows
 * the single form held by dimchainUiState and reads its radio groups after it closes. Click
 * handlers keep the probabilistic controls in step with the chosen method.
 */
#include "workbench/dimchain/ui/calc_mode_dialog.h"

#include "workbench/dimchain/chain_methods.h"
#include "workbench/dimchain/chain_run.h"
#include "workbench/dimchain/dimchain_state.h"
#include "workbench/dimchain/ui/dimchain_ui_state.h"

#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

#include <memory>

namespace vz::dimchain::ui {

namespace {

// Position of the deviation method in kMethodItems; it has to agree with case 2 in
// selectedCalcKind.
constexpr int kDeviationItem = 2;

// The order matters: selectedCalcKind maps the positions 0 to 4 to method kinds.
const QStringList kMethodItems = {"Обратная задача. Способ предельных значений",
                                  "Обратная задача. Способ средних значений", "Обратная задача. Способ отклонений",
                                  "Прямая задача. Способ равных допусков", "Прямая задача. Способ равных квалитетов"};
// The position in this list, not the number shown, is passed on as the risk; the same holds for
// kLawItems.
const QStringList kRiskItems = {"32", "23", "16", "9", "4.6", "2.1", "0.94", "0.51", "0.27", "0.1"};
const QStringList kLawItems = {"Нормальное распределение (Гаусс) λ²=1/9", "Треугольник (Симпсон) λ²=1/6",
                               "Равной вероятности λ²=1/3"};

}  // namespace

TRadioGroup::TRadioGroup(const QString& caption, const QStringList& items, int columns, QWidget* parent)
    : QGroupBox(caption, parent) {
  auto* grid = new QGridLayout(this);
  // Rounds up: 10 items in 2 columns give 5 rows, so item 7 lands in row 2 of column 1. The
  // columns argument must be at least 1.
  const int rows = (static_cast<int>(items.size()) + columns - 1) / columns;
  for (int i = 0; i < items.size(); ++i) {
    auto* b = new QRadioButton(items[i], this);
    // The item's position serves as button id, which lets itemIndex return checkedId directly; it
    // is -1 while nothing is selected.
    m_buttons.addButton(b, i);
    grid->addWidget(b, i % rows, i / rows);  // columns filled top to bottom
  }
  connect(&m_buttons, &QButtonGroup::idClicked, this, &TRadioGroup::clicked);
}

void TRadioGroup::setItemIndex(int index) {
  // An index without a button leaves the selection alone. Selecting from code does not emit
  // clicked, so no handler runs.
  if (auto* b = m_buttons.button(index)) b->setChecked(true);
}

Tfrm_dimschain_askuser_calcmodeselect::Tfrm_dimschain_askuser_calcmodeselect(QWidget* parent) : QDialog(parent) {
  setObjectName("frm_dimschain_askuser_calcmodeselect");
  setWindowTitle("Выбор режима расчета");
  auto* layout = new QVBoxLayout(this);

  rgCalcMode = new TRadioGroup("Режимы расчета", kMethodItems, 1, this);
  layout->addWidget(rgCalcMode);

  auto* panel2 = new QWidget(this);
  auto* p2 = new QGridLayout(panel2);
  cbGAUSS = new QCheckBox("Вероятностный метод", panel2);
  rgLaplasRisk = new TRadioGroup("Значение функции Лапласа", kRiskItems, 2, panel2);
  rgLambdaType = new TRadioGroup("Закон распределения", kLawItems, 1, panel2);
  rgLambdaType->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  rgLaplasRisk->setItemIndex(DEFAULT_LAPLAS_RISK);
  rgLambdaType->setItemIndex(DEFAULT_LAMBDA_TYPE);
  p2->addWidget(cbGAUSS, 0, 0, 1, 2);
  p2->addWidget(rgLaplasRisk, 1, 0);
  p2->addWidget(rgLambdaType, 1, 1);
  layout->addWidget(panel2);

  auto* panel3 = new QHBoxLayout;
  BitBtn1 = new QPushButton("OK", this);
  BitBtn1->setDefault(true);
  panel3->addStretch();
  panel3->addWidget(BitBtn1);
  layout->addLayout(panel3);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  connect(rgCalcMode, &TRadioGroup::clicked, this, [this] { rgCalcModeClick(); });
  connect(cbGAUSS, &QCheckBox::clicked, this, [this] { cbGAUSSClick(); });
  connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
  // The enabled states change only in the click handlers: until the first
  // click the probabilistic controls keep their design state.
  rgCalcMode->setItemIndex(0);
}

void Tfrm_dimschain_askuser_calcmodeselect::rgCalcModeClick() {
  // Updated by clicks only. If code selects the deviation item through setItemIndex, this handler
  // must be called as well, or the probabilistic variant is not used.
  m_deviationMethod = rgCalcMode->itemIndex() == kDeviationItem;
  cbGAUSS->setEnabled(m_deviationMethod);
  cbGAUSSClick();
}

void Tfrm_dimschain_askuser_calcmodeselect::cbGAUSSClick() {
  // The box keeps its check mark when another method is chosen, so returning to the deviation
  // method brings the probabilistic choice back.
  const bool on = m_deviationMethod && cbGAUSS->isChecked();
  rgLaplasRisk->setEnabled(on);
  rgLambdaType->setEnabled(on);
}

std::int32_t Tfrm_dimschain_askuser_calcmodeselect::selectedCalcKind() {
  switch (rgCalcMode->itemIndex()) {
    case 1:
      return ReverseTask_MidValues_MINMAX;
    case 2:
      if (m_deviationMethod && cbGAUSS->isChecked()) {
        // Handed over only for the probabilistic variant; the other kinds leave the stored risk
        // and law unchanged.
        SetLaplasRisk_and_LambdaType(rgLaplasRisk->itemIndex(), rgLambdaType->itemIndex());
        return ReverseTask_DeviationValuesprobability;
      }
      return ReverseTask_DeviationValuesMINMAX;
    case 3:
      return DirectTask_MINMAX_Tolerance_EQ;
    case 4:
      return DirectTask_MINMAX_Qualitet_EQ;
    // Covers item 0 and also the case of no selection.
    default:
      return ReverseTask_LimValues_MINMAX;
  }
}

namespace {
// Returns the owning pointer itself, so the callers below can fill or reset it in the shared UI
// state.
std::unique_ptr<Tfrm_dimschain_askuser_calcmodeselect>& theForm() { return dimchainUiState().AskCalcMode_Form; }
}  // namespace

// The reference stays valid until freeDimChainAskDialog or a reset of the UI state destroys the
// form.
Tfrm_dimschain_askuser_calcmodeselect& frm_dimschain_askuser_calcmodeselect() {
  if (!theForm()) theForm() = std::make_unique<Tfrm_dimschain_askuser_calcmodeselect>();
  return *theForm();
}

void freeDimChainAskDialog() { theForm().reset(); }

std::int32_t Ask_DimChainCalcKind() {
  auto& form = frm_dimschain_askuser_calcmodeselect();
  form.exec();  // the modal result is not consulted: Esc runs the selected method too
  return form.selectedCalcKind();
}

void installDimChainAskDialog() {
  // The form is looked up at each call and not captured, so freeing it between runs leaves no
  // dangling reference here.
  dimchainState().DimsChain_Ask_CalcKind = [] { return Ask_DimChainCalcKind(); };
}

}  // namespace vz::dimchain::ui

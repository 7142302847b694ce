/*
 * Shows the operations and parameters of an import as check boxes over two groups kept in the CAD
 * state. A click writes its tick into the group, lets cgLoad_expCAD_ItemsClick apply the group
 * rule and then redraws the boxes, so the group and not the widgets holds the truth. showState has
 * to run before the window is executed, as it binds both groups.
 */
#include "workbench/cad/ui/expcad_import_window.h"

#include "workbench/cad/cad_state.h"
#include "workbench/cad/expcad_import.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace vz::cad::ui {

TCheckGroupBox::TCheckGroupBox(const QString& caption, QWidget* parent) : QGroupBox(caption, parent) {
  new QVBoxLayout(this);
}

// The group is borrowed and must outlive the boxes, whose click handlers write to it. The old
// boxes are deleted first, so a second bind replaces the first; null leaves no boxes.
void TCheckGroupBox::bind(vz::model::TCheckGroupItems* group) {
  m_group = group;
  for (QCheckBox* b : m_boxes) delete b;
  m_boxes.clear();
  if (!group) return;
  for (std::size_t i = 0; i < group->Items.size(); ++i) {
    auto* b = new QCheckBox(QString::fromStdString(group->Items[i]), this);
    if (i == 0) {
      QFont f = b->font();
      f.setBold(true);
      b->setFont(f);
    }
    layout()->addWidget(b);
    m_boxes.push_back(b);
    // clicked fires for a click but not for setChecked, so the redraw in showGroup does not call
    // this handler again.
    connect(b, &QCheckBox::clicked, this, [this, i](bool on) {
      if (i < m_group->Checked.size()) m_group->Checked[i] = on;
      vz::cad::cgLoad_expCAD_ItemsClick(*m_group, static_cast<int>(i));
      showGroup();
    });
  }
  showGroup();
}

QCheckBox* TCheckGroupBox::item(int index) const {
  return index >= 0 && index < static_cast<int>(m_boxes.size()) ? m_boxes[static_cast<std::size_t>(index)] : nullptr;
}

void TCheckGroupBox::showGroup() {
  // A box with no matching entry in Checked shows as unticked.
  for (std::size_t i = 0; i < m_boxes.size(); ++i)
    m_boxes[i]->setChecked(m_group && i < m_group->Checked.size() && m_group->Checked[i]);
}

Tfrm_load_expCAD_file::Tfrm_load_expCAD_file(QWidget* parent) : QDialog(parent) {
  setObjectName("frm_load_expCAD_file");
  setWindowTitle(
      QString::fromUtf8(vz::cad::EXPCAD_ImportCaption.data(), static_cast<int>(vz::cad::EXPCAD_ImportCaption.size())));
  auto* v = new QVBoxLayout(this);
  auto* groups = new QHBoxLayout;
  cgLoad_expCAD_opers = new TCheckGroupBox("Операции", this);
  cgLoad_expCAD_DIMparams = new TCheckGroupBox("Параметры размеров", this);
  cgLoad_expCAD_DIMparams->setToolTip(
      QString::fromUtf8(vz::cad::EXPCAD_ParamsHint.data(), static_cast<int>(vz::cad::EXPCAD_ParamsHint.size())));
  groups->addWidget(cgLoad_expCAD_opers);
  groups->addWidget(cgLoad_expCAD_DIMparams);
  v->addLayout(groups);
  auto* buttons = new QHBoxLayout;
  btLoad = new QPushButton("Загрузить", this);
  btCancel = new QPushButton("Отмена", this);
  buttons->addStretch();
  buttons->addWidget(btLoad);
  buttons->addWidget(btCancel);
  v->addLayout(buttons);
  // 6 and 2 become the result of exec, which expCAD_ShowModal returns to its caller.
  connect(btLoad, &QPushButton::clicked, this, [this] { done(6); });
  connect(btCancel, &QPushButton::clicked, this, [this] { done(2); });
}

void Tfrm_load_expCAD_file::showState() {
  cgLoad_expCAD_opers->bind(&vz::cad::cadState().frm_load_expCAD_file.Opers);
  cgLoad_expCAD_DIMparams->bind(&vz::cad::cadState().frm_load_expCAD_file.Params);
}

}  // namespace vz::cad::ui

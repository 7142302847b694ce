/*
 * Lets the user tick which columns of a grid are shown. showGridColumnsDialog hands a choice
 * object two callbacks, one measuring text in the application font and one running this dialog
 * modally over that same object. The dialog fills its boxes from the choice's items, and both
 * buttons copy the ticks back before calling the choice's handler.
 */
#include "workbench/shell/ui/grid_columns_dialog.h"

#include "workbench/os/dialog_service.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace vz::shell::ui {

// The choice is held by reference and must outlive the dialog.
Tfrm_grid_columns::Tfrm_grid_columns(vz::tables::TGridColumnsChoice& choice, QWidget* parent)
    : QDialog(parent), m_choice(choice) {
  setObjectName(QStringLiteral("frm_grid_columns"));
  setWindowTitle(QStringLiteral("Видимость колонок"));
  auto* layout = new QVBoxLayout(this);
  auto* area = new QScrollArea(this);
  auto* list = new QWidget(area);
  auto* ll = new QVBoxLayout(list);
  for (auto& item : m_choice.items()) {
    auto* box = new QCheckBox(QString::fromStdString(item.Caption), list);
    box->setChecked(item.Checked);
    // Box i stands for item i; takeTicks relies on this order.
    boxes.push_back(box);
    ll->addWidget(box);
  }
  area->setWidget(list);
  area->setWidgetResizable(true);
  layout->addWidget(area);
  auto* row = new QHBoxLayout();
  sbHeader = new QPushButton(QStringLiteral("Высота заголовка"), this);
  bbOK = new QPushButton(QStringLiteral("Да"), this);
  bbOK->setDefault(true);
  row->addWidget(sbHeader);
  row->addStretch();
  row->addWidget(bbOK);
  layout->addLayout(row);
  QObject::connect(bbOK, &QPushButton::clicked, this, [this] {
    // The ticks go back first, so the handler finds the items as the boxes show them.
    takeTicks();
    m_choice.bbOKClick();
    done(vz::os::mrOK);
  });
  QObject::connect(sbHeader, &QPushButton::clicked, this, [this] {
    takeTicks();
    m_choice.sbHeaderClick();
    done(vz::os::mrOK);
  });
  resize(320, 420);
}

void Tfrm_grid_columns::takeTicks() {
  // Stops at the shorter list, so a changed item count cannot index past either one.
  for (std::size_t i = 0; i < boxes.size() && i < m_choice.items().size(); ++i)
    m_choice.items()[i].Checked = boxes[i]->isChecked();
}

void Tfrm_grid_columns::keyPressEvent(QKeyEvent* event) {
  // Handled here because QDialog's own Escape would close without telling the choice. Other keys
  // go on to QDialog, where Enter presses the default button, bbOK.
  if (event->key() == Qt::Key_Escape) {
    m_choice.FormKeyPress(27);
    done(vz::os::mrCancel);
    return;
  }
  QDialog::keyPressEvent(event);
}

int showGridColumnsDialog(vz::model::GridModel& grid, QWidget* parent) {
  vz::tables::TGridColumnsChoice choice;
  const QFontMetrics fm(QApplication::font());
  return choice.Execute_For_Grid(
      grid, [&fm](std::string_view t) { return fm.horizontalAdvance(QString::fromUtf8(t.data(), t.size())); },
      [parent](vz::tables::TGridColumnsChoice& c) {
        Tfrm_grid_columns dlg(c, parent);
        return dlg.exec();
      });
}

}  // namespace vz::shell::ui

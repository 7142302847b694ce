/*
 * Shows a sign's kind and its two surfaces in read-only fields and lets the user type its value.
 * Edit copies the caller's state into the controls through Load, runs the window modally and
 * writes back only the value, and only after confirmation. While the window is up, an event filter
 * on the value field passes typed characters through the numeric key filter. The state is not kept
 * between calls.
 */
#include "workbench/board/ui/symbol_params_dialog.h"

#include "workbench/board/ui/board_canvas_qt.h"
#include "workbench/os/dialog_service.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vz::board::ui {

namespace {

constexpr TColor kKindColor = 0xC0DCC0;  // money green

// The tint goes into the palette's Base role, the colour a line edit paints behind its text. The
// parent passed in owns the field.
QLineEdit* shownField(QWidget* parent, const char* name, TColor color) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(QString::fromUtf8(name));
  e->setReadOnly(true);
  QPalette p = e->palette();
  p.setColor(QPalette::Base, toQColor(color));
  e->setPalette(p);
  return e;
}

}  // namespace

Tfrm_base_bien_rzra_edit::Tfrm_base_bien_rzra_edit(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frm_base_bien_rzra_edit"));
  setWindowTitle(QStringLiteral("Параметры"));
  m_id = shownField(this, "edObjectID", kKindColor);
  m_nr = shownField(this, "edSurfNR", clAqua);
  m_kr = shownField(this, "edSurfKR", clAqua);
  m_nom = new QLineEdit(this);
  m_nom->setObjectName(QStringLiteral("edObjectNom"));
  // The filter sees key presses before the field does, so a refused character never reaches the
  // text.
  m_nom->installEventFilter(this);

  auto* fields = new QFormLayout;
  fields->addRow(QStringLiteral("Вид объекта"), m_id);
  fields->addRow(QStringLiteral("Базовая поверхность"), m_nr);
  fields->addRow(QStringLiteral("Целевая поверхность"), m_kr);
  fields->addRow(QStringLiteral("Номинальное значение"), m_nom);

  m_set = new QPushButton(QStringLiteral("Установить"), this);
  m_set->setObjectName(QStringLiteral("bbSetParams"));
  auto* cancel = new QPushButton(QStringLiteral("Отмена"), this);
  cancel->setObjectName(QStringLiteral("bbCancel"));
  // Neither button is the default: Enter in the value field confirms nothing.
  for (QPushButton* b : {m_set, cancel}) b->setAutoDefault(false);
  // Edit compares the result of exec() with this same code, so the two must change together.
  connect(m_set, &QPushButton::clicked, this, [this] { done(os::mrYes); });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(m_set);
  buttons->addWidget(cancel);
  auto* top = new QVBoxLayout(this);
  top->addLayout(fields);
  top->addLayout(buttons);
}

void Tfrm_base_bien_rzra_edit::Load(const TBaseBienRzRaDialog& state) {
  m_id->setText(QString::fromStdString(state.edObjectID));
  m_nr->setText(QString::fromStdString(state.edSurfNR));
  m_kr->setText(QString::fromStdString(state.edSurfKR));
  m_nom->setText(QString::fromStdString(state.edObjectNom));
}

bool Tfrm_base_bien_rzra_edit::Edit(TBaseBienRzRaDialog& state) {
  Load(state);
  m_nom->setFocus();
  if (exec() != os::mrYes) return false;
  state.edObjectNom = m_nom->text().toStdString();
  return true;
}

// True swallows the key press, false leaves it to the field.
bool Tfrm_base_bien_rzra_edit::eventFilter(QObject* watched, QEvent* e) {
  if (watched != m_nom || e->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, e);
  const auto* key = static_cast<QKeyEvent*>(e);
  // Counting in UCS-4 makes a character outside the basic plane one element, not a surrogate pair.
  const QList<uint> typed = key->text().toUcs4();
  // Editing and navigation keys and shortcuts type no character: they pass as they are.
  if (typed.size() != 1 || typed[0] < 0x20 || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
    return false;
  const char32_t c = tables::Filter_Float_UTF8KeyPress(typed[0]);
  // A character the filter leaves unchanged goes on to the field's own handling.
  if (c == typed[0]) return false;
  // A replaced character is inserted at the cursor in place of the typed one, and 0 means drop it:
  // "1,x6" ends up as "1.6".
  if (c != 0) m_nom->insert(QString::fromUcs4(&c, 1));
  return true;
}

}  // namespace vz::board::ui

/*
 * Gives the options code one text-based way to read and set Qt widgets of different kinds.
 * QtOptionsControl finds out the widget's type at each call and converts its value to or from a
 * string, while check groups go through the item calls and multi-line editors also through lists
 * of lines. The two group boxes build their buttons from item texts, and OptionsControlSet wraps
 * each widget and registers the wrapper with its form.
 */
#include "workbench/model/ui/options_controls.h"

#include "workbench/model/int_index.h"
#include "workbench/model/number_text.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTextEdit>

namespace vz::model::ui {

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

TRadioGroupBox::TRadioGroupBox(const QString& name, const QString& caption, const QStringList& items, int columns,
                               QWidget* parent)
    : QGroupBox(caption, parent), m_group(new QButtonGroup(this)) {
  setObjectName(name);
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(6, 2, 6, 2);
  grid->setVerticalSpacing(1);
  // Items run across the columns, then down.
  for (int i = 0; i < items.size(); ++i) {
    auto* b = new QRadioButton(items[i], this);
    // The button's id is its item index, so checkedId gives the chosen item directly, or -1 when
    // none is chosen.
    m_group->addButton(b, i);
    // With 3 columns item 4 lands in row 1, column 1. The column count must not be 0.
    grid->addWidget(b, i / columns, i % columns);
  }
}

int TRadioGroupBox::itemIndex() const { return m_group->checkedId(); }
int TRadioGroupBox::count() const { return static_cast<int>(m_group->buttons().size()); }

void TRadioGroupBox::setItemIndex(int index) {
  // An exclusive group does not let its checked button be unchecked, so the rule is lifted while
  // all are cleared. An index without a button, such as -1, then leaves nothing chosen.
  m_group->setExclusive(false);
  for (auto* b : m_group->buttons()) b->setChecked(false);
  m_group->setExclusive(true);
  if (auto* b = m_group->button(index)) b->setChecked(true);
}

TCheckGroupBox::TCheckGroupBox(const QString& name, const QString& caption, const QStringList& items, int columns,
                               QWidget* parent)
    : QGroupBox(caption, parent), m_columns(columns) {
  setObjectName(name);
  // Has to exist before build, which fetches it through layout().
  new QGridLayout(this);
  build(items);
}

void TCheckGroupBox::build(const QStringList& items) {
  auto* grid = static_cast<QGridLayout*>(layout());
  // Deleting a box also takes it out of the layout and its parent. Ticks are lost with the old
  // boxes; the new ones start unticked.
  for (QCheckBox* b : m_boxes) delete b;
  m_boxes.clear();
  for (int i = 0; i < items.size(); ++i) {
    auto* b = new QCheckBox(items[i], this);
    m_boxes.push_back(b);
    grid->addWidget(b, i / m_columns, i % m_columns);
  }
}

// An index outside the items reads as unticked, and setChecked ignores it.
bool TCheckGroupBox::checked(int i) const { return i >= 0 && i < count() && at(m_boxes, i)->isChecked(); }

void TCheckGroupBox::setChecked(int i, bool on) {
  if (i >= 0 && i < count()) at(m_boxes, i)->setChecked(on);
}

QStringList TCheckGroupBox::items() const {
  QStringList r;
  for (QCheckBox* b : m_boxes) r << b->text();
  return r;
}

void TCheckGroupBox::setItems(const QStringList& items) { build(items); }

QtOptionsControl::QtOptionsControl(QWidget* widget, std::string cls) : m_widget(widget), m_cls(std::move(cls)) {}

std::string QtOptionsControl::Name() const { return m_widget->objectName().toStdString(); }

// Check boxes give "1" or "0", radio groups the item index. A widget of another kind, a check
// group included, gives an empty text.
std::string QtOptionsControl::GetText() const {
  if (auto* e = qobject_cast<QLineEdit*>(m_widget)) return e->text().toStdString();
  if (auto* c = qobject_cast<QComboBox*>(m_widget)) return c->currentText().toStdString();
  if (auto* c = qobject_cast<QCheckBox*>(m_widget)) return c->isChecked() ? "1" : "0";
  // dynamic_cast works on the C++ type alone, without the Q_OBJECT macro that qobject_cast needs.
  if (auto* g = dynamic_cast<TRadioGroupBox*>(m_widget)) return std::to_string(g->itemIndex());
  if (auto* s = qobject_cast<QSpinBox*>(m_widget)) return std::to_string(s->value());
  // Written with the box's own number of decimals and a point, whatever the locale: 2.5 with two
  // decimals gives "2.50".
  if (auto* s = qobject_cast<QDoubleSpinBox*>(m_widget))
    return QString::number(s->value(), 'f', s->decimals()).toStdString();
  if (auto* m = qobject_cast<QPlainTextEdit*>(m_widget)) return m->toPlainText().toStdString();
  if (auto* m = qobject_cast<QTextEdit*>(m_widget)) return m->toPlainText().toStdString();
  return {};
}

// A text that is no number unticks a check box, clears a radio group's choice and sets a spin box
// to its minimum.
void QtOptionsControl::SetText(const std::string& text) {
  if (auto* e = qobject_cast<QLineEdit*>(m_widget)) {
    e->setText(q(text));
  } else if (auto* c = qobject_cast<QComboBox*>(m_widget)) {
    // In a combo box that is not editable this selects the matching item and changes nothing if
    // there is none.
    c->setCurrentText(q(text));
  } else if (auto* c = qobject_cast<QCheckBox*>(m_widget)) {
    c->setChecked(GetIntFromStr(text, 0) != 0);
  } else if (auto* g = dynamic_cast<TRadioGroupBox*>(m_widget)) {
    g->setItemIndex(GetIntFromStr(text, -1));
  } else if (auto* s = qobject_cast<QSpinBox*>(m_widget)) {
    s->setValue(GetIntFromStr(text, s->minimum()));
  } else if (auto* s = qobject_cast<QDoubleSpinBox*>(m_widget)) {
    s->setValue(GetFloatFromStr(text, s->minimum()));
  } else if (auto* m = qobject_cast<QPlainTextEdit*>(m_widget)) {
    m->setPlainText(q(text));
  } else if (auto* m = qobject_cast<QTextEdit*>(m_widget)) {
    m->setPlainText(q(text));
  }
}

// Only a QTextEdit counts as a multi-line control here and in the two line functions; a
// QPlainTextEdit is handled as a single text.
bool QtOptionsControl::WantReturns() const { return qobject_cast<QTextEdit*>(m_widget) != nullptr; }

std::vector<std::string> QtOptionsControl::GetLines() const {
  std::vector<std::string> lines;
  if (auto* m = qobject_cast<QTextEdit*>(m_widget)) {
    const QString text = m->toPlainText();
    // Splitting an empty text would yield one empty line, so it is tested first and gives no
    // lines.
    if (!text.isEmpty())
      for (const QString& l : text.split('\n')) lines.push_back(l.toStdString());
  }
  return lines;
}

void QtOptionsControl::SetLines(const std::vector<std::string>& lines) {
  if (auto* m = qobject_cast<QTextEdit*>(m_widget)) {
    QStringList l;
    for (const auto& s : lines) l << q(s);
    m->setPlainText(l.join('\n'));
  }
}

// 0 for anything but a check group, so a loop over the items does nothing there.
int QtOptionsControl::ItemCount() const {
  auto* g = dynamic_cast<TCheckGroupBox*>(m_widget);
  return g ? g->count() : 0;
}

bool QtOptionsControl::ItemChecked(int i) const {
  auto* g = dynamic_cast<TCheckGroupBox*>(m_widget);
  return g && g->checked(i);
}

void QtOptionsControl::SetItemChecked(int i, bool on) {
  if (auto* g = dynamic_cast<TCheckGroupBox*>(m_widget)) g->setChecked(i, on);
}

void OptionsControlSet::add(QWidget* widget, const char* cls) {
  m_controls.push_back(std::make_unique<QtOptionsControl>(widget, cls));
  // The form holds a plain pointer to a control that m_controls owns. Growth of that list moves
  // the owning pointers and not the controls, so earlier entries stay valid.
  m_form.Components.push_back(m_controls.back().get());
}

}  // namespace vz::model::ui

#pragma once
// The widgets of the options window as the binding of the options table sees
// them: each widget is wrapped in a control that answers its object name
// (the option key) and the logical class name the binding dispatches on
// ("TEdit", "TCheckBox", "TRadioGroup", ...), and moves its value as text.

#include "workbench/model/options_table.h"

#include <QGroupBox>

#include <memory>
#include <string>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;
class QTextEdit;
class QWidget;

namespace vz::model::ui {

/// A titled group of radio buttons in columns; the value is the item index
/// (-1: none chosen).
class TRadioGroupBox : public QGroupBox {
 public:
  TRadioGroupBox(const QString& name, const QString& caption, const QStringList& items, int columns,
                 QWidget* parent = nullptr);
  int itemIndex() const;
  void setItemIndex(int index);
  int count() const;
  QButtonGroup* group() const { return m_group; }

 private:
  QButtonGroup* m_group;
};

/// A titled group of check boxes in columns.
class TCheckGroupBox : public QGroupBox {
 public:
  TCheckGroupBox(const QString& name, const QString& caption, const QStringList& items, int columns,
                 QWidget* parent = nullptr);
  int count() const { return static_cast<int>(m_boxes.size()); }
  bool checked(int i) const;
  void setChecked(int i, bool on);
  QStringList items() const;
  /// Replaces the items (the ticks are cleared).
  void setItems(const QStringList& items);

 private:
  void build(const QStringList& items);
  std::vector<QCheckBox*> m_boxes;
  int m_columns;
};

/// One widget as a control of the binding.
class QtOptionsControl : public TOptionsControl {
 public:
  QtOptionsControl(QWidget* widget, std::string cls);
  std::string Name() const override;
  std::string ClassName() const override { return m_cls; }
  std::string GetText() const override;
  void SetText(const std::string& text) override;
  bool WantReturns() const override;
  std::vector<std::string> GetLines() const override;
  void SetLines(const std::vector<std::string>& lines) override;
  int ItemCount() const override;
  bool ItemChecked(int i) const override;
  void SetItemChecked(int i, bool on) override;
  QWidget* widget() const { return m_widget; }

 private:
  QWidget* m_widget;
  std::string m_cls;
};

/// The controls of one window in component order, and the form the binding
/// walks over them.
class OptionsControlSet {
 public:
  /// Wraps the widget (its object name is the component name) under the class.
  void add(QWidget* widget, const char* cls);
  TOptionsForm& form() { return m_form; }

 private:
  std::vector<std::unique_ptr<QtOptionsControl>> m_controls;
  TOptionsForm m_form;
};

}  // namespace vz::model::ui

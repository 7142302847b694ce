#pragma once
// Typing into a cell of the main window's tables as a user does, for the
// window's tests and the end-to-end tests that drive the real window.

#include "workbench/shell/ui/grid_view.h"
#include "workbench/shell/ui/main_window.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

namespace vz::shell::testing {

/// The table's page in front, the cell current and its own editor opened,
/// its text selected; `type` puts the keys into the editor; then Return, and
/// the wait until the editor has handed the text to the table. The delegate
/// commits and closes the editor through a posted call, so the test waits for
/// the editor to be released rather than for one round of events; and the
/// viewport may still hold the editor of an earlier edit, hidden and waiting
/// for its deletion, so the editor is this cell's own.
template <typename Type>
void typeIntoCell(ui::Tfrm_vorMain& window, int table, int col, int row, Type&& type) {
  auto* view = window.grids[static_cast<std::size_t>(table)];
  window.pcMain->setCurrentIndex(table);
  QCoreApplication::processEvents();
  view->setFocus();
  const QModelIndex index = view->gridModel()->index(row, col);
  view->setCurrentIndex(index);
  view->edit(index);
  QPointer<QLineEdit> editor = qobject_cast<QLineEdit*>(view->indexWidget(index));
  ASSERT_NE(editor, nullptr);
  editor->selectAll();
  type(editor.data());
  QTest::keyClick(editor, Qt::Key_Return);
  ASSERT_TRUE(QTest::qWaitFor([&] { return view->indexWidget(index) == nullptr; }, 5000))
      << "the editor of row " << row << ", column " << col << " stayed open";
}

}  // namespace vz::shell::testing

/*
 * Holds the program's version strings and shows them, with the build date, in a read-only
 * two-column table. TVersionInfo looks strings up by key, versionRows() turns them into eight
 * captioned rows once, and the window copies those rows into its table whenever it is shown.
 */
#include "workbench/shell/ui/version_info.h"

#include "workbench/model/part_records.h"

#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace vz::shell::ui {

namespace {

// What the build writes into the program's version resource.
const std::vector<std::pair<std::string, std::string>> kVersionStrings = {
    {"Comments", "Размерный анализ и расчет технологических размеров деталей"},
    {"CompanyName", "Мирсел (MIRSEL)"},
    {"FileVersion", "13.9.0.0"},
    {"InternalName", "vortena-z"},
    {"LegalCopyright", "(c) MIRSEL 2003-2026"},
    {"LegalTrademarks", "VORTENA, Новарил ТМ"},
    {"ProductName", "VORTENA-Z-u"},
    {"ProductVersion", "13.9"},
};

}  // namespace

TVersionInfo::TVersionInfo() : m_stringTables{kVersionStrings} {}

// The search does not stop at a match, so a later table, or a later duplicate in the same one,
// wins. Keys are compared case-sensitively.
std::string TVersionInfo::value(std::string_view key) const {
  std::string found;
  for (const auto& table : m_stringTables)
    for (const auto& [k, v] : table)
      if (k == key) found = v;
  return found;
}

const std::array<VersionRow, 8>& versionRows() {
  static const std::array<VersionRow, 8> rows = [] {
    const TVersionInfo info;
    return std::array<VersionRow, 8>{{
        {"Комментарий", info.Comments()},
        {"Разработчик", info.CompanyName()},
        {"Версия экземпляра", info.FileVersion() + " (" + std::string(VERSION_BuildDateText) + ")"},
        {"Наименование", info.InternalName()},
        {"Зарегистрированные права", info.LegalCopyright()},
        {"Зарегистрированный торговый знак", info.LegalTrademarks()},
        {"Назначение", info.ProductName()},
        {"Версия системы", vz::model::detail::GET_1string_VNVX_NAME_MIRSEL_AND_VERSION_UTF8()},
    }};
  }();
  return rows;
}

Tfrm_registration_form::Tfrm_registration_form() {
  setObjectName(QStringLiteral("frm_registration_form"));
  setWindowTitle(QStringLiteral("Информация о версии"));
  auto* layout = new QVBoxLayout(this);
  // The dialog is the parent of the table and the strip below it and deletes them with itself.
  vleRegistrationInfo = new QTableWidget(0, 2, this);
  vleRegistrationInfo->setObjectName(QStringLiteral("vleRegistrationInfo"));
  vleRegistrationInfo->setHorizontalHeaderLabels({QStringLiteral("Параметр"), QStringLiteral("Значение")});
  vleRegistrationInfo->verticalHeader()->hide();
  vleRegistrationInfo->setEditTriggers(QAbstractItemView::NoEditTriggers);
  vleRegistrationInfo->setColumnWidth(0, 226);
  vleRegistrationInfo->setColumnWidth(1, 877);
  layout->addWidget(vleRegistrationInfo);
  auto* bottom = new QWidget(this);
  bottom->setFixedHeight(24);
  layout->addWidget(bottom);
  // The columns take 226 + 877 = 1103 pixels, which leaves 27 for margins and frame.
  resize(1130, 300);
}

void Tfrm_registration_form::showEvent(QShowEvent* event) {
  // Emptied first, or a second showing would append eight more rows.
  vleRegistrationInfo->setRowCount(0);
  for (const VersionRow& row : versionRows()) {
    const int r = vleRegistrationInfo->rowCount();
    vleRegistrationInfo->insertRow(r);
    // The table takes ownership of the items, so clearing the rows also frees them.
    vleRegistrationInfo->setItem(r, 0, new QTableWidgetItem(QString::fromStdString(row.name)));
    vleRegistrationInfo->setItem(r, 1, new QTableWidgetItem(QString::fromStdString(row.value)));
  }
  vleRegistrationInfo->setVisible(true);
  QDialog::showEvent(event);
}

}  // namespace vz::shell::ui

#pragma once
// The program's version and legal information, from the build's version
// constants, and the read-only window that lists it.

#include "workbench/model/part_records.h"

#include <QDialog>

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class QTableWidget;

namespace vz::shell::ui {

/// The build date that follows the file version.
/// One build date for every text that shows it.
inline constexpr std::string_view VERSION_BuildDateText = vz::model::VORTENA_BUILD_DATE;

/// The program's version resource: string values by key.
class TVersionInfo {
 public:
  TVersionInfo();
  /// The value of the key, from the last string table that holds it; empty when none.
  std::string value(std::string_view key) const;
  std::string Comments() const { return value("Comments"); }
  std::string CompanyName() const { return value("CompanyName"); }
  std::string InternalName() const { return value("InternalName"); }
  std::string FileVersion() const { return value("FileVersion"); }
  std::string ProductName() const { return value("ProductName"); }
  std::string ProductVersion() const { return value("ProductVersion"); }
  std::string LegalCopyright() const { return value("LegalCopyright"); }
  std::string LegalTrademarks() const { return value("LegalTrademarks"); }

 private:
  std::vector<std::vector<std::pair<std::string, std::string>>> m_stringTables;
};

struct VersionRow {
  std::string name;
  std::string value;
};
/// The 8 rows of the version window, in their order.
const std::array<VersionRow, 8>& versionRows();

class Tfrm_registration_form : public QDialog {
 public:
  Tfrm_registration_form();
  QTableWidget* vleRegistrationInfo = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
};

}  // namespace vz::shell::ui

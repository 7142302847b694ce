#include "workbench/model/template_file.h"

#include "workbench/model/options_table.h"
#include "workbench/model/project_file_faults.h"
#include "workbench/model/vorz_ini_file.h"

#include <filesystem>
#include <string_view>

namespace vz::model {

namespace {

namespace fs = std::filesystem;

/// The column layouts the open of an older project takes from the template.
constexpr std::string_view kTemplateLayoutSections[] = {"GRID_GTKR", "GRID_GTTR"};

}  // namespace

std::string Template_File_Fault(const std::string& templateFile) {
  std::error_code ec;
  if (templateFile.empty() || !fs::exists(templateFile, ec)) return "файл не найден";
  if (!fs::is_regular_file(templateFile, ec)) return "это не обычный файл";
  if (fs::file_size(templateFile, ec) == 0 && !ec) return "файл пуст";
  // The open's own judge of the lines: what it refuses in a project it
  // refuses in the template, nothing more.
  if (const TSectionFault damage = Find_File_Damage(templateFile); !damage.empty()) {
    std::string why = damage.Reason;
    if (!why.empty() && why.back() == '.') why.pop_back();
    return damage.Line > 0 ? "строка " + std::to_string(damage.Line) + ": " + why : why;
  }
  // Read as the open reads a project: comment lines dropped, the byte-order
  // mark skipped, sections found whatever their case.
  const vz::os::IniFile ini(templateFile, TVORz_IniFile::ReadOptions);
  if (!ini.loadError().empty()) return "файл не читается";
  if (ini.sectionLineCount(OPT_SECTION_OPTIONS) + ini.sectionLineCount(OPT_SECTION_NOVARIL) < 1)
    return "нет ни одной строки параметров расчета в разделах [" + std::string(OPT_SECTION_OPTIONS) + "] и [" +
           std::string(OPT_SECTION_NOVARIL) + "]";
  for (const std::string_view section : kTemplateLayoutSections)
    if (!ini.sectionExists(section)) return "нет раздела [" + std::string(section) + "]";
  return {};
}

std::string Shipped_File_Fault(const std::string& file, const std::string& why) {
  return "файл программы " + file + " поврежден" + (why.empty() ? std::string() : " (" + why + ")") +
         ". Это файл поставки программы, а не проекта: восстановите папку EXT программы (установите ее заново).";
}

std::string Template_Refusal(const std::string& templateFile, const std::string& fault,
                             const std::string& projectFile) {
  return "Шаблон нового проекта: " + Shipped_File_Fault(templateFile, fault) + " Проект " + projectFile + " не создан.";
}

}  // namespace vz::model

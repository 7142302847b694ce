#include "workbench/model/template_file.h"

#include "workbench/os/utf8_check.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>

namespace vz::model {

namespace {

namespace fs = std::filesystem;

/// The shipped template is a few kilobytes; a file far larger is not it.
constexpr std::uintmax_t kTemplateMaxBytes = 1024 * 1024;

/// The sections every project has, which the template gives a new one.
constexpr std::array<std::string_view, 11> kTemplateSections = {"COMMONDATA", "surfsPARAM", "dimsPARAM",  "dimsPARAM.T",
                                                                "TABLPLN",    "OPTIONS",    "NOVARIL-TM", "GRID_GSURF",
                                                                "GRID_GTKR",  "GRID_GTTR",  "GRID_GPLN"};

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

bool hasSection(std::string_view text, std::string_view name) {
  for (std::size_t from = 0; from <= text.size();) {
    const std::size_t end = std::min(text.find('\n', from), text.size());
    const std::string_view line = trimmed(text.substr(from, end - from));
    if (line.size() == name.size() + 2 && line.front() == '[' && line.back() == ']' &&
        line.substr(1, name.size()) == name)
      return true;
    from = end + 1;
  }
  return false;
}

}  // namespace

std::string Template_File_Fault(const std::string& templateFile) {
  std::error_code ec;
  if (templateFile.empty() || !fs::exists(templateFile, ec)) return "файл не найден";
  if (!fs::is_regular_file(templateFile, ec)) return "это не обычный файл";
  const std::uintmax_t size = fs::file_size(templateFile, ec);
  if (ec) return "размер файла не прочитан";
  if (size > kTemplateMaxBytes) return "в файле " + std::to_string(size) + " байт, шаблон не бывает больше 1 МБ";
  std::ifstream in(templateFile, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in.eof() && in.fail()) return "файл не читается";
  if (text.empty()) return "файл пуст";
  if (text.find('\0') != std::string::npos) return "в файле нулевые байты: это не текст";
  // The template says its code page as a project does; its text is then
  // read in it, and one that is no UTF-8 would give every new project
  // garbled defaults.
  if (text.find("CODEPAGE=UTF8") != std::string::npos && vz::os::firstInvalidUtf8(text))
    return "текст файла не в кодировке UTF-8, которую он называет";
  for (const std::string_view section : kTemplateSections)
    if (!hasSection(text, section)) return "нет раздела [" + std::string(section) + "]";
  return {};
}

std::string Template_Refusal(const std::string& templateFile, const std::string& fault,
                             const std::string& projectFile) {
  return "Шаблон нового проекта - файл программы " + templateFile + " - поврежден (" + fault + "); проект " +
         projectFile + " не создан. Восстановите папку EXT программы (установите ее заново).";
}

}  // namespace vz::model

/*
 * Carries the CAD files of a project over to a new project name in two steps.
 * Collect_CAD_Files_For_New_Project builds the list of candidates, all ticked at first, and
 * Copy_CAD_Files_To_New_Project copies those still ticked into the new project's folder. In
 * between the caller may change the ticks. Both steps must be given the same pair of project
 * paths, since the new names are derived from them again.
 */
#include "workbench/cad/cad_files_copy.h"

#include "workbench/cad/cad_files.h"
#include "workbench/cad/cad_programs.h"
#include "workbench/cad/cad_state.h"
#include "workbench/model/contour_files.h"
#include "workbench/model/model_state.h"
#include "workbench/model/number_text.h"
#include "workbench/model/options_table.h"
#include "workbench/os/dialog_service.h"

#include <algorithm>
#include <filesystem>

namespace vz::cad {

namespace fs = std::filesystem;

namespace {

std::string stemOf(const std::string& project) { return fs::path(project).stem().string(); }
// Keeps the folder and drops the extension, the form Find_Project_CAD_Files needs because it
// appends the CAD extension itself.
std::string baseOf(const std::string& project) { return fs::path(project).replace_extension().string(); }

/// An operation file: "_" + four digits (+ "K") + the CAD extension.
bool isOperationFile(const std::string& name, const std::string& root) {
  // The 5 stands for the underscore and four digits, so "shaft_0005.dwg" needs at least 5 + 5 + 4
  // = 14 characters. This test also keeps the index and the substr below within the name. What
  // lies between the digits and the extension is not checked, which lets the "K" through.
  if (name.size() < root.size() + 5 + cadState().CAD_FILE_EXT.size() || name[root.size()] != '_') return false;
  const std::string digits = name.substr(root.size() + 1, 4);
  return std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isdigit(c); });
}

/// The target name: the old project's name replaced by the new one (first
/// occurrence, letter case ignored).
std::string renamed(const std::string& name, const std::string& oldRoot, const std::string& newRoot) {
  const std::size_t p = vz::model::upperLatin(name).find(vz::model::upperLatin(oldRoot));
  if (p == std::string::npos) return name;
  // "shaft_0005.dwg" with "shaft" replaced by "axle" becomes "axle_0005.dwg"; number, "K" and
  // extension are kept.
  return name.substr(0, p) + newRoot + name.substr(p + oldRoot.size());
}

}  // namespace

std::vector<TCADcopyItem> Collect_CAD_Files_For_New_Project(const std::string& oldProject,
                                                            const std::string& newProject) {
  std::vector<TCADcopyItem> items;
  const std::string root = stemOf(oldProject);
  for (const std::string& f : Find_Project_CAD_Files(baseOf(oldProject))) {
    const std::string name = fs::path(f).filename().string();
    // The search returns every name that starts with the project name and an underscore, so this
    // test drops files such as "shaft_old.dwg".
    if (name == root + cadState().CAD_FILE_EXT || isOperationFile(name, root)) items.push_back({f, true, false});
  }
  const std::string templ = vz::model::Option_Value(vz::model::modelState().OPT_IND_PROJECTDWTFILE);
  // The template is offered only when the option is on and names a file; "0" counts as no name.
  // One that already lies in the new folder is left out, as it would be copied onto itself.
  if (vz::model::Option_Value(vz::model::modelState().OPT_IND_USEPROJECTDWT) == "1" && !templ.empty() && templ != "0" &&
      fs::path(templ).parent_path() != fs::path(newProject).parent_path())
    items.push_back({"<" + templ + ">", true, true});
  return items;
}

std::vector<std::string> Copy_CAD_Files_To_New_Project(const std::vector<TCADcopyItem>& items,
                                                       const std::string& oldProject, const std::string& newProject) {
  std::vector<std::string> copied;
  const fs::path folder = fs::path(newProject).parent_path();
  bool anyTicked = false;
  for (const TCADcopyItem& item : items) {
    if (!item.Ticked) continue;
    anyTicked = true;
    // Removes the angle brackets added when the list was collected, so a template entry must
    // always carry both.
    const std::string source = item.IsTemplate ? item.File.substr(1, item.File.size() - 2) : item.File;
    const std::string name = fs::path(source).filename().string();
    const std::string target =
        (folder / (item.IsTemplate ? name : renamed(name, stemOf(oldProject), stemOf(newProject)))).string();
    if (vz::model::copyFileOver(source, target)) {
      copied.push_back(fs::path(target).filename().string());
      continue;
    }
    const int answer = vz::os::AskQuestionDlg_and_LOG(
        CAD_DialogCaption,
        "Ошибка при переносе/копировании ассоциированного с проектом CAD-файла.\nПродолжить копирование CAD-файлов "
        "(Да), отказаться (Нет) или отменить процедуру?\n" +
            source + "->" + target);
    // Yes skips the failed file and goes on with the next. Other answers end the loop, but the
    // files copied so far stay and are still reported and returned.
    if (answer != vz::os::mrYes) break;
  }
  if (anyTicked) {
    std::string names;
    for (const auto& n : copied) names += "\n" + n;
    vz::os::MessageBox_Caption_and_LOG(
        CAD_DialogCaption,
        "Асоциированные CAD-файлы были скопированы в каталог размещения проекта:\n" + folder.string() + names);
  }
  return copied;
}

}  // namespace vz::cad

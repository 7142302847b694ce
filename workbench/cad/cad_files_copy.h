#pragma once
// The CAD files of a project carried along when the project is saved under
// a new name: the drawing and the operation files of the old project (and
// the project template when it lies elsewhere) copied into the new
// project's folder under the new project's name.

#include <string>
#include <vector>

namespace vz::cad {

struct TCADcopyItem {
  std::string File;         ///< the file as listed ("<" + template + ">" for the template)
  bool Ticked = true;       ///< copied when ticked
  bool IsTemplate = false;  ///< the project template keeps its name
};

/// The old project's CAD files (drawing, then operation files in name
/// order), then the project template when the exchange uses one that lies
/// in another folder than the new project. Projects are given with their extension.
std::vector<TCADcopyItem> Collect_CAD_Files_For_New_Project(const std::string& oldProject,
                                                            const std::string& newProject);
/// Copies the ticked files (overwriting); a failed copy asks whether to go
/// on. The names copied, in list order.
std::vector<std::string> Copy_CAD_Files_To_New_Project(const std::vector<TCADcopyItem>& items,
                                                       const std::string& oldProject, const std::string& newProject);

}  // namespace vz::cad

#pragma once
// The OpenSCAD tests' world: the CAD exchange scratch project, the model
// builder installed into the contour reader, and an opener that records the
// files it is given instead of starting a desktop application.

#include "workbench/cad/desktop_opener.h"
#include "workbench/cad/openscad_export.h"
#include "workbench/cad/openscad_model.h"
#include "workbench/cad/tests/cad_test_env.h"
#include "workbench/model/body_contours.h"
#include "workbench/model/grid_model.h"
#include "workbench/model/model_state.h"
#include "workbench/model/project_tables.h"
#include "workbench/model/vorz_ini_file.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace vz::cad::testing {

/// Answers the own confirmation dialogs from the queue as well.
class AnsweringPresenter : public RecordingPresenter {
 public:
  int showDialog(std::string_view caption, std::string_view text, vz::os::TMsgDlgType kind, vz::os::TMsgDlgButtons b,
                 int seconds) override {
    if (kind != vz::os::TMsgDlgType::mtConfirmation)
      return RecordingPresenter::showDialog(caption, text, kind, b, seconds);
    return askQuestion(caption, text, b);
  }
};

class OpenSCADEnv : public CadEnv {
 protected:
  AnsweringPresenter ask;
  vz::os::ScopedDialogPresenter askScope{ask};
  std::vector<std::string> opened;

  void SetUp() override {
    CadEnv::SetUp();
    Install_OpenSCAD_Routines();
    Clear_OpenSCAD_Contour_Lists();
    openSCADDocumentOpener() = [this](const std::string& f) {
      opened.push_back(f);
      return true;
    };
  }
  void TearDown() override {
    openSCADDocumentOpener() = openWithDesktopDefault;
    vz::model::setOpenSCADBuilder(nullptr);
    openSCADSeams() = {};
    Clear_OpenSCAD_Contour_Lists();
    vz::model::clearContourSeqState();
    vz::model::Clear_CTR_Contours_Model();
    CadEnv::TearDown();
  }

  /// The model file of a sketch in the work folder.
  std::string scadFile(const std::string& sketch) const {
    return vz::model::modelState().KERNEL_WORK_FILES[vz::model::kwf3DPrefix] + sketch + ".scad";
  }
};

/// The drawing of a plain shaft (length 120, diameter 30): axis, left face,
/// shaft, right face.
inline std::vector<vz::model::TCTRline> shaftDrawing() {
  using vz::model::testing::ctrLine;
  return {ctrLine(6, 1, 4, 1, 0, 0, 120, 0, 1), ctrLine(1, 1, 1, 1, 0, 0, 0, 15),
          ctrLine(2, 1, 7, 1, 0, 15, 120, 15, 1), ctrLine(3, 1, 6, 1, 120, 15, 120, 0)};
}

/// Lines of a text (a last line without its line end included).
inline std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t nl = text.find('\n', start);
    out.push_back(text.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  return out;
}

/// The surfaces table of the example shaft (length 120, largest diameter 30).
inline bool loadExampleSurfaces(vz::model::GridModel& grid) {
  vz::model::setupTableGrid(grid, vz::model::GRID_SURF);
  vz::model::modelState().TABLE_GRIDS[vz::model::GRID_SURF] = &grid;
  auto ini = vz::model::Open_VORz_IniFile_For_Read((fs::path(VZ_SOURCE_DIR) / "EXT" / "VORTENA.ETA").string());
  return ini && vz::model::Load_SurfsPARAM_To_Grid(grid, *ini);
}

/// The sorted extents of the solid in an ASCII STL file, read from its
/// "vertex" lines; empty when the file holds none.
inline std::vector<double> stlExtents(const fs::path& stl) {
  std::istringstream in(readText(stl));
  std::array<double, 3> lo{1e30, 1e30, 1e30}, hi{-1e30, -1e30, -1e30};
  bool any = false;
  for (std::string word; in >> word;) {
    if (word != "vertex") continue;
    for (int k = 0; k < 3; ++k) {
      double v = 0;
      in >> v;
      lo[k] = std::min(lo[k], v);
      hi[k] = std::max(hi[k], v);
    }
    any = true;
  }
  if (!any) return {};
  std::vector<double> e{hi[0] - lo[0], hi[1] - lo[1], hi[2] - lo[2]};
  std::sort(e.begin(), e.end());
  return e;
}

/// Renders a model with the real OpenSCAD; its exit status (output in `log`).
inline int renderStl(const fs::path& scad, const fs::path& stl, const fs::path& log) {
  const std::string cmd = "openscad -o '" + stl.string() + "' '" + scad.string() + "' >'" + log.string() + "' 2>&1";
  return std::system(cmd.c_str());
}

}  // namespace vz::cad::testing

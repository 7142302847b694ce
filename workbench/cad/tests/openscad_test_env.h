#pragma once
// The OpenSCAD tests' world: the CAD exchange scratch project, the model
// builder installed into the contour reader, and an opener that records the
// files it is given instead of starting a desktop application.

#include "workbench/cad/desktop_opener.h"
#include "workbench/cad/openscad_export.h"
#include "workbench/cad/openscad_model.h"
#include "workbench/cad/tests/cad_test_env.h"
#include "workbench/model/body_contours.h"
#include "workbench/model/contour_seq_state.h"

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
    return vz::model::KERNEL_WORK_FILES[vz::model::kwf3DPrefix] + sketch + ".scad";
  }
};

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

}  // namespace vz::cad::testing

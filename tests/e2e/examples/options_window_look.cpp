// A look at the options window, for the examples' end-to-end case: the
// project's options are loaded into the real window (offscreen), the window
// is shown and closed with Esc, touching nothing, and the options as the
// window leaves them are saved into a copy of the project, as the workbench
// saves them. Every option whose value the look changed is printed.
//   options_window_look <project file> <copy to write>
// Exit status 0 when no value changed, 1 when one did, 2 on a usage or file
// error.
#include "workbench/model/model_state.h"
#include "workbench/model/options_table.h"
#include "workbench/model/ui/options_window.h"
#include "workbench/model/vorz_ini_file.h"

#include <QApplication>
#include <QKeyEvent>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

bool saveOptionsInto(const std::string& file) {
  auto ini = vz::model::Open_VORz_IniFile_For_Write(file);
  if (!ini) return false;
  vz::model::Save_Options_To_Ini(*ini, vz::model::modelState().vnvxOPTIONS);
  bool saved = false;
  vz::model::Close_VORz_IniFile(ini, &saved);
  return saved;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <project file> <copy to write>\n", argv[0]);
    return 2;
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  using namespace vz::model;
  Reset_Options_State();
  Init_Options_At_Program_Start();
  {
    auto ini = Open_VORz_IniFile_For_Read(argv[1]);
    if (!ini || Load_Options_From_Ini(*ini, modelState().vnvxOPTIONS) < 1) {
      std::fprintf(stderr, "no options in %s\n", argv[1]);
      return 2;
    }
    Close_VORz_IniFile(ini);
  }
  const TvnvxOPTIONS before = modelState().vnvxOPTIONS;

  // As the start-up makes the window and the opening of a project fills it.
  auto* window = new ui::Tfrm_all_Options();
  Set_Options_GUI_Form(&window->optionsForm());
  Load_Project_Options_To_GUI_Form(OPT_SECTION_OPTIONS, window->optionsForm(), modelState().vnvxOPTIONS);
  Load_Project_Options_To_GUI_Form(OPT_SECTION_NOVARIL, window->optionsForm(), modelState().vnvxOPTIONS);
  window->show();
  QApplication::processEvents();
  QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(window, &esc);
  QApplication::processEvents();
  if (window->isVisible()) {
    std::fprintf(stderr, "Esc left the options window open\n");
    return 2;
  }

  int changed = 0;
  const TvnvxOPTIONS& after = modelState().vnvxOPTIONS;
  for (std::size_t i = 0; i < before.size() && i < after.size(); ++i)
    if (after[i].Value != before[i].Value) {
      std::printf("%s/%s: '%s' became '%s'\n", before[i].Section.str().c_str(), before[i].Key.str().c_str(),
                  before[i].Value.c_str(), after[i].Value.c_str());
      ++changed;
    }
  delete window;

  std::error_code ec;
  std::filesystem::copy_file(argv[1], argv[2], std::filesystem::copy_options::overwrite_existing, ec);
  if (ec || !saveOptionsInto(argv[2])) {
    std::fprintf(stderr, "cannot write %s\n", argv[2]);
    return 2;
  }
  return changed == 0 ? 0 : 1;
}

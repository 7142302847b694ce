#include "workbench/runs/result_documents.h"

#include "workbench/model/model_state.h"
#include "workbench/model/options_table.h"
#include "workbench/model/project_files.h"
#include "workbench/office/odt_content.h"
#include "workbench/office/odt_document.h"
#include "workbench/office/office_state.h"
#include "workbench/os/dialog_service.h"
#include "workbench/runs/rezults_page_layout.h"

namespace vz::runs {

namespace {

/// The layout option of the project; the default until the options are loaded.
std::string layoutOption() {
  using namespace vz::model;
  std::string v = Option_Value(modelState().OPT_IND_PAGEANDPICTURESLAYOUT);
  if (v.empty() || v == OPT_NOT_LOADED) v = std::string(DEFAULT_PAGE_LAYOUT);
  return v;
}

bool blank(const std::string& s) { return s.find_first_not_of(" \t\r\n") == std::string::npos; }

}  // namespace

std::int32_t Make_ODT_Rezult_File_From_RTF_and_PNGs(const std::string& rtfFile, const std::string& odtFile,
                                                    std::vector<std::string>* pictures) {
  const auto& files = vz::model::modelState().CURRENT_VORz_Files;
  office::officeState().ODT_MinImageSize = 5;
  std::vector<std::string> none;
  std::int32_t columns = 3;
  std::int32_t rows = 3;
  std::string templateName;
  if (pictures) {
    SetPageAndPicturesLayOutStr(layoutOption());
    columns = GetPicturesColumnsCount();
    rows = GetPicturesRowsCount();
    templateName = GetODTtemplateFileName();
  }
  const double aspect = GetPicturesAspectViaPageOrientation();
  const std::int32_t result =
      office::Convert_RTF_and_PNGs_To_ODT(rtfFile, pictures ? *pictures : none, files.EXTDir + templateName,
                                          files.EXTDir, rows, columns, aspect, files.WorkDir, odtFile);
  if (result > 0 && !blank(office::officeState().ODT_Messages))
    vz::os::ShowMessage_and_LOG(office::officeState().ODT_Messages);
  if (result >= office::ODT_CODE_STOP) vz::os::ShowMessage_and_LOG("not saved");
  return result;
}

}  // namespace vz::runs

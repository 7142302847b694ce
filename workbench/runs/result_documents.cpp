#include "workbench/runs/result_documents.h"

#include "workbench/model/model_state.h"
#include "workbench/model/options_table.h"
#include "workbench/model/project_files.h"
#include "workbench/office/odt_content.h"
#include "workbench/office/odt_document.h"
#include "workbench/office/office_state.h"
#include "workbench/os/dialog_service.h"
#include "workbench/runs/rezults_page_layout.h"
#include "workbench/runs/runs_state.h"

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

void Begin_Calculation_For_Results() { ++runsState().Calculation_Serial; }

void Note_Technology_Replaced_By_Calculation() {
  RunsState& st = runsState();
  // Its own number: a board built later in the same calculation shows the new technology.
  st.TTR_Replaced_Serial = ++st.Calculation_Serial;
}

void Note_Board_Built(std::int32_t from) {
  RunsState& st = runsState();
  st.KTM_Built_Serial = st.Calculation_Serial;
  st.KTM_Built_From = from;
}

bool boardPicturesBelongToReport() {
  const RunsState& st = runsState();
  return st.KTM_Built_From == KTM_BUILT_BY_CALCULATION && st.KTM_Built_Serial == st.Calculation_Serial;
}

std::string boardPicturesRefusal() {
  const RunsState& st = runsState();
  if (boardPicturesBelongToReport() || st.KTM_Built_From == KTM_BUILT_NONE) return {};
  // A board built from the tables has no calculation of its own; one built
  // by a calculation before the one shown is another calculation's.
  return st.KTM_Built_From == KTM_BUILT_BY_CALCULATION
             ? "Эскизы операций на технологической доске построены предыдущим расчетом, а протокол на странице "
               "«Результаты» дан последним расчетом: эскизы и протокол относятся к разным расчетам."
             : "Эскизы операций на технологической доске построены по таблицам проекта, а не расчетом, протокол "
               "которого показан на странице «Результаты»: эскизы могут не соответствовать протоколу.";
}

std::string boardTechnologyRefusal() {
  const RunsState& st = runsState();
  if (st.TTR_Replaced_Serial <= st.KTM_Built_Serial) return {};
  return "Операция не записана в таблицу «Технология»: после построения технологической доски расчет заменил "
         "технологию в таблице своей, и операции доски относятся к прежней технологии. Постройте доску заново "
         "(«Расчет и генерация эскизов») и повторите изменения на ней.";
}

}  // namespace vz::runs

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

#include <filesystem>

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

/// One spelling of a file's path, whichever form the caller had.
std::string absolutePath(const std::string& file) {
  std::error_code ec;
  const std::filesystem::path p = std::filesystem::absolute(file, ec);
  return ec ? file : p.lexically_normal().string();
}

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
  // A damaged template of the program is told even when the document was
  // made from the defaults in its place.
  if ((result > 0 || !office::officeState().ODT_TemplateFault.empty()) && !blank(office::officeState().ODT_Messages))
    vz::os::ShowMessage_and_LOG(office::officeState().ODT_Messages);
  if (result >= office::ODT_CODE_STOP) vz::os::ShowMessage_and_LOG("not saved");
  return result;
}

void Begin_Calculation_For_Results() {
  RunsState& st = runsState();
  st.Current_Calculation = ++st.Calculation_Serial;
}

std::uint64_t currentCalculation() { return runsState().Current_Calculation; }

void Note_Report_Written(const std::string& reportFile) {
  RunsState& st = runsState();
  st.Report_File_Written = absolutePath(reportFile);
  st.Report_File_Calculation = st.Current_Calculation;
}

std::uint64_t reportFileCalculation(const std::string& reportFile) {
  const RunsState& st = runsState();
  if (reportFile.empty() || absolutePath(reportFile) != st.Report_File_Written) return 0;
  return st.Report_File_Calculation;
}

void Note_Technology_Replaced_By_Calculation() {
  RunsState& st = runsState();
  // Its own number: a board built later in the same calculation shows the new technology.
  st.TTR_Replaced_Serial = ++st.Calculation_Serial;
}

void Note_Board_Built(std::int32_t from) {
  RunsState& st = runsState();
  st.KTM_Built_Serial = st.Calculation_Serial;
  st.KTM_Built_From = from;
  st.KTM_Built_Calculation = from == KTM_BUILT_BY_CALCULATION ? st.Current_Calculation : 0;
}

bool boardPicturesBelongToReport(std::uint64_t reportCalculation) {
  const RunsState& st = runsState();
  return reportCalculation != 0 && st.KTM_Built_From == KTM_BUILT_BY_CALCULATION &&
         st.KTM_Built_Calculation == reportCalculation;
}

std::string boardPicturesRefusal(std::uint64_t reportCalculation) {
  const RunsState& st = runsState();
  // A pane that holds no calculation's report (the kernel's information,
  // nothing yet) has no sketches to stand beside: it is asked nothing.
  if (reportCalculation == 0) return {};
  if (boardPicturesBelongToReport(reportCalculation) || st.KTM_Built_From == KTM_BUILT_NONE) return {};
  // A board built from the tables has no calculation of its own; one built
  // by a calculation before the one shown is another calculation's.
  return st.KTM_Built_From == KTM_BUILT_BY_CALCULATION
             ? "Эскизы операций на технологической доске построены предыдущим расчетом,\nа протокол на странице "
               "«Результаты» дан последним расчетом:\nэскизы и протокол относятся к разным расчетам."
             : "Эскизы операций на технологической доске построены по таблицам проекта,\nа не расчетом, протокол "
               "которого показан на странице «Результаты»:\nэскизы могут не соответствовать протоколу.";
}

std::string boardTechnologyRefusal() {
  const RunsState& st = runsState();
  if (st.TTR_Replaced_Serial <= st.KTM_Built_Serial) return {};
  return "Операция не записана в таблицу «Технология»:\nпосле построения технологической доски расчет заменил "
         "технологию в таблице своей,\nи операции доски относятся к прежней технологии.\nПостройте доску заново "
         "(«Расчет и генерация эскизов») и повторите изменения на ней.";
}

}  // namespace vz::runs

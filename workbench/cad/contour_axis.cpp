/*
 * Determines the part's main axis by scanning the first block of a contour file, and loads contour
 * sequences from an options file into the model state. Each line passes through the shared line
 * buffer into a scan record, and the result is judged only after the whole block is read. The axis
 * number goes into the model state during the scan, so a failed read has to take it back. The
 * sequence texts go through the same parser as those of the options table, which fills the surface
 * sets on the way.
 */
#include "workbench/cad/contour_axis.h"

#include "workbench/cad/contour_sequences.h"
#include "workbench/model/contour_files.h"
#include "workbench/model/markers.h"
#include "workbench/model/model_state.h"
#include "workbench/model/project_files.h"
#include "workbench/model/ttr_operations.h"
#include "workbench/os/dialog_service.h"
#include "workbench/os/ini_file.h"

#include <filesystem>

namespace vz::cad {

using namespace vz::model;

namespace {

constexpr std::string_view kCaption = "Загрузка модели контура.";
constexpr std::string_view kNotPartBlock =
    "Предупреждение: Загрузка модели ОСИ производится не из секции описания ДЕТАЛИ: ";
constexpr std::string_view kNoAxis =
    "{ERR} Загрузка модели контура.Ошибка!: \nВ составе поверхностей ДЕТАЛИ ОСЬ не обнаружена!\n"
    "Для ПЛОСКОЙ ДЕТАЛИ не обнаружена корректная поверхность НИЗ(ЛВ): ";

// What the first block tells about the axis.
struct AxisScan {
  bool axisFound = false, lastFound = false;
  TCTRline axis, last;
  std::int32_t axisContour = NOT_SET_INT;
  std::int32_t bottom = NOT_SET_INT;
  std::int32_t firstSurf = NOT_SET_INT;
};

// The first axis line returns early, so it is not also taken as the last line. From then on only
// real lines of the axis contour count.
void scanLine(AxisScan& s, const TCTRline& l, std::int32_t lineNo) {
  // Taken before the attribute test, so that the closing warning can name the first surface even
  // when its line is not real.
  if (lineNo == 1) s.firstSurf = l.sID;
  if (l.sAttr != CTR_ATTR_REAL) return;
  if (s.axisFound && l.sContour != s.axisContour) return;
  if (!s.axisFound && Is_Axis_Surf_Type(l.sType)) {
    s.axisFound = true;
    s.axis = l;
    s.axisContour = l.sContour;
    modelState().MainAxe_ID = l.sID;
    modelState().MainAxe_Horizontal = Is_Segment_Mostly_Horizontal(l.x1, l.y1, l.x2, l.y2);
    return;
  }
  s.last = l;
  s.lastFound = true;
  // A bottom surface counts only as the very first line; further down the block it does not make
  // the part flat.
  if (lineNo == 1 && Is_Bottom_Surf_Type(l.sType)) s.bottom = l.sID;
}

}  // namespace

std::int32_t Load_MainAxe_From_CTR_File(const std::string& fileName) {
  modelState().MainAxe_ID = NOT_SET_INT;
  AxisScan scan;
  try {
    CtrFileReader in(fileName);
    if (!in.isOpen()) throw ContourReadError(CTR_ERR_OPEN, "файл не открывается");
    TCTRheader h;
    if (!in.readHeader(h)) throw ContourReadError(CTR_ERR_EMPTY_FILE, "файл пуст");
    // A block of another operation is announced but still read.
    if (h.operationID != DRAWING_OPER)
      os::MessageBox_Caption_and_LOG_2(kCaption, std::string(kNotPartBlock) + std::to_string(h.operationID));
    for (std::int32_t i = 1; i <= h.segSize; ++i) {
      Read_CTR_LTR_ETR_SurfLine(in, modelState().CTR_SurfLine_Buffer);
      scanLine(scan, modelState().CTR_SurfLine_Buffer, i);
    }
  } catch (const ContourReadError& e) {
    // A file that cannot be read tells nothing about the axis.
    modelState().MainAxe_ID = NOT_SET_INT;
    os::ShowMessage_and_LOG("{ERR} " + std::string(kCaption) + " " + fileName + ": " + e.what());
    return MAIN_AXE_NOT_FOUND;
  }
  // Axis 12 becomes -12 when the last line crosses it; with a parallel last line, or none at all,
  // it stays 12.
  if (scan.axisFound && scan.lastFound) modelState().MainAxe_ID *= Lines_Parallel_Sign(scan.axis, scan.last);
  if (modelState().MainAxe_ID != NOT_SET_INT) return modelState().MainAxe_ID;
  // Reached only without an axis, so the axis wins when a block has both.
  if (scan.bottom != NOT_SET_INT) return MAIN_AXE_FLAT;
  os::ShowWarningMsg_PopUp(std::string(kNoAxis) + std::to_string(scan.firstSurf), os::DEFAULT_PopUpSeconds);
  return MAIN_AXE_NOT_FOUND;
}

std::optional<std::vector<std::string>> Read_CONTOUR_SEQs_From_Ini_File(const std::string& fileName) {
  Clear_CONTOUR_SEQ_Surfs();
  std::error_code ec;
  // The sets are already cleared, so a missing file leaves no old sequences behind. With the error
  // code, a path that cannot be examined counts as missing instead of throwing.
  if (!std::filesystem::is_regular_file(fileName, ec)) return std::nullopt;
  // The values are surface numbers and signs; they need no code page.
  const os::IniFile ini(fileName);
  std::vector<std::string> texts;
  texts.reserve(CONTOUR_SEQ_Count);
  // Each key adds one text, empty when it is absent or rejected, so the index in the list stays
  // the sequence number.
  for (int k = 0; k < CONTOUR_SEQ_Count; ++k)
    texts.push_back(
        detail::Add_ALL_Contours_and_Surfs(ini.readString("NOVARIL-TM", "CONTOUR_SEQ" + std::to_string(k), ""), k));
  ShowMessage_Title_and_StringList(&texts, "OPT");
  return texts;
}

bool Load_CONTOUR_SEQs_From_OPT_File(const std::string& fileName) {
  modelState().CONTOUR_SEQ_Texts.clear();
  auto texts = Read_CONTOUR_SEQs_From_Ini_File(fileName.empty() ? modelState().KERNEL_WORK_FILES[kwfOPT] : fileName);
  if (!texts) return false;
  modelState().CONTOUR_SEQ_Texts = std::move(*texts);
  return true;
}

// Both coordinates are exchanged together, so only the direction turns: horizontal (0, 5)-(10, 5)
// becomes (10, 5)-(0, 5).
void Orient_Segment(float& x1, float& y1, float& x2, float& y2, bool horizontal) {
  if (horizontal ? x1 < x2 : y1 > y2) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
}

}  // namespace vz::cad

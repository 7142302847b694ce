#include "workbench/model/model_readers.h"

#include "workbench/model/cell_checks.h"
#include "workbench/model/cell_texts.h"
#include "workbench/model/dim_names.h"
#include "workbench/model/int_index.h"
#include "workbench/model/model_state.h"
#include "workbench/model/number_text.h"
#include "workbench/model/project_file_faults.h"
#include "workbench/model/project_tables.h"
#include "workbench/os/log.h"

#include <string>
#include <vector>

namespace vz::model {

namespace {

/// "integer of s, else d": d for an empty text or one that is no integer.
std::int32_t intOr(const std::string& s, std::int32_t d) { return parseInt32(s).value_or(d); }
/// "real of s, else d".
float realOr(const std::string& s, double d) { return static_cast<float>(parseReal(s).value_or(d)); }

/// The cell check of one field read; true when it failed.
bool fieldFails(const std::string& field, int table, int col, int row) {
  std::string copy = field;
  return CheckGRIDsCell(copy, table, col, row) != CHECK_OK;
}

/// Stores a text field; a text longer than the model keeps is cut, and its
/// cell marked, so that nothing is shortened unseen.
template <std::size_t N>
void storeText(ModelString<N>& target, const std::string& text, int table, int col, int row) {
  target = text;
  if (target.str().size() == text.size()) return;
  SetCheckGRIDsCellErrCode(CHECK_CUT_TEXT, col, row, table);
  // The cell as the user finds it, not by the tables' inner numbers.
  vz::os::logWarning("Текст ячейки длиннее " + std::to_string(N) +
                     " знаков сокращён: " + describeTableCell(table, col, row, GetGridViaInd(table)));
}

using DimRec = TDimensionAndBienItemSet;

/// How a column of a dimension table that is a plain text or real is stored.
using StoreField = void (*)(DimRec& rec, const std::string& field, int table, int col, int row);

template <auto Member>
void asText(DimRec& rec, const std::string& field, int table, int col, int row) {
  storeText(rec.*Member, field, table, col, row);
}

template <auto Member>
void asReal(DimRec& rec, const std::string& field, int, int, int) {
  rec.*Member = realOr(field, -11111.0);
}

/// The drawing's dimension table from its upper deviation on: one store a column.
constexpr StoreField kDimsFromBO[] = {asText<&DimRec::BO>,       asText<&DimRec::HO>,      asReal<&DimRec::METRIX>,
                                      asText<&DimRec::TAG>,      asText<&DimRec::DWGNAME>, asReal<&DimRec::DIMTEXTX>,
                                      asReal<&DimRec::DIMTEXTY>, asText<&DimRec::CAD_ID>};

/// The operations' dimension table from its nominal on: one store a column.
constexpr StoreField kDimsTFromNOM[] = {asText<&DimRec::NOM>,      asText<&DimRec::BO>,      asText<&DimRec::HO>,
                                        asText<&DimRec::IT>,       asText<&DimRec::ZMIN>,    asReal<&DimRec::METRIX>,
                                        asText<&DimRec::TAG>,      asText<&DimRec::DWGNAME>, asReal<&DimRec::DIMTEXTX>,
                                        asReal<&DimRec::DIMTEXTY>, asText<&DimRec::CAD_ID>,  asReal<&DimRec::TMARTEXTX>,
                                        asReal<&DimRec::TMARTEXTY>};

/// The end of every dimension row read: its grid row kept and checked.
void keepDimRow(TDimensionAndBienItemsSetArr& result, DimRec& rec, int row, int table) {
  rec.ROWID = row;
  rec.IDTTRRAW = row;
  result.push_back(rec);
  SetCheckRowsArr(static_cast<int>(result.size()), row, table);
}

/// The frame of both dimension readers: the table's marks cleared, a section
/// too long refused whole as one error, and every line not commented out
/// handed to `readRow(i, row, value, rec)` (i from 0, row the grid row) with
/// a fresh record; the record is kept when readRow returns true.
template <typename ReadRow>
TDimensionAndBienItemsSetArr readDimSection(const TVORz_IniFile& Ini, std::string_view section, int table,
                                            std::int32_t& ErrCount, ReadRow&& readRow) {
  TDimensionAndBienItemsSetArr result;
  ClearCheckGRIDsCellsArr(table);
  ErrCount = 0;
  const auto pairs = Ini.readSectionPairs(section);
  if (!sectionFitsTable(Ini, section, pairs.size())) {
    ErrCount = 1;
    return result;
  }
  // A row split otherwise than it was written (a decimal comma) would give
  // its fields to the wrong columns: the section is refused whole, with the row.
  if (const TSectionFault fault = Find_Section_Fault(Ini, section); !fault.empty()) {
    Record_Section_Fault(fault);
    ErrCount = 1;
    return result;
  }
  int i = -1;
  for (const auto& [key, value] : pairs) {
    ++i;
    const int row = i + 1;
    if (IsCommentStr(key)) continue;
    DimRec rec;
    Init_DimensionAndBienItemSet(rec);
    if (readRow(i, row, value, rec)) keepDimRow(result, rec, row, table);
  }
  return result;
}

/// The surface a layer surface lies on, by the kernel's rule: 201..399 is
/// the treatment layer of n - 200, 401..599 the coating of n - 400. Any
/// other number is its own surface.
std::int32_t layerBaseSurf(std::int32_t n) { return Is_XTO_or_COAT_DimType(n) ? Get_XTO_COAT_BaseDimType(n) : n; }

std::string removeHashes(const std::string& s) {
  std::string r;
  for (char c : s)
    if (c != '#') r += c;
  return r;
}

}  // namespace

std::int32_t Find_MainDETALUnicSurf_Index(std::int32_t surfID) {
  for (std::size_t i = 0; i < modelState().MainDETALUnicSurfList.size(); ++i)
    if (modelState().MainDETALUnicSurfList[i].sID == surfID) return static_cast<std::int32_t>(i);
  return -1;
}

std::int32_t Get_Surf_Dir(std::int32_t surfID) {
  const std::int32_t i = Find_MainDETALUnicSurf_Index(surfID);
  return i < 0 ? NOT_SET_INT : at(modelState().MainDETALUnicSurfList, i).coordDir;
}

std::int32_t Get_Surf_Type(std::int32_t surfID) {
  const std::int32_t i = Find_MainDETALUnicSurf_Index(surfID);
  return i < 0 ? NOT_SET_INT : at(modelState().MainDETALUnicSurfList, i).sType;
}

#pragma GCC diagnostic push
// GCC 12 warns falsely of overlapping copies in std::string insert and replace once they are inlined.
#pragma GCC diagnostic ignored "-Wrestrict"
int Dim_Surface_Code(std::int32_t surfID) {
  if (surfID == 0) return CHECK_SURFACE_ZERO;
  if (surfID < 0 || Get_Surf_Dir(surfID) >= 0) return CHECK_OK;
  return Is_XTO_or_COAT_DimType(surfID) && Get_Surf_Dir(Get_XTO_COAT_BaseDimType(surfID)) >= 0 ? CHECK_OK
                                                                                               : CHECK_NO_SURFACE;
}

TCTRlinesArr Read_SurfsPARAM_To_TCTRlinesArr(const TVORz_IniFile& Ini) {
  TCTRlinesArr result;
  modelState().MainDETALUnicSurfList.clear();
  ClearCheckGRIDsCellsArr(GRID_SURF);
  Clear_Section_Fault();
  const auto pairs = Ini.readSectionPairs(SURFS_Section);
  if (!sectionFitsTable(Ini, SURFS_Section, pairs.size())) return result;
  // A damaged file or a row split otherwise than it was written gives no
  // surface at all, and the reason is kept for the refusal.
  TSectionFault fault = Find_File_Damage(Ini.fileName().string());
  if (fault.empty()) fault = Find_Section_Fault(Ini, SURFS_Section);
  if (!fault.empty()) {
    Record_Section_Fault(fault);
    return result;
  }
  int line = 0;
  for (const auto& [key, value] : pairs) {
    ++line;  // the grid row the line is shown in
    if (IsCommentStr(key)) continue;
    TCTRline rec;
    Init_CTRline(rec);
    rec.sOper = DRAWING_OPER;
    const auto f = Split_Comma_Fields(key + "," + CP_read_From_Ini(Expand_QUOTA_QUOTA(value)));
    // The key is field 1: the saved fields follow it.
    for (int j = 1; j <= SURFS_SavedFields + 1; ++j) {
      std::string field = fieldAt(f, j);
      fieldFails(field, GRID_SURF, j, line);
      switch (j) {
        case 1:
          rec.sID = intOr(field, -100);
          break;
        case 2:
          rec.sType = Surf_Type_Of_Code(intOr(field, -1));
          if (!isKnownSurfType(rec.sType)) SetCheckGRIDsCellErrCode(CHECK_BAD_SURF_TYPE, 2, line, GRID_SURF);
          break;
        case 3: {
          if (field.empty()) field = "0";
          const std::int32_t dir = intOr(field, -1);
          if (dir >= 0 && dir <= 9) {
            rec.coordDir = dir;
          } else {
            SetCheckGRIDsCellErrCode(3, 3, line, GRID_SURF);
            rec.coordDir = -100;
          }
          break;
        }
        case 4:
          rec.sGroup = GetIntFromStr(field, -100);
          break;
        case 5:
          storeText(rec.sRough, field, GRID_SURF, 5, line);
          break;
        case 6:
          rec.x1 = static_cast<float>(GetFloatFromStr(field, -11111.0));
          break;
        case 7:
          rec.y1 = static_cast<float>(GetFloatFromStr(field, -11111.0));
          break;
        case 8:
          rec.x2 = static_cast<float>(GetFloatFromStr(field, -11111.0));
          break;
        case 9:
          rec.y2 = static_cast<float>(GetFloatFromStr(field, -11111.0));
          break;
        default:
          break;
      }
      rec.sAttr = 1;  // a real surface of the surfaces table
    }
    result.push_back(rec);
    modelState().MainDETALUnicSurfList.push_back(rec);
  }
  if (result.empty()) Record_Section_Fault(No_Surfaces_Fault(Ini));
  return result;
}
#pragma GCC diagnostic pop

TDimensionAndBienItemsSetArr Read_DimsPARAM_To_TDimensionItemsSetArr(const TVORz_IniFile& Ini, std::int32_t& ErrCount) {
  modelState().TKR_Grid_Rows.clear();
  return readDimSection(Ini, DIMS_Section, GRID_TKR, ErrCount,
                        [&](int i, int row, const std::string& value, DimRec& rec) {
                          const std::string prepared = CP_read_From_Ini(Expand_QUOTA_QUOTA(value));
                          if (IsEmptyIniRowValues(prepared, 2)) return false;
                          // Rows whose nominal holds "@" are not dimensions of the drawing.
                          if (fieldAt(Split_Comma_Fields(value), 3).find('@') != std::string::npos) return false;
                          AddToIntArr(modelState().TKR_Grid_Rows, row);
                          rec.NOP = DRAWING_OPER;
                          rec.SEQNO = 0;
                          rec.TMAR = i;
                          const auto f = Split_Comma_Fields(prepared);
                          for (int j = 1; j <= DIMS_SavedFields; ++j) {
                            const std::string field = fieldAt(f, j);
                            if (fieldFails(field, GRID_TKR, j, row)) ++ErrCount;
                            switch (j) {
                              case 1:
                                rec.NR = intOr(field, -300);
                                break;
                              case 2:
                                rec.KR = intOr(field, -200);
                                break;
                              case 3:
                                storeText(rec.NOM, removeHashes(field), GRID_TKR, 3, row);
                                break;
                              default:
                                kDimsFromBO[j - 4](rec, field, GRID_TKR, j, row);
                                break;
                            }
                          }
                          return true;
                        });
}

#pragma GCC diagnostic push
// GCC 12 warns falsely of overlapping copies in std::string insert and replace once they are inlined.
#pragma GCC diagnostic ignored "-Wrestrict"
TDimensionAndBienItemsSetArr Read_DimsPARAM_T_To_TDimensionItemsSetArr(const TVORz_IniFile& Ini,
                                                                       std::int32_t& ErrCount) {
  modelState().TTR_Grid_Rows.clear();
  modelState().TTR_DimRowMap.clear();
  return readDimSection(Ini, DIMS_T_Section, GRID_TTR, ErrCount,
                        [&](int, int row, const std::string& value, DimRec& rec) {
                          // The blank in front keeps an empty operation as field 1.
                          const std::string prepared = CP_read_From_Ini(" " + Expand_QUOTA_QUOTA(value));
                          if (IsEmptyIniRowValues(prepared, 2)) return false;
                          AddToIntArr(modelState().TTR_Grid_Rows, row);
                          AddToIntArr(modelState().TTR_DimRowMap, row);
                          const auto f = Split_Comma_Fields(prepared);
                          const std::string oper = fieldAt(f, 1);
                          rec.unusedText = oper;
                          rec.NOP = Get_OPER_NUMBER_From_STR(oper);
                          if (rec.NOP == NOT_SET_INT) {
                            SetCheckGRIDsCellErrCode(21, 1, row, GRID_TTR);
                            ++ErrCount;
                          }
                          rec.SEQNO = GetIntFromStr(fieldAt(f, 2), -200);
                          for (int n = 3; n <= DIMS_T_SavedFields; ++n) {
                            const std::string field = fieldAt(f, n);
                            const int col = n - 1;
                            if (fieldFails(field, GRID_TTR, col, row)) ++ErrCount;
                            switch (n) {
                              case 3:
                                rec.BIENBASE = GetIntFromStr(field, -200);
                                break;
                              case 4:
                                storeText(rec.BIENVALUE, field, GRID_TTR, col, row);
                                break;
                              case 5:
                                rec.NR = intOr(field, -200);
                                break;
                              case 6:
                                if (field.empty()) {
                                  rec.KR = 0;
                                } else {
                                  rec.KR = intOr(field, -200);
                                  // A typed 0 only here tells itself from the empty field.
                                  if (rec.KR == 0) {
                                    SetCheckGRIDsCellErrCode(CHECK_SURFACE_ZERO, col, row, GRID_TTR);
                                    modelState().CheckGRIDsCellsText.set(GRID_TTR, col, row, field);
                                  }
                                  std::int32_t d1 = Get_Surf_Dir(rec.NR);
                                  std::int32_t d2 = Get_Surf_Dir(rec.KR);
                                  // A layer surface lies in the direction of its base surface.
                                  if (d2 < 0) d2 = Get_Surf_Dir(layerBaseSurf(rec.KR));
                                  if (d1 < 0) d1 = Get_Surf_Dir(layerBaseSurf(rec.NR));
                                  if (d1 != d2 || d2 < 0) ++ErrCount;
                                }
                                rec.DIR = Get_Surf_Dir(rec.NR);
                                break;
                              default:
                                kDimsTFromNOM[n - 7](rec, field, GRID_TTR, col, row);
                                break;
                            }
                          }
                          return true;
                        });
}
#pragma GCC diagnostic pop

}  // namespace vz::model

/*
 * Writes dimension records as lines of keyed values, reads them back and maintains the dimension
 * set of the model state. Loading empties the set, parses each line into the next slot, counted
 * from 1, and lists the dimensions that have no METRIX; these get one from a record on the same
 * surface pair or from stepped levels per direction. The bounds pass belongs after loading, since
 * it widens limits that loading resets, and it needs the contour model. The look-ups towards the
 * end search the contour lines and the surface grid by surface id.
 */
#include "workbench/model/dim_records.h"
#include "workbench/model/record_file_lines.h"

#include "workbench/model/contour_files.h"
#include "workbench/model/dim_names.h"
#include "workbench/model/int_index.h"
#include "workbench/model/model_state.h"
#include "workbench/model/table_models.h"
#include "workbench/os/codepage.h"
#include "workbench/os/dialog_service.h"
#include "workbench/os/log.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <initializer_list>

namespace vz::model {

namespace {

// Values of these keys are quoted whatever they hold; the values of other keys are quoted only
// when they contain one of the characters below.
constexpr std::string_view kTextKeys[] = {"DNAME",        "BO",           "CAD-ID",     "NOM",     "HO",
                                          "DWGNAME",      "IT",           "ZMIN",       "RARZ",    "UST_ID",
                                          "UST_CAD_FILE", "UST_PEREHODS", "UST_MIRROR", "UST_RZRA"};

// The characters at which a reader ends a bare value.
constexpr const char* kBareValueEnds = " \t\r()";

std::string withoutQuotes(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (char c : s)
    if (c != '"') out.push_back(c);
  return out;
}

std::string realText(float v) { return FloatToStrVOR(v, "#.##"); }

// The integer of a key; `def` for a missing key, an empty value or one that
// is no integer.
std::int32_t fldInt(std::string_view line, std::string_view key, std::int32_t def) {
  const std::string v = fld(line, key);
  if (v.empty()) return def;
  return parseInt32(v).value_or(def);
}

float fldReal(std::string_view line, std::string_view key, float def) {
  const std::string v = fld(line, key);
  if (v.empty()) return def;
  return static_cast<float>(parseReal(v).value_or(def));
}

std::string fldText(std::string_view line, std::string_view key) { return ClearStartEndQuotes(fld(line, key)); }

// Takes in 200 and 400 themselves but not 399 and 599, unlike Is_XTO_or_COAT_DimType with its open
// ranges. Calling that routine with DTYPE + 1, as the stepping below does, covers exactly the same
// codes.
bool isLayerType(int dtype) { return (dtype >= 200 && dtype <= 398) || (dtype >= 400 && dtype <= 598); }

}  // namespace

// ---- writers --------------------------------------------------------------

TFLDS Make_FLDS(std::string_view key, std::string_view value) {
  // Key and value are cut before MakeFLDstringLine adds quotes, so the quotes do not count towards
  // the limit. The integer and real forms below pass through here too.
  return TFLDS{cutToChars(key, FLDS_MaxChars), cutToChars(value, FLDS_MaxChars)};
}

TFLDS Make_FLDS(std::string_view key, std::int32_t value) { return Make_FLDS(key, std::to_string(value)); }

TFLDS Make_FLDS(std::string_view key, float value) { return Make_FLDS(key, realText(value)); }

std::string Get_FLD_Quote_Via_Key(std::string_view key) {
  for (auto k : kTextKeys)
    if (k == key) return "\"";
  return "";
}

#pragma GCC diagnostic push
// GCC 12 warns falsely of overlapping copies in std::string insert and replace once they are inlined.
#pragma GCC diagnostic ignored "-Wrestrict"
std::string MakeFLDstringLine(const std::vector<TFLDS>& Keys_Values) {
  // NR = 5 and NOM = D25 give (("NR" . 5 )("NOM" . "D25" )). The blanks around the dot matter to
  // fld, which steps over one character after the key.
  std::string line = "(";
  for (const auto& p : Keys_Values) {
    // A double quote inside a value could close it early and start a key of
    // its own: values are written without them.
    const std::string value = withoutQuotes(p.Value);
    // A bare value ends at a blank or a parenthesis: a tag such as
    // "Шейка 1" written bare would leave a record no reader takes, and the
    // dimension would be lost. Such a value is quoted (the readers drop the
    // quotes); every other bare value is written as it stands.
    std::string q = Get_FLD_Quote_Via_Key(p.Key);
    if (q.empty() && value.find_first_of(kBareValueEnds) != std::string::npos) q = "\"";
    line += "(\"" + withoutQuotes(p.Key) + "\" . " + q + value + q + " )";
  }
  line += ")";
  return line;
}
#pragma GCC diagnostic pop

namespace {

/// The run of fields that gives a dimension's size, in every dimension line:
/// type, surfaces, direction, nominal, sign, deviations and grade.
std::vector<TFLDS> sizeFields(const TDimensionAndBienItemSet& d) {
  return {
      Make_FLDS("DTYPE", d.DTYPE), Make_FLDS("NR", d.NR),         Make_FLDS("KR", d.KR),
      Make_FLDS("DIR", d.DIR),     Make_FLDS("NOM", d.NOM.str()), Make_FLDS("ZNAK", d.ZNAK),
      Make_FLDS("BO", d.BO.str()), Make_FLDS("HO", d.HO.str()),   Make_FLDS("IT", d.IT.str()),
  };
}

/// The fields of the parts one after the other.
std::vector<TFLDS> joined(std::initializer_list<std::vector<TFLDS>> parts) {
  std::vector<TFLDS> f;
  for (const auto& p : parts) f.insert(f.end(), p.begin(), p.end());
  return f;
}

/// The whole line of a dimension record. The operations' line has no tag and
/// has a placeholder where the drawing's line gives its row.
std::string wholeDimLine(const TDimensionAndBienItemSet& d, bool withTag, const TFLDS& rowId) {
  std::vector<TFLDS> f = joined({
      {Make_FLDS("NOP", d.NOP), Make_FLDS("BIENBASE", d.BIENBASE), Make_FLDS("BIENVALUE", d.BIENVALUE.str()),
       Make_FLDS("DNAME", d.DNAME.str())},
      sizeFields(d),
      {Make_FLDS("RARZ", d.RARZ.str()), Make_FLDS("SEQNO", d.SEQNO), Make_FLDS("TMAR", d.TMAR),
       Make_FLDS("ZMIN", d.ZMIN.str()), Make_FLDS("METRIX", d.METRIX)},
  });
  // TAG has its place between METRIX and GARANTGAUSS, which is why the line is put together in two
  // parts.
  if (withTag) f.push_back(Make_FLDS("TAG", d.TAG.str()));
  return MakeFLDstringLine(joined({
      f,
      {Make_FLDS("GARANTGAUSS", d.GARANTGAUSS), Make_FLDS("GARANTMINMAX", d.GARANTMINMAX),
       Make_FLDS("DWGNAME", d.DWGNAME.str()), Make_FLDS("CAD-ID", d.CAD_ID.str()), rowId,
       Make_FLDS("DIMTEXTX", d.DIMTEXTX), Make_FLDS("DIMTEXTY", d.DIMTEXTY), Make_FLDS("TMARTEXTX", d.TMARTEXTX),
       Make_FLDS("TMARTEXTY", d.TMARTEXTY)},
  }));
}

}  // namespace

std::string MakeFLDstringTKRLine_from_ONE_DIMS(const TDimensionAndBienItemSet& d) {
  return wholeDimLine(d, true, Make_FLDS("IDTTRRAW", d.ROWID));
}

std::string MakeFLDstringTTRLine_from_ONE_DIMS(const TDimensionAndBienItemSet& d) {
  // The placeholder is no integer, so reading such a line back leaves IDTTRRAW at NOT_SET_INT.
  return wholeDimLine(d, false, Make_FLDS("IDTTRRAW", std::string_view("???IDTTRRAW")));
}

std::string MakeFLDstringTKRLine_from_ONE_DIMS_for_ZAG_OPER(const TDimensionAndBienItemSet& d) {
  // A short record without name, runout base, SEQNO and guarantee fields; when it is loaded again
  // these take the readers' defaults, for example 0 for BIENBASE and NOT_SET_INT for SEQNO.
  return MakeFLDstringLine(joined({
      {Make_FLDS("NOP", d.NOP)},
      sizeFields(d),
      {Make_FLDS("METRIX", d.METRIX), Make_FLDS("TAG", d.TAG.str()), Make_FLDS("DWGNAME", d.DWGNAME.str()),
       Make_FLDS("CAD-ID", d.CAD_ID.str()), Make_FLDS("DIMTEXTX", d.DIMTEXTX), Make_FLDS("DIMTEXTY", d.DIMTEXTY)},
  }));
}

// ---- readers --------------------------------------------------------------

#pragma GCC diagnostic push
// GCC 12 warns falsely of overlapping copies in std::string insert and replace once they are inlined.
#pragma GCC diagnostic ignored "-Wrestrict"
std::string fld(std::string_view strList, std::string_view key) {
  // The quotes belong to the search text, so TMAR is not found inside TMARTEXTX. The first
  // occurrence in the line counts.
  const std::string k = "\"" + std::string(key) + "\"";
  const auto at = strList.find(k);
  if (at == std::string_view::npos) return {};
  const std::size_t from = at + k.size() + 1;  // the blank after the key is skipped
  if (from >= strList.size()) return {};
  // Only this window is searched: a value whose closing parenthesis lies beyond it reads as empty,
  // just like a missing key.
  std::string_view rest = strList.substr(from, FLD_MaxScan);
  // The first dot is the separator, and later ones belong to the value. From ("BO" . 0.05 ) the
  // rest after this dot is cut at the parenthesis and trimmed to 0.05.
  const auto dot = rest.find('.');
  if (dot == std::string_view::npos) return {};
  rest.remove_prefix(dot + 1);
  const auto close = rest.find(')');
  if (close == std::string_view::npos) return {};
  return trimBlanks(rest.substr(0, close));
}
#pragma GCC diagnostic pop

// Trims before the quotes go, so blanks inside the quotes survive; inner quotes are removed along
// with the outer ones.
std::string ClearStartEndQuotes(std::string_view s) { return withoutQuotes(trimBlanks(s)); }

// Overwrites each field it reads, a missing key giving NOT_SET_INT or an empty text. TMAR,
// BIENBASE, ZNAK, METRIX, BIENVALUE, RARZ and the text positions are not touched, so the caller
// has to fill them.
void readCommonDimKeys(std::string_view line, TDimensionAndBienItemSet& r) {
  r.NOP = fldInt(line, "NOP", NOT_SET_INT);
  r.DTYPE = fldInt(line, "DTYPE", NOT_SET_INT);
  r.NR = fldInt(line, "NR", NOT_SET_INT);
  r.KR = fldInt(line, "KR", NOT_SET_INT);
  r.DIR = fldInt(line, "DIR", NOT_SET_INT);
  r.SEQNO = fldInt(line, "SEQNO", NOT_SET_INT);
  r.GARANTGAUSS = fldInt(line, "GARANTGAUSS", NOT_SET_INT);
  r.GARANTMINMAX = fldInt(line, "GARANTMINMAX", NOT_SET_INT);
  r.IDTTRRAW = fldInt(line, "IDTTRRAW", NOT_SET_INT);
  r.DNAME = fldText(line, "DNAME");
  // All blanks are dropped from the nominal, so D 25 is stored as D25.
  std::string nom = fldText(line, "NOM");
  nom.erase(std::remove(nom.begin(), nom.end(), ' '), nom.end());
  r.NOM = nom;
  r.BO = fldText(line, "BO");
  r.HO = fldText(line, "HO");
  r.IT = fldText(line, "IT");
  r.ZMIN = fldText(line, "ZMIN");
  r.DWGNAME = fldText(line, "DWGNAME");
}

std::string Get_FLD_Name_Via_TKR_Index(int TKRind) {
  static constexpr std::string_view keys[] = {"",       "NR",    "KR",      "NOM",      "BO",       "HO",
                                              "METRIX", "DNAME", "DWGNAME", "DIMTEXTX", "DIMTEXTY", "CAD-ID"};
  // Index 0 has an empty key, so the caller cannot tell it from an index outside the table.
  if (TKRind < 0 || TKRind >= static_cast<int>(std::size(keys))) return {};
  return std::string(keys[TKRind]);
}

std::string Get_FLD_Name_Via_TTR_Index_NORARZ(int TTRind) {
  // The numbering differs from the table above: METRIX is 11 here and 6 there, and index 0 is a
  // real key.
  static constexpr std::string_view keys[] = {
      "IDTTRRAW", "NOP",    "BIENBASE", "BIENVALUE", "NR",       "KR",       "NOM",    "BO",        "HO",       "IT",
      "ZMIN",     "METRIX", "DNAME",    "DWGNAME",   "DIMTEXTX", "DIMTEXTY", "CAD-ID", "TMARTEXTX", "TMARTEXTY"};
  if (TTRind < 0 || TTRind >= static_cast<int>(std::size(keys))) return {};
  return std::string(keys[TTRind]);
}

std::vector<std::string> Get_StringList_From_File(const std::string& fileName) {
  std::vector<std::string> lines;
  std::ifstream in(fileName, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    // The file is opened in binary mode, so the carriage return of a Windows line end is still
    // there and is taken off by hand. Empty lines are kept, and a file that cannot be opened gives
    // an empty list.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// ---- the global dimension set ---------------------------------------------

void Set_Stepped_METRIX_for_Unset_Dims(std::vector<TUnsetMetrix>& list) {
  const int n = static_cast<int>(list.size());
  // The list must not be empty below, where the first and the last sorted value are read.
  if (n == 0) return;
  TSingleArr values;
  TIntArr order;
  for (const auto& e : list) values.push_back(e.AbsNom);
  // Afterwards values run from small to large and order holds the list positions counted from 1.
  // Working through them in this order puts larger dimensions further out than smaller ones of the
  // same direction.
  SortFloatArrGetIndexArr(values, order, n);
  float smallest = values[0];
  // Written as a negated comparison so that a NaN is replaced too; the division below then has a
  // positive divisor.
  if (!(smallest > 0.0001f)) smallest = 0.1f;
  const float largest = nth(values, n);
  // Nominals from 10 to 500 have a ratio of 50 and get steps of 2; from 1 to 500 the ratio is 500
  // and the steps shrink to 1.
  const float step = (largest / smallest <= 100.0f) ? -2.0f : -1.0f;
  std::array<float, 10> levels;
  // The table starts one step out and is advanced before use, so the first dimension of a
  // direction lands at -4 and the next at -6, or at -2 and -3 with the smaller step.
  levels.fill(step);
  for (int i = 0; i < n && i < static_cast<int>(order.size()); ++i) {
    const int k = at(order, i) - 1;
    if (k < 0 || k >= n) continue;
    const int r = at(list, k).Index;
    if (!Tarr_ALL_DimensionAndBienSet::validIndex(r)) continue;
    auto& rec = modelState().DIM_File_Set.at(r);
    // Records that have a METRIX by now are passed over without using up a level, which lets the
    // loader run the same list twice.
    if (isSetReal(rec.METRIX) || rec.DTYPE == DIM_RUNOUT || Is_XTO_or_COAT_DimType(rec.DTYPE + 1)) continue;
    if (rec.DIR >= 0 && rec.DIR < static_cast<int>(levels.size())) {
      at(levels, rec.DIR) += step;
      rec.METRIX = at(levels, rec.DIR);
    } else if (rec.DIR != NOT_SET_INT && rec.DIR >= 0) {
      // The level table holds the directions 0..9 only.
      os::logWarning("Положение размерной линии не задано: направление " + std::to_string(rec.DIR) +
                     " вне 0..9, размер " + std::to_string(rec.NR) + "-" + std::to_string(rec.KR));
    }
  }
  // The entries stay in the list with nominal 0. In a second run the smallest value is then
  // replaced by 0.1, so a largest nominal of 25 gives a ratio of 250 and steps of 1.
  for (auto& e : list) e.AbsNom = 0.0f;
}

void Fill_Unset_METRIX_From_Same_Surface_Pair() {
  struct Given {
    std::int32_t nr, kr;
    float metrix;
  };
  // The known positions are collected before any gap is filled, so a copied METRIX never becomes a
  // source itself. Levels stepped earlier for the drawing do count as known.
  std::vector<Given> given;
  for (int i = 1; i <= modelState().DIM_File_Set.count; ++i) {
    const auto& r = modelState().DIM_File_Set.at(i);
    if (isSetReal(r.METRIX)) given.push_back({r.NR, r.KR, r.METRIX});
  }
  for (int i = 1; i <= modelState().DIM_File_Set.count; ++i) {
    auto& r = modelState().DIM_File_Set.at(i);
    if (isSetReal(r.METRIX) || r.DTYPE == DIM_RUNOUT) continue;
    r.METRIX = NOT_SET_REAL;
    // The pair matches in either order, 3-7 as well as 7-3, and the operation is not compared. The
    // first match in file order wins, and its METRIX is taken with its sign.
    for (const auto& g : given)
      if ((g.nr == r.NR && g.kr == r.KR) || (g.nr == r.KR && g.kr == r.NR)) {
        r.METRIX = g.metrix;
        break;
      }
  }
}

int Load_ALL_Dims_and_Biens_From_DIM_File(const std::string& fileName, bool noTextPos) {
  for (auto& r : modelState().DIM_File_Set.items) r = TDimensionAndBienItemSet{};
  modelState().DIM_File_Set.count = 0;
  modelState().DIM_Unset_METRIX_List.clear();
  // The limits start inverted, minimum above maximum, so that the first record of the bounds pass
  // replaces them.
  modelState().DIM_File_Set.minX = modelState().DIM_File_Set.minY = 22222.0f;
  modelState().DIM_File_Set.maxX = modelState().DIM_File_Set.maxY = -22222.0f;
  std::error_code ec;
  // A missing file counts as an empty set; a file that exists but cannot be opened is reported as
  // a read error below.
  if (!std::filesystem::exists(fileName, ec)) return 0;
  std::int32_t currentOper = DRAWING_OPER;
  modelState().DIM_File_First_Oper = NOT_SET_INT;
  std::ifstream in(fileName, std::ios::binary);
  if (!in) return DIM_LOAD_READ_ERROR;
  std::string line;
  while (std::getline(in, line)) {
    // The first blank line ends the records, and nothing after it is read.
    if (trimBlanks(line).empty()) break;
    // The board reads the kernel's record file and its own swap files alike.
    line = Kernel_Record_Line_Text(line);
    // Tested before the count goes up, so the index stays within the set. The records read up to
    // here remain in it when the error is returned.
    if (modelState().DIM_File_Set.count >= Tarr_ALL_DimensionAndBienSet::CAPACITY) {
      os::logError("В файле размеров больше 1600 записей: " + fileName);
      return DIM_LOAD_CAPACITY_ERROR;
    }
    const int idx = ++modelState().DIM_File_Set.count;
    auto& r = modelState().DIM_File_Set.at(idx);
    r = TDimensionAndBienItemSet{};
    readCommonDimKeys(line, r);
    r.TMAR = fldInt(line, "TMAR", NOT_SET_INT);
    r.BIENBASE = fldInt(line, "BIENBASE", 0);
    r.ZNAK = fldInt(line, "ZNAK", 0);
    r.METRIX = static_cast<float>(GetFloatFromStr(fld(line, "METRIX"), NOT_SET_REAL));
    r.BIENVALUE = fldText(line, "BIENVALUE");
    r.RARZ = fldText(line, "RARZ");
    // Remembers the operation of the first record that does not belong to the drawing; a file with
    // drawing records alone leaves it at NOT_SET_INT.
    if (r.NOP != DRAWING_OPER && modelState().DIM_File_First_Oper == NOT_SET_INT)
      modelState().DIM_File_First_Oper = r.NOP;
    if (!noTextPos) {
      r.DIMTEXTX = fldReal(line, "DIMTEXTX", NOT_SET_REAL);
      r.DIMTEXTY = fldReal(line, "DIMTEXTY", NOT_SET_REAL);
      r.TMARTEXTX = fldReal(line, "TMARTEXTX", NOT_SET_REAL);
      r.TMARTEXTY = fldReal(line, "TMARTEXTY", NOT_SET_REAL);
      r.DIMTEXTX0 = r.DIMTEXTX;
      r.DIMTEXTY0 = r.DIMTEXTY;
    } else {
      // Without text positions the fields become 0, not NOT_SET_REAL as for a missing key.
      r.DIMTEXTX = r.DIMTEXTY = r.TMARTEXTX = r.TMARTEXTY = r.DIMTEXTX0 = r.DIMTEXTY0 = 0.0f;
    }
    // Runouts stay in the set but never enter the list of dimensions to be placed. This test
    // precedes the one for a star, so a runout with a star in its name is kept.
    if (r.DTYPE == DIM_RUNOUT) continue;
    if (r.DNAME.str().find('*') != std::string::npos) {
      // Gives the slot back, so the next record overwrites this one; if none follows, the slot
      // lies beyond count.
      --modelState().DIM_File_Set.count;
      continue;
    }
    if (isSetReal(r.METRIX)) continue;
    if (r.NOP != currentOper) {
      // The drawing's listed dimensions get their levels as soon as an unplaced dimension of
      // another operation turns up, so their steps do not depend on nominals of later operations.
      // Later changes of operation only update currentOper.
      if (currentOper == DRAWING_OPER && !modelState().DIM_Unset_METRIX_List.empty())
        Set_Stepped_METRIX_for_Unset_Dims(modelState().DIM_Unset_METRIX_List);
      currentOper = r.NOP;
    }
    // Layer dimensions are not listed and get no level of their own, but they can still take over
    // the METRIX of a record on the same surface pair.
    if (isLayerType(r.DTYPE)) continue;
    if (static_cast<int>(modelState().DIM_Unset_METRIX_List.size()) >= DIM_Unset_METRIX_Capacity) {
      os::logError("В файле размеров больше 100 размеров без положения размерной линии: " + fileName);
      return DIM_LOAD_CAPACITY_ERROR;
    }
    modelState().DIM_Unset_METRIX_List.push_back({Get_TTR_Nom_Abs_Value(r.NOM.str()), idx});
  }
  // The loop also ends at the normal end of the file, which sets other flags; only bad() shows
  // that reading itself failed.
  if (in.bad()) return DIM_LOAD_READ_ERROR;
  in.close();
  if (!modelState().DIM_Unset_METRIX_List.empty()) {
    // Copying comes first, so that levels go only to dimensions whose surface pair has no position
    // anywhere in the file.
    Fill_Unset_METRIX_From_Same_Surface_Pair();
    Set_Stepped_METRIX_for_Unset_Dims(modelState().DIM_Unset_METRIX_List);
  }
  return modelState().DIM_File_Set.count;
}

// ---- contour model and bounds ----------------------------------------------

bool Get_First_CTR_Segment_Via_SurfID(std::int32_t surfID, TSegment& seg) {
  for (const auto& l : modelState().CTR_Contours_Model.Lines) {
    if (l.sID != surfID) continue;
    seg = TSegment{l.x1, l.y1, l.x2, l.y2};
    // The first line with this id decides: one unset coordinate gives false even if a later line
    // of the same surface is complete. The segment has been handed out by then, so callers must
    // test the result.
    return isSetReal(l.x1) && isSetReal(l.y1) && isSetReal(l.x2) && isSetReal(l.y2);
  }
  seg = TSegment{};
  return false;
}

int Calc_DIMs_BoundRect_via_CTR_Surfs() {
  const auto& surfs = modelState().CTR_Contours_Model.SurfIDs;
  // The result is -1 without contour surfaces, 0 after a full pass, and otherwise the number,
  // counted from 1, of the record that stopped it.
  if (surfs.empty()) return -1;
  auto known = [&](std::int32_t id) { return std::find(surfs.begin(), surfs.end(), id) != surfs.end(); };
  for (int i = 1; i <= modelState().DIM_File_Set.count; ++i) {
    const auto& d = modelState().DIM_File_Set.at(i);
    if (d.DTYPE == DIM_RUNOUT2) continue;
    // Comes before the METRIX test, so a dimension without a position is checked for unknown
    // surfaces as well. Limits already widened by earlier records stay as they are.
    if (!known(d.NR) || !known(d.KR)) return i;
    if (!isSetReal(d.METRIX)) continue;
    float minX = 65535.0f, minY = 65535.0f, maxX = -65535.0f, maxY = -65535.0f;
    double angle = 0;
    bool found = true;
    for (std::int32_t id : {d.NR, d.KR}) {
      TSegment s;
      if (!Get_First_CTR_Segment_Via_SurfID(id, s)) {
        found = false;
        break;
      }
      minX = std::min({minX, s.x1, s.x2});
      minY = std::min({minY, s.y1, s.y2});
      maxX = std::max({maxX, s.x1, s.x2});
      maxY = std::max({maxY, s.y1, s.y2});
      // The second turn overwrites the first, so the angle used below is that of the KR surface.
      angle = std::atan2(static_cast<double>(s.y2) - s.y1, static_cast<double>(s.x2) - s.x1);
    }
    if (!found) continue;
    // The absolute cosine and sine leave the sign to METRIX alone. With a horizontal KR line, a
    // smallest x of 10 and a METRIX of -4, dx is -4, and the left limit moves to 6 while y stays.
    const float dx = static_cast<float>(std::fabs(std::cos(angle)) * d.METRIX);
    const float dy = static_cast<float>(std::fabs(std::sin(angle)) * d.METRIX);
    const float px = minX + dx, py = minY + dy;
    // Both cases measure from the lower left corner of the two segments, so a positive METRIX
    // widens the box only when it reaches past the opposite side.
    if (d.METRIX > 0) {
      maxX = std::max(maxX, px);
      maxY = std::max(maxY, py);
    } else {
      minX = std::min(minX, px);
      minY = std::min(minY, py);
    }
    modelState().DIM_File_Set.minX = std::min(modelState().DIM_File_Set.minX, minX);
    modelState().DIM_File_Set.minY = std::min(modelState().DIM_File_Set.minY, minY);
    modelState().DIM_File_Set.maxX = std::max(modelState().DIM_File_Set.maxX, maxX);
    modelState().DIM_File_Set.maxY = std::max(modelState().DIM_File_Set.maxY, maxY);
  }
  return 0;
}

void Get_CTR_and_DIMs_BoundRect(float& minX, float& minY, float& maxX, float& maxY) {
  const auto& c = modelState().CTR_Contours_Model;
  // Dimension limits that were never widened still hold their inverted start values and lose to
  // ordinary contour limits here, so the result is then the contour's own box.
  minX = std::min(modelState().DIM_File_Set.minX, c.MinX);
  minY = std::min(modelState().DIM_File_Set.minY, c.MinY);
  maxX = std::max(modelState().DIM_File_Set.maxX, c.MaxX);
  maxY = std::max(modelState().DIM_File_Set.maxY, c.MaxY);
}

int Get_CTRLine_Index_Via_SurfID_and_OperID(std::int32_t surfID, std::int32_t operID) {
  const auto& lines = modelState().CTR_Contours_Model.Lines;
  // The result counts from 1, the form nth expects; at takes positions from 0. Both the operation
  // and the surface must match.
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (lines[i].sOper == operID && lines[i].sID == surfID) return static_cast<int>(i + 1);
  return NOT_SET_INT;
}

TSegment Get_OperSurfLine_Via_SurfID_and_OperID(std::int32_t surfID, std::int32_t operID) {
  const int i = Get_CTRLine_Index_Via_SurfID_and_OperID(surfID, operID);
  if (i == NOT_SET_INT) return TSegment{};
  const auto& l = nth(modelState().CTR_Contours_Model.Lines, i);
  return TSegment{l.x1, l.y1, l.x2, l.y2};
}

// ---- surface look-ups -----------------------------------------------------

int Get_SurfIndex_Via_SurfID(std::int32_t surfID) {
  // The grid's arrays run in parallel, so the position found here serves for ids, directions,
  // types and coordinates alike. Count limits the search, and the first match wins.
  const auto& m = modelState().DETAIL_SURF_GRID_Model;
  for (int i = 0; i < m.Count; ++i)
    if (at(m.SurfIDs, i) == surfID) return i + 1;
  return NOT_SET_INT;
}

int Get_SurfDir_Via_SurfID(std::int32_t surfID) {
  const int p = Get_SurfIndex_Via_SurfID(surfID);
  return p == NOT_SET_INT ? NOT_SET_INT : nth(modelState().DETAIL_SURF_GRID_Model.SurfDirs, p);
}

TSegment Get_SurfLine_Via_SurfID(std::int32_t surfID) {
  const int p = Get_SurfIndex_Via_SurfID(surfID);
  if (p == NOT_SET_INT) return TSegment{};
  const auto& m = modelState().DETAIL_SURF_GRID_Model;
  return TSegment{nth(m.X1, p), nth(m.Y1, p), nth(m.X2, p), nth(m.Y2, p)};
}

int Set_SurfLine_Via_SurfID(std::int32_t surfID, const TSegment& seg) {
  const int p = Get_SurfIndex_Via_SurfID(surfID);
  // An unknown surface is not added to the grid; the caller learns of it only through NOT_SET_INT.
  if (p == NOT_SET_INT) return NOT_SET_INT;
  auto& m = modelState().DETAIL_SURF_GRID_Model;
  nth(m.X1, p) = seg.x1;
  nth(m.Y1, p) = seg.y1;
  nth(m.X2, p) = seg.x2;
  nth(m.Y2, p) = seg.y2;
  return p;
}

std::vector<std::string> Make_CTR_SurfLines_via_DETAIL_SURF_GRID_Model() {
  std::vector<std::string> lines;
  const auto& m = modelState().DETAIL_SURF_GRID_Model;
  for (int i = 0; i < m.Count; ++i) {
    TCTRline l;
    Make_CTRline(l, at(m.SurfIDs, i), at(m.SurfDirs, i), NOT_SET_INT, at(m.SurfTypes, i), 1, at(m.X1, i), at(m.Y1, i),
                 at(m.X2, i), at(m.Y2, i));
    lines.push_back(make_CTR_LTR_ETR_SurfLine(l));
  }
  return lines;
}

void Set_Dims_DIR_Via_Surfs(TDimensionAndBienItemsSetArr& dims) {
  for (auto& d : dims) {
    const int d1 = Get_SurfDir_Via_SurfID(d.NR);
    const int d2 = Get_SurfDir_Via_SurfID(d.KR);
    const std::string tail =
        std::to_string(d.NR) + ":" + std::to_string(d1) + "   " + std::to_string(d.KR) + ":" + std::to_string(d2);
    // DIR changes only when both surfaces are known and agree: 3:1 and 7:1 give 1, while 3:1 and
    // 7:2 bring a message and leave the old value. Each dimension is reported on its own and the
    // loop goes on.
    if (d1 == NOT_SET_INT || d2 == NOT_SET_INT) {
      os::ShowMessage_and_LOG("ERR1 dim DIRs:" + tail);
    } else if (d1 != d2) {
      os::ShowMessage_and_LOG("ERR0 dim DIRs:" + tail);
    } else {
      d.DIR = d1;
    }
  }
}

}  // namespace vz::model

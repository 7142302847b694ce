/*
 * Writes a solved chain as two sketch files, surfaces as vertical strokes and links as dimension
 * records, and reads the surfaces and dimensions of one operation back from files of these kinds.
 * Write_DimsChain_CTR_and_DIM_Files sets the step and two level counters in the shared sketch
 * state, and Write_DimsChain_DIM_Line moves a counter with each call, so the order of calls
 * decides the height of each dimension. The two loaders instead fill the caller's lists, which
 * come back empty when the file is missing.
 */
#include "workbench/dimchain/chain_sketch.h"

#include "workbench/dimchain/dimchain_state.h"
#include "workbench/dimchain/int_index.h"
#include "workbench/model/contour_files.h"
#include "workbench/model/record_file_lines.h"
#include "workbench/model/markers.h"
#include "workbench/model/number_text.h"
#include "workbench/model/service_files.h"
#include "workbench/os/log.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace vz::dimchain {

namespace {

// The y at which every surface stroke starts; strokes differ in x only.
constexpr float kStrokeY = 50.0f;
// Keys whose values are written in quotes. The key alone decides this, even when the value is a
// number, as with NOM.
constexpr std::string_view kQuotedKeys[] = {"DNAME",   "BO", "CAD-ID", "NOM",  "HO",
                                            "DWGNAME", "IT", "ZMIN",   "RARZ", "TAG"};

// Returned by reference so that the writer can set it; DimsChain_Sketch_Step reads the same value.
std::int32_t& sketchStep() { return dimchainState().sketch.step; }

bool isQuotedKey(std::string_view key) {
  for (const auto k : kQuotedKeys)
    if (k == key) return true;
  return false;
}

std::string fixed3(float v) { return model::GetFloatStr(v, 3); }

// The exact reverse of asSurfLine. Note the pairs with differing names: defined with sAttr, field6
// with sOwner, lineNo with sExtAxe. A change to one function needs the same change in the other.
model::TCTRline asCtrLine(const T_SURFline& s) {
  model::TCTRline l;
  l.sID = s.surf;
  l.coordDir = s.dir;
  l.sContour = s.contour;
  l.sType = s.type;
  l.sAttr = s.defined;
  l.sOwner = s.field6;
  l.sExtAxe = s.lineNo;
  l.x1 = s.X1;
  l.y1 = s.Y1;
  l.x2 = s.X2;
  l.y2 = s.Y2;
  return l;
}

// Carries over just the fields that a surface line has; anything else in the contour line is
// dropped.
T_SURFline asSurfLine(const model::TCTRline& l) {
  T_SURFline s;
  s.surf = l.sID;
  s.dir = l.coordDir;
  s.contour = l.sContour;
  s.type = l.sType;
  s.defined = l.sAttr;
  s.field6 = l.sOwner;
  s.lineNo = l.sExtAxe;
  s.X1 = l.x1;
  s.Y1 = l.y1;
  s.X2 = l.x2;
  s.Y2 = l.y2;
  return s;
}

// Quotes are stripped first, so a number reads the same with or without them. An empty value gives
// def without being parsed.
std::int32_t intField(const std::string& line, std::string_view key, std::int32_t def) {
  const std::string v = model::ClearStartEndQuotes(model::fld(line, key));
  return v.empty() ? def : model::GetIntFromStr(v, def);
}

std::string textField(const std::string& line, std::string_view key) {
  return model::ClearStartEndQuotes(model::fld(line, key));
}

// Seven significant digits without trailing zeros: 12.5 gives "12.5" and 100 gives "100". Even
// with sign and exponent that fits the buffer easily.
std::string shortestFloat(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(v));
  return buf;
}

}  // namespace

std::int32_t DimsChain_Sketch_Step() { return sketchStep(); }

void Init_SURFline(T_SURFline& line) { line = T_SURFline{}; }

void Make_SURFline(T_SURFline& line, std::int32_t surf, std::int32_t dir, std::int32_t contour, std::int32_t type,
                   std::int32_t defined, float x1, float y1, float x2, float y2) {
  // A surface line is the first fields of a contour-file line: the model builds it.
  model::TCTRline l;
  model::Make_CTRline(l, surf, dir, contour, type, defined, x1, y1, x2, y2);
  line = asSurfLine(l);
}

// Key and value are each cut to FLDS_MaxChars characters, so a longer text is shortened here
// without a message.
TFLDS Make_FLDS(std::string_view key, std::string_view value) {
  return {model::cutToChars(key, model::FLDS_MaxChars), model::cutToChars(value, model::FLDS_MaxChars)};
}

// NR with 10 and DNAME with A1 give (("NR" . 10 )("DNAME" . "A1" )). No pairs give "()".
std::string MakeFLDstringLine(const std::vector<TFLDS>& pairs) {
  std::string s = "(";
  for (const auto& p : pairs) {
    std::string value = p.Value;
    std::erase(value, '"');  // no value may close its quotes and start a pair of its own
    const std::string q = isQuotedKey(p.Key) ? "\"" : "";
    s += "(\"" + p.Key + "\" . " + q + value + q + " )";
  }
  return s + ")";
}

// Pairs by position and stops at the shorter list: three keys with two values make two pairs.
std::string MakeFLDstringLine(const std::vector<std::string>& keys, const std::vector<std::string>& values) {
  std::vector<TFLDS> pairs;
  for (std::size_t i = 0; i < keys.size() && i < values.size(); ++i) pairs.push_back(Make_FLDS(keys[i], values[i]));
  return vz::dimchain::MakeFLDstringLine(pairs);
}

void Write_CTR_operHeader_Line(std::ostream& f, float maxX, float maxY, std::int32_t oper, std::int32_t count) {
  f << model::make_CTR_LTR_ETR_file_operHeader(maxX, maxY, oper, count) << "\n";
}

void Write_CTR_SurfLine(std::ostream& f, const T_SURFline& line) {
  f << model::make_CTR_LTR_ETR_SurfLine(asCtrLine(line)) << "\n";
}

namespace {

detail::SketchState& levels() { return dimchainState().sketch; }

}  // namespace

#pragma GCC diagnostic push
// GCC 12 warns falsely of overlapping copies in std::string insert and replace once they are inlined.
#pragma GCC diagnostic ignored "-Wrestrict"
void Write_DimsChain_DIM_Line(std::ostream& f, std::int32_t dir, const T_DimensionChain& link, bool closing) {
  // Relies on the step and both counters having been set by Write_DimsChain_CTR_and_DIM_Files.
  const auto step = static_cast<float>(sketchStep());
  float level = 0;
  // The counter moves before it is used, so links of one sign get different levels. With step 50
  // the counters start at -50 and 50; the first negative link lands at -100 and the next at -150,
  // while positive links take 100, then 150.
  if (link.coef < 0) level = (levels().dec -= step);
  else level = (levels().inc += step);
  // The direction goes into the written nominal: coef -1 with 20 is written as a negative 20. For
  // the closing link the blanks are trimmed so that the "@" directly touches the number.
  const std::string nom = fixed3(static_cast<float>(link.coef) * link.nom);
  f << vz::dimchain::MakeFLDstringLine(
           {Make_FLDS("NOP", std::to_string(model::DRAWING_OPER)), Make_FLDS("NR", std::to_string(link.NR)),
            Make_FLDS("KR", std::to_string(link.KR)), Make_FLDS("DNAME", link.name),
            Make_FLDS("DTYPE", std::to_string(link.DTYPE)), Make_FLDS("DIR", std::to_string(dir)),
            Make_FLDS("NOM", closing ? "@" + model::trimBlanks(nom) : nom), Make_FLDS("BO", fixed3(link.ES)),
            Make_FLDS("HO", fixed3(link.EI)), Make_FLDS("ZNAK", std::to_string(link.coef)),
            Make_FLDS("METRIX", fixed3(level)), Make_FLDS("TAG", link.name)})
    << "\n";
}
#pragma GCC diagnostic pop

std::int32_t Write_DimsChain_CTR_and_DIM_Files(const std::string& ctrFile, const std::string& dimFile) {
  const auto& m = dimchainState().DimsChain_Model;
  const auto n = static_cast<std::int32_t>(m.pathCoords.size());
  // About a twentieth of the drawing's width: a range of 1000 gives 50. It has to be set first,
  // because the stroke length, the header and the dimension levels all depend on it.
  sketchStep() = static_cast<std::int32_t>(std::nearbyint(m.drawRange / 20.0f));
  const auto step = static_cast<float>(sketchStep());

  std::ostringstream ctr;
  // The count in the header must match the lines that follow, since a reader takes exactly that
  // many. It does as long as pathCoords was made from minPath. Four surfaces with step 50 give a
  // height of 200.
  Write_CTR_operHeader_Line(ctr, m.drawRange, static_cast<float>(n) * step, model::DRAWING_OPER, n);
  std::int32_t dir = DC_NOT_SET_INT;
  for (std::size_t i = 0; i < m.minPath.size() && i < m.pathCoords.size(); ++i) {
    // A surface not found in surfs still gets its stroke, with its number and default fields,
    // which keeps the line count equal to the header.
    const std::int32_t k = Get_DimsChain_SurfIndex(m.minPath[i]);
    T_SURFline s;
    if (k != DC_NOT_SET_INT) s = item(m.surfs, k);
    else s.surf = m.minPath[i];
    T_SURFline line;
    Make_SURFline(line, s.surf, s.dir, s.contour, s.type, s.defined, m.pathCoords[i], kStrokeY, m.pathCoords[i],
                  kStrokeY + step * 0.5f);
    Write_CTR_SurfLine(ctr, line);
    // The direction of the last surface is what every dimension line below receives.
    dir = s.dir;
  }
  // The text is built in memory and written in one go. A failure here returns before the dimension
  // file is touched.
  if (!model::writeContourFileWhole(ctrFile, ctr.str())) return errWriteSURFfile;

  std::ostringstream dim;
  // Starting levels one step either side of zero; each line moves on from them before it is
  // written.
  levels().dec = -step;
  levels().inc = step;
  for (const auto& link : m.chain) Write_DimsChain_DIM_Line(dim, dir, link, false);
  // Puts the closing link one step below the lowest negative link, whatever its sign. With step 50
  // and dec at -150, inc becomes -250 and a positive closing link rises to -200; a negative one
  // lowers dec to -200 as well.
  levels().inc = levels().dec - 2 * step;
  Write_DimsChain_DIM_Line(dim, dir, m.zam, true);
  // By now the new surface file is already in place, so after this error the two files may belong
  // to different runs.
  if (!model::writeContourFileWhole(dimFile, dim.str())) return errWriteDIMfile;
  return DC_OK;
}

// Reads the first block of the operation and ignores later ones. lines keeps each stroke, while
// surfIDs holds each surface once, in order of first appearance.
void Load_Oper_SURFlines_From_CTR_File(const std::string& file, std::int32_t oper, T_arrSURFlines& lines,
                                       TIntArr& surfIDs, model::TCTRheader* header) {
  lines.clear();
  surfIDs.clear();
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return;
  try {
    model::CtrFileReader f(file);
    if (!f.isOpen()) return;
    model::TCTRheader h;
    while (f.readHeader(h)) {
      if (h.operationID != oper) {
        // The block's lines must be passed over, or the next readHeader would take a surface line
        // for a header.
        f.skipLines(h.segSize);
        continue;
      }
      // Filled before the lines are read, so after a read error the header can be set although
      // both lists are empty. It stays untouched when the operation is not found.
      if (header) *header = h;
      for (std::int32_t i = 0; i < h.segSize; ++i) {
        model::TCTRline l;
        f.readSurfLine(l);
        const T_SURFline s = asSurfLine(l);
        lines.push_back(s);
        if (std::find(surfIDs.begin(), surfIDs.end(), s.surf) == surfIDs.end()) surfIDs.push_back(s.surf);
      }
      return;
    }
  } catch (const model::ContourReadError& e) {
    // Lines read before the error are discarded, so the caller does not get half a block.
    lines.clear();
    surfIDs.clear();
    os::logLine(std::string("{ERR}") + e.what());
  }
}

void Load_Oper_Dims_From_DIM_File(const std::string& file, std::int32_t oper, T_arrDimensionItemSet& dims) {
  dims.clear();
  std::ifstream in;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec) || !model::Reset_ServiceFile(in, file)) return;
  // Decided once for the whole file; each line is then converted accordingly before its fields are
  // looked up.
  const bool kernelFile = model::Is_Kernel_Record_File(file);
  std::string line;
  while (std::getline(in, line)) {
    // The first blank line ends the records, and whatever follows it is not read.
    if (model::trimBlanks(line).empty()) break;
    line = model::Dim_Record_Line_Text(kernelFile, line);
    if (intField(line, "NOP", DC_NOT_SET_INT) != oper) continue;
    T_DimensionItemSet d;
    d.NOP = oper;
    d.DNAME = textField(line, "DNAME");
    d.NOM = textField(line, "NOM");
    d.DTYPE = intField(line, "DTYPE", DC_NOT_SET_INT);
    d.NR = intField(line, "NR", DC_NOT_SET_INT);
    d.KR = intField(line, "KR", DC_NOT_SET_INT);
    d.DIR = intField(line, "DIR", DC_NOT_SET_INT);
    // Defaults to 0 where the other integers default to DC_NOT_SET_INT: ZNAK is used as a factor,
    // and 0 adds nothing to a coordinate.
    d.ZNAK = intField(line, "ZNAK", 0);
    d.BO = textField(line, "BO");
    d.HO = textField(line, "HO");
    // A deviation marked with an asterisk counts as not given. This must precede the
    // PrefixedTolerance test, or such a dimension would be taken as fixed.
    if (d.BO.find('*') != std::string::npos) d.BO.clear();
    if (d.HO.find('*') != std::string::npos) d.HO.clear();
    d.IT = textField(line, "IT");
    d.METRIX = static_cast<float>(model::GetFloatFromStr(textField(line, "METRIX"), DC_NOT_SET_REAL));
    d.TAG = textField(line, "TAG");
    d.DWGNAME = textField(line, "DWGNAME");
    // One remaining deviation is enough, and its value does not matter: BO "0" with an empty HO
    // still makes the dimension fixed and its link an F.
    d.PrefixedTolerance = !d.BO.empty() || !d.HO.empty();
    dims.push_back(d);
  }
}

// Text fields are passed on without converting them to numbers, so a nominal keeps its spelling,
// apart from the length cut and the removal of quote marks. METRIX is stored as a float and is the
// one value formatted with shortestFloat.
std::string MakeFLDstringTKRLine_from_ONE_DIMS(const T_DimensionItemSet& d) {
  return vz::dimchain::MakeFLDstringLine(
      {Make_FLDS("NOP", std::to_string(d.NOP)), Make_FLDS("DNAME", d.DNAME),
       Make_FLDS("DTYPE", std::to_string(d.DTYPE)), Make_FLDS("NR", std::to_string(d.NR)),
       Make_FLDS("KR", std::to_string(d.KR)), Make_FLDS("DIR", std::to_string(d.DIR)), Make_FLDS("NOM", d.NOM),
       Make_FLDS("ZNAK", std::to_string(d.ZNAK)), Make_FLDS("BO", d.BO), Make_FLDS("HO", d.HO), Make_FLDS("IT", d.IT),
       Make_FLDS("METRIX", shortestFloat(d.METRIX)), Make_FLDS("DWGNAME", d.DWGNAME), Make_FLDS("CAD-ID", d.CAD_ID),
       Make_FLDS("IDTTRRAW", "???IDTTRRAW")});
}

}  // namespace vz::dimchain

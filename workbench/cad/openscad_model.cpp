/*
 * Builds OpenSCAD source text, line by line, in the lists of the CAD state. For each contour the
 * offsets come first, then Begin, the points and End; after the last contour of a block,
 * Add_OpenSCAD_Contours_Difference combines the modules into one solid. Along the way the state
 * keeps each contour's sign, point range and bounding box, which the later steps read. The builder
 * class at the end passes the contour reader's calls on to the free functions.
 */
#include "workbench/cad/openscad_model.h"

#include "workbench/cad/cad_state.h"
#include "workbench/model/body_contours.h"
#include "workbench/model/int_index.h"
#include "workbench/model/markers.h"
#include "workbench/model/model_state.h"
#include "workbench/model/number_text.h"
#include "workbench/model/part_records.h"
#include "workbench/os/dialog_service.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace vz::cad {

namespace {

constexpr std::string_view kMachining = "MACHINING";
constexpr std::string_view kUnexpected = "Неожиданная ошибка OpenSCAD";
constexpr std::string_view kPatternNote = "//@Начальный угол и Количество экземпляров.";

// Lists and contours are numbered from 1. The writing functions test the number first, because the
// accessors below index with it directly.
bool validList(int n) { return n >= 1 && n <= OpenSCAD_ListCount; }
bool validContour(int k) { return k >= 1 && k <= OpenSCAD_ContourCount; }
std::vector<std::string>& list(int n) { return model::nth(cadState().OpenSCAD_Model_Lists, n); }
std::string_view colour(int k) { return model::nth(OpenSCAD_Contour_Colors, k); }
/// The sign of contour k in list n (both counted from 1).
std::int32_t& contourSign(int n, int k) { return model::nth(model::nth(cadState().OpenSCAD_Contour_Signs, n), k); }
OpenSCADContourPlace& place(int n, int k) { return model::nth(model::nth(cadState().OpenSCAD_Contour_Places, n), k); }
// The contour whose points are being added to list n, 0 when none is open.
std::int32_t& openContour(int n) { return model::nth(cadState().OpenSCAD_Open_Contour, n); }

// The first point sets the box by itself; growing it from the zeros of a fresh place would pull
// the origin into it.
void widen(OpenSCADContourPlace& p, float u, float v) {
  if (!p.hasPoints) {
    p.uMin = p.uMax = u;
    p.vMin = p.vMax = v;
    p.hasPoints = true;
    return;
  }
  p.uMin = std::min(p.uMin, u);
  p.uMax = std::max(p.uMax, u);
  p.vMin = std::min(p.vMin, v);
  p.vMax = std::max(p.vMax, v);
}

/// The length two intervals have in common (0 or less when they at most touch).
float common(float lo1, float hi1, float lo2, float hi2) { return std::min(hi1, hi2) - std::max(lo1, lo2); }

/// True when sub-contour k of list n is a body beside the main one: both are
/// spun about the part's axis (the direction flag set, the axis along X, the
/// same radial offset), and the two polygons' boxes, the sub-contour's
/// moved along the axis by its offset, share no area. Such a contour is a
/// sleeve or a ring of the part, which a difference would throw away;
/// anything that reaches into the main body is cut out of it.
bool bodyOfItsOwn(int n, int k) {
  // Bodies that touch within this tolerance count as sharing no area.
  constexpr float eps = 1e-3f;
  // A negative sign stands for the direction flag, and 0 for a contour that was never begun, so
  // both contours must be negative here.
  if (!model::modelState().MainAxe_Horizontal || contourSign(n, 1) >= 0 || contourSign(n, k) >= 0) return false;
  const OpenSCADContourPlace& main = place(n, 1);
  const OpenSCADContourPlace& sub = place(n, k);
  // Without points there is no box to compare, and the contour is then cut out like any other.
  if (!main.hasPoints || !sub.hasPoints || std::fabs(main.dY - sub.dY) > eps) return false;
  // One free direction is enough. A main body with v 0..50 at dX 0 and a ring with v 0..20 at dX
  // 50 give 50 - 50 = 0 along the axis, so the ring is a body of its own. A sleeve with u 25..30
  // round a body with u 0..20 gives -5 and is one too.
  return common(main.uMin, main.uMax, sub.uMin, sub.uMax) <= eps ||
         common(main.vMin + main.dX, main.vMax + main.dX, sub.vMin + sub.dX, sub.vMax + sub.dX) <= eps;
}

// At least seven characters, padded with blanks on the left: 12.5 gives " 12.500".
std::string fixed73(float v) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%7.3f", static_cast<double>(v));
  return buf;
}

std::string offsetText(float v) { return model::FloatToStrVOR(v, "#.##"); }

bool startsWith(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }

// The integer right after "MACHINING" (blanks skipped), 0 when none.
std::int32_t machinedType(const std::string& line) {
  // The caller has already found the mark in the line, so the position is not tested here.
  const std::size_t at = line.find(kMachining);
  std::string rest = model::trimBlanks(line.substr(at + kMachining.size()));
  std::size_t end = 0;
  while (end < rest.size() && (std::isdigit(static_cast<unsigned char>(rest[end])) || (end == 0 && rest[0] == '-')))
    ++end;
  return model::GetIntFromStr(rest.substr(0, end), 0);
}

// How the band of one surface type is made from its two points.
struct BandRule {
  // Compared with the number that Add_OpenSCAD_Contour_Point wrote behind "MACHINING".
  std::int32_t type;
  bool onFirst;       // the shift goes to the first coordinate
  const char* shift;  // appended to that coordinate
  int extra;          // -1 the next point before, +1 after, 0 none
};
// In a polygon for rotate_extrude the first coordinate is the radius and the second runs along the
// axis. A shaft therefore grows outwards and a hole inwards by $Z, while faces shift along the
// axis.
constexpr BandRule kBandRules[] = {
    {0, false, "-$Z", 0},                   // no type given
    {model::SURF_LEFT, false, "-$Z", +1},   // left face
    {model::SURF_HOLE, true, "-$Z", -1},    // hole
    {model::SURF_RIGHT, false, "+$Z", +1},  // right face
    {model::SURF_SHAFT, true, "+$Z", +1},   // shaft
};

// Works on the text of a point line, so $Z stays a variable in the model. With the shaft rule "[
// 10.000, 20.000], // 5" becomes "[ 10.000+$Z,  20.000], // Z-view, // 5": the new comma stands
// before the comment, and the old one ends up inside it.
std::string shiftedPoint(const std::string& line, const BandRule& r) {
  const std::size_t comma = line.find(',');
  std::string f1 = line.substr(0, comma);
  std::string f2 = comma == std::string::npos ? std::string() : line.substr(comma + 1);
  if (const auto p = f1.find('['); p != std::string::npos) f1.erase(p, 1);
  const std::size_t close = f2.find(']');
  f2 = close == std::string::npos ? f2 : f2.substr(0, close);
  (r.onFirst ? f1 : f2) += r.shift;
  const std::size_t firstClose = line.find(']');
  const std::string rest = firstClose == std::string::npos ? std::string() : line.substr(firstClose + 1);
  return "[" + f1 + ", " + f2 + "], // Z-view" + rest;
}

}  // namespace

// All per-list state goes together. A sign left over from an earlier file would make the combined
// solid call a module that the new list does not define. The model heading is kept.
void Clear_OpenSCAD_Contour_Lists() {
  for (auto& l : cadState().OpenSCAD_Model_Lists) l.clear();
  for (auto& s : cadState().OpenSCAD_Contour_Signs) s.fill(0);
  for (auto& r : cadState().OpenSCAD_Points_Range) r.fill(0);
  for (auto& p : cadState().OpenSCAD_Contour_Places) p.fill({});
  cadState().OpenSCAD_Open_Contour.fill(0);
}

void Reset_OpenSCAD_Model() { Clear_OpenSCAD_Contour_Lists(); }

void Add_OpenSCAD_Contour_Line(int n, const std::string& text) {
  if (validList(n)) list(n).push_back(text);
}

void Add_OpenSCAD_Contour_Offset_Vars(int n, int k, float x, float y) {
  if (validList(n) && validContour(k)) {
    // This starts the contour's box afresh, so the offsets must be given before the points; called
    // later, it would discard the box.
    place(n, k) = {};
    place(n, k).dX = x;
    place(n, k).dY = y;
  }
  Add_OpenSCAD_Contour_Line(
      n, "dX" + std::to_string(k) + "=" + offsetText(x) + ";" + "dY" + std::to_string(k) + "=" + offsetText(y) + ";");
}

void Begin_OpenSCAD_Solid_Module(int n, int k, std::int32_t oper, bool direction) {
  if (!validList(n) || !validContour(k)) return;
  // The module heading and the start of the polygon are one list entry, although they span two
  // lines of the file.
  Add_OpenSCAD_Contour_Line(n, "module " + getSolidModuleName(k, oper) + "{\ncolor(\"" + std::string(colour(k)) +
                                   "\") rotate_extrude()  polygon(points=[");
  // The sign keeps the direction flag for later, when the combined solid picks the turn of the
  // sub-contour.
  contourSign(n, k) = direction ? -k : k;
  openContour(n) = k;
  // Taken after the heading was added, so it is the index from 0 of the first point: with one
  // offset line and the heading in the list, it is 2.
  model::nth(cadState().OpenSCAD_Points_Range, n)[0] = static_cast<std::int32_t>(list(n).size());
}

void Add_OpenSCAD_Contour_Point(int n, const std::string& comment, std::int32_t surfType, bool machined, bool direction,
                                const std::string& surfText, float x, float y) {
  // The exchange comes before the box is widened, so that box and text agree. The point x 50, y 10
  // under the flag is written as "[ 10.000, 50.000]", with the radius first.
  if (direction) std::swap(x, y);
  if (validList(n) && validContour(openContour(n))) widen(place(n, openContour(n)), x, y);
  std::string line(1, '[');
  line += fixed73(x);
  line += ',';
  line += fixed73(y);
  line += "], // " + comment + " " + (direction ? "reverse" : "");
  // The mark sits in the line's comment, where OpenSCAD ignores it; End_OpenSCAD_Solid_Module
  // reads it back to decide on a band.
  if (machined) line += " " + surfText + " " + std::string(kMachining) + " " + std::to_string(surfType);
  Add_OpenSCAD_Contour_Line(n, line);
}

bool Comment_Last_OpenSCAD_Contour_Line(int n, const std::string& remark) {
  if (!validList(n) || list(n).empty()) return false;
  // The line stays in the list as a comment rather than being removed, so the point indices of the
  // open contour remain valid.
  std::string last = std::move(list(n).back());
  list(n).back() = "//" + last + remark;
  return true;
}

// i counts from 0. The band is made of the two shifted points in list order; a hole has the
// unshifted next point before them, faces and shafts have it after them, and type 0 has none.
std::string _getCoordStringModify(int n, int i, std::int32_t t) {
  const auto& l = list(n);
  const BandRule* rule = nullptr;
  for (const auto& r : kBandRules)
    if (r.type == t) rule = &r;
  if (!rule) {
    os::MessageBox_Caption_and_LOG(kUnexpected, t == model::SURF_AXIS
                                                    ? "ОСЬ не может иметь атрибут BOLD: " + model::at(l, i)
                                                    : "Неверный тип поверхности: " + std::to_string(t));
    return {};
  }
  int next = i + 1;
  // A point turned into a comment is no longer part of the polygon, so the band runs to the point
  // behind it. One such line is passed over.
  if (model::inRange(l, next) && startsWith(model::at(l, next), "//")) ++next;
  if (!model::inRange(l, next)) return {};
  const std::string& here = model::at(l, i);
  const std::string& following = model::at(l, next);
  std::string band = (rule->extra < 0 ? following : std::string()) + "\n" + shiftedPoint(here, *rule) + "\n" +
                     shiftedPoint(following, *rule) + "\n" + (rule->extra > 0 ? following : std::string()) + ",";
  // Where no point goes in front, the text would begin with an empty line.
  if (band.front() == '\n') band.erase(0, 1);
  return band;
}

void End_OpenSCAD_Solid_Module(int n, int k, const std::string& closing) {
  if (!validList(n)) return;
  auto& range = model::nth(cadState().OpenSCAD_Points_Range, n);
  // Set before the closing line is added, so it is the index of the last point. The band lines
  // added below lie beyond it and are not scanned again.
  range[1] = static_cast<std::int32_t>(list(n).size()) - 1;
  Add_OpenSCAD_Contour_Line(n, "]);");
  if (k == 1) {
    for (std::int32_t i = range[0]; i <= range[1] && i >= 0; ++i) {
      // A copy, because adding the band can move the list's strings in memory while the text is
      // still needed for the colour.
      const std::string line = model::trimBlanks(model::at(list(n), i));
      if (startsWith(line, "//") || line.find(kMachining) == std::string::npos) continue;
      const std::string band = _getCoordStringModify(n, i, machinedType(line));
      if (band.empty()) continue;  // an axis or an unknown type: no band for it
      std::string_view c = "RoyalBlue";
      if (line.find("XTO") != std::string::npos) c = "Red";
      // Tested last, so "COAT" wins when a line carries both marks.
      if (line.find("COAT") != std::string::npos) c = "Green";
      Add_OpenSCAD_Contour_Line(n, "\n//MACHINIG VIEW");
      Add_OpenSCAD_Contour_Line(n, "color(\"" + std::string(c) + "\") rotate_extrude()  polygon(points=[");
      Add_OpenSCAD_Contour_Line(n, band);
      Add_OpenSCAD_Contour_Line(n, "]);");
    }
  }
  // The brace comes after the bands, which are thus part of the module and are placed together
  // with the body.
  Add_OpenSCAD_Contour_Line(n, "}" + closing);
  openContour(n) = 0;
}

std::string getSolidModuleName(std::int32_t contour, std::int32_t oper) {
  // The combined solid must be given the same operation as Begin, or it would call names that are
  // not defined. Signs are dropped: contour -2 of operation 15 gives "ModuleSolid_2_15()".
  const std::string op = oper == model::DRAWING_OPER ? std::string("DET") : std::to_string(std::abs(oper));
  return "ModuleSolid_" + std::to_string(std::abs(contour)) + "_" + op + "()";
}

std::string GetAngleAndNumberVars(const std::string& text, int k) {
  // For k = 2 a text ending in "@4 45" gives "startAng2=45; nItems2=4;" and the note. Without a
  // blank the whole part after "@" is the angle and there is one copy.
  const std::size_t at = text.find('@');
  if (at == std::string::npos) return {};
  const std::string pattern = text.substr(at + 1);
  const std::size_t blank = pattern.find(' ');
  const std::string countText = blank == std::string::npos ? std::string() : pattern.substr(0, blank);
  const std::string angle = blank == std::string::npos ? pattern : pattern.substr(blank + 1);
  const auto count = model::parseInt32(countText);
  const std::int32_t copies = count ? std::abs(*count) : 1;
  return "startAng" + std::to_string(k) + "=" + angle + "; " + "nItems" + std::to_string(k) + "=" +
         std::to_string(copies) + ";" + std::string(kPatternNote);
}

void Add_OpenSCAD_Contours_Difference(int n, std::int32_t oper, const std::vector<std::string>* seqTexts) {
  if (!validList(n)) return;
  std::array<bool, OpenSCAD_ContourCount + 2> patterned{};  // the numbers that got pattern variables
  if (seqTexts) {
    int j = 0;
    // Entry 0 belongs to the main contour. Texts starting with "*" take no number, while an empty
    // text does: in {main, "*a", "b@4 0"} the last one is the first counted and gets the variables
    // of contour 2.
    for (std::size_t i = 1; i < seqTexts->size(); ++i) {
      const std::string& t = (*seqTexts)[i];
      if (!t.empty() && t[0] == '*') continue;
      ++j;
      const std::string vars = GetAngleAndNumberVars(t, j + 1);
      if (!vars.empty() && j + 1 < static_cast<int>(patterned.size()))
        patterned[static_cast<std::size_t>(j + 1)] = true;
      Add_OpenSCAD_Contour_Line(n, vars);
    }
  }
  // rotate_extrude spins about Z. These turns bring Z onto X for a horizontal axis and onto Y
  // otherwise, and the copies of a pattern turn about that same axis.
  const bool along = model::modelState().MainAxe_Horizontal;
  const std::string body = along ? "(a=[ 0,90,0])" : "(a=[90, 0,180])";
  const std::string copy = along ? "(a=[ang,0,0]) " : "(a=[0,ang,0]) ";
  // One sub-contour placed: as a circular pattern when its variables are
  // set, else once where it stands.
  auto placed = [&](std::int32_t s) {
    const int k = std::abs(s);
    const std::string K = std::to_string(k);
    // A contour with the direction flag is spun about X, any other about Y.
    const std::string turn = s < 0 ? "[0,90,0]" : "[-90,0,0]";
    const std::string at =
        "translate([dX" + K + ",dY" + K + ",0])rotate(a=" + turn + ")\n   " + getSolidModuleName(s, oper) + ";";
    if (!patterned[static_cast<std::size_t>(k)]) return " " + at;
    // OpenSCAD includes the end of the range: 4 copies from 45 give 45, 135, 225, 315 and 405, the
    // last one coinciding with the first.
    return " for(ang=[startAng" + K + ":" + "360/" + "nItems" + K + ":360+" + "startAng" + K + "])\n " + "rotate" +
           copy + at;
  };
  std::vector<std::string> cut, added;
  for (int k = 2; k <= OpenSCAD_ContourCount; ++k) {
    const std::int32_t s = contourSign(n, k);
    // No module was begun for this number, so there is nothing to place.
    if (s == 0) continue;
    (bodyOfItsOwn(n, std::abs(s)) ? added : cut).push_back(placed(s));
  }
  if (!added.empty()) Add_OpenSCAD_Contour_Line(n, "union(){");
  // The first child of a difference is the body, and the ones after it are cut from it, so the
  // main module must lead. Transparent mode in the export looks for the words "difference" and
  // "translate([dX1,dY1,0])" in this text.
  Add_OpenSCAD_Contour_Line(n,
                            "difference(){\n translate([dX1,dY1,0]) rotate" + body + getSolidModuleName(1, oper) + ";");
  for (const auto& l : cut) Add_OpenSCAD_Contour_Line(n, l);
  if (!added.empty()) {
    // The difference is closed before the added bodies are written, so they join the union uncut.
    Add_OpenSCAD_Contour_Line(n, "}");
    for (const auto& l : added) Add_OpenSCAD_Contour_Line(n, l);
  }
  // Closes the union when there are added bodies, otherwise the difference.
  Add_OpenSCAD_Contour_Line(n, ";}");
}

// The reader gets the address of the builder inside the CAD state, so that state must stay in
// place while contours are read.
void Install_OpenSCAD_Model_Builder() { model::setOpenSCADBuilder(&cadState().OpenSCAD_Builder); }

// The cad:: prefix is needed in these methods: without it the name would find the method itself
// and call it without end.
void TOpenSCADModelBuilder::Clear_OpenSCAD_Contour_Lists() { cad::Clear_OpenSCAD_Contour_Lists(); }
void TOpenSCADModelBuilder::Reset_OpenSCAD_Model() { cad::Reset_OpenSCAD_Model(); }
void TOpenSCADModelBuilder::Add_OpenSCAD_Contour_Line(int n, const std::string& text) {
  cad::Add_OpenSCAD_Contour_Line(n, text);
}
void TOpenSCADModelBuilder::Add_OpenSCAD_Contour_Point(int n, const std::string& comment, std::int32_t surfType,
                                                       bool machined, bool swap, const std::string& mark, float x,
                                                       float y) {
  cad::Add_OpenSCAD_Contour_Point(n, comment, surfType, machined, swap, mark, x, y);
}
bool TOpenSCADModelBuilder::Comment_Last_OpenSCAD_Contour_Line(int n, const std::string& remark) {
  return cad::Comment_Last_OpenSCAD_Contour_Line(n, remark);
}
void TOpenSCADModelBuilder::Add_OpenSCAD_Contour_Offset_Vars(int n, int c, float dX, float dY) {
  cad::Add_OpenSCAD_Contour_Offset_Vars(n, c, dX, dY);
}
void TOpenSCADModelBuilder::Begin_OpenSCAD_Solid_Module(int n, int c, std::int32_t operID, bool swap) {
  cad::Begin_OpenSCAD_Solid_Module(n, c, operID, swap);
}
void TOpenSCADModelBuilder::End_OpenSCAD_Solid_Module(int n, int c, const std::string& text) {
  cad::End_OpenSCAD_Solid_Module(n, c, text);
}
void TOpenSCADModelBuilder::Add_OpenSCAD_Contours_Difference(int n, std::int32_t operID,
                                                             const std::vector<std::string>& seqTexts) {
  // The free function takes a pointer so that a caller can leave the texts out; the reader passes
  // them in each call.
  cad::Add_OpenSCAD_Contours_Difference(n, operID, &seqTexts);
}

}  // namespace vz::cad

/*
 * Takes dimension names and nominals apart and rebuilds them by scanning bytes, stepping over
 * whole UTF-8 characters only where positions are counted. A runout mark anywhere in a nominal
 * outranks its first character when the type is read. Layer codes are a base code shifted by 200
 * or 400, and the routines that strip, fetch or extend a prefix agree on one set of prefix
 * letters. The last routines map a line's angle to a direction number and a surface kind to an
 * offset; nothing here keeps state.
 */
#include "workbench/model/dim_names.h"

#include <cmath>
#include <cstdlib>
#include <numbers>

namespace vz::model {

namespace {

constexpr std::string_view kDiam = "Ø";     // U+00D8
constexpr std::string_view kDiamLow = "ø";  // U+00F8, the same letter in lower case
// Name prefixes are recognised in capitals only, so d25 counts as a name without a prefix; the set
// below also takes small letters, for nominals.
constexpr std::string_view kPrefixSet = "LDRT=CP";
constexpr std::string_view kTtrTypeSet = "LDRT=CPldrcp";
constexpr std::string_view kBienCyr = "Б";

void eraseAll(std::string& s, std::string_view what) {
  // An empty pattern is found at every position and removes nothing, so the loop below would never
  // end.
  if (what.empty()) return;
  for (auto p = s.find(what); p != std::string::npos; p = s.find(what, p)) s.erase(p, what.size());
}

void replaceAll(std::string& s, std::string_view what, std::string_view by) {
  // The search goes on behind the inserted text, so a replacement that contains the pattern is not
  // replaced again.
  for (auto p = s.find(what); p != std::string::npos; p = s.find(what, p + by.size())) s.replace(p, what.size(), by);
}

char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Removes an ASCII character in both letter cases.
std::string removeChar(std::string_view s, char c) {
  std::string out;
  const char lc = lowerAscii(c);
  for (char x : s)
    if (lowerAscii(x) != lc) out.push_back(x);
  return out;
}

// The byte length of the UTF-8 character starting at s[i].
std::size_t charLen(std::string_view s, std::size_t i) {
  // Starts at 1 and adds the continuation bytes, whose top two bits are 10: a digit gives 1, the
  // diameter sign 2. A scan therefore moves on even over malformed text.
  std::size_t n = 1;
  while (i + n < s.size() && (static_cast<unsigned char>(s[i + n]) & 0xC0) == 0x80) ++n;
  return n;
}

bool inPrefixSet(std::string_view s) { return !s.empty() && kPrefixSet.find(s.front()) != std::string_view::npos; }

}  // namespace

bool Is_XTO_or_COAT_DimType(int code) { return (code > 200 && code < 400) || (code > 400 && code < 600); }

int Get_XTO_COAT_BaseDimType(int code) {
  if (code > 200 && code < 400) return code - 200;
  if (code > 400 && code < 600) return code - 400;
  return 0;
}

// Inside the two ranges, base and delta add up to the code: 405 splits into 5 and 400. For 200,
// 400 and all codes outside the ranges both parts are 0.
int Get_XTO_COAT_Delta(int code) {
  if (code > 200 && code < 400) return 200;
  if (code > 400 && code < 600) return 400;
  return 0;
}

bool Is_XTO_COAT_delta(int a, int b) {
  // Widened before subtracting, so that a large negative marker on one side cannot overflow the
  // int range. The order of the two numbers does not matter.
  const long long d = std::llabs(static_cast<long long>(a) - b);
  return d == 200 || d == 400;
}

bool Is_XTO_COAT_BaseType(int code) { return code == DIM_TREATMENT || code == DIM_COATING; }
bool Is_BIEN_DimType(int code) { return code == DIM_RUNOUT || code == DIM_RUNOUT2; }
bool Is_Drawing_Oper(int oper) { return oper == DRAWING_OPER; }

std::string Get_DimNomPrefix_Via_DimType(int dimType) {
  switch (dimType) {
    case DIM_DIAMETER:
      return "D";
    case DIM_RADIUS:
      return "R";
    case DIM_SYMMETRIC:
      return "T";
    case DIM_TREATMENT:
      return "C";
    case DIM_COATING:
      return "P";
    default:
      return "";
  }
}

std::string Get_DimPrefix_Via_DimType(int dimType, bool detail) {
  std::string p = Get_DimNomPrefix_Via_DimType(dimType);
  // Every type without a letter of its own gets the L here, not just the linear one.
  if (p.empty() && !detail) p.assign(1, 'L');  // drawing names carry no linear prefix
  return p;
}

std::string Get_DIAM_RAD_SIMM_T_XTO_COAT_Char_Via_DimType(int dtype) {
  if (dtype == DIM_DIAMETER) return std::string(kDiam);
  return Get_DimNomPrefix_Via_DimType(dtype);
}

bool Is_BIEN_Nom(std::string_view nom) {
  const std::string u = upperLatin(nom);
  return u.find(kBienCyr) != std::string::npos || u.find('B') != std::string::npos;
}

int Get_DimType_Via_Nom(std::string_view nom) {
  // Must come before the look at the first character: a nominal such as D0.05B would otherwise be
  // taken for a diameter.
  if (Is_BIEN_Nom(nom)) return DIM_RUNOUT;
  const std::string t = trimBlanks(nom);
  if (t.empty()) return DIM_LINEAR;
  // The diameter sign takes two bytes, so it is compared as text; the switch below sees a single
  // byte. There t10 gives the symmetric type, and a plain 25 falls to linear.
  if (t.rfind(kDiam, 0) == 0 || t.rfind(kDiamLow, 0) == 0) return DIM_DIAMETER;
  switch (upperLatin(t.substr(0, 1)).front()) {
    case '=':
    case 'T':
      return DIM_SYMMETRIC;
    case 'C':
      return DIM_TREATMENT;
    case 'L':
      return DIM_LINEAR;
    case 'P':
      return DIM_COATING;
    case 'R':
      return DIM_RADIUS;
    case 'D':
      return DIM_DIAMETER;
    default:
      return DIM_LINEAR;
  }
}

std::string Clear_L_Char(std::string_view s) { return removeChar(s, 'L'); }
std::string Clear_D_Char(std::string_view s) { return removeChar(s, 'D'); }
std::string Clear_RAD_Char(std::string_view s) { return removeChar(s, 'R'); }
std::string Clear_SIMM_T_Char(std::string_view s) { return removeChar(s, 'T'); }
std::string Clear_SIMM_Char(std::string_view s) { return removeChar(s, '='); }
std::string Clear_XTO_Char(std::string_view s) { return removeChar(s, 'C'); }
std::string Clear_COAT_Char(std::string_view s) { return removeChar(s, 'P'); }

std::string Clear_DIAM_Char(std::string_view s) {
  std::string out(s);
  eraseAll(out, kDiam);
  eraseAll(out, kDiamLow);
  return out;
}

std::string Replace_D_to_DIAM_char(std::string_view d) {
  std::string out(d);
  replaceAll(out, "D", kDiam);
  replaceAll(out, "d", kDiam);
  return out;
}

std::string Clear_L_DIAM_D_RAD_SIMM_SIMM_T_XTO_COAT_Char(std::string_view s) {
  std::string t = Clear_DIAM_Char(s);
  for (char c : {'L', 'D', 'R', 'T', '=', 'C', 'P'}) t = removeChar(t, c);
  return t;
}

std::string Clear_DimType_TTR_char(std::string_view s) {
  std::string t = trimBlanks(s);
  if (t.empty() || kTtrTypeSet.find(t.front()) == std::string_view::npos) return t;
  // Removes only the letter found at the front, but each occurrence of it in both cases: R5r gives
  // 5, while 25R has no leading letter and was returned unchanged above.
  return removeChar(t, t.front());
}

float Get_TTR_Nom_Abs_Value(std::string_view s) {
  return static_cast<float>(std::fabs(GetFloatFromStr(Clear_DimType_TTR_char(s), 1.0)));
}

std::string DeleteDimTypePrefix(std::string_view sNom) {
  return std::string(inPrefixSet(sNom) ? sNom.substr(1) : sNom);
}

std::string GetDimTypePrefix(std::string_view sNom) {
  // A name without a prefix comes back whole, not as an empty text; MakeDimNameDirDot relies on
  // this to recognise it.
  return std::string(inPrefixSet(sNom) ? sNom.substr(0, 1) : sNom);
}

std::string Delete_L_prefix(std::string_view sPref) {
  return std::string(!sPref.empty() && sPref.front() == 'L' ? sPref.substr(1) : sPref);
}

std::string MakeDimNameDirDot(std::string_view sDim, int dir) {
  const std::string prefix = GetDimTypePrefix(sDim);
  // Equal texts mean that there is no prefix, or nothing but a prefix; both stay as they are.
  // Otherwise L12 with direction 1 becomes L1.12.
  if (prefix == sDim) return std::string(sDim);
  return prefix + std::to_string(dir) + "." + DeleteDimTypePrefix(sDim);
}

std::string GetDimNameNoDirDot(std::string_view sDim, std::string_view sDimNOM) {
  if (sDim == NOT_SET_TEXT) return sDimNOM.empty() ? "*" : std::string(sDimNOM);
  if (sDim.empty()) return "*";
  // The first character, then everything from the fourth character on.
  std::size_t first = charLen(sDim, 0), pos = first;
  // Steps over the direction digit and its dot as whole characters, so L1.12 gives L12 and Ø1.25
  // gives Ø25. The direction must be a single digit; a shorter name ends up as its first
  // character.
  for (int skip = 0; skip < 2 && pos < sDim.size(); ++skip) pos += charLen(sDim, pos);
  return std::string(sDim.substr(0, first)) + std::string(sDim.substr(std::min(pos, sDim.size())));
}

std::string Delete_DimID_From_Nom(std::string_view sNom) {
  const auto p = sNom.rfind('=');
  // An equals sign at the very start is the symmetric mark and separates nothing, so =10 stays
  // whole, while A=10 gives 10.
  if (p == std::string_view::npos || p == 0) return std::string(sNom);
  return std::string(sNom.substr(p + 1));
}

std::string Delete_DimVal_From_Nom(std::string_view sNom) {
  const auto p = sNom.find('=');
  if (p == std::string_view::npos || p == 0) return std::string(sNom);
  return std::string(sNom.substr(0, p));
}

std::string Clear_TKR_Nom(std::string_view sNOM) {
  std::string out;
  for (char c : trimBlanks(sNOM))
    if ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.') out.push_back(c);
  return out;
}

bool Split_TKR_Nom_And_Fit(std::string_view sNom, std::string& sValue, std::string& sFit) {
  sValue = std::string(sNom);
  sFit.clear();
  if (Is_BIEN_Nom(sNom)) {
    sValue = Clear_TKR_Nom(sNom);
    return true;
  }
  // The order of this list decides, not the position in the text. 50h7 splits into 50 and h7,
  // 20js6 into 20 and js6; without a match the whole nominal stays in sValue and the fit is empty.
  for (std::string_view fit : {"js", "JS", "h", "H"}) {
    const auto p = sNom.find(fit);
    if (p != std::string_view::npos) {
      sFit = std::string(sNom.substr(p));
      sValue = std::string(sNom.substr(0, p));
      return true;
    }
  }
  return false;
}

namespace {
// The position plus one is the direction number: 1 is vertical, 2 horizontal. Neighbouring angles
// lie 22.5 degrees apart, so the bands of 5 degrees either way cannot overlap.
constexpr double kDirAngles[8] = {90, 0, 67.5, 45, 22.5, -22.5, -45, -67.5};
constexpr double kDirTolerance = 5;

int findDirection(double angle) {
  for (int i = 0; i < 8; ++i)
    if (kDirAngles[i] - kDirTolerance <= angle && angle <= kDirAngles[i] + kDirTolerance) return i + 1;
  return 0;
}
}  // namespace

int Get_DIR_Via_Vector(TPointF p1, TPointF p2) {
  double angle =
      std::atan2(static_cast<double>(p2.y) - p1.y, static_cast<double>(p2.x) - p1.x) * 180.0 / std::numbers::pi;
  if (int d = findDirection(angle)) return d;
  // Turns the line round and searches again, marking a hit with a minus. From (0,0) to (-10,0) the
  // angle 180 becomes 360, then 0, and the result is -2; a line straight down gives -1.
  angle += 180;
  if (angle > 180) angle -= 360;
  if (int d = findDirection(angle)) return -d;
  return NOT_FOUND;
}

float Get_DimOffset_Via_SurfType(int sType, int n) {
  switch (sType) {
    case SURF_HOLE:
    case SURF_RIGHT:
      // The sign picks the side and n moves the dimension out by whole units: n = 2 gives -2.5
      // here and 3.2 in the default case.
      return -0.5f - static_cast<float>(n);
    // Left faces and shafts, and every other kind (axis, joint, plain
    // surface): the dimension goes on the outer side.
    default:
      return static_cast<float>(n) + 1.2f;
  }
}

}  // namespace vz::model

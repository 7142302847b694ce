/*
 * Prints the runout table and the chain equations of the tolerance calculation. For the table,
 * each dimension's runout becomes a text whose mark shows its source, and a closing line explains
 * the chuck class if any runout came from it. The equations are printed with a note in a fixed
 * column, whose source depends on whether this is the runout pass. Printing the table is not free
 * of side effects: it changes signs in the technology table.
 */
#include "kernel/tolerance/runout_printouts.h"

#include "kernel/frame/array_utils.h"
#include "kernel/frame/format_catalogue.h"
#include "kernel/frame/grade_names.h"
#include "kernel/frame/options.h"
#include "kernel/frame/run_startup.h"
#include "kernel/frame/text_lib.h"
#include "kernel/graphs/chain_tables.h"
#include "kernel/graphs/surface_coords.h"
#include "kernel/input/drawing_tables.h"
#include "kernel/input/technology_tables.h"
#include "kernel/tolerance/chain_equation_tables.h"
#include "kernel/tolerance/chain_texts.h"
#include "kernel/tolerance/position_tables.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace vz::kernel::tolerance {

namespace {

constexpr std::size_t kMarkedWidth = 12;
constexpr std::size_t kTitleWidth = 60;
constexpr std::size_t kEquationColumn = 60;
constexpr float kRunoutGivenMark = 555.0f;   ///< HOZ from here on: the runout value is given in BOZ
constexpr float kRunoutCopiedMark = 556.0f;  ///< HOZ of a runout copied from the dimension before
constexpr float kVisibleRunout = 1e-4f;

// The cap keeps the loops within the per-equation tables even when more dimensions were read.
int techCount() { return std::min(input::TTR_DIMS.NTTR, kEquationCapacity); }
bool runoutPass() { return frame::Opt.PRINBIEN == 1; }

void catalogueLine(int group, int number, const frame::FmtValues& values = {}) {
  for (const std::string& l : frame::FOUT_Records(group, number, values)) frame::writeLogLine(frame::trimRight(l));
}

std::string runoutNumber(float x) { return frame::RealToStrFmt("F9.3", x, true, true); }

// The mark is converted to code page 866 before the width is applied, so a Cyrillic letter takes
// one byte and the cell keeps its 12 characters.
std::string withMark(float x, const char* markUtf8) {
  return frame::fitWidth(std::string(frame::trimBoth(runoutNumber(x))) + frame::utf8To866(markUtf8), kMarkedWidth);
}

// The runout text of dimension i; `chuck` counts the runouts the tolerance
// step set from the chuck class.
std::string runoutText(int i, int& chuck) {
  auto& t = input::TTR_DIMS;
  // This test comes first because a later branch would print the negative value as blank. The sign
  // change is stored, so a second call for the same dimension finds a positive value and no longer
  // gives this mark.
  if (t.BOZ(i) < 0.0f && t.NOP(i) == t.NOP(1)) {
    t.BOZ(i) = std::fabs(t.BOZ(i));
    return withMark(t.BOZ(i), " з");
  }
  // The added 0.001 lets a HOZ of exactly 555 pass the strict comparison.
  if (t.BOZ(i) > kVisibleRunout && t.HOZ(i) + 0.001f > kRunoutGivenMark) return withMark(t.BOZ(i), " *");
  if (t.BOZ(i) > kVisibleRunout) return frame::fitWidth(runoutNumber(t.BOZ(i)), kMarkedWidth);
  // A negative runout outside the first operation is left blank.
  if (t.BOZ(i) <= -kVisibleRunout) return std::string(kMarkedWidth, ' ');
  // Only runouts close to zero get here; their value comes from A6. Copied ones are counted too,
  // so either mark brings up the closing line.
  ++chuck;
  return withMark(A6(i), t.HOZ(i) + 0.001f > kRunoutCopiedMark ? " ^" : " #");
}

bool onConeSpec(int surface) { return frame::IsInSet(surface, input::CONE_SPEC.fromOne(), input::ConeSpecCount) > 0; }

// The end surface of the closing link of equation J: an allowance is
// tested with its own surface, a design dimension with its end surface.
int closingEndSurface(int J) {
  bool allowance = false;
  GetTMR(J, allowance);
  // The local index belongs to a different table for each kind of link: the surface coordinates
  // for allowances, the drawing dimensions otherwise.
  const int l = GetTMRLocalIndex(J);
  return allowance ? graphs::ZK(l) : input::TKR_DIMS.KK(l);
}

bool directionHasRingPairs() {
  const int d = input::TableDirection;
  // The range test stands before the access, so NRingDir is read only for directions 1 to 10.
  return d >= 1 && d <= 10 && graphs::IKR.NRingDir(d) != 0;
}

std::string equationsTitle(int IT) {
  std::string title;
  if (runoutPass()) {
    // One equation with a text is enough for the title, and the loop ends there.
    for (int J = 1; J <= IT && title.empty(); ++J)
      if (!frame::isBlank(GetCepEquationText(J))) title = frame::utf8To866("      [Удаленные из уравнений]");
  } else if (graphs::IKR.DET_RING > 0 && frame::Opt.PRINBIEN == 2 && directionHasRingPairs()) {
    title = frame::utf8To866("[Влияние биений на кольцевые размеры]");
  }
  return frame::fitWidth(title, kTitleWidth);
}

// The runout chain of the ring pair that a design closing link measures.
std::string ringPairNote(int J) {
  bool allowance = false;
  GetTMR(J, allowance);
  if (allowance) return {};
  const int d = GetTMRLocalIndex(J);
  const auto& k = input::TKR_DIMS;
  const auto& ikr = graphs::IKR;
  int found = 0;
  // The loop runs on after a match, so the last matching pair is used.
  for (int r = 1; r <= std::min(ikr.DET_RING, graphs::kRunoutPairCapacity); ++r)
    if (ikr.KKK(r) == k.KK(d) && ikr.KKH(r) == k.KH(d)) found = r;
  if (found == 0) return {};
  const std::string chain(frame::trimBoth(GetBienCepText(ikr.KKH(found), ikr.KKK(found))));
  // The first character of the chain is dropped, so "+A+B" becomes " +[A+B]". An empty chain is
  // handled apart because substr(1) would throw on it.
  return " +[" + (chain.empty() ? std::string() : chain.substr(1)) + "]";
}

std::string equationNote(int J) {
  if (runoutPass()) {
    // J can run up to the equation capacity, so it is checked against the capacity of the note
    // table first.
    if (J <= graphs::kTechDimCapacity && !frame::isBlank(graphs::UdBienNote(J)))
      return std::string(frame::trimBoth(graphs::UdBienNote(J)));
    return {};
  }
  if (graphs::IKR.DET_RING > 0 && frame::Opt.PRINBIEN == 2) return ringPairNote(J);
  return {};
}

}  // namespace

void PrintTexBienTable() {
  const auto& t = input::TTR_DIMS;
  catalogueLine(2, 23);
  int chuck = 0;
  for (int i = 1; i <= techCount(); ++i) {
    // Called before the line is put together because it may change BOZ and raises the count that
    // the closing line depends on.
    const std::string text = runoutText(i, chuck);
    catalogueLine(2, 24,
                  {frame::FmtValue::I(t.NOP(i)), frame::FmtValue::I(t.TH(i)), frame::FmtValue::I(t.TK(i)),
                   frame::FmtValue::A(text), frame::FmtValue::A(frame::fitWidth(techDimName(i), 4) + "        "),
                   frame::FmtValue::A(frame::fitWidth(frame::RealToStrFmt("F7.2", t.ZMAX(i), true, false), 12))});
  }
  if (chuck > 0)
    catalogueLine(2, 222,
                  {frame::FmtValue::A(frame::fitWidth(
                       frame::BienClassText(frame::Opt.BIEN_ZAG_CLASS_HKL, frame::Opt.BIEN_ZAG_VALUE), kMarkedWidth)),
                   frame::FmtValue::A(frame::PatronClassLetter(frame::Opt.BIEN_PATRON_CLASS))});
}

void PrintCepEquations() {
  const int IT = techCount();
  catalogueLine(3, runoutPass() ? 6660 : 6661, {frame::FmtValue::A(equationsTitle(IT))});
  for (int J = 1; J <= IT; ++J) {
    if (onConeSpec(closingEndSurface(J))) continue;
    std::string line(frame::trimRight(GetCepEquationText(J)));
    // Padding aligns the notes at column 60. A longer equation is not cut; its note follows
    // directly.
    if (line.size() < kEquationColumn) line.resize(kEquationColumn, ' ');
    line += equationNote(J);
    // Trimming here removes the padding again when there is no note.
    frame::writeLogLine(frame::trimRight(frame::formatLine("(4x,A)", {frame::FmtValue::A(line)})));
  }
}

}  // namespace vz::kernel::tolerance

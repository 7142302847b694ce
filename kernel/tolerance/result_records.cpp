/*
 * Turns one finished ResultRow into its stored results: a fixed-column technology line, a record
 * in Lisp pair notation and a call that saves the dimension. writeResultLineAndRecord joins the
 * computed texts with what the technology reader kept under the same row number, which also
 * indexes the stored line, its mark and the record. The placement step must come before the line
 * is formatted, because it may change the placement text and the designation that the line shows.
 */
#include "kernel/contour/metrix.h"
#include "kernel/contour/part_tables.h"
#include "kernel/contour/saved_dims.h"
#include "kernel/frame/array_utils.h"
#include "kernel/frame/closing_passes.h"
#include "kernel/frame/edit_format.h"
#include "kernel/frame/format_catalogue.h"
#include "kernel/frame/free_format.h"
#include "kernel/frame/options.h"
#include "kernel/frame/run_tables.h"
#include "kernel/frame/text_lib.h"
#include "kernel/input/decoders.h"
#include "kernel/input/dim_types.h"
#include "kernel/input/drawing_tables.h"
#include "kernel/input/surface_kinds.h"
#include "kernel/input/technology_tables.h"
#include "kernel/tolerance/result_rows.h"

#include <cmath>
#include <cstdint>
#include <string>

namespace vz::kernel::tolerance::detail {

namespace {

constexpr std::size_t kNameWidth = 10;
constexpr std::size_t kTextWidth = 13;
constexpr int kComputedMark = 777;
constexpr int kLineDataWidth = 10;

char directionDigit() { return static_cast<char>('0' + frame::CurrentDirection); }

#pragma GCC diagnostic push
// GCC 12 warns falsely of overlapping copies in std::string insert and replace once they are inlined.
#pragma GCC diagnostic ignored "-Wrestrict"
std::string marked(const std::string& designation) {
  // The star takes one of the ten places, so a ten-character name loses its last character. A
  // second call adds a second star.
  return frame::fitWidth("*" + std::string(frame::trimBoth(designation)), kNameWidth);
}
#pragma GCC diagnostic pop

bool onConeSpec(int surface) { return frame::IsInSet(surface, input::CONE_SPEC.fromOne(), input::ConeSpecCount) > 0; }

// What the technology reader kept of the row's line.
input::TtrLine lineData(int r) {
  if (r < 0 || r > input::kTtrLineCapacity) return {};
  return input::TTR_LINE_DATA(r);
}

// The placement of the row on the sketch (commands 0, 4 and 5).
float placement(const ResultRow& row, const input::TtrLine& data, std::string& shownText) {
  float value = contour::GetMETRIXFromText(data.Field12);
  contour::SetTechDimMETRIX(static_cast<std::int16_t>(row.operation), static_cast<std::int16_t>(row.TH),
                            static_cast<std::int16_t>(row.TK), value);
  // A placement given in Field12 is shown as it was written; a blank one shows the number with two
  // decimals, except between the surfaces of a layer pair, where it stays blank.
  if (!input::IsLayerPair(row.TH, row.TK) && frame::isBlank(data.Field12))
    shownText = frame::RealToStrFmt10("F10.2", value);
  return value;
}

// Builds one list of dotted pairs: key opens a pair, close ends it, and quoted sets the width
// after quoting, so the quotes count towards it. Surfaces, operation and designation come as
// arguments because the caller has altered them from what the row holds.
std::string resultRecord(const ResultRow& row, const std::string& name, int NR, int KR, int op, int dtype, int seq,
                         float metrix, int tmar, const std::string& zmin13) {
  std::int16_t base = 0;
  float value = 0.0f;
  contour::GetDimMETRIX(static_cast<std::int16_t>(row.row), base, value);
  frame::FreeLine l;
  auto key = [&](const char* k) { l.text(std::string("(\"") + k + "\" . "); };
  auto close = [&] { l.text(")"); };
  auto quoted = [&](std::string_view s, std::size_t w) { l.text(frame::fitWidth(frame::QuoteStr(s), w)); };
  l.text("(");
  key("NOP"), l.int2(op), close();
  key("DNAME"), quoted(name, 14), close();
  key("DTYPE"), l.int2(dtype), close();
  key("BIENBASE"), l.int2(base), close();
  key("BIENVALUE"), l.text(frame::trimBoth(frame::RealToStrFmt10("F9.3", value))), close();
  key("NR"), l.int2(NR), close();
  key("KR"), l.int2(KR), close();
  key("DIR"), l.int2(frame::CurrentDirection), close();
  key("NOM"), quoted(row.NomText, 15), close();
  key("BO"), quoted(row.BOText, 15), close();
  key("HO"), quoted(row.HOText, 15), close();
  key("IT"), quoted(row.control ? std::string() : row.GradeText, 15), close();
  key("SEQNO"), l.int2(seq), close();
  key("TMAR"), l.int2(tmar), close();
  key("TMAR"), l.int2(tmar), close();
  key("ZMIN"), quoted(zmin13, 15), close();
  key("METRIX"), l.text(frame::RealToStrFmt10("F10.1", metrix)), close();
  key("ABSMETRIX"), l.text(std::to_string(contour::kNotSet)), close();
  key("DIMPREFIXED"), l.int4(1), close();
  key("DWGNAME"), quoted("VORTENA-Z", 12), close();
  key("IDTTRRAW"), l.int2(row.row), close();
  key("CMD"), l.int2(frame::CommandCodeAsRead), close();
  key("MOD"), l.text("PRINTREZ"), close();
  l.text(")");
  return l.line();
}

}  // namespace

// Designation D12 in direction 2 becomes D2.12, while the suffixed form built below is D12.2; a
// blank designation gives ten blanks.
std::string directedDesignation(const std::string& designation) {
  const std::string d(frame::trimRight(designation));
  if (d.empty()) return std::string(kNameWidth, ' ');
  return frame::fitWidth(d.substr(0, 1) + directionDigit() + "." + d.substr(1), kNameWidth);
}

void writeResultLineAndRecord(const ResultRow& row, int fitGrade, int fitFlag) {
  const int r = row.row;
  const input::TtrLine data = lineData(r);
  std::string directed = directedDesignation(row.designation);
  if (row.repeated) directed = marked(directed);
  std::string shownPlacement = frame::fitWidth(data.Field12, kLineDataWidth);
  const std::string suffixed = std::string(frame::trimRight(row.designation)) + "." + directionDigit();
  std::string nomMarked = row.NomText;
  // The sign replaces the first character instead of being inserted, so the text keeps its length:
  // for D12 a nominal text " 45.2" becomes "D45.2". The record is built from the unmarked NomText.
  if (!nomMarked.empty() && (row.designation[0] == 'D' || row.designation[0] == 'T'))
    nomMarked[0] = row.designation[0] == 'D' ? 'D' : '=';
  // fitGrade may still hold a value from before this row, so a row with no grade text must not be
  // given fit letters.
  const std::string fit = frame::isBlank(row.GradeText)
                              ? std::string(kTextWidth, ' ')
                              : frame::fitWidth(input::MakeFitLetters(fitGrade, fitFlag), kTextWidth);
  const std::string zmin13 = frame::fitWidth(frame::trimBoth(row.ZminText6), kTextWidth);
  const std::string zmin11 = frame::fitWidth(frame::trimLeft(row.ZminText6), 11);
  // NR and KR serve the record and the cone test, while the line and the saved data keep the row's
  // own surface numbers.
  const int NR = row.TH - input::Is_surf_XTO_COATING(row.TH);
  const int KR = row.TK - input::Is_surf_XTO_COATING(row.TK);
  // The minus sign marks a control item in the record: operation 30 gives -30. The line adds a K
  // to the operation text instead, and the save call gets the absolute value with a separate flag.
  const int op = row.control ? -row.operation : row.operation;
  const int dtype = input::DimTypeByLetter(row.designation.empty() ? ' ' : row.designation[0]);
  const int tmar = 0;  // the technology reader keeps no processing order per row
  // A row of operation NOPDIR1 gets the not-set value; otherwise sub-number 3 gives 3, and
  // sub-number 0 falls back to tmar, which is 0.
  const int seq = op == input::NOPDIR1 ? contour::kNotSet : (row.subNumber != 0 ? row.subNumber : tmar);
  const bool placed = frame::CommandCodeAsRead == 4 || frame::CommandCode == 0;
  if (placed) {
    const float metrix = placement(row, data, shownPlacement);
    // On a repeated dimension this is the second star, as in **D2.12.
    if (onConeSpec(KR)) directed = marked(directed);
    // The record is left out only when DIM_DATA is not 0 and DIM_MAKE is 0; the placement above is
    // worked out even then, as the line needs its text.
    if (frame::Opt.DIM_DATA == 0 || frame::Opt.DIM_MAKE != 0)
      frame::ResultDimLines(r) = frame::fitWidth(
          resultRecord(row, directed, NR, KR, op, dtype, seq, metrix, tmar, zmin13), frame::kResultDimWidth);
  }
  const std::string opText = row.control
                                 ? frame::fitWidth(std::string(frame::trimRight(row.operationText)) + "K", kNameWidth)
                                 : row.operationText;
  const std::string line =
      frame::formatLine(frame::FOUT(13, 4545),
                        {frame::FmtValue::A(opText), frame::FmtValue::A(frame::fitWidth(data.BaseText, 4)),
                         frame::FmtValue::A(frame::fitWidth(data.ValueText, 10)), frame::FmtValue::I(row.TH),
                         frame::FmtValue::I(row.TK), frame::FmtValue::I(frame::CurrentDirection),
                         frame::FmtValue::A(nomMarked), frame::FmtValue::A(row.BOText), frame::FmtValue::A(row.HOText),
                         frame::FmtValue::A(fit), frame::FmtValue::A(zmin11), frame::FmtValue::A(shownPlacement),
                         frame::FmtValue::A(directed), frame::FmtValue::A(frame::fitWidth(data.DrawingName, 100))});
  frame::ResultTTPLines(r) = frame::fitWidth(line, frame::kResultTTPWidth);
  frame::ResultTTPLineSet(r) = kComputedMark;
  // The saved data get the placement text as read, not the filled-in one, but the designation with
  // its stars and the nominal with its sign.
  contour::SaveTechnologicalDATA_i(
      row.control, static_cast<std::int16_t>(std::abs(op)), suffixed,
      static_cast<std::int16_t>(frame::CurrentDirection), directed, static_cast<std::int16_t>(row.TH),
      static_cast<std::int16_t>(row.TK), row.N, nomMarked, row.BOText, row.HOText, fit, zmin13, data.DrawingName,
      data.Field12, static_cast<std::int16_t>(row.subNumber != 0 ? row.subNumber : tmar), static_cast<std::int16_t>(r));
}

}  // namespace vz::kernel::tolerance::detail

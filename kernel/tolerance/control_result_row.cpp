/*
 * Turns one control-card item into a result row and sends that row to the outputs. The item's
 * values are copied from the card tables, put into the card's scale and turned into fixed-width
 * texts; the finished row then goes to the debug output, the printed log, the result table and the
 * result line with its record, in that order. Every output reads the same row, which is not
 * changed once it is built.
 */
#include "kernel/tolerance/control_result_row.h"

#include "kernel/frame/dispatch_state.h"
#include "kernel/frame/format_catalogue.h"
#include "kernel/frame/free_format.h"
#include "kernel/frame/options.h"
#include "kernel/frame/run_clock.h"
#include "kernel/frame/run_startup.h"
#include "kernel/frame/run_tables.h"
#include "kernel/frame/text_lib.h"
#include "kernel/input/control_card.h"
#include "kernel/input/decoders.h"
#include "kernel/tolerance/result_rows.h"

#include <string>

namespace vz::kernel::tolerance::detail {

namespace {

constexpr std::size_t kTextWidth = 13;
constexpr std::size_t kNameWidth = 10;

ResultRow controlValues(int K) {
  const auto& kk = input::KK_TABLES;
  ResultRow r;
  r.control = true;
  r.item = K;
  r.row = kk.TTRk(K);
  r.operation = kk.NopK(K);
  r.subNumber = kk.NopSubK(K);
  r.TH = kk.THK(K);
  r.TK = kk.TKK(K);
  r.N = kk.PK(K);
  r.BO = kk.BOK(K);
  r.HO = kk.HOK(K);
  // Scaling works on the row's own fields and has to come before the texts and the sign test
  // below, since both read N, BO and HO from the row.
  frame::ScaleNomBOHO(r.N, r.BO, r.HO, kk.TcoffK(K));
  std::string name;
  input::DimTypeCtrl(name, K);
  r.designation = frame::fitWidth(name, kNameWidth);
  r.operationText = frame::fitWidth(input::MakeNopText(r.operation, r.subNumber), kNameWidth);
  r.NomText = rowText(nominalDescriptor().c_str(), r.N, false, false);
  r.BOText = rowText("F7.3", r.BO, true, true);
  r.HOText = rowText("F7.3", r.HO, true, true);
  r.GradeText = std::string(kTextWidth, ' ');
  // Marks an item whose lower limit is negative: a nominal of 0.100 with a lower deviation of
  // -0.250 gives -0.150, so the grade column shows "?-". A limit of exactly zero keeps the blank
  // text.
  if (r.N + r.HO < 0.0f) r.GradeText = frame::fitWidth("?-", kTextWidth);
  r.GivenGrade = std::string(kTextWidth, ' ');
  r.ZminText6 = std::string(kTextWidth, ' ');
  r.wZText6 = std::string(kTextWidth, ' ');
  return r;
}

void debugRow(const ResultRow& r) {
  const auto& kk = input::KK_TABLES;
  frame::writeDebugLine(frame::FreeLine()
                            .text("NTO,NTR,KTR:")
                            .int2(r.operation)
                            .int2(r.TH)
                            .int2(r.TK)
                            .text("Lxx:")
                            .text(r.designation)
                            .line());
  frame::writeDebugLine(frame::FreeLine()
                            .text("2KONTRR:")
                            .text(r.designation)
                            .text("!")
                            .int2(r.item)
                            .real(kk.TcoffK(r.item))
                            .int2(r.TH)
                            .text("-")
                            .int2(r.TK)
                            .line());
}

}  // namespace

void controlCardRow(int K, int fitGrade, int fitFlag) {
  const ResultRow r = controlValues(K);
  if (frame::DebugSwitch) debugRow(r);
  if (frame::ResultPrintSwitch != 0)
    for (const std::string& l : frame::FOUT_Records(
             5, 93,
             {frame::FmtValue::A(frame::fitWidth(std::string(frame::trimRight(r.operationText)) + "K", kNameWidth)),
              frame::FmtValue::I(r.TH), frame::FmtValue::I(r.TK), frame::FmtValue::A(r.GradeText),
              frame::FmtValue::A(r.NomText), frame::FmtValue::A(r.BOText), frame::FmtValue::A(r.HOText)}))
      frame::writeLogLine(frame::trimRight(l));
  // The table row and the result record are written whatever the print switch says; the switch
  // governs the log line alone.
  writeResultTableRow(r);
  writeResultLineAndRecord(r, fitGrade, fitFlag);
}

}  // namespace vz::kernel::tolerance::detail

/*
 * Turns dimension records into lines of dotted pairs and writes them as one block per call.
 * WriteItemPartDimsToFile sorts an index of the rows, adjusts names, surface numbers and SEQNO in
 * the caller's own records, forms the lines through dimRecordLine and writes them in sorted order.
 * dimRecordLine also reads the flagged rows, the runout per row and the operation numbers per row,
 * so those tables must be filled before a block is written.
 */
#include "kernel/contour/dim_record_file.h"

#include "kernel/contour/contour_messages.h"
#include "kernel/contour/dim_geometry.h"
#include "kernel/contour/metrix.h"
#include "kernel/frame/array_utils.h"
#include "kernel/frame/free_format.h"
#include "kernel/frame/int_indexed.h"
#include "kernel/frame/options.h"
#include "kernel/frame/run_startup.h"
#include "kernel/frame/text_lib.h"
#include "kernel/input/drawing_tables.h"
#include "kernel/input/technology_tables.h"

#include <vector>

namespace vz::kernel::contour {

frame::CheckedList<std::int16_t, 1, kFlaggedRowCapacity> flaggedResultRows("flaggedResultRows", contourListOutOfRange);
int flaggedResultRowsSize = 0;

namespace {

constexpr int kXtoOffset = 200;
constexpr int kCoatingOffset = 400;

// A fixed-width text in double quotes, two characters wider.
std::string quoted(std::string_view text, std::size_t width) {
  return frame::fitWidth(frame::QuoteStr(text), width + 2);
}

std::string realText(std::string_view descriptor, float v, std::size_t width) {
  return frame::RealToStrFmt(descriptor, v, false, false).substr(0, width);
}

bool isFlaggedRow(int row) { return frame::IsInSet(row, flaggedResultRows.fromOne(), flaggedResultRowsSize) > 0; }

// The processing order of the row as the technology's pre-read numbered it.
int tmarOfRow(int row) {
  // A row outside the column yields kNotSet instead of an index out of range.
  if (row < 1 || row > input::kTtrColumnCapacity) return kNotSet;
  return input::KKOPERNUM(row);
}

#pragma GCC diagnostic push
// GCC 12 warns falsely of overlapping copies in std::string insert and replace once they are inlined.
#pragma GCC diagnostic ignored "-Wrestrict"
std::string nameText(const dimItem& d) {
  // Both branches give 12 characters, the width of the DNAME field. A flagged "A1" becomes "*A1"
  // and nine blanks; a cone dimension already renamed "*A1" becomes "**A1" when its row is flagged
  // too.
  if (isFlaggedRow(d.IDTTRRAW)) return frame::fitWidth("*" + std::string(frame::trimBoth(d.dName)), 12);
  return frame::fitWidth(d.dName, 6) + std::string(6, ' ');
}
#pragma GCC diagnostic pop

}  // namespace

void clearDimRecordTables() {
  flaggedResultRows.fill(0);
  flaggedResultRowsSize = 0;
}

std::int16_t SurfNoXTOCOAT(std::int16_t& s) {
  // The bounds are strict: 215 and 415 both give 15, while 200, 400 and 600 stay as they are. A
  // reduced number lies in 1 to 199, so a second call changes nothing.
  if (s > kXtoOffset && s < kCoatingOffset) s = static_cast<std::int16_t>(s - kXtoOffset);
  else if (s > kCoatingOffset && s < 600) s = static_cast<std::int16_t>(s - kCoatingOffset);
  return s;
}

std::int16_t SurfNoOffset(std::int16_t& s, int b) {
  if (b < s && s <= b + 199) s = static_cast<std::int16_t>(s - b);
  return s;
}

std::string dimRecordLine(const dimItem& d) {
  std::int16_t runoutBase = kNotSet;
  float runoutValue = 0.0f;
  // A row outside the runout table or without a base gives kNotSet and 0.0, so both BIEN fields
  // are written in any case.
  GetDimMETRIX(d.IDTTRRAW, runoutBase, runoutValue);

  frame::FreeLine l;
  // The pairs below are chained with the comma operator, which guarantees that key, value and
  // bracket are appended from left to right.
  auto key = [&](const char* k) { l.text(std::string("(\"") + k + "\" . "); };
  auto close = [&] { l.text(")"); };
  l.text("(");
  key("NOP"), l.int2(d.dKTOper), close();
  key("DNAME"), l.text(quoted(nameText(d), 12)), close();
  key("DTYPE"), l.int2(d.dType), close();
  key("BIENBASE"), l.int2(runoutBase), close();
  key("BIENVALUE"), l.text(frame::trimRight(realText("F9.3", runoutValue, 10))), close();
  key("NR"), l.int2(d.NR), close();
  key("KR"), l.int2(d.KR), close();
  key("DIR"), l.int4(d.coordDir - 1), close();
  key("NOM"), l.text(quoted(realText(frame::NominalFormat, d.rdNOM, 12), 12)), close();
  key("ZNAK"), l.int2(d.Znak), close();
  key("BO"), l.text(quoted(d.dBO, 10)), close();
  key("HO"), l.text(quoted(d.dHO, 10)), close();
  // Two characters, the quotes and eight blanks make 12, as wide as BO and HO.
  key("IT"), l.text(quoted(d.dIT, 2) + std::string(8, ' ')), close();
  key("SEQNO"), l.int2(d.SEQNO), close();
  key("TMAR"), l.int2(tmarOfRow(d.IDTTRRAW)), close();
  key("ZMIN"), l.text(quoted(d.ZMIN, 12).substr(0, 12)), close();
  key("METRIX"), l.text(realText("F10.1", d.METRIX, 10)), close();
  key("ABSMETRIX"), l.text(realText("F10.1", d.ABSMETRIX, 10)), close();
  key("DIMPREFIXED"), l.int2(d.DIMPREFIXED), close();
  key("DWGNAME"), l.text(frame::trimRight(frame::QuoteStr(d.fn_CAD))), close();
  key("IDTTRRAW"), l.int2(d.IDTTRRAW), close();
  key("CMD"), l.int2(frame::CommandCodeAsRead), close();
  key("MOD"), l.text("CONTOUR"), close();
  l.text(")");
  return l.line();
}

#pragma GCC diagnostic push
// GCC 12 warns falsely of overlapping copies in std::string insert and replace once they are inlined.
#pragma GCC diagnostic ignored "-Wrestrict"
void WriteItemPartDimsToFile(frame::Span<dimItem> table, int count, int ITEM_PREF, frame::KernelFile& unit) {
  count = std::clamp<int>(count, 0, static_cast<int>(table.size()));
  // The whole block is sorted, however many records it holds.
  frame::Vector<std::int32_t> keys(count), order(count);
  // Sorting copies of the keys leaves the table itself in place; order carries the row indexes
  // along. Keys 30, 10, 20 give the order 1, 2, 0.
  for (int i = 0; i < count; ++i) {
    keys[i] = table[i].IDTTRRAW;
    order[i] = i;
  }
  SortI2WithIndex(keys, order, count);

  for (int i = 0; i < count; ++i) {
    dimItem& d = table[i];
    // KR is looked up while it still has its layer offset, so this loop must run before the one
    // that strips it. The mark and five characters fill the six that nameText keeps of an
    // unflagged name.
    if (frame::IsInSet(d.KR, input::CONE_SPEC.fromOne(), input::ConeSpecCount) > 0)
      d.dName = "*" + frame::fitWidth(d.dName, 6).substr(0, 5);
  }
  frame::Vector<std::string> lines(count);
  for (int i = 0; i < count; ++i) {
    dimItem& d = table[i];
    if (frame::DebugSwitch)
      frame::writeDebugLine(frame::FreeLine().text("DIM record").int2(ITEM_PREF).int2(d.NR).int2(d.KR).line());
    SurfNoXTOCOAT(d.NR);
    SurfNoXTOCOAT(d.KR);
    if (d.dKTOper == input::NOPDIR1) d.SEQNO = kNotSet;
    // Formed only after the changes above, since the line has to show the stripped surface numbers
    // and the reset SEQNO.
    lines[i] = dimRecordLine(d);
  }
  for (int k = 0; k < count; ++k) {
    const std::string& line = lines[order[k]];
    if (!unit.writeLine(" " + std::string(frame::trimRight(line)))) {
      raiseMessage("EFS2");
      return;
    }
  }
}
#pragma GCC diagnostic pop

std::string dimTraceLine(const char* tag, int i, const dimItem& d, DimTraceKind kind) {
  const bool drawing = kind == DimTraceKind::Drawing;
  frame::FreeLine l;
  l.text(tag).int2(i).int2(d.dKTOper).int2(d.dType).int2(d.coordDir).text(" ").text(d.dName);
  if (drawing) l.int2(d.Znak);
  l.int2(d.NR).int2(d.KR).real(d.rdNOM).text(" ").text(d.dNOM).text(d.dBO).text(d.dHO);
  if (!drawing) l.text(d.dIT).text(d.ZMIN);
  l.real(d.METRIX);
  if (!drawing) l.int2(d.SEQNO);
  l.int2(d.IDTTRRAW);
  return l.line();
}

}  // namespace vz::kernel::contour

/*
 * Records one reported technological or control-card item in the run-wide lists and in TEXdims.
 * The surfaces are registered first, then the signed operation, and the dimension record is
 * written last. Each step checks its capacity before writing and gives the item up when there is
 * no room, but entries added by earlier steps stay.
 */
#include "kernel/contour/saved_dims.h"

#include "kernel/contour/contour_messages.h"
#include "kernel/contour/metrix.h"
#include "kernel/contour/part_tables.h"
#include "kernel/frame/array_utils.h"
#include "kernel/frame/text_lib.h"

#include <string>

namespace vz::kernel::contour {

using frame::fitWidth;
using frame::IsInSet;

namespace {

// The message may return to the caller, so each caller leaves by itself afterwards.
void tableFull(const char* what, int capacity) { raiseContourStop(std::string("переполнен список ") + what, capacity); }

// Appends s with its operation at its first naming.
bool addNamedSurface(std::int16_t s, std::int16_t oper) {
  // Tested before the capacity, so a known surface still succeeds in a full list. A surface named
  // by operation 5 and later by 10 keeps 5 in nopListT.
  if (IsInSet(s, surfListT.span(), ListTSize) > 0) return true;
  if (ListTSize >= kListTCapacity) {
    tableFull("поверхностей технологии", kListTCapacity);
    return false;
  }
  ++ListTSize;
  surfListT(ListTSize) = s;
  nopListT(ListTSize) = oper;
  return true;
}

}  // namespace

void SaveTechnologicalDATA_i(bool isControl, std::int16_t oper, std::string_view typeLetter, std::int16_t coordDir,
                             std::string_view name, std::int16_t NR, std::int16_t KR, float rdNOM,
                             std::string_view NOMtext, std::string_view BOtext, std::string_view HOtext,
                             std::string_view ITtext, std::string_view ZMINtext, std::string_view fnCAD,
                             std::string_view METRIXtext, std::int16_t SEQNO, std::int16_t IDTTRRAW) {
  // front() on an empty view is undefined, hence the blank.
  const int dType = DimTypeByLetter(typeLetter.empty() ? ' ' : typeLetter.front());
  if (!addNamedSurface(NR, oper) || !addNamedSurface(KR, oper)) return;
  // Operation 15 is listed as 15 for a dimension and as -15 for a control item, as two separate
  // entries; nopListT gets the unsigned number.
  const std::int16_t signedOper = static_cast<std::int16_t>(isControl ? -oper : oper);
  if (IsInSet(signedOper, operationSeq.span(), operationSeqSize) == 0) {
    if (operationSeqSize >= kOperationSeqCapacity) {
      tableFull("операций", kOperationSeqCapacity);
      return;
    }
    operationSeq(++operationSeqSize) = signedOper;
  }
  if (TEXdimsSize >= kTexDimsCapacity) {
    raiseMessage("T157", {frame::ErrI(1, kTexDimsCapacity)});  // more technological dimensions than the table holds
    return;
  }
  dimItem& d = TEXdims(++TEXdimsSize);  // DIMPREFIXED keeps what the record held
  d.dKTOper = signedOper;
  d.dType = static_cast<std::int16_t>(dType);
  d.coordDir = coordDir;
  // The text widths here must agree with those stated in dimItem.
  d.dName = fitWidth(name, 6);
  d.Znak = 0;
  d.NR = NR;
  d.KR = KR;
  d.rdNOM = rdNOM;
  d.dNOM = fitWidth(NOMtext, 12);
  d.dBO = fitWidth(BOtext, 10);
  d.dHO = fitWidth(HOtext, 10);
  d.dIT = fitWidth(ITtext, 2);
  d.ZMIN = fitWidth(ZMINtext, 12);
  // Marks the geometry as not yet placed; zeros would pass for real coordinates.
  d.dX = d.dy = kNotSetReal;
  d.line1x1 = d.line1y1 = d.line1x2 = d.line1y2 = kNotSetReal;
  d.line2x1 = d.line2y1 = d.line2x2 = d.line2y2 = kNotSetReal;
  d.mx1 = d.my1 = d.mx2 = d.my2 = kNotSetReal;
  d.fn_CAD = fitWidth(fnCAD, 100);
  d.METRIX = GetMETRIXFromText(METRIXtext);
  d.ABSMETRIX = kNotSetReal;
  d.SEQNO = SEQNO;
  d.IDTTRRAW = IDTTRRAW;
}

}  // namespace vz::kernel::contour

/*
 * Holds the storage of the run-wide technology tables and returns them to their start values at
 * two depths: a light reset before a direction is read, and a full one that finishes with the
 * light one. A lookup copies a line's data into a reference for messages.
 */
#include "kernel/input/technology_tables.h"

namespace vz::kernel::input {

TtrDims TTR_DIMS;
TtrOptLines TTR_OPT_LINES;
frame::CheckedList<TtrLine, 0, kTtrLineCapacity> TTR_LINE_DATA{"TTR_LINE_DATA", drawingListOutOfRange};
frame::CheckedList<int, 0, kTtrColumnCapacity> KKOPERNUM{"KKOPERNUM", drawingListOutOfRange};
frame::CheckedList<std::string, 0, kTtrFileLineCapacity> TTRFileLines{"TTRFileLines", drawingListOutOfRange};
int TTRFileLineCount = -1;
int NOPDIR1 = -1;
int NOPZAG = -1;
frame::CheckedList<std::string, 0, kBienDimLineCapacity> BIEN_DIM_LINES{"BIEN_DIM_LINES", drawingListOutOfRange};
int NBIEN_DIM_LINES = 0;
int IKKK = 0;
int ZAG_ONLY_FLAG = 0;
frame::CheckedList<int, 0, kTtrColumnCapacity> TH1{"TH1", drawingListOutOfRange};
frame::CheckedList<int, 0, kTtrColumnCapacity> TK1{"TK1", drawingListOutOfRange};

void resetTechnologyTablesForReading() {
  TTR_DIMS.NTTR = 0;
  TTR_DIMS.NZ = 0;
  // Columns such as TH, TK and Z keep the previous direction's values, so positions beyond NTTR
  // may hold old data.
  TTR_DIMS.NOP.fill(-1);
  TTR_DIMS.NOPsub.fill(-77);
  TTR_DIMS.KT.fill(0);
  TTR_DIMS.cKTarr.fill("  ");
  TTR_OPT_LINES.NTTROPT = 0;
  TTR_OPT_LINES.KTopt.fill(-1);
}

void clearTechnologyTables() {
  TTR_DIMS = TtrDims{};
  TTR_OPT_LINES = TtrOptLines{};
  TTR_LINE_DATA.fill(TtrLine{});
  KKOPERNUM.fill(0);
  TTRFileLines.fill(std::string());
  TTRFileLineCount = -1;
  NOPDIR1 = -1;
  NOPZAG = -1;
  BIEN_DIM_LINES.fill(std::string());
  NBIEN_DIM_LINES = 0;
  IKKK = 0;
  ZAG_ONLY_FLAG = 0;
  TH1.fill(0);
  TK1.fill(0);
  // Has to come last: the struct assignments above would overwrite marks such as NOP -1 and NOPsub
  // -77.
  resetTechnologyTablesForReading();
}

frame::CadTechnologyLineRef technologyLineReference(int row) {
  frame::CadTechnologyLineRef ref;
  // Row 0 is a position of the list but is refused too; a bad row gives an empty reference instead
  // of stopping the run.
  if (row < 1 || row > kTtrLineCapacity) return ref;
  const TtrLine& l = TTR_LINE_DATA(row);
  ref.operation = l.Operation;
  ref.base = l.Base;
  ref.startSurface = l.Start;
  ref.endSurface = l.End;
  ref.drawingName = l.DrawingName;
  return ref;
}

}  // namespace vz::kernel::input

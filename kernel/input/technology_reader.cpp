/*
 * Drives the reading of the technology table: resets the tables, reads and treats one record after
 * another, then completes the tables from the state carried along. The tables are completed only
 * when the file ends or the slots are full; a read error, too many lines or a stopping message
 * returns before that step.
 */
#include "kernel/input/technology_reader.h"

#include "kernel/frame/dispatch_state.h"
#include "kernel/frame/format_catalogue.h"
#include "kernel/frame/options.h"
#include "kernel/frame/text_lib.h"
#include "kernel/input/drawing_tables.h"
#include "kernel/input/surface_kinds.h"
#include "kernel/input/technology_completion.h"
#include "kernel/input/technology_tables.h"

namespace vz::kernel::input {

using frame::ErrC;
using frame::Opt;

namespace {

std::string fileName() {
  return frame::TechnologyFileName.empty() ? std::string(frame::kTechnologyFileName)
                                           : std::string(frame::trimRight(frame::TechnologyFileName));
}

void readError(int row, int col) {
  frame::printS(frame::utf8To866(" ACADTTR_M: Ошибка чтения файла VORTENA.TTR"));
  raiseDrawingMessage("E102", {ErrC(1, fileName())}, row, col);
}

}  // namespace

void ACADTTR() {
  resetTechnologyTablesForReading();
  TechReaderState st;
  // Runout bases.
  if (Opt.PRINBIEN == 1 && Opt.AUTOGENERBIENBASE == 1) Load_BIENBASELIST("ACADTTR HEAD");
  frame::KernelFile file;
  if (frame::OpenOldRead(file, technologyFilePath()) != 0) {
    readError(0, 0);
    return;
  }
  // Line by line into the slots.
  bool end = false;
  while (st.slot <= kTtrSlotCapacity && !end) {
    ++st.lineCounter;
    if (st.lineCounter > kTtrLineCapacity) {
      frame::printS(frame::utf8To866(" ACADTTR_M: Переполнение массива tDWG(tDWGs)!"));
      raiseDrawingMessage("E999");
      return;
    }
    TechnologyRecord rec;
    int badColumn = 0;
    const TechRead r = readTechnologyRecord(file, rec, badColumn);
    if (r == TechRead::End) {
      end = true;
      break;
    }
    if (r == TechRead::Bad) {
      // The line was counted before it was read, so row() already names the faulty line.
      readError(st.row(), badColumn);
      return;
    }
    // Filed by line number, not by slot, and filled before the line is treated.
    TtrLine& data = TTR_LINE_DATA(st.lineCounter);
    data.Field12 = frame::fitWidth(rec.Field12, 10);
    data.Field13 = frame::fitWidth(rec.Field13, 10);
    data.DrawingName = std::string(frame::trimRight(rec.DrawingName));
    const LineEnd e = treatTechnologyLine(rec, st);
    if (e == LineEnd::Stopped) {
      file.close();
      return;
    }
    if (e == LineEnd::Dropped) {
      // Moving the count from one counter to the other keeps row() equal to the file row: after
      // three lines with one dropped, 2 + 1 = 3. The next line then reuses the dropped line's
      // entry in TTR_LINE_DATA.
      --st.lineCounter;
      ++st.droppedCounter;
    }
  }
  file.close();
  completeTechnologyTables(st);
}

}  // namespace vz::kernel::input

#pragma once
// Run-wide tables of the technology side of the kernel's input: the
// technological dimensions of the direction read last (`TTR_DIMS`), the
// per-slot table of optimisation mode (`TTR_OPT_LINES`), the per-line data
// of the technology table file (`TTR_LINE_DATA`), the line ordinals of the
// pre-read (`KKOPERNUM`), the file's text lines kept for the rewrite at the
// end of the run, and the single values the later steps read.
//
// Lists are 1-based (a few from 0) and checked: a position outside a list
// stops the run with an internal-error message instead of an overrun. Only
// the input library writes these tables; `clearTechnologyTables` resets all of
// them (start-up and every test fixture).
#include "kernel/frame/int_indexed.h"
#include "kernel/input/drawing_tables.h"

#include <array>
#include <string>

namespace vz::kernel::input {

// ---- capacities
inline constexpr int kTtrColumnCapacity = 4000;  ///< NOP, TH, TK, ... and KKOPERNUM
inline constexpr int kTtrSlotCapacity = 4002;    ///< slots the reader fills per call
inline constexpr int kTtrLineCapacity = 8000;    ///< lines the reader reads per call
inline constexpr int kTtrDimsLimit = 400;        ///< dimensions of one direction
inline constexpr int kTtrDimsLimitRunout = 500;  ///< the same in runout mode
inline constexpr int kTtrNomtCapacity = 400;
inline constexpr int kTtrNlCapacity = 501;
inline constexpr int kTtrOptCapacity = 20000;
inline constexpr int kTtrOptNoticeSlots = 3599;    ///< stored slots before the notice W250
inline constexpr int kTtrFileLineCapacity = 4000;  ///< TTRFileLines
inline constexpr std::size_t kTtrFileLineWidth = 255;
inline constexpr int kBienDimLineCapacity = 500;

/// Column of a field of the technology table for the messages, by field k.
inline constexpr frame::Array<int, 14> kTtrCols = {0, 1, 2, 5, 6, 11, 10, 3, 9, 10, 11, 7, 4, 8};
inline constexpr int TTR_COLS(int k) { return (k >= 1 && k <= 13) ? kTtrCols[k] : 0; }

// Fields k of TTR_COLS that the checks name.
inline constexpr int kTtrFieldBase = 2;         ///< the runout base (the start surface in runout mode)
inline constexpr int kTtrFieldEnd = 3;          ///< the end surface
inline constexpr int kTtrFieldAllowance = 5;    ///< the minimal allowance
inline constexpr int kTtrFieldRunout = 7;       ///< the runout value
inline constexpr int kTtrFieldNominal = 11;     ///< the nominal
inline constexpr int kTtrFieldStart = 12;       ///< the start surface
inline constexpr int kTtrFieldDeviations = 13;  ///< the deviations

// Columns named by the line checks.
inline constexpr int kTtrColOperation = 1;
inline constexpr int kTtrColBase = 2;
inline constexpr int kTtrColRunout = 3;
inline constexpr int kTtrColStart = 4;
inline constexpr int kTtrColEnd = 5;
inline constexpr int kTtrColNominal = 7;
inline constexpr int kTtrColDeviation = 8;
inline constexpr int kTtrColGrade = 10;
inline constexpr int kTtrColAllowance = 11;

/// The technological dimensions of the direction read last.
struct TtrDims {
  int NTTR = 0;  ///< number of dimensions
  int NZ = 0;    ///< number of allowances, set by TestZ_TTR
  frame::CheckedList<int, 0, kTtrColumnCapacity> TTR{"TTR",
                                                     drawingListOutOfRange};  ///< physical row of the line in the file
  frame::CheckedList<int, 0, kTtrColumnCapacity> NOP{"NOP", drawingListOutOfRange};        ///< operation number
  frame::CheckedList<int, 0, kTtrColumnCapacity> NOPsub{"NOPsub", drawingListOutOfRange};  ///< the m of "n.m"
  frame::CheckedList<int, 0, kTtrColumnCapacity> TH{"TH", drawingListOutOfRange};  ///< start surface (runout: base)
  frame::CheckedList<int, 0, kTtrColumnCapacity> TK{"TK", drawingListOutOfRange};  ///< end surface
  frame::CheckedList<float, 0, kTtrColumnCapacity> Z{"Z", drawingListOutOfRange};  ///< minimal allowance
  frame::CheckedList<float, 0, kTtrColumnCapacity> ZMAX{"ZMAX", drawingListOutOfRange};  ///< second allowance value
  frame::CheckedList<float, 0, kTtrColumnCapacity> NOMT{"NOMT",
                                                        drawingListOutOfRange};  ///< |nominal| (the first 400 are used)
  frame::CheckedList<int, 0, kTtrColumnCapacity> KT{"KT", drawingListOutOfRange};  ///< grade, 0 = none
  frame::CheckedList<float, 0, kTtrColumnCapacity> BOZ{"BOZ",
                                                       drawingListOutOfRange};  ///< upper deviation (runout: value)
  frame::CheckedList<float, 0, kTtrColumnCapacity> HOZ{
      "HOZ", drawingListOutOfRange};  ///< lower deviation (runout: kRunoutOutsideCalculation or 0)
  frame::CheckedList<float, 0, kTtrColumnCapacity> KPR{"KPR", drawingListOutOfRange};  ///< kind factor of the nominal
  frame::CheckedList<int, 0, kTtrNlCapacity> NL{"NL", drawingListOutOfRange};  ///< field position of the grade letters
  frame::CheckedList<std::string, 0, kTtrColumnCapacity> cKTarr{"cKTarr",
                                                                drawingListOutOfRange};  ///< grade letters, 2 bytes
  frame::CheckedList<int, 0, kTtrDimsLimitRunout> NRBIEN{
      "NRBIEN", drawingListOutOfRange};  ///< runout: start surface of the blank's lines
  frame::CheckedList<int, 0, kTtrColumnCapacity> IDTTRRAW{
      "IDTTRRAW", drawingListOutOfRange};  ///< row of the line of each dimension
};
extern TtrDims TTR_DIMS;

/// Per-slot table of optimisation mode.
struct TtrOptLines {
  int NTTROPT = 0;
  frame::CheckedList<int, 0, kTtrOptCapacity> OPT_NOP{"OPT_NOP", drawingListOutOfRange};
  frame::CheckedList<int, 0, kTtrOptCapacity> OPT_NR{"OPT_NR", drawingListOutOfRange};
  frame::CheckedList<int, 0, kTtrOptCapacity> OPT_NTTR{"OPT_NTTR", drawingListOutOfRange};
  frame::CheckedList<float, 0, kTtrOptCapacity> OPT_RBO{"OPT_RBO", drawingListOutOfRange};
  frame::CheckedList<float, 0, kTtrOptCapacity> OPT_RHO{"OPT_RHO", drawingListOutOfRange};
  frame::CheckedList<int, 0, kTtrOptCapacity> OPT_IT{"OPT_IT", drawingListOutOfRange};
  frame::CheckedList<int, 0, kTtrOptCapacity> OPT_LINE{"OPT_LINE", drawingListOutOfRange};
  frame::CheckedList<float, 0, kTtrOptCapacity> OPT_KPR{"OPT_KPR", drawingListOutOfRange};
  frame::CheckedList<std::string, 0, kTtrSlotCapacity> cKTarrOPT{"cKTarrOPT", drawingListOutOfRange};
  frame::CheckedList<int, 0, kTtrSlotCapacity> NLopt{"NLopt", drawingListOutOfRange};
  frame::CheckedList<int, 0, kTtrSlotCapacity> KTopt{"KTopt", drawingListOutOfRange};
};
extern TtrOptLines TTR_OPT_LINES;

/// Per-line data of the technology table file, by the number of the line
/// among the lines read (dropped lines not counted).
struct TtrLine {
  std::string Field12;                              ///< 10 bytes
  std::string Field13;                              ///< 10 bytes
  std::string DrawingName;                          ///< up to 100 bytes
  std::string BaseText;                             ///< 4 bytes, "(I4)" of the base; set by the first direction only
  std::string ValueText;                            ///< 10 bytes, runout value text; set with the base text
  int Base = 0, Start = 0, End = 0, Operation = 0;  ///< NOVARIL mode
};
extern frame::CheckedList<TtrLine, 0, kTtrLineCapacity> TTR_LINE_DATA;

/// Ordinal of each line of the file within its operation (by the line's row).
extern frame::CheckedList<int, 0, kTtrColumnCapacity> KKOPERNUM;

/// The technology file's text lines, kept for its rewrite at the end of the run.
extern frame::CheckedList<std::string, 0, kTtrFileLineCapacity> TTRFileLines;
extern int TTRFileLineCount;  ///< -1: the file could not be read

extern int NOPDIR1;  ///< operation of the first accepted line of the first direction
extern int NOPZAG;   ///< runout mode: operation of the blank
extern frame::CheckedList<std::string, 0, kBienDimLineCapacity> BIEN_DIM_LINES;
extern int NBIEN_DIM_LINES;
extern int IKKK;           ///< the reader's copy of the control-card item count
extern int ZAG_ONLY_FLAG;  ///< 1 once a technology held only the blank's (non-zero) operation

/// The start-of-call reset of the reader: counts to 0, NOP -1, NOPsub -77,
/// KT 0, cKTarr blank, KTopt -1.
void resetTechnologyTablesForReading();

/// Resets every table above (start-up and every test fixture).
void clearTechnologyTables();

/// The technology line of a row for the message system's CAD error file.
frame::CadTechnologyLineRef technologyLineReference(int row);

}  // namespace vz::kernel::input

namespace vz::kernel::input {
/// The blank's start and end surfaces as the ordering keeps them.
extern frame::CheckedList<int, 0, kTtrColumnCapacity> TH1;
extern frame::CheckedList<int, 0, kTtrColumnCapacity> TK1;

/// The whole list as a span from position 0.
template <class T, int Last>
frame::Span<T> allOf(frame::CheckedList<T, 0, Last>& list) {
  return list.span();
}
}  // namespace vz::kernel::input

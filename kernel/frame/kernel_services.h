#pragma once
// The routines of the kernel's other libraries that the main program calls,
// gathered in one table of functions.
//
// The main program and its command routines live in the frame, below the
// libraries of the drawing and technology tables, the contour, the stage
// plan, the dimension graphs and the tolerance calculation. They reach those
// libraries only through this table: the kernel's run target fills it with
// the real routines (realKernelServices), the tests with fakes that record
// the order of the calls.
//
// A routine whose library has not been built yet keeps its default entry,
// which stops the run with the message ESRV naming the routine and a failure
// status: a run must never look complete when a step of it was skipped.
// The entries that only clear or close something of another library, and the
// accessors of run-wide values owned by another library, default to harmless
// stand-ins: nothing of them exists until the library does.

#include "kernel/frame/options.h"

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace vz::kernel::frame {

/// The message that stops a run at a routine that is not part of this build.
inline constexpr const char* kMissingServiceCode = "ESRV";

/// A list of 10 machining directions (free entries NO_VALUE).
using DirectionArray = std::array<int, kDirectionListSize>;

/// The three values of one control-card item that the main program rounds.
struct ControlCardValues {
  float* PK = nullptr;   ///< given value
  float* BOK = nullptr;  ///< upper deviation
  float* HOK = nullptr;  ///< lower deviation
};

struct KernelServices {
  // ---- drawing and technology tables
  std::function<void()> PreRead_TKR;          ///< pre-read of the drawing table, directions settled
  std::function<void()> PreRead_TTR;          ///< pre-read of the technology table
  std::function<void(bool)> ACADTKR;          ///< drawing table of CurrentDirection (argument: print)
  std::function<void()> ACADTTR;              ///< technology table of CurrentDirection
  std::function<void()> ROZUBien;             ///< runout table of the drawing (runout pre-pass)
  std::function<float(int)> GetNomRoundStep;  ///< rounding step of minimal allowances

  // ---- part contour
  std::function<bool()> SaveDETAILCoord;                         ///< false when the 10 direction lists are used up
  std::function<void(int&, int&)> MakeAllContoursOnDetail;       ///< (CONTOUR_DRAW, DIM_DRAW)
  std::function<void(int&, int&)> MakeAllTechnologicalContours;  ///< (CONTOUR_DRAW, DIM_DRAW)
  std::function<void(bool)> NOTcontourGenerate_CTR_NO_COORD;
  /// The sketch file without contours; the contour library passes its own
  /// surface sequence and size. Argument: only the drawing table.
  std::function<void(bool)> WriteNOTContourSurfsToFile;
  std::function<void()> AddOperationSeq;

  // ---- stage plan
  std::function<void()> SaveZAGOT_IT;
  std::function<void(bool)> make_PLAN_and_write_PLN;  ///< (noBlankFromTTR)
  std::function<void()> readPLAN;
  std::function<void(bool, std::string_view)> initPLANenvironment;  ///< (noBlankFromTTR, caller)
  std::function<void()> ProfileOperationList;
  std::function<void(bool)> CheckPLANviaContour;
  std::function<void()> PrintPLANtable;
  std::function<void(std::string_view)> Copy_ZAG_and_make_VORTENA_TTP;  ///< technology file name
  std::function<void()> WriteZAGOT_part_and_make_VORTENA_TTP;
  std::function<void()> ReportPLANwarnings;

  // ---- dimension graphs, bases and nominals
  std::function<void()> KoordDet0;
  std::function<void()> GRAFCEP2;
  std::function<void()> EDMOND;
  std::function<void(int&, int&)> DRCHEMA;  ///< (width, height)
  std::function<void()> NORMEND;
  std::function<void()> ColRazmK;

  // ---- tolerances and allowances
  std::function<void()> PRCHEM;
  std::function<void()> make_TMR_and_write_TMP;
  std::function<void()> read_TMR_TMP;
  std::function<void()> PRDOP;
  std::function<void()> CntrlCalc_DIM_and_BIEN_KK;
  std::function<void()> PRINTREZ;
  /// Drawing-dimension surfaces that no technological dimension reaches, as
  /// "(I4)" numbers separated by blanks (132 bytes); blank when none.
  std::function<std::string()> ListUnlinkedSurfs;

  // ---- closing passes over the result files
  std::function<void()> rewriteTTP;     ///< VORTENA.TTP anew from the computed lines
  std::function<void()> guaranteePass;  ///< guarantee values into VORTENA.DIM

  // ---- clearing and closing (default: nothing to do)
  /// Result stores of the closing passes, the tolerance calculation's counter
  /// and the guarantee count, set to 0 at the start of a run.
  std::function<void()> clearResultStores;
  /// The work tables of the direction loop and the contour direction counter.
  std::function<void()> clearLoopTables;
  /// Closes the DOT graph file VORTENA.GV at the end of the run.
  std::function<void()> closeDotGraphFile;
  /// Closes "VORTENA.DIM", which the drawing readers keep open for the run.
  std::function<void()> closeDimensionFile;

  // ---- run-wide values of the other libraries (default: a stand-in value)
  std::function<DirectionArray()> DIRlist;                ///< directions as the pre-read left them
  std::function<DirectionArray()> DirectionListSaved;     ///< the copy restored before the loop
  std::function<int&()> TableDirection;                   ///< direction of the table read last (8888: no technology)
  std::function<int&()> IKK;                              ///< number of control-card items
  std::function<int()> IKKK;                              ///< the technology reader's copy of IKK
  std::function<int()> runoutCount;                       ///< runout entries of the drawing
  std::function<int()> ZAG_ONLY_FLAG;                     ///< not 0 when the technology holds only the blank
  std::function<int&()> DETAILsurfITsize;                 ///< part-surface table: next free row
  std::function<int&()> ZAGOTsurfITsize;                  ///< blank-surface table: next free row
  std::function<ControlCardValues(int)> controlCardItem;  ///< item k = 1..IKK
};

/// The table with every entry at its default.
KernelServices defaultKernelServices();

/// Stops the run at a routine that this build does not hold: ESRV with the
/// routine's name, and a failure status also when the message system is set
/// not to stop.
[[noreturn]] void stopAtMissingService(std::string_view name);

}  // namespace vz::kernel::frame

#pragma once
// What the base choice of runouts keeps for the whole run: the root of the
// runout tree and whether later calls may still move it, and the runout
// setting (class, mode, value) of the body that was processed last. The
// base choice of the part sets them in the runout pass; the blank's call
// that follows reads and may change them. clearRunoutBaseTables resets them
// (through clearGraphsTables: start-up and every test fixture).

#include <string>

namespace vz::kernel::graphs {

inline constexpr int kRunoutEntryLimit = 502;  ///< runout entries one call takes
inline constexpr int kNoBase = -777;           ///< an option base not given; no entry chosen yet
inline constexpr int kRootUnset = -1;          ///< BIENROOT before any base choice
inline constexpr int kRootModeOpen = -1;       ///< the root may still be set by a call
inline constexpr int kPairKeptOut = -1;        ///< BBKH: keeps the pair out of the value step
inline constexpr int kDirSlotFree = -1;        ///< a slot of the runout direction order without direction

/// The deviation kinds of the value step (the kernel's kind table).
inline constexpr int kKindRadialRunout = 15;  ///< "РБ"
inline constexpr int kKindCoaxiality = 18;    ///< "ПС"
inline constexpr int kKindFaceRunout = 20;    ///< "ТБ"
inline constexpr int kKindFlatness = 22;      ///< "ПЛ"
inline constexpr int kKindParallelism = 24;   ///< "ПД"

/// Root surface of the runout tree (-1 until a call sets it).
extern int BIENROOT;
/// -1 while a call may set BIENROOT from its base; 1 once the part's order is made.
extern int BienRootMode;
/// The runout setting of the body processed last.
extern int BIEN_CURRENT_CLASS_HKL;
extern int BIEN_CURRENT_MODE;
extern float BIEN_CURRENT_VALUE;
/// Prefix of the work-printout lines: "DET " until the blank's call, then "ZAG ".
extern std::string RunoutPrintPrefix;

void clearRunoutBaseTables();

}  // namespace vz::kernel::graphs

#pragma once
// The kernel's knowledge of tolerances: the tolerance of a grade for a nominal
// size (reference tables "CTDOP0.DBF", "CKLTOS.DBF", "CKLTWW.DBF"), the grade
// of a given tolerance, the normal values around a nominal ("CTHOKRW.DBF"),
// the built-in tolerance and grade series and the runout values by kind and
// diameter. The grade names and the runout and chuck classes are in
// kernel/frame/grade_names.h (the options reader needs them too).
//
// The look-ups that can fail take a status variable first; callers pass
// DBF_STATUS, so that the reader's codes (93..99) arrive in it. The look-ups
// set it to 0 first.

#include "kernel/frame/grade_names.h"
#include "kernel/frame/int_indexed.h"
#include "kernel/input/decoders.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vz::kernel::input {

inline constexpr const char* kIsoToleranceTable = "CTDOP0.DBF";         ///< ISO grades
inline constexpr const char* kClassHoleToleranceTable = "CKLTOS.DBF";   ///< classes, holes
inline constexpr const char* kClassShaftToleranceTable = "CKLTWW.DBF";  ///< classes, shafts
inline constexpr const char* kNormalSeriesTable = "CTHOKRW.DBF";

/// FINDDOP's status when the nominal is below a hundredth (no table row).
inline constexpr int kFinddopNearZero = -7;

/// The key of a nominal in the tables: |N| truncated to hundredths in single
/// precision, a nominal stored a little below a hundredth (2.9999) counting as
/// that hundredth; bounds of the tables' intervals (30, 120, 3150) stay theirs.
double ToleranceTableKey(float nominal);

/// The tolerance of grade code `grade` for the nominal: system 1 from the ISO
/// table (field grade+4), otherwise from the class tables (field grade+2),
/// holes when holeFlag >= 1. On failure result 0; a nominal below a hundredth
/// gives the message WDBF and status -7, any other failure the reader's code.
void FINDDOP(int& status, int system, int grade, float nominal, int holeFlag, float& result);
/// As FINDDOP, but the near-zero case ends with status 0 (result 0).
void FINDDOP_NOERR(int& status, int system, int grade, float nominal, int holeFlag, float& result);

/// The grade of the tolerance |upper - lower| for the nominal: the coarsest
/// grade whose tolerance does not exceed it, or the first that reaches it
/// within 0.001. Status 1 for |nominal| < 0.01, the reader's code on a failed
/// query; the grade then stays at the coarsest (17, or 11 for classes).
void FindIT_by_DOP(int& status, int system, float nominal, float upper, float lower, int& grade);

/// The series kind of a technological dimension, blank-padded to 8: "END" for
/// the kind factor 1, "SHAFT" when its end surface is one of the end surfaces
/// of the drawing's shaft dimensions (the first `count` entries), else "HOLE".
std::string NormSeriesKind(float kindFactor, int endSurface, frame::Span<const std::int16_t> shaftEndSurfaces,
                           int count);
/// The normal values below (NomLE), nearest to (NomNea) and above (NomGE) the
/// nominal in the series `kind`. A failed query gives E431 (the outputs are the
/// nominal itself when the run goes on). A nominal at or above the last value
/// of its row takes the next whole millimetre as the value above.
void FindNormNom(float nominal, std::string_view kind, float& NomLE, float& NomNea, float& NomGE);

/// Returns its argument: nominals are normalised from their own value.
float RoundReal(float value);

/// The grade code of a technological dimension from its grade text and
/// deviations (options ISO_OCT, PRINBIEN and the blank's free grade apply):
/// kImplausibleDeviations for implausible deviations, kUnknownGradeText for a
/// grade text not in the table.
int TestAndFindQualitet(std::string_view gradeText, float upper, float lower);
/// upper >= lower (within 1e-6) and both within 61 mm.
bool DeviationsPlausible(float upper, float lower);

// ---- built-in series
inline constexpr int kTolSeriesCount = 44;
inline constexpr int kGradeSeriesCount = 19;
/// 0.1 for a layer surface (number above 200), else the grade series value at index 1..19.
float GetGradeSeriesValue(int surface, int index);
/// The grade series value at index 1..19 (an index outside counts as the nearest end).
float GetGradeSeriesValue2(int index);
/// The neighbours of a value in the tolerance series; below the series both
/// are its first member, above it both its last.
void FindTolSeriesBounds(float value, float& low, float& high);

/// Runout by runout class (0..2, default 1), surface kind (default 15) and
/// diameter (default 300; <= 0 counts as 100, >= 3000 as 3000). An unknown
/// kind is an internal error (E999); the class value is the result.
float HKLByKindAndDiameter(std::optional<int> cls = std::nullopt, std::optional<int> kind = std::nullopt,
                           std::optional<float> diameter = std::nullopt);

}  // namespace vz::kernel::input

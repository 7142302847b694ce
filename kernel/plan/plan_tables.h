#pragma once
// Run-wide tables of the stage plan: the stage vocabulary (indices, short
// names, the two fixed stage chains), the plan `arrPLAN`, the stage
// technology table `technologyET` with its built-in rows, the plan settings
// derived from the options, the blank part of the plan (`ZAGOTsurfIT` and the
// blank's dimension pairs), the base lists of the plan rows, the contour-ordered
// surface list and the base-variant table `TKTHbasesArr` with the collections
// of its warnings. They keep the kernel's names; only the plan library writes
// them. `clearPlanTables` is the library's one clear-all entry (start-up and
// every test fixture).
//
// Lists are 1-based as everywhere in the kernel: `frame::CheckedList` takes
// positions 1..N and stops the run with a message instead of reading or
// writing outside the storage.

#include "kernel/frame/checked_list.h"
#include "kernel/frame/int_indexed.h"
#include "kernel/input/drawing_tables.h"

#include <array>
#include <cstdint>
#include <string>

namespace vz::kernel::plan {

// ---- markers
inline constexpr std::int16_t EMPTY_CELL = -10000;   ///< empty plan cell, free list entry
inline constexpr float kEmptyAllowance = -10000.0f;  ///< an allowance field that holds nothing

// ---- stage indices, in the order of the plan file's columns
inline constexpr int etZAG = 1;   ///< blank
inline constexpr int etM1 = 2;    ///< machining 1
inline constexpr int etTO1 = 3;   ///< heat treatment 1
inline constexpr int etM2 = 4;    ///< machining 2
inline constexpr int etXTO = 5;   ///< chemical-thermal treatment
inline constexpr int etMxto = 6;  ///< machining after the chemical-thermal treatment
inline constexpr int etTO2 = 7;   ///< heat treatment 2
inline constexpr int etM3 = 8;    ///< machining 3
inline constexpr int etCOAT = 9;  ///< coating
inline constexpr int etMc = 10;   ///< machining of the coating
inline constexpr int etM4 = 11;   ///< machining 4
inline constexpr int etGLV = 12;  ///< plating
inline constexpr int etFin = 13;  ///< finishing
inline constexpr int etDET = 14;  ///< finished part
inline constexpr int kStageCount = 14;
inline constexpr int kNamedStageCount = 12;  ///< stages with a short name
inline constexpr int kFileStageCount = 13;   ///< stages with a triple of their own in the plan file

/// Short stage names, code page 866, blank-padded to 8. The letters are mixed
/// on purpose and compared byte for byte: "Заг", "ПОК", "МПО", "ГАЛ" are
/// Cyrillic; "MO1", "TO1", "MO2", "XTO", "TO2", "MO3", "MO4" Latin (letter O);
/// "MХТ" a Latin M followed by Cyrillic Х and Т.
inline constexpr frame::Array<const char*, kNamedStageCount> StageShortNames{
    "\x87\xA0\xA3     ",  // Заг
    "MO1     ",           //
    "TO1     ",           //
    "MO2     ",           //
    "XTO     ",           //
    "M\x95\x92     ",     // MХТ
    "TO2     ",           //
    "MO3     ",           //
    "\x8F\x8E\x8A     ",  // ПОК
    "\x8C\x8F\x8E     ",  // МПО
    "MO4     ",           //
    "\x83\x80\x8B     ",  // ГАЛ
};

/// The blank followed by the main machining stages in route order.
inline constexpr frame::Array<int, 5> etMainStages{etZAG, etM1, etM2, etM3, etM4};
/// The main machining stages from the last back to the first.
inline constexpr frame::Array<int, 4> etMreverse{etM4, etM3, etM2, etM1};

// ---- capacities
inline constexpr int kPlanRowCapacity = 1000;  ///< rows of every stage of arrPLAN
inline constexpr int kPlanFileRows = 500;      ///< rows a plan in use holds (file, base variants)
inline constexpr int kBaseSlots = 100;         ///< base variants of one plan row
inline constexpr int maxDimBASES = 100;        ///< most entries counted in dimBASES
inline constexpr int kZagotCapacity = 1000;    ///< entries of ZAGOTsurfIT
inline constexpr int kSavedZagCapacity = 400;  ///< blank dimension pairs
inline constexpr int kSurfByContourCapacity = 1000;
inline constexpr int kFullReportedCapacity = 500;
inline constexpr int kGradeStepCount = 5;
inline constexpr int PLAN_SUBOPERSTEP = 5;  ///< sub-operation step of the operation numbering

// ---- the plan
/// One stage of the plan: row r of every stage describes the surface of row r
/// in etDET.
struct PlanStage {
  frame::CheckedList<std::int16_t, 1, kPlanRowCapacity> sID{
      "arrPLAN.sID"};  ///< surface in this stage, EMPTY_CELL for none
  frame::CheckedList<std::int16_t, 1, kPlanRowCapacity> IT{"arrPLAN.IT"};  ///< grade reached in this stage
  frame::CheckedList<float, 1, kPlanRowCapacity> SHERR{
      "arrPLAN.SHERR"};                                                 ///< roughness (synthesis: also negative codes)
  frame::CheckedList<float, 1, kPlanRowCapacity> Zmin{"arrPLAN.Zmin"};  ///< minimal allowance removed in this stage, mm
};
extern frame::CheckedList<PlanStage, 1, kStageCount> arrPLAN;

/// One row of the stage technology table.
struct StageTechnologyRow {
  std::int32_t gradeFrom = 0;  ///< best grade the stage reaches
  std::int32_t gradeTo = 0;    ///< worst grade of the stage
  float roughFrom = 0.0f;      ///< smallest roughness value of the stage
  float roughTo = 0.0f;        ///< largest roughness value of the stage
  float ZminOnly = 0.0f;       ///< minimal allowance of the stage, mm
};
inline constexpr frame::Array<StageTechnologyRow, kStageCount> kBuiltInStageTechnology{{{
    {0, 0, 0.0f, 0.0f, 0.0f},      // etZAG
    {13, 17, 12.5f, 25.0f, 1.5f},  // etM1
    {0, 0, 0.0f, 0.0f, 0.0f},      // etTO1
    {9, 13, 6.3f, 12.5f, 0.7f},    // etM2
    {0, 0, 0.0f, 0.0f, 0.0f},      // etXTO
    {8, 10, 3.2f, 6.3f, 0.3f},     // etMxto
    {0, 0, 0.0f, 0.0f, 0.0f},      // etTO2
    {7, 9, 1.6f, 3.2f, 0.2f},      // etM3
    {0, 0, 0.0f, 0.0f, 0.0f},      // etCOAT
    {7, 9, 0.4f, 0.8f, 0.1f},      // etMc
    {5, 7, 0.1f, 0.2f, 0.1f},      // etM4
    {0, 0, 0.0f, 0.0f, 0.0f},      // etGLV
    {0, 0, 0.025f, 0.05f, 0.0f},   // etFin
    {0, 0, 0.025f, 0.05f, 0.0f},   // etDET
}}};
extern frame::CheckedList<StageTechnologyRow, 1, kStageCount> technologyET;

// ---- plan settings derived from the options
/// The grade steps read from option PLAN_DIFFPROF (2, 2, 2, 2, EMPTY_CELL before reading).
extern frame::Array<std::int16_t, kGradeStepCount> PlanGradeSteps;
/// PLAN_OPERSTEP / (CONTOUR_MAKE + 1) with contours, else 0.
extern int operStepByContour;
/// The part's surface count before the plan file was read.
extern int DETAILsurfITsizeSaved;

// ---- blank part of the plan
struct ZagotSurfRecord {
  std::int16_t sID = EMPTY_CELL;  ///< blank surface
  std::int16_t IT = 0;            ///< its grade on the blank
};
extern frame::CheckedList<ZagotSurfRecord, 1, kZagotCapacity> ZAGOTsurfIT;
/// The slot reserved for the next direction's block (starts at 1).
extern int ZAGOTsurfITsize;
extern frame::CheckedList<std::int16_t, 1, kSavedZagCapacity> savedZAGKH;  ///< base surface of a blank pair
extern frame::CheckedList<std::int16_t, 1, kSavedZagCapacity> savedZAGKK;  ///< measured surface of a blank pair
extern int savedZAGsize;

// ---- the drawing-dimension pairs the plan works on (base, measured surface):
// a copy of the drawing pre-read's pairs that ResolveZeroSavedKH completes
using DimPairList = frame::CheckedList<int, 1, input::kDrawingDimPairCapacity>;
extern DimPairList savedKH;  ///< base, 0 for a dimension without a base of its own
extern DimPairList savedKK;  ///< measured surface
extern int savedKHsize;

// ---- base lists of the plan rows
using SurfBaseList = frame::CheckedList<int, 1, input::kBaseListCapacity>;
extern SurfBaseList dimBASES;  ///< positive numbers of option dimBASES
extern int dimBASESsize;
extern SurfBaseList NOTdimBASES;  ///< numbers given negated: excluded as bases
extern int NOTdimBASESsize;

/// Unique real surfaces of the part in contour order, with their contour-group
/// code (contour number * 10 + group number).
extern frame::CheckedList<std::int16_t, 1, kSurfByContourCapacity> surfUnicListByContour;
extern frame::CheckedList<std::int16_t, 1, kSurfByContourCapacity> surfUnicListByContourCNT;
extern int surfUnicListByContoursize;

/// Surfaces already reported for a full base row or too many bases.
extern frame::CheckedList<std::int16_t, 1, kFullReportedCapacity> TKTHfullReported;
/// "true " in a run that makes the blank from the plan itself, else "false"; trace titles only.
extern std::string planRunModeText;

// ---- base variants of the plan rows
using BaseRow = frame::CheckedList<std::int16_t, 1, kBaseSlots>;
extern frame::CheckedList<BaseRow, 1, kPlanFileRows> TKTHbasesArr;  ///< slot 1 holds the main base
extern BaseRow bufTKTHbasesArr;                                     ///< scratch copy of the row being worked on

// ---- collections of the plan warnings
extern int manyBasesCount;             ///< surfaces that met more than 100 bases of their direction
extern std::string manyBasesSurfText;  ///< text of 80: the first 20 of them, each followed by ","
extern std::string manyBasesLastList;  ///< text of 80: comma list of the last such row
extern int fullBasesCount;             ///< surfaces whose base row became full

/// Highest blank grade found on the blank among the part surfaces (1 at the
/// start); it stands in as the blank grade of rows the blank does not have.
extern int absentSurfITzag;

// ---- the technological table by stages
inline constexpr int kXtoLayerShift = 200;           ///< the chemical-thermal layer of surface s is s + 200
inline constexpr int kCoatLayerShift = 400;          ///< the coating layer of surface s is s + 400
inline constexpr int kLayerBaseLimit = 3600;         ///< highest contour entry that may carry layer surfaces
inline constexpr int kProfileGroupStep = 5;          ///< operation step where the group within a contour changes
inline constexpr int kProfileLeftSideStep = 5;       ///< operation step at the left-side surface
inline constexpr int kUndefinedLayoutBase = -32767;  ///< a stage base the option list did not give
/// Operation-number increment of every plan row (ProfileOperationList).
extern frame::CheckedList<std::int16_t, 1, kPlanRowCapacity> noper_Profile;
/// Operation-number base of the stages etZAG..etFin for the table being
/// made: the option layout, raised where a stage's numbers reach the next.
extern frame::CheckedList<int, 1, kFileStageCount> ETOPERATIONSLAYOUT;
/// Heat-treatment allowance of a row waiting for its next machining stage.
extern frame::CheckedList<float, 1, kPlanRowCapacity> inheritedZmin;
/// The line format of generated lines, "*" until it is fetched from the catalogue.
extern std::string ttpLineFormat;

// ---- cell helpers of the plan rows
/// Empties the cell: surface and grade EMPTY_CELL, roughness and allowance -10000.0.
void emptyCell(int stage, int row);
/// The first plan row whose finished surface is s; 0 when none.
int planRowOf(int s);
/// The first row 1..DETAILsurfITsize whose cell of the stage holds s; 0 when none.
int stageRowOf(int stage, int s);

/// Every slot of TKTHbasesArr free again.
void clearBaseVariantTable();

/// Every table above back to its start-of-run state.
void clearPlanTables();

/// The rows of the plan in use: the part's surface count, never beyond the
/// rows that the base-variant table holds.
int planRowCount();

}  // namespace vz::kernel::plan

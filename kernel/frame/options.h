#pragma once
// The kernel's option set: one run-wide value per key of the options file
// "VORTENA.OPT" (sections [OPTIONS] and [NOVARIL-TM]), and the values derived
// from them. `read_project_options` fills it once at the start of a run; every
// other part of the kernel only reads it (a few documented values are settled
// later by their users).
//
// Options are referred to by their key: `Opt.PRINWARN`, `Opt.ERROROFF`. The
// member names are the keys verbatim; the one key that is no C++ name,
// "NOVARIL-TM_cmd", is the run-wide `CommandCode`. Each member starts at the
// key's built-in default, so a cleared set is the set of a file without keys.
//
// The file is the workbench's, written before every run: INI text whose
// texts are code page 866; the section headers "[OPTIONS]" and "[NOVARIL-TM]"
// start in the first column, each followed by one line per option: the key in
// the first column, "=" right after it, then the value (a value holds no ";",
// which starts a comment). A missing key takes its default. The workbench
// also writes SYSTEMVERSION_866 into [OPTIONS] and SYSTEMVERSION into
// [NOVARIL-TM]; the kernel does not take its version text from them.
//
// Kinds: integer options are read as 16-bit values (held in int); real options
// are 32-bit floats; a text option of n characters holds at most n bytes of
// code page 866 text, with trailing blanks removed (trailing blanks never
// count in the kernel's comparisons).

#include "kernel/frame/int_indexed.h"

#include <array>
#include <string>
#include <string_view>

namespace vz::kernel::frame {

/// Marker of a free entry of a direction list.
inline constexpr int NO_VALUE = -7;
/// Marker of a free entry of a surface or level list, or a value not set.
inline constexpr int EMPTY_CELL = -10000;

/// Capacities of the derived lists.
inline constexpr int kDirectionListSize = 10;
inline constexpr int kOptimisationWeightCount = 7;
inline constexpr int kSuppressedWarningLevelCount = 10;
inline constexpr int kContourSeqCount = 10;
inline constexpr int kStageLayoutSize = 13;

/// Text widths of the text options (bytes).
inline constexpr std::size_t kContourSeqWidth = 600;
inline constexpr std::size_t kLongTextWidth = 20000;

/// The options file's name inside the work directory.
inline constexpr const char* kOptionsFileName = "VORTENA.OPT";

/// Every key of the options file with its built-in default.
struct KernelOptions {
  // ---- section [OPTIONS]
  int DETAIL_3D_TYPE = 1;  ///< 1 body of revolution, other: flat part
  int PRINTMSGMODE = 1;    ///< not 0: progress lines go to the message file
  int PRINBIEN = 0;        ///< 1: runouts are processed and printed
  int ISO_OCT = 1;         ///< grade system: 1 ISO, 2 OCT
  int LGAUSS = 5;
  float POGR = 0.5f;
  float ZKPR = 1.0f;
  std::string FREEDOP = "10";      ///< text 2: grade of drawing dimensions without deviations
  std::string FREEDOP_ZAG = "15";  ///< text 2: grade of blank dimensions without deviations
  std::string NOMDIR = "-1";       ///< text 130: machining directions to calculate
  int ZCHEME = 0;
  int APROXDOP = 1;
  int APROXNOM = 1;
  int NOMFORMATSIZE = 2;  ///< decimals of written nominal values
  int PRINDAN = 0;
  int PRINCHEM = 0;
  int PRINEQV = 0;
  int PRINCONTR = 0;
  int PRININFO = 0;
  int PRINWARN = 1;  ///< 0: warnings are not written
  int PRINPARAMS = 0;
  int EXPORTTABLES = 0;
  int VERSION = 0;
  int DEBUG_PRN = 0;
  int ERROUT_TEST = 0;                  ///< 1: errors are written as warnings (stop suppression)
  int ERROROFF = 0;                     ///< 1: messages that are not E-codes do not stop the run
  std::string NOTPRINWARNLEVEL = "-1";  ///< text 100: warning levels not to write
  int PSEUDOGRAPHICS = 0;
  std::string OPTFL = "!";   ///< text 130: optimisation criteria
  std::string PARTNUMBER;    ///< text 50
  std::string WORKSHOP;      ///< text 50
  std::string TPDESIGNER;    ///< text 50
  std::string PROJECT_NAME;  ///< text 132
  int OPTIMIZATION = 1;
  int USEGRIDZMINVALUE = 1;
  std::string BIENBASELIST;  ///< text 130: list of runout bases
  int AUTOGENERBIENBASE = 1;
  int BIEN_DET_MODE = 0;
  int BIEN_DET_CLASS_HKL = 2;
  int BIEN_DET_BASE = -777;
  float BIEN_DET_VALUE = 0.5f;
  int BIEN_ZAG_MODE = 0;
  int BIEN_ZAG_CLASS_HKL = 1;
  int BIEN_ZAG_BASE = -777;
  float BIEN_ZAG_VALUE = 1.0f;
  int BIEN_PATRON_CLASS = 3;  ///< chuck accuracy class 0..3
  std::string CALCMODEINFO;   ///< text 70
  std::string CALCMODEOPERS;  ///< text 255

  // ---- section [NOVARIL-TM] ("NOVARIL-TM_cmd" is `CommandCode`)
  int NOVARILMODE = 0;   ///< CAD-exchange mode
  int CONTOUR_MAKE = 0;  ///< after reading: the number of kept contour sequences, or 0
  int CONTOURASLIST = 0;
  int CONTOUR_DRAW = 0;
  int SHORTCANVASSIDE = 200;
  int LONGCANVASSIDE = 280;
  int DIM_MAKE = 0;
  int DIM_DATA = 0;
  int DIM_DRAW = 0;
  int DIM_MODE = 0;
  int DIM_EXT = 0;
  int DIM_OVR = 0;
  float DIM_TXT = 1.0f;   ///< after reading: multiplied by 1.7
  float DIM_DIST = 3.0f;  ///< after reading: 33 * DIM_TXT * (1 + DIM_DIST) / 10
  int DIM_LAY = 7;
  std::string dSHERR;                     ///< text 20000: roughness list of the part
  std::string zSHERR;                     ///< text 20000: roughness list of the blank
  std::string PLAN_DIFFPROF = "3,2,1,1";  ///< text 20000
  int PLAN_CUTITSTEP = 4;
  int PLAN_OPERSTEP = 30;
  int PLAN_USETTRZAG = 1;
  int PLAN_LEFTSIDE = 0;
  int PLAN_DRAW = 0;
  std::string dimBASES;  ///< text 20000
  int addBASES = 0;
  std::string zagSURFACES;  ///< text 20000: blank surfaces
  int maxOPTIM_VARIANTS = 10;
  std::string ETPTABLE;                  ///< text 20000
  std::string ETPTABLENAME = "DEFAULT";  ///< text 100
  int ETPSYSTEMUSE = 1;
  int ETPADDZAGTURNING = 0;
  std::string ETOPERATIONSLAYOUT;  ///< text 1000
  int MAKEDOTFILE = 1;
  int PRINNOTES = 0;
  std::string NOTES;  ///< text 20000, read only when PRINNOTES is not 0
  int KULMANPRN = 0;
  std::string KULMANPRNDUMP;  ///< text 20000, read only when KULMANPRN is not 0; pseudographics translated
};

/// The run-wide option set.
extern KernelOptions Opt;

// ---- values derived by the reader
/// The machining directions to calculate; free entries hold NO_VALUE.
extern Array<int, kDirectionListSize> DirectionList;
/// -1: all directions; otherwise the first entry of DirectionList.
extern int FirstDirection;
/// The chosen directions as shown in the report (" [Все]", " [1,3]").
extern std::string DirectionsText;
/// Positions of FREEDOP and FREEDOP_ZAG in the grade names of the chosen system.
extern int FreeGradeIndex;
extern int FreeGradeIndexBlank;
/// Edit descriptor of written nominal values, "F9." and one digit.
extern std::string NominalFormat;
extern Array<int, kOptimisationWeightCount> OptimisationWeights;
/// Warning levels not to write; free entries hold EMPTY_CELL.
extern std::array<int, kSuppressedWarningLevelCount> SuppressedWarningLevels;
/// The kept contour sequences as given (entries 1..count in [0..count-1]).
extern Array<std::string, kContourSeqCount> ContourSeqText;
/// The kept contour sequences as normalised surface lists.
extern Array<std::string, kContourSeqCount> ContourSeqList;
extern Array<int, kStageLayoutSize> StageLayoutTable;
/// Control-card switch; always 1.
extern int PrinKK;
/// The command ("NOVARIL-TM_cmd"). The run changes it as it goes: after a plan
/// is loaded (commands 4 and 5) it becomes 0, so the run goes on as a full
/// calculation on the loaded plan; CommandCodeAsRead keeps the original.
extern int CommandCode;
/// The command as read and checked; never changed afterwards.
extern int CommandCodeAsRead;
/// True when DEBUG_PRN is not 0: switches the debug printouts of the kernel.
extern bool DebugSwitch;
/// The text last stored from the options file ([NOVARIL-TM] after reading).
extern std::string OptionsText;

/// Resets every option to its default and every derived value to its initial
/// contents. Start-up and every test fixture call it.
void clearOptions();

/// Reads "VORTENA.OPT" of the work directory into the option set and derives
/// the values above; writes the messages of bad values (a missing or unusable
/// file stops the run with E999, a bad command with EOPT).
void read_project_options();

/// The same for the options file of the work directory `workDir` (ending in
/// "/"); read_project_options reads the one of WorkDir.
void readProjectOptionsFrom(std::string_view workDir);

/// The path of the options file: the trimmed work directory + "VORTENA.OPT".
std::string optionsFilePath();
std::string optionsFilePath(std::string_view workDir);

}  // namespace vz::kernel::frame

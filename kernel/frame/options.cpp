/*
 * Reads the project options file into run-wide variables, correcting doubtful values and deriving
 * others from them. `readProjectOptionsFrom` clears everything, then loads and reads the section
 * OPTIONS and after it NOVARIL-TM, both through the one buffer `OptionsText`. An absent key
 * generally leaves its field at the cleared default, which is why the clearing comes first. The
 * order of the keys matters: several settling steps use fields, or the debug switch, that were
 * read just before them.
 */
#include "kernel/frame/options.h"

#include "kernel/frame/array_utils.h"
#include "kernel/frame/contour_seq.h"
#include "kernel/frame/errout.h"
#include "kernel/frame/format_catalogue.h"
#include "kernel/frame/free_format.h"
#include "kernel/frame/grade_names.h"
#include "kernel/frame/int_indexed.h"
#include "kernel/frame/kernel_ini.h"
#include "kernel/frame/run_startup.h"
#include "kernel/frame/text_lib.h"

#include <sstream>
#include <vector>

namespace vz::kernel::frame {

KernelOptions Opt;
Array<int, kDirectionListSize> DirectionList;
// -1 when all directions are asked for, otherwise the first entry of `DirectionList`, which is
// NO_VALUE when none was named.
int FirstDirection = -1;
std::string DirectionsText;
int FreeGradeIndex = 0;
int FreeGradeIndexBlank = 0;
std::string NominalFormat = "F9.2";
Array<int, kOptimisationWeightCount> OptimisationWeights;
std::array<int, kSuppressedWarningLevelCount> SuppressedWarningLevels;
Array<std::string, kContourSeqCount> ContourSeqText;
Array<std::string, kContourSeqCount> ContourSeqList;
Array<int, kStageLayoutSize> StageLayoutTable;
int PrinKK = 1;
int CommandCode = 0;
int CommandCodeAsRead = 0;
bool DebugSwitch = false;
// Holds one section at a time; loading the second one replaces the first.
std::string OptionsText;

namespace {

constexpr std::array<int, kStageLayoutSize> kDefaultStageLayout{0,   5,   55,  60,  110, 115, 120,
                                                                125, 175, 180, 185, 235, 250};
constexpr std::array<std::int16_t, 7> kCommandCodes{0, 1, 2, 3, 4, 5, 6};
constexpr const char* kOptionsSection = "OPTIONS";
constexpr const char* kNovarilSection = "NOVARIL-TM";
constexpr const char* kCommandKey = "NOVARIL-TM_cmd";

// Pseudographics of the sketch dump: the typed characters and the code page
// 866 characters they stand for (a character listed twice takes its first).
constexpr const char* kSketchFrom = "--~!(%||@$)^*";
// Pairs with `kSketchFrom` by position, 13 characters each, so both must be changed together. It
// is an array so that sizeof gives its length.
constexpr const char kSketchTo[] = "\xC4\xC4\xCD\xFE\xFA\xF9\xB3\xB3\xBA\xDD\xFA\xF9\xFE";

// Runs at load time so that the option set holds its defaults before any
// start-up code reads it.
const bool kCleared = (clearOptions(), true);

// Reads the keys of one section of the stored options text.
class SectionReader {
 public:
  // Keeps the pointer, not a copy, so the section name has to be a lasting string. Each lookup
  // goes to the current `OptionsText`, so that section must be loaded while the reader is in use.
  explicit SectionReader(const char* section) : m_section(section) {}

  int integer(const char* key, int def) const { return GetIniInt(OptionsText, m_section, key, def); }
  float real(const char* key, float def) const { return GetIniReal(OptionsText, m_section, key, def); }

  // A text option of `width` bytes. The store keeps values whole; a value
  // longer than its option is cut to the option's width, and the report says
  // so, rather than losing the rest unnoticed.
  std::string text(const char* key, std::size_t width, std::string_view def) const {
    std::string v = GetIniString(OptionsText, m_section, key, def);
    if (v.size() > width) {
      // The report appears only when something other than blanks is lost. With width 2, "10   "
      // becomes "10" silently, while "10 5" becomes "10" with a message.
      if (!isBlank(std::string_view(v).substr(width))) {
        printS(utf8To866(" Значение опции ") + key + utf8To866(" длиннее ") + std::to_string(width) +
               utf8To866(" символов: учтены первые ") + std::to_string(width) + ".");
      }
      v.resize(width);
    }
    return std::string(trimRight(v));
  }

 private:
  const char* m_section;
};

std::string trimmedString(std::string_view s) { return std::string(trimRight(s)); }

// (b) The machining directions of NOMDIR.
void settleDirections(const std::string& nomdir) {
  // Reads into a scratch list first and fills `DirectionList` only when the text ended cleanly, so
  // a faulty text leaves all entries at NO_VALUE instead of a partial list.
  DirectionList.fill(NO_VALUE);
  // Only "-1" asks for every direction; a blank text names none.
  const bool all = trimRight(nomdir) == "-1";
  // One slot more than the list holds. Ten directions reach the end of the text at the eleventh
  // read and are accepted; with eleven, the last read still succeeds, the status is not kReadEnd
  // and W001 is issued.
  std::array<std::int16_t, kDirectionListSize + 1> scratch;
  scratch.fill(static_cast<std::int16_t>(NO_VALUE));
  FreeReader reader(all ? std::string_view("-1") : std::string_view(nomdir));
  int status = kReadOk;
  for (auto& entry : scratch) {
    status = reader.read(entry);
    if (status != kReadOk) break;
  }
  if (status == kReadEnd) {
    // Empty items ("1,,3") leave free entries between directions; the
    // directions close up so that every one named is calculated.
    std::size_t k = 0;
    // "1,,3" arrives as 1, NO_VALUE, 3 and is stored as 1, 3. `k` never passes `i`, so the writes
    // stay inside the list.
    for (std::size_t i = 0; i < DirectionList.size(); ++i)
      if (scratch[i] != NO_VALUE) DirectionList[k++] = scratch[i];
  } else {
    ERROUT("W001", {ErrC(1, fitWidth(nomdir, 130))});
  }
  FirstDirection = all ? -1 : DirectionList[0];
  // Shows the text as typed, not the list made from it: "1,,3" gives " [1,,3]".
  DirectionsText = " [" + (all ? utf8To866("Все") : trimmedString(nomdir)) + "]";
}

// (d) The edit descriptor of written nominal values.
void settleNominalFormat(int decimals) {
  // Clamping keeps the descriptor to one decimal digit, which the character arithmetic below
  // relies on: 12 gives "F9.9" and -1 gives "F9.0". `Opt.NOMFORMATSIZE` itself keeps the number as
  // read.
  int digit = decimals;
  if (digit < 0 || digit > 9) {
    digit = digit < 0 ? 0 : 9;
    printS(utf8To866(" Опция NOMFORMATSIZE = ") + std::to_string(decimals) +
           utf8To866(" вне диапазона 0..9: принято ") + std::to_string(digit) + ".");
  }
  NominalFormat = "F9.";
  NominalFormat.push_back(static_cast<char>('0' + digit));
}

// (f) The warning levels not to write: the values read before a fault stay.
void settleSuppressedLevels(const std::string& levels) {
  SuppressedWarningLevels.fill(EMPTY_CELL);
  FreeReader reader(levels);
  for (auto& entry : SuppressedWarningLevels) {
    // Set anew for each item, so that an item left empty stays EMPTY_CELL and does not repeat the
    // level before it.
    std::int16_t v = static_cast<std::int16_t>(EMPTY_CELL);
    if (reader.read(v) != kReadOk) break;
    entry = v;
  }
}

// (g) The weights of the optimisation criteria.
void settleOptimisationWeights(const std::string& optfl) {
  // Weights are set to 2 or 4 here and raised by one at the end, so the results are 3 for an
  // ordinary criterion and 5 for a chosen one. The text "3" gives 3, 3, 5, 3, 3, 3, 3.
  OptimisationWeights.fill(2);
  if (trimRight(optfl) == "!") {
    OptimisationWeights(1) = 4;
    OptimisationWeights(2) = 4;
  } else {
    Array<std::int16_t, kOptimisationWeightCount> listed;
    int count = 0;
    ReadInt2List(optfl, listed, count);
    // The second bound keeps the index inside `listed` whatever count comes back.
    for (int i = 0; i < count && i < kOptimisationWeightCount; ++i) {
      // Square brackets count from 0 and round ones from 1, so `listed[i]` goes with the loop
      // while `OptimisationWeights(k)` goes with the criterion number.
      const int k = listed[i];
      // Criteria are numbered 1..7; another number names no criterion.
      if (k >= 1 && k <= kOptimisationWeightCount) OptimisationWeights(k) = 4;
    }
  }
  for (auto& w : OptimisationWeights) ++w;
}

// (c) The grade codes of dimensions given without deviations.
void settleFreeGrades() {
  // Needs ISO_OCT, both grade texts and `DebugSwitch` to be read already. One status serves both
  // lookups, so each is checked before the next call overwrites it.
  int status = 0;
  FindITIndex(status, Opt.ISO_OCT, Opt.FREEDOP, FreeGradeIndex);
  if (status != 0) ERROUT("K005", {ErrC(1, Opt.FREEDOP)});
  FindITIndex(status, Opt.ISO_OCT, Opt.FREEDOP_ZAG, FreeGradeIndexBlank);
  if (status != 0) ERROUT("K005", {ErrC(1, Opt.FREEDOP_ZAG)});
  if (DebugSwitch) {
    writeLogLine(FreeLine()
                     .text("DET ISOOCT PDOP:")
                     .int2(Opt.ISO_OCT)
                     .text(fitWidth(Opt.FREEDOP, 2))
                     .int2(FreeGradeIndex)
                     .line());
    writeLogLine(FreeLine()
                     .text("ZAG ISOOCT PDOP:")
                     .int2(Opt.ISO_OCT)
                     .text(fitWidth(Opt.FREEDOP_ZAG, 2))
                     .int2(FreeGradeIndexBlank)
                     .line());
  }
}

// The runout of a base surface settled from its four options.
void settleBienBase(int base, int mode, int& cls, float& value) {
  // `cls` and `value` are references to option fields, so the settled runout replaces what was
  // read from the file. In debug mode the trace is collected as one text and then written line by
  // line.
  if (!DebugSwitch) {
    SetBienBaseValue(base, mode, cls, value, nullptr);
    return;
  }
  std::ostringstream debug;
  SetBienBaseValue(base, mode, cls, value, &debug);
  std::istringstream lines(debug.str());
  for (std::string line; std::getline(lines, line);) writeDebugLine(line);
}

// Each value is settled right after its key, because later keys depend on earlier ones. Moving a
// line may therefore change a default or silence a trace.
void readOptionsSection() {
  const SectionReader r(kOptionsSection);
  KernelOptions& o = Opt;
  o.DETAIL_3D_TYPE = r.integer("DETAIL_3D_TYPE", o.DETAIL_3D_TYPE);
  o.PRINTMSGMODE = r.integer("PRINTMSGMODE", o.PRINTMSGMODE);
  // Put in force before the progress line and the remaining keys, so that what they print goes by
  // the mode of the file.
  setPrintMsgMode(o.PRINTMSGMODE);
  printProgressLine(49);
  o.PRINBIEN = r.integer("PRINBIEN", o.PRINBIEN);
  o.ISO_OCT = r.integer("ISO_OCT", o.ISO_OCT);
  // Any other number counts as 1, so the defaults below need to test for 1 only.
  if (o.ISO_OCT != 1 && o.ISO_OCT != 2) o.ISO_OCT = 1;
  o.LGAUSS = r.integer("LGAUSS", o.LGAUSS);
  o.POGR = r.real("POGR", o.POGR);
  o.ZKPR = r.real("ZKPR", o.ZKPR);
  // The default grades depend on ISO_OCT, which must be read first: 1 gives "10" for the part and
  // "15" for the blank, 2 gives "7" and "10".
  o.FREEDOP = r.text("FREEDOP", 2, o.ISO_OCT == 1 ? "10" : "7");
  o.FREEDOP_ZAG = r.text("FREEDOP_ZAG", 2, o.ISO_OCT == 1 ? "15" : "10");
  o.NOMDIR = r.text("NOMDIR", 130, o.NOMDIR);
  settleDirections(o.NOMDIR);
  o.ZCHEME = r.integer("ZCHEME", o.ZCHEME);
  o.APROXDOP = r.integer("APROXDOP", o.APROXDOP);
  o.APROXNOM = r.integer("APROXNOM", o.APROXNOM);
  o.NOMFORMATSIZE = r.integer("NOMFORMATSIZE", o.NOMFORMATSIZE);
  settleNominalFormat(o.NOMFORMATSIZE);
  o.PRINDAN = r.integer("PRINDAN", o.PRINDAN);
  o.PRINCHEM = r.integer("PRINCHEM", o.PRINCHEM);
  o.PRINEQV = r.integer("PRINEQV", o.PRINEQV);
  o.PRINCONTR = r.integer("PRINCONTR", o.PRINCONTR);
  o.PRININFO = r.integer("PRININFO", o.PRININFO);
  o.PRINWARN = r.integer("PRINWARN", o.PRINWARN);
  o.PRINPARAMS = r.integer("PRINPARAMS", o.PRINPARAMS);
  o.EXPORTTABLES = r.integer("EXPORTTABLES", o.EXPORTTABLES);
  o.VERSION = r.integer("VERSION", o.VERSION);
  o.DEBUG_PRN = r.integer("DEBUG_PRN", o.DEBUG_PRN);
  // Must be set before `settleFreeGrades` and `settleBienBase`, which write their traces only when
  // it is on.
  DebugSwitch = o.DEBUG_PRN != 0;
  o.ERROUT_TEST = r.integer("ERROUT_TEST", o.ERROUT_TEST);
  o.ERROROFF = r.integer("ERROROFF", o.ERROROFF);
  o.NOTPRINWARNLEVEL = r.text("NOTPRINWARNLEVEL", 100, o.NOTPRINWARNLEVEL);
  settleSuppressedLevels(o.NOTPRINWARNLEVEL);
  o.PSEUDOGRAPHICS = r.integer("PSEUDOGRAPHICS", o.PSEUDOGRAPHICS);
  o.OPTFL = r.text("OPTFL", 130, o.OPTFL);
  settleOptimisationWeights(o.OPTFL);
  o.PARTNUMBER = r.text("PARTNUMBER", 50, o.PARTNUMBER);
  o.WORKSHOP = r.text("WORKSHOP", 50, o.WORKSHOP);
  o.TPDESIGNER = r.text("TPDESIGNER", 50, o.TPDESIGNER);
  o.PROJECT_NAME = r.text("PROJECT_NAME", 132, o.PROJECT_NAME);
  PrinKK = 1;
  o.OPTIMIZATION = r.integer("OPTIMIZATION", o.OPTIMIZATION);
  settleFreeGrades();
  o.USEGRIDZMINVALUE = r.integer("USEGRIDZMINVALUE", o.USEGRIDZMINVALUE);
  o.BIENBASELIST = r.text("BIENBASELIST", 130, o.BIENBASELIST);
  o.AUTOGENERBIENBASE = r.integer("AUTOGENERBIENBASE", o.AUTOGENERBIENBASE);
  o.BIEN_DET_MODE = r.integer("BIEN_DET_MODE", o.BIEN_DET_MODE);
  o.BIEN_DET_CLASS_HKL = r.integer("BIEN_DET_CLASS_HKL", o.BIEN_DET_CLASS_HKL);
  o.BIEN_DET_BASE = r.integer("BIEN_DET_BASE", o.BIEN_DET_BASE);
  o.BIEN_DET_VALUE = r.real("BIEN_DET_VALUE", o.BIEN_DET_VALUE);
  settleBienBase(o.BIEN_DET_BASE, o.BIEN_DET_MODE, o.BIEN_DET_CLASS_HKL, o.BIEN_DET_VALUE);
  o.BIEN_ZAG_MODE = r.integer("BIEN_ZAG_MODE", o.BIEN_ZAG_MODE);
  o.BIEN_ZAG_CLASS_HKL = r.integer("BIEN_ZAG_CLASS_HKL", o.BIEN_ZAG_CLASS_HKL);
  o.BIEN_ZAG_BASE = r.integer("BIEN_ZAG_BASE", o.BIEN_ZAG_BASE);
  o.BIEN_ZAG_VALUE = r.real("BIEN_ZAG_VALUE", o.BIEN_ZAG_VALUE);
  o.BIEN_PATRON_CLASS = CheckPatronClass(r.integer("BIEN_PATRON_CLASS", o.BIEN_PATRON_CLASS));
  settleBienBase(o.BIEN_ZAG_BASE, o.BIEN_ZAG_MODE, o.BIEN_ZAG_CLASS_HKL, o.BIEN_ZAG_VALUE);
  o.CALCMODEINFO = r.text("CALCMODEINFO", 70, o.CALCMODEINFO);
  o.CALCMODEOPERS = r.text("CALCMODEOPERS", 255, o.CALCMODEOPERS);
}

// (i) The contour sequences CONTOUR_SEQ0..9: the kept ones are numbered from
// 1 without gaps.
void readContourSequences(const SectionReader& r) {
  int count = 0;
  for (int n = 0; n < kContourSeqCount; ++n) {
    const std::string key = "CONTOUR_SEQ" + std::to_string(n);
    const std::string value = r.text(key.c_str(), kContourSeqWidth, "");
    // The blank test comes first, so `value[0]` is never taken from an empty text. A leading "@"
    // or "*" switches a sequence off: with SEQ0 and SEQ2 set and SEQ1 starred, the two kept ones
    // get numbers 1 and 2.
    if (isBlank(value) || value[0] == '@' || value[0] == '*') continue;
    ++count;
    ContourSeqText(count) = value;
    // Parsing works on a copy, so `ContourSeqText` keeps the sequence as it was typed.
    std::string seq = value;
    ParseContourSeq(seq);
    ContourSeqList(count) = MakeSurfAsList(seq, count);
  }
  KernelOptions& o = Opt;
  // CONTOUR_MAKE comes in as a switch and leaves as the number of kept sequences, which may be 0.
  // When it is off, the number goes to CONTOURASLIST instead, replacing the value read, and the
  // canvas keys are not read at all.
  if (o.CONTOUR_MAKE != 0) {
    o.CONTOUR_MAKE = count;
    o.CONTOUR_DRAW = r.integer("CONTOUR_DRAW", o.CONTOUR_DRAW);
    o.SHORTCANVASSIDE = r.integer("SHORTCANVASSIDE", o.SHORTCANVASSIDE);
    o.LONGCANVASSIDE = r.integer("LONGCANVASSIDE", o.LONGCANVASSIDE);
  } else {
    o.CONTOURASLIST = count;
  }
}

// (j) The command key. `contourMakeAsRead` is CONTOUR_MAKE as the file gives
// it, before rule (i) replaced it by the number of kept sequences.
void settleCommand(int contourMakeAsRead) {
  KernelOptions& o = Opt;
  // A result of 0 means that the code is not in the set. -1 is accepted besides the listed codes 0
  // to 6.
  if (IsInSet(CommandCode, std::span<const std::int16_t>(kCommandCodes), static_cast<int>(kCommandCodes.size())) == 0 &&
      CommandCode != -1) {
    ERROUT("EOPT", {ErrC(1, LastIniPath()), ErrC(2, kCommandKey), ErrI(3, CommandCode)});
  }
  CommandCodeAsRead = CommandCode;
  // With CONTOUR_MAKE=1 and every sequence starred, CONTOUR_MAKE is 0 here while
  // `contourMakeAsRead` is still 1, so the explanation is printed and GR90 shows 1. With the
  // switch off in the file, only GR90 appears, showing 0.
  if ((CommandCode == 1 || CommandCode == 2) && o.CONTOUR_MAKE == 0) {
    // Contours asked for but none kept: rule (i) has turned CONTOUR_MAKE to
    // 0, which would name the switch as the cause. Say what is missing and
    // give the switch as the file holds it.
    if (contourMakeAsRead != 0)
      printS(utf8To866(" Контуры включены (CONTOUR_MAKE=") + std::to_string(contourMakeAsRead) +
             utf8To866("), но не задана ни одна последовательность контуров: CONTOUR_SEQ0..CONTOUR_SEQ") +
             std::to_string(kContourSeqCount - 1) + utf8To866(" пусты или отключены (\"**\")."));
    ERROUT("GR90", {ErrI(1, contourMakeAsRead), ErrI(2, CommandCode)});
  }
  // For commands 3 and 4 the switch is turned off with a warning, and only if it is exactly 1.
  // Command 6 turns it off below without a word.
  if ((CommandCode == 3 || CommandCode == 4) && o.PRINBIEN == 1) {
    ERROUT("WP00");
    o.PRINBIEN = 0;
  }
  if (CommandCode == 6) o.PRINBIEN = 0;
}

// (k) The layout of the operations in the stage plan: exactly 12 values.
void settleStageLayout(const std::string& layout) {
  // The default goes in first, so a blank text or one with a different number of values keeps the
  // whole default layout and never mixes the two.
  StageLayoutTable = kDefaultStageLayout;
  if (isBlank(layout)) return;
  std::array<std::int16_t, kStageLayoutSize> read;
  int count = -1;
  ReadInt2List(layout, read, count);
  if (count == kStageLayoutSize - 1)
    for (std::size_t i = 0; i < read.size(); ++i) StageLayoutTable[i] = read[i];
}

void readNovarilSection() {
  const SectionReader r(kNovarilSection);
  KernelOptions& o = Opt;
  o.NOVARILMODE = r.integer("NOVARILMODE", o.NOVARILMODE);
  o.CONTOUR_MAKE = r.integer("CONTOUR_MAKE", o.CONTOUR_MAKE);
  // Has to be taken before `readContourSequences`, which overwrites the field with a count.
  const int contourMakeAsRead = o.CONTOUR_MAKE;
  o.CONTOURASLIST = r.integer("CONTOURASLIST", o.CONTOURASLIST);
  readContourSequences(r);
  o.DIM_MAKE = r.integer("DIM_MAKE", o.DIM_MAKE);
  // The file's DIM_DATA counts only while DIM_MAKE is 0; otherwise it is forced to 0 and the key
  // is ignored.
  o.DIM_DATA = o.DIM_MAKE == 0 ? r.integer("DIM_DATA", o.DIM_DATA) : 0;
  o.DIM_DRAW = r.integer("DIM_DRAW", o.DIM_DRAW);
  // Dimensions are not drawn without contours. CONTOUR_DRAW was settled by `readContourSequences`,
  // so this test must stay after that call.
  if (o.CONTOUR_DRAW == 0) o.DIM_DRAW = 0;
  o.DIM_MODE = r.integer("DIM_MODE", o.DIM_MODE);
  o.DIM_EXT = r.integer("DIM_EXT", o.DIM_EXT);
  o.DIM_OVR = r.integer("DIM_OVR", o.DIM_OVR);
  o.DIM_TXT = r.real("DIM_TXT", o.DIM_TXT);
  o.DIM_DIST = r.real("DIM_DIST", o.DIM_DIST);
  // (m) Text height and distance of the dimension sketch, in this order.
  o.DIM_TXT = o.DIM_TXT * 1.7f;
  // Uses the text height already scaled above, so swapping the two lines would change the
  // distance. A height of 2 and a distance of 0.5 give 3.4 and then 33 * 3.4 * 1.5 / 10 = 16.83.
  o.DIM_DIST = 33.0f * o.DIM_TXT * (1.0f + o.DIM_DIST) / 10.0f;
  o.DIM_LAY = r.integer("DIM_LAY", o.DIM_LAY);
  CommandCode = r.integer(kCommandKey, CommandCode);
  // Needs the contour count and PRINBIEN, and may still turn PRINBIEN off.
  settleCommand(contourMakeAsRead);
  o.dSHERR = r.text("dSHERR", kLongTextWidth, o.dSHERR);
  o.zSHERR = r.text("zSHERR", kLongTextWidth, o.zSHERR);
  o.PLAN_DIFFPROF = r.text("PLAN_DIFFPROF", kLongTextWidth, o.PLAN_DIFFPROF);
  o.PLAN_CUTITSTEP = r.integer("PLAN_CUTITSTEP", o.PLAN_CUTITSTEP);
  o.PLAN_OPERSTEP = r.integer("PLAN_OPERSTEP", o.PLAN_OPERSTEP);
  o.PLAN_USETTRZAG = r.integer("PLAN_USETTRZAG", o.PLAN_USETTRZAG);
  o.PLAN_LEFTSIDE = r.integer("PLAN_LEFTSIDE", o.PLAN_LEFTSIDE);
  o.PLAN_DRAW = r.integer("PLAN_DRAW", o.PLAN_DRAW);
  o.dimBASES = r.text("dimBASES", kLongTextWidth, o.dimBASES);
  o.addBASES = r.integer("addBASES", o.addBASES);
  o.zagSURFACES = r.text("zagSURFACES", kLongTextWidth, o.zagSURFACES);
  o.maxOPTIM_VARIANTS = r.integer("maxOPTIM_VARIANTS", o.maxOPTIM_VARIANTS);
  o.ETPTABLE = r.text("ETPTABLE", kLongTextWidth, o.ETPTABLE);
  o.ETPTABLENAME = r.text("ETPTABLENAME", 100, o.ETPTABLENAME);
  o.ETPSYSTEMUSE = r.integer("ETPSYSTEMUSE", o.ETPSYSTEMUSE);
  o.ETPADDZAGTURNING = r.integer("ETPADDZAGTURNING", o.ETPADDZAGTURNING);
  o.ETOPERATIONSLAYOUT = r.text("ETOPERATIONSLAYOUT", 1000, o.ETOPERATIONSLAYOUT);
  settleStageLayout(o.ETOPERATIONSLAYOUT);
  o.MAKEDOTFILE = r.integer("MAKEDOTFILE", o.MAKEDOTFILE);
  o.PRINNOTES = r.integer("PRINNOTES", o.PRINNOTES);
  // With PRINNOTES off the key is not looked up, so NOTES keeps its cleared value whatever the
  // file holds.
  if (o.PRINNOTES != 0) o.NOTES = r.text("NOTES", kLongTextWidth, o.NOTES);
  o.KULMANPRN = r.integer("KULMANPRN", o.KULMANPRN);
  if (o.KULMANPRN != 0) {
    // (l) The sketch is typed with plain characters and shown with pseudographics.
    o.KULMANPRNDUMP = r.text("KULMANPRNDUMP", kLongTextWidth, o.KULMANPRNDUMP);
    // The length is passed explicitly, less the terminating NUL, so that the NUL does not count as
    // a replacement character.
    o.KULMANPRNDUMP = TranslateChars(o.KULMANPRNDUMP, kSketchFrom, std::string_view(kSketchTo, sizeof kSketchTo - 1));
  }
}

}  // namespace

// Also runs while the program loads, through `kCleared`, so the variables it resets must be
// defined above that constant: within one source file, initialisation follows the order of
// definition.
void clearOptions() {
  Opt = KernelOptions{};
  DirectionList.fill(NO_VALUE);
  FirstDirection = -1;
  DirectionsText.clear();
  FreeGradeIndex = 0;
  FreeGradeIndexBlank = 0;
  NominalFormat = "F9.2";
  // The same weights that `settleOptimisationWeights` makes of the text "!".
  OptimisationWeights = {5, 5, 3, 3, 3, 3, 3};
  SuppressedWarningLevels.fill(EMPTY_CELL);
  for (auto& s : ContourSeqText) s.clear();
  for (auto& s : ContourSeqList) s.clear();
  StageLayoutTable = kDefaultStageLayout;
  PrinKK = 1;
  CommandCode = 0;
  CommandCodeAsRead = 0;
  DebugSwitch = false;
  OptionsText.clear();
  clearContourSurfaces();
  // Follows the reset of `Opt`, so the message mode also returns to its default and does not carry
  // over from an earlier run.
  setPrintMsgMode(Opt.PRINTMSGMODE);
}

// No separator is put between the two parts, so the directory text has to end with its own if one
// is needed. Trailing blanks are dropped because they would become part of the path.
std::string optionsFilePath(std::string_view workDir) { return std::string(trimRight(workDir)) + kOptionsFileName; }

void readProjectOptionsFrom(std::string_view workDir) {
  clearOptions();
  const std::string path = optionsFilePath(workDir);
  // Below 1 covers both -1 for a file that cannot be opened and 0 for one that yields no text. If
  // ERROUT comes back, the options stay at their cleared defaults and the second section is not
  // tried.
  if (LoadIniSection(path, OptionsText, kOptionsSection) < 1) {
    printS(utf8To866(" Ошибка открытия или чтения файла опций проекта: ") + path);
    ERROUT("E999");
    return;
  }
  readOptionsSection();
  if (LoadIniSection(path, OptionsText, kNovarilSection) < 1) {
    printS(
        utf8To866(" В файле опций проекта: VORTENA.OPT не задана секция [NOVARIL-TM]. "
                  "Будут использованы умолчания."));
    // After a failed open the buffer would still hold the OPTIONS lines. A lone NUL has no header
    // line after it, so every lookup returns its default, and `readNovarilSection` can still run
    // and settle the derived values.
    OptionsText.assign(1, '\0');
  }
  readNovarilSection();
}

// Takes the directory from `WorkDir`, which must be set before the call.
void read_project_options() { readProjectOptionsFrom(WorkDir); }

std::string optionsFilePath() { return optionsFilePath(WorkDir); }

}  // namespace vz::kernel::frame

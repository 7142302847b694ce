/*
 * Turns the option set into report lines, using catalogue formats chosen by group and number. Most
 * values go through `catalogueLine`, which writes each record without trailing blanks; the contour
 * and sketch switches are first composed as 132-byte texts, so that two of them can share one
 * written line. Everything is taken from run-wide state (`Opt`, `DirectionsText`,
 * `ContourSeqText`, `CommandCode`), so the options must have been read before. Listing the contour
 * sequences also shortens the stored entries.
 */
#include "kernel/frame/options_echo.h"

#include "kernel/frame/edit_format.h"
#include "kernel/frame/errout.h"
#include "kernel/frame/format_catalogue.h"
#include "kernel/frame/free_format.h"
#include "kernel/frame/options.h"
#include "kernel/frame/text_lib.h"

#include <algorithm>

namespace vz::kernel::frame {

namespace {

constexpr std::size_t kLineTextWidth = 132;
constexpr std::size_t kDirectionsTextWidth = 130;
constexpr std::size_t kNoteRecordWidth = 20000;

FmtValue yesNo(int option) { return FmtValue::A(YesNoText(option != 0)); }
// Gives a field its full fixed width, whereas `trimmed` passes just the used part; the padding
// left at the end of a record is dropped by `catalogueLine`.
FmtValue text(std::string_view s, std::size_t width) { return FmtValue::A(fitWidth(s, width)); }
FmtValue trimmed(std::string_view s) { return FmtValue::A(trimRight(s)); }

// One catalogue line (all the records its format writes) to the report,
// without trailing blanks (a full-width text value would leave thousands).
void catalogueLine(int group, int number, const FmtValues& values = {}) {
  for (const std::string& record : FOUT_Records(group, number, values)) writeLogLine(trimRight(record));
}

// A 132-byte line text composed with a catalogue format.
std::string lineText(int group, int number, const FmtValues& values) {
  return fitWidth(formatLine(FOUT(group, number), values), kLineTextWidth);
}

std::string gradeSystemText() { return Opt.ISO_OCT == 2 ? "OCT " : "ISO "; }

// Both texts take 16 bytes in code page 866, hence the blank after the shorter one.
std::string partKindText() { return utf8To866(Opt.DETAIL_3D_TYPE == 1 ? "(тело вращения) " : "(плоская деталь)"); }

// The listed contour sequences: each entry loses its comment (also in the
// stored entry) and is numbered from 0.
void listContourSequences(int count) {
  // The option value serves as the count, so it is limited to the table: 12 lists 10 entries, and
  // 0 or a negative value lists none.
  const int n = std::clamp(count, 0, kContourSeqCount);
  for (int t = 1; t <= n; ++t) {
    std::string& entry = ContourSeqText(t);
    const std::size_t at = entry.find('@');
    if (at != std::string::npos) entry.resize(at);
    catalogueLine(13, 20, {FmtValue::I(t - 1), trimmed(entry)});
  }
}

// The notes and the sketch are written as one record: every part after a
// carriage return and three blanks.
void writeNoteRecord(std::string_view body) {
  // The limit applies after the replacement, and each three-byte "#13" grows to four bytes, so a
  // long text can lose its end. "A#13B" is written as a blank, then CR, three blanks, "A", CR,
  // three blanks, "B".
  std::string record = "\r   ";
  record.append(StrReplace(body, "#13", "\r   "));
  if (record.size() > kNoteRecordWidth) record.resize(kNoteRecordWidth);
  std::string line = " ";
  line.append(trimRight(record));
  writeLogLine(line);
}

}  // namespace

std::string YesNoText(bool value) { return utf8To866(value ? "  Да" : " Нет"); }

void PrintCalcOptions() {
  const KernelOptions& o = Opt;
  if (o.PRINPARAMS != 0) {
    const bool withRunouts = o.PRINBIEN != 0;
    // Values are matched to the format by position, so the order of these calls is the layout.
    // Format 11 takes 16 values; format 111 takes 21, adding the part kind in front and the four
    // runout bases and values after the blank's grade. A new value needs a change in both formats.
    FmtValues v;
    if (withRunouts) v.push_back(FmtValue::A(partKindText()));
    v.push_back(yesNo(o.PRINBIEN));
    v.push_back(text(DirectionsText, kDirectionsTextWidth));
    v.push_back(FmtValue::A(gradeSystemText()));
    v.push_back(yesNo(o.USEGRIDZMINVALUE));
    v.push_back(text(o.FREEDOP, 2));
    v.push_back(text(o.FREEDOP_ZAG, 2));
    if (withRunouts) {
      v.push_back(FmtValue::I(o.BIEN_DET_BASE));
      v.push_back(FmtValue::R(o.BIEN_DET_VALUE));
      v.push_back(FmtValue::I(o.BIEN_ZAG_BASE));
      v.push_back(FmtValue::R(o.BIEN_ZAG_VALUE));
    }
    v.push_back(FmtValue::I(o.LGAUSS));
    v.push_back(yesNo(o.PRINDAN));
    v.push_back(FmtValue::R(o.POGR));
    v.push_back(yesNo(o.PRINCHEM));
    v.push_back(FmtValue::R(o.ZKPR));
    v.push_back(yesNo(o.PRINEQV));
    v.push_back(yesNo(o.APROXDOP));
    v.push_back(yesNo(o.PRINCONTR));
    v.push_back(yesNo(o.APROXNOM));
    v.push_back(yesNo(o.PRINWARN));
    catalogueLine(1, withRunouts ? 111 : 11, v);
  }
  if (o.PRININFO == 1) {
    catalogueLine(1, 42, {trimmed(o.PARTNUMBER), trimmed(o.WORKSHOP), trimmed(o.TPDESIGNER), trimmed(o.PROJECT_NAME)});
  }
}

void PrintContourAndPlanOptions() {
  const KernelOptions& o = Opt;
  catalogueLine(13, 11);
  const std::string a = lineText(13, 12, {yesNo(o.CONTOUR_MAKE), yesNo(o.CONTOURASLIST)});
  // Lines that do not apply stay blank; a blank `b` tells the code below to write `a` alone,
  // without a carriage return.
  const std::string blank(kLineTextWidth, ' ');
  std::string b = blank, c = blank, d = blank;
  if (o.CONTOUR_MAKE != 0) {
    b = lineText(13, 13, {yesNo(o.CONTOUR_DRAW)});
    c = lineText(13, 14, {yesNo(o.DIM_MAKE)});
    if (o.DIM_MAKE != 0) d = lineText(13, 15, {yesNo(o.DIM_DRAW)});
  }
  if (isBlank(b)) {
    writeLogLine(FreeLine().text(trimRight(a)).line());
  } else {
    writeLogLine(FreeLine().text(std::string(trimRight(a)) + "\r" + b).line());
  }
  if (o.CONTOUR_MAKE != 0) {
    catalogueLine(13, 19);
    listContourSequences(o.CONTOUR_MAKE);
  }
  if (o.CONTOURASLIST != 0) {
    catalogueLine(13, 1019);
    listContourSequences(o.CONTOURASLIST);
  }
  if (CommandCode == 1 || CommandCode == 2) {
    // `c` loses its padding and `d` follows directly, so any gap between them must come from the
    // format of `d`.
    writeLogLine(FreeLine().text(std::string(trimRight(c)) + d).line());
    if (o.DIM_MAKE != 0) {
      catalogueLine(13, 16);
      catalogueLine(
          13, 17,
          {yesNo(o.DIM_MODE), yesNo(o.DIM_EXT), yesNo(o.DIM_OVR), FmtValue::R(o.DIM_TXT), FmtValue::I(o.DIM_LAY)});
    }
  }
  if (CommandCode == 3) {
    catalogueLine(13, 21, {yesNo(o.PLAN_USETTRZAG)});
    if (o.PLAN_USETTRZAG == 0) {
      if (!isBlank(o.zagSURFACES)) {
        catalogueLine(13, 22, {text(o.zagSURFACES, kLongTextWidth)});
      } else {
        ERROUT("WP12");
      }
      catalogueLine(13, 26, {text(o.PLAN_DIFFPROF, kLongTextWidth)});
      catalogueLine(13, 24, {FmtValue::I(o.PLAN_CUTITSTEP), FmtValue::I(o.PLAN_OPERSTEP)});
    }
  }
  // `CommandCode` becomes 0 once a plan is loaded, so this branch is reached only if the echo runs
  // before that.
  if (CommandCode == 4) {
    catalogueLine(13, 21, {yesNo(o.PLAN_USETTRZAG)});
    if (!isBlank(o.dimBASES)) catalogueLine(13, 23, {trimmed(o.dimBASES)});
    if (o.CONTOUR_MAKE != 0 && o.PLAN_LEFTSIDE != 0) catalogueLine(13, 25, {FmtValue::I(o.PLAN_LEFTSIDE)});
  }
}

void PrintNotesAndSketch() {
  const KernelOptions& o = Opt;
  if (o.PRINNOTES == 1) {
    catalogueLine(1, 106);
    writeNoteRecord(o.NOTES);
  }
  if (o.KULMANPRN == 1) {
    catalogueLine(1, 6);
    writeNoteRecord(o.KULMANPRNDUMP);
  }
}

}  // namespace vz::kernel::frame

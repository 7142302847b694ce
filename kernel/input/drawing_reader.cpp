#include "kernel/input/drawing_reader.h"

#include "kernel/frame/array_utils.h"
#include "kernel/frame/edit_format.h"
#include "kernel/frame/format_catalogue.h"
#include "kernel/frame/free_format.h"
#include "kernel/frame/grade_names.h"
#include "kernel/frame/int_indexed.h"
#include "kernel/frame/options.h"
#include "kernel/frame/run_clock.h"
#include "kernel/frame/run_startup.h"
#include "kernel/frame/run_tables.h"
#include "kernel/frame/text_lib.h"
#include "kernel/input/dbf_table.h"
#include "kernel/input/decoders.h"
#include "kernel/input/dim_types.h"
#include "kernel/input/drawing_graph.h"
#include "kernel/input/drawing_preread.h"
#include "kernel/input/drawing_tables.h"
#include "kernel/input/drawing_tolerances.h"
#include "kernel/input/surface_kinds.h"
#include "kernel/input/tolerance_lookup.h"

#include <array>
#include <cmath>
#include <map>
#include <string>

namespace vz::kernel::input {

using frame::ErrC;
using frame::ErrI;
using frame::ErrR;
using frame::FmtValue;
using frame::FreeLine;
using frame::Opt;

namespace {

constexpr int kNotDecoded = -77;
constexpr std::size_t kCommentWidth = 60;

frame::Array<std::string, kDesignDimCapacity + 1> g_comments;

const std::string& k866(const char* utf8) {
  static std::map<const char*, std::string> cache;
  auto it = cache.find(utf8);
  if (it == cache.end()) it = cache.emplace(utf8, frame::utf8To866(utf8)).first;
  return it->second;
}

void debugLine(const std::string& line) {
  if (frame::DebugSwitch) frame::writeDebugLine(line);
}

void reportLines(int group, int number, const frame::FmtValues& values) {
  for (const std::string& line : frame::FOUT_Records(group, number, values)) frame::writeLogLine(line);
}

void appendToSurfLists(int surface, int kind) {
  if (kind >= 1 && kind <= 5) {
    if (IL < kSurfListCapacity) SurfList15(++IL) = surface;
    if ((kind == 4 || kind == 5) && NSurf45 < kSurfListCapacity) SurfList45(++NSurf45) = surface;
  } else if (NSurf68 < kSurfListCapacity) {
    SurfList68(++NSurf68) = surface;
  }
}

void storeRowTexts(int j, int row, const DrawingRecord& rec) {
  TkrLineData& d = TKR_LINE_DATA(j);
  d.PlacementText = frame::fitWidth(rec.placement, 10);
  d.AuxText = frame::fitWidth(rec.aux, 10);
  d.DrawingRef = std::string(frame::trimRight(rec.drawingRef));
  // The texts of a row also stay with the row itself, for the messages.
  if (row >= 1 && row <= kDrawingRowCapacity) {
    DrawingRowRef& r = DrawingRowRefs(row);
    r.drawingRef = d.DrawingRef;
    r.startSurface = rec.NR;
    r.endSurface = rec.KR;
  }
}

std::string cut(std::string s, std::size_t width) {
  if (s.size() > width) s.resize(width);
  return s;
}

std::string fromNominalField(const std::string& designation) {
  return cut(k866("Из поля номинала  : ") + frame::DeleteChar(designation, '-'), kCommentWidth);
}

std::string deviationText(float v) { return std::string(frame::trimBoth(frame::RealToStrFmt("F7.3", v, true, true))); }

/// The placement value of a placement text: none for a blank, unreadable or zero text.
float placementValue(std::string_view text) {
  const float v = frame::StrToReal(text);
  if (v == frame::kStrToRealError || v == 0.0f || !std::isfinite(v)) return kNoPlacement;
  return v;
}

struct Decoded {
  float P = 0.0f;
  float factor = 1.0f;
  float upper = 0.0f;
  float lower = 0.0f;
};

// The nominal, kind factor and deviations of a designation (the row's own
// deviations stand unless a range or a fit replaces them).
Decoded decodeDesignation(const DrawingRecord& rec, int kind, int row, std::string& comment) {
  Decoded d;
  d.upper = rec.upper;
  d.lower = rec.lower;
  std::string designation(frame::trimRight(rec.designation));
  frame::LatinAToCyrillic(designation);
  int letter = kNotDecoded;
  int grade = kNotDecoded;
  if (DecodRange(designation, d.factor, d.P, d.upper, d.lower) == 1) {
    if (layerOffset(rec.NR, rec.KR, kind) != 0) {
      // A layer is given by its smaller limit with the whole span above it.
      d.P = std::fabs(std::fabs(d.P) - d.upper);
      d.upper = d.upper - d.lower;
      d.lower = 0.0f;
    }
    debugLine(FreeLine().text("-1NOM decode: SNOM" + designation + " RBO, RHO:").real(d.upper).real(d.lower).line());
  } else {
    if (DecodNomFit(Opt.ISO_OCT, designation, d.factor, d.P, letter, grade) != 1)
      raiseDrawingMessage("K201", {ErrC(1, designation), ErrI(2, rec.NR), ErrI(3, rec.KR)}, row, kColDesignation);
    debugLine(FreeLine()
                  .text(" 0NOM decode: SNOM" + designation + " itType, itVal:")
                  .int2(letter)
                  .int2(grade)
                  .text(" RBO, RHO:")
                  .real(d.upper)
                  .real(d.lower)
                  .line());
  }
  if (d.upper - d.lower <= 1e-5f && grade == kNoFitOrGrade)
    comment = k866("Из неук.отклонений: ") + std::string(frame::trimLeft(frame::IntToStr(frame::FreeGradeIndex)));
  if (letter > 0) {
    std::string letterText;
    const int holeFlag = FitLetterByCode(letter, letterText);
    if (grade == kNoFitOrGrade) grade = frame::FreeGradeIndex;
    float T = 0.0f;
    FINDDOP_NOERR(DBF_STATUS, Opt.ISO_OCT, grade, d.P, holeFlag, T);
    const bool explicitGiven = d.upper - d.lower > 1e-5f;
    const std::string note =
        cut(k866(" ?откл: ") + deviationText(d.upper) + ".." + deviationText(d.lower), kCommentWidth);
    comment = fromNominalField(designation);
    float newUpper = 0.0f, newLower = 0.0f, compared = 0.0f, target = 0.0f;
    switch (letter) {
      case kFitShaftH:
      case kFitClassShaft:
        newUpper = 0.0f;
        newLower = -T;
        compared = d.lower;
        target = newLower;
        break;
      case kFitHoleH:
      case kFitClassHole:
        newUpper = T;
        newLower = 0.0f;
        compared = d.upper;
        target = newUpper;
        break;
      default:  // js, JS
        newUpper = T / 2.0f;
        newLower = -T / 2.0f;
        compared = d.lower;
        target = newLower;
        break;
    }
    if (explicitGiven && !frame::EQreal(compared, target))
      comment = cut(std::string(frame::trimRight(comment)) + note, kCommentWidth);
    d.upper = newUpper;
    d.lower = newLower;
    debugLine(FreeLine().text(" 2NOM decode: SNOM" + designation + " RBO, RHO:").real(d.upper).real(d.lower).line());
  }
  return d;
}

// Rows of the direction beyond the reader's room are refused with a message
// naming the first of them, never dropped unseen. The search reads on with
// rows of its own: the end row of the table stays the last row taken.
void refuseRowsBeyondBlock(frame::KernelFile& file, int lastRow) {
  int row = lastRow;
  while (true) {
    DrawingRecord rec;
    const RecordRead st = nextDrawingRow(file, rec, row);
    if (st == RecordRead::Blank) continue;
    if (st != RecordRead::Ok) return;
    if (rec.dir != TableDirection) continue;
    raiseDrawingMessage("K163", {ErrI(1, TableDirection), ErrI(2, kTkrBlockRows - 1), ErrI(3, row)}, row, 0);
    return;
  }
}

}  // namespace

const std::string& DimComment(int k) {
  static const std::string none;
  if (k < 1 || k > kDesignDimCapacity) return none;
  return g_comments[k];
}

#pragma GCC diagnostic push
// GCC 12 warns falsely of overlapping copies in std::string insert and replace once they are inlined.
#pragma GCC diagnostic ignored "-Wrestrict"
std::string drawingDimRecordLine(int i, int workbenchRow) {
  TkrDims& t = TKR_DIMS;
  float P = t.P(i), upper = t.BO(i), lower = t.HO(i);
  frame::ScaleNomBOHO(P, upper, lower, t.Tcoff(i));
  std::string name = std::string(1, DimLetterByKind(t.Tcoff(i), 1)) + std::string(11, ' ');
  const std::string nominalText = frame::RealToStrFmt("F10.3", P, true, false).substr(0, 12);
  const int sign = P >= 0.0f ? 1 : -1;
  const std::string upperText = frame::RealToStrFmt("F7.3", upper, true, true).substr(0, 12);
  const std::string lowerText = frame::RealToStrFmt("F7.3", lower, true, true).substr(0, 12);
  const std::string& placement = TKR_LINE_DATA(t.TKR(i)).PlacementText;

  ++DimRecordCounter;
  int type = std::abs(layerOffset(t.KH(i), t.KK(i), t.MZLS(i)));
  const int writtenEnd = Is_surf_XTO_COATING(t.KK(i)) != 0 ? t.KH(i) : t.KK(i);
  if (frame::IsInSet(writtenEnd, CONE_SPEC.fromOne(), ConeSpecCount) > 0)
    name = frame::fitWidth("*" + std::string(frame::trimBoth(name)), 12);
  if (type == 0) type = DimTypeByLetter(name[0]);

  FreeLine l;
  auto key = [&](const char* k) { l.text(std::string("(\"") + k + "\" . "); };
  auto close = [&] { l.text(")"); };
  auto quoted = [&](std::string_view s, std::size_t w) { l.text(frame::fitWidth(frame::QuoteStr(s), w)); };
  l.text("(");
  key("NOP"), l.int2(-1000), close();
  key("DNAME"), quoted(name, 14), close();
  key("DTYPE"), l.int2(type), close();
  key("NR"), l.int2(t.KH(i)), close();
  key("KR"), l.int2(writtenEnd), close();
  key("DIR"), l.int2(frame::CurrentDirection), close();
  key("NOM"), quoted(nominalText + " ", 15), close();
  key("ZNAK"), l.int2(sign), close();
  key("BO"), quoted(upperText, 14), close();
  key("HO"), quoted(lowerText, 14), close();
  key("SEQNO"), l.int4(0), close();
  key("TMAR"), l.int4(DimRecordCounter), close();
  key("ZMIN"), quoted("", 14), close();
  key("METRIX"), l.text(frame::RealToStrFmt10("F10.1", placementValue(placement))), close();
  key("ABSMETRIX"), l.text(std::to_string(kRecordFieldUnset)), close();
  key("DIMPREFIXED"), l.int4(1), close();
  key("DWGNAME"), quoted("VORTENA-Z", 12), close();
  key("IDTTRRAW"), l.int2(workbenchRow), close();
  key("CMD"), l.int2(frame::CommandCodeAsRead), close();
  key("MOD"), l.text("ACADTKR"), close();
  l.text(")");
  return l.line();
}
#pragma GCC diagnostic pop

namespace {

// The second reading of the table: the rows of the current direction.
struct DrawingPass {
  frame::KernelFile file;
  DrawingRecord rec;
  int row = 0;
  int rootKind = 0;
  int lastStart = 0;
  int count = 0;  ///< design dimensions accepted
  bool rootUsed = false;
  bool freeSeen = false;  ///< a dimension without deviations: its tolerance is the free one
  bool saidTooMany = false;
};

void debugLayerLists() {
  if (!frame::DebugSwitch) return;
  FreeLine coat, xto;
  coat.text("TKR COAT:");
  xto.text("TKR  XTO:");
  for (int i = 1; i <= kLayerListCapacity; ++i) {
    coat.int2(COATlist(i));
    xto.int2(XTOlist(i));
  }
  debugLine(coat.line());
  debugLine(xto.line());
}

// The graph of the rows as they stand, drawn before anything can stop the run.
void drawUncheckedGraph(const std::string& path) {
  TkrDims& t = TKR_DIMS;
  frame::KernelFile file;
  int appended = 0;
  if (frame::OpenOldRead(file, path) == 0) {
    DrawingRecord rec;
    int bad = 0;
    auto read = [&] {
      const RecordRead st = readDrawingRecord(file, 1, 7, 9, rec, bad);
      return st == RecordRead::Ok || st == RecordRead::Blank;
    };
    if (read()) {
      while (read()) {
        if (rec.dir != frame::CurrentDirection || appended >= kTkrColumnCapacity) continue;
        ++appended;
        t.KH(appended) = rec.NR;
        t.KK(appended) = rec.KR;
      }
    }
    file.close();
  }
  t.Ik = appended;
  WriteDrawingGraphGV(k866("Непроверенный Чертежный граф по направлению: ") + directionSuffix(frame::CurrentDirection),
                      frame::CurrentDirection);
}

// The first row of the current direction with a surface kind of a dimension
// is the root row; true when there is one.
bool findRootRow(DrawingPass& p, const std::string& path, bool novaril) {
  if (frame::OpenOldRead(p.file, path) != 0) {
    reportDrawingReadError(0, 0);
    return false;
  }
  while (true) {
    const RecordRead st = nextDrawingRow(p.file, p.rec, p.row);
    if (st == RecordRead::End) return false;
    if (st == RecordRead::Bad) return false;
    storeRowTexts(0, p.row, p.rec);
    if (st == RecordRead::Blank) continue;
    TableDirection = p.rec.dir;
    if (TableDirection != frame::CurrentDirection) continue;
    if (novaril) {
      TKR_LINE_DATA(1).LineStartSurf = p.rec.NR;
      TKR_LINE_DATA(1).LineEndSurf = p.rec.KR;
    }
    int k = 0;
    ffzls(p.rec.kind, p.rec.KR, p.row, k, kColKind);
    if (k >= 1 && k <= 8) {
      p.rootKind = k;
      return true;
    }
  }
}

// The root row starts at no surface and ends at the root surface.
void checkRootRow(DrawingPass& p, bool print) {
  if (print) reportLines(1, 1, {FmtValue::I(TableDirection)});
  if (TableDirection >= 1 && TableDirection <= kDrawingDirCapacity) RootKindByDir(TableDirection) = p.rootKind;
  if (p.rec.NR != 0) raiseDrawingMessage("K116", {ErrI(1, TableDirection)}, p.row, kColStart);
  RootSurface = p.rec.KR;
  if (RootSurface == 0) raiseDrawingMessage("K119", {}, p.row, kColEnd);
  IL = NSurf45 = NSurf68 = 0;
  p.count = 0;
  p.rootUsed = p.freeSeen = false;
  p.lastStart = p.rec.NR;
}

void checkDimensionSurfaces(const DrawingRecord& rec, int row) {
  if (rec.NR == 0) raiseDrawingMessage("K117", {}, row, kColStart);
  if (rec.KR == 0) raiseDrawingMessage("K119", {}, row, kColEnd);
  if (rec.KR == RootSurface) raiseDrawingMessage("K051", {ErrI(1, rec.KR)}, row, kColEnd);
  if (rec.NR == rec.KR) raiseDrawingMessage("K118", {ErrI(1, rec.NR), ErrI(2, rec.KR)}, row, kColEnd);
}

// The layer a dimension lies in gives the sign of its nominal and may move its
// start surface into the coating layer (the messages name the row of the file).
int layeredStartSurface(const DrawingRecord& rec, int kind, int row, Decoded& d) {
  int NR = rec.NR;
  const int s = Is_XTO_COATING(rec.NR, rec.KR, kind, row);
  if (s != 0) d.P = s > 0 ? std::fabs(d.P) : -std::fabs(d.P);
  if (std::abs(s) == 200 && frame::IsInSet(NR, COATlist.fromOne(), COATCount) > 0) NR += 400;
  debugLine(FreeLine().text("after2").int2(NR).int2(rec.KR).text("dP").int2(s).real(d.P).line());
  return NR;
}

// Deviations given must be plausible; none at all leave the free tolerance to
// the dimension (true).
bool checkDeviations(int NR, int KR, const Decoded& d, int row) {
  const bool given = std::fabs(d.lower) >= 1e-6f || std::fabs(d.upper) >= 1e-6f;
  if (!given) return true;
  if (std::fabs(d.lower) > 61.0f || d.upper <= d.lower || std::fabs(d.upper) > 61.0f)
    raiseDrawingMessage("K123", {ErrI(1, NR), ErrI(2, KR), ErrR(3, d.lower), ErrR(4, d.upper)}, row, kColUpper);
  return false;
}

void storeDesignDimension(int i, int NR, int KR, int line, int row, int kind, const Decoded& d) {
  TkrDims& t = TKR_DIMS;
  t.KH(i) = NR;
  t.KK(i) = KR;
  t.TKR(i) = line;
  t.TKRROW(i) = row;
  t.MZLS(i) = kind;
  appendToSurfLists(KR, kind);
  float P = d.P, upper = d.upper, lower = d.lower;
  if (frame::EQreal(std::fabs(d.factor), 2.0f)) frame::ScaleNomBOHO(P, upper, lower, 0.5f);
  t.P(i) = P;
  t.BO(i) = upper;
  t.HO(i) = lower;
  t.Tcoff(i) = d.factor;
  t.TcoffDim(i) = d.factor;
}

// A row of the direction with the kind of a design dimension, at line j of
// the block, becomes the next design dimension.
void acceptDesignDimension(DrawingPass& p, int j, int kind) {
  const DrawingRecord& rec = p.rec;
  if (p.count >= kDesignDimCapacity) {
    // The tables hold no more: the row is refused, and said so once.
    if (!p.saidTooMany) raiseDrawingMessage("K157", {ErrI(1, TableDirection), ErrI(2, kDesignDimCapacity)}, p.row, 0);
    p.saidTooMany = true;
    return;
  }
  ++p.count;
  checkDimensionSurfaces(rec, p.row);
  std::string& comment = g_comments[p.count];
  comment =
      rec.upper - rec.lower > 1e-5f ? std::string() : fromNominalField(std::string(frame::trimRight(rec.designation)));
  Decoded d = decodeDesignation(rec, kind, p.row, comment);
  if (std::fabs(d.P) > 9990.0f || std::fabs(d.P) < 0.01f)
    raiseDrawingMessage("W122", {ErrR(1, d.P), ErrI(2, rec.NR), ErrI(3, rec.KR)}, p.row, kColDesignation);
  const int NR = layeredStartSurface(rec, kind, p.row, d);
  if (checkDeviations(NR, rec.KR, d, p.row)) p.freeSeen = true;
  if (NR == RootSurface) p.rootUsed = true;
  storeDesignDimension(p.count, NR, rec.KR, j, p.row, kind, d);
}

// The rows after the root row, as long as the block has room for them.
#pragma GCC diagnostic push
// GCC 12 warns falsely of overlapping copies in std::string insert and replace once they are inlined.
#pragma GCC diagnostic ignored "-Wrestrict"
void readDimensionRows(DrawingPass& p, bool novaril) {
  for (int j = 2;; ++j) {
    if (j > kTkrBlockRows) {
      refuseRowsBeyondBlock(p.file, p.row);
      return;
    }
    DrawingRecord& rec = p.rec;
    const RecordRead st = nextDrawingRow(p.file, rec, p.row);
    if (st == RecordRead::Blank) {
      // A row of its own, of no direction: it holds the place of its texts.
      storeRowTexts(j, p.row, rec);
      continue;
    }
    if (st != RecordRead::Ok) return;
    storeRowTexts(j, p.row, rec);
    p.lastStart = rec.NR;
    debugLine(FreeLine()
                  .int2(rec.NR)
                  .int2(rec.KR)
                  .text(" " + frame::fitWidth(rec.kind, 4) + " " + std::string(frame::trimRight(rec.designation)))
                  .real(rec.upper)
                  .real(rec.lower)
                  .line());
    std::string plain, runoutKind;
    if (rec.dir != TableDirection || FindRunoutMark(rec.designation, plain, runoutKind)) continue;
    if (novaril) {
      TKR_LINE_DATA(j).LineStartSurf = rec.NR;
      TKR_LINE_DATA(j).LineEndSurf = rec.KR;
    }
    int kind = 0;
    ffzls(rec.kind, rec.KR, p.row, kind, kColKind);
    if (kind < 1 || kind > 8) continue;
    acceptDesignDimension(p, j, kind);
  }
}
#pragma GCC diagnostic pop

// A direction needs a root row and dimensions, one of them from the root
// surface; each lack is said on its own and the table is closed in any case.
// The root takes the entry after the last dimension. Then the graph is
// checked and ordered, and dimensions without deviations get the free
// tolerance.
void closeDimensionTable(const DrawingPass& p, bool rootFound) {
  TkrDims& t = TKR_DIMS;
  if (!rootFound) raiseDrawingMessage("K001");
  if (p.count == 0) raiseDrawingMessage("K004", {ErrI(1, RootSurface), ErrI(2, TableDirection)}, p.row, kColEnd);
  if (!p.rootUsed) raiseDrawingMessage("K115", {ErrI(1, p.lastStart), ErrI(2, TableDirection)}, p.row, kColStart);
  t.MZLS(p.count + 1) = p.rootKind;
  t.TKR(p.count + 1) = p.row;
  // Without a root row there is no root surface of this direction to list.
  if (rootFound) appendToSurfLists(RootSurface, p.rootKind);
  t.Ik = p.count;
  debugLine(FreeLine().text("Ik=").int2(t.Ik).text(" QQQQQQQQIL=").int2(IL).line());

  VERTKH();
  if (p.freeSeen) KNODOP(t.Tcoff.fromOne());
}

// In graph order: the report lines of the drawing table, the hand-over to the
// part's dimension items and the records of "VORTENA.DIM".
#pragma GCC diagnostic push
// GCC 12 warns falsely of overlapping copies in std::string insert and replace once they are inlined.
#pragma GCC diagnostic ignored "-Wrestrict"
void handOverDesignDimensions(bool print, int rootKind) {
  TkrDims& t = TKR_DIMS;
  frame::KernelFile& dim = dimensionRecordFile();
  if (frame::CommandCode == 0 && !dim.isOpen()) frame::OpenWriteFile(dim, frame::WorkDir + "VORTENA.DIM");
  const bool printTable = print && Opt.PRINDAN != 0;
  if (printTable) {
    reportLines(1, 15, {});
    reportLines(1, 16, {FmtValue::I(RootSurface), FmtValue::A(SurfKindCode(rootKind))});
  }
  if (drawingReaderHooks.beginDirection) drawingReaderHooks.beginDirection();
  for (int k = 1; k <= t.Ik; ++k) {
    const int i = frame::IsInSet(k, MyINDEX.fromOne(), t.Ik);
    if (i < 1) continue;  // cannot happen: VERTKH leaves a full order
    float P = t.P(i), upper = t.BO(i), lower = t.HO(i);
    frame::ScaleNomBOHO(P, upper, lower, t.Tcoff(i));
    const std::string name = std::string(1, DimLetterByKind(t.Tcoff(i), 1)) + std::string(11, ' ');
    const std::string nominalText = frame::RealToStrFmt("F10.3", P, true, false).substr(0, 12);
    const std::string upperText = frame::RealToStrFmt("F7.3", upper, true, true).substr(0, 12);
    const std::string lowerText = frame::RealToStrFmt("F7.3", lower, true, true).substr(0, 12);
    const TkrLineData& texts = TKR_LINE_DATA(t.TKR(i));
    if (printTable)
      reportLines(1, 17,
                  {FmtValue::I(t.KH(i)), FmtValue::I(t.KK(i)), FmtValue::A(SurfKindCode(t.MZLS(i))), FmtValue::A(name),
                   FmtValue::A(nominalText), FmtValue::A(upperText), FmtValue::A(lowerText),
                   FmtValue::A(frame::fitWidth(DimComment(k), kCommentWidth)), FmtValue::A(texts.AuxText)});
    const int workbenchRow = t.TKRROW(i) - DrawingDirCount;
    if (drawingReaderHooks.saveDim) {
      SavedDrawingDim saved;
      saved.name = name;
      saved.direction = frame::CurrentDirection;
      saved.startSurface = t.KH(i);
      saved.endSurface = t.KK(i);
      saved.kind = t.MZLS(i);
      saved.nominal = std::fabs(P);
      saved.nominalText = nominalText;
      saved.upperText = upperText;
      saved.lowerText = lowerText;
      saved.drawingRef = texts.DrawingRef;
      saved.placement = texts.PlacementText;
      saved.row = workbenchRow;
      drawingReaderHooks.saveDim(saved);
    }
    if (frame::CommandCode == 0 && frame::CommandCodeAsRead != 5 && dim.isOpen())
      dim.writeLine(drawingDimRecordLine(i, workbenchRow));
  }
}
#pragma GCC diagnostic pop

}  // namespace

void ACADTKR(bool print) {
  const bool novaril = Opt.NOVARILMODE != 0;
  const std::string path = frame::WorkDir + kDrawingTableName;
  for (auto& c : g_comments) c.clear();
  RestoreCOATlist();
  debugLayerLists();
  drawUncheckedGraph(path);

  DrawingPass p;
  const bool rootFound = findRootRow(p, path, novaril);
  if (rootFound) {
    checkRootRow(p, print);
    readDimensionRows(p, novaril);
  }
  p.file.close();
  closeDimensionTable(p, rootFound);
  handOverDesignDimensions(print, p.rootKind);
  if (Opt.PRINDAN != 0 && drawingReaderHooks.printDims) drawingReaderHooks.printDims();
}

}  // namespace vz::kernel::input

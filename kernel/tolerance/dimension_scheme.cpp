/*
 * Gives every technological dimension of a direction, or of the runout pass, the machining stages
 * of its two surfaces and then the vertex numbers of its ends. PRCHEM drives the work: coordinates
 * and vertices first, then the stages ETH and ETK, the sorting of the vertices, the numbers VTH
 * and VTK, the allowance-side flags and the graph file. The order matters, because the stage
 * search depends on the vertex order before sorting, while vertex numbers hold only after it. The
 * steps pass their results on through the shared scheme and graph tables, and IZAG carries the
 * size of the blank between them.
 */
#include "kernel/tolerance/dimension_scheme.h"

#include "kernel/contour/detail_dims.h"
#include "kernel/frame/dispatch_state.h"
#include "kernel/frame/edit_format.h"
#include "kernel/frame/errout.h"
#include "kernel/frame/file_layer.h"
#include "kernel/frame/format_catalogue.h"
#include "kernel/frame/free_format.h"
#include "kernel/frame/options.h"
#include "kernel/frame/run_startup.h"
#include "kernel/frame/run_tables.h"
#include "kernel/frame/text_lib.h"
#include "kernel/graphs/surface_coords.h"
#include "kernel/input/drawing_tables.h"
#include "kernel/input/drawing_tolerances.h"
#include "kernel/input/technology_tables.h"
#include "kernel/tolerance/chain_texts.h"
#include "kernel/tolerance/graph_file.h"
#include "kernel/tolerance/scheme_tables.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <unordered_map>

namespace vz::kernel::tolerance {

using frame::ErrI;
using frame::FmtValue;
using graphs::ET;
using graphs::NPOV;
using graphs::NV;

namespace {

constexpr float kBlankAllowance = 1e-8f;
constexpr int kColumnStart = 4;
constexpr int kColumnEnd = 5;
constexpr int kColumnAllowance = 11;

bool runoutPass() { return frame::Opt.PRINBIEN == 1; }
// The runout pass has a direction value of its own, which takes precedence over the direction of
// the current table.
int currentDirection() { return runoutPass() ? frame::kRunoutPassDirection : input::TableDirection; }
// Bounds the loops over the stage and vertex tables: a negative count becomes 0, and dimensions
// beyond kStageCapacity get no stage.
int dimensionCount() { return std::clamp(input::TTR_DIMS.NTTR, 0, kStageCapacity); }

void debug(std::string_view line) { frame::writeDebugLine(line); }
void debugUtf8(std::string_view line) { frame::writeDebugLine(frame::utf8To866(line)); }

// The highest-numbered vertex of the surface (its earliest state); 0 when none.
int FIND(int s) {
  // The walk down from NV makes the result depend on the order of the vertices, so the stage
  // assignment that calls this must run before PRCHEM sorts them.
  for (int v = NV; v >= 1; --v)
    if (NPOV(v) == s) return v;
  return 0;
}

void printCoordinates(const char* tag, const char* call) {
  if (!frame::DebugSwitch) return;
  const input::TtrDims& t = input::TTR_DIMS;
  debug(frame::FreeLine()
            .text("PRCHEMA KoordDet****************************************** IK IT: ")
            .int2(input::TKR_DIMS.Ik)
            .int2(t.NTTR)
            .line());
  debug(frame::FreeLine().text("OptDrI, OptDr, Dr, Dir ").line());
  frame::FreeLine state;
  state.int2(frame::OptimizationVariant).int2(frame::Opt.OPTIMIZATION).int2(currentDirection());
  for (int d : frame::DirectionList) state.int2(d);
  debug(state.text("PrinBien:").int2(frame::Opt.PRINBIEN).line());
  debug(frame::FreeLine().text("NPOV(k), ET(k), X(k), MZLs(k)=GetKType(NPov(k)) ").line());
  for (int k = 1; k <= std::min(input::TKR_DIMS.Ik + 1, NV); ++k)
    debug(frame::FreeLine().text(tag).int2(NPOV(k)).int2(ET(k)).real(graphs::X(k)).int2(GetKType(NPOV(k))).line());
  if (currentDirection() != frame::kRunoutPassDirection) debug(frame::FreeLine().text(call).line());
}

void printVertexCoordinates() {
  if (!frame::DebugSwitch) return;
  debugUtf8("РАСПЕЧАТКА КООРДИНАТ ВЕРШИН");
  debugUtf8("НОМЕРА     КООРДИНАТЫ   НОМЕРА");
  debugUtf8("ПОВ-СТЕЙ                ВЕРШИН");
  for (int v = 1; v <= NV; ++v) debug(frame::FreeLine().int2(NPOV(v)).int2(ET(v)).real(graphs::X(v)).int2(v).line());
}

void printSurfaceList(const char* head, const auto& list, int count) {
  debug(frame::FreeLine().text(head).line());
  frame::FmtValues v;
  for (int i = 1; i <= std::min(count, static_cast<int>(list.capacity)); ++i) v.push_back(FmtValue::I(list(i)));
  if (v.empty()) return;
  for (const std::string& l : frame::writeFormatted("(1x,20I4)", v).lines) debug(l);
}

void printScheme(const char* title, const char* allowanceHead) {
  if (!frame::DebugSwitch) return;
  const input::TtrDims& t = input::TTR_DIMS;
  const std::string ten(10, ' ');
  debug(" ");
  debugUtf8(ten + title);
  debugUtf8(ten + "БАЗОВАЯ  ОБРАБАТ. ИДЕНТ МИН.ЗН.  КВАЛИТЕТ  ВЕРХН. НИЖН.");
  debugUtf8(ten + "ПОВЕРХН. ПОВЕРХН.       ПРИПУСКА ТОЧНОСТИ  ОТКЛ.  ОТКЛ.");
  for (int i = 1; i <= dimensionCount(); ++i)
    debug(frame::formatLine(
        frame::utf8To866("(' ОП.',2I4,' -',2I4,' -',I2,'  L',I3,F9.3,I6,F10.3,F7.3)"),
        {FmtValue::I(t.NOP(i)), FmtValue::I(t.TH(i)), FmtValue::I(ETH(i)), FmtValue::I(t.TK(i)), FmtValue::I(ETK(i)),
         FmtValue::I(i), FmtValue::R(t.Z(i)), FmtValue::I(t.KT(i)), FmtValue::R(t.BOZ(i)), FmtValue::R(t.HOZ(i))}));
  debug(" ");
  debugUtf8("             ОПЕРАЦИОННЫЕ ПРИПУСКИ");
  debugUtf8(allowanceHead);
  for (int j = 1; j <= graphs::IZ; ++j)
    debug(frame::formatLine("('  Z',I3,I5,' -',I3,I5,' -',I3,F8.3)",
                            {FmtValue::I(j), FmtValue::I(graphs::ZH(j)), FmtValue::I(graphs::EZH(j)),
                             FmtValue::I(graphs::ZK(j)), FmtValue::I(graphs::EZK(j)), FmtValue::R(graphs::ZMINA(j))}));
  printSurfaceList("ZL=", input::SurfList15, input::IL);
  printSurfaceList("ZS=", input::SurfList68, input::NSurf68);
  debug(" ");
}

// The text a catalogue format writes without values (the graph titles).
std::string catalogueText(int group, int number) {
  const frame::WriteResult r = frame::writeFormatted(frame::FOUT(group, number), {});
  return r.ok() && !r.lines.empty() ? r.lines.front() : std::string();
}

void printSchemeEndedEarly() { printScheme("      ТЕХНОЛОГИЧЕСКИЕ БИЕНИЯ", "          НАЧАЛО   КОНЕЦ   МИН.ЗНАЧЕНИЕ"); }

// The blank: the leading dimensions of the first operation, when none of
// them removes an allowance.
int blankDimensions() {
  const input::TtrDims& t = input::TTR_DIMS;
  const int IT = dimensionCount();
  int n = 0;
  while (n < IT && t.NOP(n + 1) == t.NOP(1)) ++n;
  if (frame::DebugSwitch) debug(frame::FreeLine().text(" IZAG:").int2(n).line());
  // One real allowance anywhere in the group cancels the whole blank. With operations 5, 5, 5, 10
  // the group has three dimensions; if their allowances are 0, 0 and 0.5, the result is 0 and not
  // 2.
  for (int i = n; i >= 1; --i)
    if (t.Z(i) > kBlankAllowance) return 0;
  if (frame::DebugSwitch) debug(frame::FreeLine().text(" IZAG blank:").int2(n).line());
  return n;
}

// A base counts as known when an earlier dimension touches its surface with either end. For the
// first dimension there is nothing earlier, so the answer is false.
bool baseKnownBefore(int i) {
  const input::TtrDims& t = input::TTR_DIMS;
  for (int j = 1; j < i; ++j)
    if (t.TK(j) == t.TH(i) || t.TH(j) == t.TH(i)) return true;
  return false;
}

void stageNotFound(int i) {
  const input::TtrDims& t = input::TTR_DIMS;
  frame::ERROUT("T606", {ErrI(1, t.TK(i)), ErrI(2, t.NOP(i))}, t.TTR(i), kColumnEnd);
}

// A stage got by one machining more; below 0 the surface is machined more
// often than it has states: reported, and the dimension keeps stage 0 so that
// the assignment goes on with the next one.
int machinedStage(int i, int stageBefore) {
  const input::TtrDims& t = input::TTR_DIMS;
  // Stages count down towards 0, the finished state: stage 2 becomes 1 and 1 becomes 0, while a
  // further machining from 0 is reported as T604.
  if (stageBefore - 1 >= 0) return stageBefore - 1;
  frame::ERROUT("T604", {ErrI(1, t.TK(i))}, t.TTR(i), kColumnAllowance);
  return 0;
}

// Goes through the dimensions in ascending order because each one reads stages that earlier ones
// received. Each end is looked up in three places: the earlier dimensions that machined the
// surface, the start surfaces of the blank, and last the vertex list. The base keeps the stage
// found, a machined surface goes one stage lower. A surface first met at stage 2 and machined
// twice more thus gets 2, 1 and 0. A surface without a vertex ends the assignment, and the
// dimensions after it get no stage here.
bool followingStages(int from) {
  const input::TtrDims& t = input::TTR_DIMS;
  const int IT = dimensionCount();
  for (int i = from; i <= IT; ++i) {
    bool found = false;
    // Searching backwards finds the latest machining of the base surface; a forward search would
    // return an older stage when the surface was machined more than once.
    for (int j = i - 1; j >= 1 && !found; --j)
      if (t.TK(j) == t.TH(i)) {
        ETH(i) = ETK(j);
        found = true;
      }
    // Only the start surfaces of the blank need this second search, since its end surfaces were
    // already covered by the backward one. Without a blank the loop does not run.
    for (int j = 1; j <= IZAG && !found; ++j)
      if (t.TH(j) == t.TH(i)) {
        ETH(i) = ETH(j);
        found = true;
      }
    if (!found) {
      const int v = FIND(t.TH(i));
      if (v == 0) return stageNotFound(i), false;
      ETH(i) = ET(v);
    }
    found = false;
    for (int j = i - 1; j >= 1 && !found; --j)
      if (t.TK(j) == t.TK(i)) {
        ETK(i) = machinedStage(i, ETK(j));
        found = true;
      }
    for (int j = 1; j <= IZAG && !found; ++j)
      if (t.TH(j) == t.TK(i)) {
        ETK(i) = machinedStage(i, ETH(j));
        found = true;
      }
    if (!found) {
      // The first machining of a surface seen nowhere before takes its earliest state as it
      // stands, with nothing subtracted.
      const int v = FIND(t.TK(i));
      if (v == 0) return stageNotFound(i), false;
      ETK(i) = ET(v);
    }
  }
  return true;
}

void numberVertices() {
  const input::TtrDims& t = input::TTR_DIMS;
  const input::TkrDims& d = input::TKR_DIMS;
  // The first vertex of every (surface, stage), found once: each end of a
  // dimension is then a look-up instead of a walk over all vertices. An end
  // without its vertex is searched as before, which reports it.
  std::unordered_map<std::uint64_t, int> firstVertex;
  // The stage fills the upper 32 bits and the surface the lower 32, so surface 7 in stage 2 gives
  // 2 * 4294967296 + 7 = 8589934599. Casting through the unsigned 32-bit type keeps the sign of a
  // negative number from spilling into the other half.
  const auto key = [](int surface, int stage) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(stage)) << 32) | static_cast<std::uint32_t>(surface);
  };
  firstVertex.reserve(static_cast<std::size_t>(std::max(NV, 0)));
  // emplace leaves an existing entry alone, so a repeated pair keeps its lowest vertex, the same
  // one FindVertexNumber would return.
  for (int v = 1; v <= NV; ++v) firstVertex.emplace(key(NPOV(v), ET(v)), v);
  const auto vertex = [&](int surface, int stage) {
    const auto it = firstVertex.find(key(surface, stage));
    return it != firstVertex.end() ? it->second : FindVertexNumber(NV, surface, stage);
  };
  for (int k = 1; k <= std::min(d.Ik, input::kDesignDimCapacity); ++k) {
    // Design dimensions join finished surfaces, hence stage 0 at both ends.
    VKH(k) = vertex(d.KH(k), 0);
    VKK(k) = vertex(d.KK(k), 0);
  }
  for (int i = 1; i <= dimensionCount(); ++i) {
    VTH(i) = vertex(t.TH(i), ETH(i));
    VTK(i) = vertex(t.TK(i), ETK(i));
  }
  for (int j = 1; j <= graphs::IZ; ++j) {
    VZH(j) = vertex(graphs::ZH(j), graphs::EZH(j));
    VZK(j) = vertex(graphs::ZK(j), graphs::EZK(j));
  }
}

// Fills in the flag only where the cell was left empty; a flag already given stays. The ends are
// passed as vertex numbers in place of coordinates, which follow the axis only after sorting. That
// is why PRCHEM skips this step in the runout pass, where the vertices are not sorted.
void completeAllowanceSides() {
  input::TtrDims& t = input::TTR_DIMS;
  for (int i = 1; i <= std::min(dimensionCount(), input::kTtrNlCapacity); ++i) {
    int flag = 0;
    input::FindFlagNL(t.TH(i), t.TK(i), static_cast<float>(VTH(i)), static_cast<float>(VTK(i)), flag);
    if (t.NL(i) == frame::EMPTY_CELL) t.NL(i) = flag;
  }
}

}  // namespace

int FindVertexNumber(int count, int surface, int stage) {
  // A count above NV is cut to NV, so the search stays within the vertices of the current scheme.
  for (int v = 1; v <= std::min(count, NV); ++v)
    if (ET(v) == stage && NPOV(v) == surface) return v;
  if (frame::DebugSwitch)
    frame::writeLogLine(frame::formatLine(
        frame::utf8To866("(1X,'ДЛЯ ВЕРШИНЫ ',I4,' - ',I4,' НЕ НАЙДЕН НОВЫЙ НОМЕР Т.К. НЕПРАВИЛЬНО НАЙДЕН ЭТАП "
                         "ОБРАБОТКИ. PRCHEMA ')"),
        {FmtValue::I(surface), FmtValue::I(stage)}));
  frame::printS(frame::utf8To866(" PRCHEMA: Для вершин не найден новый номер т.к. неверно найден этап обработки!"));
  frame::ERROUT("E999");
  return 0;
}

// Handles the blank first and leaves the remaining dimensions to followingStages. A false result
// does not have to mean an error: a scheme made of the blank alone returns it too, and PRCHEM then
// leaves the allowances untouched.
bool assignStages() {
  const input::TtrDims& t = input::TTR_DIMS;
  const int IT = dimensionCount();
  IZAG = blankDimensions();
  for (int i = 1; i <= IZAG; ++i) {
    const int h = FIND(t.TH(i)), k = FIND(t.TK(i));
    if (h == 0 || k == 0) return stageNotFound(i), false;
    // Both ends of a blank dimension take the earliest state of their surfaces, because nothing
    // has been machined yet; the later stages count down from here.
    ETH(i) = ET(h);
    ETK(i) = ET(k);
  }
  if (IZAG > 0) {
    if (IZAG == IT) return false;  // the blank alone: nothing more to assign, Z stays as it is
    const int i = IZAG + 1;
    // Only the first dimension after the blank is tested this way: it has to start from a surface
    // the blank already touches. Later dimensions fall back on the vertex list when their base is
    // new.
    if (!baseKnownBefore(i)) {
      frame::ERROUT("T605", {ErrI(1, t.NOP(i))}, t.TTR(i), kColumnStart);
      stageNotFound(i);
      return false;
    }
  }
  return followingStages(IZAG + 1);
}

namespace {

// The connection of the scheme's graph file, open from one scheme's file to
// the next and closed at the end of the run.
frame::KernelFile& schemeGraphFile() {
  static frame::KernelFile f;
  return f;
}

}  // namespace

#pragma GCC diagnostic push
// GCC 12 warns falsely of overlapping copies in std::string insert and replace once they are inlined.
#pragma GCC diagnostic ignored "-Wrestrict"
void writeSchemeGraphFile() {
  if (frame::Opt.MAKEDOTFILE == 0) return;
  clearMachiningTable();
  std::string path, title, prefix;
  if (runoutPass()) {
    // The runout pass has one fixed file name, whereas each direction gets its own path.
    path = std::string(frame::trimRight(frame::WorkDir)) + "VORTENA.GV";
    title = frame::StrReplace(catalogueText(4, 1000), "#13", std::string(1, '\r'));
    prefix = "wZ";
  } else {
    const int d = input::TableDirection;
    path = directionGraphPath(d);
    if (path.empty()) {
      // The graph views know the digits 0..9 only: no file for another direction.
      frame::printS(frame::utf8To866(" PRCHEM: граф схемы размеров не записан: направление ") + std::to_string(d) +
                    frame::utf8To866(" вне 0..9."));
      return;
    }
    // Adding the direction to '0' gives a proper digit only for 0 to 9, for example 3 gives '3';
    // the empty-path return above keeps other directions away from this line.
    title = frame::StrReplace(catalogueText(4, 1001), "#DIR", std::string(1, static_cast<char>('0' + d)));
    prefix = "Z";
  }
  if (title.size() > 1320) title.resize(1320);
  frame::KernelFile& f = schemeGraphFile();
  // A file that cannot be created is reported; nothing is written to it.
  if (frame::openKernelFile(f, path, "w") != 0 || !f.isOpen()) {
    frame::printS(frame::utf8To866(" PRCHEM: не удалось создать файл графа схемы размеров ") + path);
    return;
  }
  WriteGVgraph(f, frame::trimRight(title), prefix);
  // On the disk now, so that a run stopped later still leaves a whole graph
  // (and a full disk shows here, at this file).
  f.flush();
}
#pragma GCC diagnostic pop

void closeSchemeGraphFile() { schemeGraphFile().close(); }

// Rebuilds the scheme from the current tables. An assignment that ended early does not end the
// procedure: the vertices are still sorted and numbered and the graph is still written, which a
// scheme consisting of the blank alone relies on.
void PRCHEM() {
  printCoordinates("0KoordDet:", "0KOORDDET CALL");
  graphs::KoordDet0();
  // Placed between the two coordinate steps, so the save meets the state KoordDet0 leaves, before
  // KoordDet runs on the technology vertices. It happens only under command code 0 and outside the
  // runout pass.
  if (frame::CommandCode == 0 && currentDirection() != frame::kRunoutPassDirection)
    DetailCoordSaved = contour::SaveDETAILCoord() ? 1 : 0;
  printCoordinates("KoordDet:", "KOORDDET CALL");
  graphs::KoordDet(graphs::currentTechnologyVertices());
  const bool throughToEnd = assignStages();
  if (throughToEnd) {
    input::TtrDims& t = input::TTR_DIMS;
    // The mark overwrites the allowances that blankDimensions tests, so it may be set only after
    // the stages are assigned.
    for (int i = 1; i <= IZAG; ++i) t.Z(i) = kBlankAllowanceMark;
  } else {
    printSchemeEndedEarly();
  }
  // Sorting changes which number a vertex has, so it must stand after the stage search and before
  // numberVertices, whose results would otherwise point at the wrong vertices.
  if (!runoutPass()) graphs::sortVerticesByCoordinate();
  printVertexCoordinates();
  numberVertices();
  printScheme("      ТЕХНОЛОГИЧЕСКИЕ РАЗМЕРЫ С ЭТАПАМИ ОБРАБОТКИ", "     НАЧАЛО   КОНЕЦ   МИН.ЗНАЧЕНИЕ");
  if (!runoutPass()) completeAllowanceSides();
  writeSchemeGraphFile();
}

}  // namespace vz::kernel::tolerance

#include "kernel/tolerance/chain_matrix.h"

#include "kernel/frame/array_utils.h"
#include "kernel/frame/errout.h"
#include "kernel/frame/file_layer.h"
#include "kernel/frame/format_catalogue.h"
#include "kernel/frame/halt.h"
#include "kernel/frame/int_indexed.h"
#include "kernel/frame/options.h"
#include "kernel/frame/run_startup.h"
#include "kernel/frame/text_lib.h"
#include "kernel/graphs/chain_tables.h"
#include "kernel/graphs/surface_coords.h"
#include "kernel/graphs/tree_chains.h"
#include "kernel/input/drawing_tables.h"
#include "kernel/input/technology_tables.h"
#include "kernel/tolerance/chain_equation_tables.h"
#include "kernel/tolerance/scheme_tables.h"

#include <array>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace vz::kernel::tolerance {

using graphs::IKR;
using graphs::KZ_ADJ;
using graphs::TTREE_ADJ;
using graphs::WTMR;

namespace {

bool runoutPass() { return frame::Opt.PRINBIEN == 1; }
int techCount() { return input::TTR_DIMS.NTTR; }

[[noreturn]] void scratchStop(const char* whatUtf8) {
  frame::printS(frame::utf8To866(whatUtf8));
  frame::ERROUT("E999");
  frame::HALT(frame::kStopStatus);  // going on would work on a file that is not there
}

// The scratch file could not be written (a full disk, most often): it is
// removed, and the failure is told with the file and its reason.
[[noreturn]] void scratchWriteStop(int error) {
  std::remove(tmrScratchPath().c_str());
  frame::writeFailedAt(tmrScratchPath(), error);
  scratchStop(" PRRASCEP: Ошибка записи в файл $TMR.TMP");
}

void clearWorkTables(int IT, int IK, int IZ) {
  for (int j = 1; j <= IT + 1; ++j) TMRSIGN(j) = 0;
  TTREE_ADJ.clear();
  KZ_ADJ.clear();
  for (int p = 1; p <= IT + IK + IZ; ++p) {
    PositionValue(p) = 0.0f;
    PositionKind(p) = 0.0f;
    PositionRunoutMark(p) = 0.0f;
  }
  IKLISTCount = 0;
  IZLISTCount = 0;
}

void enterTechnologicalDimensions(int IT) {
  for (int p = 1; p <= IT; ++p) {
    PositionKind(p) = static_cast<float>(input::TTR_DIMS.KT(p));
    const int a = VTH(p);
    const int b = VTK(p);
    TTREE_ADJ(a, b) = static_cast<std::int16_t>(p);
    TTREE_ADJ(b, a) = static_cast<std::int16_t>(p);
  }
}

// A design dimension given from the higher to the lower vertex keeps a
// negative nominal: the later steps read the nominal with this sign.
void enterDesignDimensions(int IT, int IK) {
  auto& k = input::TKR_DIMS;
  for (int d = 1; d <= IK; ++d) {
    const int s = VKH(d);
    const int e = VKK(d);
    k.P(d) = std::fabs(k.P(d));
    if (e < s) k.P(d) = -k.P(d);
    PositionValue(IT + d) = k.P(d);
    PositionKind(IT + d) = kDesignKindValue;
    KZ_ADJ(s, e) = static_cast<std::int16_t>(d);
  }
}

/// The allowance ends at a surface of revolution that carries a runout.
bool endsAtRunoutSurface(int surface) {
  for (int j = 1; j <= input::IL; ++j)
    if (input::VL(j) == -1 && input::LK(j) == surface) return true;
  return false;
}

void enterAllowances(int IT, int IK, int IZ) {
  for (int z = 1; z <= IZ; ++z) {
    const int s = VZH(z);
    const int e = VZK(z);
    if (e < s) graphs::ZMINA(z) = -graphs::ZMINA(z);
    const int pos = IT + IK + z;
    PositionValue(pos) = graphs::ZMINA(z);
    PositionKind(pos) = kAllowanceKindValue;
    if (runoutPass()) PositionRunoutMark(pos) = endsAtRunoutSurface(graphs::ZK(z)) ? kRunoutAllowanceMark : 0.0f;
    KZ_ADJ(s, e) = static_cast<std::int16_t>(IK + z);
  }
}

void appendDopUr(int value) {
  IKR.DopUrEnd += 1;
  IKR.DopUr(IKR.DopUrEnd) = value;
}

void appendChainMembers(const graphs::ChainList& msu, int n) {
  for (int s = 2; s <= n; ++s) appendDopUr(msu(s));
  appendDopUr(graphs::kChainEndMark);
}

void reportMissingChain(int a, int b) {
  frame::ERROUT("T331", {frame::ErrI(1, graphs::NPOV(a)), frame::ErrI(2, graphs::ET(a)),
                         frame::ErrI(3, graphs::NPOV(b)), frame::ErrI(4, graphs::ET(b))});
}

void appendEquationPair(bool allowance, int J, int c) {
  int& count = allowance ? IZLISTCount : IKLISTCount;
  if (count >= kEquationListCapacity) scratchStop(" PRRASCEP: Ошибка - переполнение VD(IVDs)!");
  ++count;
  (allowance ? IZLIST : IKLIST)(count) = input::TmrPair{J, c};
}

/// Runout pass: an allowance that ends at a surface of revolution with a
/// runout becomes a runout chain of the part, keyed by the technology row of
/// its last member.
void addRunoutAllowanceChain(const graphs::ChainList& msu, int n) {
  IKR.DET_K_wZ += 1;
  IKR.KKK(IKR.DET_K_wZ) = 0;
  IKR.KKH(IKR.DET_K_wZ) = n >= 2 ? input::TTR_DIMS.TTR(std::abs(msu(n))) : 0;
  appendChainMembers(msu, n);
}

bool writeRecord(std::FILE* f) {
  frame::Array<std::int16_t, kTmrRecordEntries> record{};
  for (int i = 1; i <= kTmrRecordEntries; ++i) record(i) = static_cast<std::int16_t>(WTMR(i));
  return std::fwrite(record.data(), sizeof(std::int16_t), record.size(), f) == record.size();
}

/// One equation per closing link, in ascending order of (start, end) vertex.
void makeEquations(std::FILE* f, int IT) {
  const int NV = graphs::NV;
  graphs::ChainList msu{"MSU"};
  int J = 0;
  for (int s = 1; s <= NV; ++s) {
    for (int e = 1; e <= NV; ++e) {
      if (KZ_ADJ(s, e) == 0) continue;
      msu.fill(0);
      ++J;
      int n = 0;
      graphs::FindTreeChain(J, s, e, msu, n, IT);
      for (int i = 1; i <= IT; ++i) TMR2(J, i) = static_cast<std::int16_t>(WTMR(i));
      if (n == 0) reportMissingChain(s, e);
      if (runoutPass()) graphs::PRUDBIEN(J, 0, n, msu, WTMR);
      const int c = msu(1);
      // A zero value turned negative counts as negative: the sign bit decides.
      TMRSIGN(J) = std::signbit(PositionValue(c)) ? -1 : 1;
      if (PositionKind(c) <= kDesignKindLimit) {
        appendEquationPair(false, J, c);
      } else {
        appendEquationPair(true, J, c);
        if (runoutPass() && frame::EQreal(PositionRunoutMark(c), kRunoutAllowanceMark)) {
          PositionRunoutMark(c) = 0.0f;
          addRunoutAllowanceChain(msu, n);
        }
      }
      errno = 0;
      if (!writeRecord(f)) scratchWriteStop(errno);
      for (int i = 1; i <= IT; ++i) WTMR(i) = 0;
    }
  }
}

/// The first stage-0 vertex of the surface among 1..IT; IT + 1 when none.
int finishedVertexOf(int surface, int IT) {
  for (int v = 1; v <= IT; ++v)
    if (graphs::NPOV(v) == surface && graphs::ET(v) == 0) return v;
  return IT + 1;
}

struct ScratchFile {
  std::FILE* f = nullptr;
  ~ScratchFile() {
    if (f) std::fclose(f);
  }
};

}  // namespace

std::string tmrScratchPath() { return std::string(frame::trimRight(frame::WorkDir)) + kTmrScratchName; }

void make_IKR_chains() {
  const int IT = techCount();
  IKR.DopUrEnd = 0;
  graphs::ChainList msu{"MSU"};
  for (int p = 1; p <= IKR.DET_RING; ++p) {
    const int a = finishedVertexOf(IKR.KKH(p), IT);
    const int b = finishedVertexOf(IKR.KKK(p), IT);
    msu.fill(0);
    int n = 0;
    graphs::FindTreeChain(-p, a, b, msu, n, IT);
    if (n == 0) reportMissingChain(a, b);
    graphs::PRUDBIEN(-p, 1, n, msu, WTMR);
    appendChainMembers(msu, n);
  }
}

void make_TMR_and_write_TMP() {
  const int IT = techCount();
  const int IK = input::TKR_DIMS.Ik;
  const int IZ = graphs::IZ;
  clearWorkTables(IT, IK, IZ);
  enterTechnologicalDimensions(IT);
  enterDesignDimensions(IT, IK);
  enterAllowances(IT, IK, IZ);
  if (runoutPass()) {
    if (IKR.DET_RING > 0) make_IKR_chains();
    else IKR.DopUrEnd = 0;
    IKR.DET_K_wZ = IKR.DET_RING;
  }
  ScratchFile file;
  file.f = std::fopen(tmrScratchPath().c_str(), "wb");
  if (!file.f) scratchStop(" PRRASCEP: Ошибка открытия для записи файла $TMR.TMP");
  makeEquations(file.f, IT);
  errno = 0;
  const bool closed = std::fclose(file.f) == 0;
  const int error = errno;
  file.f = nullptr;
  if (!closed) scratchWriteStop(error);
  for (int z = 1; z <= IZ; ++z) graphs::ZMINA(z) = std::fabs(graphs::ZMINA(z));
}

void read_TMR_TMP() {
  const int IT = techCount();
  const std::string path = tmrScratchPath();
  ScratchFile file;
  file.f = std::fopen(path.c_str(), "rb");
  if (!file.f) scratchStop(" PRRASCEP: Ошибка открытия для чтения файла $TMR.TMP");
  frame::Array<std::int16_t, kTmrRecordEntries> record{};
  for (int J = 1; J <= IT; ++J) {
    // Every equation has its record: a shorter file would leave rows of an
    // earlier direction in TMR, so it stops the run like a failed read.
    if (std::fread(record.data(), sizeof(std::int16_t), record.size(), file.f) != record.size()) {
      std::fclose(file.f);
      file.f = nullptr;
      std::remove(path.c_str());
      scratchStop(" PRRASCEP: Ошибка чтения файла $TMR.TMP");
    }
    for (int i = 1; i <= IT; ++i) TMR(J, i) = record(i);
  }
  std::fclose(file.f);
  file.f = nullptr;
  std::remove(path.c_str());
  for (int J = 1; J <= IT; ++J) {
    if (TMRSIGN(J) != 1) continue;
    for (int i = 1; i <= IT; ++i)
      if (TMR(J, i) != 0) TMR(J, i) = static_cast<std::int16_t>(-TMR(J, i));
  }
}

}  // namespace vz::kernel::tolerance

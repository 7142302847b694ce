#include "kernel/contour/metrix.h"

#include "kernel/contour/contour_messages.h"
#include "kernel/frame/array_utils.h"
#include "kernel/frame/int_indexed.h"
#include "kernel/frame/options.h"
#include "kernel/frame/text_lib.h"

#include <cmath>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

namespace vz::kernel::contour {

frame::CheckedList<std::int16_t, 1, kTtrMetrixCapacity> ttrMEXTRIX_NOP("ttrMEXTRIX_NOP", contourListOutOfRange);
frame::CheckedList<std::int16_t, 1, kTtrMetrixCapacity> ttrMEXTRIX_TH("ttrMEXTRIX_TH", contourListOutOfRange);
frame::CheckedList<std::int16_t, 1, kTtrMetrixCapacity> ttrMEXTRIX_TK("ttrMEXTRIX_TK", contourListOutOfRange);
frame::CheckedList<float, 1, kTtrMetrixCapacity> ttrMEXTRIX_metrix("ttrMEXTRIX_metrix", contourListOutOfRange);
int ttrMEXTRIXSize = 0;

frame::CheckedList<std::int16_t, 1, kMetrixCandidateCapacity> arrKdimSurfID("arrKdimSurfID", contourListOutOfRange);
frame::CheckedList<std::int16_t, 1, kMetrixCandidateCapacity> arrKdimSurfID_Other("arrKdimSurfID_Other",
                                                                                  contourListOutOfRange);
frame::CheckedList<float, 1, kMetrixCandidateCapacity> arrKdimSurfID_METRIX("arrKdimSurfID_METRIX",
                                                                            contourListOutOfRange);
frame::CheckedList<float, 1, kMetrixCandidateCapacity> arrKdimSurfID_NOM("arrKdimSurfID_NOM", contourListOutOfRange);

frame::CheckedList<std::int16_t, 1, kTtrRowCapacity> rowRunoutBase("rowRunoutBase", contourListOutOfRange);
frame::CheckedList<float, 1, kTtrRowCapacity> rowRunoutValue("rowRunoutValue", contourListOutOfRange);

namespace {

constexpr float kShiftMark = 10000.0f;

// One entry of the comparison list of a call.
struct Placed {
  std::int16_t idLeft = 0, idRight = 0;
  float coordLeft = 0.0f, coordRight = 0.0f;
  float metrix = kNotSetReal;
  float delta = kNotSetReal;
};

bool isNone(float m) { return m <= kNotSetReal; }

// The first and the last record of every surface in the current
// direction's block of the part surface table, found in one pass: a
// dimension's placement looks up its surfaces and those of every dimension
// it is compared with.
class BlockRecords {
 public:
  BlockRecords() {
    const int end = std::min(DETAILsurfITsize - 1, kDetailSurfCapacity);
    for (int i = std::max(DETAILsurfITstart, 1); i <= end; ++i) {
      const auto [it, fresh] = m_records.try_emplace(DETAILsurfIT(i).sID, i, i);
      if (!fresh) it->second.second = i;
    }
  }
  /// Record of s in the block: its first one, or its last one.
  std::optional<int> find(int s, bool last) const {
    const auto it = m_records.find(s);
    if (it == m_records.end()) return std::nullopt;
    return last ? it->second.second : it->second.first;
  }

 private:
  std::unordered_map<int, std::pair<int, int>> m_records;
};

void capacityMessage(const char* what, int capacity) {
  raiseContourStop(std::string("размещение размеров: переполнен список ") + what, capacity);
}

float withSignOf(float magnitude, float signSource) {
  return signSource < 0.0f ? -std::fabs(magnitude) : std::fabs(magnitude);
}

// The nesting shift of a drawing-dimension candidate.
float drawingDelta(const Placed& k, float coordLeft, float coordRight, float step) {
  float d = kNotSetReal;
  if (k.coordRight >= coordRight || k.coordLeft <= coordLeft) d = -step;
  if (k.coordRight <= coordLeft || k.coordLeft >= coordRight) d = 0.0f;
  if (k.coordLeft >= coordLeft && k.coordRight <= coordRight) d = step;
  return d;
}

// The overlap mark of a placed technological dimension.
float technologicalDelta(const Placed& t, float coordLeft, float coordRight) {
  const float mark = withSignOf(kShiftMark, t.metrix);
  float d = kNotSetReal;
  if (t.coordLeft <= coordLeft && t.coordRight >= coordRight) d = mark;
  if (coordLeft <= t.coordLeft && t.coordLeft <= coordRight) d = mark;
  if (coordLeft <= t.coordRight && t.coordRight <= coordRight) d = mark;
  if (t.coordLeft >= coordLeft && t.coordRight <= coordRight) d = -mark;
  return d;
}

bool conflicts(float newMetrix, const Placed& t) {
  const int sigma = std::trunc(t.metrix) >= 0.0f ? 1 : -1;
  return (sigma == 1 && t.metrix <= newMetrix) || (sigma == -1 && newMetrix <= t.metrix);
}

}  // namespace

void clearMetrixTables() {
  ttrMEXTRIX_NOP.fill(0);
  ttrMEXTRIX_TH.fill(0);
  ttrMEXTRIX_TK.fill(0);
  ttrMEXTRIX_metrix.fill(kNotSetReal);
  ttrMEXTRIXSize = 0;
  arrKdimSurfID.fill(0);
  arrKdimSurfID_Other.fill(0);
  arrKdimSurfID_METRIX.fill(kNotSetReal);
  arrKdimSurfID_NOM.fill(0.0f);
  rowRunoutBase.fill(kNotSet);
  rowRunoutValue.fill(kNotSetReal);
}

std::int16_t FindDETdimByPair(std::int16_t s1, std::int16_t s2) {
  const int end = std::min(DETdimsSize, kDetDimsCapacity);
  for (int k = std::max(DETdimsStart, 1); k <= end; ++k) {
    const dimItem& d = DETdims(k);
    if ((d.NR == s1 && d.KR == s2) || (d.NR == s2 && d.KR == s1)) return static_cast<std::int16_t>(k);
  }
  return 0;
}

std::int16_t FindTTRmetrixByPair(std::int16_t s1, std::int16_t s2) {
  for (int j = 1; j <= ttrMEXTRIXSize - 1; ++j) {
    const int th = ttrMEXTRIX_TH(j), tk = ttrMEXTRIX_TK(j);
    if ((th == s1 && tk == s2) || (th == s2 && tk == s1)) return static_cast<std::int16_t>(j);
  }
  return 0;
}

std::int16_t CollectDETdimsAtSurf(std::int16_t s, std::int16_t& n) {
  const int before = n;
  const int end = std::min(DETdimsSize, kDetDimsCapacity);
  for (int k = std::max(DETdimsStart, 1); k <= end; ++k) {
    const dimItem& d = DETdims(k);
    if (d.NR != s && d.KR != s) continue;
    if (n >= kMetrixCandidateCapacity) {
      capacityMessage("кандидатов", kMetrixCandidateCapacity);
      break;  // when the stop is turned into a warning: the candidates that fit
    }
    ++n;
    arrKdimSurfID(n) = s;
    arrKdimSurfID_Other(n) = d.NR == s ? d.KR : d.NR;
    arrKdimSurfID_METRIX(n) = d.METRIX;
    arrKdimSurfID_NOM(n) = d.rdNOM;
  }
  return n > before ? n : static_cast<std::int16_t>(0);
}

float GetMETRIXFromText(std::string_view text) {
  if (frame::isBlank(text)) return kNotSetReal;
  const float v = frame::StrToReal(text);
  if (std::fabs(v - frame::kStrToRealError) <= 1e-8f || std::fabs(v) <= 1e-8f || !std::isfinite(v)) return kNotSetReal;
  return v;
}

void GetDimMETRIX(std::int16_t row, std::int16_t& base, float& value) {
  if (row < 1 || row > kTtrRowCapacity) {
    base = kNotSet;
    value = 0.0f;
    return;
  }
  base = rowRunoutBase(row);
  value = base != kNotSet ? rowRunoutValue(row) : 0.0f;
}

void SetTechDimMETRIX(std::int16_t oper, std::int16_t TH, std::int16_t TK, float& METRIX) {
  // The two surfaces in the direction's block, the left one first.
  const BlockRecords block;
  const auto blockRecord = [&block](int s, bool last) { return block.find(s, last); };
  const auto r1 = blockRecord(TH, true);
  const auto r2 = blockRecord(TK, true);
  // Record the dimension.
  if (ttrMEXTRIXSize >= kTtrMetrixCapacity) {
    capacityMessage("технологических размеров направления", kTtrMetrixCapacity);
    return;
  }
  const int self = ++ttrMEXTRIXSize;
  ttrMEXTRIX_NOP(self) = oper;
  ttrMEXTRIX_TH(self) = TH;
  ttrMEXTRIX_TK(self) = TK;
  ttrMEXTRIX_metrix(self) = METRIX;
  // Given in advance.
  if (!isNone(METRIX)) return;
  const auto take = [&](float m) {
    METRIX = m;
    ttrMEXTRIX_metrix(self) = m;
  };
  // The drawing dimension between the same surfaces.
  if (const int k = FindDETdimByPair(TH, TK); k > 0 && !isNone(DETdims(k).METRIX)) {
    take(DETdims(k).METRIX);
    return;
  }
  // An earlier technological dimension between them.
  if (const int t = FindTTRmetrixByPair(TH, TK); t > 0 && !isNone(ttrMEXTRIX_metrix(t))) {
    take(ttrMEXTRIX_metrix(t));
    return;
  }
  // A surface that the drawing does not dimension in this direction has no
  // coordinate to compare: no placement is derived for the dimension.
  if (!r1 || !r2) return;
  const float c1 = DETAILsurfIT(*r1).coordinate, c2 = DETAILsurfIT(*r2).coordinate;
  const float coordLeft = c1 <= c2 ? c1 : c2;
  const float coordRight = c1 <= c2 ? c2 : c1;
  // Candidates among the drawing dimensions touching its surfaces (both must touch).
  std::int16_t n = 0;
  n = CollectDETdimsAtSurf(TH, n);
  n = CollectDETdimsAtSurf(TK, n);
  if (n == 0) return;
  const float step = frame::Opt.DIM_DIST;  // the dimension step, as scaled by the options reader
  frame::Vector<Placed> list;
  list.reserve(n);
  // Drawing-dimension entries.
  for (int i = 1; i <= n; ++i) {
    Placed k;
    const auto p = blockRecord(arrKdimSurfID(i), false);
    const auto q = blockRecord(arrKdimSurfID_Other(i), false);
    if (p && q) {
      const DetailSurfRecord* a = &DETAILsurfIT(*p);
      const DetailSurfRecord* b = &DETAILsurfIT(*q);
      if (b->coordinate < a->coordinate) std::swap(a, b);
      k.idLeft = a->sID;
      k.coordLeft = a->coordinate;
      k.idRight = b->sID;
      k.coordRight = b->coordinate;
      k.metrix = arrKdimSurfID_METRIX(i);
      k.delta = drawingDelta(k, coordLeft, coordRight, step);
    }
    list.push_back(k);
  }
  // Placed technological dimensions of the same operation that overlap it.
  for (int j = 1; j <= ttrMEXTRIXSize - 1; ++j) {
    if (ttrMEXTRIX_NOP(j) != oper || isNone(ttrMEXTRIX_metrix(j))) continue;
    const auto a = blockRecord(ttrMEXTRIX_TH(j), false);
    const auto b = blockRecord(ttrMEXTRIX_TK(j), false);
    if (!a || !b) continue;
    if (static_cast<int>(list.size()) >= kMetrixCandidateCapacity) {
      capacityMessage("сравниваемых размеров", kMetrixCandidateCapacity);
      break;
    }
    Placed t;
    const DetailSurfRecord& ra = DETAILsurfIT(*a);
    const DetailSurfRecord& rb = DETAILsurfIT(*b);
    const bool aLeft = ra.coordinate <= rb.coordinate;
    t.idLeft = aLeft ? ra.sID : rb.sID;
    t.coordLeft = aLeft ? ra.coordinate : rb.coordinate;
    t.idRight = aLeft ? rb.sID : ra.sID;
    t.coordRight = aLeft ? rb.coordinate : ra.coordinate;
    t.metrix = ttrMEXTRIX_metrix(j);
    t.delta = technologicalDelta(t, coordLeft, coordRight);
    if (t.delta == kNotSetReal) continue;  // no overlap
    list.push_back(t);
  }
  // The first candidate that conflicts with no placed dimension decides.
  for (int i = 0; i < n; ++i) {
    const Placed& k = list[i];
    const float newMetrix = withSignOf(k.metrix + k.delta, k.metrix);
    bool conflict = false;
    for (int j = n; j < list.count() && !conflict; ++j) conflict = conflicts(newMetrix, list[j]);
    if (conflict) continue;
    if (k.metrix >= -11110.0f) take(newMetrix);
    return;
  }
}

}  // namespace vz::kernel::contour

/*
 * Treats surfaces as vertices and drawing dimensions as edges, finds the path joining the closing
 * link's two surfaces, and turns it into links and drawing positions. Find_DimsChain_MinPath comes
 * first and stores the path in the shared model; Make_DimsChain_From_MinPath then fills the chain
 * and, from it, the coordinates. That order matters because each coordinate step looks its link up
 * in the finished chain. The searches work on vertex indices, while minPath and the links hold
 * surface numbers.
 */
#include "workbench/dimchain/chain_search.h"

#include "workbench/dimchain/assembly_layout.h"
#include "workbench/dimchain/chain_errors.h"
#include "workbench/dimchain/dim_graph.h"
#include "workbench/dimchain/dimchain_state.h"
#include "workbench/dimchain/int_index.h"
#include "workbench/dimchain/shortest_paths.h"
#include "workbench/dimchain/tolerance_table.h"
#include "workbench/os/dialog_service.h"

#include <algorithm>
#include <cmath>

namespace vz::dimchain {

namespace {

// Start value for a minimum search: 2 to the power 31, which a float holds exactly. The first
// coordinate below it takes its place.
constexpr float kRunningMinStart = 2147483648.0f;

// Turns a surface number into its position in vertices, the form the two searches work with.
std::int32_t vertexOf(std::int32_t surf) {
  const auto& v = dimchainState().DimsChain_Model.vertices;
  const auto it = std::find(v.begin(), v.end(), surf);
  return it == v.end() ? DC_NOT_FOUND : static_cast<std::int32_t>(it - v.begin());
}

// The dimensions as edges of weight 1 between their vertices; a dimension on
// surface 0 has no vertex and joins nothing.
bool edgeOf(std::size_t k, std::int32_t& a, std::int32_t& b) {
  // NRind and KRind must have been filled by Make_Vertex_Index_Arrays. The range test lets callers
  // index with a and b after true; after false the two may hold unusable indices.
  const auto& m = dimchainState().DimsChain_Model;
  a = m.NRind[k];
  b = m.KRind[k];
  const auto n = static_cast<std::int32_t>(m.vertices.size());
  return a >= 0 && b >= 0 && a < n && b < n;
}

// Symmetric, with 0 for no edge. For vertices 10, 20, 30 and dimensions 10-20 and 20-30 the cells
// (0,1), (1,0), (1,2) and (2,1) become 1. Repeated dimensions between the same surfaces merge into
// one cell.
TGraph weightMatrix() {
  const auto n = dimchainState().DimsChain_Model.vertices.size();
  TGraph g(n, std::vector<std::int32_t>(n, 0));
  for (std::size_t k = 0; k < dimchainState().DimsChain_Model.NRind.size(); ++k) {
    std::int32_t a = 0, b = 0;
    if (!edgeOf(k, a, b)) continue;
    item(item(g, a), b) = 1;
    item(item(g, b), a) = 1;
  }
  return g;
}

// Each usable dimension gives two directed edges, since a chain may cross it either way; two
// dimensions give four. Repeats stay in the list, but with equal weights they do not shorten a
// path.
TGraphBF edgeList() {
  TGraphBF edges;
  for (std::size_t k = 0; k < dimchainState().DimsChain_Model.NRind.size(); ++k) {
    std::int32_t a = 0, b = 0;
    if (!edgeOf(k, a, b)) continue;
    edges.push_back({a, b, 1});
    edges.push_back({b, a, 1});
  }
  return edges;
}

// Translates indices back to surface numbers for the message, for example "10-20-30".
std::string surfacesText(const TIntArr& vertexPath) {
  std::string s;
  for (const auto v : vertexPath) {
    if (!s.empty()) s += "-";
    s += std::to_string(item(dimchainState().DimsChain_Model.vertices, v));
  }
  return s;
}

}  // namespace

#pragma GCC diagnostic push
// GCC 12 warns falsely of overlapping copies in std::string insert and replace once they are inlined.
#pragma GCC diagnostic ignored "-Wrestrict"
std::string get_dim_name(std::int32_t dimNumber, bool PrefixedTolerance, bool CompensationChain) {
  // The order of the tests is the rule: number 0 is Z whatever the flags, and a link both fixed
  // and compensating is named F.
  const char* letter = dimNumber == 0 ? "Z" : PrefixedTolerance ? "F" : CompensationChain ? "C" : "A";
  return letter + std::to_string(dimNumber);
}
#pragma GCC diagnostic pop

// minPath is replaced only after both searches agree. After a failure it still holds what was
// there before, so the code has to be checked before the path is used.
std::int32_t Find_DimsChain_MinPath() {
  auto& m = dimchainState().DimsChain_Model;
  const std::int32_t s = m.zam.NR, e = m.zam.KR;
  // Must precede the searches, because edgeOf reads the index arrays filled here.
  Make_Vertex_Index_Arrays(m.vertices, m.NRs, m.KRs, m.NRind, m.KRind, true);
  // Both ends are checked so that vs and ve below are real indices. The first missing surface ends
  // the check: with neither 7 nor 9 known, the code is -7.
  for (const std::int32_t surf : {s, e})
    if (vertexOf(surf) == DC_NOT_FOUND) {
      dimchainState().DimsChain_Err.SetLastError(errDimChainZamSurfNotLinked, {surf});
      return -surf;
    }
  const std::int32_t vs = vertexOf(s), ve = vertexOf(e);
  m.pathDijkstra = FindShortestPath_Dijkstra(weightMatrix(), vs, ve);
  if (m.pathDijkstra.empty()) {
    os::ShowMessage_and_LOG("EMPTY TREE!");
    return dimchainState().DimsChain_Err.SetLastErrorCode(errEmptyTREE);
  }
  FindShortestPath_BellmanFord(edgeList(), static_cast<std::int32_t>(m.vertices.size()), vs, ve, m.pathBellmanFord);
  if (!Is_Equal_MinPaths()) {
    // Two chains with the same number of dimensions: say which, so that the drawing can be made unambiguous.
    dimchainState().DimsChain_Err.SetLastErrorCode(errBadALGORITHM);
    // Recorded second, so the message naming both paths follows the general one; the caller still
    // gets errBadALGORITHM.
    dimchainState().DimsChain_Err.SetLastError(errDimChainPathsDiffer,
                                               {s, e, surfacesText(m.pathDijkstra), surfacesText(m.pathBellmanFord)});
    return errBadALGORITHM;
  }
  m.minPath.clear();
  for (const auto v : m.pathDijkstra) m.minPath.push_back(item(m.vertices, v));
  return DC_OK;
}

// Compares vertex by vertex: 1-2-4 and 1-3-4 are equally short but count as different.
bool Is_Equal_MinPaths() {
  return dimchainState().DimsChain_Model.pathDijkstra == dimchainState().DimsChain_Model.pathBellmanFord;
}

std::int32_t Make_DimsChain_From_MinPath(const TIntArr& path) {
  auto& chain = dimchainState().DimsChain_Model.chain;
  // The test for an empty path keeps the unsigned size() - 1 from wrapping round. Three surfaces
  // make two links, one surface makes none, and an empty path is reported by the coordinate step.
  chain.assign(path.empty() ? 0 : path.size() - 1, T_DimensionChain{});
  for (std::size_t i = 0; i + 1 < path.size(); ++i)
    Make_DimsChain_Link(chain[i], static_cast<std::int32_t>(i), path[i], path[i + 1]);
  return Calc_MinPath_Drawing_Coords(path);
}

void Make_DimsChain_Link(T_DimensionChain& link, std::int32_t index, std::int32_t A, std::int32_t B) {
  model::Restore_Program_FormatSettings();
  Init_DimensionChain(link);
  const T_DimensionItemSet* dim = nullptr;
  bool reversed = false;
  // A dimension fits in either direction, and the first fitting one in the list wins when several
  // join the same two surfaces.
  for (const auto& d : dimchainState().DimsChain_Model.dims) {
    if (d.NR == A && d.KR == B) {
      dim = &d;
      break;
    }
    if (d.KR == A && d.NR == B) {
      dim = &d;
      reversed = true;
      break;
    }
  }
  // The link then stays as initialised, without A and B.
  if (!dim) return;
  link.DTYPE = dim->DTYPE;
  link.NR = A;
  link.KR = B;
  // ZNAK applies from NR to KR. A dimension from 20 to 30 with ZNAK 1 therefore gives -1 when the
  // path steps from 30 to 20.
  link.coef = reversed ? -dim->ZNAK : dim->ZNAK;
  // The sign of the nominal is dropped because the direction lives in coef alone: "-25.5" becomes
  // 25.5. The tolerance unit further down is taken from this absolute value.
  link.nom = std::fabs(static_cast<float>(model::GetFloatFromStr(dim->NOM, 0)));
  link.ES = static_cast<float>(model::GetFloatFromStr(dim->BO, 0));
  link.EI = static_cast<float>(model::GetFloatFromStr(dim->HO, 0));
  link.tag = dim->TAG;
  link.toleranceUnit = GetToleranceUnit_viaEquotion_25346_89_table5(link.nom);
  link.prefixed = dim->PrefixedTolerance;
  link.compensation = dim->CompensationChain;
  link.name = get_dim_name(index + 1, link.prefixed, link.compensation);
}

// Adds coef times nominal step by step: links of +50 and -20 put three surfaces at 0, 50 and 30
// before the final shift.
void Calc_MinPath_Coords(TSingleArr& coords, const TIntArr& path) {
  const std::size_t m = path.size();
  coords.assign(m, 0.0f);
  float runningMin = kRunningMinStart;
  for (std::size_t i = 0; i + 1 < m; ++i) {
    const std::int32_t k = Find_DimsChain_Link_Via_NRKR(path[i], path[i + 1]);
    if (k == DC_NOT_SET_INT) {
      // An empty list is the failure signal that Calc_MinPath_Drawing_Coords tests for.
      coords.clear();
      return;
    }
    const auto& link = item(dimchainState().DimsChain_Model.chain, k);
    coords[i + 1] = coords[i] + static_cast<float>(link.coef) * link.nom;
    runningMin = std::min(runningMin, coords[i + 1]);
  }
  if (m < 2) return;  // a single surface has no step to measure from
  for (auto& c : coords) c -= runningMin;
}

#pragma GCC diagnostic push
// GCC 12 warns falsely of overlapping copies in std::string insert and replace once they are inlined.
#pragma GCC diagnostic ignored "-Wrestrict"
std::int32_t Calc_MinPath_Drawing_Coords(const TIntArr& path) {
  // Scales the coordinates to the drawing width and spreads surfaces that lie too close. A range
  // of 50 gives a factor of 20.
  auto& m = dimchainState().DimsChain_Model;
  Calc_MinPath_Coords(m.pathCoords, path);
  if (m.pathCoords.empty()) {
    std::string text;
    for (const auto s : path) text += " " + std::to_string(s);
    dimchainState().DimsChain_Err.SetLastError(errBadCOORDsurfs, {text});
    return errBadCOORDsurfs;
  }
  m.drawRange = Get_FloatList_Range(m.pathCoords);
  // All surfaces at one coordinate (a single link of nominal 0) leave nothing to scale.
  const float factor = m.drawRange == 0.0f ? 1.0f : DIMCHAIN_DRAW_WIDTH / m.drawRange;
  TIntArr scaled = Scale_FloatList_To_IntList(m.pathCoords, factor);
  // Remembers each value's place on the path, because spreading needs sorted values. Scaled 0,
  // 1000, 600 sort to 0, 600, 1000 with positions 0, 2, 1, and the loop after the spread uses
  // these to restore path order.
  TIntArr positions(scaled.size());
  for (std::size_t i = 0; i < positions.size(); ++i) positions[i] = static_cast<std::int32_t>(i);
  model::SortIntArrWithPairArr(scaled, positions, static_cast<int>(scaled.size()));
  Spread_IntList(scaled, DIMCHAIN_DRAW_GAP);
  for (std::size_t i = 0; i < scaled.size(); ++i) item(m.pathCoords, positions[i]) = static_cast<float>(scaled[i]);
  // Measured again because spreading can change the extent, and the sketch writer derives its step
  // and header from this value.
  m.drawRange = Get_FloatList_Range(m.pathCoords);
  return DC_OK;
}
#pragma GCC diagnostic pop

// The link is returned as stored: its coef belongs to its own NR to KR order and is not turned for
// a caller who asks with B, A.
std::int32_t Find_DimsChain_Link_Via_NRKR(std::int32_t A, std::int32_t B) {
  const auto& chain = dimchainState().DimsChain_Model.chain;
  for (std::size_t i = 0; i < chain.size(); ++i)
    if ((chain[i].NR == A && chain[i].KR == B) || (chain[i].NR == B && chain[i].KR == A))
      return static_cast<std::int32_t>(i);
  return DC_NOT_SET_INT;
}

// On path 10, 20, 30 position 1 matches both 20, 30 and 30, 20. Position 2 gives false, as no step
// starts at the last surface.
bool Is_MinPath_Step_Between(std::int32_t i, std::int32_t A, std::int32_t B) {
  const auto& p = dimchainState().DimsChain_Model.minPath;
  if (!inRange(p, i) || !inRange(p, i + 1)) return false;
  const auto a = item(p, i), b = item(p, i + 1);
  return (a == A && b == B) || (a == B && b == A);
}

}  // namespace vz::dimchain

/*
 * Rewrites contour files by loading them into memory, changing or selecting their lines, building
 * the new text as one string and handing it over in a single write at the end. The coordinate and
 * linking passes work block by block on a .BAK copy, so source and target may be the same file.
 * The sorting pass loads the part block into SurfsCTR_ONE_oper_Data itself, while the two passes
 * that append operation blocks expect it, and TTR_Dims_Model, to be filled before the call. Faults
 * are reported where they are found and come back as false.
 */
#include "workbench/model/contour_passes.h"

#include "workbench/model/contour_files.h"
#include "workbench/model/contour_geometry.h"
#include "workbench/model/dim_link_graphs.h"
#include "workbench/model/dim_records.h"
#include "workbench/model/int_index.h"
#include "workbench/model/model_state.h"
#include "workbench/model/table_models.h"
#include "workbench/os/dialog_service.h"
#include "workbench/os/os_helpers.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace vz::model {

namespace {

constexpr std::string_view kCaption = "Загрузка модели контура.";
constexpr std::string_view kSortedPass = "PreProcess_DETAIL_CTR_file_and_CONTOUR_SEQs_to_sorted_CTR_file: ";
constexpr std::string_view kCtrOperPass =
    "PreProcess_DETAIL_CTR_to_OPERATIONS_added_CTR_via_SurfsCTR_ONE_oper_Data_and_DimSetArrTTR:";
constexpr std::string_view kNonCtrOperPass =
    "PreProcess_DETAIL_NONCTR_to_OPERATIONS_added_NONCTR_via_SurfsCTR_ONE_oper_Data_and_DimSetArrTTR:";

// A block as it was read: h.segSize stays the count the file declared, even after lines are
// changed or dropped.
struct CtrBlock {
  TCTRheader h;
  std::vector<TCTRline> lines;
};

// The fewest bytes one surface line takes: eleven numbers of one character
// with a blank between them.
constexpr std::uintmax_t kMinSurfLineBytes = 21;

// A block header's line count is the file's claim, not a fact: it is checked
// against the contour tables' capacity and against the bytes the file holds
// before any line is stored, so that a count of millions in a short file is
// refused with its message and never becomes an allocation. Empty when the
// count may be read.
std::string refuseLineCount(const std::string& file, const TCTRheader& h, std::size_t linesSoFar,
                            std::uintmax_t fileBytes) {
  // A negative count becomes a huge unsigned value here, so the byte test at the end refuses it
  // even if the sum with linesSoFar wraps round.
  const auto n = static_cast<std::uintmax_t>(h.segSize);
  const std::string head = "Файл контура " + file + ": блок операции " + std::to_string(h.operationID) + " объявляет " +
                           std::to_string(h.segSize) + " строк";
  if (h.operationID == DRAWING_OPER && n > static_cast<std::uintmax_t>(CTR_PartBlockCapacity))
    return head + ", а блок детали вмещает не больше " + std::to_string(CTR_PartBlockCapacity);
  if (n + linesSoFar > TSurfAndCTRdef::MaxLines)
    return head + ", а модель контура вмещает не больше " + std::to_string(TSurfAndCTRdef::MaxLines) +
           " строк во всех блоках";
  // An upper bound only, as headers and earlier blocks are not subtracted: a file of 2100 bytes
  // admits a count of at most 100.
  if (n > fileBytes / kMinSurfLineBytes) return head + ", а в файле всего " + std::to_string(fileBytes) + " байт";
  return {};
}

// Every block of a file; a fault is reported and gives false.
bool readAllBlocks(const std::string& file, std::vector<CtrBlock>& blocks) {
  blocks.clear();
  CtrFileReader in(file);
  if (!in.isOpen()) {
    os::ShowMessage_and_LOG("{ERR} Файл контура не открывается: " + file);
    return false;
  }
  // The error_code form does not throw. If the size cannot be had, 0 bytes are passed on below and
  // a block that declares any line is refused.
  std::error_code ec;
  const std::uintmax_t fileBytes = std::filesystem::file_size(file, ec);
  try {
    std::size_t total = 0;
    CtrBlock b;
    while (in.readHeader(b.h)) {
      const std::string refusal = refuseLineCount(file, b.h, total, ec ? 0 : fileBytes);
      if (!refusal.empty()) {
        os::ShowMessage_and_LOG("{ERR} " + refusal);
        // On a fault the blocks already read are dropped too, so a caller never works on part of a
        // file.
        blocks.clear();
        return false;
      }
      // The lines are kept as they are read: a count the file does not bear
      // out ends in the reader's "line cut short", not in storage reserved.
      b.lines.clear();
      for (std::int32_t i = 0; i < b.h.segSize; ++i) {
        // The buffer is shared state and is not reset between lines: fields the reader does not
        // fill carry over from the line before, and the last line read stays in it afterwards.
        in.readSurfLine(modelState().CTR_SurfLine_Buffer);
        b.lines.push_back(modelState().CTR_SurfLine_Buffer);
      }
      // Summed over the blocks, because the table capacity applies to the whole file and not to
      // one block.
      total += b.lines.size();
      blocks.push_back(b);
    }
  } catch (const ContourReadError& e) {
    os::ShowMessage_and_LOG(std::string("{ERR} ") + e.what());
    blocks.clear();
    return false;
  }
  return true;
}

// The count written comes from lines.size() and h.segSize is ignored, so callers may pass 0 there
// and may add or drop lines freely.
void putBlock(std::string& out, const TCTRheader& h, const std::vector<TCTRline>& lines) {
  out += make_CTR_LTR_ETR_file_operHeader(h.MAXpointX, h.MAXpointY, h.operationID,
                                          static_cast<std::int32_t>(lines.size())) +
         "\n";
  for (const auto& l : lines) out += make_CTR_LTR_ETR_SurfLine(l) + "\n";
}

// Binary mode keeps the line ends as they are, so text read here and written back is unchanged up
// to the point where new blocks are appended.
bool readWhole(const std::string& file, std::string& text) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

void setPoints(TCTRline& l, const TSegment& s) {
  l.x1 = s.x1;
  l.y1 = s.y1;
  l.x2 = s.x2;
  l.y2 = s.y2;
}

bool noCoords(const TCTRline& l) { return IsUnsetXY(l.x1, l.y1) && IsUnsetXY(l.x2, l.y2); }

// The frame of the two coordinate passes: S copied to S.BAK, the copy read,
// T written whole.
template <class LineFix>
bool rewriteCoords(const std::string& source, const std::string& target, bool tableExtents, LineFix fix) {
  // Reading the copy leaves the source intact until the final write, and the copy remains as the
  // previous state when the target is the source itself.
  const std::string bak = source + ".BAK";
  if (!copyFileOver(source, bak)) return false;
  if (!os::IsFileWriteAble(target)) return false;
  std::vector<CtrBlock> blocks;
  if (!readAllBlocks(bak, blocks)) return false;
  std::string out;
  for (auto& b : blocks) {
    // With tableExtents the extents in each header are taken from the surfaces table, to agree
    // with end points that come from there; otherwise the header keeps its own.
    if (tableExtents) {
      b.h.MAXpointX = modelState().DETAIL_SURF_GRID_Model.MaxX;
      b.h.MAXpointY = modelState().DETAIL_SURF_GRID_Model.MaxY;
    }
    for (auto& l : b.lines) fix(l);
    putBlock(out, b.h, b.lines);
  }
  return writeContourFileWhole(target, out);
}

// A surface may stand in the block more than once; the first line with the id wins, and -1 means
// there is none.
int firstPosition(const std::vector<TCTRline>& lines, std::int32_t id) {
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (lines[i].sID == id) return static_cast<int>(i);
  return -1;
}

bool inList(const TIntArr& a, std::int32_t v) { return std::find(a.begin(), a.end(), v) != a.end(); }

// The operation blocks appended to the target: `mark` marks the lines of one
// dimension record present and returns false (after its message) when a
// surface is missing.
template <class Mark>
bool appendOperationBlocks(const std::string& contourFile, std::int32_t segSize, const std::string& targetIn,
                           float MAXpointX, float MAXpointY, Mark mark) {
  // An empty target means the blocks are appended to the contour file itself; otherwise the target
  // first becomes a copy of it. Either way the existing text is kept in front of the new blocks.
  std::string target = targetIn.empty() ? contourFile : targetIn;
  if (!targetIn.empty() && !copyFileOver(contourFile, target)) return false;
  if (!os::IsFileWriteAble(target)) return false;
  std::string out;
  if (!readWhole(target, out)) return false;
  const auto& part = modelState().SurfsCTR_ONE_oper_Data;
  // Held between 0 and the lines really loaded: segSize 12 with 10 lines gives 10, and -1 gives 0.
  const std::size_t n = std::min(static_cast<std::size_t>(std::max(segSize, 0)), part.size());
  std::vector<bool> present(n, false);
  // A block is written only when NOP changes, so a freshly initialised record at the end closes
  // the last operation, provided its NOP differs from that operation's. It also makes front()
  // below valid when the table is empty.
  TDimensionAndBienItemSet endMarker;
  Init_DimensionAndBienItemSet(endMarker);
  modelState().TTR_Dims_Model.push_back(endMarker);
  const std::size_t markerIndex = modelState().TTR_Dims_Model.size() - 1;
  std::int32_t current = modelState().TTR_Dims_Model.front().NOP;
  bool ok = true;
  for (std::size_t r = 0; r < modelState().TTR_Dims_Model.size(); ++r) {
    const auto& rec = modelState().TTR_Dims_Model[r];
    // Records of one operation must stand together, since only neighbours are compared: NOP 10,
    // 10, 20 and the marker write block 10 at the third record and block 20 at the marker. The
    // marks are not cleared in between, so each block also holds the lines marked for the
    // operations before it. Lines keep the order of the part block.
    if (rec.NOP != current) {
      std::vector<TCTRline> lines;
      for (std::size_t i = 0; i < n; ++i)
        if (present[i]) lines.push_back(part[i]);
      putBlock(out, TCTRheader{MAXpointX, MAXpointY, current, 0}, lines);
    }
    if (r == markerIndex) break;
    current = rec.NOP;
    if (!mark(rec, present, n)) {
      ok = false;
      break;
    }
  }
  // Reached after a failed mark as well, so the marker does not stay in the shared table.
  modelState().TTR_Dims_Model.erase(modelState().TTR_Dims_Model.begin() + static_cast<std::ptrdiff_t>(markerIndex));
  // The write stands before ok, so blocks finished before a missing surface are still written,
  // although the result is false.
  return writeContourFileWhole(target, out) && ok;
}

// ---- the linking pass ------------------------------------------------------------

bool silentParallel(std::int32_t a, std::int32_t b) {
  // The two arguments are not interchangeable: a is the earlier line of the pair and b the later
  // one. A parallel pair is passed over without a message when a is in the 3000 class, or when b
  // is and a is in the 1000 or 2000 class.
  return (IsSurfID_3000(b) && IsSurfID_1000_or_2000(a)) || IsSurfID_3000(a);
}

// Joins the lines of contour k of a block; false (reported) when the block
// holds fewer lines of the contour than its sequence names.
bool linkContour(const std::vector<TCTRline>& kept, int k, const TIntArr& seq, std::int32_t oper,
                 std::vector<TCTRline>& out) {
  // L + 1 is the number of surfaces the sequence names. The sequence must not be empty, which the
  // caller checks, because front() is read below.
  const int L = static_cast<int>(seq.size()) - 1;
  // Slot 0 is spare, so the contour's lines start at W[1] and a neighbour for the first joint can
  // be put in front of them.
  std::vector<TCTRline> W(1);
  for (const auto& l : kept)
    if (l.sContour == k) W.push_back(l);
  const int c = static_cast<int>(W.size()) - 1;
  if (c < L + 1) {
    os::ShowMessage_and_LOG("{ERR} Link_CONTOUR_SEQs_SurfLines_in_CTR_File: в контуре " + std::to_string(k) +
                            " блока операции " + std::to_string(oper) + " линий " + std::to_string(c) +
                            ", а в последовательности " + std::to_string(L + 1));
    return false;
  }
  // A negative first id marks a closed contour. Its last line is copied into slot 0, so that the
  // first line has a predecessor to be joined with.
  const bool closed = seq.front() < 0;
  if (closed) {
    W[0] = at(W, L + 1);
  } else {
    // In an open contour the first line is set aside in W[0], which the loop does not touch, so it
    // keeps its points. Slot 1 then holds a copy of the last line that serves only as the
    // neighbour of W[2] and is not output.
    W[0] = W[1];
    W[1] = at(W, L + 1);
  }
  // a is the line just before b. Both are moved to their common crossing: a from (0,0) to (9,0)
  // and b from (10,1) to (10,5) meet at (10,0), which becomes the end of a and the start of b.
  for (int i = closed ? 1 : 2; i <= c; ++i) {
    TCTRline& a = nth(W, i);
    TCTRline& b = at(W, i);
    const TPointF p = GetLinesIntersectionPointF({b.x1, b.y1}, {b.x2, b.y2}, {a.x1, a.y1}, {a.x2, a.y2});
    // A tolerance of 0 is enough because NONE_POINT is returned unchanged for parallel lines. Such
    // a pair keeps its own end points, and the loop goes on with the next one.
    if (SamePointF(p, NONE_POINT, 0.0f)) {
      if (!silentParallel(a.sID, b.sID))
        os::ShowMessage_and_LOG("pLink1 = _NONE_POINT_: " + std::to_string(a.sID) + " - " + std::to_string(b.sID));
      continue;
    }
    // Saved before the start is overwritten, as the line would otherwise shrink to a point: b from
    // (5,0) to (0,0) with the crossing at (0,0) becomes (0,0) to (5,0).
    const TPointF bStart{b.x1, b.y1};
    a.x2 = p.x;
    a.y2 = p.y;
    b.x1 = p.x;
    b.y1 = p.y;
    if (SamePointF(p, {b.x2, b.y2}, 0.1f)) {
      // The joint lies on the line's own end: it now runs back to its old start.
      b.x2 = bStart.x;
      b.y2 = bStart.y;
    }
  }
  if (closed) {
    // The crossing with the first line was stored in the copy in slot 0. The real last line takes
    // its end point from there, which closes the ring, and the copy is left out of the output.
    at(W, L + 1).x2 = W[0].x2;
    at(W, L + 1).y2 = W[0].y2;
    out.insert(out.end(), W.begin() + 1, W.end());
  } else {
    out.push_back(W[0]);
    out.insert(out.end(), W.begin() + 2, W.end());
  }
  return true;
}

}  // namespace

bool IsSurfAttr_2_or_4(std::int32_t sAttr) { return (sAttr & (CTR_ATTR_EXTENT | CTR_ATTR_MIRROR)) != 0; }

// Both 0 and NOT_SET_INT count as no reference to an axis.
bool IsExtAxeOnlySurf(std::int32_t sAttr, std::int32_t sExtAxe) {
  return sAttr == 0 && sExtAxe != 0 && sExtAxe != NOT_SET_INT;
}

bool Replace_CTR_File_SurfCoords_From_SURF_Model(const std::string& source, const std::string& target) {
  return rewriteCoords(source, target, true, [](TCTRline& l) { setPoints(l, Get_SurfLine_Via_SurfID(l.sID)); });
}

// Only lines with both ends unset are filled from the surfaces table; a line with one known end
// stays as it is.
bool PreProcess_CTR_or_LTR_file_to_CTR_file_for_NO_COORD_ONLY(const std::string& source, const std::string& target) {
  return rewriteCoords(source, target, false, [](TCTRline& l) {
    if (noCoords(l)) setPoints(l, Get_SurfLine_Via_SurfID(l.sID));
  });
}

bool PreProcess_DETAIL_CTR_file_and_CONTOUR_SEQs_to_sorted_CTR_file(const std::string& contourFile,
                                                                    const std::string& target) {
  float maxX = 0, maxY = 0;
  std::int32_t n = 0;
  if (!Read_CTR_DETAIL_PORTION_to_SurfsCTR_ONE_oper_Data(contourFile, maxX, maxY, n)) return false;
  // A copy, so renumbering contours and clearing attributes below does not alter the shared part
  // block.
  const std::vector<TCTRline> part = modelState().SurfsCTR_ONE_oper_Data;
  std::vector<TCTRline> out;
  TIntArr used;
  for (std::size_t q = 0; q < modelState().CONTOUR_SEQ_Surfs.size(); ++q) {
    for (std::int32_t e : modelState().CONTOUR_SEQ_Surfs[q]) {
      // The sign of a sequence entry is not part of the surface id and is dropped for the search.
      const std::int32_t id = e < 0 ? -e : e;
      const int k = firstPosition(part, id);
      if (k < 0) {
        os::MessageBox_Caption_and_LOG_2(kCaption, std::string(kSortedPass) + std::to_string(id));
        return false;
      }
      TCTRline l = at(part, k);
      // Contours are numbered from 1 in the order of the sequences; the pass that appends
      // operation blocks treats number 1 as the main contour.
      l.sContour = static_cast<std::int32_t>(q + 1);
      if (inList(used, id)) l.sAttr = 0;
      else used.push_back(id);
      out.push_back(l);
    }
  }
  // Surfaces that no sequence names follow at the end with their own contour number, so no line of
  // the part block is lost.
  for (const auto& l : part)
    if (!inList(used, l.sID)) out.push_back(l);
  std::string written = target;
  if (target.empty()) {
    if (!copyFileOver(contourFile, contourFile + ".BAK")) return false;
    written = contourFile;
  } else if (!os::IsFileWriteAble(target)) {
    return false;
  }
  std::string text;
  // The part block is the whole of the new text; operation blocks the file held before are not
  // carried over.
  putBlock(text, TCTRheader{maxX, maxY, DRAWING_OPER, 0}, out);
  if (!writeContourFileWhole(written, text)) return false;
  // False for an empty result, even though the file has been written by then.
  return !out.empty();
}

bool PreProcess_DETAIL_CTR_to_OPERATIONS_added_CTR_via_SurfsCTR_ONE_oper_Data_and_DimSetArrTTR(
    const std::string& contourFile, std::int32_t segSize, const std::string& target, float MAXpointX, float MAXpointY) {
  const auto& part = modelState().SurfsCTR_ONE_oper_Data;
  TIntArr mainContour;
  for (std::size_t i = 0; i < part.size() && static_cast<std::int32_t>(i) < segSize; ++i)
    if (part[i].sContour == 1) mainContour.push_back(part[i].sID);
  // Indexed by contour number 1..6, slot 0 unused. It lives for the whole pass, so the extra
  // marking of a contour below is done once, not once per record.
  std::array<bool, 7> seen{};
  auto mark = [&](const TDimensionAndBienItemSet& rec, std::vector<bool>& present, std::size_t n) {
    const std::vector<TCTRline> lines(part.begin(), part.begin() + static_cast<std::ptrdiff_t>(n));
    const int kp = firstPosition(lines, rec.KR);
    if (kp < 0) {
      os::ShowMessage_and_LOG(std::string(kCtrOperPass) + std::to_string(rec.KR));
      return false;
    }
    at(present, kp) = true;
    std::int32_t k = at(lines, kp).sContour;
    if (firstPosition(lines, rec.NR) < 0) {
      os::ShowMessage_and_LOG(std::string(kCtrOperPass) + std::to_string(rec.NR));
      return false;
    }
    // The NR surface counts only in the contour of the KR line; lines with the same id in other
    // contours stay unmarked.
    for (std::size_t i = 0; i < n; ++i)
      if (lines[i].sID == rec.NR && lines[i].sContour == k) present[i] = true;
    if (k == NOT_SET_INT) k = 6;
    // At the first record that reaches a contour other than 1, the lines from kp onwards that also
    // belong to the main contour are marked. The walk stops at the first line of another contour,
    // so it relies on the lines of a contour standing together, and lines before kp are not looked
    // at.
    if (k != 1 && k >= 1 && k <= 6 && !at(seen, k)) {
      at(seen, k) = true;
      for (int i = kp; inRange(lines, i) && at(lines, i).sContour == k; ++i)
        if (inList(mainContour, at(lines, i).sID)) at(present, i) = true;
    }
    return true;
  };
  return appendOperationBlocks(contourFile, segSize, target, MAXpointX, MAXpointY, mark);
}

bool PreProcess_DETAIL_NONCTR_to_OPERATIONS_added_NONCTR_via_SurfsCTR_ONE_oper_Data_and_DimSetArrTTR(
    const std::string& contourFile, std::int32_t segSize, const std::string& target, float MAXpointX, float MAXpointY) {
  const auto& part = modelState().SurfsCTR_ONE_oper_Data;
  // Unlike the contour variant, this takes the first line of each surface whatever its contour
  // number. Both NR and KR must be present, or the pass stops at this record.
  auto mark = [&](const TDimensionAndBienItemSet& rec, std::vector<bool>& present, std::size_t n) {
    const std::vector<TCTRline> lines(part.begin(), part.begin() + static_cast<std::ptrdiff_t>(n));
    const int np = firstPosition(lines, rec.NR);
    if (np < 0) {
      os::ShowMessage_and_LOG(std::string(kCtrOperPass) + std::to_string(rec.NR));
      return false;
    }
    at(present, np) = true;
    const int kp = firstPosition(lines, rec.KR);
    if (kp < 0) {
      os::ShowMessage_and_LOG(std::string(kNonCtrOperPass) + std::to_string(rec.KR));
      return false;
    }
    at(present, kp) = true;
    return true;
  };
  return appendOperationBlocks(contourFile, segSize, target, MAXpointX, MAXpointY, mark);
}

bool Link_CONTOUR_SEQs_SurfLines_in_CTR_File(const std::string& source, const std::string& targetIn,
                                             bool useSurfTableCoords) {
  const std::string bak = source + ".BAK";
  if (!copyFileOver(source, bak)) return false;
  const std::string target = targetIn.empty() ? source : targetIn;
  // A target that cannot be written is told with the system's reason (a
  // full disk above all), as a failed write of the pass is.
  if (int err = 0; !os::IsFileWriteAble(target, &err)) {
    if (err != 0) noteContourWriteFailure(target, err);
    return false;
  }
  if (!os::softAssert(static_cast<bool>(modelState().GenerateAllOperContourSeqs),
                      "Link_CONTOUR_SEQs_SurfLines_in_CTR_File: построение последовательностей контуров не подключено"))
    return false;
  TIntArr operIDs;
  // Runs on the same copy that is read below, because CONTOUR_SEQs is matched to the blocks by
  // position and not by operation id.
  modelState().GenerateAllOperContourSeqs(operIDs, bak);
  Clear_ID_Segment_List();
  std::vector<CtrBlock> blocks;
  if (!readAllBlocks(bak, blocks)) return false;
  std::string out;
  for (std::size_t bi = 0; bi < blocks.size(); ++bi) {
    const auto& b = blocks[bi];
    std::vector<TCTRline> kept;
    for (TCTRline l : b.lines) {
      // Extension lines, mirrored lines and lines that only refer to an axis are neither joined
      // nor written to the target.
      if (IsSurfAttr_2_or_4(l.sAttr) || IsExtAxeOnlySurf(l.sAttr, l.sExtAxe)) continue;
      if (useSurfTableCoords) {
        TSegment t = Get_SurfLine_Via_SurfID(l.sID);
        // The table may hold the segment in the opposite direction, and joining depends on which
        // end comes first. A line (0,0)-(5,0) with the table segment (6,0)-(0,0) gets (0,0)-(6,0).
        if (!SameLinesDirection(l.x1, l.y1, l.x2, l.y2, t.x1, t.y1, t.x2, t.y2)) Swap_x1y1_x2y2(t.x1, t.y1, t.x2, t.y2);
        // Stores the part block's points as they stood in the file, so it has to come before
        // setPoints replaces them.
        if (b.h.operationID == DRAWING_OPER) Add_ID_Segment(l.sID, TSegment{l.x1, l.y1, l.x2, l.y2});
        setPoints(l, t);
      }
      kept.push_back(l);
    }
    std::vector<TCTRline> lines;
    if (bi < modelState().CONTOUR_SEQs.size()) {
      for (int k = 1; k <= CONTOUR_SEQ_Count; ++k) {
        const TIntArr& seq = nth(modelState().CONTOUR_SEQs[bi].Seq, k);
        if (seq.empty()) continue;
        // Nothing has been written yet, so a contour that cannot be joined leaves the target as it
        // was.
        if (!linkContour(kept, k, seq, b.h.operationID, lines)) return false;
      }
    }
    // Lines without a contour number go through unjoined, after the contours. A line whose number
    // has no sequence in this block is not written.
    for (const auto& l : kept)
      if (l.sContour == NOT_SET_INT) lines.push_back(l);
    putBlock(out,
             TCTRheader{modelState().DETAIL_SURF_GRID_Model.MaxX, modelState().DETAIL_SURF_GRID_Model.MaxY,
                        b.h.operationID, 0},
             lines);
  }
  if (!writeContourFileWhole(target, out)) return false;
  // This tests the count the last block declared when read, not the lines kept, and the target has
  // already been written by then.
  return !blocks.empty() && blocks.back().h.segSize >= 1;
}

bool Update_CTR_File_SurfLines_via_SURF_Model_and_CONTOUR_SEQs(const std::string&, const std::string&) { return true; }

}  // namespace vz::model

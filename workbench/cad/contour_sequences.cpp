/*
 * Turns sequence texts into surface sets, and the blocks of a contour file into ordered surface
 * lists, one per contour. Texts from the options table or an options file are parsed one at a
 * time, each into the set of its index. A contour file is read block by block: each line goes
 * through the shared buffer to a builder, which closes one contour when the next begins and has to
 * be finished after the last line. The surface type and line direction tests at the end serve this
 * builder and the axis search alike.
 */
#include "workbench/cad/contour_sequences.h"

#include "workbench/model/contour_files.h"
#include "workbench/model/contour_geometry.h"
#include "workbench/model/int_index.h"
#include "workbench/model/model_state.h"
#include "workbench/model/options_table.h"
#include "workbench/os/dialog_service.h"

#include <algorithm>
#include <cmath>

namespace vz::cad {

using namespace vz::model;

namespace {

constexpr std::string_view kNoBase =
    "CTR-ID Неожиданная ошибка _Generate_ALL_OPRES_CONTOUR_SEQs. Не найдена ОСЬ или НИЗ(ЛВ).";
constexpr std::int32_t kNoContour = NOT_FOUND;

// Reads the numbers before "@", ignoring parentheses. Words with "*" are skipped, while the first
// other word that is no number ends the list and keeps what came before: "(4,12,*,7)@3" gives 4,
// 12, 7.
TIntArr parseSurfaceList(const std::string& text) {
  std::string list = text.substr(0, text.find('@'));
  std::erase(list, '(');
  std::erase(list, ')');
  TIntArr out;
  std::size_t start = 0;
  while (start <= list.size()) {
    const std::size_t comma = list.find(',', start);
    const std::string word =
        trimBlanks(list.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (word.find('*') == std::string::npos) {
      const auto v = parseInt32(word);
      if (!v) break;
      out.push_back(*v);
    }
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return out;
}

// One block's sequences, built line by line.
class BlockSequences {
 public:
  // The record is held by reference, so it must stay in place for as long as the builder is used.
  explicit BlockSequences(TONE_OPER_CONTOUR_SEQs& rec) : m_rec(rec) {}
  void take(const TCTRline& l);
  void finish();

 private:
  TIntArr& seq(std::int32_t c) { return model::nth(m_rec.Seq, c); }
  TONE_OPER_CONTOUR_SEQs& m_rec;
  // The contour being collected; while one is open, m_first and m_last hold its end lines for the
  // sign.
  std::int32_t m_open = kNoContour;
  TCTRline m_first, m_last;
};

void BlockSequences::take(const TCTRline& l) {
  if ((l.sAttr != 0 && !IsFlagsSet(l.sAttr, CTR_ATTR_REAL)) || l.sContour == NOT_SET_INT) return;
  // The number serves as an index into the record below, so one outside the range must not get
  // past this point.
  if (l.sContour < 1 || l.sContour > CONTOUR_SEQ_Count) {
    os::ShowMessage_and_LOG("{ERR} _Generate_ALL_OPRES_CONTOUR_SEQs: номер контура вне 1..5: " +
                            std::to_string(l.sContour) + ", поверхность " + std::to_string(l.sID));
    return;
  }
  if (m_open != kNoContour) {
    const TIntArr& s = seq(m_open);
    // A surface met again in the open contour is listed once, and its line does not become the
    // last one. The axis is exempt and may appear repeatedly.
    if (std::find(s.begin(), s.end(), l.sID) != s.end() && l.sType != SURF_AXIS) return;
  }
  if (l.sContour != m_open) {
    // The previous contour gets its sign here, while m_first and m_last still belong to it.
    finish();
    const std::int32_t c = l.sContour;
    // A contour that comes back later in the block starts anew and replaces its earlier list.
    seq(c).clear();
    m_first = l;
    model::nth(m_rec.Horizontal, c) = Is_Segment_Mostly_Horizontal(l.x1, l.y1, l.x2, l.y2);
    if (!Is_Contour_Base_Surf_Type(l.sType, c)) os::ShowErrCodeMsg_and_LOG(kNoBase, true);
  }
  m_open = l.sContour;
  seq(m_open).push_back(l.sID);
  // A copy is needed because the next read overwrites the shared buffer.
  m_last = l;
}

// Surfaces 4, 12, 7 become -4, 12, 7 when the first and last lines cross. Resetting m_open makes a
// second call do nothing; otherwise it would turn the sign back.
void BlockSequences::finish() {
  if (m_open == kNoContour) return;
  TIntArr& s = seq(m_open);
  if (!s.empty()) s.front() *= Lines_Parallel_Sign(m_first, m_last);
  m_open = kNoContour;
}

}  // namespace

namespace detail {

std::string Add_ALL_Contours_and_Surfs(const std::string& text, int ia) {
  if (ia < 0 || ia >= CONTOUR_SEQ_Count) return {};
  auto& set = model::at(modelState().CONTOUR_SEQ_Surfs, ia);
  // Cleared before the text is judged, so a rejected text leaves an empty set and not the previous
  // one.
  set.clear();
  // Two asterisks within the first three characters, as in "**" or "(**", mean that no sequence is
  // defined.
  if (text.empty() || text.substr(0, 3).find("**") != std::string::npos) return {};
  TIntArr numbers = parseSurfaceList(text);
  if (numbers.empty()) return {};
  set = std::move(numbers);
  // The text goes back whole, with its "@" part, although the set holds only the numbers before
  // it.
  return text;
}

void Generate_ALL_OPRES_CONTOUR_SEQs(TIntArr& operIDs, const std::string& contourFile) {
  modelState().CONTOUR_SEQs.clear();
  CtrFileReader in(contourFile);
  if (!in.isOpen()) {
    os::ShowMessage_and_LOG("{ERR} Файл контура не открывается: " + contourFile);
    return;
  }
  try {
    TCTRheader h;
    while (in.readHeader(h)) {
      // Id and record are added together before the lines are read, so a block that breaks off
      // midway is already in both lists.
      operIDs.push_back(h.operationID);
      modelState().CONTOUR_SEQs.push_back(TONE_OPER_CONTOUR_SEQs{h.operationID, {}, {}});
      // The builder refers to the vector's last element. The next push_back may move it, so the
      // builder lives for one pass of the loop only.
      BlockSequences block(modelState().CONTOUR_SEQs.back());
      for (std::int32_t i = 0; i < h.segSize; ++i) {
        Read_CTR_LTR_ETR_SurfLine(in, modelState().CTR_SurfLine_Buffer);
        block.take(modelState().CTR_SurfLine_Buffer);
      }
      // No further line closes the block's last contour, so without this call it would miss its
      // sign.
      block.finish();
    }
  } catch (const ContourReadError& e) {
    os::ShowMessage_and_LOG(std::string("{ERR} ") + e.what());
  }
}

}  // namespace detail

std::vector<std::string> Read_CONTOUR_SEQs_From_Options() {
  Clear_CONTOUR_SEQ_Surfs();
  std::vector<std::string> texts;
  texts.reserve(CONTOUR_SEQ_Count);
  // The five options lie in consecutive rows from this one. A negative index gives five empty
  // texts and leaves the sets cleared.
  const std::int32_t first = modelState().OPT_IND_CONTOUR_SEQ0;
  for (int k = 0; k < CONTOUR_SEQ_Count; ++k)
    texts.push_back(first < 0 ? std::string() : detail::Add_ALL_Contours_and_Surfs(Option_Value(first + k), k));
  return texts;
}

std::vector<std::string> Remake_CONTOUR_SEQs_List() {
  modelState().CONTOUR_SEQ_Texts.clear();
  modelState().CONTOUR_SEQ_Texts = Read_CONTOUR_SEQs_From_Options();
  return modelState().CONTOUR_SEQ_Texts;
}

bool Any_CONTOUR_SEQ_Defined() {
  return std::any_of(modelState().CONTOUR_SEQ_Surfs.begin(), modelState().CONTOUR_SEQ_Surfs.end(),
                     [](const TIntArr& s) { return !s.empty(); });
}

void Clear_CONTOUR_SEQ_Surfs() {
  for (auto& s : modelState().CONTOUR_SEQ_Surfs) s.clear();
}

bool Is_Axis_Surf_Type(std::int32_t t) { return t == SURF_AXIS; }
bool Is_Bottom_Surf_Type(std::int32_t t) { return t == SURF_LEFT; }
bool Is_SubContour_Base_Surf_Type(std::int32_t t) { return t == SURF_AXIS || t == SURF_RIGHT; }

bool Is_Contour_Base_Surf_Type(std::int32_t t, std::int32_t contour) {
  return contour == 1 ? (Is_Bottom_Surf_Type(t) || Is_Axis_Surf_Type(t)) : Is_SubContour_Base_Surf_Type(t);
}

// The comparison is strict: (0, 0)-(10, 3) is horizontal, while a slope of exactly 45 degrees or a
// segment of zero length is not.
bool Is_Segment_Mostly_Horizontal(float x1, float y1, float x2, float y2) {
  return std::fabs(y1 - y2) < std::fabs(x1 - x2);
}

int Lines_Parallel_Sign(const TCTRline& a, const TCTRline& b) {
  return LinesAreParallel({a.x1, a.y1}, {a.x2, a.y2}, {b.x1, b.y1}, {b.x2, b.y2}) ? 1 : -1;
}

void Install_Contour_Seq_Routines() {
  modelState().GenerateAllOperContourSeqs = detail::Generate_ALL_OPRES_CONTOUR_SEQs;
}

}  // namespace vz::cad

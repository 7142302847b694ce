// The three files one part-model frame is written into: the contour file
// with its own surfaces, the dimension file with its dimensions (ordered by
// their TMAR numbers) and runouts, and the setup file with its setup line.
// A file with nothing to hold is not written, and the save stops there.

#include "workbench/board/dim_entity.h"
#include "workbench/board/model_frame.h"
#include "workbench/board/surf_entity.h"
#include "workbench/model/contour_files.h"

#include <algorithm>

namespace vz::board {

namespace {

constexpr float kExtentStart = 65535.0f;

bool isExactly(const TvnvxEntity* e, const TEntityClass& c) { return e && e->EntityClassRef == &c; }

bool writeLines(const std::string& fileName, const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& l : lines) text += l + "\n";
  return model::writeContourFileWhole(fileName, text);
}

}  // namespace

std::vector<std::string> TvnvxSurfs_and_DimsOperFrame::MakeCTRLines() const {
  float maxX = -kExtentStart, maxY = -kExtentStart, minX = kExtentStart, minY = kExtentStart;
  std::vector<std::string> lines;
  for (const auto& e : Entities) {
    if (!isExactly(e.get(), TvnvxEntSurf::ClassInfo)) continue;
    const auto& s = static_cast<const TvnvxEntSurf&>(*e);
    // Background copies of the drawing and cone diagonals widen the extents
    // but are not surfaces of this operation.
    for (const TPointF& p : s.GetEndPoints()) {
      maxX = std::max(maxX, p.x), maxY = std::max(maxY, p.y);
      minX = std::min(minX, p.x), minY = std::min(minY, p.y);
    }
    if (s.HasKind(SURF_ATTR_REFERENCE_COPY) || s.HasKind(SURF_ATTR_CONE_DIAGONAL)) continue;
    model::TCTRline line;
    s.ToCTRline(line);
    lines.push_back(model::make_CTR_LTR_ETR_SurfLine(line));
  }
  if (lines.empty()) return {};
  lines.insert(lines.begin(), model::make_CTR_LTR_ETR_file_operHeader(maxX - minX, maxY - minY, OperNum,
                                                                      static_cast<std::int32_t>(lines.size())));
  return lines;
}

std::vector<TBienData> TvnvxSurfs_and_DimsOperFrame::GetBienDataList() const {
  std::vector<TBienData> list;
  for (const auto& e : Entities) {
    if (!isExactly(e.get(), TvnvxEntBien::ClassInfo)) continue;
    const auto& b = static_cast<const TvnvxEntBien&>(*e);
    TBienData d;
    d.EntryTag = 0;
    d.BaseSurfID = b.BaseLabel ? model::parseInt32(b.BaseLabel->Caption()).value_or(0) : 0;
    d.SurfID = b.Data.Surf2 ? b.Data.Surf2->SurfID : 0;
    const auto v = model::parseReal(b.IDEdit ? b.IDEdit->Caption() : std::string());
    d.BienValue = v ? static_cast<float>(*v) : 0.0f;
    list.push_back(d);
  }
  return list;
}

std::vector<std::string> TvnvxSurfs_and_DimsOperFrame::MakeDIMLines() {
  BienDataList = GetBienDataList();
  std::vector<const TvnvxEntDim*> dims;
  for (const auto& e : Entities)
    if (isExactly(e.get(), TvnvxEntDim::ClassInfo)) dims.push_back(static_cast<const TvnvxEntDim*>(e.get()));
  // Dimensions without a mark compare equal to every other one: a stable
  // sort keeps them where they stand.
  std::stable_sort(dims.begin(), dims.end(), [](const TvnvxEntDim* a, const TvnvxEntDim* b) {
    return a->HasTMAR() && b->HasTMAR() && a->GetTMARNo() < b->GetTMARNo();
  });
  std::vector<std::string> lines;
  lines.reserve(dims.size());
  for (const TvnvxEntDim* d : dims) lines.push_back(d->Make_ONE_dim_Fld_Key_string());
  return lines;
}

std::vector<std::string> TvnvxSurfs_and_DimsOperFrame::MakeBienLines() const {
  std::vector<std::string> lines;
  for (const auto& e : Entities)
    if (isExactly(e.get(), TvnvxEntBien::ClassInfo))
      lines.push_back(static_cast<const TvnvxEntBien&>(*e).Make_ONE_bien_Fld_Key_string());
  return lines;
}

bool TvnvxSurfs_and_DimsOperFrame::SaveCTR(const std::string& fileName) const {
  const auto lines = MakeCTRLines();
  return !lines.empty() && writeLines(fileName, lines);
}

bool TvnvxSurfs_and_DimsOperFrame::SaveDIM(const std::string& fileName) {
  auto lines = MakeDIMLines();
  if (lines.empty()) return false;
  for (std::string& l : MakeBienLines()) lines.push_back(std::move(l));
  return writeLines(fileName, lines);
}

bool TvnvxSurfs_and_DimsOperFrame::SaveOPR(const std::string& fileName) const {
  if (!Setup) return false;
  const std::string line = Setup->Make_ONE_OperUstanov_Fld_Key_string();
  return !line.empty() && writeLines(fileName, {line});
}

bool TvnvxSurfs_and_DimsOperFrame::SaveToFiles(const std::string& ctrFile, const std::string& dimFile,
                                               const std::string& oprFile) {
  return SaveCTR(ctrFile) && SaveDIM(dimFile) && SaveOPR(oprFile);
}

}  // namespace vz::board

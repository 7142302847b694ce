/*
 * Builds the board of operation frames from a contour file, a dimension file and the setups of an
 * INI file, and later copies, refits and exports those frames. CreateBoardFromFiles loads both
 * files into the shared model state, attaches the board to its scroll box, fills one frame per
 * setup and fits them to what they draw. Frames join through AddFrameToBoard, so the drawing's
 * frame has to arrive before those that show its surfaces behind their own. A copy leaves through
 * the swap files and returns through the same loaders, which refill the shared model state.
 */
#include "workbench/board/model_board.h"

#include "workbench/board/board_state.h"
#include "workbench/board/dim_entity.h"
#include "workbench/board/record_pairs.h"
#include "workbench/board/surf_entity.h"
#include "workbench/cad/contour_sequences.h"
#include "workbench/cad/openscad_export.h"
#include "workbench/model/body_contours.h"
#include "workbench/model/model_state.h"
#include "workbench/model/number_text.h"
#include "workbench/model/options_table.h"
#include "workbench/model/project_files.h"
#include "workbench/os/dialog_service.h"
#include "workbench/os/ini_file.h"
#include "workbench/tables/int_index.h"

#include <algorithm>
#include <filesystem>
#include <regex>
#include <set>

namespace vz::board {

namespace {

constexpr float kBackgroundWidth = 1.0f;
constexpr float kFirstOriginShift = 10.0f;
constexpr std::int32_t kMirrorMargin = 15;
constexpr int kLinePenWidth = 4;
constexpr int kDefaultPopUpSeconds = 2;

void reportMissingSurfaces(std::int32_t oper, const model::TDimensionAndBienItemSet& r) {
  os::AppMessageBox_and_LOG("ERROR on " + std::to_string(oper) + ": Not find DIM base surfs: " + std::to_string(r.NR) +
                            "-" + std::to_string(r.KR));
}

void addSurfaces(TvnvxSurfs_and_DimsOperFrame& f, const model::TSurfAndCTRdef& m, std::int32_t oper) {
  std::size_t n = 0;
  for (const model::TCTRline& line : m.Lines) {
    // The counter runs over all contour lines, not only those of this operation, so lines past the
    // model's first 30000 are ignored whichever operation they belong to.
    if (++n > static_cast<std::size_t>(MAX_BOARD_SURF_LINES)) break;
    if (line.sOper == oper) f.AddEntity(TvnvxEntSurf::CreateFromCTRline(line));
  }
}

// One record as the frame's entity; false (reported) when its surfaces are missing.
TvnvxEntity* addRecord(TvnvxSurfs_and_DimsOperFrame& f, const model::TDimensionAndBienItemSet& r, std::int32_t oper) {
  // The record names its surfaces by number and the factories look to the frame for them, so
  // callers run addSurfaces before the first addRecord.
  std::unique_ptr<TvnvxEntity> e;
  if (r.DTYPE == model::DIM_RUNOUT) e = TvnvxEntBien::CreateFromDimRecord(f, r);
  else e = TvnvxEntDim::CreateFromDimRecord(f, r);
  if (!e) {
    reportMissingSurfaces(oper, r);
    return nullptr;
  }
  // The frame takes ownership; the returned pointer is only borrowed, and FillFramesFromModel uses
  // it as a yes or no.
  return f.AddEntity(std::move(e));
}

std::vector<std::string> readLines(const std::string& file) { return model::Get_StringList_From_File(file); }

// The first step keeps the frame off the area's left and top edges: right
// and down on the screen, which is minus y in the model's upward y.
void finishFrame(TvnvxSurfs_and_DimsOperFrame& f) {
  // The bounds are recalculated first because the mirror axis is taken from their right edge: an
  // edge at 200 puts the axis at 215. A frame without a setup, or with one that is not mirrored,
  // keeps the axis it has.
  const TRect r = f.RecalcFrameBounds();
  if (f.Setup && f.Setup->Mirror) f.SetMirrorAxis(r.Right + kMirrorMargin);
  f.MoveOrigin(kFirstOriginShift, -kFirstOriginShift);
}

// An entity whose geometry could not be made (a dimension on surfaces
// without coordinates) keeps the unset marker in its points, and its
// companion mark with it; neither is drawn where the marker says.
bool hasUnsetPoint(const TvnvxEntity& e) {
  // One unset coordinate condemns the whole entity, while an entity without model points counts as
  // having none unset.
  for (const TPointF& p : e.ModelPoints)
    if (SameFloatValue(p.x, UNSET_F, 1.0f) || SameFloatValue(p.y, UNSET_F, 1.0f)) return true;
  return false;
}

// What a frame draws at the model's scale, in model units: every entity's
// bounds; of a symbol that keeps its pixel size only its anchor, as its
// model bounds are widened by its pixel sizes.
void widenByDrawing(const TvnvxEntityOperFrame& f, TPointF& lo, TPointF& hi) {
  const auto take = [&](float x, float y) {
    lo = {std::min(lo.x, x), std::min(lo.y, y)};
    hi = {std::max(hi.x, x), std::max(hi.y, y)};
  };
  for (const auto& e : f.Entities) {
    const TModelRect& b = e->ModelBounds;
    // An inverted rectangle means the entity has no extent yet. The negated form of the test also
    // rejects bounds that are not numbers, which would otherwise spoil the minimum and maximum.
    if (!(b.Left <= b.Right && b.Bottom <= b.Top) || !isPlaced(*e)) continue;
    if (e->FixedSize) {
      // Only the centre counts here: bounds from 10 to 30 widen the extent to x = 20 and no
      // further.
      take((b.Left + b.Right) / 2, (b.Top + b.Bottom) / 2);
    } else {
      take(b.Left, b.Bottom);
      take(b.Right, b.Top);
    }
  }
}

}  // namespace

bool isPlaced(const TvnvxEntity& e) {
  // Of the master only the points matter. A master that is merely blocked does not make its
  // companion unplaced, and masters further up are not followed.
  return !e.VisibleBlocked && !hasUnsetPoint(e) && !(e.MasterEntity && hasUnsetPoint(*e.MasterEntity));
}

void SetSwapFileStem(const std::string& tempDir) {
  std::string d = tempDir;
  // The slash is added only where it is missing, so "/tmp" and "/tmp/" give the same stem. An
  // empty directory leaves the bare name, relative to the working directory. CloneOperFrame
  // appends the three extensions to this stem.
  if (!d.empty() && d.back() != '/') d += '/';
  boardState().SwapFileStem = d + SWAP_FILE_NAME;
}

void clearModelBoardState() {
  boardState().BoardCTRModel = {};
  boardState().BoardDIMModel = {};
  // The cone collector holds plain pointers to surfaces, so it is emptied together with the models
  // those surfaces were built from.
  clearModelFrameState();
}

TvnvxSurfs_and_DimsOperFramesKTM::~TvnvxSurfs_and_DimsOperFramesKTM() {
  // AddFrameToBoard points the global at whichever board last took a frame, so a board being
  // destroyed clears it only while it is still its own.
  if (boardState().KTM_CurrentBoard == this) boardState().KTM_CurrentBoard = nullptr;
  DrawingFrame = nullptr;
}

void TvnvxSurfs_and_DimsOperFramesKTM::AttachToScrollBox(TKtmScrollBox* scrollBox, TPopupMenu* menu, TPointF extMin,
                                                         TPointF extMax) {
  TvnvxEntityOperFramesKTM::AttachToScrollBox(scrollBox, menu, extMin, extMax);
  if (!boardState().BoardEventProc) return;
  // The callbacks ask for the current frame when the event arrives and not when they are set, so a
  // drag acts on whatever frame is current at that moment. A board without an event processor is
  // attached all the same, but without dragging.
  boardState().BoardEventProc->Set_Callbacks([](int) { Drag_Start(GetCurrentFrame()); },
                                             [](int) { PartModel_MouseUp(GetCurrentFrame()); },
                                             [](int, int dx, int dy) { Drag_Move(GetCurrentFrame(), dx, dy); });
}

// ---- building --------------------------------------------------------------------------------

std::unique_ptr<TvnvxSurfs_and_DimsOperFramesKTM> CreateBoardFromFiles(const std::string& ctrFile,
                                                                       const std::string& dimFile,
                                                                       const std::string& optFile, int dimFlag,
                                                                       bool ctrFlag, TKtmScrollBox* scrollBox,
                                                                       TPopupMenu* menu) {
  // The contours are loaded before the dimensions, because the link check further down matches the
  // dimensions against the contour surfaces. A read error in either file ends the build before a
  // board exists.
  if (model::Load_CTR_Contours_Model(ctrFile, cad::Remake_CONTOUR_SEQs_List(), model::CTR_FILTER_REAL_ONLY, ctrFlag) ==
      model::CTR_MODEL_LOAD_ERROR) {
    os::ShowErrCodeMsg_and_LOG(MSG_CTR_OPEN_ERROR + ctrFile, true);
    return nullptr;
  }
  const int loaded = model::Load_ALL_Dims_and_Biens_From_DIM_File(dimFile, dimFlag != 0);
  if (loaded == model::DIM_LOAD_READ_ERROR) {
    os::ShowErrCodeMsg_and_LOG(MSG_DIM_OPEN_ERROR + dimFile, true);
    return nullptr;
  }
  // Has to be set before FillFramesFromModel, which compares each frame's number with it to decide
  // whether the operation may get a technological base.
  boardState().FirstTechOperNum = model::modelState().DIM_File_First_Oper;
  // Broken links are reported but do not stop the build; a record whose surfaces cannot be found
  // is later dropped and reported by addRecord.
  if (model::modelState().DIM_File_Set.count > 0 && model::Calc_DIMs_BoundRect_via_CTR_Surfs() != 0)
    os::ShowErrCodeMsg_and_LOG(MSG_BAD_DIM_LINK_01, true);
  float minX = 0, minY = 0, maxX = 0, maxY = 0;
  model::Get_CTR_and_DIMs_BoundRect(minX, minY, maxX, maxY);
  auto board = std::make_unique<TvnvxSurfs_and_DimsOperFramesKTM>();
  // Attached with the extent of the files as a first estimate, which FitFramesToDrawing replaces
  // once the frames exist.
  board->AttachToScrollBox(scrollBox, menu, {minX, minY}, {maxX, maxY});
  // The section is copied before the fill because GetOperUstanovs reads the setups from optFile.
  // If the copy fails the user is only warned, and an operation without an entry there gets a
  // default setup.
  if (model::Option_Value(model::modelState().OPT_IND_GS_CHECKOPERUSTANOV) == "1" &&
      !CopyOpersSection(model::modelState().CURRENT_VORz_Files.ProjectFile, optFile))
    os::ShowWarningMsg_PopUp(MSG_NO_OPERS_SECTION, kDefaultPopUpSeconds);
  board->FillFramesFromModel(model::modelState().CTR_Contours_Model, model::modelState().DIM_File_Set, optFile);
  board->FitFramesToDrawing();
  board->RememberBuiltRecords();
  return board;
}

namespace {

// Matches the exact class, so companion marks and symbols stay out. The pointers belong to the
// frame and are good only as long as it keeps the entities; their order is that of the frame's
// list.
std::vector<TvnvxEntDim*> dimsOf(TvnvxSurfs_and_DimsOperFrame& f) {
  std::vector<TvnvxEntDim*> dims;
  for (const auto& e : f.Entities)
    if (e->EntityClassRef == &TvnvxEntDim::ClassInfo) dims.push_back(static_cast<TvnvxEntDim*>(e.get()));
  return dims;
}

// A record line without its operation number.
std::string withoutOperation(const std::string& line) {
  // Cuts each NOP pair up to its closing bracket: ("NOP" . 15)("NR" . 3) becomes ("NR" . 3). A
  // dimension and its copy under another number can then compare equal.
  static const std::regex nop("\\(\"NOP\" \\.[^)]*\\)");
  return std::regex_replace(line, nop, "");
}

}  // namespace

// A copied dimension keeps the record its original was built from: a save
// of the copy takes from the original's table row what the board does not
// carry (the grade number, the base, the allowance), as for the original.
void TvnvxSurfs_and_DimsOperFramesKTM::inheritBuiltRecords(TvnvxSurfs_and_DimsOperFrame& from,
                                                           TvnvxSurfs_and_DimsOperFrame& to) {
  // Both frames rebuild their lists before the first record line is made, since the compared lines
  // take runout values from them.
  from.MakeDIMLines();
  to.MakeDIMLines();
  std::vector<TvnvxEntDim*> originals = dimsOf(from);
  std::vector<std::string> lines;
  for (TvnvxEntDim* d : originals) lines.push_back(withoutOperation(d->Make_ONE_dim_Fld_Key_string()));
  for (TvnvxEntDim* d : dimsOf(to)) {
    const std::string line = withoutOperation(d->Make_ONE_dim_Fld_Key_string());
    // Each copy takes the first unused original with the same line, and that original is then
    // struck out. Two identical originals A and B thus serve two copies one each; without the
    // strike both copies would take the row of A. A copy without a match keeps what it has.
    for (std::size_t i = 0; i < originals.size(); ++i)
      if (originals[i] && lines[i] == line) {
        d->SourceRow = originals[i]->SourceRow;
        d->BuiltRecord = originals[i]->BuiltRecord;
        originals[i] = nullptr;
        break;
      }
  }
}

void TvnvxSurfs_and_DimsOperFramesKTM::RememberBuiltRecords() {
  for (int i = 0; i < FrameCount(); ++i) {
    TvnvxSurfs_and_DimsOperFrame* f = ModelFrame(i);
    if (!f) continue;
    f->MakeDIMLines();  // the runout values its dimensions write come from the list this rebuilds
    // Emptied before the refill so that a second call replaces the frame's records instead of
    // doubling them.
    f->BuiltRecords.clear();
    f->BuiltSurfaces = SurfaceStatesOf(*f);
    for (TvnvxEntDim* d : dimsOf(*f)) {
      d->BuiltRecord = d->Make_ONE_dim_Fld_Key_string();
      f->BuiltRecords.push_back(d->BuiltRecord);
    }
  }
}

void TvnvxSurfs_and_DimsOperFramesKTM::FitFramesToDrawing() {
  constexpr float big = 2147483648.0f;
  // The box starts inside out, with lo above hi, and any point taken turns it the right way round.
  TPointF lo{big, big}, hi{-big, -big};
  for (int i = 0; i < FrameCount(); ++i) widenByDrawing(*Frame(i), lo, hi);
  // Still inside out means that no frame has a placed entity; zoom and origins then stay as they
  // are.
  if (!(lo.x <= hi.x && lo.y <= hi.y)) return;
  // The files' extent leaves out what the frames add around the contour and
  // the dimension lines (the surfaces' bands, the labels' anchors): the
  // board is fitted again to what the frames draw, and every frame starts
  // anew from the fitted origin.
  FitBoardExtent(lo, hi);
  const BoardState& st = boardState();
  const TPointF start{-st.GlobalModelExtent.MinX, st.GlobalModelExtent.MinY * st.GlobalZoom};
  for (int i = 0; i < FrameCount(); ++i) {
    auto* f = ModelFrame(i);
    if (!f) continue;
    // Scale, origin and mirror axis are all put back before finishFrame, which measures the bounds
    // under the current values and then shifts the origin. Left alone, the shift from the fill
    // would be added a second time and the axis would come from bounds at the old zoom.
    f->SetScale(st.GlobalZoom);
    f->Origin = start;
    f->MirrorAxisX = NO_MIRROR;
    finishFrame(*f);
  }
}

void TvnvxSurfs_and_DimsOperFramesKTM::FillFramesFromModel(const model::TSurfAndCTRdef& ctrModel,
                                                           const model::Tarr_ALL_DimensionAndBienSet& dims,
                                                           const std::string& optFile) {
  BoardState& st = boardState();
  // The fill works on the board's own copies, and the references below point into them, not into
  // the arguments. A later load into the shared model state therefore does not change them.
  st.BoardCTRModel = ctrModel;
  st.BoardDIMModel = dims;
  const model::TSurfAndCTRdef& ctr = st.BoardCTRModel;
  const model::Tarr_ALL_DimensionAndBienSet& dimSet = st.BoardDIMModel;
  std::set<std::int32_t> based;  // operations that already have their technological base
  int operations = 0;
  for (const std::int32_t oper : ctr.OperIDs) {
    // Counts the entries of the operation list, so the hundred and first and later ones get no
    // frame.
    if (++operations > MAX_BOARD_OPERATIONS) break;
    for (auto& u : GetOperUstanovs(std::to_string(oper), optFile)) {
      auto f = std::make_unique<TvnvxSurfs_and_DimsOperFrame>(std::to_string(oper));
      f->SetSetup(std::move(u));
      addSurfaces(*f, ctr, oper);
      // The records are numbered from 1, and the capacity bounds the loop should the count exceed
      // it.
      for (int i = 1; i <= dimSet.count && i <= model::Tarr_ALL_DimensionAndBienSet::CAPACITY; ++i) {
        const model::TDimensionAndBienItemSet& r = dimSet.at(i);
        if (r.NOP != oper || r.DTYPE == model::DIM_RUNOUT2) continue;
        // A record with a negative SEQNO skips the range test and so appears in every setup of its
        // operation; the others appear only in the setups whose range takes them.
        if (r.SEQNO >= 0 && !f->Setup->IsDimInPerehodRange(r)) continue;
        if (!addRecord(*f, r, oper)) continue;
        // An operation gets at most one base over all its setups, and none at or below the first
        // technological number. With that number 5, operation 5 gets none, and operation 10 takes
        // its first record with a value above zero and a known base surface. A value that does not
        // parse leaves the search open for the next record.
        if (based.count(oper) || f->OperNum <= boardState().FirstTechOperNum) continue;
        const auto value = model::parseReal(r.BIENVALUE.str());
        TvnvxEntSurf* baseSurf = f->FindSurfByID(r.BIENBASE);
        if (value && *value > 0 && baseSurf) {
          f->AddEntity(std::make_unique<TvnvxEntTechBase>(baseSurf, r.BIENVALUE.str()));
          based.insert(oper);
        }
      }
      // Measured here before AddFrameToBoard adds the background surfaces; in CreateBoardFromFiles
      // the later fit measures the frame again with them.
      finishFrame(*f);
      AddFrameToBoard(std::move(f));
    }
  }
}

std::vector<std::unique_ptr<TUstanov>> GetOperUstanovs(const std::string& operID, const std::string& iniFile) {
  std::vector<std::unique_ptr<TUstanov>> list;
  if (!iniFile.empty() && std::filesystem::exists(iniFile)) {
    os::IniFile ini(iniFile);
    for (const char* suffix : UstanovSuffixes) {
      // For operation 10 an empty suffix gives the key "10" and a suffix A gives "10.A"; the
      // setups come out in the order of the suffix table.
      const std::string key = *suffix ? operID + "." + suffix : operID;
      // The asterisk stands for a missing key, so an entry whose stored value is a lone asterisk
      // counts as absent too, whereas an empty value still makes a setup.
      const std::string value = ini.readString(OPERS_SECTION, key, "*");
      if (value != "*") list.push_back(TUstanov::CreateFromIniLine(key + "=" + value));
    }
  }
  if (list.empty()) list.push_back(std::make_unique<TUstanov>(operID));
  return list;
}

bool CopyOpersSection(const std::string& sourceIni, const std::string& targetIni) {
  // An empty path fails here, before either file is opened.
  if (sourceIni.empty() || targetIni.empty()) return false;
  os::IniFile source(sourceIni);
  os::IniFile target(targetIni);
  return model::Copy_IniSection(OPERS_SECTION, source, target);
}

TvnvxSurfs_and_DimsOperFrame* TvnvxSurfs_and_DimsOperFramesKTM::AddFrameToBoard(
    std::unique_ptr<TvnvxSurfs_and_DimsOperFrame> f) {
  if (!f) return nullptr;
  // A frame added while there is no drawing frame gets no background, and the drawing never gets
  // one of its own.
  if (!f->IsDrawingFrame() && DrawingFrame) {
    for (const auto& e : DrawingFrame->Entities) {
      if (e->EntityClassRef != &TvnvxEntSurf::ClassInfo) continue;
      const auto& s = static_cast<const TvnvxEntSurf&>(*e);
      // A surface the frame already has wins over the drawing's one with the same number, so no
      // number appears twice because of the background.
      if (f->FindSurfByID(s.SurfID)) continue;
      const auto [p1, p2] = s.GetEndPoints();
      f->AddEntity(std::make_unique<TvnvxEntSurf>(s.SurfID, s.SurfType, s.SurfDir, SURF_ATTR_REFERENCE_COPY, p1, p2,
                                                  kBackgroundWidth, 0.0f, 0.0f));
    }
  }
  // The argument is moved away here, so everything after works through the returned pointer.
  // DrawingFrame is likewise a borrowed pointer, as the board's list owns the frame.
  auto* raw = static_cast<TvnvxSurfs_and_DimsOperFrame*>(AddOperFrame(std::move(f)));
  boardState().KTM_CurrentBoard = this;
  if (raw->IsDrawingFrame()) DrawingFrame = raw;
  return raw;
}

// ---- the frames ------------------------------------------------------------------------------

int TvnvxSurfs_and_DimsOperFramesKTM::IndexOfFrame(const TvnvxEntityOperFrame* f) const {
  if (!f) return -1;
  for (int i = 0; i < FrameCount(); ++i)
    if (Frame(i) == f) return i;
  return -1;
}

TvnvxSurfs_and_DimsOperFrame* TvnvxSurfs_and_DimsOperFramesKTM::ModelFrame(int i) const {
  // Gives null for a frame of another class, which is why the loops over the board test the
  // result.
  return dynamic_cast<TvnvxSurfs_and_DimsOperFrame*>(Frame(i));
}

std::vector<std::string> TvnvxSurfs_and_DimsOperFramesKTM::GetOperAliasList() const {
  std::vector<std::string> list;
  for (int i = 0; i < FrameCount(); ++i)
    if (const auto* f = ModelFrame(i)) list.push_back(f->GetOperAlias());
  return list;
}

void TvnvxSurfs_and_DimsOperFramesKTM::AlignOriginsToFirst() {
  if (FrameCount() < 2) return;
  const TPointF o = Frame(0)->Origin;
  for (int i = 1; i < FrameCount(); ++i) {
    Frame(i)->Origin = o;
    // The screen bounds depend on the origin, so they are worked out again for each frame that got
    // a new one.
    Frame(i)->RecalcFrameBounds();
  }
}

TPoint TvnvxSurfs_and_DimsOperFramesKTM::GetBoardMaxBottomRight() const {
  // An empty board returns this starting value in both coordinates.
  TPoint p{NOT_FOUND, NOT_FOUND};
  for (int i = 0; i < FrameCount(); ++i) {
    const TRect& r = Frame(i)->ScreenBounds;
    p.X = std::max(p.X, r.Right);
    p.Y = std::max(p.Y, r.Bottom);
  }
  return p;
}

int TvnvxSurfs_and_DimsOperFramesKTM::StartSurfaceLineMaking() {
  if (!DrawingFrame || !board::boardState().CURRENT_EventProc) return 0;
  board::TIntPointsArr points;
  board::TIntArr ids;
  int n = 0;
  for (const auto& e : DrawingFrame->Entities) {
    if (e->EntityClassRef != &TvnvxEntSurf::ClassInfo || e->ScreenPoints.size() < 2) continue;
    const std::int32_t id = static_cast<const TvnvxEntSurf&>(*e).SurfID;
    for (int k = 0; k < 2; ++k) {
      // Points and ids run in parallel, two entries per surface: surface k, counted from 0, fills
      // positions 2k and 2k + 1 with the same id in both. Three surfaces give six points and six
      // ids, and the result is 3.
      points.push_back({tables::itemAt(e->ScreenPoints, k).X, tables::itemAt(e->ScreenPoints, k).Y});
      ids.push_back(id);
    }
    ++n;
  }
  board::boardState().CURRENT_EventProc->Start_Make_Line(kLinePenWidth, points, ids);
  return n;
}

void TvnvxSurfs_and_DimsOperFramesKTM::ExportFrameToOpenSCAD(const TvnvxSurfs_and_DimsOperFrame* f) {
  const int index = IndexOfFrame(f);
  if (index < 0) return;
  cad::Remake_CONTOUR_SEQs_List();
  cad::Export_OpenSCAD_Model_and_Open(index, f->OperID);
}

void BoardKeyPress(char key) {
  if (key == 27 && board::boardState().CURRENT_EventProc) board::boardState().CURRENT_EventProc->Stop_Select(true);
}

// ---- new operation numbers ----------------------------------------------------------------------

std::int32_t GetNewOperNum(std::int32_t a, std::int32_t b, std::int32_t step) {
  // The drawing counts as -1, so that 0 is the first number after it; other numbers are compared
  // without their sign.
  const std::int32_t x = a == DRAWING_OPER_NUM ? -1 : std::abs(a);
  const std::int32_t y = std::abs(b);
  if (x == -1 && y > 0) return 0;
  // A full step is preferred, otherwise the middle of the gap is taken. With step 5, 10 and 20
  // give 15, 10 and 15 give 10 + 5 / 2 = 12, and 10 and 11 leave no room.
  if (x + step < y) return x + step;
  if (x + 1 < y) return x + (y - x) / 2;
  return NO_FREE_OPER_NUM;
}

std::int32_t TvnvxSurfs_and_DimsOperFramesKTM::GetNewOperNumAfter(int index) const {
  if (FrameCount() == 0) return NO_FREE_OPER_NUM;
  // The empty board is turned away first because clamping to an upper limit below the lower one is
  // undefined.
  index = std::clamp(index, 0, FrameCount() - 1);
  const std::int32_t a = Frame(index)->OperNum;
  // Nothing limits the number after the last frame: 20 gives 25, and a board with only the drawing
  // gives 0.
  if (index == FrameCount() - 1) return a == DRAWING_OPER_NUM ? 0 : std::abs(a) + OperNumStep;
  return GetNewOperNum(a, Frame(index + 1)->OperNum, OperNumStep);
}

std::string TvnvxSurfs_and_DimsOperFramesKTM::GetNewOper_sID(int currOperIndex) const {
  const std::int32_t n = GetNewOperNumAfter(currOperIndex);
  // The new frame would stand one place after the current one, and the alias prefix depends on
  // that place.
  return n == NO_FREE_OPER_NUM ? std::string() : detail::GetSIMPLEOperAlias(n, currOperIndex + 1);
}

// ---- copies through the swap files ----------------------------------------------------------------

TvnvxSurfs_and_DimsOperFrame* TvnvxSurfs_and_DimsOperFramesKTM::CloneOperFrame(std::int32_t operNum,
                                                                               std::int32_t newNum, bool withDims) {
  auto* f = dynamic_cast<TvnvxSurfs_and_DimsOperFrame*>(FindFrameByOperNum(operNum));
  if (!f) return nullptr;
  const int index = IndexOfFrame(f);
  const std::string ctr = boardState().SwapFileStem + ".CTR", dim = boardState().SwapFileStem + ".DIM",
                    opr = boardState().SwapFileStem + ".OPR";
  // A file the frame cannot fill must not hand an older frame's content to the copy.
  std::error_code ec;
  // The error code overload is used so that a file that does not exist does not throw.
  for (const std::string* p : {&ctr, &dim, &opr}) std::filesystem::remove(*p, ec);
  std::unique_ptr<TvnvxSurfs_and_DimsOperFrame> copy;
  if (withDims) {
    f->SaveToFiles(ctr, dim, opr);
    // The files still carry the old number, so the rebuild needs both: the old one to find the
    // records and the new one to give to the result.
    copy = RebuildOperFrameFromFiles(f->OperNum, ctr, dim, opr, newNum, true);
  } else {
    f->SaveCTR(ctr);
    copy = RebuildOperFrameFromCTR(f->OperNum, ctr, newNum);
  }
  if (!copy) return nullptr;
  if (withDims) inheritBuiltRecords(*f, *copy);
  TvnvxSurfs_and_DimsOperFrame* raw = AddFrameToBoard(std::move(copy));
  const int at = IndexOfFrame(raw);
  // The copy goes directly behind its original: an original at index 2 gets its copy at 3,
  // wherever the board had put it.
  if (at != index + 1) MoveOperFrame(at, index + 1);
  return raw;
}

std::unique_ptr<TvnvxSurfs_and_DimsOperFrame> TvnvxSurfs_and_DimsOperFramesKTM::RebuildOperFrameFromFiles(
    std::int32_t operNum, const std::string& ctrFile, const std::string& dimFile, const std::string& oprFile,
    std::int32_t newNum, bool withDims) {
  if (model::Load_CTR_Contours_Model(ctrFile, {}, model::CTR_FILTER_REAL_ONLY, true) == model::CTR_MODEL_LOAD_ERROR) {
    os::ShowErrCodeMsg_and_LOG(MSG_CTR_OPEN_ERROR + ctrFile, true);
    return nullptr;
  }
  std::vector<std::string> oprLines;
  if (withDims) {
    if (model::Load_ALL_Dims_and_Biens_From_DIM_File(dimFile, false) == model::DIM_LOAD_READ_ERROR) {
      os::ShowErrCodeMsg_and_LOG(MSG_DIM_OPEN_ERROR + dimFile, true);
      return nullptr;
    }
    oprLines = readLines(oprFile);
  }
  if (operNum != DRAWING_OPER_NUM && DrawingFrame) {
    // For an operation's frame the surface numbers just loaded give way to those of the drawing's
    // frame, cut off at MaxSurfs, before the dimension links are checked. The drawing's own copy
    // keeps the list from its file.
    auto& ids = model::modelState().CTR_Contours_Model.SurfIDs;
    ids.clear();
    for (const auto& e : DrawingFrame->Entities)
      if (e->EntityClassRef == &TvnvxEntSurf::ClassInfo && ids.size() < model::TSurfAndCTRdef::MaxSurfs)
        ids.push_back(static_cast<const TvnvxEntSurf&>(*e).SurfID);
    if (withDims && model::modelState().DIM_File_Set.count > 0 && model::Calc_DIMs_BoundRect_via_CTR_Surfs() != 0)
      os::ShowErrCodeMsg_and_LOG(MSG_BAD_DIM_LINK_02, true);
  }
  std::unique_ptr<TUstanov> u;
  for (const std::string& line : oprLines)
    if (model::parseInt32(FieldText(line, "NOP")).value_or(model::NOT_SET_INT) == operNum) {
      u = TUstanov::CreateFromRecord(line);
      u->SetUstID(std::to_string(newNum));
      break;
    }
  auto f = BuildOneOperFrame(operNum, model::modelState().CTR_Contours_Model, model::modelState().DIM_File_Set,
                             std::move(u));
  // Renumbered only after the build, because surfaces and records are picked by the old number;
  // with the new one set first nothing would match.
  f->OperNum = newNum;
  f->OperID = std::to_string(newNum);
  return f;
}

std::unique_ptr<TvnvxSurfs_and_DimsOperFrame> TvnvxSurfs_and_DimsOperFramesKTM::RebuildOperFrameFromCTR(
    std::int32_t operNum, const std::string& ctrFile, std::int32_t newNum) {
  return RebuildOperFrameFromFiles(operNum, ctrFile, {}, {}, newNum, false);
}

std::unique_ptr<TvnvxSurfs_and_DimsOperFrame> TvnvxSurfs_and_DimsOperFramesKTM::BuildOneOperFrame(
    std::int32_t operNum, const model::TSurfAndCTRdef& ctrModel, const model::Tarr_ALL_DimensionAndBienSet& dims,
    std::unique_ptr<TUstanov> u) {
  // Does the same selection as one round of FillFramesFromModel, but the records are not tested
  // against the setup's range and the frame is neither measured nor shifted.
  auto f = std::make_unique<TvnvxSurfs_and_DimsOperFrame>(std::to_string(operNum));
  if (u) f->SetSetup(std::move(u));
  addSurfaces(*f, ctrModel, operNum);
  for (int i = 1; i <= dims.count && i <= model::Tarr_ALL_DimensionAndBienSet::CAPACITY; ++i) {
    const model::TDimensionAndBienItemSet& r = dims.at(i);
    if (r.NOP == operNum && r.DTYPE != model::DIM_RUNOUT2) addRecord(*f, r, operNum);
  }
  return f;
}

}  // namespace vz::board

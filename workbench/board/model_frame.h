#pragma once
// The operation frame of the part model: an operation frame whose entities
// are the surfaces of the operation's contour, its dimensions with their
// TMAR marks, runouts, technological bases and roughness signs. It owns the
// setup it shows, names itself for lists and file names, keeps its
// technological base (which the dimension records read their runout values
// from), creates entities on the user's commands, and writes itself into a
// contour, a dimension and a setup file.

#include "workbench/board/mark_entities.h"
#include "workbench/board/oper_frame.h"
#include "workbench/board/setups.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace vz::board {

class TvnvxEntSurf;
class TvnvxEntDim;

inline constexpr std::int32_t DRAWING_OPER_NUM = -1000;
inline constexpr const char* DEFAULT_BIEN_VALUE_TEXT = "0.08";
inline constexpr const char* NEW_RUNOUT_VALUE_TEXT = "0.1";
inline constexpr const char* NEW_TECH_BASE_VALUE_TEXT = "0.08";
inline constexpr const char* OPER_COMMON_IT_TEXT = "14";
inline constexpr const char* OPER_COMMON_ZMIN_TEXT = "0.2";
/// The nominal of a dimension made on an operation's frame: the operation's
/// size is the calculation's to find, the kind letter before it says which
/// size ("D*" a diameter, "L*" a length).
inline constexpr const char* MADE_NOMINAL_LEFT_TO_KERNEL = "*";
inline constexpr const char* DRAWING_ALIAS = "Чертеж";
inline constexpr const char* BLANK_ALIAS_PREFIX = "Заг.";
inline constexpr const char* OPER_ALIAS_PREFIX = "Оп. ";
inline constexpr const char* MSG_LINK_EQ_DIR = "{ERR} MakeSurfsLINK_via_ScrollBox_MouseLeftButtonUp_CallBack EQ DIR: ";
inline constexpr const char* MSG_LINK_NO_CROSS =
    "{ERR} MakeSurfsLINK_via_ScrollBox_MouseLeftButtonUp_CallBack NO CROSS: ";
inline constexpr const char* MSG_SURF_ERASE_HAS_DEPENDENTS =
    "На поверхность %d ссылаются размеры или обозначения (%d): сначала удалите их.";
/// The runout label's offsets from the tolerance frame, in screen-size units.
inline constexpr int BIEN_LABEL_DX = 33;
inline constexpr int BIEN_LABEL_DY = 10;
inline constexpr float DEFAULT_BIEN_VALUE = 0.08f;
inline constexpr std::int32_t NEW_SURFACE_TYPE = 199;
inline constexpr std::int32_t NEW_DIM_TYPE = 3;
inline constexpr const char* NEW_DIM_CAPTION = "***";
inline constexpr const char* NEW_XTO_CAPTION = "XTO";

class TvnvxSurfs_and_DimsOperFrame : public TvnvxEntityOperFrame {
 public:
  explicit TvnvxSurfs_and_DimsOperFrame(const std::string& operID);
  ~TvnvxSurfs_and_DimsOperFrame() override;

  std::unique_ptr<TUstanov> Setup;  ///< none only for frames rebuilt without setup data
  float DefaultBienValue = DEFAULT_BIEN_VALUE;
  TvnvxEntTechBase* TechBase = nullptr;
  std::vector<TBienData> BienDataList;
  std::map<std::int32_t, std::string> SurfAltCaptions;  ///< by surface number
  /// The record line of every dimension the frame had when it was built from
  /// the tables (or last saved into them): a table row that fits one of them
  /// but no dimension of the frame now is one the user took off the board.
  std::vector<std::string> BuiltRecords;
  /// Each surface as the frame was built with it (number -> type, direction
  /// and end points as text): a surface unchanged on the board keeps its
  /// table row as it is.
  std::map<std::int32_t, std::string> BuiltSurfaces;

  void SetSetup(std::unique_ptr<TUstanov> u) { Setup = std::move(u); }

  using TvnvxEntityOperFrame::PlaceEntityIDEdit;
  TEntityLabel* PlaceEntityIDEdit(TEntityLabel* edit, int x, int y) override;
  TvnvxEntity* AddEntity(std::unique_ptr<TvnvxEntity> e) override;
  /// A surface goes with every dimension, runout and symbol that refers to
  /// it, so that nothing is left pointing at it.
  void RemoveEntity(TvnvxEntity* e) override;

  TvnvxEntSurf* FindSurfByID(std::int32_t id) const;
  std::int32_t NewSurfaceID(std::int32_t parity, std::int32_t start) const;
  bool IsDrawingFrame() const { return OperNum == DRAWING_OPER_NUM; }
  std::string get_oper_Common_ITValue() const { return OPER_COMMON_IT_TEXT; }
  std::string get_oper_Common_ZminValue() const { return OPER_COMMON_ZMIN_TEXT; }
  /// The dimensions, runouts and symbols that refer to the surface.
  std::vector<TvnvxEntity*> SurfaceDependents(const TvnvxEntSurf* s) const;
  /// Erases a surface after asking; refused (with a message) while entities
  /// refer to it unless `withDependents`, which removes them too.
  bool EraseSurface(TvnvxEntSurf* s, bool withDependents);

  std::string GetOperAlias() const;
  std::string GetOperFileNameTail() const;
  /// The frame's index on the board, -1 when it is on none.
  int BoardIndex() const;

  void SetSurfLabelsVisible(bool v);
  void SetDimsVisible(bool v);
  void SetBiensVisible(bool v);
  /// Every surface's alternative caption from F (surface number); nothing without F.
  void SetSurfAltTexts(const std::function<std::string(std::int32_t)>& f);
  void ShowSurfAltCaptions(bool useAlt);

  void AddAndBlink(std::unique_ptr<TvnvxEntity> e);
  std::int32_t AddSurfaceFromLine(std::int32_t n1, std::int32_t n2, TPointF p1, TPointF p2);
  TvnvxEntDim* AddDimension(TvnvxEntSurf* s1, TvnvxEntSurf* s2);
  TvnvxEntDim* AddXTO(TvnvxEntSurf* s);
  TvnvxEntity* AddRunout(TvnvxEntSurf* s1, TvnvxEntSurf* s2);
  TvnvxEntity* AddTechBase(TvnvxEntSurf* s);
  TvnvxEntity* AddRzRa(TvnvxEntSurf* s);
  void MakeSurfsLINK_via_ScrollBox_MouseLeftButtonUp_CallBack(TvnvxEntSurf* s1, TvnvxEntSurf* s2, bool moveEnds);

  // ---- frame files ----
  std::vector<std::string> MakeCTRLines() const;
  std::vector<std::string> MakeDIMLines();
  std::vector<std::string> MakeBienLines() const;
  std::vector<TBienData> GetBienDataList() const;
  bool SaveCTR(const std::string& fileName) const;
  bool SaveDIM(const std::string& fileName);
  bool SaveOPR(const std::string& fileName) const;
  bool SaveToFiles(const std::string& ctrFile, const std::string& dimFile, const std::string& oprFile);

 private:
  void applyConeRule(TvnvxEntSurf& s);
};

/// The kind of a dimension made on the board between two surfaces: one
/// from the part's axis is a diameter, any other linear.
std::int32_t MadeDimensionType(const TvnvxEntSurf* s1, const TvnvxEntSurf* s2);
/// What a dimension made on the board knows besides its surfaces: on an
/// operation's frame its size left to the calculation and (with operation
/// values) the operation's grade and allowance where none was given; then
/// its record as made (what the save tells the user's later edits from).
void GiveMadeDimensionItsDefaults(TvnvxEntDim& d, bool withOperationValues = true);

namespace detail {
/// |NumOper| with at least four digits, after "Заг." for the board's second frame, else "Оп. ".
std::string GetSIMPLEOperAlias(std::int32_t numOper, std::int32_t iOper = -65535);
}  // namespace detail
/// "." and the setup's suffix, or nothing.
std::string _get_ustanov_suff(const TUstanov* u);
/// Run by the pick state after a mouse-up on an entity label of a part-model frame.
void PartModel_LabelHandler(board::TEntityEdit& edit);
/// The board's release of the left button: a Ctrl-drag in line mode makes a
/// surface between the two points (snapped to surface ends and linked to
/// them); anything else ends a drag of the frame.
void PartModel_MouseUp(TvnvxEntityOperFrame* f);

/// The cone-pair collector back to empty.
void clearModelFrameState();

}  // namespace vz::board

#pragma once
// The board of the part model: one part-model frame per setup of every
// operation, built from a contour file, a dimension file and the setup
// descriptions of an INI file; the drawing's frame kept at hand so that the
// other frames show the drawing's surfaces as background; numbers for new
// operations; and the copy of a frame under a new number through the
// board's swap files.

#include "workbench/board/frame_list.h"
#include "workbench/board/model_frame.h"
#include "workbench/model/dim_records.h"

#include <memory>
#include <string>
#include <vector>

namespace vz::board {

inline constexpr std::int32_t OperNumStep = 5;
inline constexpr std::int32_t NO_FREE_OPER_NUM = -11111;
inline constexpr const char* MSG_CTR_OPEN_ERROR = "{ERR} FileCTR Open Error: ";
inline constexpr const char* MSG_DIM_OPEN_ERROR = "{ERR} FileDIM Open Error: ";
inline constexpr const char* MSG_BAD_DIM_LINK_01 = "{ERR}BAD DIM LINK 01";
inline constexpr const char* MSG_BAD_DIM_LINK_02 = "{ERR}BAD DIM LINK 02";
inline constexpr const char* MSG_NO_OPERS_SECTION = "{WARN} Секция описания установов не найдена.";
inline constexpr int MAX_BOARD_OPERATIONS = 100;
inline constexpr int MAX_BOARD_SURF_LINES = 30000;

/// False for an entity not drawn where it stands: blocked, or with a point
/// (its own or its dimension's) that was never set.
bool isPlaced(const TvnvxEntity& e);

class TvnvxSurfs_and_DimsOperFramesKTM : public TvnvxEntityOperFramesKTM {
 public:
  ~TvnvxSurfs_and_DimsOperFramesKTM() override;
  TvnvxSurfs_and_DimsOperFrame* DrawingFrame = nullptr;

  void AttachToScrollBox(TKtmScrollBox* scrollBox, TPopupMenu* menu, TPointF extMin, TPointF extMax) override;
  void FillFramesFromModel(const model::TSurfAndCTRdef& ctrModel, const model::Tarr_ALL_DimensionAndBienSet& dims,
                           const std::string& optFile);
  /// The drawing's surfaces missing in F become its background; then F joins the board.
  TvnvxSurfs_and_DimsOperFrame* AddFrameToBoard(std::unique_ptr<TvnvxSurfs_and_DimsOperFrame> f);
  int IndexOfFrame(const TvnvxEntityOperFrame* f) const;
  TvnvxSurfs_and_DimsOperFrame* ModelFrame(int i) const;
  std::vector<std::string> GetOperAliasList() const;
  void AlignOriginsToFirst();
  /// The zoom and the frames' origin fitted again to what all frames draw.
  void FitFramesToDrawing();
  /// Every dimension keeps its record line as the board now writes it.
  void RememberBuiltRecords();
  /// The dimensions of a copy keep the records their originals were built from.
  static void inheritBuiltRecords(TvnvxSurfs_and_DimsOperFrame& from, TvnvxSurfs_and_DimsOperFrame& to);
  TPoint GetBoardMaxBottomRight() const;
  std::int32_t GetNewOperNumAfter(int index) const;
  std::string GetNewOper_sID(int currOperIndex = 0) const;
  TvnvxSurfs_and_DimsOperFrame* CloneOperFrame(std::int32_t operNum, std::int32_t newNum, bool withDims);
  std::unique_ptr<TvnvxSurfs_and_DimsOperFrame> RebuildOperFrameFromFiles(std::int32_t operNum,
                                                                          const std::string& ctrFile,
                                                                          const std::string& dimFile,
                                                                          const std::string& oprFile,
                                                                          std::int32_t newNum, bool withDims);
  std::unique_ptr<TvnvxSurfs_and_DimsOperFrame> RebuildOperFrameFromCTR(std::int32_t operNum,
                                                                        const std::string& ctrFile,
                                                                        std::int32_t newNum);
  std::unique_ptr<TvnvxSurfs_and_DimsOperFrame> BuildOneOperFrame(std::int32_t operNum,
                                                                  const model::TSurfAndCTRdef& ctrModel,
                                                                  const model::Tarr_ALL_DimensionAndBienSet& dims,
                                                                  std::unique_ptr<TUstanov> u);
  /// The frame as an OpenSCAD model, opened on the desktop; nothing for a frame not on the board.
  void ExportFrameToOpenSCAD(const TvnvxSurfs_and_DimsOperFrame* f);
  /// The pick state draws a line between the drawing's surface ends; the number of surfaces.
  int StartSurfaceLineMaking();
};

/// The whole board from the files, or none (with a message) when a file cannot be read.
std::unique_ptr<TvnvxSurfs_and_DimsOperFramesKTM> CreateBoardFromFiles(const std::string& ctrFile,
                                                                       const std::string& dimFile,
                                                                       const std::string& optFile, int dimFlag,
                                                                       bool ctrFlag, TKtmScrollBox* scrollBox,
                                                                       TPopupMenu* menu);
/// The setups of one operation from the "OPERS" section; at least the default one.
std::vector<std::unique_ptr<TUstanov>> GetOperUstanovs(const std::string& operID, const std::string& iniFile);
bool CopyOpersSection(const std::string& sourceIni, const std::string& targetIni);
/// The board's Esc key ends any picking.
void BoardKeyPress(char key);

/// A free number between A and B (A -1000 the drawing), or -11111.
std::int32_t GetNewOperNum(std::int32_t a, std::int32_t b, std::int32_t step);

void SetSwapFileStem(const std::string& tempDir);

/// The board's own copies of the models and the cone-pair collector back to
/// empty: working copies of one build, reset with the board's state.
void clearModelBoardState();

}  // namespace vz::board

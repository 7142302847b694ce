#pragma once
// What the board window is, without its widgets: the board and the frame it
// shows, the operation list, the visibility switches, the status line with
// its lamp and the dimension strip under the board. The Qt window derives
// from it and only shows this state; the board procedures, the batch run
// and the tests work on it directly.

#include "workbench/board/dim_strip.h"
#include "workbench/board/model_board.h"

#include <memory>
#include <string>
#include <vector>

namespace vz::board {

/// A picture the frames are drawn into and that can be written as PNG.
class TPictureBitmap : public TBoardBitmap {
 public:
  /// False when the file cannot be created or written.
  virtual bool SaveToPNG(const std::string& fileName) = 0;
};

/// The lamp of the status line, by its tag.
enum TKtmStatusTag : int { STATUS_IDLE = 0, STATUS_WARN = 1, STATUS_ERROR = 2, STATUS_PROMPT = 3 };
inline constexpr int KTM_STATUS_TIMER_MS = 5000;
inline constexpr float KTM_DEFAULT_ZOOM_STEP = 0.1f;
/// The step of the frame's origin for Ctrl and an arrow key.
inline constexpr float KTM_KEY_MOVE_STEP = 10.0f;

inline constexpr const char* KTM_CAPTION = "Плато КТМ";
inline constexpr const char* MSG_OPERS_TOO_BIG_DENSITY =
    "Операция не добавлена: между выбранной операцией и следующей нет свободного номера (номера идут с шагом 5). "
    "Переименуйте следующие операции, чтобы освободить номер, и добавьте операцию снова.";
inline constexpr const char* MSG_OPERS_PREVENT_ERASE_DETAIL =
    "Чертеж детали нельзя удалить или переименовать: выберите в списке операцию.";
/// Followed by the operation's name in the list.
inline constexpr const char* MSG_DELETE_OPER_QUESTION =
    "Удалить операцию с плато вместе со всеми ее строками в таблице «Технология»? Операция: ";
/// Followed by the new name typed.
inline constexpr const char* MSG_RENAME_DOUBLE_NAME =
    "Операция не переименована: в таблице «Технология» уже есть операция с этим именем: ";
/// Followed by the new name typed; the rename stands.
inline constexpr const char* MSG_RENAME_NOT_OF_SEQUENCE =
    "Операция переименована, но ее новый номер выпадает из порядка операций: он должен быть больше прежнего и "
    "меньше номера следующей операции. Новое имя: ";
inline constexpr const char* MSG_RENAME_SAME = "Новое имя операции совпадает с прежним: операция не переименована.";
inline constexpr const char* MSG_RENAME_NOT_A_NUMBER =
    "Новое имя операции должно быть номером операции (например, 15 или 15К): ";
inline constexpr const char* MSG_RENAME_NO_TABLE_ROWS =
    "В таблице «Технология» нет строк операции %1: операция переименована только на плато.";
/// The save of the drawing's frame: it rewrites the part itself, not an operation.
inline constexpr const char* MSG_OPERS_PREVENT_SAVE_DETAIL =
    "Сохраняется чертеж детали: таблица поверхностей и таблица «Чертеж» заполняются заново по поверхностям и "
    "размерам чертежа на плато. Размеры операций так не сохраняются: чтобы сохранить операцию, выберите ее в списке "
    "операций и нажмите «Сохранить».";
/// A save refused before anything is written, each saying what the frame lacks.
inline constexpr const char* MSG_BOARD_EMPTY =
    "Кадр не сохранен, таблицы проекта оставлены без изменений: плато пусто — для этого проекта оно еще не "
    "построено. Постройте его расчетом или командой меню «Визуализация моделей» и сохраните кадр снова.";
inline constexpr const char* MSG_FRAME_NO_SURFACES =
    "Кадр не сохранен, таблицы проекта оставлены без изменений: на кадре нет ни одной поверхности.";
inline constexpr const char* MSG_FRAME_NO_DIMENSIONS =
    "Кадр не сохранен, таблицы проекта оставлены без изменений: на кадре нет ни одного размера, а кадр без "
    "размеров не сохраняется.";
inline constexpr const char* MSG_FRAME_NO_SETUP =
    "Кадр не сохранен, таблицы проекта оставлены без изменений: у кадра нет установа.";
/// The frame's swap files could not be written; the folder follows.
inline constexpr const char* MSG_FRAME_NOT_SAVED =
    "Кадр не сохранен, таблицы проекта оставлены без изменений: служебные файлы плато не записаны. Проверьте "
    "свободное место на диске и права записи в каталог и сохраните кадр снова. Каталог: ";
inline constexpr const char* MSG_NO_IMPORT_TKR_DATA = "NO IMPORT TKR DATA!!!";
inline constexpr const char* MSG_NO_IMPORT_TTR_DATA = "NO IMPORT TTR DATA!!!";
/// A roughness typed on the board for a surface the surfaces table has no row of; the numbers follow.
inline constexpr const char* MSG_ROUGHNESS_NO_ROW =
    "Шероховатость не записана: в таблице поверхностей нет строки поверхности ";
/// A save that wrote rows made on the board which a calculation cannot take yet.
inline constexpr const char* MSG_MADE_ROWS_LACK =
    "Размеры, созданные на плато, записаны в таблицу «Технология», но расчет остановится на этих строках:";
inline constexpr const char* MSG_MADE_ROWS_LACK_HINT =
    "Исправьте эти строки в таблице или размеры на плато (параметры размера, удаление размера) и сохраните снова.";
inline constexpr const char* MSG_CAD_IN_OUTLINE_MODE = "Режим _Selta_ пока не позволяет загрузку CAD-файлов";
inline constexpr const char* MSG_CAD_EXCHANGE_REFUSED = "{ERR} mcad_exportClick";
/// The last calculation that drew the outline of the project's tables on the board.
inline constexpr std::int32_t OUTLINE_CALC_NUMBER = 101;
/// The number after the last operation when a rename is checked for its order.
inline constexpr std::int32_t RENAME_NEXT_AFTER_LAST = 10000;

enum class TKtmKey { Left, Up, Right, Down, Other };

class TKtmWindow {
 public:
  TKtmWindow();
  virtual ~TKtmWindow();
  TKtmWindow(const TKtmWindow&) = delete;
  TKtmWindow& operator=(const TKtmWindow&) = delete;

  std::unique_ptr<TvnvxSurfs_and_DimsOperFramesKTM> KTM_Model;
  TvnvxSurfs_and_DimsOperFrame* KTM_CurrentFrame = nullptr;
  float KTM_ZoomStep = KTM_DEFAULT_ZOOM_STEP;
  std::string KTM_FollowUpMessage;
  TDimParamsStrip Strip;

  // ---- the window's parts, given by the view ----
  virtual TKtmScrollBox* ScrollBox() = 0;
  virtual TPopupMenu* EntityMenu() { return nullptr; }
  virtual std::unique_ptr<TPictureBitmap> CreatePicture() = 0;
  /// Restores a minimised window, shows it and brings it to the front.
  virtual void ShowWindow() {}
  /// Closes the window (it stays, hidden, for the next showing).
  virtual void HideWindow() {}

  // ---- the operation list ----
  const std::vector<std::string>& OperItems() const { return m_operItems; }
  int OperIndex() const { return m_operIndex; }
  void SetOperItems(std::vector<std::string> items);
  /// Selecting another item shows its frame (rgOpersClick).
  void SetOperIndex(int i);
  void InsertOperItem(int at, const std::string& text);
  void DeleteOperItem(int at);
  void SetOperItem(int at, const std::string& text);
  /// Shows the frame of the selected item; an item past the last frame does nothing.
  void rgOpersClick();

  // ---- operation commands ----
  /// A new operation after the selected one: a copy with dimensions and setup, or the surfaces only.
  bool actAddEmptyOperExecute(bool copy);
  /// Removes the selected operation after asking, with its rows of the technology table.
  bool actRemoveOperExecute();
  /// Shows the rename panel; refused for the drawing.
  bool actRenameOperExecute();
  /// Renames the selected operation to the number the text names; false when nothing was renamed.
  bool actRenameOperEditButtonExecute(const std::string& text);
  bool RenamePanelVisible = false;
  /// The current frame back into the project's tables through the board's
  /// swap files: the drawing rebuilds the surfaces and the drawing table, an
  /// operation replaces its rows of the technology table. False when no
  /// table changed.
  bool actSaveCurrentOperExecute();

  // ---- export commands ----
  /// The current frame as an OpenSCAD model; nothing without a board or for a frame not on it.
  void ac_LoadOpenSCADExecute();
  /// The CAD exchange for the operation `index` (0 the drawing), its window
  /// shown when the exchange starts; refused after the outline calculation.
  bool ac_LoadCADExecute(int index);

  // ---- visibility switches ----
  bool Is_SurfIDs_Visible() const { return m_surfIDs; }
  bool Is_Dims_Visible() const { return m_dims; }
  bool Is_Biens_Visible() const { return m_biens; }
  void Set_SurfIDs_Visible(bool v);
  void Set_Dims_Visible(bool v);
  void Set_Biens_Visible(bool v);
  /// The three toolbar commands: the opposite state, nothing without a frame.
  void ToggleSurfIDs();
  void ToggleDims();
  void ToggleBiens();
  bool Is_DimParams_Strip_Visible() const { return Strip.Visible; }
  void Set_DimParams_Strip_Visible(bool v);

  // ---- zoom, calibration, keys ----
  void Change_KTM_Frame_Scale(float delta);
  void CalibrateScaleAllOpers();
  void FormKeyDown(TKtmKey key, bool ctrl);

  // ---- status line ----
  int StatusTag() const { return m_statusTag; }
  const std::string& StatusText() const { return m_statusText; }
  bool StatusTimerEnabled() const { return m_timerOn; }
  void Clear_KTM_Status(bool stop);
  void Show_KTM_Status_Error(const std::string& text);
  void Show_KTM_Status_Warn(const std::string& text);
  void Show_KTM_Status_Prompt(const std::string& text, const std::string& followUp);
  /// The timer's start (shows the follow-up note) and its one tick (clears the line).
  void StatusTimerStart();
  void StatusTimerTick();

  // ---- the dimension strip ----
  void Refresh_DimParams_Strip();
  void Clear_DimParams_Strip();
  /// The strip into a picture, at its bottom when offset.Y is negative; nothing while hidden or never built.
  void Draw_DimParams_Strip_To_Canvas(TBoardBitmap& bmp, TPoint offset);

 protected:
  /// The view follows a change of the list, the switches, the status line or the strip.
  virtual void operListChanged() {}
  virtual void switchesChanged() {}
  virtual void statusChanged() {}
  virtual void stripChanged() {}
  virtual void statusTimerChanged(bool /*on*/) {}
  /// The CAD exchange window, shown modally (the view has it).
  virtual void showCADExchangeWindow() {}
  void repaintBoard();

 private:
  void applySwitches();
  void setTimer(bool on);
  std::vector<std::string> m_operItems;
  int m_operIndex = -1;
  bool m_surfIDs = true, m_dims = true, m_biens = true;
  int m_statusTag = STATUS_IDLE;
  std::string m_statusText;
  bool m_timerOn = false;
};

}  // namespace vz::board

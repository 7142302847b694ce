#pragma once
// The only ways into the technology board from outside it: clear it, give
// it an empty drawing frame, build it from a set of contour, dimension and
// options files (a kernel run's or the project's own tables), show its
// window, and write every frame as a picture.

#include "workbench/board/board_window.h"
#include "workbench/board/frame_pictures.h"

#include <memory>
#include <string>

namespace vz::board {

inline constexpr const char* MSG_BAD_PREPROC_CTR = "{ERR} BAD Preproc CTR Error!!!";
inline constexpr const char* MSG_BAD_PREPROC_CTR_ADDED = "{ERR} BAD Preproc CTR Error!!! Added";
inline constexpr const char* MSG_BAD_CREATE_KTM = "{ERR} BAD Create KTM Error!!!";
inline constexpr const char* PREPROCESSED_CTR_EXT = ".xy";
inline constexpr const char* KERNEL_STEM_NAME = "VORTENA";
inline constexpr const char* OUTLINE_TKR_STEM_TAIL = "_GRID";
/// The picture size over the board area: extra rows for the strip.
inline constexpr int PICTURE_EXTRA_CLIENT_HEIGHT = 100;
inline constexpr int PICTURE_EXTRA_HEIGHT = 10;
/// The model extent of an empty board.
inline constexpr TPointF EMPTY_BOARD_EXT_MIN{-20.0f, -20.0f};
inline constexpr TPointF EMPTY_BOARD_EXT_MAX{220.0f, 230.0f};
inline constexpr const char* DRAWING_OPER_ID = "-1000";

void Free_KTM(TKtmWindow* w);
void Create_Empty_KTM(TKtmWindow* w);
/// Builds the board from stem + ".OPT", ".DIM" and a contour file; with
/// `usePreprocessed` the contour file of the last calculation, prepared first.
/// A contour that cannot be prepared is said and the board built from the
/// kernel's own file; `fault`, when given, receives in words what went wrong
/// (the preparation, or why no board was built), so a run without windows
/// can fail on it.
bool Create_KTM_via_ProjectFiles(TKtmWindow* w, const std::string& stem, bool usePreprocessed, bool contourSeqs,
                                 std::string* fault = nullptr);
void Fill_KTM_OperList(TKtmWindow* w, int index);
bool Make_KTM_From_Kernel_WorkFiles(bool usePreprocessed, bool contourSeqs);
/// Contour and dimension files from the project's tables, shown on the board.
bool Make_KTM_via_Preprocessed_Project_CTR(const std::string& stem, bool withTechnology);
/// None without a window or without a current frame.
std::unique_ptr<TPictureList> Write_ALL_OperFrames_To_PNG_Files(TKtmWindow* w, const std::string& stem);
void Show_KTM_Form();

/// The two outline commands of the main window: the drawing, and the drawing with the technology.
bool Show_Outline_TKR_On_KTM();
bool Show_Outline_TTR_On_KTM();

/// The kernel's work-file stem: the work folder and "VORTENA".
std::string KernelWorkFileStem();

}  // namespace vz::board

#pragma once
// Run-wide tables of the drawing side of the kernel's input: what the
// pre-read of the drawing table learns for the whole run (directions, the
// surface/direction pairs, cone entries, layer lists, the drawing
// surfaces with their side flags), the design dimensions of the direction
// read last (`TKR_DIMS`) with their companion lists and per-row texts, the
// walking order, the base lists of the runout calculation, and the seams
// through which this library meets the tables of the libraries above it.
//
// Lists are 1-based as everywhere in the kernel. `frame::CheckedList` takes
// only the positions the list has; any other position stops the run with an
// internal-error message instead of reading or writing outside the storage.
// Only the input library writes these tables; `clearDrawingTables` resets all
// of them, and `clearInputTables` (input_tables.h) every table of the library
// (start-up and every test fixture).

#include "kernel/frame/checked_list.h"
#include "kernel/frame/errout.h"
#include "kernel/frame/file_layer.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vz::kernel::input {

/// The stop routine of the input library's lists (frame::CheckedList): a
/// list position outside the list (an internal fault) stops the run.
[[noreturn]] void drawingListOutOfRange(const char* list, long pos, long first, long last);

// ---- capacities
inline constexpr int kDrawingDirCapacity = 10;
inline constexpr int kSurfDirPairCapacity = 1010;
inline constexpr int kConeSpecCapacity = 33;
inline constexpr int kLayerListCapacity = 500;
inline constexpr int kDrawingSurfCapacity = 500;  ///< LK, VL
inline constexpr int kDrawingDimPairCapacity = 500;
inline constexpr int kDrawingRowCapacity = 1000;  ///< rows of the drawing table the kernel takes
inline constexpr int kTkrColumnCapacity = 500;    ///< KH, KK, MZLS, P, TKR, TKRROW, TcoffDim
inline constexpr int kDesignDimCapacity = 100;    ///< design dimensions of one direction
inline constexpr int kTkrBlockRows = 500;         ///< rows the reader takes after the root row
inline constexpr int kTkrLineDataLast = 1000;     ///< TKR_LINE_DATA: index 0..1000
inline constexpr int kSurfListCapacity = 500;     ///< SurfList15, SurfList45, SurfList68
inline constexpr int kWalkOrderCapacity = 400;    ///< MyINDEX (ITs)
inline constexpr int kWalkStackCapacity = 401;    ///< VER (TVERs)
inline constexpr int kBaseListCapacity = 500;
inline constexpr int kPartSurfCapacity = 1000;

// ---- what the drawing pre-read learns for the whole run
extern frame::CheckedList<int, 1, kDrawingDirCapacity> DrawingDirs;  ///< in order of first appearance; free: NO_VALUE
extern int DrawingDirCount;                                          ///< distinct directions stored
struct SurfDirPair {
  int surface = 0;
  int direction = 0;
};
extern frame::CheckedList<SurfDirPair, 1, kSurfDirPairCapacity> SurfDirPairs;
extern int SurfDirPairCount;
extern frame::CheckedList<int, 1, kConeSpecCapacity> CONE_SPEC;  ///< KR - 1000 of each cone row
extern int ConeSpecCount;
extern frame::CheckedList<int, 1, kLayerListCapacity> XTOlist;  ///< surfaces carrying an XTO layer
extern int XTOCount;
extern frame::CheckedList<int, 1, kLayerListCapacity> COATlist;  ///< surfaces carrying a coating (-1: marked)
extern int COATCount;
extern frame::CheckedList<int, 1, kLayerListCapacity> COATlistSaved;
extern frame::CheckedList<int, 1, kDrawingSurfCapacity> LK;  ///< end surface of every row of a real surface kind
extern frame::CheckedList<int, 1, kDrawingSurfCapacity> VL;  ///< side flag: 1 faces, 0 axes, -1 the others
extern int LKCount;
extern frame::CheckedList<int, 1, kDrawingDirCapacity> DIRlist;
extern frame::CheckedList<int, 1, kDrawingDirCapacity> DirectionListSaved;
struct DimPair {
  int NR = -10000;
  int KR = -10000;
};
extern frame::CheckedList<DimPair, 1, kDrawingDimPairCapacity> DrawingDimPairs;
extern int DrawingDimPairCount;

/// The texts of a drawing-table row as the messages need them: kept by the
/// row's record number in the file, so that a message about a row carries
/// that row's CAD reference whichever direction was read last.
struct DrawingRowRef {
  std::string drawingRef;  ///< up to 100 bytes
  int startSurface = 0;
  int endSurface = 0;
};
extern frame::CheckedList<DrawingRowRef, 0, kDrawingRowCapacity> DrawingRowRefs;
/// The CAD reference of a row for the message system (empty outside the table).
frame::CadDrawingRowRef drawingRowReference(int row);

// ---- the design dimensions of the direction read last
struct TkrDims {
  int Ik = 0;                                                                      ///< number of design dimensions
  frame::CheckedList<int, 0, kTkrColumnCapacity> KH{"KH", drawingListOutOfRange};  ///< start surface
  frame::CheckedList<int, 0, kTkrColumnCapacity> KK{"KK", drawingListOutOfRange};  ///< end surface
  frame::CheckedList<int, 0, kTkrColumnCapacity> MZLS{"MZLS",
                                                      drawingListOutOfRange};  ///< kind number 1..8 of the end surface
  frame::CheckedList<float, 0, kTkrColumnCapacity> P{"P", drawingListOutOfRange};  ///< nominal (halved for diameters)
  frame::CheckedList<float, 0, kDesignDimCapacity + 1> BO{"BO",
                                                          drawingListOutOfRange};  ///< upper deviation, scale of P
  frame::CheckedList<float, 0, kDesignDimCapacity + 1> HO{"HO",
                                                          drawingListOutOfRange};  ///< lower deviation, scale of P
  frame::CheckedList<int, 0, kTkrColumnCapacity> TKR{
      "TKR", drawingListOutOfRange};  ///< position of the row in the direction block
  frame::CheckedList<int, 0, kTkrColumnCapacity> TKRROW{
      "TKRROW", drawingListOutOfRange};  ///< record number of the row in the file
  frame::CheckedList<float, 0, kTkrColumnCapacity> Tcoff{"Tcoff", drawingListOutOfRange};  ///< kind factor as decoded
  frame::CheckedList<float, 0, kTkrColumnCapacity> TcoffDim{"TcoffDim", drawingListOutOfRange};
};
extern TkrDims TKR_DIMS;

extern frame::CheckedList<int, 1, kSurfListCapacity> SurfList15;  ///< end surfaces of kinds 1..5
extern int IL;
extern frame::CheckedList<int, 1, kSurfListCapacity> SurfList45;  ///< end surfaces of kinds 4 and 5
extern int NSurf45;
extern frame::CheckedList<int, 1, kSurfListCapacity> SurfList68;  ///< end surfaces of kinds 6..8
extern int NSurf68;
extern frame::CheckedList<int, 1, kDrawingDirCapacity> RootKindByDir;  ///< kind of each direction's root, -1 unset
extern int TableDirection;                                             ///< direction of the table block read last
extern int RootSurface;                                                ///< base surface of the direction read last

/// Per-row texts of the direction block read last, by the row's position in
/// the block (the root row and the rows before it at 0, the first row after
/// the root at 2).
struct TkrLineData {
  std::string PlacementText;  ///< 10 bytes, source of METRIX
  std::string AuxText;        ///< 10 bytes, printed only
  std::string DrawingRef;     ///< 100 bytes
  int LineStartSurf = 0;      ///< NOVARIL mode
  int LineEndSurf = 0;
};
extern frame::CheckedList<TkrLineData, 0, kTkrLineDataLast> TKR_LINE_DATA;

extern std::int32_t DimRecordCounter;  ///< dimension records written in the run

/// Walking order of the list ordered last: MyINDEX(m) = index of the m-th edge.
extern frame::CheckedList<int, 1, kWalkOrderCapacity> MyINDEX;
/// Start and end surfaces of the design dimensions in file order.
extern frame::CheckedList<int, 1, kTkrColumnCapacity> KH1;
extern frame::CheckedList<int, 1, kTkrColumnCapacity> KK1;

// ---- base lists of the runout calculation
extern frame::CheckedList<int, 1, kBaseListCapacity> dopBASES;
extern int dopBASESCount;
extern frame::CheckedList<int, 1, kBaseListCapacity> NOTBASES;
extern int NOTBASESCount;
extern frame::CheckedList<int, 1, kBaseListCapacity> existsBASES;
extern int existsBASESCount;

/// The dimension record file "VORTENA.DIM", once opened it stays open for the
/// other writers of the run.
frame::KernelFile& dimensionRecordFile();

// ---- seams to the tables of the libraries above
/// The part's surface table (surface, kind) that the pre-read starts and, in
/// runout mode, fills and that the kind look-ups search. The contour
/// construction owns the real one; until it is connected here, the input
/// library keeps its own store. Unset members use that store.
struct PartSurfaceTable {
  std::function<void()> restart;                          ///< the table empty again
  std::function<void(int surface, int kind)> append;      ///< one row at the next free position
  std::function<std::optional<int>(int surface)> kindOf;  ///< kind of the first row of the surface
  std::function<std::vector<int>()> surfaces;             ///< the surfaces of all rows, in order
};
extern PartSurfaceTable partSurfaceTable;
void partSurfacesRestart();
void partSurfacesAppend(int surface, int kind);
std::optional<int> partSurfaceKind(int surface);
std::vector<int> partSurfaces();

/// One design dimension handed to the part's dimension item table.
struct SavedDrawingDim {
  std::string name;  ///< 12 bytes: type letter and blanks
  int direction = 0;
  int startSurface = 0;
  int endSurface = 0;
  int kind = 0;
  float nominal = 0.0f;  ///< |P| on the drawing's scale
  std::string nominalText, upperText, lowerText;
  std::string drawingRef;
  std::string placement;
  int row = 0;  ///< row of the drawing-dimension table of the workbench
};
/// What the drawing table reader hands to the contour construction.
struct DrawingReaderHooks {
  std::function<void()> beginDirection;                 ///< first item of this direction
  std::function<void(const SavedDrawingDim&)> saveDim;  ///< SAVEdetDIM
  std::function<void()> printDims;                      ///< PrintDETdims
};
extern DrawingReaderHooks drawingReaderHooks;

/// Every message of the drawing side passes here on its way to ERROUT. A
/// sink (tests) that returns true takes the message instead.
using DrawingMessageSink =
    std::function<bool(std::string_view code, const std::vector<frame::ErrParam>& params, int row, int col)>;
extern DrawingMessageSink drawingMessageSink;
void raiseDrawingMessage(std::string_view code, const std::vector<frame::ErrParam>& params = {}, int row = 0,
                         int col = 0);

/// Resets every table above (start-up and every test fixture); closes the
/// dimension record file.
void clearDrawingTables();

}  // namespace vz::kernel::input

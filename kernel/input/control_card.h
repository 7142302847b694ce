#pragma once
// The control card of the part: dimensions and runouts that are inspected
// at an operation. The technology reader hands every line to `rozuKK`, which
// appends the line's control-card dimension (and, in runout mode, its
// control-card runout) to the run-wide control-card tables.
#include "kernel/input/drawing_tables.h"

#include <string>
#include <string_view>

namespace vz::kernel::input {

inline constexpr int kKkCapacity = 400;
inline constexpr int kKkRingCapacity = 100;

/// The control-card block; the item count is set to 0 once per run.
struct KkTables {
  int IKK = 0;  ///< number of items
  frame::CheckedList<int, 0, kKkCapacity> NopK{"NopK", drawingListOutOfRange};
  frame::CheckedList<int, 0, kKkCapacity> NopSubK{"NopSubK", drawingListOutOfRange};
  frame::CheckedList<int, 0, kKkCapacity> THK{"THK", drawingListOutOfRange};  ///< start surface (runout: base)
  frame::CheckedList<int, 0, kKkCapacity> TKK{"TKK",
                                              drawingListOutOfRange};  ///< end surface (runout: measured surface)
  frame::CheckedList<int, 0, kKkCapacity> DrK{"DrK", drawingListOutOfRange};    ///< direction; 99 for a runout item
  frame::CheckedList<int, 0, kKkCapacity> TTRk{"TTRk", drawingListOutOfRange};  ///< row of the item's line
  frame::CheckedList<float, 0, kKkCapacity> PK{"PK", drawingListOutOfRange};    ///< nominal (runout: value)
  frame::CheckedList<float, 0, kKkCapacity> BOK{"BOK", drawingListOutOfRange};
  frame::CheckedList<float, 0, kKkCapacity> HOK{"HOK", drawingListOutOfRange};
  frame::CheckedList<float, 0, kKkCapacity> TcoffK{"TcoffK",
                                                   drawingListOutOfRange};  ///< kind factor of the nominal text
  // Filled by the control-card chain steps.
  int DET_RING = 0;
  frame::CheckedList<int, 0, kKkRingCapacity> KKH{"KKH", drawingListOutOfRange};
  frame::CheckedList<int, 0, kKkRingCapacity> KKK{"KKK", drawingListOutOfRange};
  frame::CheckedList<float, 0, kKkRingCapacity> DopUr{"DopUr", drawingListOutOfRange};
  int DET_K_wZ = 0;
  int CNTRL_K_RING = 0;
  frame::CheckedList<int, 0, kKkCapacity> NOPKO{"NOPKO", drawingListOutOfRange};
  frame::CheckedList<int, 0, kKkCapacity> KOH{"KOH", drawingListOutOfRange};
  frame::CheckedList<int, 0, kKkCapacity> KOK{"KOK", drawingListOutOfRange};
  frame::CheckedList<float, 0, kKkRingCapacity> DopUrK{"DopUrK", drawingListOutOfRange};
};
extern KkTables KK_TABLES;

/// The record of a dimension item, in field order.
struct KkItemRecord {
  int operation = 0;
  int direction = 0;
  int startSurface = 0;
  int endSurface = 0;
  float nominal = 0.0f;
  std::string nominalText;  ///< 12 bytes
  float upper = 0.0f;
  float lower = 0.0f;
  int RKT = 0;       ///< grade code
  std::string CKT4;  ///< grade text, 4 bytes
  int NLitem = 0;    ///< allowance location flag
  int row = 0;
  int typeCode = 0;
  char typeLetter = ' ';
};
extern frame::CheckedList<KkItemRecord, 0, kKkCapacity> KK_ITEM_RECORDS;

/// Appends the control-card items of one technology line.
void rozuKK(int& IKKK, int RNop, int RdotNop, int BR, std::string_view runoutText, int NR, int KR, int Rdr,
            std::string_view nominalText, float RBO, float RHO, std::string_view CKT4, int RKT, int NLitem, int row);

/// The 5-character designation of item k ("Dk12").
void DimTypeCtrl(std::string& text, int k);

/// Items of direction d whose rows lie in r0 < row <= r1: first..last
/// (10000 and 0 when there is none).
void FindKKItemRange(int d, int r0, int r1, int& first, int& last);

/// The diagnostic printout of the whole block to the report, every line but
/// the last beginning with the mark.
void DEBUG_PRINT_IKR_IKRK_IKK(std::int32_t mark);

/// Resets the block and the numbering within the operation.
void clearControlCard();

}  // namespace vz::kernel::input

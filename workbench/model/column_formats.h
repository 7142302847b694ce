#pragma once
// The built-in format of every column of the project tables: what a cell may
// hold and the normal form its text is rewritten to. Column numbers are grid
// columns; entry 0 is the row-marker column. A range is checked only when its
// bounds differ, and only for integer and real columns.

#include <array>
#include <span>

namespace vz::model {

/// The format of one column.
struct Tfmt {
  char Kind;       ///< '*' row marker (column 0), 'A' text, 'I' integer, 'F' real
  int Width;       ///< characters of the normal form
  int Decimals;    ///< digits after the point of an 'F' column
  float MinValue;  ///< range, checked only when MinValue != MaxValue
  float MaxValue;
};

/// The formats of a table, indexed by grid column.
using TfmtArr = std::span<const Tfmt>;

/// Table 0, surfaces.
inline constexpr std::array<Tfmt, 15> SURF_fmt{{
    {'*', 0, 0, 0.0f, 0.0f},           // 0 row marker
    {'I', 4, 0, -4199.0f, 4199.0f},    // 1 surface number
    {'A', 4, 0, 0.0f, 0.0f},           // 2 type literal
    {'I', 2, 0, 0.0f, 9.0f},           // 3 direction
    {'I', 2, 0, 0.0f, 9.0f},           // 4 group
    {'A', 7, 0, 0.0f, 0.0f},           // 5 roughness
    {'F', 8, 2, -10000.0f, 10000.0f},  // 6 X1
    {'F', 8, 2, -10000.0f, 10000.0f},  // 7 Y1
    {'F', 8, 2, -10000.0f, 10000.0f},  // 8 X2
    {'F', 8, 2, -10000.0f, 10000.0f},  // 9 Y2
    {'I', 4, 0, 0.0f, 10000.0f},       // 10 kind
    {'A', 30, 0, 0.0f, 0.0f},          // 11 modifier
    {'A', 128, 0, 0.0f, 0.0f},         // 12 parameter 1
    {'A', 128, 0, 0.0f, 0.0f},         // 13 parameter 2
    {'A', 128, 0, 0.0f, 0.0f},         // 14 CAD identifier
}};

/// Table 1, drawing dimensions (the grid uses columns 0..11).
inline constexpr std::array<Tfmt, 14> TKR_fmt{{
    {'*', 0, 0, 0.0f, 0.0f},           // 0 row marker
    {'I', 4, 0, -4199.0f, 4199.0f},    // 1 surface 1
    {'I', 4, 0, -4199.0f, 4199.0f},    // 2 surface 2
    {'A', 30, 0, 0.0f, 0.0f},          // 3 nominal value
    {'F', 7, 4, -61.0f, 61.0f},        // 4 upper deviation
    {'F', 7, 4, -61.0f, 61.0f},        // 5 lower deviation
    {'F', 10, 2, 0.0f, 0.0f},          // 6 dimension metric
    {'A', 10, 0, 0.0f, 0.0f},          // 7 tag
    {'A', 50, 0, 0.0f, 0.0f},          // 8 CAD file
    {'F', 8, 2, -10000.0f, 10000.0f},  // 9 text position x
    {'F', 8, 2, -10000.0f, 10000.0f},  // 10 text position y
    {'A', 128, 0, 0.0f, 0.0f},         // 11 CAD identifier
    {'A', 4, 0, 0.0f, 0.0f},           // 12 (no grid column)
    {'I', 2, 0, 0.0f, 9.0f},           // 13 (no grid column)
}};

/// Table 2, technological dimensions.
inline constexpr std::array<Tfmt, 19> TTR_fmt{{
    {'*', 0, 0, 0.0f, 0.0f},           // 0 row marker
    {'A', 10, 0, 0.0f, 0.0f},          // 1 operation.step
    {'I', 4, 0, -4199.0f, 4199.0f},    // 2 technological base surface
    {'A', 10, 0, 0.0f, 9.0f},          // 3 location tolerance of the base (range stored, not applied)
    {'I', 4, 0, -4199.0f, 4199.0f},    // 4 surface 1
    {'I', 4, 0, -4199.0f, 4199.0f},    // 5 surface 2
    {'A', 11, 0, 0.0f, 0.0f},          // 6 nominal value
    {'F', 7, 4, -61.0f, 61.0f},        // 7 upper deviation
    {'F', 7, 4, -61.0f, 61.0f},        // 8 lower deviation
    {'A', 4, 0, 0.0f, 0.0f},           // 9 grade
    {'A', 11, 0, 0.0f, 0.0f},          // 10 minimal allowance
    {'A', 10, 0, 0.0f, 0.0f},          // 11 dimension metric
    {'A', 10, 0, 0.0f, 0.0f},          // 12 tag
    {'A', 50, 0, 0.0f, 0.0f},          // 13 CAD file
    {'F', 8, 2, -10000.0f, 10000.0f},  // 14 text position x
    {'F', 8, 2, -10000.0f, 10000.0f},  // 15 text position y
    {'A', 128, 0, 0.0f, 0.0f},         // 16 CAD identifier
    {'F', 8, 2, -10000.0f, 10000.0f},  // 17 tolerance-mark position x
    {'F', 8, 2, -10000.0f, 10000.0f},  // 18 tolerance-mark position y
}};

/// Table 3, stage plan.
inline constexpr std::array<Tfmt, 30> PLN_fmt{{
    {'*', 0, 0, 0.0f, 0.0f},      // 0 row marker
    {'I', 10, 0, 0.0f, 4199.0f},  // 1 surface
    {'I', 10, 0, 0.0f, 17.0f},    // 2 grade of stage 1
    {'F', 10, 2, 0.0f, 10.0f},    // 3 allowance of stage 1
    {'I', 10, 0, 0.0f, 17.0f},    // 4 grade of stage 2
    {'F', 10, 2, 0.0f, 10.0f},    // 5 allowance of stage 2
    {'I', 10, 0, 0.0f, 17.0f},    // 6 grade of stage 3
    {'F', 10, 2, 0.0f, 10.0f},    // 7 allowance of stage 3
    {'I', 10, 0, 0.0f, 17.0f},    // 8 grade of stage 4
    {'F', 10, 2, 0.0f, 10.0f},    // 9 allowance of stage 4
    {'I', 10, 0, 0.0f, 17.0f},    // 10 grade of stage 5
    {'F', 10, 2, 0.0f, 10.0f},    // 11 allowance of stage 5
    {'I', 10, 0, 0.0f, 17.0f},    // 12 grade of stage 6
    {'F', 10, 2, 0.0f, 10.0f},    // 13 allowance of stage 6
    {'I', 10, 0, 0.0f, 17.0f},    // 14 grade of stage 7
    {'F', 10, 2, 0.0f, 10.0f},    // 15 allowance of stage 7
    {'I', 10, 0, 0.0f, 17.0f},    // 16 grade of stage 8
    {'F', 10, 2, 0.0f, 10.0f},    // 17 allowance of stage 8
    {'I', 10, 0, 0.0f, 17.0f},    // 18 grade of stage 9
    {'F', 10, 2, 0.0f, 10.0f},    // 19 allowance of stage 9
    {'I', 10, 0, 0.0f, 17.0f},    // 20 grade of stage 10
    {'F', 10, 2, 0.0f, 10.0f},    // 21 allowance of stage 10
    {'I', 10, 0, 0.0f, 17.0f},    // 22 grade of stage 11
    {'F', 10, 2, 0.0f, 10.0f},    // 23 allowance of stage 11
    {'I', 10, 0, 0.0f, 17.0f},    // 24 grade of stage 12
    {'F', 10, 2, 0.0f, 10.0f},    // 25 allowance of stage 12
    {'I', 10, 0, 0.0f, 17.0f},    // 26 grade of stage 13
    {'F', 10, 2, 0.0f, 10.0f},    // 27 allowance of stage 13
    {'I', 10, 0, 0.0f, 17.0f},    // 28 grade of the finished part
    {'I', 10, 0, 0.0f, 4199.0f},  // 29 surface of the finished part
}};

/// Table 4, the plane of the check arrays that belongs to no grid.
inline constexpr std::array<Tfmt, 6> TABLE4_fmt{{
    {'*', 0, 0, 0.0f, 0.0f},  // 0 row marker
    {'I', 3, 0, 0.0f, 17.0f},
    {'I', 3, 0, 0.0f, 17.0f},
    {'F', 7, 3, 0.0f, 80.0f},
    {'F', 7, 3, 0.0f, 80.0f},
    {'F', 7, 3, 0.0f, 10.0f},
}};

/// The fields of the kernel's technology-by-stages file (not a grid table).
inline constexpr std::array<Tfmt, 15> TTP_fmt{{
    {'*', 0, 0, 0.0f, 0.0f},         // 0 row marker
    {'A', 10, 0, 0.0f, 0.0f},        // 1 operation.step
    {'I', 4, 0, -4199.0f, 4199.0f},  // 2 technological base surface
    {'A', 10, 0, 0.0f, 9.0f},        // 3 location tolerance of the base (range stored)
    {'I', 4, 0, -4199.0f, 4199.0f},  // 4 surface 1
    {'I', 4, 0, -4199.0f, 4199.0f},  // 5 surface 2
    {'I', 2, 0, 0.0f, 9.0f},         // 6 machining direction (not loaded into the table)
    {'A', 11, 0, 0.0f, 0.0f},        // 7 nominal value
    {'A', 7, 4, 0.0f, 0.0f},         // 8 upper deviation (decimals stored)
    {'A', 7, 4, 0.0f, 0.0f},         // 9 lower deviation (decimals stored)
    {'A', 4, 0, 0.0f, 0.0f},         // 10 grade
    {'A', 11, 0, 0.0f, 0.0f},        // 11 minimal allowance
    {'A', 10, 0, 0.0f, 0.0f},        // 12 dimension metric
    {'A', 10, 0, 0.0f, 0.0f},        // 13 tag
    {'A', 50, 0, 0.0f, 0.0f},        // 14 CAD file
}};

/// The format table of check plane 0..4 (the four tables and plane 4);
/// empty for any other index.
TfmtArr gridFormats(int table);

}  // namespace vz::model

#pragma once
// Operations on the technology table and the grid value lists in which
// imported rows travel; also the contour text of a list of surface numbers.

#include "workbench/model/number_text.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vz::model {

/// One cell in transit: grid column (-1 for a value that is no column) and text.
struct TColValue {
  std::int32_t ColIndex = 0;
  std::string CellText;
};
using TRowValues = std::vector<TColValue>;
using TGridValues = std::vector<TRowValues>;

/// Comma-separated surface numbers; the parts of a cone (1000..3999) are
/// grouped in parentheses: 1, 1002, 2002, 5 -> "1,(+1002,+2002),5".
std::string GetContourListFromIntArr(const TIntArr& numbers);

}  // namespace vz::model

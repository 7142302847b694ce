/*
 * Picks the format array for a table index and hands out a non-owning view of that static data.
 */
#include "workbench/model/column_formats.h"

namespace vz::model {

TfmtArr gridFormats(int table) {
  switch (table) {
    case 0:
      return SURF_fmt;
    case 1:
      return TKR_fmt;
    case 2:
      return TTR_fmt;
    case 3:
      return PLN_fmt;
    case 4:
      return TABLE4_fmt;
    default:
      return {};
  }
}

}  // namespace vz::model

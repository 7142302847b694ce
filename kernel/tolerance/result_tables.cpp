/*
 * Holds the tables through which the tolerance steps pass results to one another, with a lookup of
 * runout shares and a common reset. The lists are 1-based, and those with a separate count are
 * valid only up to that count.
 */
#include "kernel/tolerance/result_tables.h"

#include <algorithm>

namespace vz::kernel::tolerance {

EquationList TexNomMid{"TexNomMid"};
EquationList WorkNom{"WorkNom"};
EquationList DnMargin{"DnMargin"};
EquationList UpMargin{"UpMargin"};
EquationList TotalPogr{"TotalPogr"};
EquationList SimqNom{"SimqNom"};
frame::CheckedList<int, 1, kEquationCapacity> NomFixed{"NomFixed"};
frame::CheckedList<int, 1, kEquationCapacity> EqFreeCount{"EqFreeCount"};
frame::CheckedList<int, 1, kEquationCapacity> CLOSEMARK{"CLOSEMARK"};
bool W531Pending = true;
EquationList ZminCalc{"ZminCalc"};
frame::CheckedList<SeenRow, 1, kSeenRowCapacity> SeenRowTable{"SeenRowTable"};
int SeenRowCount = 0;
frame::CheckedList<int, 1, kSeenRowCapacity> RepeatRowList{"RepeatRowList"};
int RepeatRowCount = 0;
bool SeenRowsFullReported = false;
bool RepeatRowsFullReported = false;
bool GuaranteesFullReported = false;
EquationList BienTexDop{"BienTexDop"};
frame::CheckedList<float, 1, kRunoutAllowanceCapacity> wZBien{"wZBien"};
frame::CheckedList<int, 1, kRunoutAllowanceCapacity> wZBienRow{"wZBienRow"};
int wZBienCount = 0;

// The first entry wins when a row occurs more than once. A stored share may itself be 0, so only
// the entry number tells a zero share from a missing one.
float runoutShareOfRow(int row, int* entry) {
  const int n = std::min(wZBienCount, kRunoutAllowanceCapacity);
  for (int q = 1; q <= n; ++q) {
    if (wZBienRow(q) != row) continue;
    if (entry) *entry = q;
    return wZBien(q);
  }
  if (entry) *entry = 0;
  return 0.0f;
}

void clearResultTables() {
  // These tables share one type, which lets a single loop clear them through their addresses.
  for (auto* t : {&TexNomMid, &WorkNom, &DnMargin, &UpMargin, &TotalPogr, &SimqNom, &ZminCalc, &BienTexDop})
    t->fill(0.0f);
  NomFixed.fill(0);
  EqFreeCount.fill(0);
  CLOSEMARK.fill(0);
  W531Pending = true;
  SeenRowTable.fill(SeenRow{});
  // Each count returns to 0 together with its list, because searches and appends rely on the
  // count.
  SeenRowCount = 0;
  RepeatRowList.fill(0);
  RepeatRowCount = 0;
  SeenRowsFullReported = RepeatRowsFullReported = GuaranteesFullReported = false;
  wZBien.fill(0.0f);
  wZBienRow.fill(0);
  wZBienCount = 0;
}

}  // namespace vz::kernel::tolerance

#pragma once
// Consistency checks of the technology against the drawing of the direction:
// every surface the technology reaches belongs to the part, every surface of
// the part is obtained, start surfaces are obtained before they are used,
// allowances stand exactly where a surface is machined again, and the
// control-card items name surfaces that exist at their operation. Every fault
// is reported with its code and the table cell.

namespace vz::kernel::input {

void TestKK_Surfs();
/// Also sets NZ, the number of allowances.
void TestZ_TTR();
void TestK_InTech();
void TestT_Links();
void TestXTO_COAT_Surfs();

}  // namespace vz::kernel::input

#pragma once
// The input library's one entry that clears all of its run-wide tables.
//
// The tables themselves live in the headers named for what they hold: the
// drawing side (drawing_tables.h, with the walking order's state of
// vertex_order.h), the technology side (technology_tables.h), the control
// card (control_card.h), the runout tables (runout_table.h) and the
// reference tables read from the data directory (dbf_table.h). Only the input
// library writes them.

namespace vz::kernel::input {

/// Every run-wide table of the input library back to its start values, the
/// dimension record file closed: the start-up of every run calls it (a second
/// run in one process must not see the first one's rows), and so do the test
/// fixtures.
void clearInputTables();

}  // namespace vz::kernel::input

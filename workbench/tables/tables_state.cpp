/*
 * Keeps the table routines' shared state in one function-local slot that every access, reset and
 * install goes through.
 */
#include "workbench/tables/tables_state.h"

namespace vz::tables {

namespace {

os::StateSlot<TablesState>& slot() {
  static os::StateSlot<TablesState> s;
  return s;
}

}  // namespace

TablesState& tablesState() { return slot().get(); }
void resetTablesState() { slot().reset(); }
void installTablesState(TablesState* s) { slot().install(s); }

}  // namespace vz::tables

#pragma once
// The working state of one base choice of runouts, shared by the files of
// its phases (candidates and root, values, order). Not part of the library's
// interface.

#include "kernel/frame/int_indexed.h"
#include "kernel/graphs/runout_base_tables.h"
#include "kernel/graphs/runout_bases.h"

#include <span>
#include <string>
#include <vector>

namespace vz::kernel::graphs::detail {

/// One runout list position, 1-based; a position beyond the caller's room
/// stops the run with an internal-error message instead of writing past it.
int& pairAt(frame::Span<int> list, int i, const char* name);
float& pairAt(frame::Span<float> list, int i, const char* name);

/// The runout entries of the runout pass (1..IL).
int entryCount();
int& LKe(int j);
int& LHe(int j);
float& LPe(int j);
int VLe(int j);
int Dirs(int j);
int rowOf(int j);
/// First entry whose surface is s; 0 when none.
int entryOf(int s);

struct FFBienCall {
  int tab = 0;
  RunoutPairLists* lists = nullptr;
  frame::Vector<int> BKV;          ///< per entry (index 0 = entry 1)
  frame::Vector<float> BienValue;  ///< per entry
  frame::Vector<int> flagb;        ///< per entry: 1 cannot be a base
  frame::Vector<int> indBaz;       ///< candidate entries
  std::vector<int> reserve;
  std::vector<int> ZAG_setBienH, ZAG_setBienK;
  int passMode = 0;
  int NO_SET_BIEN = 0;
  int noBaseCount = 0;  ///< blank runouts given without base
  int Nbaz = kNoBase;

  int& IIK() { return *lists->IIK; }
  int& BBKH(int i) { return pairAt(lists->BBKH, i, "BBKH"); }
  int& BBKK(int i) { return pairAt(lists->BBKK, i, "BBKK"); }
  float& KP(int i) { return pairAt(lists->KP, i, "KP"); }
  int& BBKV(int i) { return pairAt(lists->BBKV, i, "BBKV"); }
  int& KTKR(int i) { return pairAt(lists->KTKR, i, "KTKR"); }
  int& LHH(int i) { return pairAt(lists->LHH, i, "LHH"); }
  int& bkv(int j) { return BKV(j); }
  float& value(int j) { return BienValue(j); }
  int& flag(int j) { return flagb(j); }
  void addBase(int j);
};

/// Writes a work-printout line with the body's prefix when DEBUG_PRN is on.
void workLine(const std::string& line);

/// Phase 6: values of the runouts given without a value.
void runoutValues(FFBienCall& c);
/// Phase 7 (part): the runouts in order from BIENROOT.
void orderPairsFromRoot(FFBienCall& c);

}  // namespace vz::kernel::graphs::detail

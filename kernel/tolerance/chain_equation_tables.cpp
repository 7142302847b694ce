/*
 * Gives the chain equations and the steps that work on them one process-wide store, so values last
 * until they are overwritten or cleared. Position values are entered first; from them come the
 * signs and pair lists, while TMR2 takes the rows as found, and TMR is filled later from the
 * scratch file, its rows negated where TMRSIGN is 1. The three clearing functions cover separate
 * groups of tables and none calls another, so a full reset needs all three.
 */
#include "kernel/tolerance/chain_equation_tables.h"

#include "kernel/tolerance/closing_link_tables.h"
#include "kernel/tolerance/position_tables.h"

namespace vz::kernel::tolerance {

EquationMatrix<kTmrColumns> TMR{"TMR"};
EquationMatrix<kEquationCapacity> TMR2{"TMR2"};
// One entry longer than the equations, because clearWorkTables resets 1..IT + 1, which reaches 401
// when IT is 400.
frame::CheckedList<int, 1, kEquationCapacity + 1> TMRSIGN{"TMRSIGN"};
frame::CheckedList<input::TmrPair, 1, kEquationListCapacity> IKLIST{"IKLIST"};
frame::CheckedList<input::TmrPair, 1, kEquationListCapacity> IZLIST{"IZLIST"};
int IKLISTCount = 0;
int IZLISTCount = 0;
// With IT = 10 and IK = 4, design dimension 3 stands at position 13 and allowance 2 at 16.
frame::CheckedList<float, 1, kPositionCapacity> PositionValue{"PositionValue"};
frame::CheckedList<float, 1, kPositionCapacity> PositionKind{"PositionKind"};
frame::CheckedList<float, 1, kPositionCapacity> PositionRunoutMark{"PositionRunoutMark"};

frame::CheckedList<float, 1, kPositionCapacity> A5{"A5"};
frame::CheckedList<float, 1, kPositionCapacity> A6{"A6"};
frame::CheckedList<float, 1, kPositionCapacity> A7{"A7"};
frame::CheckedList<float, 1, kPositionCapacity> A11{"A11"};
frame::CheckedList<float, 1, kPositionCapacity> A12{"A12"};
frame::CheckedList<float, 1, kEquationCapacity> TexNom{"TexNom"};
frame::CheckedList<float, 1, kEquationCapacity> TexDop{"TexDop"};
frame::CheckedList<float, 1, kEquationCapacity> ZamDop{"ZamDop"};
frame::CheckedList<float, 1, kEquationCapacity> ZamDopGiven{"ZamDopGiven"};
frame::CheckedList<float, 1, kEquationCapacity> ZamBien{"ZamBien"};

frame::CheckedList<float, 1, kEquationCapacity> LAMS{"LAMS"};
frame::CheckedList<float, 1, kEquationCapacity> LAMI{"LAMI"};
frame::CheckedList<float, 1, kEquationCapacity> KPR{"KPR"};
frame::CheckedList<float, 1, kEquationCapacity> KPRJ{"KPRJ"};
frame::CheckedList<int, 1, kEquationCapacity> DOPSTATE{"DOPSTATE"};
frame::CheckedList<int, 1, kEquationCapacity> BIENPEND{"BIENPEND"};
int NGAUSS = 0;
frame::CheckedList<int, 1, kEquationCapacity> CEPREPORTED{"CEPREPORTED"};
frame::CheckedList<std::string, 1, kEquationCapacity> CEPZTEXT{"CEPZTEXT"};
frame::CheckedList<float, 1, kEquationCapacity> ZamBienViol{"ZamBienViol"};

void clearChainEquationTables() {
  // Clearing also raises the matrix version, so results derived from the old coefficients no
  // longer count as valid.
  TMR.clear();
  TMR2.clear();
  TMRSIGN.fill(0);
  IKLIST.fill({0, 0});
  IZLIST.fill({0, 0});
  IKLISTCount = 0;
  IZLISTCount = 0;
  PositionValue.fill(0.0f);
  PositionKind.fill(0.0f);
  PositionRunoutMark.fill(0.0f);
}

void clearPositionTables() {
  // Two loops, since the capacity is part of the list's type and one braced list takes pointers of
  // a single type.
  for (auto* t : {&A5, &A6, &A7, &A11, &A12}) t->fill(0.0f);
  for (auto* t : {&TexNom, &TexDop, &ZamDop, &ZamDopGiven, &ZamBien}) t->fill(0.0f);
}

void clearClosingLinkTables() {
  for (auto* t : {&LAMS, &LAMI, &KPR, &KPRJ, &ZamBienViol}) t->fill(0.0f);
  DOPSTATE.fill(kStateFree);
  BIENPEND.fill(0);
  NGAUSS = 0;
  CEPREPORTED.fill(0);
  CEPZTEXT.fill(std::string());
}

}  // namespace vz::kernel::tolerance

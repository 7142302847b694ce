#pragma once
// The chain equations of one machining direction: every closing link (a
// design dimension or an allowance) is joined by exactly one path in the
// tree of technological dimensions, and its equation is that path as a row
// of coefficients. make_TMR_and_write_TMP finds the paths and writes the rows
// into the scratch file "$TMR.TMP" of the work directory; read_TMR_TMP reads
// them back into TMR, deletes the file and gives every row the sign that
// makes |closing link| = sum of TMR(J, I) x dimension I. In the runout pass
// the runout pairs are taken out of the chains and the runout pair table
// gains the chains of its pairs.

#include <string>

namespace vz::kernel::tolerance {

/// The scratch file's path: the work directory followed by "$TMR.TMP".
std::string tmrScratchPath();

void make_TMR_and_write_TMP();
/// Runout pass: the chains of the runout pairs of the part into IKR.DopUr.
void make_IKR_chains();
void read_TMR_TMP();

}  // namespace vz::kernel::tolerance

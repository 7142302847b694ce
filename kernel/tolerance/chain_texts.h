#pragma once
// Look-ups and texts over the chain equations: the closing link behind an
// equation, the last member of a row, the designations of closing links and
// members, the symbolic and the numeric text of an equation, the text of a
// runout chain, and the split of a tolerance into deviations by the
// allowance-side flag. Texts are code page 866; the long texts are returned
// without their trailing blanks.

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace vz::kernel::tolerance {

inline constexpr std::size_t kEquationTextWidth = 255;
inline constexpr std::size_t kDesignationWidth = 13;

/// Position of the closing link of equation J; `allowance` tells the list it
/// came from. An equation in neither list stops the run (E999).
int GetTMR(int J, bool& allowance);
/// GetTMR for many equations while the two lists stay as they are: each list
/// is indexed once, the first pair of a number winning as in GetTMR's own
/// search from the first pair; an equation in neither list goes through
/// GetTMR itself, for its messages.
class ClosingLinkIndex {
 public:
  ClosingLinkIndex();
  int get(int J, bool& allowance) const;

 private:
  struct Entry {
    int value = 0;
    signed char list = -1;  ///< -1 in neither list, 0 the design list, 1 the allowance list
  };
  void add(int number, int value, signed char list);
  std::vector<Entry> m_byNumber;                  ///< numbers 0 .. up to the equations' capacity
  std::unordered_map<int, Entry> m_otherNumbers;  ///< any other number
};
/// " Z(" surface "/" operation ")" with both numbers in 4 columns.
std::string MakeZText(int operation, int surface);
/// Highest I in IT..1 with TMR(J, I) not 0 (TMR2 for the second); 0 when none.
int LastTMRMember(int J);
int LastTMRMember2(int J);
/// flag 0: (T/2, -T/2); flag 1: (T, 0); any other flag: (0, -T).
void SplitTolByFlagNL(int flag, float T, float& upper, float& lower);
/// Type (MZLS) of the first design dimension ending at the surface; the
/// entry after the last dimension when none does.
int GetKType(int surface);
/// Number of the closing link of equation J within its group.
int GetTMRLocalIndex(int J);
/// Allowance equation: its first surface and the operation and number of its
/// last member; operation -2 and surface -1 otherwise.
void GetTechDimOfTMR(int J, int& operation, int& surface, int& member);
/// 13-character designation of the closing link of equation J.
std::string GetCepMemberName(int J);
/// "<closing link>=+L1  -L3 ..." (runout pass: all signs "+").
std::string GetCepEquationText(int J);
/// " <closing tolerance> = <member tolerance> +<member tolerance> ...".
std::string MakeCepEquationNumText(int J);
/// The members of a runout chain, "+b5  +b7 ..." in 255 characters; blank
/// when there is no such chain, a first character 0 for an empty one.
std::string GetBienCepText(int key, int second);
/// The 4-character designation of technological dimension I.
std::string techDimName(int I);

}  // namespace vz::kernel::tolerance

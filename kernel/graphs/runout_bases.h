#pragma once
// The choice of bases from runouts for one body (the part, table 1, or the
// blank, table 2). The drawing's runout table gives some runouts with their
// base and value; the choice settles the rest: it picks the candidate bases,
// the base of the body and the root of the runout tree, gives every surface
// without a runout one measured from the base, fills in the values of the
// runouts given without one and, for the part, orders the runouts outward
// from the root. The completed runouts of the part are the design dimensions
// of the runout pass.
//
// The runout entries (surface, reference surface, nominal, class, direction,
// row) are the runout-pass tables of the drawing reader; the runouts
// themselves are the caller's lists, passed here as views whose element 0 is
// runout 1 and whose size is the room for the runouts the choice adds.

#include "kernel/frame/int_indexed.h"

#include <span>
#include <vector>

namespace vz::kernel::graphs {

inline constexpr int kTablePart = 1;
inline constexpr int kTableBlank = 2;

/// The caller's runout lists.
struct RunoutPairLists {
  int* IIK = nullptr;      ///< number of runouts; grows by the runouts added
  std::span<int> BBKH;     ///< base surface; 0 or less: none given (-1 also: no value step)
  std::span<int> BBKK;     ///< measured surface
  std::span<float> KP;     ///< value in mm; 0 or less: none given
  std::span<int> BBKV;     ///< grade per entry (part) or per runout (blank)
  std::span<int> KTKR;     ///< table row of the runout (message row)
  std::span<int> LHH;      ///< reference surface per entry (part) or start surface per runout (blank)
  frame::Span<int> kinds;  ///< part: the deviation kind of each runout (may be empty)
  frame::Span<int> nums;   ///< part: the number each runout had before the order (may be empty)
};

/// Settles the bases of one body; the result is BienAllSet (1 when every
/// entry but one already had its runout given).
int FFBien(int tab, RunoutPairLists& lists);

/// Entry numbers of the candidate bases ordered for the part (by grade) and
/// for the blank (by runout value); both return the chosen entry number, or
/// kNoBase for an empty list. BKV and BienValue are indexed by entry number
/// (element 0 = entry 1).
int BazSrt_DET_ABS_BIEN_VALUES(const std::vector<int>& indBaz, std::span<const int> BKV);
int BazSrt_ZAG_ABS_BIEN_VALUES(const std::vector<int>& indBaz, std::span<const int> BKV,
                               std::span<const float> BienValue);

/// The base of a blank runout measured at `surf`: `cand`, else the first
/// candidate surface, else `kor`, whichever differs from `surf`; 0 when none.
int Get_Good_ZAG_Base(int surf, int cand, int kor, const std::vector<int>& indBaz);

/// Radii of the surfaces of revolution from their axes.
void ffNomRad();
/// Half the largest linear nominal for every face.
void ffNomLin();
/// The run's direction list from the directions of the runout entries, the
/// most frequent first.
void ffDirOrder();

}  // namespace vz::kernel::graphs

#pragma once
// The project's contour sequences (options CONTOUR_SEQ0..4: surface numbers
// in contour order, optionally "@" copies and start angle of a pattern) as
// surface sets, and the ordered sequences of every block of a contour file
// with the sign of their first surface (negative: the contour's first and
// last lines cross, so it can be closed). The state itself lives in
// workbench/model/contour_seq_state.h, where the contour passes read it.

#include "workbench/model/model_state.h"
#include "workbench/model/part_records.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vz::cad {

using model::TIntArr;

// Routine names beginning with "_" and a capital letter elsewhere; C++
// reserves them, so they drop the underscore and live in detail::.
namespace detail {
/// Parses a sequence text into set ia (0..4) of CONTOUR_SEQ_Surfs; the text
/// when it defines a sequence, else empty.
std::string Add_ALL_Contours_and_Surfs(const std::string& text, int ia);
/// Rebuilds CONTOUR_SEQs from a contour file and appends the operation id
/// of every block to operIDs. A file that cannot be read is reported and
/// leaves the sequences of the blocks read before it.
void Generate_ALL_OPRES_CONTOUR_SEQs(TIntArr& operIDs, const std::string& contourFile);
}  // namespace detail

/// The five parse results of the options CONTOUR_SEQ0..4.
std::vector<std::string> Read_CONTOUR_SEQs_From_Options();
/// Rebuilds the sets and CONTOUR_SEQ_Texts from the options; returns the texts.
std::vector<std::string> Remake_CONTOUR_SEQs_List();
bool Any_CONTOUR_SEQ_Defined();
void Clear_CONTOUR_SEQ_Surfs();

bool Is_Axis_Surf_Type(std::int32_t t);
bool Is_Bottom_Surf_Type(std::int32_t t);
bool Is_SubContour_Base_Surf_Type(std::int32_t t);
/// Contour 1 begins with type 1 or 4, any other contour with 4 or 6.
bool Is_Contour_Base_Surf_Type(std::int32_t t, std::int32_t contour);
/// |y1 - y2| < |x1 - x2|.
bool Is_Segment_Mostly_Horizontal(float x1, float y1, float x2, float y2);
/// 1 when the lines through the two segments are parallel, else -1.
int Lines_Parallel_Sign(const model::TCTRline& a, const model::TCTRline& b);

/// Makes the contour passes of the model call Generate_ALL_OPRES_CONTOUR_SEQs
/// (the start-up of the workbench calls it once).
void Install_Contour_Seq_Routines();

}  // namespace vz::cad

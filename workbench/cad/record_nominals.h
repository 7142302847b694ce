#pragma once
// The nominal of a dimension record as a table cell holds it: with the
// letter of its kind in front (a record of a diameter carries "30.000" or,
// from the board, the nominal as typed, "30h7" or "D30h7").

#include <string>

namespace vz::cad {

/// A nominal with the kind letter `letter` ("D", "R" ...) in front, unless it
/// begins with a kind letter already: "30h7" gives "D30h7", "D30h7" stays
/// (a second letter would make a nominal no reader takes).
std::string Nominal_With_Kind_Letter(const std::string& nom, const std::string& letter);

}  // namespace vz::cad

#pragma once
// The nominal of a dimension record as a table cell holds it: with the
// letter of its kind in front (a record of a diameter carries "30.000" or,
// from the board, the nominal as typed, "30h7" or "D30h7").

#include <cstdint>
#include <string>

namespace vz::cad {

/// A nominal with the kind letter `letter` ("D", "R" ...) in front, unless it
/// begins with a kind letter already: "30h7" gives "D30h7", "D30h7" stays
/// (a second letter would make a nominal no reader takes).
std::string Nominal_With_Kind_Letter(const std::string& nom, const std::string& letter);

/// A record of a layer's thickness: type 200 or more.
bool Is_Layer_Record_Type(std::int32_t dtype);

/// The end surface of an exchanged record as the tables hold it: a record of
/// a layer (type 200 or more) names the surface it lies on, and the layer is
/// that surface + the type (3 of type 200 is 203); any other keeps its own.
std::int32_t KR_Of_Exchanged_Record(std::int32_t kr, std::int32_t dtype);

}  // namespace vz::cad

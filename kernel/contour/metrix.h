#pragma once
// Placement values (METRIX) of technological dimensions: the distance of a
// dimension line from the part. A technological dimension without one takes
// the placement of the drawing dimension between the same surfaces, else that
// of an earlier technological dimension between them, else one derived from
// the drawing dimensions that touch its surfaces, shifted by one dimension
// step by how the two nest and tested against the placed technological
// dimensions of the same operation.

#include "kernel/contour/part_tables.h"

#include <cstdint>
#include <string_view>

namespace vz::kernel::contour {

inline constexpr int kTtrMetrixCapacity = 400;  ///< technological dimensions of one direction
inline constexpr int kMetrixCandidateCapacity = 100;
inline constexpr int kTtrRowCapacity = 4000;  ///< rows of the technological table

// The technological dimensions seen in the current direction, one per call of
// SetTechDimMETRIX; the result printer empties the list (ttrMEXTRIXSize = 0)
// before the first item of each direction.
extern frame::CheckedList<std::int16_t, 1, kTtrMetrixCapacity> ttrMEXTRIX_NOP;  ///< operation
extern frame::CheckedList<std::int16_t, 1, kTtrMetrixCapacity> ttrMEXTRIX_TH;   ///< start surface
extern frame::CheckedList<std::int16_t, 1, kTtrMetrixCapacity> ttrMEXTRIX_TK;   ///< end surface
extern frame::CheckedList<float, 1, kTtrMetrixCapacity> ttrMEXTRIX_metrix;      ///< placement, kNotSetReal when none
extern int ttrMEXTRIXSize;

// Drawing-dimension candidates of one call.
extern frame::CheckedList<std::int16_t, 1, kMetrixCandidateCapacity> arrKdimSurfID;
extern frame::CheckedList<std::int16_t, 1, kMetrixCandidateCapacity> arrKdimSurfID_Other;
extern frame::CheckedList<float, 1, kMetrixCandidateCapacity> arrKdimSurfID_METRIX;
extern frame::CheckedList<float, 1, kMetrixCandidateCapacity> arrKdimSurfID_NOM;

// Runout base and value per technological-table row, filled by the runout
// calculation of the tolerance printout (base kNotSet, value kNotSetReal
// when none).
extern frame::CheckedList<std::int16_t, 1, kTtrRowCapacity> rowRunoutBase;
extern frame::CheckedList<float, 1, kTtrRowCapacity> rowRunoutValue;

/// Resets the lists above (start-up and every test fixture).
void clearMetrixTables();

/// Records (oper, TH, TK, METRIX) and, when METRIX is none on entry, sets it
/// when a placement is found. A list beyond its capacity is stopped with a
/// message and METRIX is left as it came.
void SetTechDimMETRIX(std::int16_t oper, std::int16_t TH, std::int16_t TK, float& METRIX);

/// First record of the current direction's drawing dimensions joining s1 and
/// s2 in either order; 0 when none.
std::int16_t FindDETdimByPair(std::int16_t s1, std::int16_t s2);
/// First earlier entry (1..ttrMEXTRIXSize - 1) joining s1 and s2; 0 when none.
std::int16_t FindTTRmetrixByPair(std::int16_t s1, std::int16_t s2);
/// Appends the drawing dimensions touching s to the candidates; the new n
/// when it added one, else 0.
std::int16_t CollectDETdimsAtSurf(std::int16_t s, std::int16_t& n);

/// kNotSetReal for a blank text, a text that does not read as a number and
/// one that reads as 0; otherwise the value.
float GetMETRIXFromText(std::string_view text);

/// The runout base of a technological-table row (kNotSet when none) and its
/// value (0.0 without a base).
void GetDimMETRIX(std::int16_t row, std::int16_t& base, float& value);

}  // namespace vz::kernel::contour

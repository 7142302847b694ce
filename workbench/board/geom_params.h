#pragma once
// The tagged values with which the board changes one drawing property of an
// entity after it exists (its identifier text, a width, a colour, a hint or
// its metric value). Each entity class applies the kinds it knows and
// ignores the others.

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace vz::board {

enum TParamKind : std::int32_t {
  pk_ID = 0,
  pk_iWide = 1,
  pk_fWide = 2,
  pk_LineColor = 3,
  pk_TextColor = 4,
  pk_TextFon = 5,
  pk_Hint = 6,
  pk_Metrix = 7
};

/// The type codes of the value as it was put in.
inline constexpr std::int32_t varString = 256;
inline constexpr std::int32_t varInteger = 3;
inline constexpr std::int32_t varSingle = 4;

struct TGeomParams {
  TParamKind Kind = pk_ID;
  std::variant<std::string, std::int32_t, float> Value;
  std::int32_t ValueType = varString;  ///< 256 text, 3 integer, 4 real

  /// The value as a real (a text that is no number gives 0).
  float asSingle() const;
  /// The value as an integer (a real rounded, halves to even).
  std::int32_t asInteger() const;
  std::string asString() const;
};
using TGeomParamsList = std::vector<TGeomParams>;

TGeomParams GeomParam_Str(TParamKind kind, const std::string& s);
TGeomParams GeomParam_Int(TParamKind kind, std::int32_t i);
TGeomParams GeomParam_Single(TParamKind kind, float x);

}  // namespace vz::board

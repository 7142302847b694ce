/*
 * Builds the tagged values and converts them on reading. The conversions go by the alternative the
 * variant holds, not by ValueType, and asInteger falls back on asSingle for reals and texts.
 */
#include "workbench/board/geom_params.h"

#include "workbench/board/geom.h"

#include <cstdio>
#include <cstdlib>

namespace vz::board {

float TGeomParams::asSingle() const {
  if (const auto* i = std::get_if<std::int32_t>(&Value)) return static_cast<float>(*i);
  if (const auto* f = std::get_if<float>(&Value)) return *f;
  const std::string& s = std::get<std::string>(Value);
  char* end = nullptr;
  // strtof stops at the first character that does not fit, so "2.5mm" gives 2.5; end stays at the
  // start only when no number was found.
  const float v = std::strtof(s.c_str(), &end);
  return end != s.c_str() ? v : 0.0f;
}

std::int32_t TGeomParams::asInteger() const {
  if (const auto* i = std::get_if<std::int32_t>(&Value)) return *i;
  // A text "2.5" goes through the real and gives 2, "3.5" gives 4.
  return RoundHalfEven(asSingle());
}

std::string TGeomParams::asString() const {
  if (const auto* s = std::get_if<std::string>(&Value)) return *s;
  if (const auto* i = std::get_if<std::int32_t>(&Value)) return std::to_string(*i);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", static_cast<double>(std::get<float>(Value)));
  return buf;
}

TGeomParams GeomParam_Str(TParamKind kind, const std::string& s) { return {kind, s, varString}; }
TGeomParams GeomParam_Int(TParamKind kind, std::int32_t i) { return {kind, i, varInteger}; }
TGeomParams GeomParam_Single(TParamKind kind, float x) { return {kind, x, varSingle}; }

}  // namespace vz::board

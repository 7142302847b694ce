#pragma once
// The pairs of the board's record lines. A record keeps each key and value
// in at most 50 characters; a value that does not fit is cut, and the cut is
// logged so that a lost tail can be traced to the entity that carried it.

#include "workbench/model/dim_records.h"

#include <string>
#include <string_view>

namespace vz::board {

/// The pair with the value cut to the record's width; a cut is logged.
model::TFLDS MakeLoggedFLDS(std::string_view key, std::string_view value);
model::TFLDS MakeLoggedFLDS(std::string_view key, std::int32_t value);
/// The text cut to `width` characters; a cut is logged with the key it belongs to.
std::string CutLogged(std::string_view key, std::string_view value, std::size_t width);

/// The value of a key with its quotes removed (empty when the key is absent).
std::string FieldText(std::string_view line, std::string_view key);
/// The value as an integer, or the default when absent or not a number.
std::int32_t FieldInt(std::string_view line, std::string_view key, std::int32_t def);
/// The value as a real with the decimal point ".", or the default.
float FieldReal(std::string_view line, std::string_view key, float def);

}  // namespace vz::board

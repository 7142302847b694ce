/*
 * Builds and reads single key and value pairs of record lines on top of the model's text
 * functions. Writing passes text through CutLogged first; reading strips quotes and falls back to
 * the caller's default when a number does not parse.
 */
#include "workbench/board/record_pairs.h"

#include "workbench/model/number_text.h"
#include "workbench/os/log.h"

namespace vz::board {

std::string CutLogged(std::string_view key, std::string_view value, std::size_t width) {
  std::string cut = model::cutToChars(value, width);
  // The width counts characters while these sizes count bytes; comparing them only tells whether a
  // tail was dropped.
  if (cut.size() != value.size())
    os::logWarning(" значение поля \"" + std::string(key) + "\" обрезано до " + std::to_string(width) +
                   " символов: " + std::string(value));
  return cut;
}

model::TFLDS MakeLoggedFLDS(std::string_view key, std::string_view value) {
  return model::Make_FLDS(key, CutLogged(key, value, model::FLDS_MaxChars));
}

model::TFLDS MakeLoggedFLDS(std::string_view key, std::int32_t value) { return model::Make_FLDS(key, value); }

std::string FieldText(std::string_view line, std::string_view key) {
  return model::ClearStartEndQuotes(model::fld(line, key));
}

std::int32_t FieldInt(std::string_view line, std::string_view key, std::int32_t def) {
  return model::parseInt32(FieldText(line, key)).value_or(def);
}

float FieldReal(std::string_view line, std::string_view key, float def) {
  const auto v = model::parseReal(FieldText(line, key));
  return v ? static_cast<float>(*v) : def;
}

}  // namespace vz::board

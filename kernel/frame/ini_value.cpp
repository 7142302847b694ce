/*
 * Reads an option's text as a real, adding a decimal point where none was given.
 */
#include "kernel/frame/ini_value.h"

#include "kernel/frame/edit_format.h"
#include "kernel/frame/text_lib.h"

#include <string>

namespace vz::kernel::frame {

std::optional<float> readIniReal(std::string_view value) {
  std::string v(value.substr(0, 20));
  if (trimRight(v) == "*") return std::nullopt;
  if (v.find('.') == std::string::npos) {
    v = std::string(trimRight(v)) + ".0";
    // Twenty digits plus ".0" make 22 characters, cut back to 20.
    if (v.size() > 20) v.resize(20);
  }
  float read = 0.0f;
  if (readFormatted("(F19.4)", v, {&read}) != kReadOk) return std::nullopt;
  return read;
}

}  // namespace vz::kernel::frame

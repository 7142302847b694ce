#pragma once
// The kernel's message routine. Every warning and error goes through ERROUT:
// a four-character code, up to nine typed parameters (integer, real or text,
// each tagged with its group 1..9) and the row and column of the input-table
// cell the message is about (0, 0 for none).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vz::kernel::frame {

struct ErrParam {
  char kind = ' ';   ///< 'I' integer, 'R' real, 'C' text
  int group = 0;     ///< 1..9: the parameter group the argument belongs to
  std::int32_t i = 0;
  float r = 0.0f;
  std::string c;
};

inline ErrParam ErrI(int group, std::int32_t v) { return {'I', group, v, 0.0f, {}}; }
inline ErrParam ErrR(int group, float v) { return {'R', group, 0, v, {}}; }
inline ErrParam ErrC(int group, std::string_view v) { return {'C', group, 0, 0.0f, std::string(v)}; }

/// Writes the message; stops the run through HALT when it is a stopping error.
void ERROUT(std::string_view code, const std::vector<ErrParam>& params = {}, int row = 0, int col = 0);

}  // namespace vz::kernel::frame

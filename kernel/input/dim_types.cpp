/*
 * Converts between type letters, type codes and kind factors, builds printed designations from
 * them, and finds chain-table numbers in two lists. MakeDimName starts from the letter
 * DimLetterByKind gives and may override it; GetTMR works apart from these and reports a number it
 * cannot find as an internal error.
 */
#include "kernel/input/dim_types.h"

#include "kernel/frame/array_utils.h"
#include "kernel/frame/edit_format.h"
#include "kernel/frame/errout.h"
#include "kernel/frame/format_catalogue.h"
#include "kernel/frame/free_format.h"
#include "kernel/frame/int_indexed.h"
#include "kernel/frame/options.h"
#include "kernel/frame/text_lib.h"
#include "kernel/input/dbf_table.h"

#include <cstdlib>
#include <vector>

namespace vz::kernel::input {

int DimTypeByLetter(char letter) {
  switch (letter) {
    case ' ':
    case 'L':
      return kDimTypeLinear;
    case 'D':
      return kDimTypeDiameter;
    case 'R':
      return kDimTypeRadius;
    case '=':
    case 'T':
      return kDimTypeSymmetric;
    case 'K':
      return kDimTypeK;
    case 'Z':
      return kDimTypeZ;
    case 'b':
      return kDimTypeRunout;
    case 'C':
      return kDimTypeTreatmentLayer;
    case 'P':
      return kDimTypeCoatingLayer;
    default:
      return kDimTypeNone;
  }
}

// The flag matters only for factor -2 and for factors matching no case; D and R ignore it.
char DimLetterByKind(float kindFactor, int flag) {
  if (frame::EQreal(kindFactor, 2.0f)) return 'D';
  if (frame::EQreal(kindFactor, -1.0f)) return 'R';
  if (frame::EQreal(kindFactor, -2.0f)) return flag != 0 ? '=' : 'T';
  return flag == 0 ? 'L' : ' ';
}

std::string MakeDimName(int number, float kindFactor, int startSurface, int endSurface) {
  std::string digits = std::to_string(number);
  // A minus sign counts as a character, so -100 is starred as well as 1000.
  if (digits.size() > 3) digits = "***";
  char letter = DimLetterByKind(kindFactor, 0);
  // Layers cannot be told by the kind factor, so the surface numbers decide: 30 and 230 differ by
  // 200 and give "C".
  const int apart = std::abs(endSurface - startSurface);
  if (apart == 200) letter = 'C';
  else if (apart == 400) letter = 'P';
  // Tested last, so in this mode "b" replaces every other letter.
  if (frame::Opt.PRINBIEN == 1) letter = 'b';
  return letter + frame::fitWidth(digits, 3);
}

namespace {

// The first 19 pairs, numbers and values alternating, in "(1x,19I4)" lines.
std::vector<std::string> pairLines(frame::Span<const TmrPair> pairs) {
  // A full list gives 38 values, which fill two lines of 19; the first line then ends with the
  // number of the tenth pair and its value opens the second.
  frame::FmtValues values;
  for (std::size_t i = 0; i < pairs.size() && i < 19; ++i) {
    values.push_back(frame::FmtValue::I(pairs[i].number));
    values.push_back(frame::FmtValue::I(pairs[i].value));
  }
  return frame::writeFormatted("(1x,19I4)", values).lines;
}

}  // namespace

// The first match wins, and a number present in both lists is answered from the drawing
// dimensions.
int GetTMR(int number, frame::Span<const TmrPair> drawingDims, frame::Span<const TmrPair> allowances,
           bool& secondList) {
  for (const TmrPair& p : drawingDims) {
    if (p.number == number) {
      secondList = false;
      return p.value;
    }
  }
  for (const TmrPair& p : allowances) {
    if (p.number == number) {
      secondList = true;
      return p.value;
    }
  }
  // The lists are written before ERROUT is called, so that the debug output shows what was
  // searched.
  if (frame::DebugSwitch && ReferenceDebugLine) {
    frame::FreeLine head;
    head.text(" **iTMR, IK IZ ")
        .int2(number)
        .int2(static_cast<int>(drawingDims.size()))
        .int2(static_cast<int>(allowances.size()));
    ReferenceDebugLine(head.line());
    for (const auto& list : {drawingDims, allowances})
      for (const std::string& line : pairLines(list)) ReferenceDebugLine(line);
  }
  frame::printS(frame::utf8To866(" DIMTYPE_M: Внутренняя ошибка GetTMR!"));
  frame::ERROUT("E999");
  return 0;
}

}  // namespace vz::kernel::input

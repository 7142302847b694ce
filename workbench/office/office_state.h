#pragma once
// The process-wide state of the office-file codecs in one object (see
// os/state_slot.h): the ODT converter's message channel and its settings.

#include "workbench/os/state_slot.h"

#include <cstdint>
#include <string>

namespace vz::office {

struct OfficeState {
  /// Warnings and errors of the current conversion, each after a line break.
  std::string ODT_Messages;
  /// Smallest width of a picture column, in the page unit.
  double ODT_MinImageSize = 0;
  /// Font of the report paragraphs and its size in points.
  std::string ODT_FontName = "Courier New";
  std::int32_t ODT_FontSize = 6;
  /// The first file of the current conversion that could not be written,
  /// with the reason ("файл … не записан: нет места на диске"); empty when none.
  std::string ODT_WriteFailure;
  /// The sentence for the document template the program ships, found
  /// damaged by the current conversion; empty when it read whole.
  std::string ODT_TemplateFault;

  bool operator==(const OfficeState&) const = default;
};

OfficeState& officeState();
/// Back to a freshly constructed object.
void resetOfficeState();
/// The program hands its own object; nullptr goes back to the library's own.
void installOfficeState(OfficeState* s);

}  // namespace vz::office

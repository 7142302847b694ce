/*
 * Raises a stop as code ESYS through raiseMessage, so a sink that returns true handles it too and
 * raiseContourStop then returns to its caller.
 */
#include "kernel/contour/contour_messages.h"

#include <string>

namespace vz::kernel::contour {

MessageSink contourMessageSink;

void raiseContourStop(std::string_view what, long checkValue) {
  raiseMessage("ESYS",
               frame::internalErrorParams("Contour, " + std::string(what), static_cast<std::int32_t>(checkValue)));
}

void raiseMessage(std::string_view code, const std::vector<frame::ErrParam>& params) {
  if (contourMessageSink && contourMessageSink(code, params)) return;
  frame::ERROUT(code, params);
}

}  // namespace vz::kernel::contour

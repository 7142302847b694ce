#include "kernel/contour/contour_messages.h"

namespace vz::kernel::contour {

MessageSink contourMessageSink;

void raiseMessage(std::string_view code, const std::vector<frame::ErrParam>& params) {
  if (contourMessageSink && contourMessageSink(code, params)) return;
  frame::ERROUT(code, params);
}

}  // namespace vz::kernel::contour

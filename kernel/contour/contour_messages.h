#pragma once
// Every message of the contour subsystem passes here on its way to ERROUT.
// A test (or a caller that collects messages instead of reporting them) can
// install a sink: when it returns true the message counts as handled and
// ERROUT is not called, so the routine goes on as it does when the stop
// policy turns a stopping message into a warning.

#include "kernel/frame/errout.h"

#include <functional>
#include <string_view>
#include <vector>

namespace vz::kernel::contour {

using MessageSink = std::function<bool(std::string_view code, const std::vector<frame::ErrParam>& params)>;
extern MessageSink contourMessageSink;

void raiseMessage(std::string_view code, const std::vector<frame::ErrParam>& params = {});

/// A stop of the contour module that keeps a list within its capacity: the
/// internal-error message with the module and what overflowed as its text and
/// the capacity (or the offending value) as its check number.
void raiseContourStop(std::string_view what, long checkValue);

}  // namespace vz::kernel::contour

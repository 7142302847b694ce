#pragma once
// The system's reason for a failed file or process call, in the program's
// language: a user reads "нет места на диске", not "No space left on device".

#include <string>

namespace vz::os {

/// The reason an errno value stands for, in Russian for the values a user
/// meets with files and folders; any other value as the system words it,
/// with its number.
std::string systemErrorText(int err);

}  // namespace vz::os

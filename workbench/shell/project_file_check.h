#pragma once
// Whether a name given for a project can be read as one, checked before a
// batch step makes a work folder, takes a lock or opens anything: a name
// that is missing, a folder, a named pipe, a device or a socket is refused
// with its reason, and nothing is left behind. The check itself never
// blocks: it looks at the name with stat(2) and opens only a regular file,
// without waiting.

#include <string>

namespace vz::shell {

/// Empty when `path` names a regular file this process can read; otherwise
/// the Russian reason, ending with the name ("это папка, а не файл проекта:
/// /p/x.VORz", "файл не найден: /p/x.VORz").
std::string projectFileRefusal(const std::string& path);

}  // namespace vz::shell

#pragma once
// The kernel's description of its own build: the framed box that "/INFO" on
// the command line, or the option VERSION, writes into the message file of
// the run (code page 866, through printS_MSG).

#include <string>
#include <vector>

namespace vz::kernel::frame {

/// The kernel's built-in system version text (at most 80 bytes when in 866).
inline constexpr const char* kKernelSystemVersion = "VORTENA-Z-u ver.13.9 - февраль 2026 (16-02-2026)";
/// The version line of the product line and the module lines, the same texts
/// as the version banner of the report.
inline constexpr const char* kProductLineVersion = "Новарил ТМ 2003-2026 ядро 5.13.9 селта";
inline constexpr const char* kModuleVersionContour = "Контур  2.1.a Ларвиста";
inline constexpr const char* kModuleVersionDimensions = "Размеры 2.3.k Тревокс";
inline constexpr const char* kModuleVersionStages = "Этапы   1.7.e Ольмерон";

/// The lines of the box, in code page 866, each trimmed.
std::vector<std::string> buildInfoLines();
/// Writes buildInfoLines through printS_MSG.
void print_build_info();

/// The compiler and the build tool as the build saw them.
std::string compilerVersionText();
std::string buildToolVersionText();

}  // namespace vz::kernel::frame

#pragma once
// The version banner at the head of the report: the product and platform,
// the product line with the kernel version, and the version of each
// computation module the command uses. Each line is written with its
// catalogue format, the line's text as the only item.

#include <string>
#include <vector>

namespace vz::kernel::frame {

/// The product name, its years and the platform (banner line 1).
inline constexpr const char* kProductBannerText = "VORTENA-Z 2003-2026 (linux)";

/// One banner line: the catalogue key of its format and its text (UTF-8);
/// group 0 marks the closing line that holds a single blank.
struct BannerLine {
  int group = 0;
  int number = 0;
  std::string text;
};

/// The banner lines for a command and the options CONTOUR_MAKE and DIM_MAKE.
std::vector<BannerLine> versionBannerLines(int command, int contourMake, int dimMake);

/// Writes the banner of the current command (NOVARIL-TM_cmd) to the report.
void PrintVersionBanner();

}  // namespace vz::kernel::frame

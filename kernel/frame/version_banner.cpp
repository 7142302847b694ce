/*
 * Picks the banner lines for a command and its module options, then writes them to the log.
 * versionBannerLines only builds the list from its arguments; PrintVersionBanner feeds it the
 * current CommandCode and Opt and formats the result.
 */
#include "kernel/frame/version_banner.h"

#include "kernel/frame/build_info.h"
#include "kernel/frame/edit_format.h"
#include "kernel/frame/format_catalogue.h"
#include "kernel/frame/options.h"
#include "kernel/frame/text_lib.h"

namespace vz::kernel::frame {

std::vector<BannerLine> versionBannerLines(int command, int contourMake, int dimMake) {
  std::vector<BannerLine> lines;
  lines.push_back({1, 8, kProductBannerText});
  if (command == 0) return lines;
  lines.push_back({5, 3001, kProductLineVersion});
  bool module = false;
  // A negative contourMake adds no line, whereas any non-zero dimMake does.
  if (contourMake > 0) {
    lines.push_back({5, 3002, kModuleVersionContour});
    module = true;
  }
  if (dimMake != 0) {
    lines.push_back({5, 3003, kModuleVersionDimensions});
    module = true;
  }
  if (command == 3 || command == 4) {
    lines.push_back({5, 3004, kModuleVersionStages});
    module = true;
  }
  if (module) lines.push_back({0, 0, " "});
  return lines;
}

void PrintVersionBanner() {
  for (const BannerLine& l : versionBannerLines(CommandCode, Opt.CONTOUR_MAKE, Opt.DIM_MAKE)) {
    // The closing line has no catalogue format and is written directly.
    if (l.group == 0) {
      writeLogLine(" ");
      continue;
    }
    // Converting before formatting makes each character one byte wide for the format.
    for (const std::string& record : FOUT_Records(l.group, l.number, {FmtValue::A(utf8To866(l.text))}))
      writeLogLine(trimRight(record));
  }
}

}  // namespace vz::kernel::frame

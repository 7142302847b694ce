#pragma once
// The ODT result document: the calculation report saved as RTF and the
// operation sketches (PNG files) packed into an OpenDocument text over a
// template whose page decides the layout. Runs without user interaction:
// every problem is a message in ODT_Messages and a code added to the result.

#include <cstdint>
#include <string>
#include <vector>

namespace vz::office {

/// The plain files that go into every package unchanged.
inline constexpr const char* ODT_MIMETYPE_FILE = "mimetype";
inline constexpr const char* ODT_SETTINGS_FILE = "settings.xml";
inline constexpr const char* ODT_META_FILE = "meta.xml";
/// The template of the program folder when the one asked for is missing.
inline constexpr const char* ODT_DEFAULT_TEMPLATE = "default.odt";

/// 0 clean; 1..99999 written with notes; 100000 and above not written. The
/// pictures whose files are missing are removed from `pictures`.
std::int32_t Convert_RTF_and_PNGs_To_ODT(const std::string& rtfFile, std::vector<std::string>& pictures,
                                         std::string templateFile, std::string xmlTemplateDir, std::int32_t rowsOnPage,
                                         std::int32_t columns, double aspect, std::string tempDir,
                                         std::string outputFile);

/// Extracts the named entries of the template into the folder; false only
/// when the template is missing.
bool UnZip_ODT_Template_Files(const std::string& templateFile, const std::vector<std::string>& entries,
                              std::string destDir);
/// Packs the disk files under the archive names, in list order; "mimetype"
/// is stored uncompressed. False when a file is missing or the package cannot
/// be written (an old output file then stays as it was).
bool Zip_ODT_Report_File(const std::string& outputFile, const std::vector<std::string>& files,
                         const std::vector<std::string>& archiveNames);
/// Every "\" replaced by "/".
std::string UnixDirSeparator(std::string APath);

}  // namespace vz::office

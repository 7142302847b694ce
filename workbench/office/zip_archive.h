#pragma once
// ZIP packages of the office documents (DOCX, ODT) through libzip: a package
// written from named entries in the given order, and entries read back.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vz::office {

struct ZipEntry {
  std::string name;  ///< path inside the archive, "/" separated
  std::string data;
  bool stored = false;  ///< kept uncompressed (the "mimetype" entry of ODT)
};

/// Writes the archive through a temporary file beside it; false with a
/// Russian `error` when it cannot be written (the old file then stays).
bool writeZipArchive(const std::string& file, const std::vector<ZipEntry>& entries, std::string* error = nullptr);

/// The entry of that name; nothing with a Russian `error` when the file is
/// no archive, lacks the entry or the entry is larger than `maxSize`.
std::optional<std::string> readZipEntry(const std::string& file, std::string_view name, std::string* error = nullptr,
                                        std::size_t maxSize = std::size_t{256} << 20);

/// The names of the archive's entries in archive order; empty when unreadable.
std::vector<std::string> zipEntryNames(const std::string& file);

}  // namespace vz::office

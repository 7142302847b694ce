#pragma once
// The compound-file container of the older office formats: a little FAT file
// system of 512-byte sectors inside one file. The writer puts named streams
// into the root storage; the reader gives back one stream by name.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vz::office {

struct CompoundStream {
  std::string name;  ///< ASCII, at most 31 characters
  std::string data;
};

/// The bytes of a compound file holding the streams. Streams shorter than
/// the small-stream limit (4096 bytes) are padded with zero bytes up to it,
/// so every stream lives in ordinary sectors.
std::string writeCompoundFile(const std::vector<CompoundStream>& streams);

/// The stream of that name (letter case ignored) in the root storage of the
/// file's bytes; nothing, with a Russian `error`, when the bytes are not a
/// compound file, are damaged or hold no such stream.
std::optional<std::string> readCompoundStream(std::string_view file, std::string_view name,
                                              std::string* error = nullptr);

}  // namespace vz::office

#pragma once
// Small file helpers of the result documents.

#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

namespace vz::office {

/// The whole file as bytes; false when it cannot be read.
inline bool readWholeFile(const std::string& file, std::string& data) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  data = ss.str();
  return !in.bad();
}

/// Writes a part of a document package being made: the whole text or, on
/// failure, no file at all (a part cut short must never be packed), with
/// "файл … не записан: <reason>" in `error`.
bool writeOdtPartFile(const std::string& file, std::string_view text, std::string* error);
/// Keeps the first write failure of the conversion (ODT_WriteFailure).
void noteOdtWriteFailure(const std::string& text);

/// The file name with its extension replaced (appended when it has none).
inline std::string withFileExtension(const std::string& file, std::string_view ext) {
  const std::size_t slash = file.rfind('/');
  const std::size_t dot = file.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return file + std::string(ext);
  return file.substr(0, dot) + std::string(ext);
}

}  // namespace vz::office

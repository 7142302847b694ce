#pragma once
// The workbench's own working files (kernel input and output, contour and
// dimension files, settings, notes) are opened through these routines: on
// failure the user gets one box titled "Критическая ошибка" naming the file,
// and the caller gets false and decides whether to carry on.

#include <fstream>
#include <string>
#include <string_view>

namespace vz::model {

inline constexpr std::string_view SERVICE_FILE_CAPTION = "Критическая ошибка";

bool Reset_ServiceFile(std::ifstream& file, const std::string& fileName, std::string_view message = "");
bool Rewrite_ServiceFile(std::ofstream& file, const std::string& fileName, std::string_view message = "");
bool Append_ServiceFile(std::ofstream& file, const std::string& fileName, std::string_view message = "");
/// Flushes and closes a file written through Rewrite_ServiceFile or
/// Append_ServiceFile. False, after the critical box naming the file, when
/// what was written did not reach it (a full disk, a failing device): a file
/// left short must never pass for a written one, so it is removed.
bool Close_ServiceFile(std::ofstream& file, const std::string& fileName, std::string_view message = "");
bool Create_Empty_ServiceFile(const std::string& fileName, std::string_view message = "");
/// True when the file was absent or is deleted.
bool Delete_ServiceFile(const std::string& fileName);

/// The last failed open or close of a service file for writing, as
/// "файл … не записан: нет места на диске"; empty after a good one.
const std::string& lastServiceWriteFailure();

/// The default texts of the boxes.
std::string serviceReadErrorMessage(bool fileExists);
std::string serviceWriteErrorMessage();
std::string serviceShortWriteMessage();

}  // namespace vz::model

#pragma once
// The workbench's own working files (kernel input and output, contour and
// dimension files, settings, notes) are opened through these routines: on
// failure the user gets one box titled "Критическая ошибка" naming the file,
// and the caller gets false and decides whether to carry on.

#include <fstream>
#include <string>
#include <vector>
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

/// While one lives, the boxes of failed service-file writes are kept here
/// (and logged) instead of shown: a caller that says the failure in one box
/// of its own, with the file and the reason, shows the kept ones only when
/// it has nothing better to say.
class ServiceWriteBoxesKept {
 public:
  ServiceWriteBoxesKept();
  ~ServiceWriteBoxesKept();
  ServiceWriteBoxesKept(const ServiceWriteBoxesKept&) = delete;
  ServiceWriteBoxesKept& operator=(const ServiceWriteBoxesKept&) = delete;
  const std::vector<std::string>& texts() const { return m_texts; }
  static void keep(const std::string& text);
  static bool alive();

 private:
  std::vector<std::string> m_texts;
  ServiceWriteBoxesKept* m_outer = nullptr;
};

/// The default texts of the boxes.
std::string serviceReadErrorMessage(bool fileExists);
std::string serviceWriteErrorMessage();
std::string serviceShortWriteMessage();

}  // namespace vz::model

/*
 * Opens, closes, empties and deletes working files, turning a failure into one box text and a
 * false result. The routines that write open through openForWriting, which clears the shared
 * failure text and fills it when the open fails; Close_ServiceFile fills it when the flush or
 * close fails. Box texts pass through showBox, which hands them to the innermost live
 * ServiceWriteBoxesKept, if there is one, instead of the screen. A writer opens with
 * Rewrite_ServiceFile or Append_ServiceFile, writes, and has to end with Close_ServiceFile,
 * because buffered data may fail only then.
 */
#include "workbench/model/service_files.h"

#include "workbench/os/dialog_service.h"
#include "workbench/os/ini_file.h"
#include "workbench/os/log.h"
#include "workbench/os/os_helpers.h"

#include <cerrno>
#include <filesystem>

namespace fs = std::filesystem;

namespace vz::model {

namespace {

std::string& writeFailure() {
  static std::string text;
  return text;
}

// Asks about the link itself and not its target, so a link that points nowhere still counts as
// present.
bool exists(const std::string& name) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(name, ec));
}

bool isDirectory(const std::string& name) {
  std::error_code ec;
  return fs::is_directory(name, ec);
}

// Head of a chain of keepers linked through m_outer; null means that boxes are shown.
ServiceWriteBoxesKept*& keptBoxes() {
  static ServiceWriteBoxesKept* current = nullptr;
  return current;
}

// Read failures come here too, so a live keeper holds their boxes back as well.
void showBox(std::string_view message, const std::string& fileName) {
  if (ServiceWriteBoxesKept::alive()) {
    ServiceWriteBoxesKept::keep(std::string(message) + "\n" + fileName);
    return;
  }
  os::MessageBox_Caption_and_LOG(SERVICE_FILE_CAPTION, std::string(message) + "\n" + fileName);
}

void readError(const std::string& fileName, std::string_view message) {
  showBox(message.empty() ? serviceReadErrorMessage(exists(fileName)) : std::string(message), fileName);
}

void writeError(const std::string& fileName, std::string_view message) {
  showBox(message.empty() ? serviceWriteErrorMessage() : std::string(message), fileName);
}

bool openForWriting(std::ofstream& file, const std::string& fileName, std::ios::openmode mode) {
  os::Reset_IOResult();
  if (file.is_open()) file.close();
  file.clear();
  writeFailure().clear();
  if (fileName.empty() || isDirectory(fileName)) {
    writeFailure() = os::fileNotWrittenText(fileName, EISDIR);
    return false;
  }
  // Zeroed right before the open, so the reason put into the text comes from this attempt and not
  // from an earlier call.
  errno = 0;
  file.open(fileName, mode | std::ios::out | std::ios::binary);
  if (file.is_open() && file.good()) return true;
  writeFailure() = os::fileNotWrittenText(fileName, errno);
  return false;
}

}  // namespace

std::string serviceReadErrorMessage(bool fileExists) {
  if (fileExists)
    return "Ошибка обработки служебного файла системы.\n"
           "Проверьте права доступа (чтение) к каталогу/файлу\n"
           "или запустите систему с правами Администратора. Файл:";
  return "Ошибка чтения служебного файла системы.\nКаталог/файл не обнаружен: ";
}

std::string serviceWriteErrorMessage() {
  return "Ошибка обработки служебного файла системы.\n"
         "Проверьте права доступа (запись) к каталогу/файлу\n"
         "или запустите систему с правами Администратора. Файл:";
}

bool Reset_ServiceFile(std::ifstream& file, const std::string& fileName, std::string_view message) {
  os::Reset_IOResult();
  if (file.is_open()) file.close();
  file.clear();
  // A folder opens as a stream on Linux but cannot be read: refuse it here.
  if (!fileName.empty() && !isDirectory(fileName)) file.open(fileName, std::ios::in | std::ios::binary);
  if (file.is_open() && file.good()) return true;
  file.close();
  readError(fileName, message);
  return false;
}

bool Rewrite_ServiceFile(std::ofstream& file, const std::string& fileName, std::string_view message) {
  if (openForWriting(file, fileName, std::ios::trunc)) return true;
  writeError(fileName, message);
  return false;
}

bool Append_ServiceFile(std::ofstream& file, const std::string& fileName, std::string_view message) {
  if (openForWriting(file, fileName, std::ios::app)) return true;
  writeError(fileName, message);
  return false;
}

bool Close_ServiceFile(std::ofstream& file, const std::string& fileName, std::string_view message) {
  errno = 0;
  // A stream that has already failed is not flushed; errno then stays 0 and the cause is looked
  // for below.
  const bool written = file.is_open() && file.good() && file.flush().good();
  // Taken before close(), which may overwrite errno: a flush refused with ENOSPC has to be
  // reported as that.
  int error = errno;
  file.close();
  if (written && !file.fail()) return true;
  if (error == 0) error = errno;
  // A write that failed inside the stream left no number: a disk with no
  // room left is the one cause a user can act on.
  if (error == 0) {
    std::error_code sc;
    const auto room = fs::space(fs::path(fileName).parent_path(), sc);
    // When the free space cannot be asked, as for a bare file name with an empty parent path, the
    // reason is EIO.
    error = !sc && room.available == 0 ? ENOSPC : EIO;
  }
  writeFailure() = os::fileNotWrittenText(fileName, error);
  // What reached the file is a part of it only: no reader may take it for
  // the whole file.
  // Only a plain file: a device or a link stays what it is.
  std::error_code ec;
  if (!fileName.empty() && fs::is_regular_file(fs::symlink_status(fileName, ec))) fs::remove(fileName, ec);
  showBox((message.empty() ? serviceShortWriteMessage() : std::string(message)), fileName + "\n" + writeFailure());
  return false;
}

const std::string& lastServiceWriteFailure() { return writeFailure(); }

// Keepers nest: with B made inside A, texts go to B until it ends and then to A again. They have
// to end in the reverse order of their making, or the head would point at a dead object.
ServiceWriteBoxesKept::ServiceWriteBoxesKept() : m_outer(keptBoxes()) { keptBoxes() = this; }
ServiceWriteBoxesKept::~ServiceWriteBoxesKept() { keptBoxes() = m_outer; }
bool ServiceWriteBoxesKept::alive() { return keptBoxes() != nullptr; }
void ServiceWriteBoxesKept::keep(const std::string& text) {
  os::logLine(text);
  if (keptBoxes()) keptBoxes()->m_texts.push_back(text);
}

std::string serviceShortWriteMessage() {
  return "Ошибка записи служебного файла системы: записанное не дошло до файла.\n"
         "Проверьте свободное место на диске и права доступа (запись). Файл:";
}

bool Create_Empty_ServiceFile(const std::string& fileName, std::string_view message) {
  std::ofstream f;
  bool ok = openForWriting(f, fileName, std::ios::trunc);
  if (ok) {
    f.close();
    // close() writes out what is pending and reports trouble only through the stream state.
    ok = !f.fail();
  }
  if (!ok) writeError(fileName, message);
  return ok;
}

bool Delete_ServiceFile(const std::string& fileName) {
  if (!exists(fileName)) return true;
  std::error_code ec;
  // Folders are turned away first, since fs::remove would delete an empty one.
  if (!isDirectory(fileName) && fs::remove(fileName, ec) && !ec) return true;
  writeError(fileName, "");
  return false;
}

}  // namespace vz::model

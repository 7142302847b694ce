#include "workbench/shell/project_file_check.h"

#include "workbench/os/system_error_text.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vz::shell {

namespace {

/// What a file of another kind than a regular one is, for the reason.
std::string notRegularReason(mode_t mode) {
  if (S_ISDIR(mode)) return "это папка, а не файл проекта";
  if (S_ISFIFO(mode)) return "это именованный канал (FIFO), а не файл проекта";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "это файл устройства, а не файл проекта";
  if (S_ISSOCK(mode)) return "это сокет, а не файл проекта";
  return "это не обычный файл";
}

}  // namespace

std::string projectFileRefusal(const std::string& path) {
  if (path.empty()) return "не указан файл проекта";
  const auto unreadable = [&](int err) {
    if (err == ENOENT) return "файл не найден: " + path;
    return "файл проекта не читается (" + vz::os::systemErrorText(err) + "): " + path;
  };
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return unreadable(errno);
  if (!S_ISREG(st.st_mode)) return notRegularReason(st.st_mode) + ": " + path;
  // A regular file a moment ago: open it without waiting, so that one put in
  // its place meanwhile (a pipe) cannot hold the run, and look once more.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return unreadable(errno);
  struct stat now {};
  const bool regular = ::fstat(fd, &now) == 0 && S_ISREG(now.st_mode);
  const mode_t mode = now.st_mode;
  ::close(fd);
  if (!regular) return notRegularReason(mode) + ": " + path;
  return {};
}

}  // namespace vz::shell

/*
 * Turns an errno value into a short Russian reason by one switch, in which values that tell a user
 * the same thing share a phrase.
 */
#include "workbench/os/system_error_text.h"

#include <cerrno>
#include <cstring>

namespace vz::os {

std::string systemErrorText(int err) {
  switch (err) {
    // Zero means that no errno was passed on; strerror would word it as a success, which is no
    // reason for a failure.
    case 0:
      return "причина не сообщена системой";
    case ENOSPC:
    case EDQUOT:
      return "нет места на диске";
    case EROFS:
      return "файловая система доступна только для чтения";
    case EACCES:
    case EPERM:
      return "отказано в доступе";
    case ENOENT:
      return "нет такого файла или папки";
    case ENOTDIR:
      return "часть пути не является папкой";
    case EISDIR:
      return "это папка, а не файл";
    case ENAMETOOLONG:
      return "слишком длинное имя файла или путь";
    case ELOOP:
      return "слишком много символических ссылок в пути";
    case EEXIST:
      return "файл уже существует";
    case EBUSY:
    case ETXTBSY:
      return "файл занят";
    case EIO:
      return "ошибка ввода-вывода";
    case EFBIG:
      return "файл слишком велик";
    case EMFILE:
    case ENFILE:
      return "открыто слишком много файлов";
    case ENOMEM:
      return "недостаточно памяти";
    case ENXIO:
    case ENODEV:
      return "нет такого устройства";
    case EINVAL:
      return "недопустимый аргумент";
    case EAGAIN:
      return "ресурс временно недоступен";
    default:
      break;
  }
  // The text is copied at once, since strerror may reuse its buffer on a later call; the number
  // identifies the value whatever the wording.
  return std::string(std::strerror(err)) + " (errno " + std::to_string(err) + ")";
}

}  // namespace vz::os

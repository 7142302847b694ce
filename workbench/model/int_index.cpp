/*
 * Reports a failed index check as a soft assertion at the caller's file and line, then throws
 * std::out_of_range with the same text.
 */
#include "workbench/model/int_index.h"

#include "workbench/os/dialog_service.h"

#include <stdexcept>
#include <string>

namespace vz::model::detail {

void indexOutOfRange(int index, std::size_t size, const char* file, int line) {
  const std::string what = "индекс " + std::to_string(index) + " вне таблицы из " + std::to_string(size) + " элементов";
  os::softAssert(false, what, file, line);
  throw std::out_of_range(what);
}

}  // namespace vz::model::detail

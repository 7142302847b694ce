#include "kernel/frame/checked_list.h"

#include "kernel/frame/errout.h"
#include "kernel/frame/format_catalogue.h"
#include "kernel/frame/halt.h"
#include "kernel/frame/text_lib.h"

#include <string>

namespace vz::kernel::frame {

void listPositionOutOfRange(const char* list, long pos, long first, long last) {
  printS(utf8To866(" позиция ") + std::to_string(pos) + utf8To866(" вне списка ") + list + " (" +
         std::to_string(first) + ".." + std::to_string(last) + ")");
  ERROUT("E999");
  listStopReturned();
}

void listStopReturned() { HALT(kStopStatus); }

}  // namespace vz::kernel::frame

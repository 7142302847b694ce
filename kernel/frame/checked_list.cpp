#include "kernel/frame/checked_list.h"

#include "kernel/frame/errout.h"
#include "kernel/frame/format_catalogue.h"
#include "kernel/frame/halt.h"
#include "kernel/frame/text_lib.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <new>
#include <string>
#include <sys/mman.h>
#include <unordered_map>
#include <vector>

namespace vz::kernel::frame {

namespace {

// The lists' storage: blocks cut from regions of pages that are mapped but
// not touched, so that a block reads as zeros until it is written; a block
// given back serves the next list of its size (it is no longer fresh).
struct ListStorage {
  std::mutex lock;
  char* next = nullptr;
  std::size_t left = 0;
  std::unordered_map<std::size_t, std::vector<void*>> given;
};

ListStorage& listStorage() {
  static auto* storage = new ListStorage;  // never destroyed: lists are given back at exit
  return *storage;
}

constexpr std::size_t kRegionBytes = 8u << 20;
constexpr std::size_t kBlockAlignment = 64;

}  // namespace

void* takeListStorage(std::size_t bytes, bool& fresh) {
  ListStorage& st = listStorage();
  std::lock_guard<std::mutex> hold(st.lock);
  const std::size_t size = (std::max<std::size_t>(bytes, 1) + kBlockAlignment - 1) / kBlockAlignment * kBlockAlignment;
  if (auto it = st.given.find(size); it != st.given.end() && !it->second.empty()) {
    void* block = it->second.back();
    it->second.pop_back();
    fresh = false;
    return block;
  }
  if (size > st.left) {
    const std::size_t region = std::max(kRegionBytes, size);
    void* pages = ::mmap(nullptr, region, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (pages == MAP_FAILED) {
      // No mapping: storage of the heap, written before it is read.
      void* block = std::malloc(size);
      if (!block) throw std::bad_alloc();
      fresh = false;
      return block;
    }
    st.next = static_cast<char*>(pages);
    st.left = region;
  }
  void* block = st.next;
  st.next += size;
  st.left -= size;
  fresh = true;
  return block;
}

void giveListStorage(void* storage, std::size_t bytes) {
  ListStorage& st = listStorage();
  std::lock_guard<std::mutex> hold(st.lock);
  const std::size_t size = (std::max<std::size_t>(bytes, 1) + kBlockAlignment - 1) / kBlockAlignment * kBlockAlignment;
  st.given[size].push_back(storage);
}

void listPositionOutOfRange(const char* list, long pos, long first, long last) {
  printS(utf8To866(" позиция ") + std::to_string(pos) + utf8To866(" вне списка ") + list + " (" +
         std::to_string(first) + ".." + std::to_string(last) + ")");
  ERROUT("E999");
  listStopReturned();
}

void listStopReturned() { HALT(kStopStatus); }

}  // namespace vz::kernel::frame

#pragma once
// Full-disk cases: a disk of the test's own filled up to a number of bytes left.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>

namespace vz::e2e {

/// Fills `disk` by its file "filler" until at most `free` bytes are left
/// (the filesystem's own pages may leave a little less).
inline void leaveFree(const std::filesystem::path& disk, long free) {
  const std::filesystem::path filler = disk / "filler";
  std::filesystem::remove(filler);
  struct statvfs st {};
  ASSERT_EQ(::statvfs(disk.c_str(), &st), 0);
  const long avail = static_cast<long>(st.f_bavail * st.f_frsize);
  ASSERT_GT(avail, free);
  const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ASSERT_GE(fd, 0);
  const std::string block(4096, 'f');
  for (long left = avail - free; left > 0;) {
    const ssize_t n = ::write(fd, block.data(), static_cast<size_t>(std::min<long>(left, 4096)));
    if (n <= 0) break;  // the disk is full at the page
    left -= n;
  }
  ::close(fd);
}

}  // namespace vz::e2e

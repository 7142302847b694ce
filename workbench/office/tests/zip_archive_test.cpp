// The ZIP packages' entries read back: whole when they are larger than one
// read, and refused as damaged when the package claims an entry far larger
// than its compressed bytes hold.

#include "workbench/office/zip_archive.h"

#include "workbench/office/tests/office_test_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

namespace vz::office {
namespace {

using testing::ScratchDir;

std::string readBytes(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Text that deflates, but not to nothing: a few hundred kilobytes of lines.
std::string lines(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += "<text:p>строка " + std::to_string(i * 7919 % 100003) + "</text:p>\n";
  return s;
}

// Sets the uncompressed size the central directory gives the named entry.
bool claimSize(std::string& zip, const std::string& name, std::uint32_t size) {
  for (std::size_t at = zip.find("PK\x01\x02"); at != std::string::npos; at = zip.find("PK\x01\x02", at + 4)) {
    if (at + 46 > zip.size()) return false;
    const auto u16 = [&](std::size_t o) {
      return static_cast<std::size_t>(static_cast<unsigned char>(zip[at + o])) |
             static_cast<std::size_t>(static_cast<unsigned char>(zip[at + o + 1])) << 8;
    };
    if (zip.compare(at + 46, u16(28), name) != 0 || u16(28) != name.size()) continue;
    for (int k = 0; k < 4; ++k) zip[at + 24 + static_cast<std::size_t>(k)] = static_cast<char>(size >> (8 * k));
    return true;
  }
  return false;
}

TEST(ZipArchive, EntriesLargerThanOneReadComeBackWhole) {
  ScratchDir dir;
  const std::string file = dir.path("big.odt");
  const std::vector<ZipEntry> entries = {
      {"mimetype", "application/vnd.oasis.opendocument.text", true},
      {"content.xml", lines(20000), false},
      {"stored.xml", lines(9000), true},
  };
  ASSERT_GT(entries[1].data.size(), 3u * 64 * 1024);
  ASSERT_TRUE(writeZipArchive(file, entries));
  for (const ZipEntry& e : entries) {
    SCOPED_TRACE(e.name);
    std::string error;
    const auto back = readZipEntry(file, e.name, &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(*back, e.data);
  }
}

TEST(ZipArchive, AnEntryClaimingMoreThanItHoldsIsDamaged) {
  ScratchDir dir;
  const std::string file = dir.path("claims.odt");
  ASSERT_TRUE(writeZipArchive(
      file, {{"mimetype", "application/vnd.oasis.opendocument.text", true}, {"meta.xml", lines(10), false}}));
  std::string zip = readBytes(file);
  ASSERT_TRUE(claimSize(zip, "meta.xml", 160u << 20));
  std::ofstream(file, std::ios::binary) << zip;
  std::string error;
  EXPECT_FALSE(readZipEntry(file, "meta.xml", &error));
  EXPECT_NE(error.find("запись \"meta.xml\" повреждена"), std::string::npos) << error;
  // The entry beside it still reads.
  EXPECT_EQ(readZipEntry(file, "mimetype"), "application/vnd.oasis.opendocument.text");
  // Within the limit the caller gives, a claim above it is refused before any reading.
  EXPECT_FALSE(readZipEntry(file, "meta.xml", &error, std::size_t{1} << 20));
  EXPECT_NE(error.find("слишком велика"), std::string::npos) << error;
}

}  // namespace
}  // namespace vz::office

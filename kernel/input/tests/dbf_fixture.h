#pragma once
// Test fixtures for the reference-table code: a run of the reader on clean
// state, and a small dBase III writer for hand-made tables in a temporary
// directory (independent of the build's generator).

#include "kernel/frame/options.h"
#include "kernel/input/dbf_table.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace vz::kernel::input::testing {

struct FixField {
  std::string name;
  char type;
  int length;
  int decimals;
};

/// The bytes of a dBase III table; each record is given as its field texts,
/// numbers are right-aligned, texts left-aligned; `deleted` marks records with "*".
inline std::string dbfBytes(const std::vector<FixField>& fields, const std::vector<std::vector<std::string>>& records,
                            const std::vector<bool>& deleted = {}) {
  auto put = [](std::string& b, std::size_t at, std::uint32_t v, int n) {
    for (int i = 0; i < n; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  const std::size_t n = fields.size();
  std::string out(32 + 32 * n + 1, '\0');
  int recordLength = 1;
  for (const auto& f : fields) recordLength += f.length;
  out[0] = 3;
  put(out, 4, static_cast<std::uint32_t>(records.size()), 4);
  put(out, 8, static_cast<std::uint32_t>(out.size()), 2);
  put(out, 10, static_cast<std::uint32_t>(recordLength), 2);
  int offset = 1;
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t d = 32 + 32 * i;
    for (std::size_t k = 0; k < fields[i].name.size() && k < 11; ++k) out[d + k] = fields[i].name[k];
    out[d + 11] = fields[i].type;
    put(out, d + 12, static_cast<std::uint32_t>(offset), 4);
    out[d + 16] = static_cast<char>(fields[i].length);
    out[d + 17] = static_cast<char>(fields[i].decimals);
    offset += fields[i].length;
  }
  out.back() = 0x0D;
  for (std::size_t r = 0; r < records.size(); ++r) {
    out += (r < deleted.size() && deleted[r]) ? '*' : ' ';
    for (std::size_t i = 0; i < n; ++i) {
      std::string t = records[r][i];
      const auto width = static_cast<std::size_t>(fields[i].length);
      if (fields[i].type == 'N' && t.size() < width) t.insert(0, width - t.size(), ' ');  // numbers right-aligned
      t.resize(width, ' ');
      out += t;
    }
  }
  out += '\x1A';
  return out;
}

/// A run of the reader on clean state with the tables in a fresh temporary
/// directory (or in the build's EXT folder for the shipped tables).
class DbfTest : public ::testing::Test {
 protected:
  void SetUp() override {
    frame::clearOptions();
    clearDbfTables();
    m_dir = std::filesystem::temp_directory_path() / ("vz_dbf_" + std::to_string(::getpid()) + "_" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(m_dir);
    std::filesystem::create_directories(m_dir);
    SetDBFdir(m_dir.string());
  }
  void TearDown() override {
    std::filesystem::remove_all(m_dir);
    clearDbfTables();
    frame::clearOptions();
  }
  void writeTable(const std::string& name, const std::string& bytes) {
    std::ofstream(m_dir / name, std::ios::binary) << bytes;
  }
  static void useShippedTables() { SetDBFdir(std::string(VZ_BIN_DIR) + "/EXT"); }

  std::filesystem::path m_dir;
};

}  // namespace vz::kernel::input::testing

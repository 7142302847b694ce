#pragma once
// Helpers of the chain tests: a private folder, project copies written from
// their lines, and the module state cleared around each test.

#include "workbench/dimchain/chain_methods.h"
#include "workbench/dimchain/chain_model.h"
#include "workbench/dimchain/dimchain_state.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

namespace vz::dimchain::testing {

class ChainTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_dir = std::filesystem::temp_directory_path() / ("vz_chain_" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(m_dir);
    clearDimChainState();
  }
  void TearDown() override {
    clearDimChainState();
    std::filesystem::remove_all(m_dir);
  }
  std::string put(const std::string& name, const std::string& text) const {
    const auto p = m_dir / name;
    std::ofstream(p, std::ios::binary) << text;
    return p.string();
  }
  /// A copy of a fixture in the test folder.
  std::string fixture(const std::string& name) const {
    std::ifstream in(std::string(VZ_TEST_DATA_DIR) + "/" + name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return put(name, s.str());
  }
  static std::string slurp(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  /// A project copy of surfaces 1..n (type 4) and the given dimension lines.
  std::string project(int surfaces, const std::string& dims, const std::string& name = "p.VORz") const {
    std::string text = "[surfsPARAM]\n";
    for (int s = 1; s <= surfaces; ++s) text += std::to_string(s) + "=4, , , , , , , , , , , , , *\n";
    return put(name, text + "\n[dimsPARAM]\n" + dims);
  }
  std::filesystem::path m_dir;
};

}  // namespace vz::dimchain::testing

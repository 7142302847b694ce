/*
 * Pins the error log that the chain calculation reports through. Errors are recorded through the
 * chain's own object, while text, list, last code and grid address are read back through static
 * members of TErr, so they are shared state. That is why the fixture clears the log before and
 * after each test. Recording looks up a message by code, fills in its arguments and appends it;
 * the error file is written from what has accumulated.
 */
#include "workbench/dimchain/chain_errors.h"

#include "workbench/dimchain/dimchain_state.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

using namespace vz::dimchain;

namespace {
class ChainErrorsTest : public ::testing::Test {
 protected:
  void SetUp() override { TErr::ClearLastError(); }
  void TearDown() override { TErr::ClearLastError(); }
};
}  // namespace

TEST_F(ChainErrorsTest, RecordedMessagesByTheirArguments) {
  struct Case {
    std::int32_t code;
    std::vector<FormatArg> args;
    std::string text;
  };
  // Missing arguments or one of the wrong type give the raw template behind a fixed notice,
  // surplus ones are ignored, and a code outside the table gets a generic text.
  const Case cases[] = {
      {-3, {205, 7}, "warnDimChainXTO_COAT_dim NR=205 KR=7\n~\n"},
      {-65546, {"1x"}, "errBadVORzfileGSURF    : 1x     "},
      {-65549, {"abc"}, "BAD Args for ERROR MSG!!!\nerrBadVORzfileGTKR %d           "},
      {-65549, {}, "BAD Args for ERROR MSG!!!\nerrBadVORzfileGTKR %d           "},
      {-65836, {1.5f, 2.25, 99}, "errCalcBADcompareZamDimNOM      1.500 и      2.250"},
      {-99, {}, "UnKNOWN_ERROR!! Code=-99"},
  };
  for (const auto& c : cases) {
    TErr::ClearLastError();
    EXPECT_EQ(dimchainState().DimsChain_Err.SetLastError(c.code, c.args), c.code);
    EXPECT_EQ(TErr::getLAST_ERR_MSG(false), c.text) << c.code;
    EXPECT_EQ(TErr::lastCode(), c.code);
  }
  TErr::ClearLastError();
  dimchainState().DimsChain_Err.SetLastErrorCode(errEmptyTREE);
  EXPECT_EQ(TErr::getLAST_ERR_MSG(false), "errEmptyTREE                    ");
}

TEST_F(ChainErrorsTest, MessagesAccumulateUntilCleared) {
  dimchainState().DimsChain_Err.SetLastError(-1, {3, 4});
  dimchainState().DimsChain_Err.SetLastErrorCode(errBadALGORITHM);
  // Messages are joined by a line feed, which makes a blank line here because the first one
  // already ends in one.
  EXPECT_EQ(TErr::getLAST_ERR_MSG(false),
            "WDC1 warnSurfsTypeInZERRO_NOM_ZamChain NR=3 KR=4!\n~\n\nerrBadALGORITHM                 ");
  EXPECT_EQ(TErr::GetErrorsList(false).size(), 2u);
  // Reading with reset empties the text, not the list.
  EXPECT_FALSE(TErr::getLAST_ERR_MSG(true).empty());
  EXPECT_EQ(TErr::getLAST_ERR_MSG(false), "");
  // The list is returned as it stood and emptied afterwards, so this call still sees both entries.
  EXPECT_EQ(TErr::GetErrorsList(true).size(), 2u);
  EXPECT_TRUE(TErr::GetErrorsList(false).empty());
  TErr::ClearLastError();
  EXPECT_EQ(TErr::gridTable(), -65535);
  EXPECT_EQ(TErr::gridRow(), -65535);
  EXPECT_EQ(TErr::gridCol(), -65535);
  EXPECT_EQ(TErr::getLAST_ERR_MSG(), "");
}

TEST_F(ChainErrorsTest, TableLookUpAndUnknownCodes) {
  EXPECT_EQ(dimchainState().DimsChain_Err._getERRORmsg(-65535), TErr()._getERRORmsg(-65535));
  EXPECT_FALSE(TErr::unknownCode());
  EXPECT_EQ(dimchainState().DimsChain_Err._getERRORmsg(-65544), "UnKNOWN_ERROR!! Code=-65544");
  EXPECT_TRUE(TErr::unknownCode());
  EXPECT_EQ(dimchainState().DimsChain_Err._getERRORmsg(0), "NOerr                           ");
  // A plain TErr lacks the chain's own codes: the chain loader reports a second closing link as
  // -65550.
  EXPECT_EQ(TErr()._getERRORmsg(-65550), "UnKNOWN_ERROR!! Code=-65550");
}

TEST_F(ChainErrorsTest, GridAddressByItsCount) {
  dimchainState().DimsChain_Err.SetLastErrorWithGridAddr(-65549, {5}, {1, 7});
  // Two numbers set table and row and leave the column unset; a third sets the column.
  EXPECT_EQ(TErr::gridTable(), 1);
  EXPECT_EQ(TErr::gridRow(), 7);
  EXPECT_EQ(TErr::gridCol(), -65535);
  dimchainState().DimsChain_Err.SetLastErrorWithGridAddr(-65549, {6}, {2, 8, 3});
  EXPECT_EQ(TErr::gridCol(), 3);
  dimchainState().DimsChain_Err.SetLastErrorWithGridAddr(-65549, {7}, {1, 2, 3, 4});
  EXPECT_EQ(TErr::gridTable(), 2);  // unchanged
  const auto list = TErr::GetErrorsList(false);
  // Three errors plus the warning about the address of four numbers, which comes after the error
  // it belongs to.
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(list.back(), "SYSTEM WARNING!!! BAD GridAddr count:4");
  EXPECT_NE(TErr::getLAST_ERR_MSG(false).find("\nSYSTEM WARNING!!! BAD GridAddr count:4"), std::string::npos);
}

TEST_F(ChainErrorsTest, ErrorFileOnlyAfterAnError) {
  const auto file = std::filesystem::temp_directory_path() / ("vz_dc_err_" + std::to_string(::getpid()) + ".txt");
  std::filesystem::remove(file);
  dimchainState().DimsChain_Err.SetLastError(-3, {1, 2});
  // A warning alone writes no file, and that still counts as success. It stays in the log and
  // heads the text once an error follows.
  EXPECT_EQ(Write_DimsChain_ErrorFile(file.string()), 0);
  EXPECT_FALSE(std::filesystem::exists(file));
  dimchainState().DimsChain_Err.SetLastErrorWithGridAddr(errBadVORzfileGTKR, {12}, {1, 4, 2});
  EXPECT_EQ(Write_DimsChain_ErrorFile(file.string()), 0);
  std::ifstream f(file, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  EXPECT_EQ(s.str(),
            "KDCD warnDimChainXTO_COAT_dim NR=1 KR=2\n~\n\nerrBadVORzfileGTKR 12           \n\n\x1A\nKDCD\n2\n4\n0\n");
  std::filesystem::remove(file);
}

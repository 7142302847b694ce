// The whole board built from the files the real kernel writes for the
// example shaft in calculation mode 2 (calculation with sketches), kept in
// tests/data/kernel_sketches by scripts/write_test_fixtures.sh: one frame per
// operation in the technology's order with their aliases and entities, and
// every frame saved back into frame files whose records read back to the
// values the kernel wrote.

#include "workbench/board/dim_entity.h"
#include "workbench/board/model_board.h"
#include "workbench/board/surf_entity.h"
#include "workbench/board/tests/board_test_util.h"
#include "workbench/model/contour_files.h"
#include "workbench/model/dim_records.h"
#include "workbench/model/model_state.h"
#include "workbench/model/tests/contour_test_util.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>

namespace vz::board {
namespace {

namespace fs = std::filesystem;
using model::testing::readText;
using model::testing::scratchDir;

const fs::path kKernelFiles = fs::path(VZ_TEST_DATA_DIR) / "kernel_sketches";

// The operation numbers of the contour file's headers, read by a plain
// stream: a header is a line of four numbers.
std::vector<int> blockOperations(const fs::path& ctr) {
  std::vector<int> ops;
  std::istringstream in(readText(ctr));
  for (std::string line; std::getline(in, line);) {
    std::istringstream ls(line);
    std::vector<double> v;
    for (double x; ls >> x;) v.push_back(x);
    if (v.size() == 4) ops.push_back(static_cast<int>(v[2]));
  }
  return ops;
}

std::map<std::string, int> countsByKind(const TvnvxEntityOperFrame& f) {
  std::map<std::string, int> n;
  for (const auto& e : f.Entities) ++n[e->EntityClassRef->Name];
  return n;
}

double num(const std::string& s) { return std::atof(s.c_str()); }

using KernelBoard = testing::BoardTest;

TEST_F(KernelBoard, BuildsOneFramePerOperationAndSavesRecordsBackUnchanged) {
  // A copy of the kernel's work folder: whatever the board writes beside the
  // files stays out of the source tree.
  const fs::path dir = scratchDir("board_kernel_mode2");
  const fs::path work = dir / "VORz.tmp";
  fs::create_directories(work);
  for (const char* f : {"VORTENA.CTR", "VORTENA.DIM", "VORTENA.OPT"}) fs::copy_file(kKernelFiles / f, work / f);
  const fs::path ctr = work / "VORTENA.CTR", dim = work / "VORTENA.DIM", opt = work / "VORTENA.OPT";
  ASSERT_TRUE(fs::exists(ctr) && fs::exists(dim));
  const std::vector<int> ops = blockOperations(ctr);
  ASSERT_GE(ops.size(), 3u) << "the kernel writes the drawing, the blank and the operations";
  ASSERT_EQ(ops[0], -1000);
  ASSERT_EQ(ops[1], 0);

  // The pick state the board makes lives until the fixture clears it.
  static testing::FakeScrollBox box;
  auto board = CreateBoardFromFiles(ctr.string(), dim.string(), opt.string(), 0, false, &box, nullptr);
  ASSERT_TRUE(board);
  std::vector<std::string> expected = {"Чертеж", "Заг.0000"};
  for (std::size_t i = 2; i < ops.size(); ++i) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "Оп. %04d", ops[i]);
    expected.push_back(buf);
  }
  EXPECT_EQ(board->GetOperAliasList(), expected);

  // The records of the kernel's file, one list per operation (the reader under
  // test is not used here: the operations and surfaces come from the text).
  model::Load_ALL_Dims_and_Biens_From_DIM_File(dim.string(), false);
  const model::Tarr_ALL_DimensionAndBienSet source = model::modelState().DIM_File_Set;
  ASSERT_GT(source.count, 0);
  int dims = 0;
  for (int i = 0; i < board->FrameCount(); ++i) {
    const auto n = countsByKind(*board->Frame(i));
    std::printf("%s:", board->ModelFrame(i)->GetOperAlias().c_str());
    for (const auto& [k, v] : n) std::printf(" %s=%d", k.c_str(), v);
    std::printf("\n");
    EXPECT_GT(n.count("TvnvxEntSurf") ? n.at("TvnvxEntSurf") : 0, 0);
    dims += n.count("TvnvxEntDim") ? n.at("TvnvxEntDim") : 0;
  }
  int records = 0;
  for (int i = 1; i <= source.count; ++i) records += source.at(i).DTYPE != model::DIM_RUNOUT2;
  EXPECT_EQ(dims, records) << "every record of the file becomes one dimension";
  EXPECT_FALSE(presenter.saw("ERROR on")) << "every record finds its surfaces";

  // Every frame saved and read back: the values the kernel wrote come back.
  for (int i = 0; i < board->FrameCount(); ++i) {
    TvnvxSurfs_and_DimsOperFrame& f = *board->ModelFrame(i);
    SCOPED_TRACE(f.GetOperAlias());
    const fs::path c = dir / "f.CTR", d = dir / "f.DIM", o = dir / "f.OPR";
    ASSERT_TRUE(f.SaveToFiles(c.string(), d.string(), o.string()));
    EXPECT_EQ(readText(o).rfind("((\"NOP\" . " + f.OperID + " )(\"UST_ID\" . \"\" )", 0), 0u);
    ASSERT_GT(model::Load_ALL_Dims_and_Biens_From_DIM_File(d.string(), false), 0);
    std::vector<const model::TDimensionAndBienItemSet*> mine;
    for (int k = 1; k <= source.count; ++k)
      if (source.at(k).NOP == f.OperNum) mine.push_back(&source.at(k));
    ASSERT_EQ(model::modelState().DIM_File_Set.count, static_cast<int>(mine.size()));
    for (int k = 1; k <= model::modelState().DIM_File_Set.count; ++k) {
      const auto& back = model::modelState().DIM_File_Set.at(k);
      const auto* src = mine[static_cast<std::size_t>(k - 1)];
      if (src->TMAR > 0 && back.TMAR != src->TMAR)  // the order may follow the marks
        for (const auto* s : mine)
          if (s->TMAR == back.TMAR && s->NR == back.NR && s->KR == back.KR) src = s;
      SCOPED_TRACE(k);
      EXPECT_EQ(back.NOP, src->NOP);
      EXPECT_EQ(back.DNAME.str(), src->DNAME.str());
      EXPECT_EQ(back.DTYPE, src->DTYPE);
      EXPECT_EQ(back.NR, src->NR);
      EXPECT_EQ(back.KR, src->KR);
      EXPECT_EQ(back.DIR, src->DIR);
      EXPECT_DOUBLE_EQ(num(back.NOM.str()), num(src->NOM.str()));
      EXPECT_EQ(back.ZNAK, src->ZNAK);
      EXPECT_EQ(back.BO.str(), src->BO.str());
      EXPECT_EQ(back.HO.str(), src->HO.str());
      EXPECT_EQ(back.IT.str(), src->IT.str());
      EXPECT_EQ(back.SEQNO, src->SEQNO);
      EXPECT_EQ(back.TMAR, src->TMAR);
      EXPECT_NEAR(back.METRIX, src->METRIX, 0.005);
      if (src->GARANTGAUSS != model::NOT_SET_INT) {
        EXPECT_EQ(back.GARANTGAUSS, src->GARANTGAUSS);
      }
      if (src->GARANTMINMAX != model::NOT_SET_INT) {
        EXPECT_EQ(back.GARANTMINMAX, src->GARANTMINMAX);
      }
    }
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace vz::board

/*
 * Builds small part drawings on disk, merges them by an assembly description and reads the
 * resulting files back. Each part is a .CTR file of surfaces and a .DIM file of dimensions. The
 * merge first writes a pair of files with part-qualified surface numbers, then a second pair,
 * marked with #, with the surfaces renumbered from 1. The remaining checks pin the error code for
 * each kind of faulty description.
 */
#include "workbench/dimchain/assembly_preproc.h"

#include "workbench/dimchain/chain_errors.h"
#include "workbench/dimchain/chain_sketch.h"
#include "workbench/dimchain/tests/chain_test_util.h"

using namespace vz::dimchain;
using vz::dimchain::testing::ChainTest;

namespace {

// A part drawing: surfaces (number, direction, contour) and dimensions (NR, KR, nominal).
void writePart(const std::string& stem, const std::vector<std::array<int, 3>>& surfs,
               const std::vector<std::tuple<int, int, std::string>>& dims) {
  // Both streams are closed by their destructors on return, so the files are complete on disk
  // before the caller starts the merge.
  std::ofstream ctr(stem + ".CTR");
  Write_CTR_operHeader_Line(ctr, 100, 20, -1000, static_cast<std::int32_t>(surfs.size()));
  for (const auto& [id, dir, contour] : surfs) {
    T_SURFline l;
    Make_SURFline(l, id, dir, contour, 1, 1, 0, 0, 10, 0);
    Write_CTR_SurfLine(ctr, l);
  }
  std::ofstream dim(stem + ".DIM");
  for (const auto& [nr, kr, nom] : dims) {
    T_DimensionItemSet d;
    // The same operation number as in the contour header; the loaders below ask for -1000 and
    // would not pick up records of another operation.
    d.NOP = -1000;
    d.DNAME = "d";
    d.NR = nr;
    d.KR = kr;
    d.NOM = nom;
    d.ZNAK = 1;
    dim << MakeFLDstringTKRLine_from_ONE_DIMS(d) << "\n";
  }
}

// Reduces a dimension file to its (NR, KR) pairs in file order, so one comparison covers both the
// numbering and the sequence of records.
std::vector<std::pair<int, int>> ends(const std::string& dimFile) {
  T_arrDimensionItemSet dims;
  Load_Oper_Dims_From_DIM_File(dimFile, -1000, dims);
  std::vector<std::pair<int, int>> out;
  for (const auto& d : dims) out.emplace_back(d.NR, d.KR);
  return out;
}

}  // namespace

TEST_F(ChainTest, AssemblyOfTwoPartsMergedAndRenumbered) {
  writePart((m_dir / "part1").string(), {{1, 1, 1}, {2, 0, 1}, {3, 0, 1}}, {{1, 2, "15"}, {2, 3, "40"}});
  writePart((m_dir / "part2").string(), {{1, 1, 1}, {4, 0, 1}, {5, 0, 2}}, {{1, 4, "10"}, {4, 5, "20"}});
  // The link line starting with * is switched off: 1.1-1.2 must not turn up among the merged
  // records. The EQ_AXES pair makes surface 1 of both parts one common axis.
  const std::string desc = put("unit.ini",
                               "[ALIASES]\n1=part1\n2=part2\n[MASTER_LINKS]\n1.3-2.5\n*1.1-1.2\n[EQ_AXES]\n1.1-2.1\n"
                               "[JOINTS]\n1.2-2.4\n");
  std::vector<std::string> files;
  ASSERT_EQ(Run_Assembly_PreProcessing(desc, files), 0) << TErr::getLAST_ERR_MSG(false);
  const std::string out = (m_dir / "unit_ass").string();
  EXPECT_EQ(files.back(), out + "#.DIM");

  T_arrSURFlines lines;
  TIntArr ids;
  Load_Oper_SURFlines_From_CTR_File(out + ".CTR", -1000, lines, ids);
  // The common axis stays 1; every other surface carries its part.
  EXPECT_EQ(ids, (TIntArr{1, 10002, 10003, 20004, 20005}));
  // Six lines for five distinct numbers: the common axis keeps a contour line from each part.
  ASSERT_EQ(lines.size(), 6u);
  // Part 1 uses group 1, so the groups 1 and 2 of part 2 become 2 and 3.
  EXPECT_EQ(lines[5].contour, 3);  // the contour groups run on over the parts
  // A header record holds no KR, which therefore reads back as the unset value -11111.
  const auto merged = ends(out + ".DIM");
  // The links first, then each part's header record (its key as NR) and its records.
  const std::vector<std::pair<int, int>> expected = {{10003, 20005}, {10002, 20004}, {1, -11111}, {1, 10002},
                                                     {10002, 10003}, {2, -11111},    {1, 20004},  {20004, 20005}};
  EXPECT_EQ(merged, expected);
  const std::string text = slurp(out + ".DIM");
  EXPECT_NE(text.find("(\"DNAME\" . \"MASTER_LINKS\" )(\"TAG\" . \"MASTER_LINKS\" )(\"NR\" . 10003 )"),
            std::string::npos);
  EXPECT_NE(text.find("(\"NOM\" . \"0.0001\" )"), std::string::npos);
  EXPECT_NE(text.find("((\"NOP\" . -1000 )(\"DNAME\" . \"*\")(\"ZNAK\" . 1 )(\"NR\" . 2 )(\"NOM\" . \"part2\"))"),
            std::string::npos);

  Load_Oper_SURFlines_From_CTR_File(out + "#.CTR", -1000, lines, ids);
  // The numbers follow the sorted order of the merged ones: 10002 becomes 2, 20005 becomes 5.
  EXPECT_EQ(ids, (TIntArr{1, 2, 3, 4, 5}));
  // A header record keeps its part key.
  const std::vector<std::pair<int, int>> renumbered = {{3, 5}, {2, 4},      {1, -11111}, {1, 2},
                                                       {2, 3}, {2, -11111}, {1, 4},      {4, 5}};
  EXPECT_EQ(ends(out + "#.DIM"), renumbered);
}

TEST_F(ChainTest, AssemblyPairsAndDescriptionErrors) {
  const std::string desc = put("a.ini", "[MASTER_LINKS]\n1.3-2.4\n[JOINTS]\n1.3-2.4001\n[EQ_AXES]\n23.1-1.1\n");
  EXPECT_EQ(Load_Assembly_Pairs(desc, "MASTER_LINKS", true), (TIntArr{10003, 20004}));
  EXPECT_EQ(Load_Assembly_Pairs(desc, "MASTER_LINKS", false), (TIntArr{3, 4}));
  EXPECT_TRUE(Load_Assembly_Pairs(desc, "JOINTS", true).empty());
  EXPECT_EQ(TErr::lastCode(), -65562);
  EXPECT_TRUE(Load_Assembly_Pairs(desc, "EQ_AXES", true).empty());
  EXPECT_EQ(TErr::lastCode(), -65559);
  // Recorded messages accumulate, so the exact text compared below needs an empty log.
  TErr::ClearLastError();
  EXPECT_TRUE(Load_Assembly_Pairs(desc, "NONE", true).empty());
  EXPECT_EQ(TErr::lastCode(), -65551);
  EXPECT_EQ(TErr::getLAST_ERR_MSG(false), "В файле описания сборки " + desc + " нет строк в секции [NONE]");

  writePart((m_dir / "p").string(), {{1, 1, 1}, {2, 0, 1}}, {{1, 2, "5"}});
  EXPECT_EQ(PreProcess_Assembly(put("b.ini", "[ALIASES]\n23=p\n[MASTER_LINKS]\n1.1-1.2\n"), (m_dir / "o").string()),
            -65559);
  EXPECT_EQ(PreProcess_Assembly(put("c.ini", "[ALIASES]\n1=q\n[MASTER_LINKS]\n1.1-1.2\n"), (m_dir / "o").string()),
            -65557);
  EXPECT_EQ(PreProcess_Assembly(put("d.ini", "[MASTER_LINKS]\n1.1-1.2\n"), (m_dir / "o").string()), -65556);
  EXPECT_EQ(PreProcess_Assembly((m_dir / "none.ini").string(), (m_dir / "o").string()), -65555);
  EXPECT_EQ(PreProcess_Assembly(put("e.ini", "[ALIASES]\n1=p\n"), (m_dir / "o").string()), -65551);

  // 201 distinct surfaces cannot be renumbered.
  std::vector<std::array<int, 3>> many;
  // One more than the 200 that the message names as the limit.
  for (int s = 1; s <= 201; ++s) many.push_back({s, 0, 1});
  writePart((m_dir / "big").string(), many, {{1, 2, "5"}});
  TErr::ClearLastError();
  EXPECT_EQ(Renumber_Assembly_Surfaces((m_dir / "big").string(), (m_dir / "big#").string()), -65585);
  EXPECT_EQ(TErr::getLAST_ERR_MSG(false).substr(0, 33), "errTooManySurfsInAssSURFfile 200\n");

  EXPECT_EQ(IndexOf_Pos1({4, 5}, 5), 2);
  EXPECT_EQ(IndexOf_Pos1({4, 5}, 6), -65535);
  // IndexOf_Pos1 counts from 1, this one from 0: index 2 is already past the end of two items and
  // gives -65535.
  EXPECT_EQ(Get_IntList_Item({4, 5}, 2), -65535);
}

/*
 * Runs whole chain calculations over small project files in each test's own folder and checks what
 * they leave behind: the return code, the report text, the model in dimchainState() and the sketch
 * files beside the project. A run fills that one shared state, so the checks after a call describe
 * the latest run. Some tests call single steps instead, in the order load, build the chain from
 * its path, write the sketch. The fixture clears the state before and after each test, so no test
 * leans on another's chain.
 */
#include "workbench/dimchain/chain_run.h"

#include "workbench/dimchain/chain_errors.h"
#include "workbench/dimchain/chain_search.h"
#include "workbench/dimchain/chain_sketch.h"
#include "workbench/dimchain/dimchain_state.h"
#include "workbench/dimchain/tests/chain_test_util.h"
#include "workbench/model/contour_files.h"
#include "workbench/model/model_state.h"
#include "workbench/os/codepage.h"

#include <cstdio>

using namespace vz::dimchain;
using vz::dimchain::testing::ChainTest;

namespace {

// Line feeds are dropped, but a carriage return stays at the end of its line. A final line feed
// adds no empty entry, so the sizes checked below count real lines.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::stringstream s(text);
  for (std::string l; std::getline(s, l);) out.push_back(l);
  return out;
}

// The text of a file converted by the outside iconv program.
std::string iconvFrom866(const std::string& file) {
  std::string out;
  // Single quotes keep a path with spaces as one shell argument. If the pipe cannot be opened the
  // result is empty, and the caller's size check then stops the test.
  if (FILE* p = ::popen(("iconv -f CP866 -t UTF-8 '" + file + "'").c_str(), "r")) {
    char buf[4096];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    ::pclose(p);
  }
  return out;
}

}  // namespace

TEST_F(ChainTest, InverseExampleProject) {
  const std::string file = fixture("chain_inverse.VORz");
  // Both kinds must give the same closing link here. The second pass also shows that a run does
  // not add to the chain left by the first.
  for (const std::int32_t kind : {0, 2}) {
    std::string text;
    ASSERT_EQ(Run_DimsChain_Calc_From_Project_File(file, text, kind), 0) << TErr::getLAST_ERR_MSG(false);
    // Nine surfaces in the path make eight links. The path begins at 3 and ends at 4, the two
    // surfaces that the closing link joins.
    EXPECT_EQ(dimchainState().DimsChain_Model.minPath, (TIntArr{3, 1, 2, 8, 9, 7, 6, 5, 4}));
    for (const auto& l : dimchainState().DimsChain_Model.chain) EXPECT_TRUE(l.prefixed) << l.name;
    EXPECT_EQ(GetDimChain(), "Z0=-F1+F2+F3+F4-F5-F6-F7-F8");
    const auto& z = dimchainState().DimsChain_Model.zam;
    EXPECT_NEAR(z.nom, 0, 1e-4);
    EXPECT_NEAR(z.ES, 0.95, 1e-4);
    EXPECT_NEAR(z.EI, 0, 1e-4);
    EXPECT_EQ(Check_ZamChain_ZeroNom_SurfTypes(), -1);
  }
}

TEST_F(ChainTest, DirectExampleProject) {
  const std::string file = fixture("chain_direct.VORz");
  std::string text;
  ASSERT_EQ(Run_DimsChain_Calc_From_Project_File(file, text, 4), 0) << TErr::getLAST_ERR_MSG(false);
  // A reference into the state, not a copy: after the second run below, the same c shows the new
  // deviations.
  const auto& c = dimchainState().DimsChain_Model.chain;
  ASSERT_EQ(c.size(), 5u);
  EXPECT_EQ(GetDimChain(), "Z0=+A1+C2+F3-A4-A5");
  EXPECT_NEAR(c[0].ES, 0.125, 1e-5);
  EXPECT_NEAR(c[2].ES, 0.2, 1e-6);
  EXPECT_NEAR(c[2].EI, 0, 1e-6);
  EXPECT_NEAR(c[3].EI, -0.125, 1e-5);
  EXPECT_NEAR(c[4].EI, -0.125, 1e-5);
  EXPECT_NEAR(c[1].ES, 0.125, 1e-5);
  EXPECT_NEAR(c[1].EI, 0, 1e-5);
  // The upper deviations of the plus links less the lower ones of the minus links must give this
  // limit: 0.125 + 0.125 + 0.2 + 0.125 + 0.125 = 0.7.
  EXPECT_NEAR(dimchainState().DimsChain_Model.zam.ES, 0.7, 1e-6);  // the demands stay

  ASSERT_EQ(Run_DimsChain_Calc_From_Project_File(file, text, 5), 0);
  EXPECT_NE(text.find("Прямая задача. Способ равных квалитетов. MinMax."), std::string::npos);
  EXPECT_NEAR(c[0].ES, 0.100, 1e-6);
  EXPECT_NEAR(c[3].EI, -0.052, 1e-6);
  EXPECT_NEAR(c[4].EI, -0.115, 1e-6);
  // The compensating link takes what the others leave of 0.7, with F3 still at 0.2: 0.7 - 0.100 -
  // 0.2 - 0.052 - 0.115 = 0.233.
  EXPECT_NEAR(c[1].ES, 0.233, 1e-5);
  EXPECT_NEAR(c[1].EI, 0, 1e-5);
}

TEST_F(ChainTest, ResultTextLinesAndFiles) {
  const std::string file = fixture("chain_inverse.VORz");
  std::string text;
  ASSERT_EQ(Run_DimsChain_Calc_From_Project_File(file, text, 0), 0);
  const std::string rez = (m_dir / "VORTENA.REZ").string();
  Write_DimsChain_Rezult_File(rez, "  файл проекта: /p/P.VORz\n" + text);
  const auto out = lines(iconvFrom866(rez));
  ASSERT_GE(out.size(), 13u);
  EXPECT_EQ(out[0], "  файл проекта: /p/P.VORz");
  EXPECT_EQ(out[1],
            " Набор данных из системы \"VORTENA-Новарил ТМ\". Обратная задача. Способ предельных значений. MinMax.");
  EXPECT_EQ(out[2], " Z-замыкающее звено, A-обычное, F-фиксированное, C-компенсирующее");
  EXPECT_EQ(out[3], " Z0=-F1+F2+F3+F4-F5-F6-F7-F8");
  // The closing link comes first and the others follow in path order, so link number i stands at
  // index 4 + i: F3 at 7, F8 at 12, and the warning after them at 13.
  EXPECT_EQ(out[4], "  Z0 HOM=      0.000 BO=  +0.950 HO=   0.000    (3 -4) TAG:9");
  EXPECT_EQ(out[5], "  F1 HOM=     10.000 BO=   0.000 HO=  -0.060    (3 -1) TAG:4");
  EXPECT_EQ(out[7], "  F3 HOM=    206.000 BO=  +0.350 HO=  -0.050    (2 -8) TAG:2");
  EXPECT_EQ(out[13], "WDC1 warnSurfsTypeInZERRO_NOM_ZamChain NR=3 KR=4!");
  EXPECT_EQ(out[14], "~");
  EXPECT_EQ(slurp(rez).back(), '\n');

  // The sketch files beside the project copy.
  const auto dim = lines(slurp((m_dir / "VORTENA.DIM").string()));
  // Eight links and the closing one, which is written last and so is found with back().
  ASSERT_EQ(dim.size(), 9u);
  // fld leaves the quotes on a string value, so they belong to the expected text; a number such as
  // METRIX comes back bare.
  EXPECT_EQ(vz::model::fld(dim.back(), "NOM"), "\"@0.000\"");
  EXPECT_EQ(vz::model::fld(dim.back(), "TAG"), "\"Z0\"");
  EXPECT_TRUE(dim[0].starts_with("((\"NOP\" . -1000 )(\"NR\" . 3 )(\"KR\" . 1 )(\"DNAME\" . \"F1\" )")) << dim[0];
  const auto ctr = lines(slurp((m_dir / "VORTENA.CTR").string()));
  // One header line and nine surface lines. The surfaces keep the order of the path, which is why
  // the first one read back is 3.
  ASSERT_EQ(ctr.size(), 10u);
  vz::model::TCTRheader h;
  ASSERT_EQ(vz::model::readCtrBlock((m_dir / "VORTENA.CTR").string(), -1000, h), vz::model::CTR_BLOCK_FOUND);
  EXPECT_EQ(h.segSize, 9);
  ASSERT_EQ(vz::model::modelState().SurfsCTR_ONE_oper_Data.size(), 9u);
  EXPECT_EQ(vz::model::modelState().SurfsCTR_ONE_oper_Data[0].sID, 3);
  EXPECT_FLOAT_EQ(vz::model::modelState().SurfsCTR_ONE_oper_Data[0].y1, 50.0f);
}

TEST_F(ChainTest, SketchLevelsAndStep) {
  // Two increasing links over a range of 1000 units: step 50, levels 100 and 150, the closing link at -50.
  ASSERT_EQ(Load_DimsChain_From_Project_File(project(3, "1=1, 2, 10, , ,\n2=2, 3, 10, , ,\n3=1, 3, @, , ,\n")), 0);
  // Loading has to come first because it finds minPath; the chain is built from that path, and the
  // writer then draws the chain.
  ASSERT_EQ(Make_DimsChain_From_MinPath(dimchainState().DimsChain_Model.minPath), 0);
  ASSERT_EQ(Write_DimsChain_CTR_and_DIM_Files((m_dir / "s.CTR").string(), (m_dir / "s.DIM").string()), 0);
  EXPECT_EQ(DimsChain_Sketch_Step(), 50);
  const auto dim = lines(slurp((m_dir / "s.DIM").string()));
  ASSERT_EQ(dim.size(), 3u);
  // Levels are multiples of the step of 50: 2 * 50 = 100 for the first link and 3 * 50 = 150 for
  // the next.
  EXPECT_EQ(vz::model::fld(dim[0], "METRIX"), "100.000");
  EXPECT_EQ(vz::model::fld(dim[1], "METRIX"), "150.000");
  EXPECT_EQ(vz::model::fld(dim[2], "METRIX"), "-100.000");  // two steps below: no decreasing link
  // The two links add up to 20, yet 0.000 is written: loading and building alone do not set the
  // closing nominal.
  EXPECT_EQ(vz::model::fld(dim[2], "NOM"), "\"@0.000\"");   // no method ran
  const auto ctr = lines(slurp((m_dir / "s.CTR").string()));
  ASSERT_EQ(ctr.size(), 4u);
  // A folder that cannot hold the files.
  EXPECT_EQ(Write_DimsChain_CTR_and_DIM_Files("/nonexistent/dir/s.CTR", "/nonexistent/dir/s.DIM"), -65540);
}

TEST_F(ChainTest, ResultLineLayout) {
  T_DimensionChain l;
  l.name = "A12";
  l.nom = 19;
  l.ES = 0;
  l.EI = -0.015f;
  l.NR = 3;
  l.KR = 20012;
  l.tag = "t";
  // Width 5 pads the surface numbers. 20012 is shown in two parts, 2 and 12, as 2 * 10000 + 12. A
  // zero deviation carries no sign.
  EXPECT_EQ(GetDimChainRezultString(l, 5), " A12 HOM=     19.000 BO=   0.000 HO=  -0.015    (    3 -  2.   12) TAG:t");
  EXPECT_EQ(get_dim_name(0), "Z0");
  EXPECT_EQ(get_dim_name(2, true), "F2");
  EXPECT_EQ(get_dim_name(3, false, true), "C3");
  dimchainState().DimsChain_Model.dims = {{}, {}};
  dimchainState().DimsChain_Model.dims[0].NR = 9;
  dimchainState().DimsChain_Model.dims[1].KR = 10;
  // The longest number among the starts and ends sets the width: 9 and 10 give 2 digits, 10000
  // gives 5.
  EXPECT_EQ(Get_SurfNumbers_Width(), 2);
  dimchainState().DimsChain_Model.dims[1].KR = 10000;
  EXPECT_EQ(Get_SurfNumbers_Width(), 5);
}

TEST_F(ChainTest, AskedKindAndOrientationWarning) {
  std::int32_t asked = 0;
  auto saved = dimchainState().DimsChain_Ask_CalcKind;
  // The lambda refers to the local counter, so the saved handler goes back right after the run. If
  // the ASSERT leaves early, the reset in TearDown replaces the lambda.
  dimchainState().DimsChain_Ask_CalcKind = [&] {
    ++asked;
    return static_cast<std::int32_t>(ReverseTask_DeviationValuesMINMAX);
  };
  // The path runs from 1 down to 3: the last surface lies below the first.
  std::string text;
  ASSERT_EQ(Run_DimsChain_Calc_From_Project_File(project(3, "1=1, 2, -10, , ,\n2=2, 3, -5, , ,\n3=1, 3, @, , ,\n"),
                                                 text, NeedUserAskAbout_DimCalc),
            0);
  dimchainState().DimsChain_Ask_CalcKind = saved;
  EXPECT_EQ(asked, 1);
  EXPECT_NE(text.find("Обратная задача. Способ отклонений. MinMax."), std::string::npos);
  // The links give -10 - 5 = -15, so surface 3 lies below surface 1 and the warning names both,
  // just before the closing "~".
  EXPECT_TRUE(text.ends_with("WDC2 warnDimCnainZAM_NRcoord_bigger_KRcoord NR=1 KR=3 !\n~\n")) << text;
  // A failing run leaves the text empty.
  EXPECT_EQ(Run_DimsChain_Calc_From_Project_File(project(3, "1=1, 2, 1, , ,\n"), text, 0), -65551);
  // text still held the report of the good run, so being empty shows that the failing call cleared
  // it.
  EXPECT_TRUE(text.empty());
}

TEST_F(ChainTest, SketchFilesOfARunSolveTheSameChainAgain) {
  std::string text;
  ASSERT_EQ(Run_DimsChain_Calc_From_Project_File(fixture("chain_inverse.VORz"), text, 0), 0);
  const std::string base = (m_dir / "VORTENA").string();
  // The base path has no extension; the run finds the .CTR and .DIM files of that name, written by
  // the project run above.
  ASSERT_EQ(Run_DimsChain_Calc_From_Sketch_Files(base, text, 0), 0) << TErr::getLAST_ERR_MSG(false);
  EXPECT_EQ(dimchainState().DimsChain_Model.minPath, (TIntArr{3, 1, 2, 8, 9, 7, 6, 5, 4}));
  EXPECT_EQ(GetDimChain(), "Z0=-F1+F2+F3+F4-F5-F6-F7-F8");
  EXPECT_NEAR(dimchainState().DimsChain_Model.zam.ES, 0.95, 1e-4);
  EXPECT_NEAR(dimchainState().DimsChain_Model.zam.EI, 0, 1e-4);

  EXPECT_EQ(Run_DimsChain_Calc_From_Sketch_Files((m_dir / "none").string(), text, 0), -65536);
  // The codes tell the cases apart: no file at all, then a contour without its dimensions, then
  // both files with a single dimension from surface 1 to itself.
  put("half.CTR", "1 1 -1000 1\n1 0 1 1 1 0 0 0 0 0 0\n");
  EXPECT_EQ(Run_DimsChain_Calc_From_Sketch_Files((m_dir / "half").string(), text, 0), -65537);
  put("half.DIM", "((\"NOP\" . -1000 )(\"NR\" . 1 )(\"KR\" . 1 )(\"NOM\" . \"5\" ))\n");
  EXPECT_EQ(Run_DimsChain_Calc_From_Sketch_Files((m_dir / "half").string(), text, 0), -65542);
  EXPECT_TRUE(text.empty());
}

TEST_F(ChainTest, ChainsBeyondFiveHundredSurfacesLoad) {
  // Surfaces 1001 .. 1600 (the numbers 201 .. 599 name treatment and coating layers).
  std::string text = "[surfsPARAM]\n";
  for (int s = 1001; s <= 1600; ++s) text += std::to_string(s) + "=4, 0\n";
  text += "[dimsPARAM]\n";
  // Each link joins neighbouring surfaces with nominal 1 and upper deviation 0.01, so 599 links
  // add up to 599 and 599 * 0.01 = 5.99.
  for (int s = 1001; s < 1600; ++s)
    text += std::to_string(s) + "=" + std::to_string(s) + ", " + std::to_string(s + 1) + ", 1, 0.01, , , , , , ,\n";
  text += "9999=1001, 1600, @, , , , , , , ,\n";
  std::string rezult;
  ASSERT_EQ(Run_DimsChain_Calc_From_Project_File(put("big.VORz", text), rezult, 2), 0) << TErr::getLAST_ERR_MSG(false);
  EXPECT_EQ(dimchainState().DimsChain_Model.chain.size(), 599u);
  EXPECT_NEAR(dimchainState().DimsChain_Model.zam.nom, 599, 1e-3);
  EXPECT_NEAR(dimchainState().DimsChain_Model.zam.ES, 5.99, 1e-3);
}

TEST_F(ChainTest, ExampleProjectsOfTheModuleMatchTheFixtures) {
  const std::string reverse = (m_dir / "reverse.VORz").string(), direct = (m_dir / "direct.VORz").string();
  ASSERT_TRUE(Write_DimsChain_Example_ReverseTask(reverse));
  ASSERT_TRUE(Write_DimsChain_Example_DirectTask(direct));
  const auto first = lines(slurp(reverse));
  // The example files end their lines with CR LF and pad them with blanks. lines() removes the LF
  // alone, so the CR is part of the expected text.
  EXPECT_EQ(first[0], "[surfsPARAM]                            \r");
  EXPECT_EQ(first[12], "1=1, 2, 1, , -0.015, , , , , ,          \r");
  std::string text;
  ASSERT_EQ(Run_DimsChain_Calc_From_Project_File(reverse, text, 0), 0);
  EXPECT_EQ(GetDimChain(), "Z0=-F1+F2+F3+F4-F5-F6-F7-F8");
  EXPECT_NEAR(dimchainState().DimsChain_Model.zam.ES, 0.95, 1e-4);
  ASSERT_EQ(Run_DimsChain_Calc_From_Project_File(direct, text, 4), 0);
  EXPECT_NEAR(dimchainState().DimsChain_Model.chain[1].ES, 0.125, 1e-5);
}

TEST_F(ChainTest, OutsideProgramGetsItsThreeParametersUnchanged) {
  // A shell would expand $HOME and end the command at the semicolon. The echoed text shows that
  // each parameter arrives whole, blanks and quotes included.
  EXPECT_EQ(Exec_DimsChain_External_Program("/bin/echo", "a b", "$HOME;x", "\"q\""), 0);
  EXPECT_EQ(dimchainState().DimsChain_External_Output, "a b $HOME;x \"q\"\n");
  EXPECT_EQ(Exec_DimsChain_External_Program((m_dir / "none").string(), "", "", ""), -1);
}

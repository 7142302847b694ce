/*
 * Feeds small project texts to the chain loader and checks the model they leave in
 * dimchainState().DimsChain_Model. Reading fills the surfaces and dimensions and takes the closing
 * link out of the list; loading also searches the shortest path between the closing link's
 * surfaces. The links are then built from that path, so Make_DimsChain_From_MinPath needs a
 * successful load first. Faulty input is pinned by code, message and the row and column of the
 * marked cell. Since the model and the error log are shared, tests clear the log where an exact
 * message matters.
 */
#include "workbench/dimchain/chain_model.h"

#include "workbench/dimchain/chain_errors.h"
#include "workbench/dimchain/chain_search.h"
#include "workbench/dimchain/dimchain_state.h"
#include "workbench/dimchain/tests/chain_test_util.h"
#include "workbench/model/model_state.h"
#include "workbench/model/options_table.h"
#include "workbench/os/codepage.h"

#include <cmath>

using namespace vz::dimchain;
using vz::dimchain::testing::ChainTest;

namespace {
// Matches the direction as entered, so a dimension 3 to 4 is not found as 4 to 3. The pointer goes
// into the shared list and is stale after the next load; null when there is no match.
const T_DimensionItemSet* dimBetween(std::int32_t nr, std::int32_t kr) {
  for (const auto& d : dimchainState().DimsChain_Model.dims)
    if (d.NR == nr && d.KR == kr) return &d;
  return nullptr;
}
}  // namespace

TEST_F(ChainTest, LoaderReadsSurfacesDimensionsAndTheMarkedLinks) {
  // The sections stand in reverse order on purpose of the check: dimensions can refer to surfaces
  // that only follow further down. Rows starting with * are switched off.
  const std::string file = put("m.VORz",
                               "[dimsPARAM]\n"
                               "; legend\n"
                               "9=3, 4, @, , , , , , , ,\n"
                               "2=3, 4, #50, 0.1, -0.1, , , , , ,\n"
                               "5=5, 4, -19, , -0.12, , Метка, , , ,\n"
                               "*7=1, 2, 5, , , , , , , ,\n"
                               "8=205, 7, 3, , , , , , , ,\n"
                               "[COMMONDATA]\nCODEPAGE=UTF8\n"
                               "[surfsPARAM]\n"
                               "3=1, 0, 2, Ra6.3\n4=6, 1\n5= , , 2\n7=2, 3\n3=9, 9\n*8=1, 1\n9=1\n");
  EXPECT_EQ(Read_DimsChain_Model_From_Project_File(file), 0) << TErr::getLAST_ERR_MSG(false);
  const auto& m = dimchainState().DimsChain_Model;
  // The second row for surface 3 does not replace the first, the switched-off 8 is skipped, and 9
  // is dropped because it has just one cell.
  EXPECT_EQ(m.surfIDs, (TIntArr{3, 4, 5, 7}));
  EXPECT_EQ(m.surfs[0].type, 1);
  EXPECT_EQ(m.surfs[0].dir, 0);
  EXPECT_EQ(m.surfs[0].lineNo, 1);
  EXPECT_EQ(m.surfs[2].type, 0);  // an empty cell reads as 0
  EXPECT_EQ(Get_DimsChain_SurfType(3), 1);
  // A switched-off surface is unknown to the model and gives the unset value.
  EXPECT_EQ(Get_DimsChain_SurfType(8), -11111);
  EXPECT_EQ(Get_DimsChain_SurfIndex(7), 3);

  ASSERT_EQ(m.dims.size(), 2u);  // the closing dimension leaves, the commented and the coating ones never come
  EXPECT_TRUE(m.zamFound);
  EXPECT_EQ(m.zam.name, "Z0");
  EXPECT_EQ(m.zam.NR, 3);
  EXPECT_EQ(m.zam.KR, 4);
  // Row 2 is the third line of its section, after the legend and the closing row, which is where
  // its default tag 3 comes from.
  const auto* comp = dimBetween(3, 4);
  ASSERT_TRUE(comp);
  EXPECT_TRUE(comp->CompensationChain);
  // The row states 0.1 and -0.1, but a compensating link is there to be calculated: its deviations
  // are emptied and its tolerance is not held fixed.
  EXPECT_FALSE(comp->PrefixedTolerance);
  EXPECT_EQ(comp->NOM, "50");
  EXPECT_EQ(comp->BO, "");
  EXPECT_EQ(m.compensNR, 3);
  const auto* d = dimBetween(5, 4);
  ASSERT_TRUE(d);
  // The sign goes into ZNAK while the nominal keeps its text with the minus.
  EXPECT_EQ(d->ZNAK, -1);
  EXPECT_EQ(d->NOM, "-19");
  // One deviation is enough to fix the tolerance; only the lower one is given here.
  EXPECT_TRUE(d->PrefixedTolerance);
  EXPECT_EQ(d->TAG, "Метка");
  EXPECT_EQ(comp->TAG, "3");  // an empty tag is the line number, comment lines counted
  // The coating dimension is left out with a warning, and the read as a whole still returns 0.
  EXPECT_EQ(TErr::getLAST_ERR_MSG(false), "warnDimChainXTO_COAT_dim NR=205 KR=7\n~\n");
}

TEST_F(ChainTest, TagFollowsTheCodePageOfTheProjectCopy) {
  // The source text is UTF-8, so the bytes are converted to match the CODEPAGE entry; the model
  // must hold UTF-8 again.
  const std::string tag1251 = vz::os::utf8ToCp1251("Звено");
  const std::string file = put("c.VORz",
                               "[COMMONDATA]\nCODEPAGE=1251\n[surfsPARAM]\n1=1, 0\n2=6, 0\n[dimsPARAM]\n"
                               "1=1, 2, @5, , , , " +
                                   tag1251 + ", , , ,\n2=1, 2, 5, , , , " + tag1251 + ", , , ,\n");
  ASSERT_EQ(Read_DimsChain_Model_From_Project_File(file), 0);
  // Index 0 is the second row, because the closing link has left the list.
  EXPECT_EQ(dimchainState().DimsChain_Model.dims[0].TAG, "Звено");
}

TEST_F(ChainTest, LoaderErrors) {
  struct Case {
    const char* name;
    std::string text;
    std::int32_t code;
    std::string message;
  };
  const std::string surfs = "[surfsPARAM]\n1=1, 0\n2=1, 0\n3=1, 0\n";
  // The cases also fix the order of the checks. Surfaces are read before dimensions, so a bad
  // surface key is reported with no dimension section present; a fault in a row is reported before
  // the missing closing link, which several of these texts lack too. An empty message means that
  // only the code is compared.
  const Case cases[] = {
      {"two closing links", surfs + "[dimsPARAM]\n1=1, 2, @, , ,\n2=2, 3, @, , ,\n", -65550,
       "В чертеже указано больше одного замыкающего звена (знак @ в поле номинал размера)"},
      {"no closing link", surfs + "[dimsPARAM]\n1=1, 2, 5, , ,\n", -65551,
       "В проекте нет замыкающего звена конструкторской размерной цепи. Отметьте его знаком @ в поле номинала "
       "одного размера таблицы «Чертеж» (например, @ или @40) и повторите расчет."},
      {"two compensating links", surfs + "[dimsPARAM]\n1=1, 2, #5, , ,\n2=2, 3, #5, , ,\n", -65552,
       "errBadVORzfileChaincompensationUnitNotUnic"},
      {"non-numeric NR", surfs + "[dimsPARAM]\n1=x, 2, 5, , ,\n", -65549, "errBadVORzfileGTKR -1           "},
      {"unknown KR", surfs + "[dimsPARAM]\n1=1, 9, 5, , ,\n", -65549, "errBadVORzfileGTKR 9           "},
      {"no surfaces section", "[dimsPARAM]\n1=1, 2, 5, , ,\n", -65549, "errBadVORzfileGTKR 1           "},
      {"surface key", "[surfsPARAM]\n1x=1, 0\n", -65546, "errBadVORzfileGSURF    : 1x     "},
      {"surface type", "[surfsPARAM]\n1=A, 0\n", -65547, "errBadVORzfileGSURFtype: A     "},
      {"surface direction", "[surfsPARAM]\n1=1, B\n", -65548, "errBadVORzfileGSURFdir : B     "},
      // The number cells' rule (Number_Cell_Fault); the sentences as written by hand.
      {"blank inside the nominal", surfs + "[dimsPARAM]\n1= 1, 2, 30 5, , ,\n", -65566,
       "Номинал размера в строке 1 таблицы чертежа расчет не примет: пробел внутри числа «30 5»: расчет "
       "прочел бы его без пробелов, как «305», и неясно, то ли это число. Число пишется без пробелов, "
       "десятичный разделитель - точка (30.5), пределы - через две точки (119.8..120)."},
      {"closing link with a blank", surfs + "[dimsPARAM]\n1= 1, 2, 5, , ,\n2= 2, 3, @4 .5, , ,\n", -65566,
       "Номинал размера в строке 2 таблицы чертежа расчет не примет: пробел внутри числа «@4 .5»: расчет "
       "прочел бы его без пробелов, как «@4.5», и неясно, то ли это число. Число пишется без пробелов, "
       "десятичный разделитель - точка (30.5), пределы - через две точки (119.8..120)."},
      {"nominal nan", surfs + "[dimsPARAM]\n1= 1, 2, nan, , ,\n", -65566,
       "Номинал размера в строке 1 таблицы чертежа расчет не примет: «nan» - не число: бесконечность и "
       "«нечисло» (nan, inf) в расчет не входят. Впишите число."},
      {"lower deviation inf", surfs + "[dimsPARAM]\n1= 1, 2, 5, 0.1, -inf, ,\n", -65566,
       "Нижнее отклонение размера в строке 1 таблицы чертежа расчет не примет: «-inf» - не число: "
       "бесконечность и «нечисло» (nan, inf) в расчет не входят. Впишите число."},
      // «1,2,3» holds no decimal comma by the numbers' one rule: the row reads
      // on, and the project fails only for its missing closing link.
      {"two commas in the nominal", surfs + "[dimsPARAM]\n1= 1, 2, 1,2,3, 0.1, , , , , , ,\n", -65551, ""},
      {"decimal comma", surfs + "[dimsPARAM]\n1= 1, 2, 25,5, 0.1, , , , , , ,\n", -65563, ""},
  };
  for (const auto& c : cases) {
    // Each case compares the whole text, which would otherwise start with the messages of the
    // cases before it.
    TErr::ClearLastError();
    EXPECT_EQ(Read_DimsChain_Model_From_Project_File(put("e.VORz", c.text)), c.code) << c.name;
    if (!c.message.empty()) {
      EXPECT_EQ(TErr::getLAST_ERR_MSG(false), c.message) << c.name;
    }
  }
  // These two read the address left by the last case of the loop, so the decimal comma must stay
  // at the end of the table.
  EXPECT_EQ(TErr::gridRow(), 1);
  EXPECT_EQ(TErr::gridCol(), 3);  // the decimal comma marks the nominal cell
  TErr::ClearLastError();
  Read_DimsChain_Model_From_Project_File(put("e.VORz", surfs + "[dimsPARAM]\n1= 1, 2, 5, 0.1, -inf, ,\n"));
  EXPECT_EQ(TErr::gridCol(), 5);  // the lower deviation's cell is marked
  EXPECT_EQ(Read_DimsChain_Model_From_Project_File((m_dir / "missing.VORz").string()), -65545);
}

// The forms the nominal's hints document stand on this road too: limits
// with blanks around the two points, a fit, a prefix, the kind letters.
TEST_F(ChainTest, TheNominalFormsTheCellsTakeStillLoad) {
  // The closing link may state limits as its nominal; the same text in an ordinary link is
  // refused, as the next test shows.
  const std::string text =
      "[surfsPARAM]\n1=1, 0\n2=1, 0\n3=1, 0\n4=1, 0\n5=1, 0\n[dimsPARAM]\n"
      "1= 1, 2, @119.8 .. 120, , ,\n2= 2, 3, 30h7, , ,\n3= 3, 4, D25, , ,\n"
      "4= 4, 5, -12.5, 0.1, -0.1,\n";
  TErr::ClearLastError();
  EXPECT_EQ(Read_DimsChain_Model_From_Project_File(put("f.VORz", text)), 0) << TErr::getLAST_ERR_MSG(false);
  // Four rows less the closing link.
  EXPECT_EQ(dimchainState().DimsChain_Model.dims.size(), 3u);
}

// The chain takes a nominal's number as the calculation's preparation reads
// it: the number before the fit, after the kind letter. What the preparation
// refuses is refused in its words, naming the row, and so is a form that
// gives no single number; none of them is taken as 0 or as the digits left
// when the letters are dropped. Chain: 1-2 of the nominal, 2-3 of 10, the
// closing link 1-3, so the closing nominal is the first link's plus 10.
TEST_F(ChainTest, TheChainTakesTheNominalsNumberOrRefusesTheRow) {
  struct Read {
    const char* nominal;
    float link, closing;
  };
  // The link keeps the size without its sign, which moves into the coefficient: -30 gives a link
  // of 30 and a closing nominal of -30 + 10 = -20. An exponent counts as part of the number, so
  // 12e1 is 120.
  const Read reads[] = {
      {"30", 30, 40},    {"30h7", 30, 40},    {"D30h7", 30, 40}, {"R30", 30, 40},  {"12e1", 120, 130},
      {"1.5E1", 15, 25}, {".5", 0.5f, 10.5f}, {"#30", 30, 40},   {"-30", 30, -20}, {"40js12", 40, 50},
  };
  for (const Read& r : reads) {
    std::string text;
    TErr::ClearLastError();
    const std::string p = project(3, std::string("1=1, 2, ") + r.nominal + ", , ,\n2=2, 3, 10, , ,\n3=1, 3, @, , ,\n");
    ASSERT_EQ(Run_DimsChain_Calc_From_Project_File(p, text, 0), 0) << r.nominal << TErr::getLAST_ERR_MSG(false);
    // The checks below index the chain, so a wrong length has to stop the test here.
    ASSERT_EQ(dimchainState().DimsChain_Model.chain.size(), 2u) << r.nominal;
    EXPECT_FLOAT_EQ(dimchainState().DimsChain_Model.chain[0].nom, r.link) << r.nominal;
    EXPECT_FLOAT_EQ(dimchainState().DimsChain_Model.zam.nom, r.closing) << r.nominal;
  }
  const std::string notNumber = "Номинал размера не является числом (строка 1 таблицы чертежа, номинал ";
  const std::string notOne =
      "Номинал размера не является одним числом, а размерная цепь считается по номиналу и отклонениям: впишите "
      "номинал числом, а отклонения - в их столбцы (строка 1 таблицы чертежа, номинал ";
  struct Refused {
    const char* row;
    std::string message;
  };
  // Two kinds of refusal: text that is no number at all, such as a difference of two numbers, and
  // valid nominal forms that stand for no single number, such as limits or a bare *. The message
  // quotes the cell as entered, with its @ or # mark.
  const Refused refused[] = {
      {"1=1, 2, 40.5-1, , ,", notNumber + "«40.5-1»)."},
      {"1=1, 2, 120-0.2, , ,", notNumber + "«120-0.2»)."},
      {"1=1, 2, 1.2+1, , ,", notNumber + "«1.2+1»)."},
      {"1=1, 2, abc, , ,", notNumber + "«abc»)."},
      {"1=1, 2, D30.-1h7, , ,", notNumber + "«D30.-1h7»)."},
      {"1=1, 2, @40.5-1, , ,", notNumber + "«@40.5-1»)."},
      {"1=1, 2, #120.-1, , ,", notNumber + "«#120.-1»)."},
      {"1=1, 2, 119.8..120, , ,", notOne + "«119.8..120»)."},
      {"1=1, 2, *, , ,", notOne + "«*»)."},
      {"1=1, 2, b0.05, , ,", notOne + "«b0.05»)."},
      {"1=1, 2, b5, , ,", notOne + "«b5»)."},
      {"1=1, 2, 119.8 .. 120, , ,", notOne + "«119.8 .. 120»)."},
  };
  for (const Refused& r : refused) {
    TErr::ClearLastError();
    // In the case marked @ the text holds two closing links, yet the refused number in row 1 is
    // what gets reported.
    const std::string p = project(3, std::string(r.row) + "\n2=2, 3, 10, , ,\n3=1, 3, @, , ,\n");
    EXPECT_EQ(Read_DimsChain_Model_From_Project_File(p), -65567) << r.row;
    EXPECT_EQ(TErr::getLAST_ERR_MSG(false), r.message) << r.row;
    EXPECT_EQ(TErr::gridRow(), 1) << r.row;
    EXPECT_EQ(TErr::gridCol(), 3) << r.row;
  }
  // A kind letter after a digit gets the preparation's own sentence.
  TErr::ClearLastError();
  EXPECT_EQ(Read_DimsChain_Model_From_Project_File(project(3, "1=1, 2, 5, , ,\n2=2, 3, 30d7, , ,\n3=1, 3, @, , ,\n")),
            -65567);
  EXPECT_TRUE(TErr::getLAST_ERR_MSG(false).starts_with("Латинская буква «d» после цифры в номинале «30d7»"))
      << TErr::getLAST_ERR_MSG(false);
  EXPECT_EQ(TErr::gridRow(), 2);

  // The row named is the table's: the project writer's legend lines are none of its rows.
  TErr::ClearLastError();
  // Legend lines starting with a semicolon are not counted, but the switched-off row 2 is, so the
  // faulty row is the third. The default tag counts differently: it includes legend lines.
  EXPECT_EQ(Read_DimsChain_Model_From_Project_File(project(
                3, ";1-surfID1,2-surfID2\n;   1      2\n1=1, 2, 5, , ,\n*2=2, 3, 7, , ,\n3=2, 3, 1.2-1, , ,\n")),
            -65567);
  // Reuses the opening of the shared sentence up to the row number and puts row 3 in its place.
  EXPECT_EQ(TErr::getLAST_ERR_MSG(false),
            notNumber.substr(0, notNumber.find("строка 1")) + "строка 3 таблицы чертежа, номинал «1.2-1»).");
  TErr::ClearLastError();
  // A legend line does not shift the row number for this error either.
  EXPECT_EQ(Read_DimsChain_Model_From_Project_File(project(3, ";legend\n1=1, 2, 25,5, 0.1, , , , , , ,\n")), -65563);
  EXPECT_NE(TErr::getLAST_ERR_MSG(false).find("(строка 1 таблицы чертежа)"), std::string::npos)
      << TErr::getLAST_ERR_MSG(false);

  // The project's grade system parts the fit: a class fit reads in a
  // project of classes, and is refused in one of ISO.
  const std::string classFit = project(3, "1=1, 2, 20В3а, , ,\n2=2, 3, 10, , ,\n3=1, 3, @, , ,\n");
  auto& options = vz::model::modelState().vnvxOPTIONS;
  const std::int32_t isoOct = vz::model::Get_Option_Index(vz::model::OPT_SECTION_OPTIONS, "ISO_OCT", options);
  // The index is used as a subscript right below, so an option that is not found must end the
  // test.
  ASSERT_GE(isoOct, 0);
  // The options are global, so the old value is put back after the run. Between the change and the
  // restoring there are only EXPECT checks, which do not leave the test early.
  const std::string kept = options[static_cast<std::size_t>(isoOct)].Value;
  options[static_cast<std::size_t>(isoOct)].Value = "2";
  std::string text;
  TErr::ClearLastError();
  EXPECT_EQ(Run_DimsChain_Calc_From_Project_File(classFit, text, 0), 0) << TErr::getLAST_ERR_MSG(false);
  // The fit leaves the nominal at 20, and the second link adds 10.
  EXPECT_FLOAT_EQ(dimchainState().DimsChain_Model.zam.nom, 30);
  options[static_cast<std::size_t>(isoOct)].Value = kept;
  TErr::ClearLastError();
  // The same file with the former grade system restored.
  EXPECT_EQ(Read_DimsChain_Model_From_Project_File(classFit), -65567);
}

TEST_F(ChainTest, MinimalChainAndItsLinks) {
  // The second dimension is entered from 3 to 2, against the direction of the path, so its link
  // gets the coefficient -1 and the closing size is 10 - 5 = 5.
  ASSERT_EQ(Load_DimsChain_From_Project_File(project(3, "1=1, 2, 10, , ,\n2=3, 2, 5, , ,\n3=1, 3, @, , ,\n")), 0);
  EXPECT_EQ(dimchainState().DimsChain_Model.minPath, (TIntArr{1, 2, 3}));
  ASSERT_EQ(Make_DimsChain_From_MinPath(dimchainState().DimsChain_Model.minPath), 0);
  const auto& c = dimchainState().DimsChain_Model.chain;
  ASSERT_EQ(c.size(), 2u);
  EXPECT_EQ(c[0].name, "A1");
  EXPECT_EQ(c[1].NR, 2);  // entered from 3 to 2, used from 2 to 3
  EXPECT_EQ(c[1].KR, 3);
  EXPECT_EQ(c[1].coef, -1);
  // Coordinates 0, 10, 5 span 10 units: drawn 0, 1000, 500.
  EXPECT_EQ(dimchainState().DimsChain_Model.pathCoords, (TSingleArr{0, 1000, 500}));
  // Step 1 joins the second and third vertex of the path, and either order of the surfaces
  // matches.
  EXPECT_TRUE(Is_MinPath_Step_Between(1, 3, 2));
  EXPECT_FALSE(Is_MinPath_Step_Between(0, 1, 3));
  EXPECT_EQ(Find_DimsChain_Link_Via_NRKR(3, 2), 1);
  // The pair 1 and 3 belongs to the closing link, which is not one of the chain's links.
  EXPECT_EQ(Find_DimsChain_Link_Via_NRKR(1, 3), -11111);
}

// A link of the chain carries every field of its dimension: a field the
// link building dropped leaves its start value and the whole-record
// comparison fails.
TEST_F(ChainTest, ChainLinksCarryEveryFieldOfTheirDimension) {
  // The values are chosen to differ from a fresh record's, so that a field which is not carried
  // over shows up in the comparison.
  T_DimensionItemSet d;
  d.NOP = 15;
  d.DNAME = "A7";
  d.DTYPE = 3;
  d.NR = 4;
  d.KR = 9;
  d.DIR = 1;
  d.NOM = "12.5";
  d.ZNAK = -1;
  d.BO = "0.1";
  d.HO = "-0.2";
  d.TAG = "t7";
  d.PrefixedTolerance = true;
  dimchainState().DimsChain_Model.dims = {d};
  // Followed as entered, from 4 to 9, the dimension keeps its own negative sign; followed from 9
  // to 4 the sign turns to +1. The number in the name is the link index plus one.
  const struct {
    std::int32_t A, B, index, coef;
    const char* name;
  } cases[] = {{4, 9, 0, -1, "F1"}, {9, 4, 2, 1, "F3"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    T_DimensionChain link;
    Make_DimsChain_Link(link, c.index, c.A, c.B);
    T_DimensionChain want;
    want.name = c.name;
    want.NR = c.A;
    want.KR = c.B;
    want.coef = c.coef;
    want.nom = 12.5f;
    want.ES = 0.1f;
    want.EI = -0.2f;
    want.DTYPE = 3;
    want.tag = "t7";
    // i = 0.45 * cbrt(D) + 0.001 * D micrometres over the interval 10..18 mm.
    want.toleranceUnit = link.toleranceUnit;
    // The tolerance unit is taken from the link under test, so the record comparison cannot judge
    // it and it needs this check of its own. The mean size is sqrt(180) = 13.42 and the unit 1.069
    // + 0.013, about 1.08.
    EXPECT_NEAR(link.toleranceUnit, 0.45 * std::cbrt(std::sqrt(10.0 * 18.0)) + 0.001 * std::sqrt(10.0 * 18.0), 0.01);
    want.prefixed = true;
    want.compensation = false;
    EXPECT_EQ(link, want);
  }
}

TEST_F(ChainTest, SearchFailuresExplainThemselves) {
  // Equally short chains 1-2-3 and 1-4-3 that the two searches pick differently.
  EXPECT_EQ(Load_DimsChain_From_Project_File(
                project(4, "1=2, 3, 1, , ,\n2=1, 2, 1, , ,\n3=1, 4, 1, , ,\n4=4, 3, 1, , ,\n5=1, 3, @, , ,\n")),
            -65625);
  EXPECT_EQ(TErr::getLAST_ERR_MSG(false),
            "errBadALGORITHM                 \nМежду поверхностями 1 и 3 несколько кратчайших цепей (1-2-3 и 1-4-3): "
            "цепь не определена однозначно. Уточните размеры чертежа.");
  // The same four links with 1-2 ahead of 2-3. The tie is still there, but both searches now
  // return 1-2-3, so the load succeeds.
  EXPECT_EQ(Load_DimsChain_From_Project_File(
                project(4, "1=1, 2, 1, , ,\n2=2, 3, 1, , ,\n3=1, 4, 1, , ,\n4=4, 3, 1, , ,\n5=1, 3, @, , ,\n")),
            0);
  EXPECT_EQ(dimchainState().DimsChain_Model.minPath, (TIntArr{1, 2, 3}));
  EXPECT_EQ(Load_DimsChain_From_Project_File(project(4, "1=1, 2, 1, , ,\n2=1, 4, @, , ,\n")), -4);
  // The log is not cleared between these loads, yet the whole text is just this message: a load
  // begins with an empty log.
  EXPECT_EQ(TErr::getLAST_ERR_MSG(false),
            "Поверхность 4 замыкающего звена не связана ни с одним другим размером чертежа.");
  // Here both ends have a dimension of their own, 1-2 and 3-4, but nothing joins the two halves,
  // so the search itself comes back empty.
  EXPECT_EQ(Load_DimsChain_From_Project_File(project(4, "1=1, 2, 1, , ,\n2=3, 4, 1, , ,\n3=1, 4, @, , ,\n")), -65628);
  EXPECT_EQ(TErr::getLAST_ERR_MSG(false), "errEmptyTREE                    ");
}

TEST_F(ChainTest, DrawingOfOneZeroLinkUsesFactorOne) {
  ASSERT_EQ(Load_DimsChain_From_Project_File(project(2, "1=1, 2, 0, , ,\n2=1, 2, @0, , ,\n")), 0);
  ASSERT_EQ(Make_DimsChain_From_MinPath(dimchainState().DimsChain_Model.minPath), 0);
  // Both coordinates are 0, so their span gives no scale to divide by. The second point still
  // lands 40 further on, which keeps the two apart in the drawing.
  EXPECT_EQ(dimchainState().DimsChain_Model.pathCoords, (TSingleArr{0, 40}));
  TSingleArr c;
  dimchainState().DimsChain_Model.chain = {};
  // With no links there is nothing to add up along the path, so the result stays empty although
  // the path has two vertices.
  Calc_MinPath_Coords(c, {1, 2});
  EXPECT_TRUE(c.empty());
}

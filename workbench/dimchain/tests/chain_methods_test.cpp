/*
 * Runs the dimension chain calculations on chains set up by hand and compares them with sums
 * worked out separately in double. The inverse methods derive the closing link from the links; the
 * direct ones spread the closing link's tolerance over the links that are not fixed. Input and
 * result share one place, dimchainState().DimsChain_Model, so setChain must run before each method
 * call, or a method would start from the deviations the last one left. Refusals are checked by
 * return code, recorded message and untouched deviations.
 */
#include "workbench/dimchain/chain_methods.h"

#include "workbench/dimchain/chain_errors.h"
#include "workbench/dimchain/chain_search.h"
#include "workbench/dimchain/dimchain_state.h"
#include "workbench/dimchain/tests/chain_test_util.h"
#include "workbench/dimchain/tolerance_table.h"
#include "workbench/os/dialog_service.h"

#include <cmath>
#include <string>
#include <vector>

using namespace vz::dimchain;
using vz::dimchain::testing::ChainTest;

namespace {

// A link as the chain builder would leave it: coef is +1 for an increasing and -1 for a decreasing
// link, and nom carries no sign. The tolerance unit has to be filled in here because these tests
// bypass the builder that normally derives it from the nominal.
T_DimensionChain link(std::int32_t coef, float nom, float es, float ei, bool fixed = true, bool comp = false) {
  T_DimensionChain l;
  l.coef = coef;
  l.nom = nom;
  l.ES = es;
  l.EI = ei;
  l.prefixed = fixed;
  l.compensation = comp;
  l.toleranceUnit = GetToleranceUnit_viaEquotion_25346_89_table5(nom);
  return l;
}

// Replaces the links and the closing link in the shared model. The path, the surfaces and the
// error log are left as they are, so a test that needs those in a known state sets them itself.
void setChain(const T_arrDimensionChain& chain, float zamNom = 0, float zamES = 0, float zamEI = 0) {
  dimchainState().DimsChain_Model.chain = chain;
  dimchainState().DimsChain_Model.zam = link(1, zamNom, zamES, zamEI);
  dimchainState().DimsChain_Model.zam.name = "Z0";
}

// Worst-case limits of the closing link from the links, in double.
void worstCase(double& es, double& ei) {
  es = ei = 0;
  // An increasing link adds its own limits. A decreasing one makes the closing link largest when
  // it is itself smallest, so its limits swap and change sign: 50 0/-0.1 less 20 +0.05/0 gives es
  // = 0 - 0 = 0 and ei = -0.1 - 0.05 = -0.15.
  for (const auto& l : dimchainState().DimsChain_Model.chain) {
    if (l.coef > 0) {
      es += l.ES;
      ei += l.EI;
    } else {
      es -= l.EI;
      ei -= l.ES;
    }
  }
}

}  // namespace

TEST_F(ChainTest, InverseMethodsOnTwoIncreasingLinks) {
  // 20 +0.1/0 and 30 0/-0.1.
  const T_arrDimensionChain two = {link(1, 20, 0.1f, 0), link(1, 30, 0, -0.1f)};
  // The reference stays valid through setChain, which assigns to the closing link in place.
  const auto& z = dimchainState().DimsChain_Model.zam;
  for (auto method : {DimChainCalc_ReverseTask_LimValues_MINMAX, DimChainCalc_ReverseTask_MidValues_MINMAX,
                      DimChainCalc_ReverseTask_DeviationValuesMINMAX}) {
    setChain(two);
    EXPECT_EQ(method(), 0);
    EXPECT_NEAR(z.nom, 50, 1e-5);
    EXPECT_NEAR(z.ES, 0.1, 1e-5) << get_DIMCHAIN_CALC_NAME();
    EXPECT_NEAR(z.EI, -0.1, 1e-5) << get_DIMCHAIN_CALC_NAME();
  }
  setChain(two);
  EXPECT_EQ(DimChainCalc_ReverseTask_DeviationValuesprobability(DimChain_LaplasRisk(), DimChain_LambdaType()), 0);
  // Tolerances of 0.1 and 0.1 under the normal law: 3 * sqrt((0.01 + 0.01) / 9) = 0.1414, half of
  // it on each side of the middle. The middle is 0.05 - 0.05 = 0.
  EXPECT_NEAR(z.ES, 0.0707, 1e-4);
  EXPECT_NEAR(z.EI, -0.0707, 1e-4);
  EXPECT_EQ(
      get_DIMCHAIN_CALC_NAME(),
      "Обратная задача. Способ отклонений. ВЕРОЯТНОСТЬ.\rРиск по Лапласу: 0.27.  Нормальное распределение (Гаусс) 1/9");
  // A risk of 0.1 % takes t = 3.3.
  setChain(two);
  DimChainCalc_ReverseTask_DeviationValuesprobability(9, 0);
  EXPECT_NEAR(z.ES - z.EI, 3.3 * std::sqrt(0.02 / 9), 1e-5);

  // An increasing link 50 0/-0.1 and a decreasing one 20 +0.05/0.
  for (auto method : {DimChainCalc_ReverseTask_LimValues_MINMAX, DimChainCalc_ReverseTask_DeviationValuesMINMAX}) {
    // The method by middle values is not in this loop because its nominal takes in the middle
    // deviation: here 30 - 0.05 - 0.025 = 29.925 instead of 30.
    setChain({link(1, 50, 0, -0.1f), link(-1, 20, 0.05f, 0)});
    method();
    EXPECT_NEAR(z.nom, 30, 1e-5);
    EXPECT_NEAR(z.ES, 0, 1e-5);
    EXPECT_NEAR(z.EI, -0.15, 1e-5);
  }
}

TEST_F(ChainTest, EqualTolerancesWithOneFixedLink) {
  // Three links, one fixed with 0.1, closing tolerance 0.4: 0.15 for each free one.
  setChain({link(1, 10, 0.1f, 0), link(1, 20, 0, 0, false), link(1, 30, 0, 0, false, true)}, 60, 0.4f, 0);
  // With both surface numbers unset at -11111, the compensating link is the one flagged in the
  // chain.
  EXPECT_EQ(DimChainCalc_DirectTask_MINMAX_Tolerance_EQ(-11111, -11111), 0);
  const auto& c = dimchainState().DimsChain_Model.chain;
  EXPECT_NEAR(c[1].ES - c[1].EI, 0.15, 1e-5);
  EXPECT_NEAR(c[2].ES - c[2].EI, 0.15, 1e-5);
  double es = 0, ei = 0;
  worstCase(es, ei);
  // The compensating link takes up what the others leave, so the sums meet the closing limits
  // themselves and not just their difference.
  EXPECT_NEAR(es, 0.4, 1e-5);
  EXPECT_NEAR(ei, 0, 1e-5);
}

TEST_F(ChainTest, DirectMethodsRefuseWhatTheyCannotMeet) {
  // Nominals that do not add up.
  setChain({link(1, 10, 0, 0, false), link(1, 20, 0, 0, false)}, 31, 0.2f, 0);
  // The nominals add up to 30 while the closing link asks for 31.
  EXPECT_EQ(DimChainCalc_DirectTask_MINMAX_Tolerance_EQ(-11111, -11111), -65836);
  EXPECT_EQ(TErr::getLAST_ERR_MSG(false), "errCalcBADcompareZamDimNOM     30.000 и     31.000");
  // The refusal comes before any deviation is written.
  EXPECT_EQ(dimchainState().DimsChain_Model.chain[0].ES, 0.0f);
  // Within 1e-4 passes.
  setChain({link(1, 10, 0, 0, false), link(1, 20, 0, 0, false)}, 30.00005f, 0.2f, 0);
  EXPECT_EQ(DimChainCalc_DirectTask_MINMAX_Tolerance_EQ(-11111, -11111), 0);
  // Fixed tolerances that leave nothing for the free links: an error, no
  // negative tolerance; and none when they take the closing tolerance exactly
  // (a free link cannot be made with a tolerance of zero either).
  const struct {
    float fixed;
    const char* fixedText;
  } overZam[] = {{0.3f, "     0.300"}, {0.2f, "     0.200"}};
  for (const auto& c : overZam) {
    for (auto method : {DimChainCalc_DirectTask_MINMAX_Tolerance_EQ, DimChainCalc_DirectTask_MINMAX_Qualitet_EQ}) {
      SCOPED_TRACE(c.fixedText);
      // Messages accumulate, so without this the second round's exact comparison would also see
      // the first round's text.
      TErr::ClearLastError();
      // Fixed and closing tolerance come from the same literal 0.2f in the second case, so they
      // are equal to the bit and the boundary itself is tested.
      setChain({link(1, 10, c.fixed, 0), link(1, 20, 0, 0, false), link(1, 30, 0, 0, false, true)}, 60, 0.2f, 0);
      EXPECT_EQ(method(-11111, -11111), -65840);
      EXPECT_EQ(TErr::getLAST_ERR_MSG(false),
                "Допуск замыкающего звена (     0.200) не больше суммы допусков фиксированных звеньев (" +
                    std::string(c.fixedText) + "): назначить допуски остальным звеньям нельзя.");
      EXPECT_EQ(dimchainState().DimsChain_Model.chain[1].ES, 0.0f);
    }
  }
}

TEST_F(ChainTest, DecreasingCompensatingLinkMeetsTheClosingLink) {
  // The closing tolerance is 0.4 and the fixed link takes 0.1, which leaves 0.15 for each of the
  // two others. The limits of the compensating link must be swapped and negated, since it is
  // decreasing; with the signs of an increasing link the width would still fit but the position
  // would be off.
  setChain({link(1, 80, 0, 0, false), link(-1, 30, 0.05f, -0.05f), link(-1, 20, 0, 0, false, true)}, 30, 0.3f, -0.1f);
  ASSERT_EQ(DimChainCalc_DirectTask_MINMAX_Tolerance_EQ(-11111, -11111), 0);
  double es = 0, ei = 0;
  worstCase(es, ei);
  EXPECT_NEAR(es, 0.3, 1e-5);
  EXPECT_NEAR(ei, -0.1, 1e-5);
}

// Records the information boxes the direct methods show.
class NoticeRecorder : public vz::os::BatchDialogPresenter {
 public:
  // The text is copied into a string because a view need not outlive the call.
  void showNotice(std::string_view, std::string_view text) override { shown.emplace_back(text); }
  std::vector<std::string> shown;
};

TEST_F(ChainTest, DirectMethodsShowTheirBoxesAndStillMeetTheClosingLink) {
  using Method = std::int32_t (*)(std::int32_t, std::int32_t);
  const struct {
    Method method;
    const char* name;
  } methods[] = {{DimChainCalc_DirectTask_MINMAX_Tolerance_EQ, "DimChainCalc_DirectTask_MINMAX_Tolerance_EQ"},
                 {DimChainCalc_DirectTask_MINMAX_Qualitet_EQ, "DimChainCalc_DirectTask_MINMAX_Qualitet_EQ"}};
  // 80 - 30 - 20 = 30; the flagged link's coefficient, and the box it draws
  // (the prefix of the method's name), or none.
  const struct {
    std::int32_t compCoef;
    bool flagged;
    const char* box;
  } cases[] = {
      {-1, true, "COMPES ZNAK ERROR!!! "},
      {1, true, nullptr},
      {-1, false, "WARNING!!! Not Find Compensation UNIT!"},
  };
  for (const auto& m : methods) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(m.name) + " coef " + std::to_string(c.compCoef) + (c.flagged ? " flagged" : ""));
      // An increasing compensating link needs other nominals to reach the same closing size: -80 -
      // 30 + 140 = 30.
      const float compNom = c.compCoef > 0 ? 140.0f : 20.0f;
      const float firstNom = c.compCoef > 0 ? -80.0f : 80.0f;
      setChain({link(firstNom < 0 ? -1 : 1, std::fabs(firstNom), 0, 0, false), link(-1, 30, 0.05f, -0.05f),
                link(c.compCoef, compNom, 0, 0, false, c.flagged)},
               30, 0.3f, -0.1f);
      // Declared before the scope that installs it, so it is destroyed after the scope has ended.
      NoticeRecorder boxes;
      vz::os::ScopedDialogPresenter scope(boxes);
      // The boxes are information only: the method still returns 0.
      ASSERT_EQ(m.method(-11111, -11111), 0);
      std::vector<std::string> want;
      if (c.box) want.push_back(std::string(c.box) + m.name);
      EXPECT_EQ(boxes.shown, want);
      // Without a flagged link nothing absorbs the remainder, so only the return code and the box
      // are checked.
      if (!c.flagged) continue;
      // With a compensating link, increasing or decreasing, the links' worst
      // case is exactly the closing link's demand.
      double es = 0, ei = 0;
      worstCase(es, ei);
      EXPECT_NEAR(es, 0.3, 1e-5);
      EXPECT_NEAR(ei, -0.1, 1e-5);
    }
  }
}

TEST_F(ChainTest, CompensatingLinkAndZeroNominalChecks) {
  // Both links are flagged; the search stops at the first and hands back its surface numbers
  // through nr and kr.
  setChain({link(1, 10, 0, 0, false, true), link(1, 20, 0, 0, false, true)});
  std::int32_t nr = -11111, kr = -11111;
  dimchainState().DimsChain_Model.chain[0].NR = 1;
  dimchainState().DimsChain_Model.chain[0].KR = 2;
  EXPECT_EQ(Find_Compensation_Unit(0, nr, kr), 0);
  EXPECT_EQ(nr, 1);
  EXPECT_EQ(kr, 2);
  // With NR and KR given, the link on that path step is taken and freed.
  dimchainState().DimsChain_Model.minPath = {1, 2, 3};
  dimchainState().DimsChain_Model.chain[1].prefixed = true;
  dimchainState().DimsChain_Model.chain[1].ES = 0.4f;
  nr = 3;
  kr = 2;
  // Step 1 of the path joins surfaces 2 and 3, and the order in which they are given does not
  // matter.
  EXPECT_EQ(Find_Compensation_Unit(1, nr, kr), 1);
  EXPECT_FALSE(dimchainState().DimsChain_Model.chain[1].prefixed);
  EXPECT_EQ(dimchainState().DimsChain_Model.chain[1].ES, 0.0f);
  // The first argument names the one step to be tested. Step 0 joins 1 and 2, so the pair 3 and 2
  // does not match, although step 1 would.
  EXPECT_EQ(Find_Compensation_Unit(0, nr, kr), -11111);

  dimchainState().DimsChain_Model.surfs = {{1, 0, 1, 6}, {2, 0, 1, 1}};
  dimchainState().DimsChain_Model.zam.nom = 0;
  dimchainState().DimsChain_Model.zam.NR = 1;
  dimchainState().DimsChain_Model.zam.KR = 2;
  EXPECT_EQ(Check_ZamChain_ZeroNom_SurfTypes(), 0);
  std::swap(dimchainState().DimsChain_Model.zam.NR, dimchainState().DimsChain_Model.zam.KR);
  // The check depends on direction: with a zero nominal the same two surfaces pass as 1 to 2 and
  // raise the warning as 2 to 1. Any nominal off zero, such as 0.01 below, passes either way
  // round.
  EXPECT_EQ(Check_ZamChain_ZeroNom_SurfTypes(), -1);
  dimchainState().DimsChain_Model.zam.nom = 0.01f;
  EXPECT_EQ(Check_ZamChain_ZeroNom_SurfTypes(), 0);
}

TEST_F(ChainTest, EveryMethodAgreesWithAnIndependentComputationOnRandomChains) {
  // The fixed seed repeats the same chains in every run of a build. The numbers a distribution
  // draws are left to the library, so expected values are computed from the chain and never
  // written down.
  std::mt19937 rng(35);
  std::uniform_real_distribution<float> nomDist(1, 400), devDist(0, 0.3f);
  for (int round = 0; round < 20; ++round) {
    // Chain lengths run from 2 to 10.
    const int n = 2 + round % 9;
    T_arrDimensionChain chain;
    for (int i = 0; i < n; ++i) {
      const float up = devDist(rng), down = devDist(rng);
      // Whole nominals keep their sum exact in a 32-bit float, so handing it to the direct methods
      // cannot by itself trip their nominal check.
      chain.push_back(link(rng() % 2 ? 1 : -1, std::round(nomDist(rng)), up, -down));
    }
    // Inverse problem against formulas in double.
    double nominal = 0, sumT = 0, sumT2 = 0, mid = 0;
    for (const auto& l : chain) {
      nominal += l.coef * static_cast<double>(l.nom);
      sumT += static_cast<double>(l.ES) - l.EI;
      sumT2 += (static_cast<double>(l.ES) - l.EI) * (static_cast<double>(l.ES) - l.EI);
      mid += l.coef * (static_cast<double>(l.ES) + l.EI) / 2;
    }
    const auto& z = dimchainState().DimsChain_Model.zam;
    // The limit values are sums of whole sizes in 32-bit floats: their rounding grows with the sizes.
    double sizes = 0;
    for (const auto& l : chain) sizes += l.nom;
    // 1.2e-7 is about the relative step of a 32-bit float. Sizes adding up to 1000 allow 1e-5 +
    // 2.4e-4 = 2.5e-4.
    const double limitsEps = 1e-5 + 2 * sizes * 1.2e-7;
    for (auto method : {DimChainCalc_ReverseTask_LimValues_MINMAX, DimChainCalc_ReverseTask_DeviationValuesMINMAX}) {
      setChain(chain);
      method();
      EXPECT_NEAR(z.nom, nominal, 1e-3) << round;
      EXPECT_NEAR(z.ES - z.EI, sumT, limitsEps) << round;
      EXPECT_NEAR((z.ES + z.EI) / 2, mid, limitsEps) << round;
    }
    setChain(chain);
    DimChainCalc_ReverseTask_MidValues_MINMAX();
    // This method puts the middle deviation into the nominal, so the difference of its limits is
    // compared but not their middle.
    EXPECT_NEAR(z.nom, nominal + mid, 1e-3) << round;
    EXPECT_NEAR(z.ES - z.EI, sumT, 1e-4) << round;
    const double lambda2[] = {1.0 / 9, 1.0 / 6, 1.0 / 3}, t[] = {3.0, 2.3, 1.0};
    for (int law = 0; law < 3; ++law) {
      setChain(chain);
      // The risk entries 8, 5 and 0 stand for the factors 3.0, 2.3 and 1.0 in t, and law picks the
      // matching entry of lambda2.
      DimChainCalc_ReverseTask_DeviationValuesprobability(law == 0 ? 8 : law == 1 ? 5 : 0, law);
      EXPECT_NEAR(z.ES - z.EI, t[law] * std::sqrt(sumT2 * lambda2[law]), 1e-4) << round;
      EXPECT_NEAR((z.ES + z.EI) / 2, mid, 1e-4) << round;
    }
    // Direct problem: the first link fixed, a random one compensating, the rest free.
    T_arrDimensionChain direct = chain;
    // Picks one of the links 1 to n - 1; with n = 2 the remainder is 0 and the only free link
    // compensates.
    const int comp = 1 + static_cast<int>(rng() % static_cast<unsigned>(n - 1));
    for (int i = 1; i < n; ++i) {
      direct[i].prefixed = false;
      direct[i].compensation = i == comp;
      direct[i].ES = direct[i].EI = 0;
    }
    // The closing tolerance is the first link's plus 0.7, so 0.7 is always left for the free links
    // and neither method has a reason to refuse.
    const float zES = static_cast<float>(static_cast<double>(direct[0].ES) - direct[0].EI) + 0.5f, zEI = -0.2f;
    for (auto method : {DimChainCalc_DirectTask_MINMAX_Tolerance_EQ, DimChainCalc_DirectTask_MINMAX_Qualitet_EQ}) {
      setChain(direct, static_cast<float>(nominal), zES, zEI);
      ASSERT_EQ(method(-11111, -11111), 0) << round;
      double es = 0, ei = 0;
      worstCase(es, ei);
      EXPECT_NEAR(es, zES, 1e-4) << round << " " << get_DIMCHAIN_CALC_NAME();
      EXPECT_NEAR(ei, zEI, 1e-4) << round << " " << get_DIMCHAIN_CALC_NAME();
    }
    // Equal tolerances: every free link but the compensating one gets the same share.
    setChain(direct, static_cast<float>(nominal), zES, zEI);
    DimChainCalc_DirectTask_MINMAX_Tolerance_EQ(-11111, -11111);
    // The divisor n - 1 counts the compensating link as well, though only the others are compared
    // below. With n = 8 each share is 0.7 / 7 = 0.1.
    const double share =
        (static_cast<double>(zES) - zEI - (static_cast<double>(direct[0].ES) - direct[0].EI)) / (n - 1);
    for (int i = 1; i < n; ++i)
      if (i != comp) {
        EXPECT_NEAR(dimchainState().DimsChain_Model.chain[i].ES - dimchainState().DimsChain_Model.chain[i].EI, share,
                    1e-5)
            << round;
      }
  }
}

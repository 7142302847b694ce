/*
 * Calculates the closing link of a dimension chain from its links (reverse task), or spreads the
 * closing link's tolerance over the links (direct task). The routines read and change the chain
 * and closing link in dimchainState().DimsChain_Model, so both must be filled beforehand. Each
 * calculation first stores its title, which get_DIMCHAIN_CALC_NAME returns afterwards. The direct
 * methods share DirectTask, which finds the compensating link, gives the free links their
 * tolerances and lets the compensating link take up the rest.
 */
#include "workbench/dimchain/chain_methods.h"

#include "workbench/dimchain/chain_errors.h"
#include "workbench/dimchain/chain_model.h"
#include "workbench/dimchain/chain_search.h"
#include "workbench/dimchain/dimchain_state.h"
#include "workbench/dimchain/int_index.h"
#include "workbench/dimchain/tolerance_table.h"
#include "workbench/model/contour_files.h"
#include "workbench/model/part_records.h"
#include "workbench/os/dialog_service.h"
#include "workbench/os/log.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace vz::dimchain {

namespace {

// Nominals are float sums, so they are compared with this margin and not for equality.
constexpr float kNominalEps = 1e-4f;

detail::ChainMethodsState& state() { return dimchainState().methods; }

bool increasing(const T_DimensionChain& l) { return l.coef > 0; }
float tolerance(const T_DimensionChain& l) { return l.ES - l.EI; }
T_arrDimensionChain& links() { return dimchainState().DimsChain_Model.chain; }
T_DimensionChain& zam() { return dimchainState().DimsChain_Model.zam; }

// The information box of the direct methods (not logged).
void infoBox(const std::string& text) { os::currentDialogPresenter().showNotice("", text); }

// The sign of coef carries the direction: 50 with coef 1 and 30 with coef -1 give 20.
float nominalSum() {
  float n = 0;
  for (const auto& l : links()) n += static_cast<float>(l.coef) * l.nom;
  return n;
}

// The two direct methods differ in the tolerance they give a free link.
class DirectTask {
 public:
  // The name is kept as a view and must outlive the object; both callers pass literals.
  DirectTask(std::string_view method, bool grades) : m_method(method), m_grades(grades) {}

  std::int32_t run(std::int32_t NR, std::int32_t KR) {
    // This must be settled before the loop, because Find_Compensation_Unit writes the ends of a
    // marked link into NR and KR, after which they would look passed in.
    const bool passedIn = NR != DC_NOT_SET_INT && KR != DC_NOT_SET_INT;
    float sum = 0;
    for (std::size_t i = 0; i < links().size(); ++i) {
      auto& l = links()[i];
      // The search runs before the test of prefixed, because it can release the link and zero its
      // deviations, and the link must then count as free. It stops at the first hit.
      if (m_comp == DC_NOT_SET_INT) m_comp = Find_Compensation_Unit(static_cast<std::int32_t>(i), NR, KR);
      sum += static_cast<float>(l.coef) * l.nom;
      if (l.prefixed) {
        ++m_fixedCount;
        m_fixedSum += tolerance(l);
      } else if (m_grades) {
        // The compensating link's unit is included when it is not prefixed, so a share of the
        // tolerance is left for it.
        m_unitSum += l.toleranceUnit;
      }
    }
    // A chain whose nominals do not add up to the closing nominal is refused before tolerances are
    // spread.
    if (std::fabs(sum - zam().nom) > kNominalEps) {
      infoBox("CompareValue(AZnom, zamNOM)  ERROR!!! " + std::string(m_method));
      return dimchainState().DimsChain_Err.SetLastError(errCalcBADcompareZamDimNOM, {sum, zam().nom});
    }
    if (passedIn && m_comp == DC_NOT_SET_INT) infoBox("COMPES NR-KR ERROR!!! " + std::string(m_method));
    // A decreasing compensating link is computed all the same, its deviations
    // taken with its own sign; the box tells the user that the drawing marks a
    // link the formula does not expect, and the log line says what was done.
    if (m_comp != DC_NOT_SET_INT && !increasing(item(links(), m_comp))) {
      infoBox("COMPES ZNAK ERROR!!! " + std::string(m_method));
      os::logLine("Компенсирующее звено уменьшающее: его отклонения считаются со своим знаком (" +
                  std::string(m_method) + ")");
    }

    const auto n = static_cast<std::int32_t>(links().size());
    // With a closing tolerance of 0.7 and fixed links of 0.2 together, 0.5 is left. Nothing left
    // is an error only while there are free links to supply.
    const float available = zam().ES - zam().EI - m_fixedSum;
    if (m_fixedCount < n && available <= 0.0f)
      return dimchainState().DimsChain_Err.SetLastError(errCalcBADtoleranceFixedOverZam,
                                                        {zam().ES - zam().EI, m_fixedSum});
    if (m_fixedCount < n) {
      assignFreeLinks(available, n);
    } else if (!m_grades) {
      infoBox("COLISSION!!! ALL dimPrefixed" + std::string(m_method));
    }
    // Summed only after the free links have their tolerances, since the compensating link gets
    // exactly what these leave over.
    float others = 0;
    for (std::size_t i = 0; i < links().size(); ++i)
      if (static_cast<std::int32_t>(i) != m_comp) others += tolerance(links()[i]);
    if (m_comp == DC_NOT_SET_INT) {
      infoBox("WARNING!!! Not Find Compensation UNIT!" + std::string(m_method));
      return DC_OK;
    }
    closeWithCompensation(others);
    return DC_OK;
  }

 private:
  // A free link gets the common tolerance (equal tolerances) or the tolerance
  // of the common grade for its nominal (equal grades).
  void assignFreeLinks(float available, std::int32_t n) {
    // The caller ensures that at least one link is not fixed, so the divisor is positive. A
    // remainder of 0.5 for four such links, the compensating one included, gives 0.125 each.
    const float common = available / static_cast<float>(n - m_fixedCount);
    std::int32_t grade = DC_NOT_SET_INT;
    if (m_grades) {
      if (m_unitSum == 0.0f) return;  // no free link to share the rest
      // The remainder is scaled by 1000 and divided by the summed tolerance units: 0.5 with a sum
      // of 5 gives 100 units, from which the common grade is chosen.
      grade = GetQualitet_viaUnitsNumber_25346_89(available * 1000.0f / m_unitSum);
    }
    for (std::size_t i = 0; i < links().size(); ++i) {
      auto& l = links()[i];
      if (static_cast<std::int32_t>(i) == m_comp || l.prefixed) continue;
      const float t = m_grades ? GetTolerance_viaQualitet_and_Size_25346_89(grade, l.nom) : common;
      // Only one deviation is set, upward for an increasing link and downward for a decreasing
      // one. The other keeps its value, so the width equals t only if that was 0.
      if (increasing(l)) l.ES = t;
      else l.EI = -t;
    }
  }

  // The compensating link takes the rest of the closing tolerance, placed so
  // that the closing link's mid deviation comes out; a decreasing one enters
  // the closing link with its own sign.
  void closeWithCompensation(float others) {
    // Example: closing link 0.4 / 0, one increasing link 0.1 / 0 and a decreasing compensating
    // link. Tk is 0.3, Ec is 0.2 - 0.05 = 0.15 and becomes -0.15 by the sign, so the link gets 0 /
    // -0.3. Putting it back gives 0.1 + 0.3 = 0.4 and 0 - 0 = 0.
    auto& k = item(links(), m_comp);
    const float sign = increasing(k) ? 1.0f : -1.0f;
    const float Tk = zam().ES - zam().EI - others;
    float Ec = (zam().ES + zam().EI) * 0.5f;
    for (std::size_t i = 0; i < links().size(); ++i)
      if (static_cast<std::int32_t>(i) != m_comp)
        Ec += static_cast<float>(-links()[i].coef) * (links()[i].ES + links()[i].EI) * 0.5f;
    Ec *= sign;
    k.ES = Ec + Tk / 2;
    k.EI = Ec - Tk / 2;
  }

  std::string_view m_method;
  bool m_grades;
  // The run starts from these values and only adds to the sums, so an object serves for one run.
  std::int32_t m_comp = DC_NOT_SET_INT;
  std::int32_t m_fixedCount = 0;
  float m_fixedSum = 0, m_unitSum = 0;
};

// One example: the surfaces section, a blank line and the dimensions section.
bool writeExample(const std::string& fileName, int surfaces, const std::vector<std::string>& dims, std::size_t width) {
  std::vector<std::string> lines{"[surfsPARAM]"};
  for (int s = 1; s <= surfaces; ++s) lines.push_back(std::to_string(s) + "=4, , , , , , , , , , , , , *");
  lines.push_back("");
  lines.push_back("[dimsPARAM]");
  for (const auto& d : dims) {
    std::string line = d;
    // Fields are filled up to ten commas: a line with four gets six more. The blanks up to width
    // come afterwards, and longer lines are not cut.
    for (auto commas = std::count(line.begin(), line.end(), ','); commas < 10; ++commas) line += ", ";
    lines.push_back(line);
  }
  std::string text;
  for (auto& l : lines) {
    if (l.size() < width) l.append(width - l.size(), ' ');
    text += l + "\r\n";
  }
  return model::writeContourFileWhole(fileName, text);
}

}  // namespace

// The closing dimension is a bare "@" because its values are the result of the reverse task.
bool Write_DimsChain_Example_ReverseTask(const std::string& fileName) {
  return writeExample(fileName, 9,
                      {"1=1, 2, 1, , -0.015", "2=2, 8, 206, 0.35, -0.05", "3=8, 9, 1, , -0.015", "4=1, 3, 10, , -0.06",
                       "5=5, 4, -19, , -0.12", "6=6, 5, -150, -0.08, -0.24", "7=7, 6, -19, , -0.12",
                       "8=9, 7, -10, , -0.06", "9=3, 4, @"},
                      40);
}

// Here the closing dimension has a nominal and a deviation, which the direct task needs as input.
bool Write_DimsChain_Example_DirectTask(const std::string& fileName) {
  return writeExample(
      fileName, 6, {"1=1, 3, 150", "2=3, 4, #50", "3=4, 6, 30, 0.2", "4=5, 2, -200", "5=6, 5, -30", "6=1, 2, @0, 0.7"},
      36);
}

// A decreasing link makes the closing link largest when it is smallest itself, hence EI in the
// maximum. Example: 50 +0.2/0 increasing and 30 0/-0.1 decreasing give 50.2 - 29.9 = 20.3 and 50 -
// 30 = 20, so nominal 20, ES 0.3, EI 0. The limits use only the sign of coef but nominalSum
// multiplies by it, so they agree for coefficients of 1 and -1.
std::int32_t DimChainCalc_ReverseTask_LimValues_MINMAX() {
  state().title = "Обратная задача. Способ предельных значений. MinMax.";
  float mx = 0, mn = 0;
  for (const auto& l : links()) {
    if (increasing(l)) {
      mx += l.nom + l.ES;
      mn += l.nom + l.EI;
    } else {
      mx -= l.nom + l.EI;
      mn -= l.nom + l.ES;
    }
  }
  const float n = nominalSum();
  zam().nom = n;
  zam().ES = mx - n;
  zam().EI = mn - n;
  return DC_OK;
}

// The nominal becomes the middle of the field and the deviations are symmetric: the same two links
// give 20.15 with 0.15 either way, again 20 to 20.3.
std::int32_t DimChainCalc_ReverseTask_MidValues_MINMAX() {
  state().title = "Обратная задача. Способ средних значений. MinMax.";
  float mid = 0, half = 0;
  for (const auto& l : links()) {
    mid += static_cast<float>(l.coef) * ((l.nom + l.EI) + (l.nom + l.ES)) * 0.5f;
    half += (l.ES - l.EI) * 0.5f;
  }
  zam().nom = mid;
  zam().ES = half;
  zam().EI = -half;
  return DC_OK;
}

// Adds deviations alone, so no large sums are subtracted and fewer float digits are lost than with
// the limits.
std::int32_t DimChainCalc_ReverseTask_DeviationValuesMINMAX() {
  state().title = "Обратная задача. Способ отклонений. MinMax.";
  float es = 0, ei = 0;
  for (const auto& l : links()) {
    if (increasing(l)) {
      es += l.ES;
      ei += l.EI;
    } else {
      es -= l.EI;
      ei -= l.ES;
    }
  }
  zam().nom = nominalSum();
  zam().ES = es;
  zam().EI = ei;
  return DC_OK;
}

std::int32_t DimChainCalc_ReverseTask_DeviationValuesprobability(std::int32_t risk, std::int32_t law) {
  // An index outside its table is replaced by the default, so the lookups below stay in range.
  if (risk < 0 || risk >= static_cast<std::int32_t>(LAPLAS_RISKS.size())) risk = DEFAULT_LAPLAS_RISK;
  if (law < 0 || law >= static_cast<std::int32_t>(LAMBDA_TYPES.size())) law = DEFAULT_LAMBDA_TYPE;
  const auto& r = item(LAPLAS_RISKS, risk);
  const auto& lt = item(LAMBDA_TYPES, law);
  state().title = std::string("Обратная задача. Способ отклонений. ВЕРОЯТНОСТЬ.") + "\r" +
                  "Риск по Лапласу: " + std::string(r.name) + ".  " + std::string(lt.name);
  float ec = 0, squares = 0;
  for (const auto& l : links()) {
    ec += static_cast<float>(l.coef) * (l.ES + l.EI) * 0.5f;
    const long double t = tolerance(l);
    squares += static_cast<float>(t * t);
  }
  // Tolerances add as a root of squares: 0.3 and 0.4 give 0.5 instead of 0.7, before the factors
  // for risk and distribution law.
  const auto T = static_cast<float>(static_cast<double>(r.t) *
                                    std::sqrt(static_cast<double>(squares) * static_cast<double>(lt.lambda2)));
  zam().nom = nominalSum();
  zam().ES = ec + T / 2;
  zam().EI = ec - T / 2;
  return DC_OK;
}

std::int32_t DimChainCalc_DirectTask_MINMAX_Tolerance_EQ(std::int32_t NR, std::int32_t KR) {
  state().title = "Прямая задача. Способ равных допусков. MinMax.";
  return DirectTask("DimChainCalc_DirectTask_MINMAX_Tolerance_EQ", false).run(NR, KR);
}

std::int32_t DimChainCalc_DirectTask_MINMAX_Qualitet_EQ(std::int32_t NR, std::int32_t KR) {
  state().title = "Прямая задача. Способ равных квалитетов. MinMax.";
  return DirectTask("DimChainCalc_DirectTask_MINMAX_Qualitet_EQ", true).run(NR, KR);
}

std::string get_DIMCHAIN_CALC_NAME() { return state().title; }

// Stored unchecked and only handed back by the two getters; the probability method takes its own
// arguments and checks them there.
void SetLaplasRisk_and_LambdaType(std::int32_t risk, std::int32_t law) {
  state().risk = risk;
  state().law = law;
}

std::int32_t DimChain_LaplasRisk() { return state().risk; }
std::int32_t DimChain_LambdaType() { return state().law; }

// With both ends given, link i is accepted if it is the step between them, and is released for
// calculation. Otherwise a link marked as compensating is accepted and its ends are returned in NR
// and KR. A later call with the same variables would take the first way, so the caller stops at a
// hit.
std::int32_t Find_Compensation_Unit(std::int32_t i, std::int32_t& NR, std::int32_t& KR) {
  if (!inRange(links(), i)) return DC_NOT_SET_INT;
  auto& l = item(links(), i);
  if (NR != DC_NOT_SET_INT && KR != DC_NOT_SET_INT) {
    if (!Is_MinPath_Step_Between(i, NR, KR)) return DC_NOT_SET_INT;
    l.prefixed = false;
    l.ES = 0;
    l.EI = 0;
    return i;
  }
  if (!l.compensation) return DC_NOT_SET_INT;
  NR = l.NR;
  KR = l.KR;
  return i;
}

// The types are compared only for a closing nominal of about zero, and their order from NR to KR
// counts: left then right gives the warning. The code is returned, not recorded.
std::int32_t Check_ZamChain_ZeroNom_SurfTypes() {
  if (std::fabs(zam().nom) > kNominalEps) return DC_OK;
  const std::int32_t a = Get_DimsChain_SurfType(zam().NR), b = Get_DimsChain_SurfType(zam().KR);
  if ((a == model::SURF_RIGHT && b == model::SURF_LEFT) || (a == model::SURF_SHAFT && b == model::SURF_HOLE))
    return DC_OK;
  return warnSurfsTypeInZERRO_NOM_ZamChain;
}

}  // namespace vz::dimchain

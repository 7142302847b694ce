#pragma once
// The six calculation methods of a design dimension chain: four for the
// inverse problem (from the links to the closing link) and two for the direct
// problem (from the closing link's demands to the links' tolerances, with a
// compensating link that takes the rest). They work on the chain and the
// closing link of DimsChain_Model, in place.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace vz::dimchain {

enum TDimChainCalcKind : std::int32_t {
  ReverseTask_LimValues_MINMAX = 0,
  ReverseTask_MidValues_MINMAX = 1,
  ReverseTask_DeviationValuesMINMAX = 2,
  ReverseTask_DeviationValuesprobability = 3,
  DirectTask_MINMAX_Tolerance_EQ = 4,
  DirectTask_MINMAX_Qualitet_EQ = 5,
  NeedUserAskAbout_DimCalc = 6,  ///< ask the user, then run the kind chosen
};

/// A risk level of the probabilistic method: percent of closing links outside the limits, and t.
struct TLaplasRiskInfo {
  std::string_view name;
  float t;
};
inline constexpr std::array<TLaplasRiskInfo, 10> LAPLAS_RISKS = {{{"32", 1.0f},
                                                                  {"23", 1.2f},
                                                                  {"16", 1.4f},
                                                                  {"9", 1.7f},
                                                                  {"4.6", 2.0f},
                                                                  {"2.1", 2.3f},
                                                                  {"0.94", 2.6f},
                                                                  {"0.51", 2.8f},
                                                                  {"0.27", 3.0f},
                                                                  {"0.1", 3.3f}}};

/// A distribution law: relative dispersion coefficient and its name in the method title.
struct TLambdaTypeInfo {
  float lambda2;
  std::string_view name;
};
inline const std::array<TLambdaTypeInfo, 3> LAMBDA_TYPES = {{{1.0f / 9.0f, "Нормальное распределение (Гаусс) 1/9"},
                                                             {1.0f / 6.0f, "Треугольник (Симпсон) 1/6"},
                                                             {1.0f / 3.0f, "Равной вероятности 1/3"}}};

inline constexpr std::int32_t DEFAULT_LAPLAS_RISK = 8;  ///< 0.27 %
inline constexpr std::int32_t DEFAULT_LAMBDA_TYPE = 0;  ///< normal law

namespace detail {
/// The name of the method run last and the probability settings.
struct ChainMethodsState {
  std::string title;
  std::int32_t risk = DEFAULT_LAPLAS_RISK;
  std::int32_t law = DEFAULT_LAMBDA_TYPE;
  bool operator==(const ChainMethodsState&) const = default;
};
}  // namespace detail

std::int32_t DimChainCalc_ReverseTask_LimValues_MINMAX();
std::int32_t DimChainCalc_ReverseTask_MidValues_MINMAX();
std::int32_t DimChainCalc_ReverseTask_DeviationValuesMINMAX();
std::int32_t DimChainCalc_ReverseTask_DeviationValuesprobability(std::int32_t risk, std::int32_t law);
/// NR and KR name a compensating link chosen by the caller; -11111 takes the flagged one.
std::int32_t DimChainCalc_DirectTask_MINMAX_Tolerance_EQ(std::int32_t NR, std::int32_t KR);
std::int32_t DimChainCalc_DirectTask_MINMAX_Qualitet_EQ(std::int32_t NR, std::int32_t KR);

/// The title of the method that ran last.
std::string get_DIMCHAIN_CALC_NAME();
void SetLaplasRisk_and_LambdaType(std::int32_t risk, std::int32_t law);
std::int32_t DimChain_LaplasRisk();
std::int32_t DimChain_LambdaType();
/// Back to the start state: no title, risk 0.27 %, normal law.

/// The two example projects of the module as project-copy files: the inverse
/// problem (nine links, all fixed) and the direct problem (with a compensating
/// link); every line padded with blanks (40, resp. 36 characters) and ended by
/// a carriage return and a line feed. False when the file cannot be written.
bool Write_DimsChain_Example_ReverseTask(const std::string& fileName);
bool Write_DimsChain_Example_DirectTask(const std::string& fileName);

/// The index of link i when it is the compensating link, else -11111 (NR, KR in and out).
std::int32_t Find_Compensation_Unit(std::int32_t i, std::int32_t& NR, std::int32_t& KR);
/// 0, or -1 for a closing link of nominal 0 between surfaces of unsuitable types.
std::int32_t Check_ZamChain_ZeroNom_SurfTypes();

}  // namespace vz::dimchain

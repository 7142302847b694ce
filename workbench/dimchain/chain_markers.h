#pragma once
// The markers and result codes of the dimension-chain module: what a field
// holds while it has no value, what a search answers when it finds nothing,
// and the codes the chain routines return.

#include <cstdint>

namespace vz::dimchain {

inline constexpr std::int32_t DC_NOT_SET_INT = -11111;  ///< integer without a value
inline constexpr float DC_NOT_SET_REAL = -11111.0f;     ///< real without a value
inline constexpr std::int32_t DC_NOT_FOUND = -65535;    ///< index not found

inline constexpr std::int32_t DC_OK = 0;

}  // namespace vz::dimchain

namespace vz::dimchain {

// The message codes of the chain module (texts in chain_errors.cpp).
inline constexpr std::int32_t warnSurfsTypeInZERRO_NOM_ZamChain = -1;
inline constexpr std::int32_t warnDimCnainZAM_NRcoord_bigger_KRcoord = -2;
inline constexpr std::int32_t warnDimChainXTO_COAT_dim = -3;
inline constexpr std::int32_t errCOMMON_Input_OutPut = -65535;
inline constexpr std::int32_t errReadSURFfile = -65536;
inline constexpr std::int32_t errReadDIMfile = -65537;
inline constexpr std::int32_t errBadSURFfile = -65538;
inline constexpr std::int32_t errBadDIMfile = -65539;
inline constexpr std::int32_t errWriteSURFfile = -65540;
inline constexpr std::int32_t errWriteDIMfile = -65541;
inline constexpr std::int32_t errBadDIMfileChainZAM = -65542;
inline constexpr std::int32_t errBadDIMfileChainCOMPENS = -65543;
inline constexpr std::int32_t errReadVORzfile = -65545;
inline constexpr std::int32_t errBadVORzfileGSURF = -65546;
inline constexpr std::int32_t errBadVORzfileGSURFtype = -65547;
inline constexpr std::int32_t errBadVORzfileGSURFdir = -65548;
inline constexpr std::int32_t errBadVORzfileGTKR = -65549;
inline constexpr std::int32_t errBadVORzfileChainZAMNotUnic = -65550;
inline constexpr std::int32_t errBadVORzfileNotFindChainZAM = -65551;
inline constexpr std::int32_t errBadVORzfileChaincompensationUnitNotUnic = -65552;
inline constexpr std::int32_t errWriteERRORfile = -65553;
inline constexpr std::int32_t errReadAssInifile = -65555;
inline constexpr std::int32_t errReadAssInifileSECTION = -65556;
inline constexpr std::int32_t errReadAssSURFfile = -65557;
inline constexpr std::int32_t errReadAssDIMfile = -65558;
inline constexpr std::int32_t errReadAssInifileAliasID = -65559;
inline constexpr std::int32_t errWriteAssSURFfile = -65560;
inline constexpr std::int32_t errWriteAssDIMfile = -65561;
inline constexpr std::int32_t errReadAssInifileSurfID = -65562;
inline constexpr std::int32_t errTooManySurfsInAssSURFfile = -65585;
// Messages of our own beside the table's: they explain what the table's codes only name.
inline constexpr std::int32_t errBadVORzfileGTKRnomComma = -65563;       ///< a nominal with a decimal comma
inline constexpr std::int32_t errDimChainPathsDiffer = -65564;           ///< why -65625 stopped the search
inline constexpr std::int32_t errDimChainZamSurfNotLinked = -65565;      ///< why a negated surface number did
inline constexpr std::int32_t errBadVORzfileGTKRnomNumber = -65566;      ///< a nominal no calculation takes
inline constexpr std::int32_t errBadVORzfileGTKRnomNotRead = -65567;     ///< a nominal the chain reads no number from
inline constexpr std::int32_t errCalcBADtoleranceFixedOverZam = -65840;  ///< no tolerance left for the free links
inline constexpr std::int32_t errBadALGORITHM = -65625;
inline constexpr std::int32_t errBadCOORDsurfs = -65626;
inline constexpr std::int32_t errBadDimChainCalcKind = -65627;
inline constexpr std::int32_t errEmptyTREE = -65628;
inline constexpr std::int32_t errFileNameIsEmpty = -65735;
inline constexpr std::int32_t errFileNotEXISTs = -65736;
inline constexpr std::int32_t errCalcBADcompareZamDimNOM = -65836;
inline constexpr std::int32_t errCalcBADcompensationNRKR = -65837;
inline constexpr std::int32_t errCalcBADcompensationUnitZNAK = -65838;
inline constexpr std::int32_t errCalcBADcompensationALLisPrefixed = -65839;

}  // namespace vz::dimchain

/*
 * Turns message codes into texts, fills in their arguments and collects the results in the one
 * error state held by dimchainState(). A recording call gets its text through the virtual
 * _getERRORmsg, formats it and hands it to appendMessage, which stores it both in a joined text
 * and in a list. The two copies are emptied separately, so a caller can take the text while
 * Write_DimsChain_ErrorFile still finds the list. ClearLastError has to come before a new run, or
 * its messages are added behind the earlier ones.
 */
#include "workbench/dimchain/chain_errors.h"

#include "workbench/dimchain/dimchain_state.h"
#include "workbench/model/service_files.h"
#include "workbench/os/codepage.h"
#include "workbench/os/log.h"

#include <algorithm>
#include <fstream>
#include <string_view>

namespace vz::dimchain {

namespace {

// The text is a format string: its placeholders must agree in number and type with the arguments
// the callers pass to SetLastError for that code.
struct ChainMessage {
  std::int32_t code;
  std::string_view text;
  /// The code's name, for the log, where the text says it in words instead.
  std::string_view word = {};
};

// The texts are exact, trailing blanks included: the result text shows them as they stand.
constexpr ChainMessage kChainMessages[] = {
    {0, "NOerr                           "},
    {-1, "WDC1 warnSurfsTypeInZERRO_NOM_ZamChain NR=%d KR=%d!\n~\n"},
    {-2, "WDC2 warnDimCnainZAM_NRcoord_bigger_KRcoord NR=%d KR=%d !\n~\n"},
    {-3, "warnDimChainXTO_COAT_dim NR=%d KR=%d\n~\n"},
    {-65535, "errCOMMON_Input_OutPut %s       "},
    {-65536, "errReadSURFfile: %s             "},
    {-65537, "errReadDIMfile: %s              "},
    {-65538, "errBadSURFfile: %s              "},
    {-65539, "errBadDIMfile: %s               "},
    {-65540, "errWriteSURFfile                "},
    {-65541, "errWriteDIMfile                 "},
    {-65542, "errBadDIMfileChainZAM           "},
    {-65543, "errBadDIMfileChainCOMPENS       "},
    {-65545, "errReadVORzfile                 "},
    {-65546, "errBadVORzfileGSURF    : %s     "},
    {-65547, "errBadVORzfileGSURFtype: %s     "},
    {-65548, "errBadVORzfileGSURFdir : %s     "},
    {-65549, "errBadVORzfileGTKR %d           "},
    {-65550, "В чертеже указано больше одного замыкающего звена (знак @ в поле номинал размера)"},
    {-65551,
     "В проекте нет замыкающего звена конструкторской размерной цепи. Отметьте его знаком @ в поле номинала "
     "одного размера таблицы «Чертеж» (например, @ или @40) и повторите расчет.",
     "errBadVORzfileNotFindChainZAM"},
    {-65552, "errBadVORzfileChaincompensationUnitNotUnic"},
    {-65553, "errWriteERRORfile: %s"},
    {-65555, "errReadAssInifile: %s           "},
    {-65556, "errReadAssInifileSECTION : %s\nсекция: %s"},
    {-65557, "errReadAssSURFfile: %s          "},
    {-65558, "errReadAssDIMfile: %s           "},
    {-65559, "errReadAssInifileAliasID: %s\nалиас: %s"},
    {-65560, "errWriteAssSURFfile: %s          "},
    {-65561, "errWriteAssDIMfile: %s           "},
    {-65562, "errReadAssInifileSurfID: %s\nстрока: %s"},
    {-65563, "Номинал размера записан с десятичной запятой (строка %d таблицы чертежа): %s. Запишите его с точкой."},
    {-65564,
     "Между поверхностями %d и %d несколько кратчайших цепей (%s и %s): цепь не определена однозначно. "
     "Уточните размеры чертежа."},
    {-65565, "Поверхность %d замыкающего звена не связана ни с одним другим размером чертежа."},
    {-65566, "%s размера в строке %d таблицы чертежа расчет не примет: %s."},
    {-65567, "%s (строка %d таблицы чертежа, номинал %s)."},
    {-65585, "errTooManySurfsInAssSURFfile %d\n%s"},
    {-65625, "errBadALGORITHM                 "},
    {-65626, "errBadCOORDsurfs %s             "},
    {-65627, " errBadDimChainCalcKind %d      "},
    {-65628, "errEmptyTREE                    "},
    {-65735, "errFileNameIsEmpty"},
    {-65736, "errFileNotEXISTs %s !!!!!!!!!!!!"},
    {-65836, "errCalcBADcompareZamDimNOM %10.3f и %10.3f"},
    {-65837, "errCalcBADcompensationNRKR         "},
    {-65838, "errCalcBADcompensationUnitZNAK     "},
    {-65839, "errCalcBADcompensationALLisPrefixed"},
    {-65840,
     "Допуск замыкающего звена (%10.3f) не больше суммы допусков фиксированных звеньев (%10.3f): "
     "назначить допуски остальным звеньям нельзя."},
};

// The state of the whole class family.
detail::ChainErrState& state() { return dimchainState().errors; }

// An empty joined text takes the message without a leading line feed, which is also the case right
// after getLAST_ERR_MSG has emptied it.
void appendMessage(const std::string& message) {
  auto& s = state();
  if (s.lastMessage.empty()) s.lastMessage = message;
  else s.lastMessage += "\n" + message;
  s.messages.push_back(message);
}

}  // namespace

std::string TErr::_getERRORmsg(std::int32_t CodeErr) const {
  state().unknown = false;
  if (CodeErr == 0) return "NOerr                           ";
  if (CodeErr == errCOMMON_Input_OutPut) return "errCOMMON_Input_OutPut %s       ";
  state().unknown = true;
  return "UnKNOWN_ERROR!! Code=" + std::to_string(CodeErr);
}

// The first entry with the code wins. Both codes the base class knows are in the table too, so the
// base call is reached only for unknown ones: 5 gives "UnKNOWN_ERROR!! Code=5" and leaves the
// unknown flag set.
std::string TErr_DimsChain::_getERRORmsg(std::int32_t CodeErr) const {
  state().unknown = false;
  for (const auto& m : kChainMessages)
    if (m.code == CodeErr) return std::string(m.text);
  state().unknown = true;
  return TErr::_getERRORmsg(CodeErr);
}

// The copy is made before the clearing. The last code and the cell address stay as they were.
std::string TErr::getLAST_ERR_MSG(bool ResetMsg) {
  std::string text = state().lastMessage;
  if (ResetMsg) state().lastMessage.clear();
  return text;
}

void TErr::ClearLastError() {
  auto& s = state();
  s.lastCode = 0;
  s.lastMessage.clear();
  s.messages.clear();
  s.table = s.row = s.col = DC_NOT_FOUND;
}

// The log line is written only for codes whose table entry has a word. When the arguments do not
// fit the placeholders, the unformatted text is recorded behind a "BAD Args" line, so the message
// is not lost.
std::int32_t TErr::SetLastError(std::int32_t code, const std::vector<FormatArg>& args) const {
  state().lastCode = code;
  for (const auto& m : kChainMessages)
    if (m.code == code && !m.word.empty())
      os::logLine("{ERR}" + std::string(m.word) + " (" + std::to_string(code) + ")");
  const std::string text = _getERRORmsg(code);
  const auto formatted = model::tryFormat(text, args);
  appendMessage(formatted ? *formatted : "BAD Args for ERROR MSG!!!\n" + text);
  return code;
}

std::int32_t TErr::SetLastErrorWithGridAddr(std::int32_t code, const std::vector<FormatArg>& args,
                                            const TIntArr& gridAddr) const {
  SetLastError(code, args);
  auto& s = state();
  // The cases fall through from the longest address to the shortest: {0, 5} sets row 5 and table 0
  // and leaves the column as it was.
  switch (gridAddr.size()) {
    case 0:
      break;
    case 3:
      s.col = gridAddr[2];
      [[fallthrough]];
    case 2:
      s.row = gridAddr[1];
      [[fallthrough]];
    case 1:
      s.table = gridAddr[0];
      break;
    // More than three values leave the cell untouched and add a warning. SetLastError has just put
    // a message into the joined text, so the line feed can go in front without a check.
    default: {
      const std::string warning =
          std::string("SYSTEM WARNING!!! BAD GridAddr count:" + std::to_string(gridAddr.size())).substr(0, 255);
      s.lastMessage += "\n" + warning;
      s.messages.push_back(warning);
    }
  }
  return code;
}

std::int32_t TErr::SetLastErrorCode(std::int32_t code) const { return SetLastError(code, {FormatArg("")}); }

// No text is looked up here, so the unknown flag is reset by hand.
std::int32_t TErr::SetLastErrorText(std::int32_t code, const std::string& text) const {
  state().lastCode = code;
  state().unknown = false;
  appendMessage(text);
  return code;
}

std::vector<std::string> TErr::GetErrorsList(bool ResetList) {
  std::vector<std::string> list = state().messages;
  if (ResetList) state().messages.clear();
  return list;
}

std::int32_t TErr::lastCode() { return state().lastCode; }
std::int32_t TErr::gridTable() { return state().table; }
std::int32_t TErr::gridRow() { return state().row; }
std::int32_t TErr::gridCol() { return state().col; }
bool TErr::unknownCode() { return state().unknown; }

std::int32_t Write_DimsChain_ErrorFile(const std::string& fileName) {
  // The codes are negative, so "greater or equal" means less severe: 0, the warnings -1 to -3 and
  // -65535 itself produce no file, while -65536 does.
  if (TErr::lastCode() >= errCOMMON_Input_OutPut) return DC_OK;
  std::ofstream f;
  if (!model::Rewrite_ServiceFile(f, fileName))
    return dimchainState().DimsChain_Err.SetLastError(errWriteERRORfile, {fileName});
  // Only table 0 gives "KDCS"; a table that is not set (-65535) counts as "KDCD".
  const std::string word = TErr::gridTable() == 0 ? "KDCS" : "KDCD";
  std::string text = word + " ";
  for (const auto& m : TErr::GetErrorsList(false)) text += m + "\n";
  // The column comes before the row, and an unset one (-65535) is written as 0: table 0, row 5 and
  // no column end the file with KDCS, 0, 5, 0 on separate lines. The \x1A is the DOS end-of-file
  // character between the messages and the address.
  text += "\n\x1A\n" + word + "\n" + std::to_string(std::max(0, TErr::gridCol())) + "\n" +
          std::to_string(std::max(0, TErr::gridRow())) + "\n0";
  f << os::utf8ToCp866(text) << "\n";
  return DC_OK;
}

}  // namespace vz::dimchain

#pragma once
// Messages of the in-process modules as negative codes: a class turns a code
// into its text, fills the text's placeholders and gathers every message of a
// run, so that the caller can show them all at once. The state is shared by
// the whole class family (one text, one list and one cell address for the
// program), so every module that records through any instance adds to the
// same text. The chain modules record through DimsChain_Err.

#include "workbench/dimchain/chain_markers.h"
#include "workbench/model/number_text.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vz::dimchain {

using model::FormatArg;
using model::TIntArr;

class TErr {
 public:
  virtual ~TErr() = default;
  /// The text of a code for this class; sets the unknown-code flag for a code it does not know.
  virtual std::string _getERRORmsg(std::int32_t CodeErr) const;

  /// Every message recorded since the last clearing, joined by line feeds;
  /// with ResetMsg that text is emptied (the list stays).
  static std::string getLAST_ERR_MSG(bool ResetMsg = true);
  static void ClearLastError();
  /// Records one message (the code's text filled with the arguments) and returns the code.
  std::int32_t SetLastError(std::int32_t code, const std::vector<FormatArg>& args) const;
  /// The same, and the table, row and column of the cell it refers to (1 to 3 values).
  std::int32_t SetLastErrorWithGridAddr(std::int32_t code, const std::vector<FormatArg>& args,
                                        const TIntArr& gridAddr) const;
  /// SetLastError with one empty text as the argument.
  std::int32_t SetLastErrorCode(std::int32_t code) const;
  /// Records the code with a text of the caller's own instead of the code's text.
  std::int32_t SetLastErrorText(std::int32_t code, const std::string& text) const;
  /// Every recorded message; with ResetList the list is emptied.
  static std::vector<std::string> GetErrorsList(bool ResetList);

  static std::int32_t lastCode();
  /// Table, row and column of the recorded cell; -65535 when not set.
  static std::int32_t gridTable();
  static std::int32_t gridRow();
  static std::int32_t gridCol();
  static bool unknownCode();
};

class TErr_DimsChain : public TErr {
 public:
  std::string _getERRORmsg(std::int32_t CodeErr) const override;
  /// The messages live in the library's state, so every instance is alike.
  bool operator==(const TErr_DimsChain&) const { return true; }
};

namespace detail {
/// What the class family records: the last code and message, every message
/// since the last clearing, the cell the last one refers to.
struct ChainErrState {
  std::int32_t lastCode = 0;
  std::string lastMessage;
  std::vector<std::string> messages;
  std::int32_t table = DC_NOT_FOUND, row = DC_NOT_FOUND, col = DC_NOT_FOUND;
  bool unknown = false;
  bool operator==(const ChainErrState&) const = default;
};
}  // namespace detail

/// Writes the recorded messages as an error file ("KDCS"/"KDCD" records) when
/// the last code is below -65535; 0, or -65553 (recorded) when the file
/// cannot be written.
std::int32_t Write_DimsChain_ErrorFile(const std::string& fileName);

}  // namespace vz::dimchain

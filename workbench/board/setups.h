#pragma once
// A setup: one clamping of the part within an operation, with the range of
// the operation's transitions it covers, its roughness, its two bases with
// their runouts, the minimal allowances, whether its sketch is mirrored and
// its CAD drawing. Read from a setup record line (the frame's setup file) or
// from a line of the project's "OPERS" section; written as a record line.

#include "workbench/model/part_records.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace vz::board {

inline constexpr std::int32_t PEREHOD_FROM_DEFAULT = 0;
inline constexpr std::int32_t PEREHOD_TO_DEFAULT = 65535;
/// The bounds read from a range text whose number is missing or not one.
inline constexpr std::int32_t PEREHOD_FROM_OPEN = -11111;
inline constexpr std::int32_t PEREHOD_TO_OPEN = 11111;
inline constexpr std::int64_t OPER_NAME_CODE_DEFAULT = 41;
inline constexpr const char* RZRA_EMPTY = "RzRaEmpty";
inline constexpr const char* UST_MIRROR_TEXT = "MIRROR";
inline constexpr const char* UST_NORMAL_TEXT = "NORMAL";
/// The identifier of a "OPERS" line without "=".
inline constexpr const char* UST_ID_NOT_SET = "-11111.0";
inline constexpr const char* OPERS_SECTION = "OPERS";

/// The setup suffixes, in the order the setups of one operation are looked
/// up: none, two Latin letters, then Cyrillic letters (no "Й").
inline constexpr std::array<const char*, 15> UstanovSuffixes = {"",  "A", "B", "А", "Б", "В", "Г", "Д",
                                                                "Е", "Ж", "З", "И", "К", "Л", "М"};

struct TPerehodRange {
  std::int32_t From = PEREHOD_FROM_DEFAULT;
  std::int32_t To = PEREHOD_TO_DEFAULT;
};

class TUstanov {
 public:
  explicit TUstanov(const std::string& id);
  static std::unique_ptr<TUstanov> CreateFromRecord(const std::string& line);
  static std::unique_ptr<TUstanov> CreateFromIniLine(const std::string& line);

  std::string UstID;  ///< the operation number, optionally "." and the setup suffix
  std::string UstNo;  ///< the setup suffix: what follows the first "." of UstID
  std::int64_t OperNameCode = OPER_NAME_CODE_DEFAULT;
  TPerehodRange PerehodRange;
  std::string RzRa = RZRA_EMPTY;
  std::int32_t BaseD = 0;  ///< base surface in the diameter direction
  float BaseDBien = 0;
  std::int32_t BaseL = 0;  ///< base surface in the length direction
  float BaseLBien = 0;
  float ZminD = 0, ZminL = 0;
  bool Mirror = false;
  std::string CADFile;

  void SetUstID(const std::string& id);
  std::string Make_ONE_OperUstanov_Fld_Key_string() const;
  /// The record's transition number, or else its TMAR number, lies in the range.
  bool IsDimInPerehodRange(const model::TDimensionAndBienItemSet& r) const;
};

TPerehodRange ParsePerehodRange(const std::string& text);
std::string _make_perehodRange(std::int32_t from, std::int32_t to);

}  // namespace vz::board

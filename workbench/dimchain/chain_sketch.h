#pragma once
// The chain as a sketch in the kernel's own result formats: a contour file
// with a short stroke per surface of the chain's path and a dimension record
// file with one record line per link and one for the closing link, so that
// the technology board can show the chain. Also the module's readers of
// contour and record files and its record-line builder, whose quoting differs
// from the project model's in one point: a TAG value stands in double quotes.

#include "workbench/dimchain/chain_model.h"
#include "workbench/model/contour_files.h"
#include "workbench/model/dim_records.h"

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace vz::dimchain {

using model::TFLDS;

/// The sketch step before the first sketch.
inline constexpr std::int32_t DimsChain_StartSketchStep = 70;

namespace detail {
/// The sketch step of the last sketch and the level counters of its record
/// lines: increasing links above the part, decreasing below.
struct SketchState {
  std::int32_t step = DimsChain_StartSketchStep;
  float inc = 0, dec = 0;
  bool operator==(const SketchState&) const = default;
};
}  // namespace detail

/// The sketch step of the last sketch (70 at start).
std::int32_t DimsChain_Sketch_Step();

/// 0, -65540 when the contour file cannot be written, -65541 for the record file.
std::int32_t Write_DimsChain_CTR_and_DIM_Files(const std::string& ctrFile, const std::string& dimFile);
void Write_DimsChain_DIM_Line(std::ostream& f, std::int32_t dir, const T_DimensionChain& link, bool closing);
void Write_CTR_operHeader_Line(std::ostream& f, float maxX, float maxY, std::int32_t oper, std::int32_t count);
void Write_CTR_SurfLine(std::ostream& f, const T_SURFline& line);

void Init_SURFline(T_SURFline& line);
void Make_SURFline(T_SURFline& line, std::int32_t surf, std::int32_t dir, std::int32_t contour, std::int32_t type,
                   std::int32_t defined, float x1, float y1, float x2, float y2);

TFLDS Make_FLDS(std::string_view key, std::string_view value);
/// "(" + ("KEY" . value ) ... + ")", the values of the quoted keys in double quotes.
std::string MakeFLDstringLine(const std::vector<TFLDS>& pairs);
std::string MakeFLDstringLine(const std::vector<std::string>& keys, const std::vector<std::string>& values);

/// The surface lines of one operation's block and their surface numbers (each once).
/// `header`, when given, receives the block's header line.
void Load_Oper_SURFlines_From_CTR_File(const std::string& file, std::int32_t oper, T_arrSURFlines& lines,
                                       TIntArr& surfIDs, model::TCTRheader* header = nullptr);
/// The records of one operation of a record file.
void Load_Oper_Dims_From_DIM_File(const std::string& file, std::int32_t oper, T_arrDimensionItemSet& dims);
/// The 15-pair record line of a dimension for the assembly files.
std::string MakeFLDstringTKRLine_from_ONE_DIMS(const T_DimensionItemSet& d);

}  // namespace vz::dimchain

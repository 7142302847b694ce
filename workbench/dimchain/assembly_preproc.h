#pragma once
// The assembly pre-processing: the drawings of the parts of an assembly
// joined into one drawing on which chains across parts can be found. An
// assembly description file names the parts' files ("ALIASES"), the closing
// links across parts ("MASTER_LINKS"), the surfaces all parts share
// ("EQ_AXES") and the surfaces that meet ("JOINTS"); every part's surfaces
// are renumbered as part * 10000 + surface, the parts' contour and record
// files are merged, and the merged surfaces can be renumbered consecutively.

#include "workbench/dimchain/chain_model.h"
#include "workbench/model/contour_files.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vz::dimchain {

namespace detail {
/// The merge state of one pre-processing: the header and surfaces of the
/// merged contour, the group counter and the pair lists of the description.
struct AssemblyState {
  model::TCTRheader header;
  TIntArr surfs, dirs;
  std::int32_t group = 0;
  TIntArr masterLinks, eqAxes, joints;
  // By hand: the contour header of the model library has no comparison of its own.
  friend bool operator==(const AssemblyState& a, const AssemblyState& b) {
    return a.header.MAXpointX == b.header.MAXpointX && a.header.MAXpointY == b.header.MAXpointY &&
           a.header.operationID == b.header.operationID && a.header.segSize == b.header.segSize && a.surfs == b.surfs &&
           a.dirs == b.dirs && a.group == b.group && a.masterLinks == b.masterLinks && a.eqAxes == b.eqAxes &&
           a.joints == b.joints;
  }
};
}  // namespace detail

inline constexpr std::int32_t ASSEMBLY_MAX_PART = 22;
inline constexpr std::int32_t ASSEMBLY_MAX_SURF = 4000;
inline constexpr std::int32_t ASSEMBLY_MAX_RENUMBERED = 200;

/// A section of the description file: its lines as stored ("key=value" or the bare line).
std::vector<std::string> Read_Assembly_Section(const std::string& descFile, const std::string& section);

/// 0 or a chain message code; writes out + ".CTR" and out + ".DIM". `files`
/// receives the description's part lines and the files read.
std::int32_t PreProcess_Assembly(const std::string& descFile, const std::string& out,
                                 std::vector<std::string>* files = nullptr);
/// 0 or a chain message code; the surfaces of in's files numbered by their order.
std::int32_t Renumber_Assembly_Surfaces(const std::string& in, const std::string& out);
/// The surface pairs of a section, with part numbers or plain; empty after an error.
TIntArr Load_Assembly_Pairs(const std::string& descFile, const std::string& section, bool withParts);
/// Writes the part's renumbered copies (stem + ".CTR#", stem + ".DIM#").
std::int32_t Convert_Assembly_Part(std::int32_t part, const std::string& stem);
std::int32_t Merge_Assembly_Files(const std::string& out, const std::vector<std::string>& stems,
                                  const std::vector<std::string>& headerLines);
std::int32_t Merge_Assembly_DIM_Files(const std::string& dimFile, const std::vector<std::string>& files,
                                      const std::string& front, const std::vector<std::string>& headerLines);
std::string AddMASTER_LINKS_Pairs();
std::string AddJOINTS_Pairs();
/// True when the number is an EQ_AXES surface; it then becomes the list's first one.
bool Map_EQ_AXES_SurfID(std::int32_t& surf);
/// 1-based position of the value, -65535 when absent.
std::int32_t IndexOf_Pos1(const TIntArr& list, std::int32_t value);
/// The element, -65535 outside the list.
std::int32_t Get_IntList_Item(const TIntArr& list, std::int32_t index);

/// The window's button: the assembly stem is the description file without its
/// extension + "_ass"; merged, then renumbered into that stem + "#". 0 or the
/// code, whose message was shown (and taken).
std::int32_t Run_Assembly_PreProcessing(const std::string& descFile, std::vector<std::string>& files);
/// The assembly stem of a description file.
std::string Assembly_Out_Stem(const std::string& descFile);

}  // namespace vz::dimchain

#pragma once
// The main axis of the part (whether it is a body of rotation at all, the
// axis surface and its orientation) read from the first block of a contour
// file; the contour sequences as a kernel's options file holds them; and
// the orientation of a segment the outline contour starts from.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vz::cad {

/// Neither an axis nor a bottom surface in the first block.
inline constexpr std::int32_t MAIN_AXE_NOT_FOUND = -65535;
/// The first block is a flat part (a bottom surface, no axis).
inline constexpr std::int32_t MAIN_AXE_FLAT = 0;

/// Sets MainAxe_ID and MainAxe_Horizontal from the file's first block: the
/// signed axis number (positive when the axis and the last line of its
/// contour are parallel), 0 for a flat part, -65535 (after a warning) when
/// neither an axis nor a bottom surface is found or the file cannot be read.
std::int32_t Load_MainAxe_From_CTR_File(const std::string& fileName);

/// The five sequence texts of section "NOVARIL-TM" of an options file
/// (shown titled "OPT"), the sets rebuilt from them; none when the file is missing.
std::optional<std::vector<std::string>> Read_CONTOUR_SEQs_From_Ini_File(const std::string& fileName);
/// The same into CONTOUR_SEQ_Texts (emptied first); an empty name means the
/// kernel's options work file. False when the file is missing.
bool Load_CONTOUR_SEQs_From_OPT_File(const std::string& fileName = {});

/// Horizontal: x1 >= x2 afterwards; otherwise y1 <= y2 (end points exchanged when needed).
void Orient_Segment(float& x1, float& y1, float& x2, float& y2, bool horizontal);

}  // namespace vz::cad

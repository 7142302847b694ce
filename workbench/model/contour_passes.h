#pragma once
// The rewriting passes that prepare a contour file for the board and the 3-D
// view: end points from the surfaces table, the part block in the order of
// the project's contour sequences, one block per operation of the
// technology, and the neighbouring lines of every contour joined at their
// crossing points. A pass that rewrites its file in place reads a ".BAK" copy
// of it first; every target is written whole (temporary file and rename).

#include <cstdint>
#include <string>

namespace vz::model {

/// Bit 2 (extension) or bit 4 (mirror) of the attributes.
bool IsSurfAttr_2_or_4(std::int32_t sAttr);
/// Attributes 0 with a reference to an axis extension.
bool IsExtAxeOnlySurf(std::int32_t sAttr, std::int32_t sExtAxe);

bool Replace_CTR_File_SurfCoords_From_SURF_Model(const std::string& source, const std::string& target);
bool PreProcess_CTR_or_LTR_file_to_CTR_file_for_NO_COORD_ONLY(const std::string& source, const std::string& target);
bool PreProcess_DETAIL_CTR_file_and_CONTOUR_SEQs_to_sorted_CTR_file(const std::string& contourFile,
                                                                    const std::string& target);
bool PreProcess_DETAIL_CTR_to_OPERATIONS_added_CTR_via_SurfsCTR_ONE_oper_Data_and_DimSetArrTTR(
    const std::string& contourFile, std::int32_t segSize, const std::string& target, float MAXpointX, float MAXpointY);
bool PreProcess_DETAIL_NONCTR_to_OPERATIONS_added_NONCTR_via_SurfsCTR_ONE_oper_Data_and_DimSetArrTTR(
    const std::string& contourFile, std::int32_t segSize, const std::string& target, float MAXpointX, float MAXpointY);
bool Link_CONTOUR_SEQs_SurfLines_in_CTR_File(const std::string& source, const std::string& target,
                                             bool useSurfTableCoords);
/// Does nothing and succeeds (the board's preparation calls it).
bool Update_CTR_File_SurfLines_via_SURF_Model_and_CONTOUR_SEQs(const std::string& source, const std::string& target);

}  // namespace vz::model

#pragma once
// The result documents of a calculation: the report together with one
// picture of every operation frame of the technology board. This is the
// batch road, the ODT document beside the project; the DOCX road of the main
// window lives with the results view window.

#include <cstdint>
#include <string>
#include <vector>

namespace vz::runs {

/// The converter's result (ODT_Messages holds its notes): 0 clean, 100000
/// and above no document. Messages of a result above 0 are shown, and
/// "not saved" for a document that was not written. Without a picture list
/// the document has no picture table and takes the program's default template.
std::int32_t Make_ODT_Rezult_File_From_RTF_and_PNGs(const std::string& rtfFile, const std::string& odtFile,
                                                    std::vector<std::string>* pictures);

}  // namespace vz::runs

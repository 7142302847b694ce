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

// Which calculation the technology board belongs to. A document puts the
// board's sketches beside the report only when the board was built by the
// calculation whose report the results pane shows, and the board writes its
// operations back into the technology table only when no calculation has
// put a technology of its own there since the board was built. A
// calculation is known by its number; the pane keeps the number of the
// calculation whose report it shows (0 for any other text), which is that of
// the kernel run that wrote the report file, not of the last calculation
// begun: a run refused before the kernel, or one whose kernel left no
// report, leaves the report of the calculation before it.

/// A calculation whose report comes into the results pane begins.
void Begin_Calculation_For_Results();
/// The number of the calculation begun last; 0 before any.
std::uint64_t currentCalculation();
/// The kernel of the current calculation has written its report into the file.
void Note_Report_Written(const std::string& reportFile);
/// The calculation whose kernel wrote the report that the file holds; 0 when
/// no calculation of this session wrote it.
std::uint64_t reportFileCalculation(const std::string& reportFile);
/// A calculation's import has just replaced the technology table.
void Note_Technology_Replaced_By_Calculation();
/// The board has just been built or emptied: `from` is one of KTM_BUILT_*.
void Note_Board_Built(std::int32_t from);
/// The board was built by the calculation `reportCalculation` (the pane's).
bool boardPicturesBelongToReport(std::uint64_t reportCalculation);
/// Why the board's sketches must not go into the result document of the
/// pane's report of calculation `reportCalculation`; empty when they may,
/// when the board has no sketches to give (empty or none), and when the pane
/// holds no calculation's report (0), which takes no sketches.
std::string boardPicturesRefusal(std::uint64_t reportCalculation);
/// Why the board's operations must not be written back into the technology
/// table; empty when they may.
std::string boardTechnologyRefusal();

}  // namespace vz::runs

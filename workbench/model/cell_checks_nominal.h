#pragma once
// The preparation's check of a dimension's nominal: whether the kernel's
// reader of its table takes the text or refuses it. A refused nominal is
// marked with CHECK_BAD_NOMINAL (cell_checks.h) at its cell.

#include <string_view>

namespace vz::model {

// ---- nominals as the kernel reads them -------------------------------------------------

/// The two tables whose nominals the kernel reads, each with a reader of its own.
enum class NominalTable { Drawing, Technology };

/// The grade system the kernel settles from the text of option ISO_OCT: 2
/// (classes) for the integer 2, 1 (ISO) for anything else.
int KernelGradeSystem(std::string_view isoOct);

/// Whether the kernel's reader of `table` takes the nominal of a cell (UTF-8,
/// as the cell holds it; the kernel gets it in code page 866) or refuses it
/// ("K201" in the drawing, "T201" in the technology). The drawing reads the
/// limits form "a..b" (the lower limit first) or a nominal with an optional
/// kind letter and fit ("D30h7", "R5", "-40js12", "20В3а" in the class
/// system); a runout row ("b0.05") its value after the mark. The technology
/// reads a nominal with an optional kind letter, then one with a fit; in both
/// a "*" anywhere leaves the nominal to the kernel, and a kind letter alone or
/// a blank cell is the nominal 0 that the kernel computes.
bool IsNominalReadByKernel(std::string_view text, NominalTable table, int gradeSystem);

}  // namespace vz::model

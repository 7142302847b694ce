#pragma once
// The preparation's check of a dimension's nominal: whether the kernel's
// reader of its table takes the text or refuses it, and whether the kernel
// would read it as another number than the one typed (a kind letter after a
// digit, a number not written as numbers are written). A refused nominal is marked with CHECK_BAD_NOMINAL (cell_checks.h)
// at its cell. A runout mark after a digit in a drawing nominal is only
// warned of: the kernel's reading of runout rows stands.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vz::model {

// ---- nominals as the kernel reads them -------------------------------------------------

/// The kind marks of a nominal, in the order the kernel's nominal decoder
/// looks for them (it takes the first one it finds out of the text): the
/// Latin letters in either case, and "=". The one list every check of a
/// nominal reads.
inline constexpr std::string_view KERNEL_KIND_MARKS = "LDR=TCP";
/// Whether the kernel takes `c` for a kind mark: a letter of KERNEL_KIND_MARKS
/// in either case, or "=".
bool isKernelKindMark(char c);
/// The marks as the sentences name them: "L, D, R, =, T, C, P".
std::string kernelKindMarksText();

/// The two tables whose nominals the kernel reads, each with a reader of its own.
enum class NominalTable { Drawing, Technology };

/// The grade systems KernelGradeSystem answers: ISO and the classes.
inline constexpr int kIsoGradeSystem = 1;
inline constexpr int kClassGradeSystem = 2;

/// The grade system the kernel settles from the text of option ISO_OCT: 2
/// (classes) for the integer 2, 1 (ISO) for anything else.
int KernelGradeSystem(std::string_view isoOct);

/// Where the first fit letter of `gradeSystem` stands in a nominal (code page
/// 866 bytes), by the kernel's letters; npos when it holds none.
std::size_t Fit_Letter_Position(std::string_view text866, int gradeSystem);

/// The value of a drawing row the kernel's drawing reader takes for a
/// runout (code page 866 bytes): its first 12 places, Latin letters in upper
/// case, with the mark it finds there (the first B or b, else the first
/// Cyrillic Б) made a blank; nothing when it finds none.
std::optional<std::string> runoutRowValue(std::string_view text866);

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

// ---- nominals the kernel would read as another number ----------------------------------

/// The position of a Latin kind letter (L, D, R, T, C, P in either case) or
/// the kind mark "=" that stands after a digit, blanks between allowed
/// ("30d7", "4L0.5", "30 D10", "4=0");
/// npos when there is none. The kernel takes the first kind letter out of the
/// nominal wherever it stands, so such a text, most often an ISO fit the
/// system does not know, reads as another number (307, 40.5).
std::size_t kindLetterAfterDigit(std::string_view text);

/// The preparation's verdict on a nominal: the kernel's reader takes it
/// (IsNominalReadByKernel), no kind letter stands after a digit, and each
/// of its numbers (after the kind letter and before the fit, each side of
/// "..", a runout row's value after its mark) is written as a person writes
/// a number (isRealText): "40.5-1", "1.2+1", "120.-1", "D30.-1h7", which
/// the kernel would read as -4.05, 12, -12 and -3, are refused.
bool isNominalTakenByPreparation(std::string_view text, NominalTable table, int gradeSystem);

/// Why the preparation refused a nominal (UTF-8 text of its cell): for a
/// kind letter after a digit a sentence naming the letter and the fit letters
/// the system reads; for a drawing nominal with a runout mark after a digit
/// the sentence naming the mark, its reading and the class letter meant;
/// else the reason of CHECK_BAD_NOMINAL.
std::string nominalRefusalReason(std::string_view text, NominalTable table = NominalTable::Technology);

// ---- runout marks where a class letter was meant ----------------------------------------

/// The runout mark the kernel's drawing reader finds in a designation (a
/// Latin B or b, else a Cyrillic Б, among the first 12 characters) when it
/// stands after a digit, blanks between allowed ("30B3": a Latin B typed for
/// the class letter В): the mark as typed (UTF-8); empty when the text has
/// no mark or the mark stands where a runout designation has it ("b0.05",
/// "bD0.1", "Б0.1").
std::string runoutMarkAfterDigit(std::string_view text);

/// The warning for drawing row `row` whose nominal `text` has a runout mark
/// after a digit; empty when it has none.
std::string runoutMarkAfterDigitWarning(int row, std::string_view text);

// ---- the reason of a refused cell ----------------------------------------------------------

/// Why a cell holds its check code, in the words the user reads everywhere
/// (the window's box, the batch's line, the CAD error file): a refused
/// nominal with the sentence that names what in it is wrong; "" for no code.
std::string CheckGRIDsCellReason(int table, int col, int row);

// ---- the decimal comma ------------------------------------------------------------------

/// The one grammar of a real number as a person writes it, whatever its
/// size: an optional sign, digits with at most one point (".5" and "5." are
/// numbers), an optional exponent ("1e5", "1.2E+02"). parseReal reads what
/// it admits (and refuses what no double holds); the number cells' rule
/// judges by it whether a text is meant as a number at all. (Kept with the
/// number texts.)
bool isRealText(std::string_view text);

/// The one rule of the decimal comma of Russian habit: the commas of a
/// text that are the one decimal separator of a number, with a digit after
/// them ("12,5", ",5", "-,5", "D12,5h7", each bound of "12,5..13,5"); no other
/// comma ("12,,15", "1,2,3", "1.2,5", "12,", "a,b") is one. The roads answer
/// by it each in its own way: a typed cell and an option read such a comma
/// as the point (decimalCommasAsPoints), a file row and the dimension
/// chains' copy refuse the row and name the number with its point.
/// (Kept with the number texts.)
std::vector<std::size_t> decimalCommaPositions(std::string_view text);
/// The text with each decimal comma (decimalCommaPositions) made the point,
/// a number begun by it given its zero (",5" -> "0.5"); every other comma
/// stays, for the cell to refuse.
std::string decimalCommasAsPoints(std::string_view text);

}  // namespace vz::model

#pragma once
// Decoding of the free texts the engineer types into the kernel's input
// tables: operation numbers with a sub-number and a control mark, nominal
// values with a kind letter and a fit, ranges, grades and fit letters,
// allowance values; and the short texts the kernel
// prints for operation numbers, fit letters and runout members.
//
// Every routine is a pure function of its arguments, the grade-system option
// ISO_OCT and the grade-name table; none issues a message or stops the run:
// each returns a flag (1 valid, 0 invalid) or a code, and the table reader
// that called it reports the cell. Texts are code page 866 bytes. The
// decoding routines build on the frame's text routines alone, so that the
// workbench judges what the kernel reads by them; MakeFitLetters and
// TestDecod, which read the run's options and debug output, are built with
// the rest of the input library.

#include <string>
#include <string_view>

namespace vz::kernel::input {

/// The fit-letter or grade output of a text that gives none (the kernel's
/// empty-cell value; distinct from the contour's "not set" marker -11111).
inline constexpr int kNoFitOrGrade = -10000;

/// Grade codes of a technological dimension besides an IT number.
inline constexpr int kImplausibleDeviations = -213;  ///< deviations the dimension cannot have
inline constexpr int kUnknownGradeText = -392;       ///< a grade text not in the grade table

/// The lower-deviation entry of a runout line whose value text carried "*":
/// the runout is no member of the calculation.
inline constexpr float kRunoutOutsideCalculation = 555.0f;

/// The value the kernel's record lines carry for a field it does not fill
/// (the direction of a runout record, the absolute placement of a drawing
/// dimension).
inline constexpr int kRecordFieldUnset = -11111;
/// A drawing dimension without a placement value.
inline constexpr float kNoPlacement = -11111.0f;

/// Fit-letter codes.
inline constexpr int kFitShaftH = 1;      ///< "h"  ISO, below the nominal
inline constexpr int kFitHoleH = 2;       ///< "H"  ISO, above
inline constexpr int kFitJsSmall = 3;     ///< "js" ISO, symmetric
inline constexpr int kFitJsCapital = 4;   ///< "JS" ISO, symmetric
inline constexpr int kFitClassHole = 5;   ///< "А"  classes, above
inline constexpr int kFitClassShaft = 6;  ///< "В"  classes, below

/// Results of DecodFitGrade.
inline constexpr int kFitGradeInvalid = 0;       ///< a letter of the other system, or an unknown grade
inline constexpr int kFitGradeNothing = -1;      ///< "*" in the text, or nothing at all
inline constexpr int kFitGradeLetterOnly = -2;   ///< a fit letter without a grade
inline constexpr int kFitGradeGradeOnly = -3;    ///< a grade without a fit letter
inline constexpr int kFitGradeLetterGrade = -4;  ///< a fit letter and a grade

// ---- operation numbers
/// Operation number, sub-number and control mark of a text of up to 40
/// characters ("20", "20.1", "К20"); operation 0..9999, sub-number up to 99.
int DeCodNop(std::string_view text, int& KKType, int& operation, int& subNumber);
/// 10 characters: the number "(I4)", then "." and the sub-number when it is not 0.
std::string MakeNopText(int operation, int subNumber);

// ---- nominal values and ranges
/// A nominal with an optional kind letter (L, D, R, =, T, C, P) that sets the kind factor.
int DecodNom(std::string_view text, float& factor, float& nominal);
/// "a..b": the middle of the range as nominal and half its width as deviations.
int DecodRange(std::string_view text, float& factor, float& nominal, float& upper, float& lower);
/// A nominal followed by an optional fit letter and grade ("50H7", "50js6").
int DecodNomFit(int system, std::string_view text, float& factor, float& nominal, int& letterCode, int& gradeCode);
/// A plain positive value; zero and negative values become 0.0001, a blank text 0.
int DecodValue(std::string_view text, float& value);
/// One value, or two joined by "+" ("1.5+0.3"), each within 0..999.
int DecodPlusValue(std::string_view text, float& first, float& second);

// ---- grades and fits
/// The first fit letter (in table order) that occurs in the text: its code and
/// 0-based position; 0 when it belongs to the other system; -1 when none
/// occurs (position = length of the text).
int FindFitLetter(int system, std::string_view text, int& position);
/// A fit letter and/or grade ("H7", "h", "7"); see the kFitGrade* results.
int DecodFitGrade(int system, std::string_view text, int& letterCode, int& gradeCode);
/// The same operation under the name the technology table reader uses.
int DecodFitGrade2(int system, std::string_view text, int& letterCode, int& gradeCode);
/// The letter of a code (2 characters) and its side (-1 below, +1 above, 0
/// symmetric); a blank text and -10000 for a code outside 1..6.
int FitLetterByCode(int letterCode, std::string& text);
/// 4 characters for the result table: the fit letters of the side, then the grade name.
std::string MakeFitLetters(int gradeIndex, int side);

// ---- runout members
/// "b" followed by the number moved to the left, 4 characters ("b7  ").
/// (DecodRZRA, the roughness designation, lives with the roughness lists of
/// the frame, which reads the roughness options with it.)
std::string MakeBienName(int number);

// ---- text routines of the decoders
/// The first occurrence of `what` (trimmed) is overwritten by as many characters of `by`, blank-padded.
void ReplaceFirst(std::string& text, std::string_view what, std::string_view by);
/// The first occurrence of `what` (trimmed) is overwritten with blanks.
void BlankFirst(std::string& text, std::string_view what);
/// Every "*" becomes a blank; true when there was one.
bool BlankAllStars(std::string& text);

/// Writes the decodings of six sample texts in both systems to the debug output.
void TestDecod();

}  // namespace vz::kernel::input

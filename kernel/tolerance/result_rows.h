#pragma once
// The values and texts of one printed row of the result printout, shared by
// its report line, its row of the result table file, its rebuilt technology
// line and its result record.

#include <string>

namespace vz::kernel::tolerance::detail {

struct ResultRow {
  bool control = false;
  int item = 0;  ///< technological dimension J or control-card item K
  int row = 0;   ///< technology-table row r
  int operation = 0, subNumber = 0, TH = 0, TK = 0;
  float N = 0.0f, BO = 0.0f, HO = 0.0f;
  int grade = 0;  ///< found grade G
  int flagNL = 0;
  std::string designation;                                  ///< 10
  std::string operationText;                                ///< 10
  std::string NomText, BOText, HOText, ZminText6, wZText6;  ///< 13 each
  std::string GradeText;                                    ///< 13
  std::string GivenGrade;                                   ///< 13
  std::string runoutMarker = std::string(4, ' ');
  bool allowance = false;
  bool repeated = false;
};

/// The row of technological dimension J: texts, report line, allowance check
/// and the repeat check.
ResultRow techDimRow(int J, int& seenGrade, int& seenFlag);
/// Its line in "VORTENA.RTR" when EXPORTTABLES is 1.
void writeResultTableRow(const ResultRow& r);
/// The directed designation of the row (L12 in direction 2: L2.12).
std::string directedDesignation(const std::string& designation);
/// Result line, mark, record and technological data of the row.
void writeResultLineAndRecord(const ResultRow& r, int fitGrade, int fitFlag);
/// The 13-character text of a real with one of the row descriptors.
std::string rowText(const char* descriptor, float x, bool blankZero, bool plus);
/// The descriptor of nominals, "F9.d" with d = NOMFORMATSIZE.
std::string nominalDescriptor();

}  // namespace vz::kernel::tolerance::detail

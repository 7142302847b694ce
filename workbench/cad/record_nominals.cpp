/*
 * Puts kind letters in front of nominals and maps layer records to the surface they are measured
 * to; the functions work on their arguments alone and keep no state.
 */
#include "workbench/cad/record_nominals.h"

#include "workbench/model/dim_names.h"
#include "workbench/model/number_text.h"
#include "workbench/model/part_records.h"

namespace vz::cad {

std::string Nominal_With_Kind_Letter(const std::string& nom, const std::string& letter) {
  // Only the test uses the trimmed copy; the result keeps the outer blanks of `nom`.
  const std::string t = model::trimBlanks(nom);
  const bool hasLetter = model::DeleteDimTypePrefix(t) != t || t.rfind("Ø", 0) == 0;
  return letter.empty() || hasLetter ? nom : letter + nom;
}

bool Is_Layer_Record_Type(std::int32_t dtype) { return dtype >= model::DIM_TREATMENT; }

std::int32_t KR_Of_Exchanged_Record(std::int32_t kr, std::int32_t dtype) {
  return Is_Layer_Record_Type(dtype) ? kr + dtype : kr;
}

}  // namespace vz::cad

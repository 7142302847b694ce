#include "workbench/cad/record_nominals.h"

#include "workbench/model/dim_names.h"
#include "workbench/model/number_text.h"

namespace vz::cad {

std::string Nominal_With_Kind_Letter(const std::string& nom, const std::string& letter) {
  const std::string t = model::trimBlanks(nom);
  const bool hasLetter = model::DeleteDimTypePrefix(t) != t || t.rfind("Ø", 0) == 0;
  return letter.empty() || hasLetter ? nom : letter + nom;
}

}  // namespace vz::cad

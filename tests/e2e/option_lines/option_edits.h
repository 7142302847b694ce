#pragma once
// Option lines of the example shaft edited by hand, each with what the
// table, the kernel's options file and the user are to get: a number written
// with a decimal comma, a number beyond the limits of its spin edit in the
// options window, a value that is no number, lists that keep their commas,
// and the example cut right after the first line of its options. The values
// and sentences are spelled out here by hand (the limits of the window's
// spin edits, the defaults of the options table, the lines counted in the
// example); the window's open and the README's batch line are both fed them.

#include "tests/e2e/batch_line.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace vz::testing {

struct OptionEdit {
  const char* from;   ///< the example's line, found once
  const char* to;     ///< what it becomes
  const char* key;    ///< the option
  const char* taken;  ///< the value in the table, in the saved project and in VORTENA.OPT
  const char* said;   ///< the sentence the user is told; "" for none
};

inline const OptionEdit kOptionEdits[] = {
    {"ZKPR=1.0\n", "ZKPR=1,3\n", "ZKPR", "1.3",
     "[OPTIONS] ZKPR=1,3: число записано с десятичной запятой и прочитано как 1.3"},
    {"ZKPR=1.0\n", "ZKPR=0,5\n", "ZKPR", "1",
     "[OPTIONS] ZKPR=0,5: число записано с десятичной запятой и прочитано как 0.5; 0.5 вне диапазона 1..1.3 окна "
     "«Параметры»: принято 1 (ближайшая граница)"},
    {"ZKPR=1.0\n", "ZKPR=1,5\n", "ZKPR", "1.3",
     "[OPTIONS] ZKPR=1,5: число записано с десятичной запятой и прочитано как 1.5; 1.5 вне диапазона 1..1.3 окна "
     "«Параметры»: принято 1.3 (ближайшая граница)"},
    {"POGR=0.50\n", "POGR=1,5\n", "POGR", "1.5",
     "[OPTIONS] POGR=1,5: число записано с десятичной запятой и прочитано как 1.5"},
    {"LGAUSS=5\n", "LGAUSS=-5\n", "LGAUSS", "2",
     "[OPTIONS] LGAUSS=-5 вне диапазона 2..7 окна «Параметры»: принято 2 (ближайшая граница)"},
    {"LGAUSS=5\n", "LGAUSS=abc\n", "LGAUSS", "5",
     "[OPTIONS] LGAUSS=abc не целое число: принято значение по умолчанию 5"},
    {"DIM_LAY=7\n", "DIM_LAY=3\n", "DIM_LAY", "5",
     "[NOVARIL-TM] DIM_LAY=3 вне диапазона 5..25 окна «Параметры»: принято 5 (ближайшая граница)"},
    // Lists keep their commas and are said nothing of.
    {"OPTFL=3,6\n", "OPTFL=1,3,6\n", "OPTFL", "1,3,6", ""},
    {"CONTOUR_SEQ0=-6,1,2,3,4,5\n", "CONTOUR_SEQ0=-6,1,2,3,4,5\n", "CONTOUR_SEQ0", "-6,1,2,3,4,5", ""},
    {"ZKPR=1.0\n", "ZKPR=1.2\n", "ZKPR", "1.2", ""},
};

inline std::filesystem::path exampleFile(const char* name) { return std::filesystem::path(VZ_BIN_DIR) / "EXT" / name; }

/// A real written with an exponent and no point, as a hand edit or an old
/// project leaves it: the table and the saved project keep the text, the
/// kernel's options file gets the form the kernel reads as the same number
/// (worked by hand: the kernel puts ".0" after a text without a point, which
/// makes "12e-1" unreadable to it), and the report's echo of the options
/// shows that number. Nothing is said: nothing was taken otherwise.
struct KernelFormEdit {
  const char* from;    ///< the example's line, found once
  const char* to;      ///< what it becomes
  const char* kernel;  ///< the line of the kernel's options file
  const char* echo;    ///< the report's line of the option (PRINPARAMS=1)
};

inline const KernelFormEdit kKernelFormEdits[] = {
    {"ZKPR=1.0\n", "ZKPR=12e-1\n", "ZKPR=1.2", "   ZKPR .....................................    1.2000\n"},
    {"ZKPR=1.0\n", "ZKPR=120e-2\n", "ZKPR=1.2", "   ZKPR .....................................    1.2000\n"},
    {"POGR=0.50\n", "POGR=25e-1\n", "POGR=2.5", "   POGR .....................................    2.5000\n"},
    {"POGR=0.50\n", "POGR=50e-1\n", "POGR=5", "   POGR .....................................    5.0000\n"},
    // With its point the kernel reads it as written.
    {"ZKPR=1.0\n", "ZKPR=1.2e0\n", "ZKPR=1.2e0", "   ZKPR .....................................    1.2000\n"},
};

/// The example shaft with one line replaced; empty when it is not found once.
inline std::string editedShaft(const char* from, const char* to, std::string text = {}) {
  if (text.empty()) text = slurpFile(exampleFile("VORTENA.ETA"));
  const std::size_t at = text.find(from);
  if (at == std::string::npos || text.find(from, at + 1) != std::string::npos) return {};
  return text.replace(at, std::string(from).size(), to);
}

/// The example shaft with the edit made; empty when its line is not found once.
inline std::string editedShaft(const OptionEdit& e) { return editedShaft(e.from, e.to); }

/// The example shaft with the edit made and the options echoed in the report.
inline std::string editedShaft(const KernelFormEdit& e) {
  return editedShaft("PRINPARAMS=0\n", "PRINPARAMS=1\n", editedShaft(e.from, e.to));
}

/// The example shaft calculated by the probabilistic method from chains of
/// two links (LGAUSS=2), then cut right after the first line of its
/// [OPTIONS] (SYSTEMVERSION, line 51 of the file), with nothing after it.
inline std::string cutShaft() {
  std::string text = slurpFile(exampleFile("VORTENA.ETA"));
  const std::size_t lgauss = text.find("LGAUSS=5\n");
  if (lgauss == std::string::npos) return {};
  text.replace(lgauss, 9, "LGAUSS=2\n");
  const std::size_t head = text.find("[OPTIONS]\nSYSTEMVERSION=");
  if (head == std::string::npos) return {};
  return text.substr(0, text.find('\n', head + 10) + 1);
}

/// The sentence of the cut shaft: every option but SYSTEMVERSION took its
/// default, named in the options table's order.
inline std::string cutShaftSaid() {
  return "файл кончается строкой 51 в разделе [OPTIONS] - вероятно, он обрезан; значения по умолчанию приняли "
         "параметры [OPTIONS] TABTKR, ERROROFF, CALCMODEINFO, CALCMODEOPERS, DETAIL_3D_TYPE, ISO_OCT, FREEDOP, "
         "FREEDOP_ZAG, NOMDIR, BIEN_ZAG, PRINBIEN, BIEN_DET_MODE, BIEN_DET_VALUE, BIEN_DET_CLASS_HKL, BIEN_DET_BASE, "
         "BIEN_ZAG_MODE, BIEN_ZAG_VALUE, BIEN_ZAG_CLASS_HKL, BIEN_ZAG_BASE, BIEN_PATRON_CLASS, AUTOGENERBIENBASE, "
         "BIENBASELIST, LGAUSS, ZKPR, POGR, APROXDOP, APROXNOM, NOMFORMATSIZE, USEGRIDZMINVALUE, IMPORTTTR, "
         "NOTPRINWARNLEVEL, PRINDAN, PRINCHEM, PRINEQV, PRININFO, PRINWARN, PRINCONTR, PRINPARAMS, WORKSHOP, "
         "PARTNUMBER, TPDESIGNER, OPTFL, DEBUG_PRN; [NOVARIL-TM] ETPNUM, NOVARIL-TM_cmd, PRINNOTES, NOTES, "
         "CONTOUR_MAKE, CONTOURASLIST, CONTOUR_SEQ0, CONTOUR_SEQ1, CONTOUR_SEQ2, CONTOUR_SEQ3, CONTOUR_SEQ4, "
         "DIM_MAKE, DIM_MODE, DIM_EXT, DIM_OVR, DIM_TXT, DIM_LAY, PLAN_USETTRZAG, zagSURFACES, PLAN_DRAW, "
         "KTM_CALC0_DRAW, OPENSCAD_SHOWAFTERCALC, KTM_SHOWAFTERCALC, GS_USESURFCOORDS, GS_SELTAMODEABLE, "
         "GS_USESURFEXTGEOM, GS_SURFNODUPLICAT, GS_SURFNOLINKDIMFRAME, GS_CHECKOPERUSTANOV, CANVASDECVALUE, "
         "GRCHEMEDECVALUE, PAGEANDPICTURESLAYOUT, MAXDWGBACKUP, USEPROJECTDWT, PROJECTDWTFILE, KTMENTITYCOLOR, "
         "KTMENTITYSIZE, KTMDRAWDETAILLINES, KTMDRAWTMARDIAMDIMSMODE, TOPOLOGY_CONTROL";
}

/// The box of the window's open for the sentences of one file.
inline std::string openWarning(const std::string& file, const std::string& said) {
  return "Параметры расчета проекта «" + file + "» прочитаны не так, как записаны в файле:\n- " + said +
         ".\nПроверьте их в окне «Параметры расчета» и сохраните проект.";
}

}  // namespace vz::testing

/*
 * Checks the functions that read and build dimension names: type codes, prefix letters, nominal
 * texts, fits and line directions. They work on their arguments alone, so the tests need no setup
 * and can run in any order. Most are tables of inputs with expected results, and the odd-looking
 * rows fix the behaviour at limits and for empty text.
 */
#include "workbench/model/dim_names.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace vz::model;

TEST(DimNames, TypeCodes) {
  // Derived types lie 200 or 400 above a base type, so 203 and 403 both pair with 3, in either
  // argument order. The bare offset 200 is a base type but not a derived one, and 305 still counts
  // as offset 200.
  EXPECT_TRUE(Is_XTO_COAT_delta(203, 3));
  EXPECT_TRUE(Is_XTO_COAT_delta(3, 403));
  EXPECT_FALSE(Is_XTO_COAT_delta(203, 203));
  EXPECT_FALSE(Is_XTO_or_COAT_DimType(200));
  EXPECT_TRUE(Is_XTO_or_COAT_DimType(204));
  EXPECT_TRUE(Is_XTO_or_COAT_DimType(599));
  EXPECT_FALSE(Is_XTO_or_COAT_DimType(600));
  EXPECT_TRUE(Is_XTO_COAT_BaseType(200));
  EXPECT_EQ(Get_XTO_COAT_BaseDimType(404), 4);
  EXPECT_EQ(Get_XTO_COAT_BaseDimType(400), 0);
  EXPECT_EQ(Get_XTO_COAT_Delta(305), 200);
  EXPECT_EQ(Get_XTO_COAT_Delta(3), 0);
  EXPECT_TRUE(Is_BIEN_DimType(77));
  EXPECT_TRUE(Is_Drawing_Oper(-1000));
}

TEST(DimNames, PrefixesByType) {
  EXPECT_EQ(Get_DimPrefix_Via_DimType(3), "L");
  // The flag drops the L of type 3 but leaves the D of type 4 in place.
  EXPECT_EQ(Get_DimPrefix_Via_DimType(3, true), "");
  EXPECT_EQ(Get_DimPrefix_Via_DimType(4, true), "D");
  EXPECT_EQ(Get_DimPrefix_Via_DimType(400), "P");
  EXPECT_EQ(Get_DimNomPrefix_Via_DimType(7), "");
  EXPECT_EQ(Get_DimNomPrefix_Via_DimType(200), "C");
  EXPECT_EQ(Get_DIAM_RAD_SIMM_T_XTO_COAT_Char_Via_DimType(4), "Ø");
  EXPECT_EQ(Get_DIAM_RAD_SIMM_T_XTO_COAT_Char_Via_DimType(6), "T");
  EXPECT_EQ(Get_DIAM_RAD_SIMM_T_XTO_COAT_Char_Via_DimType(3), "");
}

TEST(DimNames, TypeByNominal) {
  struct Case {
    const char* nom;
    int type;
  };
  // Leading spaces are skipped and lower case is accepted. Б or B decides for type 7 even at the
  // end of the text, whereas the h of a fit, as in 50h7, does not affect the type. Blank text
  // falls back to 3.
  const Case cases[] = {
      {"Ø25", 4}, {"d25", 4},  {"t10", 6}, {"=10", 6},    {"25", 3},      {"   ", 3}, {"", 3},     {"0.05Б", 7},
      {"B", 7},   {"b0.1", 7}, {" R5", 5}, {"C0.8", 200}, {"p0.02", 400}, {"L12", 3}, {"50h7", 3},
  };
  for (const auto& c : cases) EXPECT_EQ(Get_DimType_Via_Nom(c.nom), c.type) << c.nom;
}

TEST(DimNames, RemovingKindCharacters) {
  EXPECT_EQ(Clear_DimType_TTR_char("d25D"), "25");
  // The trailing D goes only if a kind letter also stands in front, as in the line above.
  EXPECT_EQ(Clear_DimType_TTR_char("25D"), "25D");
  EXPECT_EQ(Clear_DimType_TTR_char("  "), "");
  EXPECT_EQ(Replace_D_to_DIAM_char("d25"), "Ø25");
  // Ø takes two bytes in UTF-8, so removal must take the whole character and not a single byte.
  EXPECT_EQ(Clear_DIAM_Char("Ø25ø"), "25");
  EXPECT_EQ(Clear_RAD_Char("r5R"), "5");
  EXPECT_EQ(Clear_L_DIAM_D_RAD_SIMM_SIMM_T_XTO_COAT_Char("Ø1L2d3R4t5=6c7p8"), "12345678");
  EXPECT_EQ(DeleteDimTypePrefix("l12"), "l12");
  EXPECT_EQ(DeleteDimTypePrefix("L12"), "12");
  EXPECT_EQ(DeleteDimTypePrefix(""), "");
  // Text without a leading letter comes back whole, so a caller cannot take the result for a
  // letter without checking.
  EXPECT_EQ(GetDimTypePrefix("12"), "12");
  EXPECT_EQ(GetDimTypePrefix("R5"), "R");
  EXPECT_EQ(Delete_L_prefix("L1"), "1");
  EXPECT_EQ(Delete_L_prefix("l1"), "l1");
  EXPECT_FLOAT_EQ(Get_TTR_Nom_Abs_Value("L-12.5"), 12.5f);
  // Nothing after the prefix gives 0, while text that is not a number gives 1.
  EXPECT_FLOAT_EQ(Get_TTR_Nom_Abs_Value("L"), 0.0f);
  EXPECT_FLOAT_EQ(Get_TTR_Nom_Abs_Value("Lx"), 1.0f);
}

TEST(DimNames, NamesWithDirection) {
  // The direction and a dot go in right after the letter: L12 in direction 1 becomes L1.12. Names
  // without a letter or without a number stay as they are.
  EXPECT_EQ(MakeDimNameDirDot("L12", 1), "L1.12");
  EXPECT_EQ(MakeDimNameDirDot("R5", 3), "R3.5");
  EXPECT_EQ(MakeDimNameDirDot("5", 3), "5");
  EXPECT_EQ(MakeDimNameDirDot("R", 3), "R");
  EXPECT_EQ(MakeDimNameDirDot("", 3), "");
  EXPECT_EQ(GetDimNameNoDirDot("L1.12", ""), "L12");
  EXPECT_EQ(GetDimNameNoDirDot("R3.5", ""), "R5");
  // The unset marker yields the second argument, or * if that is empty. An empty name yields *
  // even when a second argument is given.
  EXPECT_EQ(GetDimNameNoDirDot("-11111.0", ""), "*");
  EXPECT_EQ(GetDimNameNoDirDot("-11111.0", "D25"), "D25");
  EXPECT_EQ(GetDimNameNoDirDot("", "D25"), "*");
  // Without a dot the whole number is dropped, so names passed here should carry a direction.
  EXPECT_EQ(GetDimNameNoDirDot("R5", ""), "R");
  EXPECT_EQ(GetDimNameNoDirDot("Ø1.25", ""), "Ø25");
}

TEST(DimNames, NominalTexts) {
  EXPECT_EQ(Delete_DimID_From_Nom("L12=50"), "50");
  EXPECT_EQ(Delete_DimVal_From_Nom("L12=50"), "L12");
  EXPECT_EQ(Delete_DimID_From_Nom("=50"), "=50");
  EXPECT_EQ(Delete_DimVal_From_Nom("=50"), "=50");
  // With two equal signs, removing the ID cuts up to the last one and removing the value cuts from
  // the first one.
  EXPECT_EQ(Delete_DimID_From_Nom("A=B=C"), "C");
  EXPECT_EQ(Delete_DimVal_From_Nom("A=B=C"), "A");
  EXPECT_EQ(Clear_TKR_Nom("  Б0,05  "), "005");
  EXPECT_EQ(Clear_TKR_Nom("+0.1-"), "+0.1-");

  struct Case {
    const char* nom;
    bool ok;
    const char* value;
    const char* fit;
  };
  const Case cases[] = {
      {"50h7", true, "50", "h7"}, {"20js6", true, "20", "js6"}, {"30k6", false, "30k6", ""},
      {"40H7", true, "40", "H7"}, {"10JS8", true, "10", "JS8"}, {" Б0.05 ", true, "0.05", ""},
  };
  for (const auto& c : cases) {
    // Both outputs start with old text to prove that they are overwritten even on failure: for
    // 30k6 the value becomes the whole nominal and the fit becomes empty.
    std::string v = "stale", f = "stale";
    EXPECT_EQ(Split_TKR_Nom_And_Fit(c.nom, v, f), c.ok) << c.nom;
    EXPECT_EQ(v, c.value) << c.nom;
    EXPECT_EQ(f, c.fit) << c.nom;
  }
}

namespace {
TPointF unit(double degrees) {
  const double r = degrees * std::numbers::pi / 180;
  return {static_cast<float>(std::cos(r)), static_cast<float>(std::sin(r))};
}
}  // namespace

TEST(DimNames, DirectionOfALine) {
  struct Case {
    TPointF a, b;
    int dir;
  };
  // Opposite lines get the same number with the sign reversed. The tolerance around an axis lies
  // between 4.9 and 5.1 degrees: 94.9 still counts as direction 1, 84.9 gives -65535.
  const Case cases[] = {
      {{0, 0}, {0, 1}, 1},     {{0, 0}, {1, 0}, 2},       {{0, 0}, {-1, 0}, -2},        {{0, 0}, {0, -1}, -1},
      {{0, 0}, {1, 1}, 4},     {{0, 0}, {-1, -1}, -4},    {{0, 0}, {1, -1}, 7},         {{0, 0}, unit(30), -65535},
      {{0, 0}, unit(94.9), 1}, {{0, 0}, unit(-85.1), -1}, {{0, 0}, unit(84.9), -65535},
  };
  for (const auto& c : cases) EXPECT_EQ(Get_DIR_Via_Vector(c.a, c.b), c.dir) << c.b.x << "," << c.b.y;
  // With n as the second argument, these values fit 1.2 + n for types 1 and 7 and -(0.5 + n) for
  // types 2 and 6; for example, type 2 with n = 2 gives -2.5.
  EXPECT_FLOAT_EQ(Get_DimOffset_Via_SurfType(1, 2), 3.2f);
  EXPECT_FLOAT_EQ(Get_DimOffset_Via_SurfType(7, 0), 1.2f);
  EXPECT_FLOAT_EQ(Get_DimOffset_Via_SurfType(2, 2), -2.5f);
  EXPECT_FLOAT_EQ(Get_DimOffset_Via_SurfType(6, 1), -1.5f);
}

#pragma once
// A dimension's kind lives in its type code, in a prefix before its name and
// in characters inside its nominal (D25, R5, T10, C0.8, P0.02, Б0.05, 50h7;
// on the board Ø25 or L1.12 with the direction after the prefix). These pure
// routines turn one form into another.

#include "workbench/model/part_records.h"

#include <string>
#include <string_view>

namespace vz::model {

// ---- type codes -----------------------------------------------------------

bool Is_XTO_or_COAT_DimType(int code);  ///< 200 < code < 400 or 400 < code < 600
int Get_XTO_COAT_BaseDimType(int code);
int Get_XTO_COAT_Delta(int code);
bool Is_XTO_COAT_delta(int a, int b);
bool Is_XTO_COAT_BaseType(int code);
bool Is_BIEN_DimType(int code);
bool Is_Drawing_Oper(int oper);

// ---- prefixes and characters by type ------------------------------------------

std::string Get_DimPrefix_Via_DimType(int dimType, bool detail = false);
std::string Get_DimNomPrefix_Via_DimType(int dimType);
std::string Get_DIAM_RAD_SIMM_T_XTO_COAT_Char_Via_DimType(int dtype);

// ---- type by nominal ------------------------------------------------------

bool Is_BIEN_Nom(std::string_view nom);
int Get_DimType_Via_Nom(std::string_view nom);

// ---- removing and replacing kind characters (every occurrence, any case) -------

std::string Clear_L_Char(std::string_view s);
std::string Clear_DIAM_Char(std::string_view s);
std::string Clear_D_Char(std::string_view s);
std::string Clear_RAD_Char(std::string_view s);
std::string Clear_SIMM_T_Char(std::string_view s);
std::string Clear_SIMM_Char(std::string_view s);
std::string Clear_XTO_Char(std::string_view s);
std::string Clear_COAT_Char(std::string_view s);
std::string Replace_D_to_DIAM_char(std::string_view d);
std::string Clear_L_DIAM_D_RAD_SIMM_SIMM_T_XTO_COAT_Char(std::string_view s);
std::string Clear_DimType_TTR_char(std::string_view s);
float Get_TTR_Nom_Abs_Value(std::string_view s);
std::string DeleteDimTypePrefix(std::string_view sNom);
std::string GetDimTypePrefix(std::string_view sNom);
std::string Delete_L_prefix(std::string_view sPref);

// ---- names with a direction ---------------------------------------------------

std::string MakeDimNameDirDot(std::string_view sDim, int dir);
std::string GetDimNameNoDirDot(std::string_view sDim, std::string_view sDimNOM);

// ---- nominal texts --------------------------------------------------------

std::string Delete_DimID_From_Nom(std::string_view sNom);
std::string Delete_DimVal_From_Nom(std::string_view sNom);
std::string Clear_TKR_Nom(std::string_view sNOM);
bool Split_TKR_Nom_And_Fit(std::string_view sNom, std::string& sValue, std::string& sFit);

// ---- geometry -------------------------------------------------------------

/// Direction number 1..8 of the line p1 -> p2 (negative when drawn the other
/// way round), -65535 when the angle fits no direction.
int Get_DIR_Via_Vector(TPointF p1, TPointF p2);
/// Offset of a dimension beside a surface of the given type.
float Get_DimOffset_Via_SurfType(int sType, int n);

}  // namespace vz::model

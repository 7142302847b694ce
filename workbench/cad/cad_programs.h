#pragma once
// The CAD programs the workbench can hand its sketches to: the built-in table
// of definitions, the selected row, the optional definition file "VORTENA.CAD"
// that replaces the KOMPAS row, the extension of the project's CAD files that
// follows from the selection, and the OpenSCAD launcher. The selection is
// kept in the settings file ("CAD-system") and restored at start-up.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vz::cad {

/// One CAD program.
struct TCADdef {
  std::int32_t ID = 0;         ///< the row (TsetOfCAD value)
  std::string CADBRANDNAME;    ///< shown in captions and messages
  double CADVER = 0;           ///< version; kept, nothing reads it
  std::string CADEXEFILE;      ///< file name that identifies the program (no extension, any case)
  std::string CADFULLEXEFILE;  ///< the executable started; "***" until one is chosen
  std::string CADLNK;          ///< start link (warned about when set)
  std::string CADLNKWORKDIR;   ///< working folder of the link; kept, nothing reads it
  std::string CADLNKPARAMS;    ///< extra start parameter, first after the executable
  std::string CADNVXLOADER;    ///< LISP loader in the CAD exchange folder
  std::string CADEXT;          ///< CAD file extension of the KOMPAS row; template extension of the others
  std::string CADDWT;          ///< the program's template in the CAD exchange folder
  std::string CADDWTEXT;       ///< template dialog filter: extension "|" masks
  std::string CADPARAM;        ///< fixed start parameter
  std::string CADLOADKEY;      ///< switch before the start-up script
  std::string CADSCRIPTFILE;   ///< start-up script handed to the program
  bool operator==(const TCADdef&) const = default;
};

enum TsetOfCAD : int { AutoCAD = 0, BricsCAD, nanoCAD, GstarCAD, KompasCAD, ZWCAD, emptyCAD };
inline constexpr int CAD_DEFS_Count = 7;

enum TKompasKind : int { pureKOMPAS = 0, extcadKOMPAS = 1, emptyKOMPAS = 2 };

inline constexpr std::string_view OPENSCAD_LAUNCHER_Default = "openSCAD/openSCAD.sh";

inline constexpr std::string_view CAD_DefinitionFileName = "VORTENA.CAD";
inline constexpr std::string_view CAD_DefinitionSection = "CAD";
inline constexpr std::string_view SETTING_CADsystem = "CAD-system";
inline constexpr std::string_view SETTING_CADmustDefined = "CAD-system_MUST_DEFINED";
inline constexpr std::string_view SETTING_OpenSCAD = "OpenSCAD";
inline constexpr std::string_view SETTING_OpenSCAD_FN = "OPENSCAD_FN";
inline constexpr int OpenSCAD_FN_Default = 72;

/// The built-in table, all seven rows.
std::array<TCADdef, CAD_DEFS_Count> builtinCadDefs();

/// The selection window's check box "warn when no CAD program is defined".
/// Until the window sets it, it follows the setting.
bool CADselect_MustDefined_Checked();
void Set_CADselect_MustDefined_Checked(bool checked);

void Set_CAD_File_Extensions(TsetOfCAD row);
TsetOfCAD GetCADindexByExeName(const std::string& path);
TKompasKind Load_KOMPAS_or_External_CADdef(TsetOfCAD row);
void Set_CAD_System_Link(const std::string& exe, const std::string& link, const std::string& linkWorkDir,
                         const std::string& linkParams);
TsetOfCAD Set_CAD_System_From_File(const std::string& path);
/// Drops the link to the CAD program ("CAD-system" emptied, no selection).
void Reset_CAD_System();
/// Start-up restore of the CAD selection and of the OpenSCAD launcher.
void Restore_CAD_and_OpenSCAD_Links();
/// "OPENSCAD_FN" of the settings, 72 when unset or unreadable.
int Get_OpenSCAD_FN_Setting();

}  // namespace vz::cad

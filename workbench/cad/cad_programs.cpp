/*
 * Keeps the table of CAD programs, picks the row that fits an executable and mirrors the choice in
 * the settings. Set_CAD_System_From_File resolves a desktop link and passes the program to
 * Set_CAD_System_Link, which stores the path, lets GetCADindexByExeName find the row and then
 * writes the path into it. A name that fits no row leads to Load_KOMPAS_or_External_CADdef, where
 * a definition file may take over the KOMPAS row. The functions share cadState(), whose extension
 * texts have to follow the selected row.
 */
#include "workbench/cad/cad_programs.h"

#include "workbench/cad/cad_state.h"
#include "workbench/model/model_state.h"
#include "workbench/model/number_text.h"
#include "workbench/model/project_files.h"
#include "workbench/model/settings_file.h"
#include "workbench/os/codepage.h"
#include "workbench/os/desktop_link.h"
#include "workbench/os/dialog_service.h"
#include "workbench/os/ini_file.h"
#include "workbench/os/os_helpers.h"

#include <filesystem>

namespace vz::cad {

namespace fs = std::filesystem;
using vz::model::modelState;

namespace {

/// One built-in row as constant texts.
struct CadDefRow {
  std::string_view brand;
  double ver;
  std::string_view exe, fullExe, loader, ext, dwt, dwtExt, param, loadKey, script;
};

// Row 0 is matched by the AutoCAD executables themselves (acad.exe,
// acadlt.exe): the key is looked for inside the chosen file's name.
constexpr CadDefRow BUILTIN_ROWS[CAD_DEFS_Count] = {
    {"AutoCAD", 21.0, "ACAD.EXE", "***", "VOR-NVX-Loader.LSP", ".DWT", "AutoCAD.DWT", ".dwg|*.dwt;*.dwg", "/nologo",
     "/b", "$NVX.SCR"},
    {"BricsCAD", 12.0, "BRICSCAD.EXE", "***", "VOR-NVX-Loader.LSP", ".DWT", "BricsCAD.DWT", ".dwg|*.dwt;*.dwg", "/L",
     "/b", "$NVX.SCR"},
    {"NanoCAD", 25.0, "ncad", "***", "VOR-NVX-Loader.LSP", ".DWT", "NanoCAD.DWT", ".dwg|*.dwt;*.dwg", "", "-g",
     "$NVX.LSP"},
    {"GstarCAD", 8.0, "GCAD.EXE", "***", "VOR-NVX-Loader.LSP", ".DWT", "GstarCAD.DWT", ".dwg|*.dwt;*.dwg", "/nologo",
     "/b", "$NVX.LSP"},
    {"КОМПАС", 1.0, "COMPAS.EXE", "COMPAS.EXE", "VOR-NVX-Loader.LSP", ".FRW", "Compas.frt", ".frw|*.frt;*.frw", "", "",
     ""},
    {"ZWCAD", 22.0, "ZWCAD.EXE", "***", "VOR-NVX-Loader.LSP", ".DWT", "ZWCAD.DWT", ".dwg|*.dwt;*.dwg", "/nologo", "/b",
     "$NVX.SCR"},
    {"???", 0.0, "emptyCAD.EXE", "***", "", ".CAD", "emptyCAD.CAD", ".CAD|*.CAD;*.CAD", "", "", ""},
};

// Folder and extension are cut off before the comparison: "/opt/acadlt.exe" gives "ACADLT" and the
// key "ACAD.EXE" gives "ACAD".
std::string upperName(std::string_view path) { return vz::model::upperLatin(fs::path(path).stem().string()); }

std::string programFile(std::string_view name) {
  return modelState().CURRENT_VORz_Files.ProgramDir + std::string(name);
}

/// Reads the fourteen keys of the definition file into row `row`.
void readDefinitionFile(const std::string& file, TsetOfCAD row) {
  vz::os::IniFile ini(file);
  auto value = [&](std::string_view key) { return ini.readString(CAD_DefinitionSection, key, ""); };
  TCADdef& d = cadState().CAD_DEFS[row];
  d.ID = row;
  d.CADBRANDNAME = vz::os::cp866ToUtf8(value("CADBRANDNAME"));
  d.CADVER = vz::model::GetFloatFromStr(value("CADVER"), 0);
  d.CADEXEFILE = vz::model::upperLatin(value("CADEXEFILE"));
  d.CADFULLEXEFILE = value("CADFULLEXEFILE");
  d.CADLNK = value("CADLNK");
  d.CADLNKWORKDIR = value("CADLNKWORKDIR");
  d.CADLNKPARAMS = value("CADLNKPARAMS");
  d.CADNVXLOADER = value("CADNVXLOADER");
  d.CADEXT = value("CADEXT");
  d.CADDWT = value("CADDWT");
  d.CADDWTEXT = value("CADDWTEXT");
  d.CADPARAM = value("CADPARAM");
  d.CADLOADKEY = value("CADLOADKEY");
  d.CADSCRIPTFILE = value("CADSCRIPTFILE");
}

}  // namespace

// Row i of the table becomes defs[i] with ID i, so the table has to stay in the order of
// TsetOfCAD. The three CADLNK fields are not set here and stay empty.
std::array<TCADdef, CAD_DEFS_Count> builtinCadDefs() {
  std::array<TCADdef, CAD_DEFS_Count> defs;
  for (int i = 0; i < CAD_DEFS_Count; ++i) {
    const CadDefRow& r = BUILTIN_ROWS[i];
    TCADdef& d = defs[i];
    d.ID = i;
    d.CADBRANDNAME = r.brand;
    d.CADVER = r.ver;
    d.CADEXEFILE = r.exe;
    d.CADFULLEXEFILE = r.fullExe;
    d.CADNVXLOADER = r.loader;
    d.CADEXT = r.ext;
    d.CADDWT = r.dwt;
    d.CADDWTEXT = r.dwtExt;
    d.CADPARAM = r.param;
    d.CADLOADKEY = r.loadKey;
    d.CADSCRIPTFILE = r.script;
  }
  return defs;
}

bool CADselect_MustDefined_Checked() {
  // An empty optional means the box has not been set in this run, which differs from a box set to
  // false: the first falls back to the setting, the second is the answer itself.
  const std::optional<bool>& checked = cadState().CADselect_MustDefined;
  if (!checked) return vz::model::GetVORTENARegistryValueUTF8(SETTING_CADmustDefined) == "1";
  return *checked;
}

void Set_CADselect_MustDefined_Checked(bool checked) {
  cadState().CADselect_MustDefined = checked;
  vz::model::SetVORTENARegistryValueUTF8(SETTING_CADmustDefined, checked ? "1" : "0");
}

void Set_CAD_File_Extensions(TsetOfCAD row) {
  auto& st = cadState();
  switch (row) {
    case AutoCAD:
    case BricsCAD:
    case nanoCAD:
    case GstarCAD:
    case ZWCAD:
      st.CAD_FILE_EXT = ".dwg";
      break;
    case KompasCAD:
      // The KOMPAS extension comes from the row, so a definition file has to be read before this
      // call.
      st.CAD_FILE_EXT = st.CAD_DEFS[KompasCAD].CADEXT;
      break;
    default:
      st.CAD_FILE_EXT = ".CAD";
  }
  st.CAD_FILE_EXT_K = "K" + st.CAD_FILE_EXT;
  st.CAD_FILE_MASK = "_????" + st.CAD_FILE_EXT;
  st.CAD_FILE_MASK_K = "_????K" + st.CAD_FILE_EXT;
}

TsetOfCAD GetCADindexByExeName(const std::string& path) {
  const std::string name = upperName(path);
  TsetOfCAD result = emptyCAD;
  // The first fitting row wins, so the table order decides when a name contains several keys. The
  // loop stops short of emptyCAD.
  for (int row = AutoCAD; row <= ZWCAD; ++row) {
    const std::string key = upperName(cadState().CAD_DEFS[row].CADEXEFILE);
    // An empty key, possible after a definition file without CADEXEFILE, would be found in any
    // name.
    if (!key.empty() && name.find(key) != std::string::npos) {
      result = static_cast<TsetOfCAD>(row);
      break;
    }
  }
  // Only a definition file turns an unknown name into the KOMPAS row; finding COMPAS.EXE in the
  // program folder does not. The call can still change that row, and it shows a message when
  // neither file exists.
  if (result == emptyCAD && Load_KOMPAS_or_External_CADdef(KompasCAD) == extcadKOMPAS) result = KompasCAD;
  Set_CAD_File_Extensions(result);
  return result;
}

TKompasKind Load_KOMPAS_or_External_CADdef(TsetOfCAD row) {
  const std::string defFile = modelState().CURRENT_VORz_Files.EXTDir + std::string(CAD_DefinitionFileName);
  if (os::regularFileExists(defFile)) {
    readDefinitionFile(defFile, row);
    Set_CAD_File_Extensions(row);
    return extcadKOMPAS;
  }
  const std::string kompas = programFile(cadState().KOMPAS_BUILTIN_DEF.CADEXEFILE);
  if (os::regularFileExists(kompas)) {
    // The saved definition is copied back because an earlier definition file may have replaced
    // this row.
    cadState().CAD_DEFS[row] = cadState().KOMPAS_BUILTIN_DEF;
    cadState().CAD_DEFS[row].CADFULLEXEFILE = kompas;
    return pureKOMPAS;
  }
  vz::os::ShowCriticalErrorMsg("NO KOMPAS EXISITS!!! " + programFile(cadState().CAD_DEFS[row].CADEXEFILE));
  cadState().CURRENT_CAD = emptyCAD;
  return emptyKOMPAS;
}

void Set_CAD_System_Link(const std::string& exe, const std::string& link, const std::string& linkWorkDir,
                         const std::string& linkParams) {
  vz::model::SetVORTENARegistryValueUTF8(SETTING_CADsystem, link.empty() ? exe : link);
  // The row is found before its fields are filled, because the search may reload the KOMPAS row
  // and would wipe a path written earlier. A program that fits no row is kept in the emptyCAD row.
  cadState().CURRENT_CAD = GetCADindexByExeName(exe);
  TCADdef& d = cadState().CAD_DEFS[cadState().CURRENT_CAD];
  d.CADFULLEXEFILE = exe;
  d.CADLNK = link;
  d.CADLNKWORKDIR = linkWorkDir;
  d.CADLNKPARAMS = linkParams;
  // While the box is unset this rewrites the setting from itself, and anything but "1" becomes
  // "0".
  vz::model::SetVORTENARegistryValueUTF8(SETTING_CADmustDefined, CADselect_MustDefined_Checked() ? "1" : "0");
}

TsetOfCAD Set_CAD_System_From_File(const std::string& path) {
  std::string exe = path;
  // A link is replaced by its target here, so the setting receives the program's path and the link
  // fields of the row are emptied.
  if (vz::os::Get_APP_LNK_Kind(path) == vz::os::TAPP_LNK::LNK_) exe = vz::os::GetFileNameFromLink(path);
  // The link routine selects the row of the program itself; selecting it
  // here as well would only repeat the definition-file step and its message.
  Set_CAD_System_Link(exe, "", "", "");
  return cadState().CURRENT_CAD;
}

void Reset_CAD_System() {
  vz::model::SetVORTENARegistryValueUTF8(SETTING_CADsystem, "");
  cadState().CURRENT_CAD = emptyCAD;
  Set_CAD_File_Extensions(emptyCAD);
}

void Restore_CAD_and_OpenSCAD_Links() {
  const std::string stored = vz::model::GetVORTENARegistryValueUTF8(SETTING_CADsystem);
  // An empty setting takes the same branch as a path that is gone, so with the warning switched on
  // the message appears at each start until a program is chosen.
  if (os::regularFileExists(stored)) {
    cadState().CURRENT_CAD = Set_CAD_System_From_File(stored);
  } else {
    if (vz::model::GetVORTENARegistryValueUTF8(SETTING_CADmustDefined) == "1")
      vz::os::ShowCriticalErrorMsg("NO CAD EXISTS!!! " + stored);
    vz::model::SetVORTENARegistryValueUTF8(SETTING_CADsystem, "");
    cadState().CURRENT_CAD = emptyCAD;
  }
  const std::string openscad = vz::model::GetVORTENARegistryValueUTF8(SETTING_OpenSCAD);
  if (!openscad.empty()) {
    // The selection window stores the full path it was given; only a path
    // relative to the program folder is completed here.
    cadState().OPENSCAD_LAUNCHER = fs::path(openscad).is_absolute() ? openscad : programFile(openscad);
    if (!os::regularFileExists(cadState().OPENSCAD_LAUNCHER))
      vz::os::ShowCriticalErrorMsg("NO OPENSCAD EXISTS!!! " + cadState().OPENSCAD_LAUNCHER);
  }
}

int Get_OpenSCAD_FN_Setting() {
  const int fn =
      vz::model::GetIntFromStr(vz::model::GetVORTENARegistryValueUTF8(SETTING_OpenSCAD_FN), OpenSCAD_FN_Default);
  // A stored 0 counts as unset and gives 72 as well.
  return fn == 0 ? OpenSCAD_FN_Default : fn;
}

}  // namespace vz::cad

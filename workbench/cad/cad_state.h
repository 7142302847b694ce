#pragma once
// The process-wide state of the CAD exchange in one object (see
// os/state_slot.h): the CAD programs and the selection, the extensions of the
// project's CAD files, the operation list, the exchange and import windows'
// controls, the OpenSCAD model lists, its builder and seams, the document
// opener, the visualisation's board and the programs started.

#include "workbench/cad/cad_exchange.h"
#include "workbench/cad/cad_files.h"
#include "workbench/cad/cad_programs.h"
#include "workbench/cad/cad_startup.h"
#include "workbench/cad/desktop_opener.h"
#include "workbench/cad/expcad_import.h"
#include "workbench/cad/openscad_model.h"
#include "workbench/cad/visualisation.h"
#include "workbench/os/state_slot.h"

#include <optional>

namespace vz::cad {

struct CadState {
  /// The controls of the exchange window and its template file dialog.
  TCADexecForm CADexec;
  TemplateDialog CADexec_TemplateDialog;
  /// The definitions in use; row 4 may be replaced from "VORTENA.CAD".
  std::array<TCADdef, CAD_DEFS_Count> CAD_DEFS = builtinCadDefs();
  /// Row 4 as built in, to restore it.
  TCADdef KOMPAS_BUILTIN_DEF = builtinCadDefs()[KompasCAD];
  TsetOfCAD CURRENT_CAD = emptyCAD;
  /// The "CAD must be defined" box as last set this run; empty: the stored setting.
  std::optional<bool> CADselect_MustDefined;
  std::string CAD_FILE_EXT = ".CAD";           ///< extension of the project's CAD files
  std::string CAD_FILE_EXT_K = "K.CAD";        ///< "K" + CAD_FILE_EXT (control operations)
  std::string CAD_FILE_MASK = "_????.CAD";     ///< "_????" + CAD_FILE_EXT
  std::string CAD_FILE_MASK_K = "_????K.CAD";  ///< "_????K" + CAD_FILE_EXT
  /// The OpenSCAD launcher file (below the program folder unless absolute).
  std::string OPENSCAD_LAUNCHER = std::string(OPENSCAD_LAUNCHER_Default);
  /// Lists 1..100 (entry n - 1); a line may hold line breaks of its own.
  std::array<std::vector<std::string>, OpenSCAD_ListCount> OpenSCAD_Model_Lists;
  /// Per list and contour: 0 no module, k opened without the direction flag, -k with it.
  std::array<std::array<std::int32_t, OpenSCAD_ContourCount>, OpenSCAD_ListCount> OpenSCAD_Contour_Signs{};
  /// Per list: the first and the last point line (from 0) of the module opened last.
  std::array<std::array<std::int32_t, 2>, OpenSCAD_ListCount> OpenSCAD_Points_Range{};
  /// Per list and contour: where its polygon lies; per list: the contour whose module is open (0 none).
  std::array<std::array<OpenSCADContourPlace, OpenSCAD_ContourCount>, OpenSCAD_ListCount> OpenSCAD_Contour_Places{};
  std::array<std::int32_t, OpenSCAD_ListCount> OpenSCAD_Open_Contour{};
  /// The text that heads the next ".scad" file.
  std::string OpenSCAD_Model_Header;
  /// The import window's controls (the parameter groups, no operations) and its modal show.
  TexpCADImportForm frm_load_expCAD_file = freshExpCadImportForm();
  ImportWindowShow expCAD_ShowModal;
  /// The program that runs Windows executables ("/usr/bin/wine"; tests point it elsewhere).
  std::string WINE_Program = "/usr/bin/wine";
  /// The operations offered for the exchange, entries 1..Count.
  TnvxOperationInfoList CAD_OPER_LIST;
  /// Backup copies kept per CAD file (0: none).
  std::int32_t CAD_MAX_BACKUPS = 0;
  /// Whether the kernel's contour and dimension model files existed when the
  /// list was last built from the model.
  bool CTR_MODEL_EXISTS = false;
  bool DIM_MODEL_EXISTS = false;
  /// What the OpenSCAD model supplies to the exchange window (installed by the export).
  CadOpenSCADSeams OpenSCAD_Seams;
  /// The contour reader's builder of the OpenSCAD lists (the model library keeps its address).
  TOpenSCADModelBuilder OpenSCAD_Builder;
  /// Opens a written OpenSCAD model (tests put a fake in).
  DocumentOpener OpenSCAD_DocumentOpener = openWithDesktopDefault;
  /// The board as the visualisation reaches it (the board's library installs it).
  TVisualisationBoard Visualisation_Board;

  bool operator==(const CadState&) const = default;
};

CadState& cadState();
/// Back to a freshly constructed object.
void resetCadState();
/// The program hands its own object; nullptr goes back to the library's own.
void installCadState(CadState* s);

}  // namespace vz::cad

#pragma once
// The OpenSCAD model of a body of rotation: one text list per block of the
// contour file read last with the model switched on. Every contour of a
// block becomes a module that spins a polygon around the axis
// (rotate_extrude); the main contour is the body, the sub-contours are cut
// out of it as circular patterns (a sub-contour that lies beside the body on
// its axis, such as a sleeve, is a body of its own and is added), and
// machined surfaces of the main contour
// get a thin coloured band. The contour reader of the model library fills the
// lists through the builder installed here; the export writes a list into a
// ".scad" file and hands it to the desktop.

#include "workbench/model/body_contours.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vz::cad {

inline constexpr int OpenSCAD_ListCount = 100;   ///< blocks of one contour file
inline constexpr int OpenSCAD_ContourCount = 5;  ///< contours of one block
inline constexpr int OpenSCAD_DefaultFN = 72;    ///< "$fn" without a usable setting

/// Colour names by contour number 1..10.
inline constexpr std::array<std::string_view, 10> OpenSCAD_Contour_Colors = {
    "LightGrey", "Yellow", "LimeGreen", "DarkRed", "DarkBlue", "DarkGrey", "LightYellow", "Lime", "Red", "Blue"};

/// Where one contour's polygon lies: its offsets and the box of its points
/// in the polygon's plane (u the distance from the spin axis, v along it).
/// It tells a sub-contour that is a body of its own from one cut out of the
/// main body.
struct OpenSCADContourPlace {
  float dX = 0, dY = 0;
  float uMin = 0, uMax = 0, vMin = 0, vMax = 0;
  bool hasPoints = false;
  bool operator==(const OpenSCADContourPlace&) const = default;
};

// ---- building (n: list 1..100, k: contour 1..5; others are ignored) ----

void Clear_OpenSCAD_Contour_Lists();
void Reset_OpenSCAD_Model();
void Add_OpenSCAD_Contour_Line(int n, const std::string& text);
/// "dX<k>=<x>;dY<k>=<y>;" with the offsets in the "#.##" picture.
void Add_OpenSCAD_Contour_Offset_Vars(int n, int k, float x, float y);
void Begin_OpenSCAD_Solid_Module(int n, int k, std::int32_t oper, bool direction);
/// One polygon point: x and y "%7.3F" (exchanged, with "reverse", under the
/// direction flag), the comment, and for a machined surface its mark,
/// "MACHINING" and the surface type.
void Add_OpenSCAD_Contour_Point(int n, const std::string& comment, std::int32_t surfType, bool machined, bool direction,
                                const std::string& surfText, float x, float y);
/// False when list n is empty; otherwise its last line becomes "//" + line + remark.
bool Comment_Last_OpenSCAD_Contour_Line(int n, const std::string& remark);
/// Closes the polygon; the main contour gets a band for each machined point.
void End_OpenSCAD_Solid_Module(int n, int k, const std::string& closing);
/// The pattern variables of the sub-contour sequences and the combined solid:
/// the main body less the sub-contours inside it, with the sub-contours that
/// are bodies of their own added. A sub-contour without pattern variables
/// stands once, at its place, so no variable is used that is not set.
void Add_OpenSCAD_Contours_Difference(int n, std::int32_t oper, const std::vector<std::string>* seqTexts);

/// "ModuleSolid_" + |contour| + "_" + ("DET" for -1000, else |oper|) + "()".
std::string getSolidModuleName(std::int32_t contour, std::int32_t oper);
/// "startAng<k>=<angle>; nItems<k>=<count>;//@..." of a sequence text with a
/// pattern part ("@" copies, a blank, start angle); empty without "@".
std::string GetAngleAndNumberVars(const std::string& text, int k);
/// The band of the machined point line i of list n for surface type t; empty
/// (after a message for an axis or an unknown type) when there is none.
std::string _getCoordStringModify(int n, int i, std::int32_t t);

/// The contour reader's view of the model above: each step goes to the
/// routine of the same name. It holds nothing of its own, so any two are equal.
class TOpenSCADModelBuilder final : public model::TOpenSCADBuilder {
 public:
  void Clear_OpenSCAD_Contour_Lists() override;
  void Reset_OpenSCAD_Model() override;
  void Add_OpenSCAD_Contour_Line(int n, const std::string& text) override;
  void Add_OpenSCAD_Contour_Point(int n, const std::string& comment, std::int32_t surfType, bool machined, bool swap,
                                  const std::string& mark, float x, float y) override;
  bool Comment_Last_OpenSCAD_Contour_Line(int n, const std::string& remark) override;
  void Add_OpenSCAD_Contour_Offset_Vars(int n, int c, float dX, float dY) override;
  void Begin_OpenSCAD_Solid_Module(int n, int c, std::int32_t operID, bool swap) override;
  void End_OpenSCAD_Solid_Module(int n, int c, const std::string& text) override;
  void Add_OpenSCAD_Contours_Difference(int n, std::int32_t operID, const std::vector<std::string>& seqTexts) override;

  friend bool operator==(const TOpenSCADModelBuilder&, const TOpenSCADModelBuilder&) { return true; }
};

/// Makes the contour reader fill these lists through the CAD state's builder
/// (called once at start-up, after the state objects are installed).
void Install_OpenSCAD_Model_Builder();

}  // namespace vz::cad

#pragma once
// The whole contour file as the contour model the board and the 3-D view
// draw (CTR_Contours_Model of dim_records.h): every block's lines, the part
// drawing's surfaces, contour sets and cone sides, the extents, and the
// length ratio of each part line to the segment the linking pass recorded.
// While loading, the part's body of revolution can be handed contour by
// contour to the OpenSCAD builder of the CAD exchange, which is reached
// through the small interface below (the builder lives above this library).

#include "workbench/model/contour_files.h"
#include "workbench/model/dim_records.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vz::model {

/// The OpenSCAD model builder as the loader uses it (text lists numbered by
/// block). The base class builds nothing.
class TOpenSCADBuilder {
 public:
  virtual ~TOpenSCADBuilder() = default;
  virtual void Clear_OpenSCAD_Contour_Lists() {}
  virtual void Reset_OpenSCAD_Model() {}
  virtual void Add_OpenSCAD_Contour_Line(int /*n*/, const std::string& /*text*/) {}
  virtual void Add_OpenSCAD_Contour_Point(int /*n*/, const std::string& /*comment*/, std::int32_t /*surfType*/,
                                          bool /*machined*/, bool /*swap*/, const std::string& /*mark*/, float /*x*/,
                                          float /*y*/) {}
  virtual bool Comment_Last_OpenSCAD_Contour_Line(int /*n*/, const std::string& /*remark*/) { return false; }
  virtual void Add_OpenSCAD_Contour_Offset_Vars(int /*n*/, int /*c*/, float /*dX*/, float /*dY*/) {}
  virtual void Begin_OpenSCAD_Solid_Module(int /*n*/, int /*c*/, std::int32_t /*operID*/, bool /*swap*/) {}
  virtual void End_OpenSCAD_Solid_Module(int /*n*/, int /*c*/, const std::string& /*text*/) {}
  virtual void Add_OpenSCAD_Contours_Difference(int /*n*/, std::int32_t /*operID*/,
                                                const std::vector<std::string>& /*seqTexts*/) {}
};

/// The builder in use (one that builds nothing until the CAD exchange installs its own).
TOpenSCADBuilder& currentOpenSCADBuilder();
/// Installs a builder (nullptr: the one that builds nothing); the previous one.
TOpenSCADBuilder* setOpenSCADBuilder(TOpenSCADBuilder* builder);

/// "Главный контур: " for 0, else "Подконтур " + k + ": ".
std::string SubCTRname(int k);

inline constexpr int CTR_MODEL_LOAD_ERROR = -65535;
/// The last calculation number for which the first-surface checks stay silent.
inline constexpr int CALC_NUMBER_SILENT_FIRST_SURF = 7;

/// The number of lines in the model, or -65535 when the file is missing,
/// cannot be opened, holds an unreadable header or line, or exceeds the
/// model's capacities (reported).
int Load_CTR_Contours_Model(const std::string& fileName, const std::vector<std::string>& seqTexts, TCTR_Filter filter,
                            bool withOpenSCAD);
void Clear_CTR_Contours_Model();
/// The surface stands in the cone-side list at an even position (from 1).
bool Is_Cone_Second_Side(std::int32_t surfID);
/// Each coordinate that is exactly -11111: x1, y1 become 10, x2, y2 become 20.
void Set_Placeholder_Coords(float& x1, float& y1, float& x2, float& y2);
/// False, with the message about a faulty contour model, when `pendingError`
/// holds a reading fault.
bool Check_CTR_Read_State(const std::string& pendingError);

}  // namespace vz::model

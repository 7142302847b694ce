#pragma once
// The chain model on which the workbench's own dimension-chain solver works:
// the part's surfaces, the drawing dimensions between them, the closing link
// ("@" in the nominal) and the compensating link ("#"), read from the two
// sections "[surfsPARAM]" and "[dimsPARAM]" of a project copy, and the search
// results and chain links the later steps add to it. One model for the
// program; every load rebuilds it.

#include "workbench/dimchain/chain_markers.h"
#include "workbench/model/number_text.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vz::dimchain {

using model::TIntArr;
using model::TSingleArr;

/// One surface: the first eleven fields of a contour-file surface line.
struct T_SURFline {
  std::int32_t surf = DC_NOT_SET_INT;     ///< surface number
  std::int32_t dir = DC_NOT_SET_INT;      ///< direction
  std::int32_t contour = DC_NOT_SET_INT;  ///< third contour field (1)
  std::int32_t type = DC_NOT_SET_INT;     ///< surface type code
  std::int32_t defined = DC_NOT_SET_INT;  ///< defined flag (1)
  std::int32_t field6 = DC_NOT_SET_INT;   ///< sixth contour field
  std::int32_t lineNo = DC_NOT_SET_INT;   ///< line number within the section
  float X1 = DC_NOT_SET_REAL, Y1 = DC_NOT_SET_REAL, X2 = DC_NOT_SET_REAL, Y2 = DC_NOT_SET_REAL;
  bool operator==(const T_SURFline&) const = default;
};
using T_arrSURFlines = std::vector<T_SURFline>;

/// One drawing dimension of the model.
struct T_DimensionItemSet {
  std::string firstText;  ///< not used by the chain module
  std::int32_t NOP = 0;   ///< operation; -1000 for the drawing
  std::string DNAME;
  std::int32_t DTYPE = 0;
  std::int32_t NR = 0;
  std::int32_t KR = 0;
  std::int32_t DIR = 0;
  std::string NOM;        ///< cleaned nominal text
  std::int32_t ZNAK = 0;  ///< -1 when the nominal held "-", else +1
  std::string BO;         ///< upper deviation text
  std::string HO;         ///< lower deviation text
  std::string IT;
  float METRIX = 0;
  std::string TAG;  ///< the tag column, or the line number
  std::string DWGNAME;
  std::string CAD_ID;
  bool PrefixedTolerance = false;  ///< deviations given, not the compensating link
  bool CompensationChain = false;  ///< the compensating link
  bool operator==(const T_DimensionItemSet&) const = default;
};
using T_arrDimensionItemSet = std::vector<T_DimensionItemSet>;

/// One link of a chain, or the closing link.
struct T_DimensionChain {
  std::string name;                     ///< "Z0", "A1", "F2", "C3" ...
  std::int32_t NR = DC_NOT_SET_INT;     ///< surface at the link's start in path order
  std::int32_t KR = DC_NOT_SET_INT;     ///< surface at its end
  std::int32_t coef = 0;                ///< +1 increasing, -1 decreasing; 0 not set
  float nom = DC_NOT_SET_REAL;          ///< |nominal|, mm
  float ES = DC_NOT_SET_REAL;           ///< upper deviation, mm
  float EI = DC_NOT_SET_REAL;           ///< lower deviation, mm
  std::int32_t DTYPE = DC_NOT_SET_INT;  ///< dimension type
  std::string tag;
  float toleranceUnit = DC_NOT_SET_REAL;  ///< micrometres
  bool prefixed = false;                  ///< deviations fixed by the drawing
  bool compensation = false;              ///< the compensating link
  bool operator==(const T_DimensionChain&) const = default;
};
using T_arrDimensionChain = std::vector<T_DimensionChain>;

void Init_DimensionChain(T_DimensionChain& link);

/// The module state of the chain model.
struct TDimsChainModel {
  T_arrSURFlines surfs;
  TIntArr surfIDs;
  T_arrDimensionItemSet dims;
  TIntArr NRs, KRs;
  T_DimensionChain zam;
  bool zamFound = false;
  bool compensFound = false;
  std::int32_t compensNR = DC_NOT_SET_INT, compensKR = DC_NOT_SET_INT;
  // Filled by the search and the chain building.
  TIntArr NRind, KRind, vertices;
  TIntArr pathDijkstra, pathBellmanFord;
  TIntArr minPath;  ///< surface numbers from the closing link's first surface to its second
  TSingleArr pathCoords;
  float drawRange = 0;
  T_arrDimensionChain chain;
  bool operator==(const TDimsChainModel&) const = default;
};

/// Clears the messages, reads the model and finds the minimal path; 0 or the first code.
std::int32_t Load_DimsChain_From_Project_File(const std::string& fileName);
/// Fills the model from a project copy; 0 or a chain message code.
std::int32_t Read_DimsChain_Model_From_Project_File(const std::string& fileName);
/// The same model from a pair of sketch files, base + ".CTR" and base + ".DIM".
std::int32_t Read_DimsChain_Model_From_Sketch_Files(const std::string& base);
std::int32_t Load_DimsChain_From_Sketch_Files(const std::string& base);

/// The type of the first surface with that number, -11111 when none.
std::int32_t Get_DimsChain_SurfType(std::int32_t surf);
/// The position of the first surface with that number, -11111 when none.
std::int32_t Get_DimsChain_SurfIndex(std::int32_t surf);

}  // namespace vz::dimchain

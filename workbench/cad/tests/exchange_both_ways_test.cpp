// The CAD exchange the other way round: record lines as the CAD side hands
// them back (spelled out here by hand, one for every dimension kind of the
// drawing and of an operation), read into the drawing and technology tables,
// and the tables written out again as the record file the CAD side and the
// board are given. Every field a table column holds comes back with the
// value the CAD side gave: numbers as numbers, texts as they stand.

#include "workbench/cad/expcad_dims.h"
#include "workbench/cad/tests/cad_test_env.h"
#include "workbench/model/dim_records.h"
#include "workbench/model/grid_model.h"
#include "workbench/model/part_contour.h"
#include "workbench/model/part_records.h"
#include "workbench/model/ttr_operations.h"

#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>

using namespace vz::cad;
using namespace vz::cad::testing;
using namespace vz::model;

namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

std::string lineOf(const Pairs& pairs) {
  static const std::set<std::string> quoted = {"DNAME", "BO", "CAD-ID", "NOM", "HO", "DWGNAME", "IT", "ZMIN"};
  std::string l = "(";
  for (const auto& [k, v] : pairs) l += "(\"" + k + "\" . " + (quoted.count(k) ? "\"" + v + "\"" : v) + " )";
  return l + ")";
}

bool isNumber(const std::string& s, double& v) {
  if (s.empty()) return false;
  char* end = nullptr;
  v = std::strtod(s.c_str(), &end);
  return end && *end == '\0';
}

struct Kind {
  const char* what;
  Pairs record;  ///< the line the CAD side writes
  std::map<int, std::string> cells;  ///< the table row read from it, by hand
};

// The keys whose values a table column carries there and back. The kind
// and the sign travel in the table's nominal ("D30", "-15", a layer's
// surface 204), so the nominal written back is the table's, letter and sign
// included; the type and sign codes themselves are not among the table's
// columns.
const char* const kDrawingKeys[] = {"NOP", "NR", "KR", "BO", "HO", "METRIX", "DWGNAME", "CAD-ID", "DIMTEXTX",
                                    "DIMTEXTY"};
const char* const kOperationKeys[] = {"NOP", "BIENBASE", "BIENVALUE", "NR", "KR", "BO", "HO", "IT", "ZMIN", "METRIX",
                                      "DWGNAME", "CAD-ID", "DIMTEXTX", "DIMTEXTY", "TMARTEXTX", "TMARTEXTY"};

Pairs drawing(const char* dtype, const char* nr, const char* kr, const char* nom, const char* znak, const char* bo,
              const char* ho, const char* metrix, const char* dwg, const char* id, const char* tx, const char* ty) {
  return {{"NOP", "-1000"}, {"DTYPE", dtype}, {"NR", nr},     {"KR", kr},     {"DIR", "1"},
          {"NOM", nom},     {"ZNAK", znak},   {"BO", bo},     {"HO", ho},     {"METRIX", metrix},
          {"DWGNAME", dwg}, {"CAD-ID", id},   {"DIMTEXTX", tx}, {"DIMTEXTY", ty}};
}

Pairs operation(const char* nop, const char* dtype, const char* nr, const char* kr, const char* nom, const char* bo,
                const char* ho, const char* it, const char* zmin, const char* base, const char* bienValue,
                const char* metrix, const char* id, const char* tx, const char* ty, const char* mx, const char* my) {
  return {{"NOP", nop},      {"BIENBASE", base}, {"BIENVALUE", bienValue}, {"DTYPE", dtype},  {"NR", nr},
          {"KR", kr},        {"DIR", "1"},       {"NOM", nom},             {"ZNAK", "1"},     {"BO", bo},
          {"HO", ho},        {"IT", it},         {"ZMIN", zmin},           {"METRIX", metrix}, {"DWGNAME", "оп.dwg"},
          {"CAD-ID", id},    {"DIMTEXTX", tx},   {"DIMTEXTY", ty},         {"TMARTEXTX", mx}, {"TMARTEXTY", my}};
}

}  // namespace

struct ExchangeBothWays : CadGridsEnv {
  void SetUp() override {
    CadGridsEnv::SetUp();
    // Six surfaces, all of one direction, so that every record's direction is 1.
    const char* types[] = {"ЛВ", "ЦН", "ПР", "ЦН", "ПР", "ЦН"};
    for (int s = 1; s <= 6; ++s) {
      const int r = surf.rowCount();
      surf.setRowCount(r + 1);
      const std::vector<std::string> cells = {"", std::to_string(s), types[s - 1], "1", "", "",
                                              std::to_string(10 * s), "0", std::to_string(10 * s), "10"};
      for (std::size_t c = 0; c < cells.size(); ++c) surf.setCell(static_cast<int>(c), r, cells[c]);
    }
  }
  void TearDown() override {
    for (auto& g : modelState().TABLE_GRIDS) g = nullptr;
    CadGridsEnv::TearDown();
  }
};

TEST_F(ExchangeBothWays, EveryKindComesBackFromTheTablesWithTheValuesTheCadSideGave) {
  const Kind drawings[] = {
      {"linear", drawing("3", "1", "3", "120.5", "1", "0.2", "-0.3", "12.5", "вал.dwg", "A1", "3.25", "-4.5"),
       {{1, "1"}, {2, "3"}, {3, "120.5"}, {4, "0.2"}, {5, "-0.3"}, {8, "вал.dwg"}, {11, "A1"}}},
      {"linear, negative", drawing("3", "3", "5", "15", "-1", "0.1", "0", "-7", "вал.dwg", "A2", "1", "2"),
       {{1, "3"}, {2, "5"}, {3, "-15"}, {4, "0.1"}, {5, ""}, {11, "A2"}}},
      {"diameter", drawing("4", "2", "2", "30", "1", "0", "-0.05", "20", "вал.dwg", "A3", "5.5", "6.75"),
       {{1, "2"}, {2, "2"}, {3, "D30"}, {5, "-0.05"}, {11, "A3"}}},
      {"radius", drawing("5", "4", "4", "6", "1", "0.1", "-0.1", "9", "вал.dwg", "A4", "-1", "0.5"),
       {{1, "4"}, {2, "4"}, {3, "R6"}, {11, "A4"}}},
      {"symmetric", drawing("6", "2", "6", "40", "1", "0.05", "-0.05", "11", "вал.dwg", "A5", "1.5", "1.5"),
       {{1, "2"}, {2, "6"}, {3, "T40"}, {11, "A5"}}},
      {"treated surface", drawing("200", "4", "4", "0.8", "1", "0.2", "0", "3", "вал.dwg", "A6", "2", "3"),
       {{1, "4"}, {2, "204"}, {3, "0.8"}, {11, "A6"}}},
      {"coated surface", drawing("400", "6", "6", "0.02", "1", "0.01", "0", "4", "вал.dwg", "A7", "2", "3"),
       {{1, "6"}, {2, "406"}, {3, "0.02"}, {11, "A7"}}},
  };
  const Kind operations[] = {
      {"linear", operation("10", "3", "1", "3", "121", "0.1", "-0.2", "12", "0.5", "1", "0.03", "14.5", "B1", "1.25", "2.5", "3.75", "-4.25"),
       {{1, "10"}, {2, "1"}, {3, "0.03"}, {4, "1"}, {5, "3"}, {6, "121"}, {7, "0.1"}, {8, "-0.2"}, {9, "12"},
        {10, "0.5"}, {13, "оп.dwg"}, {16, "B1"}}},
      {"diameter", operation("10", "4", "2", "2", "31.2", "0", "-0.25", "11", "1.05", "2", "0.04", "-8", "B2", "2", "3", "4", "5"),
       {{1, "10"}, {4, "2"}, {5, "2"}, {6, "D31.2"}, {8, "-0.25"}, {9, "11"}, {10, "1.05"}, {16, "B2"}}},
      {"radius", operation("15", "5", "4", "4", "6.5", "0.1", "-0.1", "13", "0.3", "1", "0.05", "6", "B3", "-2", "1", "2", "3"),
       {{1, "15"}, {6, "R6.5"}, {9, "13"}, {10, "0.3"}, {16, "B3"}}},
      {"control operation", operation("-20", "3", "3", "5", "14.5", "0.05", "-0.05", "10", "0.2", "1", "0.02", "5", "B4", "1", "1", "1", "1"),
       {{1, "20K"}, {4, "3"}, {5, "5"}, {6, "14.5"}, {16, "B4"}}},
      {"treated surface", operation("25", "200", "4", "4", "0.9", "0.1", "0", "14", "0.1", "1", "0.06", "3", "B5", "1", "2", "3", "4"),
       {{1, "25"}, {4, "4"}, {5, "204"}, {6, "C0.9"}, {16, "B5"}}},
  };

  // The CAD side's file, read into the tables.
  const fs::path work = fs::path(modelState().CURRENT_VORz_Files.WorkDir);
  fs::create_directories(work);
  std::string text;
  for (const Kind& k : drawings) text += lineOf(k.record) + "\n";
  for (const Kind& k : operations) text += lineOf(k.record) + "\n";
  const std::string exchange = (work / "given.DIM").string();
  writeText(exchange, text);
  TGridValues rows;
  Read_TKR_Dims_From_expCAD_File(rows, exchange, TKR_Column_List(), false);
  ASSERT_EQ(rows.size(), std::size(drawings) + 1) << "each drawing record and the closing empty row";
  Load_GridValues_To_Grid(tkr, rows, NOT_FOUND);
  Read_TTR_Dims_From_expCAD_File(rows, exchange, TTR_Column_List(), {}, true);
  ASSERT_EQ(rows.size(), std::size(operations));
  Load_GridValues_To_Grid(ttr, rows, NOT_FOUND);
  // A row by its CAD identifier.
  auto rowOf = [](const GridModel& g, const std::string& id, int idCol) {
    for (int r = 1; r < g.rowCount(); ++r)
      if (g.cell(idCol, r) == id) return r;
    return -1;
  };
  for (const Kind& k : drawings) {
    SCOPED_TRACE(std::string("drawing table, ") + k.what);
    const int r = rowOf(tkr, k.cells.at(11), 11);
    ASSERT_GT(r, 0);
    for (const auto& [col, want] : k.cells) EXPECT_EQ(tkr.cell(col, r), want) << "column " << col;
  }
  for (const Kind& k : operations) {
    SCOPED_TRACE(std::string("technology table, ") + k.what);
    const int r = rowOf(ttr, k.cells.at(16), 16);
    ASSERT_GT(r, 0);
    for (const auto& [col, want] : k.cells) EXPECT_EQ(ttr.cell(col, r), want) << "column " << col;
  }

  // The tables written out again for the CAD side and the board.
  const std::string out = (work / "back.DIM").string();
  ASSERT_EQ(Make_DIM_File_via_GTKR_GTTR(out, true), static_cast<int>(std::size(drawings) + std::size(operations)));
  std::map<std::string, ExpCADRecord> back;  // by CAD identifier
  std::istringstream lines(readText(out));
  for (std::string l; std::getline(lines, l);) {
    ExpCADRecord rec;
    ASSERT_EQ(readExpCADRecord(l, rec), "") << l;
    back[rec.value("CAD-ID")] = rec;
  }
  // A deviation of 0 is an empty cell of the table and an empty value of
  // the line: the same deviation.
  auto compare = [&](const Kind& k, const char* const* keys, std::size_t n, int nomCol) {
    const std::string id = [&] {
      for (const auto& [key, v] : k.record)
        if (key == "CAD-ID") return v;
      return std::string();
    }();
    ASSERT_TRUE(back.count(id)) << "no record written back for " << id;
    const ExpCADRecord& rec = back[id];
    EXPECT_EQ(rec.value("NOM"), k.cells.at(nomCol)) << "the nominal as the table holds it";
    for (std::size_t i = 0; i < n; ++i) {
      const std::string key = keys[i];
      std::string given;
      for (const auto& [kk, v] : k.record)
        if (kk == key) given = v;
      std::string got = rec.value(key);
      if ((key == "BO" || key == "HO") && got.empty()) got = "0";
      double a = 0, b = 0;
      if (isNumber(given, a) && isNumber(got, b)) {
        EXPECT_NEAR(b, a, 1e-6) << key << ": given " << given << ", written " << rec.value(key);
      } else {
        EXPECT_EQ(got, given) << key;
      }
    }
  };
  for (const Kind& k : drawings) {
    SCOPED_TRACE(std::string("drawing line, ") + k.what);
    compare(k, kDrawingKeys, std::size(kDrawingKeys), 3);
  }
  for (const Kind& k : operations) {
    SCOPED_TRACE(std::string("operation line, ") + k.what);
    compare(k, kOperationKeys, std::size(kOperationKeys), 6);
  }
  EXPECT_FALSE(dialogs.saw("не загружена")) << "no record refused";
}

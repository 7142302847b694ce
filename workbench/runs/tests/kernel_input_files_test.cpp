/*
 * Checks, byte by byte, the two fixed-width tables written for the kernel: drawing dimensions
 * (TKR) and technological ones (TTR). The writers take their rows from the shared model state and
 * their row marks and surfaces from the shared runs state, so each test fills these first, then
 * writes into a scratch folder and reads the file back. Refused rows are checked through the
 * returned code, the mark left on the grid cell and the bytes that still reached the file.
 */
#include "workbench/runs/kernel_input_files.h"

#include "kernel/frame/edit_format.h"
#include "kernel/frame/text_lib.h"
#include "kernel/input/decoders.h"
#include "workbench/model/cell_checks.h"
#include "workbench/model/model_state.h"
#include "workbench/os/log.h"
#include "workbench/runs/kernel_model.h"
#include "workbench/runs/runs_state.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

using namespace vz::model;
using namespace vz::runs;

namespace {

// A file that cannot be opened also gives an empty string, so an empty result alone does not prove
// that the file exists.
std::string readBytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The model and runs state are global to the process: SetUp clears them before it adds the
// surfaces, or rows and marks of an earlier test would reach the tables. The process id in the
// folder name keeps test processes running at once apart.
struct KernelFiles : ::testing::Test {
  std::filesystem::path dir;
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() / ("vz_kernel_input_test_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    Clear_Kernod_Model();
    clearAllCellChecks();
    resetRunsState();
    addSurf(3, 0, SURF_LEFT);
    addSurf(12, 0, SURF_SHAFT);
    addSurf(2, 0, SURF_HOLE);
    // The one surface with direction 1: a dimension from it to any of the others joins two
    // directions.
    addSurf(5, 1, SURF_RIGHT);
    addSurf(6, 0, SURF_AXIS);
  }
  void TearDown() override {
    Clear_Kernod_Model();
    clearAllCellChecks();
    std::filesystem::remove_all(dir);
  }
  // Each surface goes into both the runs state's list and the model's list of the part's surfaces,
  // so that the two agree whichever one a lookup reads.
  void addSurf(int id, int dirn, int type) {
    TCTRline s;
    s.sID = id;
    s.coordDir = dirn;
    s.sType = type;
    runsState().SURFS_Model.push_back(s);
    modelState().MainDETALUnicSurfList.push_back(s);
  }
  // Gives a drawing row; tests of the technological table change NOP and fill in the operation
  // fields. The row number goes into IDTTRRAW, which is the row that cell checks and messages name
  // and, less one, the index of the row's marks.
  static TDimensionAndBienItemSet dim(int nr, int kr, const std::string& nom, int row) {
    TDimensionAndBienItemSet d;
    Init_DimensionAndBienItemSet(d);
    d.NOP = DRAWING_OPER;
    d.NR = nr;
    d.KR = kr;
    d.NOM = nom;
    d.BO = "0.1";
    d.HO = "-0.1";
    d.METRIX = 50;
    d.TAG = "";
    d.DWGNAME = "";
    d.CAD_ID = "";
    d.DIMTEXTX = 12.5f;
    d.DIMTEXTY = -3.0f;
    d.IDTTRRAW = row;
    return d;
  }
  std::string file(const char* name) const { return (dir / name).string(); }
};

}  // namespace

TEST_F(KernelFiles, WorkedDrawingLineIn866) {
  modelState().TKR_Dims_Model.push_back(dim(3, 12, "50", 1));
  ASSERT_EQ(Write_KERNOD_TKR_File(file("VORTENA.TKR"), {3}), 0);
  const std::string bytes = readBytes(file("VORTENA.TKR"));
  const std::string root = "       3\x8b\x82   0\n";
  // Columns: ends 4 + 4, kind 4, direction 2, designation 30, deviations 7 + 7, placement 10, tag
  // 10, file 50, text position 8 + 8. That makes 144 bytes, 145 with the line end, and the other
  // tests find their fields by these offsets.
  const std::string line =
      "   3  12\x82\x80\x8b  0"
      "50" +
      std::string(28, ' ') + " 0.1000-0.1000     50.00" + std::string(60, ' ') + "   12.50   -3.00";
  ASSERT_EQ(line.size(), 144u);
  EXPECT_EQ(bytes, root + line + "\n");
  // The kernel's contract test reads this very line.
  EXPECT_EQ(readBytes(VZ_SOURCE_DIR "/kernel/input/tests/data/input_contract/worked.TKR"), line + "\n");
  EXPECT_EQ(modelState().CheckRowsArr[GRID_TKR][0], 1);
}

TEST_F(KernelFiles, RunoutLayerAndDirectionRules) {
  auto runout = dim(2, 6, "Б0.05", 1);
  auto layer = dim(3, 203, "0.2", 2);  // a treatment layer of 3: literal and direction of 3
  modelState().TKR_Dims_Model = {runout, layer};
  ASSERT_EQ(Write_KERNOD_TKR_File(file("a.TKR"), {}), 0);
  const std::string bytes = readBytes(file("a.TKR"));
  // Offset 8 is the kind with its direction. Hole 2 and axis 6 make a radial runout, "РБ" in 866,
  // and the direction is -1 although both surfaces have 0.
  EXPECT_EQ(bytes.substr(8, 6), "\x90\x81  -1");
  EXPECT_EQ(bytes.substr(145 + 8, 6), "\x8b\x82   0");

  // Surface 3 has direction 0 and surface 5 has 1, so row 4 stops the writer: both its ends,
  // columns 1 and 2, get code 11, and row 5 is not written.
  modelState().TKR_Dims_Model = {dim(3, 12, "50", 1), dim(3, 5, "20", 4), dim(3, 12, "7", 5)};
  EXPECT_EQ(Write_KERNOD_TKR_File(file("b.TKR"), {}), KERNOD_DIR_ERROR);
  EXPECT_EQ(checkCode(GRID_TKR, 1, 4), 11);
  EXPECT_EQ(checkCode(GRID_TKR, 2, 4), 11);
  EXPECT_EQ(readBytes(file("b.TKR")).size(), 145u);  // the lines before the fault stay
}

// A runout's kind: between two bodies of revolution (hole, axis, shaft) a
// radial runout "РБ", else a face runout "ТБ"; a surface the part does not
// have, at either end, gives "???".
TEST_F(KernelFiles, RunoutKindByTheSurfacesAtItsEnds) {
  // The ids are those of SetUp: 2 is a hole, 6 an axis, 12 a shaft, 3 and 5 the left and right
  // surfaces; 77 and 78 are not registered.
  const struct {
    int nr, kr;
    const char* kind;
  } cases[] = {{6, 12, "РБ"}, {2, 12, "РБ"},  {6, 2, "РБ"},    {6, 3, "ТБ"},
               {5, 12, "ТБ"}, {6, 77, "???"}, {77, 12, "???"}, {77, 78, "???"}};
  for (const auto& c : cases)
    EXPECT_EQ(Get_MainDETALUnicSurfList_BienLiteralType(c.nr, c.kr), c.kind) << c.nr << " " << c.kr;
}

TEST_F(KernelFiles, TooWideValueRefusesTheRun) {
  vz::os::LogCapture log;
  // One character more than the designation's 30 columns. The value is refused, not cut, since a
  // shortened number would be another number.
  modelState().TKR_Dims_Model = {dim(3, 12, std::string(31, '1'), 7)};
  EXPECT_EQ(Write_KERNOD_TKR_File(file("c.TKR"), {}), KERNOD_WIDTH_ERROR);
  EXPECT_EQ(checkCode(GRID_TKR, 3, 7), 13);
  EXPECT_TRUE(log.contains("не помещается в поле таблицы размеров чертежа (строка 7, столбец 3: не более 30 знаков)"));
  EXPECT_EQ(readBytes(file("c.TKR")), "");

  // A nominal that fits becomes too wide with the free-nominal mark.
  auto t = dim(3, 12, std::string(11, '2'), 3);
  t.NOP = 10;
  t.SEQNO = 0;
  t.BIENBASE = 0;
  modelState().TTR_Dims_Model = {t};
  EXPECT_EQ(Write_KERNOD_TTR_File(file("c.TTR")), 0);
  // Marks are indexed from 0, so entry 2 belongs to row 3. Its 11 digits already fill the
  // nominal's 11 columns, which leaves no room for the mark.
  runsState().GTTR_RowMarks[2] = ROWMARK_NOM_FREE;
  EXPECT_EQ(Write_KERNOD_TTR_File(file("c.TTR")), KERNOD_WIDTH_ERROR);
  EXPECT_EQ(checkCode(GRID_TTR, 6, 3), 13);
}

TEST_F(KernelFiles, TechnologicalLines) {
  auto a = dim(3, 12, "L20", 1);
  a.NOP = 10;
  a.SEQNO = 2;
  a.BIENBASE = 3;
  // Unlike a nominal, a runout value that is no number is cut to its field: the 10 columns take
  // "0.05-long-".
  a.BIENVALUE = "0.05-long-value";
  // Text that is no number is written as the deviation 0.0000.
  a.BO = "abc";
  a.IT = "h12";
  a.ZMIN = "0.3";
  a.METRIX = 12.5f;
  a.TAG = "a1";
  a.DWGNAME = "part.dwg";
  a.unusedText = "10.2";
  auto b = a;
  // The operation column is built from NOP and SEQNO: 10 and 2 give "10.2", -5 gives "5K", and 0
  // leaves it blank.
  b.NOP = -5;
  b.SEQNO = 0;
  b.KR = 6;
  b.IDTTRRAW = 2;
  auto c = a;
  c.NOP = 0;
  c.SEQNO = 0;
  c.IDTTRRAW = 3;
  modelState().TTR_Dims_Model = {a, b, c};
  // Entries 1 and 2 are the marks of rows b and c; a has none and keeps its own values. In b the
  // free deviations become zeros, the grade comes from the calculation mode and the allowance is
  // blank, while c, marked for the allowance alone, gets 0.0001.
  runsState().GTTR_RowMarks[1] = ROWMARK_DEV_FREE | ROWMARK_ZMIN | ROWMARK_IT;
  runsState().GTTR_RowMarks[2] = ROWMARK_ZMIN;
  // Row b has NOP -5 and still gets grade 14, so the operation passed here is the row's
  // unusedText, "10.2", not the text of its operation column.
  runsState().CalcModeOperValues.Grade = [](const std::string& op) {
    return op == "10.2" ? std::string("14") : std::string();
  };
  ASSERT_EQ(Write_KERNOD_TTR_File(file("VORTENA.TTR")), 0);
  const std::string bytes = readBytes(file("VORTENA.TTR"));
  auto pad = [](const std::string& v, std::size_t w) { return v + std::string(w - v.size(), ' '); };
  const std::string tail = pad("12.50", 10) + pad("a1", 10) + pad("part.dwg", 50) + "\n";
  const std::string mid = "   30.05-long-   3";
  const std::string l1 =
      pad("10.2", 10) + mid + "  12-1" + pad("L20", 11) + " 0.0000-0.1000h12 " + pad("0.3", 11) + tail;
  ASSERT_EQ(l1.size(), 145u);
  const std::string l2 = pad("5K", 10) + mid + "   6-1" + pad("L20", 11) + " 0.0000 0.000014  " + pad("", 11) + tail;
  const std::string l3 =
      pad("", 10) + mid + "  12-1" + pad("L20", 11) + " 0.0000-0.1000h12 " + pad("0.0001", 11) + tail;
  EXPECT_EQ(bytes, l1 + l2 + l3);
}

// The numbers as the writer puts them into the kernel's fields,
// read back at the fields' columns (the catalogue formats (13,7) and
// (13,45)) by the kernel's own decoders: each gives the number typed, sign
// included. Worked by hand: «400.0e-1» is 40 (the kernel would take the
// exponent's "-" for the sign), «-0.00004» and «-0.12345» keep their five
// decimals in 7 places without the leading zero, 12.345 is no metric of two
// decimals, «3e-1» is the allowance 0.3, «0000000000.05» the runout 0.05.
TEST_F(KernelFiles, EveryNumberReachesTheKernelAsTheCellShowsIt) {
  namespace ki = vz::kernel::input;
  namespace kf = vz::kernel::frame;
  auto drawing = dim(3, 12, "400.0e-1", 1);
  drawing.HO = "-0.00004";
  drawing.METRIX = 12.345f;
  auto second = dim(3, 12, "9999999999", 2);
  second.HO = "-0.12345";
  modelState().TKR_Dims_Model = {drawing, second};
  ASSERT_EQ(Write_KERNOD_TKR_File(file("VORTENA.TKR"), {}), 0);
  const std::string tkr = readBytes(file("VORTENA.TKR"));
  // NR, KR (I4 each), kind A4, direction I2, designation A30, 2F7.4, placement A10.
  auto tkrField = [&](int line, std::size_t at, std::size_t width) { return tkr.substr(line * 145 + at, width); };
  auto nominal = [](const std::string& field) {
    float factor = 0.0f, value = 0.0f;
    int letter = 0, grade = 0;
    EXPECT_EQ(ki::DecodNomFit(1, kf::trimRight(field), factor, value, letter, grade), 1) << field;
    return value;
  };
  // The value starts at -1, which no caller expects, so a read that stores nothing cannot pass.
  auto fixed = [](const std::string& field, const char* format) {
    float value = -1.0f;
    EXPECT_EQ(kf::readFormatted(format, field, {&value}), kf::kReadOk) << field;
    return value;
  };
  EXPECT_EQ(nominal(tkrField(0, 14, 30)), 40.0f);
  // Floats near 1e10 lie 1024 apart, so the ten nines read back as exactly 1e10.
  EXPECT_EQ(nominal(tkrField(1, 14, 30)), 1e10f);
  // Offset 51 is the lower deviation: 14 for the designation, plus its 30 columns, plus 7 for the
  // upper one.
  EXPECT_EQ(fixed(tkrField(0, 51, 7), "(F7.4)"), -0.00004f);
  EXPECT_EQ(fixed(tkrField(1, 51, 7), "(F7.4)"), -0.12345f);
  EXPECT_EQ(kf::StrToReal(tkrField(0, 58, 10)), 12.345f);

  auto t = dim(3, 12, "1.2e-1", 1);
  t.NOP = 15;
  t.SEQNO = 4;
  t.unusedText = "15.4";
  t.BIENBASE = 3;
  // Thirteen characters for a field of 10: a plain cut would leave ten zeros and lose the 0.05, so
  // the number has to be written shorter.
  t.BIENVALUE = "0000000000.05";
  t.ZMIN = "3e-1";
  t.HO = "-0.12345";
  modelState().TTR_Dims_Model = {t};
  ASSERT_EQ(Write_KERNOD_TTR_File(file("VORTENA.TTR")), 0);
  const std::string ttr = readBytes(file("VORTENA.TTR"));
  // A10, I4, runout A10, 2I4, I2, nominal A11, 2F7.4, grade A4, allowance A11, metric A10.
  float factor = 0.0f, value = 0.0f, zMin = 0.0f, zSecond = 0.0f;
  EXPECT_EQ(ki::DecodNom(kf::trimBoth(ttr.substr(34, 11)), factor, value), 1);
  EXPECT_EQ(value, 0.12f);
  EXPECT_EQ(fixed(ttr.substr(52, 7), "(F7.4)"), -0.12345f);
  EXPECT_EQ(ki::DecodPlusValue(kf::trimBoth(kf::fitWidth(ttr.substr(63, 11), 12)), zMin, zSecond), 1);
  EXPECT_EQ(zMin, 0.3f);
  EXPECT_EQ(fixed(ttr.substr(14, 10), "(F10.4)"), 0.05f);
}

TEST_F(KernelFiles, EmptyModelWritesEmptyTables) {
  EXPECT_EQ(Write_KERNOD_TKR_File(file("e.TKR"), {}), 0);
  EXPECT_EQ(Write_KERNOD_TTR_File(file("e.TTR")), 0);
  // Size and existence are both checked because a table without rows must still be created: a run
  // would otherwise find no file, or an older one.
  EXPECT_TRUE(std::filesystem::exists(file("e.TTR")));
  EXPECT_EQ(std::filesystem::file_size(file("e.TKR")), 0u);
  EXPECT_EQ(std::filesystem::file_size(file("e.TTR")), 0u);
  // The folder "no" does not exist, so the file cannot be opened.
  EXPECT_EQ(Write_KERNOD_TTR_File((dir / "no" / "x.TTR").string()), KERNOD_FILE_ERROR);
}

TEST_F(KernelFiles, UnknownRootMarked) {
  GridModel grid;
  setupTableGrid(grid, GRID_SURF);
  // The writer marks the unknown root in the current grid, here row 1, column 1 of the surface
  // table. The grid is local to this test, so the shared pointer is reset after the write.
  modelState().CURRENT_Grid = &grid;
  ASSERT_EQ(Write_KERNOD_TKR_File(file("r.TKR"), {99}), 0);
  modelState().CURRENT_Grid = nullptr;
  EXPECT_EQ(readBytes(file("r.TKR")), "      99??? -11111\n");
  EXPECT_EQ(checkCode(GRID_SURF, 1, 1), 12);
}

// What did not reach the file is a failure, not a written table: a device
// that is always full takes the open and refuses the bytes.
TEST_F(KernelFiles, TablesThatDoNotReachTheFileAreFailures) {
  // Both tables need a row here: an empty one has no bytes for the device to refuse. So short a
  // text can wait in the stream's buffer, and the failure may show only when it is flushed.
  modelState().TKR_Dims_Model.push_back(dim(3, 12, "50", 1));
  auto t = dim(3, 12, "50", 1);
  t.NOP = 10;
  t.IT = "12";
  t.ZMIN = "0.3";
  t.BIENBASE = 0;
  modelState().TTR_Dims_Model.push_back(t);
  {
    vz::os::LogCapture log;
    EXPECT_EQ(Write_KERNOD_TKR_File("/dev/full", {3}), KERNOD_FILE_ERROR);
    EXPECT_TRUE(log.contains("записанное не дошло до файла"));
    EXPECT_TRUE(log.contains("/dev/full"));
  }
  {
    // A capture of its own, so that the message of the first table cannot satisfy the check of the
    // second.
    vz::os::LogCapture log;
    EXPECT_EQ(Write_KERNOD_TTR_File("/dev/full"), KERNOD_FILE_ERROR);
    EXPECT_TRUE(log.contains("записанное не дошло до файла"));
  }
  EXPECT_EQ(Write_KERNOD_TKR_File(file("VORTENA.TKR"), {3}), 0) << "a writable file still takes the table";
}

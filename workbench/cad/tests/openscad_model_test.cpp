// The OpenSCAD model of a body of rotation: its text lines, the file with
// its heading, the transparent mode, the allowance bands and the patterns
// of the sub-contours.

#include "workbench/cad/cad_state.h"
#include "workbench/cad/contour_axis.h"
#include "workbench/cad/tests/hostile_names.h"
#include "workbench/cad/tests/openscad_test_env.h"
#include "workbench/model/model_state.h"

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

using namespace vz::cad;
using namespace vz::cad::testing;
using namespace vz::model;
using vz::model::testing::ctrBlock;
using vz::testing::HostileName;
using vz::testing::hostileNames;

namespace {

struct OpenSCAD : OpenSCADEnv {
  // The drawing of a plain shaft: axis, left face, shaft, right face.
  std::string writeShaftDrawing() {
    std::string f = (projectDir / "shaft.CTR").string();
    writeText(f, ctrBlock(-1000, shaftDrawing()));
    return f;
  }
  const std::vector<std::string>& list1() const { return cadState().OpenSCAD_Model_Lists[0]; }
};

/// A model file as OpenSCAD's lexer sees it: the code with every comment
/// taken out and every string literal standing as "", the literals' texts,
/// and the first fault of the string and comment syntax ("" when none).
struct ScadScan {
  std::string code;
  std::vector<std::string> strings;
  std::string fault;
};

ScadScan scanOpenSCAD(const std::string& t) {
  ScadScan s;
  for (std::size_t i = 0; i < t.size() && s.fault.empty(); ++i) {
    if (t.compare(i, 2, "//") == 0) {
      const std::size_t nl = t.find('\n', i);
      if (nl == std::string::npos) break;
      i = nl - 1;  // the line break itself is code again
    } else if (t.compare(i, 2, "/*") == 0) {
      const std::size_t end = t.find("*/", i + 2);
      if (end == std::string::npos) s.fault = "an unterminated block comment";
      i = end + 1;
    } else if (t[i] == '"') {
      std::string lit;
      for (++i;; ++i) {
        if (i >= t.size()) {
          s.fault = "an unterminated string";
          break;
        }
        if (t[i] == '"') break;
        if (t[i] == '\\') {
          if (i + 1 >= t.size() || std::string_view("\"\\ntrx").find(t[i + 1]) == std::string_view::npos)
            s.fault = "a bad escape in a string";
          lit += t[++i];
          continue;
        }
        lit += t[i];
      }
      s.strings.push_back(lit);
      s.code += "\"\"";
    } else {
      s.code += t[i];
    }
  }
  return s;
}

/// Runs a program with its arguments (no shell); its exit status.
int runProgram(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (::posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

/// The name as the comment shows it: each line break one blank.
std::string asCommentText(const std::string& name) {
  std::string out;
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (name[i] == '\r' && i + 1 < name.size() && name[i + 1] == '\n') continue;
    out += (name[i] == '\r' || name[i] == '\n') ? ' ' : name[i];
  }
  return out;
}

}  // namespace

TEST_F(OpenSCAD, PointOffsetAndModuleTexts) {
  struct Point {
    float x, y;
    bool direction, machined;
    const char* mark;
    std::int32_t type;
    const char* line;
  };
  const Point points[] = {
      {3.14159f, 20, false, false, "", 7, "[  3.142, 20.000], // 7 "},
      {3.14159f, 20, true, false, "", 7, "[ 20.000,  3.142], // 7 reverse"},
      {1234.5f, -2, false, false, "", 7, "[1234.500, -2.000], // 7 "},
      {1, 2, false, true, "XTO", 2, "[  1.000,  2.000], // 7  XTO MACHINING 2"},
  };
  for (const auto& p : points) {
    Clear_OpenSCAD_Contour_Lists();
    Add_OpenSCAD_Contour_Point(1, "7", p.type, p.machined, p.direction, p.mark, p.x, p.y);
    EXPECT_EQ(list1(), std::vector<std::string>{p.line});
  }
  Clear_OpenSCAD_Contour_Lists();
  Add_OpenSCAD_Contour_Offset_Vars(1, 1, 0, 0.5f);
  Add_OpenSCAD_Contour_Offset_Vars(1, 2, 12.456f, -2.5f);
  EXPECT_EQ(list1(), (std::vector<std::string>{"dX1=0;dY1=.5;", "dX2=12.46;dY2=-2.5;"}));

  EXPECT_EQ(getSolidModuleName(1, -1000), "ModuleSolid_1_DET()");
  EXPECT_EQ(getSolidModuleName(-3, 10), "ModuleSolid_3_10()");
  EXPECT_EQ(getSolidModuleName(2, -7), "ModuleSolid_2_7()");

  const std::string note = "//@Начальный угол и Количество экземпляров.";
  EXPECT_EQ(GetAngleAndNumberVars("1,2,3 @6 30", 2), "startAng2=30; nItems2=6;" + note);
  EXPECT_EQ(GetAngleAndNumberVars("1,2 @6", 3), "startAng3=6; nItems3=1;" + note);
  EXPECT_EQ(GetAngleAndNumberVars("1,2 @-4 15.5", 2), "startAng2=15.5; nItems2=4;" + note);
  EXPECT_EQ(GetAngleAndNumberVars("1,2,3", 2), "");

  EXPECT_FALSE(Comment_Last_OpenSCAD_Contour_Line(3, " x"));
  Add_OpenSCAD_Contour_Line(3, "[1,2],");
  EXPECT_TRUE(Comment_Last_OpenSCAD_Contour_Line(3, " вторая сторона конуса(-)"));
  EXPECT_EQ(cadState().OpenSCAD_Model_Lists[2].back(), "//[1,2], вторая сторона конуса(-)");
}

TEST_F(OpenSCAD, DrawingOfAShaftWrittenInOrder) {
  const std::string ctr = writeShaftDrawing();
  ASSERT_EQ(Load_MainAxe_From_CTR_File(ctr), -6) << "the right face closes the contour across the axis";
  ASSERT_EQ(Load_CTR_Contours_Model(ctr, {}, CTR_FILTER_REAL_ONLY, true), 4);
  Export_OpenSCAD_Model_and_Open(0, "Чертеж");
  ASSERT_EQ(opened, std::vector<std::string>{scadFile("Чертеж")});
  const auto lines = linesOf(readText(opened[0]));
  ASSERT_GE(lines.size(), 8u);
  EXPECT_EQ(lines[0], "// Модель интерфейса OpenSCAD и системы «VORTENA-Новарил ТМ»");
  EXPECT_EQ(lines[1], "// Эскиз: Чертеж");
  EXPECT_EQ(lines[2], "//Имя файла проекта:" + projectFile.string());
  EXPECT_EQ(lines[3].rfind("//Дата/время генерации модели:", 0), 0u);
  const std::vector<std::string> expected = {
      "$fn=72;// число фрагментов (точность сглаживания)",
      "$Z=0.1;// Визуальная толщина припуска",
      "",
      "dX1=0;dY1=0;",
      "module ModuleSolid_1_DET(){",
      "color(\"LightGrey\") rotate_extrude()  polygon(points=[",
      "[  0.000,  0.000], // 1 reverse",
      "[ 15.000,  0.000], // 2 reverse",
      "[ 15.000,120.000], // 3 reverse",
      "[  0.000,120.000], // 6 ось reverse",
      "]);",
      "}//V Главный контур: 6, 1, 2, 3",
      "difference(){",
      " translate([dX1,dY1,0]) rotate(a=[ 0,90,0])ModuleSolid_1_DET();",
      ";}",
  };
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 4, lines.end()), expected);

  // Transparent: the combined solid shows every part.
  ask.answers = {vz::os::mrNo};
  Export_OpenSCAD_Model_and_Open(0, "Чертеж");
  const std::string text = readText(scadFile("Чертеж"));
  EXPECT_NE(text.find("union(){\n #translate([dX1,dY1,0]) rotate(a=[ 0,90,0])ModuleSolid_1_DET();"), std::string::npos);
  EXPECT_EQ(text.find("difference"), std::string::npos);

  // Cancel leaves the file as it was.
  const std::string before = readText(scadFile("Чертеж"));
  ask.answers = {vz::os::mrCancel};
  Clear_OpenSCAD_Contour_Lists();
  Export_OpenSCAD_Model_and_Open(0, "Чертеж");
  EXPECT_EQ(readText(scadFile("Чертеж")), before);
  EXPECT_EQ(opened.size(), 2u);
}

TEST_F(OpenSCAD, EmptyModelAndFlatPartWriteNothing) {
  Export_OpenSCAD_Model_and_Open(0, "Эскиз");
  EXPECT_TRUE(ask.saw("Not Make OpenSCAD file"));
  EXPECT_FALSE(fs::exists(scadFile("Эскиз")));
  EXPECT_TRUE(opened.empty());

  modelState().MainAxe_ID = NOT_SET_INT;
  EXPECT_FALSE(Check_OpenSCAD_Model_Possible());
  EXPECT_TRUE(ask.saw("Данная ДЕТАЛЬ определена, как ПЛОСКАЯ."));
  modelState().MainAxe_ID = 6;
  Add_OpenSCAD_Contour_Line(1, "dX1=0;dY1=0;");
  EXPECT_FALSE(Check_OpenSCAD_Model_Possible());
  EXPECT_TRUE(ask.saw("В режиме визуализации  <Селта> модель рассматривается без контура."));
  Add_OpenSCAD_Contour_Line(1, "x");
  EXPECT_TRUE(Check_OpenSCAD_Model_Possible());
}

TEST_F(OpenSCAD, MachinedSurfacesOfTheMainContourGetBands) {
  Begin_OpenSCAD_Solid_Module(1, 1, -1000, false);
  Add_OpenSCAD_Contour_Point(1, "1", 1, false, false, "", 0, 0);
  Add_OpenSCAD_Contour_Point(1, "2", 7, true, false, "", 0, 15);
  Add_OpenSCAD_Contour_Point(1, "5", 2, true, false, "COAT", 120, 15);
  Add_OpenSCAD_Contour_Point(1, "6", 4, true, false, "", 120, 0);
  Add_OpenSCAD_Contour_Point(1, "6 ОСЬ", NOT_SET_INT, false, false, "", 0, 0);
  End_OpenSCAD_Solid_Module(1, 1, "//H x");
  const auto& l = list1();
  // The point lines of one module are one entry.
  // NOLINTBEGIN(bugprone-suspicious-missing-comma)
  const std::vector<std::string> tail = {
      "]);",
      "\n//MACHINIG VIEW",
      "color(\"RoyalBlue\") rotate_extrude()  polygon(points=[",
      "[  0.000+$Z,  15.000], // Z-view, // 2   MACHINING 7\n"
      "[120.000+$Z,  15.000], // Z-view, // 5  COAT MACHINING 2\n"
      "[120.000, 15.000], // 5  COAT MACHINING 2,",
      "]);",
      "\n//MACHINIG VIEW",
      "color(\"Green\") rotate_extrude()  polygon(points=[",
      "[120.000,  0.000], // 6   MACHINING 4\n"
      "[120.000-$Z,  15.000], // Z-view, // 5  COAT MACHINING 2\n"
      "[120.000-$Z,   0.000], // Z-view, // 6   MACHINING 4\n,",
      "]);",
      "}//H x",
  };
  // NOLINTEND(bugprone-suspicious-missing-comma)
  ASSERT_GE(l.size(), tail.size());
  EXPECT_EQ(std::vector<std::string>(l.end() - static_cast<long>(tail.size()), l.end()), tail);
  EXPECT_TRUE(ask.saw("ОСЬ не может иметь атрибут BOLD: "));
}

TEST_F(OpenSCAD, SubContoursRepeatedAroundTheAxis) {
  modelState().MainAxe_Horizontal = true;
  // Contour 2 was opened with the direction flag, contour 4 without it.
  cadState().OpenSCAD_Contour_Signs[0] = {1, -2, 0, 4, 0};
  const std::vector<std::string> texts = {"6,1,2", "7,8 @6 30", "*9,10 @2 0", "", "11,12 @3 0"};
  Add_OpenSCAD_Contours_Difference(1, 10, &texts);
  // Some entries are one text over several source lines, as the module writes them.
  // NOLINTBEGIN(bugprone-suspicious-missing-comma)
  const std::vector<std::string> expected = {
      "startAng2=30; nItems2=6;//@Начальный угол и Количество экземпляров.",
      "",
      "startAng4=0; nItems4=3;//@Начальный угол и Количество экземпляров.",
      "difference(){\n translate([dX1,dY1,0]) rotate(a=[ 0,90,0])ModuleSolid_1_10();",
      " for(ang=[startAng2:360/nItems2:360+startAng2])\n rotate(a=[ang,0,0]) "
      "translate([dX2,dY2,0])rotate(a=[0,90,0])\n"
      "   ModuleSolid_2_10();",
      " for(ang=[startAng4:360/nItems4:360+startAng4])\n rotate(a=[ang,0,0]) "
      "translate([dX4,dY4,0])rotate(a=[-90,0,0])\n"
      "   ModuleSolid_4_10();",
      ";}",
  };
  // NOLINTEND(bugprone-suspicious-missing-comma)
  EXPECT_EQ(list1(), expected);
}

// A main body with a sleeve beside it on its axis and a groove inside it,
// none of them patterned: the sleeve is added, the groove cut, each stands
// once (no pattern variable is used that is not set), and OpenSCAD renders
// the body and the sleeve whole.
TEST_F(OpenSCAD, SleeveBesideTheBodyIsAddedAndAGrooveCut) {
  modelState().MainAxe_Horizontal = true;
  modelState().MainAxe_ID = 1;
  const struct {
    int k;
    float dX;
    std::vector<std::array<float, 2>> points;  // (axial, radial) as the contour reader gives them
  } contours[] = {
      {1, 0, {{0, 0}, {0, 10}, {40, 10}, {40, 0}}},     // the shaft, r 10, x 0..40
      {2, 50, {{0, 10}, {0, 20}, {10, 20}, {10, 10}}},  // a sleeve at x 50..60, r 10..20
      {3, 10, {{0, 8}, {0, 10}, {5, 10}, {5, 8}}},      // a groove in the shaft
  };
  for (const auto& c : contours) {
    Add_OpenSCAD_Contour_Offset_Vars(1, c.k, c.dX, 0);
    Begin_OpenSCAD_Solid_Module(1, c.k, -1000, true);
    for (const auto& p : c.points) Add_OpenSCAD_Contour_Point(1, "s", 1, false, true, "", p[0], p[1]);
    End_OpenSCAD_Solid_Module(1, c.k, "//H");
  }
  const std::vector<std::string> texts = {"9,1,2", "9,3,4", "9,5,6"};
  Add_OpenSCAD_Contours_Difference(1, -1000, &texts);
  const std::vector<std::string> tail(list1().end() - 8, list1().end());
  // NOLINTBEGIN(bugprone-suspicious-missing-comma)
  const std::vector<std::string> expected = {
      "",
      "",
      "union(){",
      "difference(){\n translate([dX1,dY1,0]) rotate(a=[ 0,90,0])ModuleSolid_1_DET();",
      " translate([dX3,dY3,0])rotate(a=[0,90,0])\n   ModuleSolid_3_DET();",
      "}",
      " translate([dX2,dY2,0])rotate(a=[0,90,0])\n   ModuleSolid_2_DET();",
      ";}",
  };
  // NOLINTEND(bugprone-suspicious-missing-comma)
  EXPECT_EQ(tail, expected);
  for (const auto& l : list1()) EXPECT_EQ(l.find("startAng"), std::string::npos) << l;

  const std::string scad = (projectDir / "sleeve.scad").string();
  ASSERT_EQ(MakeOpenSCADfile(1, 24, scad, false), scad);
  const fs::path stl = projectDir / "sleeve.stl", log = projectDir / "openscad.log";
  ASSERT_EQ(renderStl(scad, stl, log), 0) << readText(log);
  EXPECT_EQ(readText(log).find("WARNING"), std::string::npos) << readText(log);
  const auto e = stlExtents(stl);
  ASSERT_EQ(e.size(), 3u) << readText(scad);
  EXPECT_NEAR(e[2], 60, 0.1) << "from the shaft's left face to the sleeve's right one";
  EXPECT_NEAR(e[0], 40, 0.1) << "the sleeve's diameter";
  EXPECT_NEAR(e[1], 40, 0.1);
}

// The project folder and the sketch name reach the model's comment lines and
// its file name. Whatever they hold, the model's live code is the code of a
// plain name, every string literal keeps OpenSCAD's string syntax, and the
// heading comments stay one line each.
TEST_F(OpenSCAD, HostileFolderAndSketchNamesReachNoLiveCode) {
  const std::string ctr = writeShaftDrawing();
  ASSERT_EQ(Load_MainAxe_From_CTR_File(ctr), -6);
  ASSERT_EQ(Load_CTR_Contours_Model(ctr, {}, CTR_FILTER_REAL_ONLY, true), 4);
  Export_OpenSCAD_Model_and_Open(0, "Чертеж");
  ASSERT_EQ(opened.size(), 1u);
  const ScadScan plain = scanOpenSCAD(readText(opened[0]));
  ASSERT_EQ(plain.fault, "");

  std::vector<HostileName> names = hostileNames();
  // The injection a folder name once made live: it must stay in the comment.
  names.push_back({"live code after a line break", "x\n$fn=1;import(\"canary.stl\");\n"});
  for (const auto& [label, name] : names) {
    SCOPED_TRACE(label);
    const fs::path dir = root / "hostile" / name;
    fs::create_directories(dir);
    writeText(dir / "shaft.VORz", "[OPTIONS]\n");
    Set_VORz_ProjectFileNames((dir / "shaft.VORz").string());
    opened.clear();
    Export_OpenSCAD_Model_and_Open(0, name);
    ASSERT_EQ(opened, std::vector<std::string>{scadFile(name)});
    const std::string text = readText(opened[0]);
    const auto lines = linesOf(text);
    ASSERT_GE(lines.size(), 6u);
    EXPECT_EQ(lines[1], "// Эскиз: " + asCommentText(name));
    EXPECT_EQ(lines[2], "//Имя файла проекта:" + asCommentText((dir / "shaft.VORz").string()));
    EXPECT_EQ(lines[3].rfind("//Дата/время генерации модели:", 0), 0u);
    EXPECT_EQ(lines[4], "$fn=72;// число фрагментов (точность сглаживания)");
    const ScadScan scan = scanOpenSCAD(text);
    EXPECT_EQ(scan.fault, "");
    EXPECT_EQ(scan.code, plain.code);
    EXPECT_EQ(scan.strings, plain.strings);
  }

  // OpenSCAD itself, on the model of the injecting folder: the solid is the
  // shaft alone and the file the name tried to import is never read.
  const fs::path work = fs::path(scadFile("x")).parent_path();
  writeText(work / "canary.stl",
            "solid c\nfacet normal 0 0 1\nouter loop\nvertex 1000 1000 1000\nvertex 1001 1000 1000\n"
            "vertex 1000 1001 1000\nendloop\nendfacet\nendsolid c\n");
  const fs::path stl = root / "hostile.stl";
  const std::string scad = scadFile(names.back().text);
  ASSERT_EQ(runProgram({"openscad", "-o", stl.string(), scad}), 0);
  const auto e = stlExtents(stl);
  ASSERT_EQ(e.size(), 3u);
  EXPECT_NEAR(e[0], 30, 0.1);
  EXPECT_NEAR(e[1], 30, 0.1);
  EXPECT_NEAR(e[2], 120, 0.1);
}

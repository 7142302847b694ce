// The README's batch line on every shipped example, run by the real
// workbench and kernel: each ends well and says nothing on the terminal. And
// the cone example's board as that run builds it: the cone's two legs make
// their diagonal, and the drawing's pictures draw every drawing dimension.

#include "workbench/board/board_state.h"
#include "workbench/board/dim_entity.h"
#include "workbench/board/frame_pictures.h"
#include "workbench/board/model_board.h"
#include "workbench/board/oper_frame.h"
#include "workbench/board/surf_entity.h"
#include "workbench/board/tests/board_test_util.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace vz::board {
namespace {

namespace fs = std::filesystem;
using testing::FakeScrollBox;
using testing::PlacedTextBitmap;

std::string quoted(const std::string& s) { return "'" + s + "'"; }

std::string readText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

/// A folder of its own per case, with the example copied in as P.VORz.
class ExampleRun : public testing::BoardTest {
 protected:
  void start(const std::string& example) {
    dir = fs::temp_directory_path() / ("vz_batch_line_" + std::to_string(::getpid()) + "_" + example);
    fs::remove_all(dir);
    fs::create_directories(dir / "cfg");
    // Qt asks for a private runtime folder; without one it warns on stderr.
    fs::create_directories(dir / "run");
    ::chmod((dir / "run").c_str(), 0700);
    project = dir / "P.VORz";
    fs::copy_file(fs::path(VZ_BIN_DIR) / "EXT" / ("VORTENA." + example), project);
  }
  ~ExampleRun() override {
    if (!dir.empty()) fs::remove_all(dir);
  }
  /// The workbench with the batch options, from the project's folder; its
  /// exit status, its standard error in `err`.
  int run(const std::string& options) {
    const std::string c = (dir / "cfg").string();
    const std::string cmd = "cd " + quoted(dir.string()) + " && HOME=" + quoted(c) + " XDG_CONFIG_HOME=" + quoted(c) +
                            " TMPDIR=" + quoted(c) + " XDG_RUNTIME_DIR=" + quoted((dir / "run").string()) +
                            " QT_QPA_PLATFORM=offscreen " + quoted(std::string(VZ_BIN_DIR) + "/vortena-z") +
                            " --load-prepare-tkr-ttr=" + quoted(project.string()) + " " + options +
                            " </dev/null >/dev/null 2>" + quoted((dir / "stderr").string());
    const int st = std::system(cmd.c_str());
    err = readText(dir / "stderr");
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  }
  fs::path dir, project;
  std::string err;
};

class BatchLine : public ExampleRun, public ::testing::WithParamInterface<const char*> {};

TEST_P(BatchLine, EndsWellAndSaysNothingOnTheTerminal) {
  start(GetParam());
  EXPECT_EQ(run("--exec-kernod-silence=3 --make-ktm-silence --write-ktm-png-silence --write-odt-rez-png-silence"), 0)
      << err;
  EXPECT_EQ(err, "") << "a warning of a step that went through";
}

INSTANTIATE_TEST_SUITE_P(Examples, BatchLine,
                         ::testing::Values("ETA", "ETC", "ETF", "ETPR1", "ET3", "ETP", "ETK", "ETCONE", "ETADDSURF",
                                           "ET3D"),
                         [](const ::testing::TestParamInfo<const char*>& i) { return std::string(i.param); });

/// Every file a run left in `dir` but the project, the run's own folders
/// and its standard error, by its path under `dir`, with its bytes; the
/// kernel's lines of the clock left out, in its code page 866: its
/// calculation time («Время расчета») and the minute it ended («Расчет
/// закончен 17.12.2026 в 21:41»), which two runs a second apart may straddle.
std::map<std::string, std::string> runOutputs(const fs::path& dir) {
  static const std::string kTimeLine = "\x82\xe0\xa5\xac\xef \xe0\xa0\xe1\xe7\xa5\xe2\xa0";
  static const std::string kEndLine = "\x90\xa0\xe1\xe7\xa5\xe2 \xa7\xa0\xaa\xae\xad\xe7\xa5\xad";
  std::map<std::string, std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    if (!e.is_regular_file()) continue;
    const std::string rel = fs::relative(e.path(), dir).string();
    if (rel == "P.VORz" || rel == "stderr" || rel.rfind("cfg/", 0) == 0 || rel.rfind("run/", 0) == 0) continue;
    std::istringstream in(readText(e.path()));
    std::string kept;
    for (std::string l; std::getline(in, l);)
      if (l.find(kTimeLine) == std::string::npos && l.find(kEndLine) == std::string::npos) kept += l + "\n";
    out[rel] = kept;
  }
  return out;
}

/// The example with `dx` added to every X of its surfaces (value fields 5
/// and 7), written as the file writes it; `rows` counts the rows moved.
std::string shiftedInX(const std::string& example, int dx, int& rows) {
  std::istringstream in(example);
  std::string shifted, section;
  rows = 0;
  for (std::string l; std::getline(in, l);) {
    if (!l.empty() && l[0] == '[') section = l;
    const std::size_t eq = l.find('=');
    if (section == "[surfsPARAM]" && !l.empty() && l[0] != ';' && eq != std::string::npos) {
      std::vector<std::string> f;
      std::string cur;
      for (const char ch : l.substr(eq + 1)) {
        if (ch == ',') {
          f.push_back(cur);
          cur.clear();
        } else {
          cur += ch;
        }
      }
      f.push_back(cur);
      for (const std::size_t x : {4u, 6u}) {
        std::string moved(" ");
        moved.append(std::to_string(std::stoi(f[x]) + dx)).append(" ");
        f[x] = moved;
      }
      l.resize(eq + 1);
      for (std::size_t i = 0; i < f.size(); ++i) {
        if (i > 0) l.push_back(',');
        l.append(f[i]);
      }
      ++rows;
    }
    shifted += l + "\n";
  }
  return shifted;
}

// A sound part drawn away from the origin (the example shaft with its X
// moved, beyond the surfaces table's range, which marks those cells)
// calculates, draws and documents as the shaft at the origin: the kernel
// takes the part from its dimensions, so every output of the README's batch
// line is the same file, byte for byte. Far beyond X = 65535 too (a million
// in X): the part's bounds are taken from its own points, not from a start
// value that a part so far out never passes, which left its sketches
// without an outline and its contour file a million off.
TEST_F(ExampleRun, APartDrawnFarFromTheOriginGivesTheExamplesOutputs) {
  const std::string line = "--exec-kernod-silence=3 --make-ktm-silence --write-ktm-png-silence";
  start("ETA");
  const std::string example = readText(project);
  ASSERT_EQ(run(line), 0) << err;
  const std::map<std::string, std::string> near = runOutputs(dir);
  ASSERT_FALSE(near.empty());
  ASSERT_TRUE(near.count("VORz.tmp/VORTENA.CTR.xy")) << "the contour file the far part is compared by";
  struct Case {
    int dx;
    const char* movedRow;  // row 5 as the file holds it, moved
  };
  for (const Case& c : {Case{11000, "5=6 , 0 , 0 , Ra6.3, 11120 , 10   , 11120 , 0    ,"},
                        Case{-20000, "5=6 , 0 , 0 , Ra6.3, -19880 , 10   , -19880 , 0    ,"},
                        Case{1000000, "5=6 , 0 , 0 , Ra6.3, 1000120 , 10   , 1000120 , 0    ,"}}) {
    SCOPED_TRACE("X moved by " + std::to_string(c.dx));
    int rows = 0;
    const std::string shifted = shiftedInX(example, c.dx, rows);
    ASSERT_EQ(rows, 6);
    ASSERT_NE(shifted.find(c.movedRow), std::string::npos) << shifted;
    fs::remove_all(dir);
    start("ETA");
    { std::ofstream(project, std::ios::binary | std::ios::trunc) << shifted; }
    ASSERT_EQ(run(line), 0) << err;
    EXPECT_EQ(err, "");
    const std::map<std::string, std::string> far = runOutputs(dir);
    EXPECT_EQ(readText(project), shifted) << "the project is only read";
    for (const auto& [name, bytes] : near) {
      const auto it = far.find(name);
      if (it == far.end()) {
        ADD_FAILURE() << name << " is not written for the part far from the origin";
        continue;
      }
      EXPECT_TRUE(it->second == bytes) << name << " differs";
    }
    EXPECT_EQ(far.size(), near.size());
  }
}

const TvnvxEntSurf* findSurf(const TvnvxEntityOperFrame& f, std::int32_t id, std::int32_t kind) {
  for (const auto& e : f.Entities)
    if (e->EntityClassRef == &TvnvxEntSurf::ClassInfo) {
      const auto& s = static_cast<const TvnvxEntSurf&>(*e);
      if (s.SurfID == id && s.HasKind(kind)) return &s;
    }
  return nullptr;
}

/// The segment's ends ordered by x, then y, to compare with hand-given ends.
std::pair<TPointF, TPointF> ends(const TvnvxEntSurf& s) {
  auto [p1, p2] = s.GetEndPoints();
  if (p2.x < p1.x || (p2.x == p1.x && p2.y < p1.y)) std::swap(p1, p2);
  return {p1, p2};
}

void expectEnds(const TvnvxEntSurf* s, TPointF a, TPointF b, const char* what) {
  ASSERT_NE(s, nullptr) << what;
  const auto [p1, p2] = ends(*s);
  EXPECT_NEAR(p1.x, a.x, 0.05) << what;
  EXPECT_NEAR(p1.y, a.y, 0.05) << what;
  EXPECT_NEAR(p2.x, b.x, 0.05) << what;
  EXPECT_NEAR(p2.y, b.y, 0.05) << what;
}

// The cone of the example is split into its face leg (20,40)-(20,25) and its
// shaft leg (20,25)-(60,25), numbered 1003 and 2003: on the board they are
// the cone's sides, joined by the diagonal 3 from (20,40) to (60,25). The
// drawing's four dimensions (60, 20, Ø80, Ø50, between the surfaces the
// project names) are placed and their names drawn inside the picture.
TEST_F(ExampleRun, TheConeExampleDrawsItsDiagonalAndEveryDrawingDimension) {
  start("ETCONE");
  ASSERT_EQ(run("--exec-kernod-silence=3 --make-ktm-silence"), 0) << err;
  // The board of the run is built from the contour file its board step
  // prepared (joined at the surfaces table's coordinates).
  const fs::path work = dir / "VORz.tmp";
  ASSERT_TRUE(fs::exists(work / "VORTENA.CTR.xy"));
  boardState().NoScreenUpdate = true;
  static FakeScrollBox box;
  auto built = CreateBoardFromFiles((work / "VORTENA.CTR.xy").string(), (work / "VORTENA.DIM").string(),
                                    (work / "VORTENA.OPT").string(), 0, false, &box, nullptr);
  ASSERT_TRUE(built);
  ASSERT_NE(built->DrawingFrame, nullptr);
  int framesWithCone = 0;
  for (int i = 0; i < built->FrameCount(); ++i) {
    TvnvxEntityOperFrame& f = *built->Frame(i);
    SCOPED_TRACE(built->ModelFrame(i)->GetOperAlias());
    const TvnvxEntSurf* face = findSurf(f, 1003, SURF_ATTR_CONE_SIDE);
    const TvnvxEntSurf* shaft = findSurf(f, 2003, SURF_ATTR_CONE_SIDE);
    if (!face && !shaft) continue;
    ++framesWithCone;
    expectEnds(face, {20, 25}, {20, 40}, "the face leg");
    expectEnds(shaft, {20, 25}, {60, 25}, "the shaft leg");
    const TvnvxEntSurf* diagonal = findSurf(f, 3, SURF_ATTR_CONE_DIAGONAL);
    expectEnds(diagonal, {20, 40}, {60, 25}, "the cone's diagonal");
    ASSERT_NE(diagonal, nullptr);
    EXPECT_TRUE(isPlaced(*diagonal));
    EXPECT_EQ(diagonal->SurfType, SURF_TYPE_CONSTRUCTION);
  }
  EXPECT_EQ(framesWithCone, 2) << "the drawing and operation 10 hold the machined cone";

  TvnvxEntityOperFrame& drawing = *built->DrawingFrame;
  std::set<std::pair<int, int>> linked;
  std::set<std::string> names;
  for (const auto& e : drawing.Entities) {
    if (e->EntityClassRef != &TvnvxEntDim::ClassInfo) continue;
    const auto& d = static_cast<const TvnvxEntDim&>(*e);
    model::TDimensionAndBienItemSet rec;
    d.ToDimRecord(rec);
    linked.insert({rec.NR, rec.KR});
    EXPECT_TRUE(isPlaced(d)) << rec.NR << "-" << rec.KR;
    ASSERT_TRUE(d.IDEdit) << rec.NR << "-" << rec.KR;
    names.insert(d.IDEdit->Caption());
  }
  // The kernel writes a diameter as a dimension of its surface to itself
  // (its mirror image across the axis).
  const std::set<std::pair<int, int>> drawn = {{1, 6}, {1, 1003}, {2, 2}, {2003, 2003}};
  EXPECT_EQ(linked, drawn);
  EXPECT_EQ(names, (std::set<std::string>{"20", "60", "Ø50", "Ø80"}));

  SetFrameVisible(&drawing, true);
  drawing.RecalcFrameBounds();
  PlacedTextBitmap bmp;
  const int width = 1000, height = 760;
  ASSERT_TRUE(WriteFramePicture(drawing, "p.png", "Чертеж", width, height, 10, 1.0f, bmp));
  std::set<std::string> seen;
  for (const auto& [text, r] : bmp.canvas.placed) {
    if (!names.count(text)) continue;
    seen.insert(text);
    EXPECT_TRUE(r.Left >= 0 && r.Top >= 0 && r.Right <= width && r.Bottom <= height - PICTURE_STRIP_ROWS)
        << text << " drawn at " << r.Left << "," << r.Top << "-" << r.Right << "," << r.Bottom;
  }
  EXPECT_EQ(seen, names) << "every drawing dimension's name is in the picture";
  // The diagonal falls 15 over 40 (y grows downwards on the picture) in the
  // cone diagonal's blue, solid pen.
  int diagonals = 0;
  for (const auto& l : bmp.canvas.lines) {
    const double dx = l.x2 - l.x1, dy = l.y2 - l.y1;
    if (l.pen.Color != clBlue || l.pen.Style != psSolid || std::hypot(dx, dy) < 100) continue;
    if (std::abs(std::abs(dy / dx) - 15.0 / 40.0) < 0.02) ++diagonals;
  }
  EXPECT_EQ(diagonals, 1) << "the cone's diagonal drawn once";
  boardState().NoScreenUpdate = false;
}

}  // namespace
}  // namespace vz::board

#include "workbench/dimchain/topology_check.h"

#include "workbench/dimchain/dimchain_state.h"
#include "workbench/dimchain/tests/chain_test_util.h"
#include "workbench/model/cell_checks.h"
#include "workbench/model/contour_files.h"
#include "workbench/model/grid_model.h"
#include "workbench/model/model_state.h"
#include "workbench/model/options_table.h"
#include "workbench/model/project_files.h"
#include "workbench/model/project_tables.h"
#include "workbench/model/table_models.h"
#include "workbench/os/dialog_service.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>

namespace fs = std::filesystem;
using namespace vz::dimchain;

namespace {

using vz::dimchain::testing::RecordingPresenter;

class TopologyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_dir = fs::temp_directory_path() / ("vz_topology_" + std::to_string(std::random_device{}()));
    fs::create_directories(m_dir);
    vz::model::clearContourFileState();
    vz::model::modelState().DETAIL_SURF_GRID_Model = {};
    resetDimchainState();
  }
  void TearDown() override {
    vz::model::clearContourFileState();
    vz::model::modelState().DETAIL_SURF_GRID_Model = {};
    fs::remove_all(m_dir);
  }
  std::string put(const std::string& name, const std::string& text) {
    const auto p = m_dir / name;
    std::ofstream(p, std::ios::binary) << text;
    return p.string();
  }
  /// Surfaces of the surface model: number, X1, Y1 (the end point equal to the start).
  static void table(const std::vector<std::tuple<int, float, float>>& surfs) {
    auto& m = vz::model::modelState().DETAIL_SURF_GRID_Model;
    m.Count = 0;
    for (const auto& [id, x, y] : surfs) {
      const auto i = static_cast<std::size_t>(m.Count++);
      m.SurfIDs[i] = id;
      m.X1[i] = m.X2[i] = x;
      m.Y1[i] = m.Y2[i] = y;
    }
  }
  /// A part block: lines "sID dir contour x1 y1 x2 y2" with type 1 and attribute 1.
  static std::string part(const std::vector<std::tuple<int, int, int, float, float, float, float>>& lines,
                          int oper = -1000) {
    std::ostringstream s;
    s << "120 30 " << oper << " " << lines.size() << "\n";
    for (const auto& [id, dir, c, x1, y1, x2, y2] : lines)
      s << id << " " << dir << " " << c << " 1 1 0 0 " << x1 << " " << y1 << " " << x2 << " " << y2 << "\n";
    return s.str();
  }
  fs::path m_dir;
};

}  // namespace

TEST_F(TopologyTest, OrderOfSurfacesAgainstTheTable) {
  const std::string ctr =
      put("a.CTR", part({{1, 0, 1, 0, 0, 0, 15}, {2, 0, 1, 10, 15, 10, 5}, {3, 0, 1, 20, 5, 20, 0}}));
  table({{1, 0, 0}, {2, 20, 0}, {3, 10, 0}});
  EXPECT_EQ(Check_Detail_Topology(ctr, true, true), TOPOLOGY_ORDER_FAULT);
  EXPECT_EQ(dimchainState().Topology_Error.text,
            "Ошибка в топологии облика детали. Поверхность: 2\n"
            "\"Координатная\" очередность поверхностей по направлению 0 заданная в таблице \"Поверхности\":\n"
            " 1 3 2\n"
            "Полученная при размерном анализе \"Расчетная\" очередность поверхностей:\n"
            " 1 2 3");
  EXPECT_EQ(dimchainState().Topology_Error.code, 0);
  table({{1, 0, 0}, {2, 10, 0}, {3, 20, 0}});
  EXPECT_EQ(Check_Detail_Topology(ctr, true, true), TOPOLOGY_OK);
  EXPECT_EQ(dimchainState().Topology_Error.text, "");
}

TEST_F(TopologyTest, FaultsOfTheFileAndOfTheTable) {
  dimchainState().Topology_Error.text = "kept";
  EXPECT_EQ(Check_Detail_Topology((m_dir / "missing.CTR").string(), false, false), TOPOLOGY_OK);
  EXPECT_EQ(dimchainState().Topology_Error.text, "kept");  // nothing asked, nothing read

  const std::string other = put("b.CTR", part({{1, 0, 1, 0, 0, 0, 15}}, 5));
  EXPECT_EQ(Check_Detail_Topology(other, true, false), TOPOLOGY_NO_PART_BLOCK);
  EXPECT_EQ(dimchainState().Topology_Error.text, "err_Check_Detail_Topology_Files: " + other);

  const std::string dir2 = put("c.CTR", part({{1, 0, 1, 0, 0, 0, 15}, {2, 2, 1, 0, 15, 40, 15}}));
  table({{1, 0, 0}, {2, 0, 15}});
  EXPECT_EQ(Check_Detail_Topology(dir2, true, true), TOPOLOGY_BAD_DIRECTION);
  EXPECT_EQ(dimchainState().Topology_Error.text, "ERROR in LTR DIR: 2 Check_Detail_Topology");

  const std::string extra = put("d.CTR", part({{1, 0, 1, 0, 0, 0, 15}, {9, 0, 1, 40, 15, 40, 0}}));
  EXPECT_EQ(Check_Detail_Topology(extra, true, true), TOPOLOGY_NO_COORDS);
  EXPECT_EQ(dimchainState().Topology_Error.text, "ERROR in coords of surf: 9 Check_Detail_Topology");

  EXPECT_EQ(GetSURF_ELEVATION(2, 1), 15.0f);
  EXPECT_EQ(GetSURF_ELEVATION(9, 0), -11111.0f);
  EXPECT_EQ(GetSURF_ELEVATION(2, 3), -11111.0f);
  EXPECT_EQ(dimchainState().Topology_Error.text, "ERROR in Table DIR: 3 GetSURF_ELEVATION");
}

TEST_F(TopologyTest, CrossingSegmentsOnlyWithTheContourCheckAlone) {
  // An L of two segments meeting at an end point, and a segment through the first one's middle.
  table({{1, 0, 0}, {2, 0, 15}, {3, -5, 7}});
  const std::string adjacent = put("e.CTR", part({{1, 0, 1, 0, 0, 0, 15}, {2, 1, 1, 0, 15, 40, 15}}));
  EXPECT_EQ(Check_Detail_Topology(adjacent, true, false), TOPOLOGY_OK);
  const std::string crossing =
      put("f.CTR", part({{1, 0, 1, 0, 0, 0, 15}, {2, 1, 1, 0, 15, 40, 15}, {3, 1, 1, -5, 7, 30, 7}}));
  EXPECT_EQ(Check_Detail_Topology(crossing, true, false), TOPOLOGY_CROSSING);
  EXPECT_EQ(dimchainState().Topology_Error.text,
            "Ошибка в топологии облика детали. Самопересечение поверхностей 3 и 1 контура.\n"
            "Выполните расчет №2 - \"Генерация эскиза ДЕТАЛИ\" с запретом использования\n"
            "координат (таблица \"Поверхности\") в модели интеграции размерного каркаса.");
  EXPECT_EQ(Check_Detail_Topology(crossing, true, true), TOPOLOGY_OK);  // with the order check, no crossing search

  EXPECT_EQ(Find_Contour_Self_Intersection({{0, 0, 10, 0}, {5, -5, 5, 5}}, -1), std::make_pair(1, 0));
  EXPECT_EQ(Find_Contour_Self_Intersection({{0, 0, 10, 0}, {5, -5, 5, 5}}, 1), std::make_pair(-11111, -11111));
  EXPECT_EQ(Find_Contour_Self_Intersection({{0, 0, 10, 0}, {10, 0, 10, 5}}, -1), std::make_pair(-11111, -11111));
}

// The shipped example's stepped outline (its surfaces table): face 1 at
// x = 0, cylinder 2 at y = 15 up to x = 40, shoulder 3 at x = 40 down to
// y = 10, cylinder 4 at y = 10 up to x = 120, face 5 at x = 120 and axis 6.
// The line y = 10 of cylinder 4 separates the ends of face 1 (y 0.9 and
// 14.1 once taken in by 0.9), but the line x = 0 of face 1 leaves both ends
// of cylinder 4 on one side, and the corners meet only at shared ends: an
// ordinary outline, no crossing and no message.
TEST_F(TopologyTest, TheExampleOutlinePassesTheCrossingCheck) {
  RecordingPresenter presenter;
  vz::os::ScopedDialogPresenter scope(presenter);
  table({{1, 0, 0}, {2, 0, 15}, {3, 40, 15}, {4, 40, 10}, {5, 120, 10}, {6, 0, 0}});
  const std::string ctr = put("eta.CTR", part({{6, 1, 1, 0, 0, 120, 0},
                                               {5, 0, 1, 120, 0, 120, 10},
                                               {4, 1, 1, 120, 10, 40, 10},
                                               {3, 0, 1, 40, 10, 40, 15},
                                               {2, 1, 1, 40, 15, 0, 15},
                                               {1, 0, 1, 0, 15, 0, 0}}));
  EXPECT_EQ(Check_Detail_Topology(ctr, true, false), TOPOLOGY_OK);
  EXPECT_EQ(dimchainState().Topology_Error.text, "");
  EXPECT_TRUE(presenter.shown.empty());
}

// Pairs worked by hand with the check's own shortening: the segment tested
// (i) loses 0.1 at each end, the other one (j) 0.9; the answer is (j, i).
TEST_F(TopologyTest, CrossingsFoundWithTheSegmentsShortenedAtTheirEnds) {
  const std::pair<int, int> none{-11111, -11111};
  struct Case {
    const char* what;
    std::vector<TTopologySegment> segs;
    std::pair<int, int> expected;
  };
  const Case cases[] = {
      // y = 0 separates the ends of the second (y -5, 5); x = 20 leaves both
      // ends of the first (x 0, 10) on one side.
      {"one line separates the other's ends", {{0, 0, 10, 0}, {20, -5, 20, 5}}, none},
      {"the same, listed the other way", {{20, -5, 20, 5}, {0, 0, 10, 0}}, none},
      // The second pokes 0.5 below the first at x = 5. Tested first, the
      // first (0.1..9.9 on y = 0) misses the second taken in to y 0.4..4.1;
      // tested second, the second (y -0.4..4.9) crosses the first taken in
      // to x 0.9..9.1 at (5, 0): segment 0 is the one crossed.
      {"crossing 0.5 from an end", {{0, 0, 10, 0}, {5, -0.5f, 5, 5}}, {0, 1}},
      // Poking only 0.05 below, the second taken in by 0.1 starts at y 0.05,
      // above the first: a touch at an end, not a crossing.
      {"poking through by less than 0.1", {{0, 0, 10, 0}, {5, -0.05f, 5, 5}}, none},
      // The second runs down to 0.5 above the first and stops there: no
      // contact, whichever of the two is tested.
      {"stopping 0.5 short of another", {{0, 0, 10, 0}, {5, 5, 5, 0.5f}}, none},
      // Two segments in the same line that overlap are not a crossing.
      {"collinear overlap", {{0, 0, 10, 0}, {5, 0, 15, 0}}, none},
      // A crossing of the third with the first: the pairs are tried in list
      // order, the first tested segment that crosses gives the answer.
      {"the first tested that crosses", {{0, 0, 10, 0}, {0, 0, 0, 5}, {3, -2, 3, 4}}, {2, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(Find_Contour_Self_Intersection(c.segs, -1), c.expected) << c.what;
}

TEST_F(TopologyTest, SignsOfTheDrawingDimensions) {
  RecordingPresenter presenter;
  vz::os::ScopedDialogPresenter scope(presenter);
  const std::string ctr = put("g.CTR", part({{5, 0, 1, 0, 0, 0, 15}, {7, 0, 1, 40, 15, 40, 0}}));
  table({{5, 40, 0}, {7, 0, 0}});
  auto dims = [&](int znak) {
    return put("g.DIM",
               "((\"NOP\" . -1000 )(\"DNAME\" . \"A1\" )(\"DTYPE\" . 3 )(\"NR\" . 5 )(\"KR\" . 7 )"
               "(\"DIR\" . 0 )(\"NOM\" . \"40\" )(\"ZNAK\" . " +
                   std::to_string(znak) + " )(\"IDTTRRAW\" . 4 ))\n");
  };
  EXPECT_EQ(Check_Detail_Topology_Files(ctr, dims(1)), TOPOLOGY_SIGN_FAULT);
  EXPECT_TRUE(presenter.showed("Ошибка в знаке номинала размера: 5 - 7 Номинал=40"));
  EXPECT_EQ(dimchainState().Topology_Sign_Fault.row, 4);
  for (const int znak : {-1, -11111}) EXPECT_EQ(Check_Detail_Topology_Files(ctr, dims(znak)), 0) << znak;
  // Nothing to compare is never "no fault".
  EXPECT_EQ(Check_Detail_Topology_Files(put("one.CTR", part({{5, 0, 1, 0, 0, 0, 15}})), dims(1)),
            TOPOLOGY_NOTHING_TO_CHECK);
  EXPECT_EQ(Check_Detail_Topology_Files(ctr, put("none.DIM", "")), TOPOLOGY_NOTHING_TO_CHECK);
  EXPECT_EQ(Check_Detail_Topology_Files(ctr, (m_dir / "missing.DIM").string()), -1);
}

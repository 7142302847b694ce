// One table of numbers as engineers type and write them, each fed to every
// road a number takes into a calculation of the example shaft:
//   - typed into its cell of the real main window (the grid's own editor),
//     «Сохранить», reopened, and the saved file calculated;
//   - written into its project file row, as the window saves rows, as a
//     hand edit that drops the row's last field, and as the old-project
//     conversion writes rows; opened by the window («Открыть») and
//     calculated by the README's batch line;
//   - written as an option value;
//   - typed into the board's dimension editor over the drawing, the drawing
//     saved into «Чертеж» and the project calculated.
// Each road reads the text as the number worked out by hand (the kernel's
// report shows it) or refuses it, naming the cell, with the same reason as
// every other road; a refused road leaves the project file as it was.
//
// The example shaft (VORTENA.ETA): drawing row 1 is 1-5 «120» 0/-0.2,
// row 2 1-3 «40» +0.1/-0.1, row 3 6-2 «D30h7»; surface 5 runs from
// (120, 10) to (120, 0); technology row 13 is operation 015.4, 1-5, «120».

#include "tests/e2e/failure_boxes/box_texts.h"
#include "tests/e2e/number_roads/number_table.h"
#include "workbench/board/board_actions.h"
#include "workbench/board/board_procedures.h"
#include "workbench/board/board_state.h"
#include "workbench/board/dim_entity.h"
#include "workbench/board/model_board.h"
#include "workbench/board/surf_entity.h"
#include "workbench/board/ui/ktm_window.h"
#include "workbench/dialogs/tests/dialogs_test_support.h"
#include "workbench/model/cell_checks.h"
#include "workbench/model/grid_model.h"
#include "workbench/model/model_state.h"
#include "workbench/model/number_text.h"
#include "workbench/model/options_table.h"
#include "workbench/model/project_files.h"
#include "workbench/model/table_models.h"
#include "workbench/model/ttr_operations.h"
#include "workbench/os/codepage.h"
#include "workbench/os/dialog_service.h"
#include "workbench/shell/ui/grid_view.h"
#include "workbench/shell/ui/main_window.h"
#include "workbench/shell/ui/tests/cell_typing.h"
#include "workbench/shell/ui/record_editor_windows.h"
#include "workbench/shell/ui/tests/program_folder.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using namespace vz::testing;

namespace {

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void spit(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

std::string quoted(const std::string& s) { return "'" + s + "'"; }

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

std::string joinLines(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += l + "\n";
  return out;
}

// ---- the project texts ---------------------------------------------------------------

std::string shippedExample() { return slurp(fs::path(VZ_BIN_DIR) / "EXT" / "VORTENA.ETA"); }

std::vector<std::string> splitCommas(const std::string& v);
std::string joinFields(const std::vector<std::string>& f, const char* sep);
std::string withOption(const std::string& text, const std::string& key, const std::string& value);

/// A project of the shaft made a project of the class system: ISO_OCT=2,
/// its free-size classes 4 and 7 (the ISO grades 11 and 14 in the class
/// system), its two ISO fits written out as the deviations its rows already
/// hold (D30h7 0/-0.021, D20h9 0/-0.052), and each technology grade the class
/// of that ISO grade (12 → 5, 14 → 7, 15 → 8, 9 → 3, 11 → 4, 7 → 2а).
std::string inClasses(const std::string& t) {
  const std::map<std::string, std::string> classOf = {{"12", "5"}, {"14", "7"}, {"15", "8"},
                                                      {"9", "3"},  {"11", "4"}, {"7", "2а"}};
  const std::map<std::string, std::string> fits = {{"D30h7", "D30"}, {"D20h9", "D20"}};
  // A field's text made another, its blanks kept.
  auto replaced = [](std::string field, const std::string& was, const std::string& is) {
    const std::size_t at = field.find(was);
    return field.replace(at, was.size(), is);
  };
  std::string out, section;
  std::istringstream in(t);
  for (std::string l; std::getline(in, l);) {
    if (!l.empty() && l[0] == '[') section = l;
    const std::size_t eq = l.find('=');
    if ((section == "[dimsPARAM.T]" || section == "[dimsPARAM]") && eq != std::string::npos && l[0] != ';') {
      std::vector<std::string> f = splitCommas(l.substr(eq + 1));
      const bool tech = section == "[dimsPARAM.T]";
      const std::size_t n = tech ? 9 : 2;
      if (f.size() > n) {
        const std::string was = vz::model::trimBlanks(f[n]);
        const auto& map = tech ? classOf : fits;
        const auto it = map.find(was);
        // The conversion writes its projects in code page 1251.
        const bool cp1251 = t.find("CODEPAGE=1251") != std::string::npos;
        if (it != map.end()) f[n] = replaced(f[n], was, cp1251 ? vz::os::utf8ToCp1251(it->second) : it->second);
        else if (tech && !was.empty()) return {};
      }
      l = l.substr(0, eq + 1) + joinFields(f, ",");
    }
    out += l + "\n";
  }
  for (const auto& [key, value] :
       {std::pair<const char*, const char*>{"ISO_OCT", "2"}, {"FREEDOP", "4"}, {"FREEDOP_ZAG", "7"}})
    out = withOption(out, key, value);
  return out;
}

/// The line index of `key`'s row in `section`; -1 when there is none.
int rowLine(const std::vector<std::string>& lines, const std::string& section, const std::string& key) {
  std::string current;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& l = lines[i];
    if (!l.empty() && l[0] == '[') current = l.substr(0, l.find(']') + 1);
    else if (current == "[" + section + "]" && l.rfind(key + "=", 0) == 0) return static_cast<int>(i);
  }
  return -1;
}

std::vector<std::string> splitCommas(const std::string& v) {
  std::vector<std::string> f;
  std::string cur;
  for (char c : v) {
    if (c == ',') {
      f.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  f.push_back(cur);
  return f;
}

std::string joinFields(const std::vector<std::string>& f, const char* sep) {
  std::string out;
  for (std::size_t i = 0; i < f.size(); ++i) out += (i ? sep : "") + f[i];
  return out;
}

std::string pad5(std::string s) {
  while (s.size() < 5) s += ' ';
  return s;
}

/// How a row is written into the file.
enum class RowStyle {
  Saved,      ///< as the window's save writes it: ", " between fields padded to 5, the saver's field count
  Short,      ///< the same, its last field dropped (a hand edit)
  Converted,  ///< as the conversion of an old project writes it: ", " between unpadded fields
};
const char* styleName(RowStyle s) {
  return s == RowStyle::Saved ? "saved-style row" : s == RowStyle::Short ? "short row" : "converted row";
}

/// `text` with field `field` of the place's row made `input`, in the style;
/// empty when the row is not found.
std::string withRowField(const std::string& text, const PlaceInfo& p, const std::string& input, RowStyle style) {
  std::vector<std::string> lines = linesOf(text);
  const int at = rowLine(lines, p.section, style == RowStyle::Converted ? p.convertedKey : p.key);
  if (at < 0) return {};
  std::string& line = lines[static_cast<std::size_t>(at)];
  const std::size_t eq = line.find('=');
  std::vector<std::string> f = splitCommas(line.substr(eq + 1));
  if (style == RowStyle::Converted) {
    for (std::string& x : f) x = vz::model::trimBlanks(x);
    while (f.size() < static_cast<std::size_t>(p.field)) f.push_back("");
    f[static_cast<std::size_t>(p.field - 1)] = input;
    line = line.substr(0, eq + 1) + joinFields(f, ", ");
  } else {
    if (f.size() < static_cast<std::size_t>(p.field)) return {};
    f[static_cast<std::size_t>(p.field - 1)] = " " + pad5(input);
    if (style == RowStyle::Short) f.pop_back();
    line = line.substr(0, eq + 1) + joinFields(f, ",");
  }
  return joinLines(lines);
}

/// `text` with option `key` of [OPTIONS] set to `value` (added when absent).
std::string withOption(const std::string& text, const std::string& key, const std::string& value) {
  std::vector<std::string> lines = linesOf(text);
  int head = -1;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i] == "[OPTIONS]") head = static_cast<int>(i);
    if (head >= 0 && lines[i].rfind(key + "=", 0) == 0) {
      lines[i] = key + "=" + value;
      return joinLines(lines);
    }
  }
  if (head < 0) return {};
  lines.insert(lines.begin() + head + 1, key + "=" + value);
  return joinLines(lines);
}

// ---- the runs ------------------------------------------------------------------------

struct BatchRun {
  int status = -1;
  std::string err;     ///< standard error
  std::string report;  ///< "$VORTENA.REZ" in UTF-8; empty when the kernel left none
};

/// The kernel's output that shows a place: the report, or for «Облик
/// детали» the part's contour.
std::string kernelShows(const fs::path& project, int calculation) {
  const fs::path f =
      calculation == 2 ? project.parent_path() / "VORz.tmp" / "VORTENA.CTR" : project.parent_path() / "$VORTENA.REZ";
  return fs::exists(f) ? vz::os::cp866ToUtf8(slurp(f)) : std::string();
}

/// The README's batch line in the project's own folder: the preparation and
/// the calculation (1 «Размерный расчет», 2 «Облик детали»).
BatchRun runBatch(const fs::path& project, int calculation) {
  const fs::path dir = project.parent_path();
  fs::remove(dir / "$VORTENA.REZ");
  fs::remove(dir / "VORz.tmp" / "VORTENA.CTR");
  const std::string cmd = "cd " + quoted(dir.string()) + " && XDG_CONFIG_HOME=" + quoted((dir / "cfg").string()) +
                          " TMPDIR=" + quoted(dir.string()) + " " + quoted(std::string(VZ_BIN_DIR) + "/vortena-z") +
                          " --load-prepare-tkr-ttr=" + quoted(project.string()) +
                          " --exec-kernod-silence=" + std::to_string(calculation) + " </dev/null >/dev/null 2>" +
                          quoted((dir / "err.txt").string());
  const int st = std::system(cmd.c_str());
  BatchRun r;
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  r.err = slurp(dir / "err.txt");
  r.report = kernelShows(project, calculation);
  return r;
}

/// What the report shows of the place: its line's numbers, blanks made one.
std::string reportShows(const std::string& report, const PlaceInfo& p) {
  const std::regex line(p.reportLine);
  std::smatch m;
  if (p.reportLine.empty()) return {};
  for (const std::string& l : linesOf(report))
    if (std::regex_search(l, m, line)) {
      // A drawing row's blank kind letter is left out, a blank deviation is 0.
      std::string shown;
      for (std::size_t i = 1; i < m.size(); ++i) {
        std::string g = m[i].matched ? m[i].str() : std::string();
        if (g.empty() && p.table == "Чертеж" && i == 1) continue;
        if (g.empty()) g = "0";
        shown += (shown.empty() ? "" : " ") + g;
      }
      return shown;
    }
  return {};
}

// ---- the sentences -------------------------------------------------------------------

/// A refusal as a road said it: the cell it names and its reason.
struct Named {
  std::string table;
  int row = 0, col = 0;
  std::string reason;
};

/// The cell named in `text` and the reason after it, in either form the
/// workbench names cells in: "Таблица «Чертеж», строка 1, столбец 3: …" or
/// "…, строка 17 (строка 1 таблицы «Чертеж», столбец 3 «…»): …".
std::optional<Named> cellNamed(const std::string& text) {
  static const std::regex atCell("Таблица «(.+?)», строка (\\d+), столбец (\\d+)(?: \\(«.*?»\\))?: ([^\\n]*)");
  static const std::regex atRow("строка (\\d+) таблицы «(.+?)», столбец (\\d+)(?: «.*?»)?\\): ([^\\n]*)");
  std::smatch m;
  // The reason without the log's name after it.
  auto reason = [](std::string r, bool closing) {
    const std::size_t log = r.find(" (журнал:");
    if (log != std::string::npos) r.erase(log);
    if (closing && !r.empty() && r.back() == ')') r.pop_back();
    return r;
  };
  if (std::regex_search(text, m, atCell)) {
    // The window's box gives the reason above the cell and the cell's text after it.
    std::string why = reason(m[4], false);
    if (why.rfind("«", 0) == 0 && why.size() >= 4 && why.compare(why.size() - 2, 2, "»") == 0) {
      const std::string before = text.substr(0, static_cast<std::size_t>(m.position(0)));
      const std::size_t end = before.find_last_not_of('\n');
      const std::size_t start = end == std::string::npos ? 0 : before.rfind('\n', end);
      why = end == std::string::npos ? std::string()
                                     : before.substr(start == std::string::npos ? 0 : start + 1,
                                                     end - (start == std::string::npos ? 0 : start + 1) + 1);
    }
    return Named{m[1].str(), std::stoi(m[2].str()), std::stoi(m[3].str()), why};
  }
  if (std::regex_search(text, m, atRow))
    return Named{m[2].str(), std::stoi(m[1].str()), std::stoi(m[3].str()), reason(m[4], false)};
  // The batch line's preparation names the table inside its brackets:
  // "OPEN DIM ERROR TKR …: file (таблица «Чертеж», строка 1, столбец 3: …)".
  static const std::regex inBrackets("\\(таблица «(.+?)», строка (\\d+), столбец (\\d+): ([^\\n]*)");
  if (std::regex_search(text, m, inBrackets))
    return Named{m[1].str(), std::stoi(m[2].str()), std::stoi(m[3].str()), reason(m[4], true)};
  // An older form names the table by its step's key:
  // "OPEN DIM ERROR TKR …: file (строка 1, столбец 3: …) (журнал: …)".
  static const std::regex atKey("(TKR|TTR|SURF|CTR)[^\\n]*\\(строка (\\d+), столбец (\\d+): ([^\\n]*)");
  if (std::regex_search(text, m, atKey)) {
    const std::string k = m[1].str();
    return Named{k == "TKR"   ? "Чертеж"
                 : k == "TTR" ? "Технология"
                              : "Поверхности",
                 std::stoi(m[2].str()), std::stoi(m[3].str()), reason(m[4], true)};
  }
  return std::nullopt;
}

/// One road's outcome for an input: the number the report shows, or the refusal.
struct Outcome {
  explicit Outcome(std::string r) : road(std::move(r)) {}
  std::string road;
  bool refused = false;
  std::string shows;  ///< read: what the report shows
  std::string said;   ///< refused: what the road said
  std::string note;   ///< what else the road's failures should show
};

class Roads {
 public:
  explicit Roads(const NumberCase& c) : m_case(c), m_place(placeInfo(c.place)) {}
  /// Checks a road against the table and keeps it for the comparison.
  void expect(const Outcome& o, const char* expected) {
    SCOPED_TRACE(o.road);
    SCOPED_TRACE(o.note);
    if (expected) {
      EXPECT_FALSE(o.refused) << o.road << " refuses «" << m_case.text << "»: " << o.said;
      if (!o.refused) {
        EXPECT_EQ(o.shows, expected) << o.road << " reads «" << m_case.text << "» otherwise";
      }
      return;
    }
    EXPECT_TRUE(o.refused) << o.road << " takes «" << m_case.text << "», the report showing «" << o.shows << "»";
    if (!o.refused) return;
    const std::optional<Named> n = cellNamed(o.said);
    if (o.road.find("board") == std::string::npos) {
      ASSERT_TRUE(n) << o.road << " names no cell: " << o.said;
      EXPECT_EQ(n->table, m_place.table) << o.said;
      EXPECT_EQ(n->row, m_place.row) << o.said;
      EXPECT_EQ(n->col, m_place.col) << o.said;
      m_reasons.emplace_back(o.road, n->reason);
    } else {
      m_boardSaid.push_back(o.said);
    }
    if (m_case.key) {
      EXPECT_NE(o.said.find(m_case.key), std::string::npos) << o.road << ": «" << m_case.key << "» not in " << o.said;
    }
  }
  /// The reason itself, without what frames it on one road and not another:
  /// the typed cell's «Текст «…» не принят: » before it, a file row's account
  /// of how its comma was found («значения строки разделены запятой с
  /// пробелом, …» or «в строке 12 полей вместо 11») up to its « - », a full
  /// stop after it.
  static std::string core(std::string r) {
    static const std::regex typedFrame("^Текст «.*?» не принят: ");
    static const std::regex rowFrame("^(?:значения строки разделены запятой с пробелом|в строке \\d+ полей вместо \\d+).*? - ");
    r = std::regex_replace(r, typedFrame, "", std::regex_constants::format_first_only);
    r = std::regex_replace(r, rowFrame, "", std::regex_constants::format_first_only);
    while (!r.empty() && (r.back() == '.' || r.back() == ' ')) r.pop_back();
    return r;
  }
  /// Every road that named the cell gives one reason; the board's editor says it too.
  void compare() const {
    for (const auto& [road, reason] : m_reasons) {
      EXPECT_TRUE(core(reason) == core(m_reasons.front().second))
          << road << " and " << m_reasons.front().first << " give other reasons:\n  «" << reason << "»\n  «"
          << m_reasons.front().second << "»";
    }
    for (const std::string& said : m_boardSaid) {
      if (!m_reasons.empty()) {
        EXPECT_NE(said.find(core(m_reasons.front().second)), std::string::npos)
            << "the board's editor does not say the cells' reason «" << m_reasons.front().second << "»: " << said;
      }
    }
  }

 private:
  const NumberCase& m_case;
  PlaceInfo m_place;
  std::vector<std::pair<std::string, std::string>> m_reasons;
  std::vector<std::string> m_boardSaid;
};

/// The old shaft (the example written in the old project layout) converted
/// by the batch line in `dir`, as the conversion wrote it.
std::string convertOldShaft(const fs::path& dir) {
  fs::create_directories(dir);
  fs::copy_file(fs::path(VZ_TEST_DATA_DIR) / "shaft_old.VORk", dir / "shaft.VORk");
  const std::string cmd = "cd " + quoted(dir.string()) + " && XDG_CONFIG_HOME=" + quoted((dir / "cfg").string()) + " " +
                          quoted(std::string(VZ_BIN_DIR) + "/vortena-z") +
                          " --covert-vork=" + quoted((dir / "shaft.VORk").string()) + " >/dev/null 2>&1";
  EXPECT_EQ(std::system(cmd.c_str()), 0);
  return slurp(dir / "shaft.VORz");
}

/// Types a text key by key, as a keyboard with a Russian layout would give it.
void typeText(QWidget* w, const std::string& text) {
  for (const QChar ch : QString::fromStdString(text)) {
    if (ch.unicode() < 128) QTest::keyClick(w, static_cast<char>(ch.unicode()));
    else QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(ch), Qt::NoModifier);
  }
}

/// The input in the code page the file declares (the conversion writes 1251).
std::string inFileCodePage(const std::string& file, const std::string& input) {
  return file.find("CODEPAGE=1251") != std::string::npos ? vz::os::utf8ToCp1251(input) : input;
}

// ---- the fixture ---------------------------------------------------------------------

class NumberRoads : public ::testing::TestWithParam<NumberCase> {
 protected:
  NumberRoads() : m_program("vz_number_roads_") {}
  void TearDown() override {
    vz::dialogs::testing::cancelDialogHooks();
    m_window.reset();
    vz::model::ClearProjectModified();
  }
  const NumberCase& c() const { return GetParam(); }
  PlaceInfo place() const { return placeInfo(c().place); }
  std::string base() const { return c().classes ? inClasses(shippedExample()) : shippedExample(); }
  /// A folder of its own for each project, so that no run sees another's files.
  fs::path project(const std::string& what, const std::string& text) {
    const fs::path dir = m_program.dir() / ("p" + std::to_string(++m_count));
    fs::create_directories(dir);
    const fs::path p = dir / (what + ".VORz");
    spit(p, text);
    return p;
  }
  /// The old shaft converted by the batch's conversion, as it wrote it.
  std::string convertedShaft() {
    const std::string text = convertOldShaft(m_program.dir() / ("old" + std::to_string(++m_count)));
    return c().classes ? inClasses(text) : text;
  }
  Outcome batchOutcome(const std::string& road, const fs::path& p) {
    const std::string before = slurp(p);
    const BatchRun r = runBatch(p, place().calculation);
    Outcome o(road);
    if (r.status == 0) {
      o.shows = reportShows(r.report, place());
    } else {
      o.refused = true;
      o.said = r.err;
      EXPECT_EQ(r.status, 20) << road << ": the preparation refuses, not a later step: " << r.err;
      EXPECT_TRUE(r.report.empty()) << road << ": the kernel never ran";
    }
    EXPECT_EQ(slurp(p), before) << road << ": the project file is only read";
    return o;
  }
  /// The window's «Открыть» on a file, then, when it opened without a word,
  /// the window's own calculation (a refusal there names the cell marked).
  Outcome windowOpenOutcome(const std::string& road, const fs::path& p, bool expectRefused) {
    ensureWindow();
    const std::string before = slurp(p);
    Outcome o(road);
    EveryBox boxes;
    int opened;
    {
      vz::os::ScopedDialogPresenter scoped(boxes);
      opened = m_window->Open_VORz_Project(p.string());
    }
    if (opened < 0) {
      o.refused = true;
      o.said = boxes.all();
      EXPECT_EQ(boxes.texts.size(), 1u) << road << ": one box " << boxes.all();
    } else if (!boxes.texts.empty()) {
      // Opened with a word: the word is the refusal unless the number is to be read.
      o.refused = expectRefused;
      o.said = boxes.all();
      if (!expectRefused) ADD_FAILURE() << road << " opens with a box: " << boxes.all();
    } else {
      // Opened without a word: the window's calculation reads it or names the cell.
      EveryBox calc;
      int result;
      {
        vz::os::ScopedDialogPresenter scoped(calc);
        result = m_window->acKernod_Execute(place().calculation);
      }
      if (result != 0) {
        o.refused = true;
        o.said = calc.all();
        EXPECT_EQ(calc.texts.size(), 1u) << road << ": one box " << calc.all();
      } else {
        o.shows = reportShows(kernelShows(p, place().calculation), place());
        // The kernel draws the part from its dimensions: the coordinate it
        // took is the one of the window's surface records.
        if (c().place == Place::Coordinate) o.shows = windowCoordinate();
      }
    }
    EXPECT_EQ(slurp(p), before) << road << ": the project file is only read";
    return o;
  }
  /// X2 of surface 5 as the window's calculation read it, written as the
  /// kernel's contour writes coordinates (six decimals).
  static std::string windowCoordinate() {
    for (const vz::model::TCTRline& l : vz::model::modelState().MainDETALUnicSurfList)
      if (l.sID == 5) {
        char text[64];
        std::snprintf(text, sizeof text, "%.6f", static_cast<double>(l.x2));
        return text;
      }
    return "no surface 5";
  }
  void ensureWindow() {
    if (m_window) return;
    vz::model::ClearProjectModified();
    m_window = std::make_unique<vz::shell::ui::Tfrm_vorMain>();
  }
  /// Types a text into a cell as a user does and waits until the editor has handed it over.
  void typeInto(int table, int col, int row, const std::string& text) {
    vz::shell::testing::typeIntoCell(*m_window, table, col, row, [&](QLineEdit* e) { typeText(e, text); });
  }

  /// The kernel's files the board is built from, of the base project
  /// calculated with its sketches once per test program.
  fs::path boardFiles() {
    static std::map<bool, fs::path> made;
    const auto it = made.find(c().classes);
    if (it != made.end() && fs::exists(it->second / "VORTENA.CTR")) return it->second;
    // Beside the program folder: each case's own folder goes with the case.
    const fs::path dir = fs::path(VZ_BIN_DIR).parent_path() / "test-artefacts" / "number_roads" /
                         (std::string("board_") + std::to_string(::getpid()) + (c().classes ? "_classes" : "_iso"));
    fs::remove_all(dir);
    fs::create_directories(dir / "files");
    spit(dir / "P.VORz", base());
    const std::string cmd = "cd " + quoted(dir.string()) + " && XDG_CONFIG_HOME=" + quoted((dir / "cfg").string()) +
                            " TMPDIR=" + quoted(dir.string()) + " " + quoted(std::string(VZ_BIN_DIR) + "/vortena-z") +
                            " --load-prepare-tkr-ttr=" + quoted((dir / "P.VORz").string()) +
                            " --exec-kernod-silence=3 </dev/null >/dev/null 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    for (const char* ext : {".CTR", ".DIM", ".OPT"})
      fs::copy_file(dir / "VORz.tmp" / ("VORTENA" + std::string(ext)), dir / "files" / ("VORTENA" + std::string(ext)));
    return made[c().classes] = dir / "files";
  }

  /// Road (d): the drawing's dimension opened in the board's dimension
  /// editor (its real form), the text typed into its nominal edit and
  /// «Установить» pressed; the drawing frame saved into «Чертеж», the project
  /// written and calculated by the batch line. Refused: the editor or the
  /// frame's save says so, and the project is written as it was unedited.
  Outcome boardOutcome() {
    using namespace vz;
    m_window.reset();
    const PlaceInfo p = place();
    const fs::path files = boardFiles();
    const fs::path proj = project("board", base());
    Outcome o("board's dimension editor");
    model::resetModelState();
    model::Init_VORz_Program_Folders(VZ_BIN_DIR);
    model::Init_Options_At_Program_Start();
    model::GridModel grids[model::GRID_COUNT];
    for (int i = 0; i < model::GRID_COUNT; ++i) {
      model::setupTableGrid(grids[i], i);
      model::modelState().TABLE_GRIDS[static_cast<std::size_t>(i)] = &grids[i];
    }
    auto cleanUp = [&](std::unique_ptr<board::ui::Tfrm_KTM>& window) {
      board::KtmActions().Dialogs.DimEdit = nullptr;
      board::KtmActions().KTM_PopupEntity = nullptr;
      if (window) board::Free_KTM(window.get());
      board::boardState().frm_KTM = nullptr;
      window.reset();
      model::clearTtrOperations();
      model::clearTableModels();
      model::resetModelState();
      model::Init_VORz_Program_Folders(VZ_BIN_DIR);
    };
    std::unique_ptr<board::ui::Tfrm_KTM> window;
    EveryBox boxes;
    vz::os::ScopedDialogPresenter scoped(boxes);
    EXPECT_EQ(model::Read_ALL_Grids_and_Options_From_VORz_File(proj.string()), model::VORZ_OK) << boxes.all();
    window = std::make_unique<board::ui::Tfrm_KTM>();
    board::boardState().frm_KTM = window.get();
    if (!board::Create_KTM_via_ProjectFiles(window.get(), (files / "VORTENA").string(), false, false)) {
      ADD_FAILURE() << "the board is not built";
      cleanUp(window);
      return o;
    }
    board::SetSwapFileStem((proj.parent_path() / "swap" / "VORTENA").string());
    window->resize(1366, 794);
    window->show();
    window->SetOperIndex(0);
    QApplication::processEvents();
    // The drawing saved unedited: the project as a refused edit must leave it.
    EXPECT_TRUE(window->actSaveCurrentOperExecute()) << boxes.all();
    EXPECT_GE(model::Write_ALL_Grids_and_Options_To_VORz_File(proj.string()), 0);
    const std::string unedited = slurp(proj);
    const std::size_t uneditedBoxes = boxes.texts.size();
    board::TvnvxEntDim* dim = nullptr;
    for (board::TvnvxEntity* e : window->KTM_CurrentFrame->GetEntitiesOfClass(&board::TvnvxEntDim::ClassInfo)) {
      auto* d = static_cast<board::TvnvxEntDim*>(e);
      if (!d->Surf1 || !d->Surf2) continue;
      if ((d->Surf1->SurfID == p.nr && d->Surf2->SurfID == p.kr) ||
          (d->Surf1->SurfID == p.kr && d->Surf2->SurfID == p.nr))
        dim = d;
    }
    if (!dim) {
      std::string have;
      for (board::TvnvxEntity* e : window->KTM_CurrentFrame->GetEntitiesOfClass(&board::TvnvxEntDim::ClassInfo)) {
        auto* d = static_cast<board::TvnvxEntDim*>(e);
        have += " " + std::to_string(d->Surf1 ? d->Surf1->SurfID : -1) + "-" +
                std::to_string(d->Surf2 ? d->Surf2->SurfID : -1) + " «" + d->Nom + "»";
      }
      ADD_FAILURE() << "the drawing frame has no dimension " << p.nr << "-" << p.kr << "; it has" << have;
      cleanUp(window);
      return o;
    }
    bool accepted = false;
    board::KtmActions().Dialogs.DimEdit = [&](tables::TDimEditState& form) {
      shell::ui::Tfrm_DimEdit editor(window.get());
      editor.showState(form);
      editor.show();
      QApplication::processEvents();
      editor.edDimNom->setFocus();
      editor.edDimNom->selectAll();
      typeText(editor.edDimNom, c().text);
      QPushButton* set = nullptr;
      for (QPushButton* b : editor.findChildren<QPushButton*>())
        if (b->text() == QString("Установить")) set = b;
      if (!set) {
        ADD_FAILURE() << "the editor has no «Установить»";
        return false;
      }
      QTest::mouseClick(set, Qt::LeftButton);
      accepted = editor.result() == 6;
      editor.readState(form);
      return accepted;
    };
    board::KtmActions().KTM_PopupEntity = dim;
    board::KtmActions().ac_EntityEditExecute();
    board::KtmActions().Dialogs.DimEdit = nullptr;
    const std::size_t editBoxes = boxes.texts.size() - uneditedBoxes;
    const bool saved = window->actSaveCurrentOperExecute();
    EXPECT_GE(model::Write_ALL_Grids_and_Options_To_VORz_File(proj.string()), 0);
    const std::size_t saveBoxes = boxes.texts.size() - uneditedBoxes - editBoxes;
    std::string drawing;
    {
      const std::vector<std::string> lines = linesOf(slurp(proj));
      for (const std::string& l : lines)
        if (l.rfind("0000000", 0) == 0 && l.size() > 20 && l[17] == '=') drawing += "\n" + l;
    }
    const std::string note = "the drawing's rows as the board saved them:" + drawing;
    if (!accepted || editBoxes > 0 || !saved || saveBoxes > uneditedBoxes) {
      o.refused = true;
      o.said = ::testing::PrintToString(
          std::vector<std::string>(boxes.texts.begin() + static_cast<long>(uneditedBoxes), boxes.texts.end()));
      EXPECT_EQ(slurp(proj), unedited) << "a refused edit leaves the drawing as it was";
      cleanUp(window);
      return o;
    }
    cleanUp(window);
    Outcome written = batchOutcome("board's dimension editor, drawing saved, batch line", proj);
    written.note = note;
    if (written.refused && c().typed == nullptr) {
      ADD_FAILURE() << "the board's editor takes «" << c().text
                    << "» and the drawing's save writes it into «Чертеж»; only the preparation refuses it\n"
                    << note;
    }
    return written;
  }

  /// Road (c): the value written into [OPTIONS] of the example and of the
  /// converted old shaft (whose [OPTIONS] holds two options and other
  /// sections after it), with the report's echo of the parameters on; opened
  /// by the window and calculated by the batch line. Both roads do the same:
  /// read the value (the window's options table and the report's echo show
  /// it), or refuse it, naming the option; a word is said as the rule asks.
  void optionRoads() {
    const NumberCase& k = c();
    const PlaceInfo p = place();
    for (const bool converted : {false, true}) {
      SCOPED_TRACE(converted ? "the converted old shaft" : "the example");
      const std::string source = converted ? convertedShaft() : base();
      const std::string edited =
          withOption(withOption(source, "PRINPARAMS", "1"), p.key, inFileCodePage(source, k.text));
      ASSERT_FALSE(edited.empty());
      // The window's open.
      const fs::path opened = project("option", edited);
      ensureWindow();
      EveryBox boxes;
      int result;
      {
        vz::os::ScopedDialogPresenter scoped(boxes);
        result = m_window->Open_VORz_Project(opened.string());
      }
      const std::string windowValue =
          vz::model::Get_Option_Record("OPTIONS", p.key, vz::model::modelState().vnvxOPTIONS).Value;
      EXPECT_EQ(slurp(opened), edited) << "the window's open only reads the file";
      // The batch line.
      const fs::path batch = project("option", edited);
      const BatchRun r = runBatch(batch, 1);
      EXPECT_EQ(slurp(batch), edited) << "the batch line only reads the file";
      const bool windowRefused = result < 0, batchRefused = r.status != 0;
      const bool windowSaid = boxes.all().find(p.key) != std::string::npos;
      const bool batchSaid = r.err.find(p.key) != std::string::npos;
      const std::string shown = reportShows(r.report, p);
      auto sameNumber = [](const std::string& a, const std::string& b) {
        const auto x = vz::model::parseReal(vz::model::trimBlanks(a)), y = vz::model::parseReal(b);
        return x && y && *x == *y;
      };
      switch (k.option) {
        case OptionRule::Read:
          EXPECT_FALSE(windowRefused) << boxes.all();
          EXPECT_TRUE(boxes.texts.empty()) << "the window's open says a word: " << boxes.all();
          EXPECT_EQ(r.status, 0) << r.err;
          EXPECT_FALSE(batchSaid) << "the batch line says a word: " << r.err;
          EXPECT_EQ(shown, k.written) << "the report's echo";
          if (std::string(k.written).empty()) {
            EXPECT_EQ(windowValue, k.text) << "the list is kept as written";
          } else {
            EXPECT_TRUE(sameNumber(windowValue, k.written)) << "the window holds «" << windowValue << "»";
          }
          break;
        case OptionRule::ReadOrRefuse:
          EXPECT_EQ(windowRefused, batchRefused) << "window: " << boxes.all() << "\nbatch: " << r.err;
          EXPECT_TRUE(windowSaid) << "the window's open says nothing of " << p.key << ": " << boxes.all();
          EXPECT_TRUE(batchSaid) << "the batch line says nothing of " << p.key << ": " << r.err;
          if (!windowRefused) {
            EXPECT_TRUE(sameNumber(windowValue, k.written)) << "the window holds «" << windowValue << "»";
          }
          if (!batchRefused) {
            EXPECT_EQ(shown, k.written) << "the report's echo";
          } else {
            EXPECT_EQ(r.status, 20) << r.err;
            EXPECT_TRUE(r.report.empty());
          }
          break;
        case OptionRule::Told:
          EXPECT_EQ(windowRefused, batchRefused) << "window: " << boxes.all() << "\nbatch: " << r.err;
          EXPECT_TRUE(windowSaid) << "the window's open says nothing of " << p.key << ": " << boxes.all();
          EXPECT_TRUE(batchSaid) << "the batch line says nothing of " << p.key << ": " << r.err;
          EXPECT_NE(boxes.all().find(k.key), std::string::npos) << "no range in " << boxes.all();
          EXPECT_NE(r.err.find(k.key), std::string::npos) << "no range in " << r.err;
          if (!windowRefused && !batchRefused) {
            EXPECT_TRUE(sameNumber(windowValue, shown))
                << "the window takes «" << windowValue << "», the report shows «" << shown << "»";
          }
          break;
        case OptionRule::None:
          ADD_FAILURE() << "an option case without its rule";
      }
    }
  }

  vz::shell::testing::ProgramFolder m_program;
  std::unique_ptr<vz::shell::ui::Tfrm_vorMain> m_window;
  int m_count = 0;
};

TEST_P(NumberRoads, EveryRoadReadsItAsWorkedByHandOrRefusesItAtItsCell) {
  const NumberCase& k = c();
  SCOPED_TRACE(std::string("«") + k.text + "»");
  const PlaceInfo p = place();
  Roads roads(k);
  const std::string text = base();
  ASSERT_FALSE(text.empty());

  if (p.table.empty()) {
    optionRoads();
    return;
  }

  // (b), (e): the file rows through the window's open and the batch line.
  for (const RowStyle style : {RowStyle::Saved, RowStyle::Short, RowStyle::Converted}) {
    const std::string source = style == RowStyle::Converted ? convertedShaft() : text;
    const std::string edited = withRowField(source, p, inFileCodePage(source, k.text), style);
    ASSERT_FALSE(edited.empty()) << styleName(style);
    const std::string road = styleName(style);
    roads.expect(windowOpenOutcome(road + ", window's open", project("row", edited), k.written == nullptr), k.written);
    roads.expect(batchOutcome(road + ", batch line", project("row", edited)), k.written);
  }

  // (a): typed into the window's cell.
  {
    const fs::path typed = project("typed", text);
    ensureWindow();
    {
      EveryBox opening;
      vz::os::ScopedDialogPresenter scoped(opening);
      ASSERT_GE(m_window->Open_VORz_Project(typed.string()), 0) << opening.all();
    }
    m_window->resize(1200, 700);
    m_window->show();
    QCoreApplication::processEvents();
    // The file as the window saves it unedited: the one line the typing may change is the place's.
    ASSERT_TRUE(m_window->acFileSaveExecute());
    const std::string unedited = slurp(typed);
    EveryBox typing;
    {
      vz::os::ScopedDialogPresenter scoped(typing);
      ASSERT_NO_FATAL_FAILURE(typeInto(p.grid, p.col, p.row, k.text));
    }
    Outcome o("typed into the window's cell");
    const std::string typedCell = vz::model::trimBlanks(
        vz::model::modelState().TABLE_GRIDS[static_cast<std::size_t>(p.grid)]->cell(p.col, p.row));
    o.note = "the cell holds «" + typedCell + "» as typed";
    SCOPED_TRACE(o.note);
    const bool marked = vz::model::checkCode(p.grid, p.col, p.row) != 0;
    if (k.marks && typing.texts.empty()) {
      // Taken into the cell, it must at least be marked there at once.
      EXPECT_TRUE(marked) << "the cell is neither refused nor marked as typed";
    }
    if (!typing.texts.empty()) {
      // Refused as typed: the cell says why and keeps its text.
      o.refused = true;
      o.said = typing.all();
      EXPECT_NE(typedCell, vz::model::trimBlanks(k.text)) << "the refused text stays in the cell";
      EXPECT_EQ(slurp(typed), unedited);
    } else if (marked || k.typed == nullptr) {
      EveryBox calc;
      int result;
      {
        vz::os::ScopedDialogPresenter scoped(calc);
        result = m_window->acKernod_Execute(p.calculation);
      }
      EXPECT_EQ(slurp(typed), unedited) << "a calculation of the window does not write the project";
      if (result != 0) {
        o.refused = true;
        o.said = calc.all();
        EXPECT_EQ(calc.texts.size(), 1u) << calc.all();
      } else {
        EXPECT_FALSE(marked) << "marked at the cell, yet calculated";
        o.shows =
            c().place == Place::Coordinate ? windowCoordinate() : reportShows(kernelShows(typed, p.calculation), p);
      }
    } else {
      ASSERT_TRUE(m_window->acFileSaveExecute());
      const std::vector<std::string> was = linesOf(unedited), is = linesOf(slurp(typed));
      EXPECT_EQ(was.size(), is.size());
      // The window's save numbers the rows' keys anew: the place's row may carry either key.
      int at = rowLine(was, p.section, p.key);
      if (at < 0) at = rowLine(was, p.section, p.convertedKey);
      for (std::size_t i = 0; i < std::min(was.size(), is.size()); ++i)
        if (static_cast<int>(i) != at) {
          EXPECT_EQ(is[i], was[i]) << "line " << i + 1 << " changed";
        }
      EveryBox reopening;
      {
        vz::os::ScopedDialogPresenter scoped(reopening);
        EXPECT_GE(m_window->Open_VORz_Project(typed.string()), 0);
      }
      EXPECT_TRUE(reopening.texts.empty()) << "the saved file reopens without a word: " << reopening.all();
      o = batchOutcome("typed into the window's cell, saved, batch line", typed);
    }
    roads.expect(o, k.typed);
  }

  // (d): the board's dimension editor, for the drawing's linear nominal. A
  // diameter's kind and fit are the editor's type choice and grade, not its
  // nominal text (the board shows and takes the bare number there), so the
  // cell's forms «D30h7», «R15» are no input of that edit.
  if (c().place == Place::Nominal) {
    roads.expect(boardOutcome(), k.typed);
  }
  roads.compare();
}

}  // namespace

namespace vz::testing {
void PrintTo(const NumberCase& c, std::ostream* os) { *os << "«" << c.text << "»"; }
}  // namespace vz::testing

namespace {

// A file that ends inside [OPTIONS] (the example with LGAUSS=2, cut right
// after its SYSTEMVERSION line) is opened by the window and calculated by the
// batch line with a word naming the options that took their defaults; a
// converted project, whose [OPTIONS] holds two options and other sections
// follow, opens and calculates without a word.
TEST(OptionsSection, AFileEndingInsideItsOptionsIsToldAndAConvertedOneIsNot) {
  vz::shell::testing::ProgramFolder program("vz_number_roads_options_");
  const std::string full = withOption(shippedExample(), "LGAUSS", "2");
  const std::string head = "[OPTIONS]\nSYSTEMVERSION=";
  const std::size_t at = full.find(head);
  ASSERT_NE(at, std::string::npos);
  const std::string cut = full.substr(0, full.find('\n', at + head.size()) + 1);
  const std::string converted = convertOldShaft(program.dir() / "old");
  struct File {
    const char* what;
    std::string text;
    bool told;
  };
  for (const File& file : {File{"cut inside [OPTIONS]", cut, true}, File{"converted", converted, false}}) {
    SCOPED_TRACE(file.what);
    const fs::path dir = program.dir() / (file.told ? "cut" : "conv");
    fs::create_directories(dir);
    const fs::path p = dir / "P.VORz";
    spit(p, file.text);
    EveryBox boxes;
    {
      vz::model::ClearProjectModified();
      vz::shell::ui::Tfrm_vorMain window;
      vz::os::ScopedDialogPresenter scoped(boxes);
      EXPECT_GE(window.Open_VORz_Project(p.string()), 0) << boxes.all();
    }
    const BatchRun r = runBatch(p, 1);
    EXPECT_EQ(slurp(p), file.text) << "the file is only read";
    if (file.told) {
      EXPECT_FALSE(boxes.texts.empty()) << "the window's open says nothing";
      EXPECT_NE(boxes.all().find("LGAUSS"), std::string::npos) << boxes.all();
      EXPECT_NE(r.err.find("LGAUSS"), std::string::npos) << "the batch line: " << r.err;
    } else {
      EXPECT_TRUE(boxes.texts.empty()) << boxes.all();
      EXPECT_EQ(r.status, 0) << r.err;
      EXPECT_EQ(r.err.find("vortena-z: "), std::string::npos) << r.err;
    }
  }
  vz::model::ClearProjectModified();
}

// Rows a reader would split otherwise than they were written, each through
// the window's open and the batch line, and an old project's row through the
// batch's conversion too: refused naming the cell of the number split, the
// files only read. Worked by hand on the example shaft: in «1,5,120,0,-0,2»
// only the lower deviation's comma joins into a row its columns read (1,5 no
// surface number, 120,0 leaving a lower deviation 2 above the upper -0); in
// «1,5,120,5,0,-0.2» the nominal's; the old shaft's row a becomes drawing
// row 1 once its kind and kind text are dropped; the plan's row 1 holds 42
// values, its stage-2 allowance (column 5) written «0 .50» makes 43.
TEST(RowRoads, ARowSplitOtherwiseThanWrittenIsRefusedAtItsNumberOnEveryRoad) {
  struct Case {
    const char* what;
    const char* section;
    const char* key;
    const char* from;  ///< the piece of the row's value replaced; nullptr: the whole value
    const char* to;
    const char* oldRow;  ///< the old shaft's row "a" written so; nullptr: no conversion
    const char* table;
    int row, col;
    const char* named;
  };
  const Case cases[] = {
      {"a long bare-comma row", "dimsPARAM", "00000000100010005", nullptr, "1,5,120,0,-0,2,,,,,,", nullptr, "Чертеж", 1,
       5, "«-0,2»"},
      {"a bare-comma row one field too many", "dimsPARAM", "00000000100010005", nullptr, "1,5,120,5,0,-0.2,,,,,,",
       "a=1,5,LIN,x,120,5,0,-0.2,,,,,,", "Чертеж", 1, 3, "«120,5»"},
      // Bare commas, one field too many, counted by hand: of «1,3,40,1,5,-0.1»
      // both 40,1 and 1,5 join into a row its columns read, 1,5 with the
      // deviations 1.5 | -0.1 nearer zero than 5 | -0.1; «1,5,120,0,-0.2,,,,,,,»
      // splits no number (120,0 would leave the upper deviation alone) and
      // has one comma too many after its last column (11).
      {"a bare-comma row's upper deviation written «1,5»", "dimsPARAM", "00000000200010003", nullptr,
       "1,3,40,1,5,-0.1,,,,,,", nullptr, "Чертеж", 2, 4, "«1,5»"},
      {"a bare-comma row one trailing comma too many", "dimsPARAM", "00000000100010005", nullptr,
       "1,5,120,0,-0.2,,,,,,,", "a=1,5,LIN,x,120,0,-0.2,,,,,,,", "Чертеж", 1, 11, "лишняя запятая"},
      {"a plan number split by a blank", "TABLPLN", "0001", "         12       0.50 ", "         12       0 .50 ",
       nullptr, "Этапы", 1, 5, "«0 .50»"},
  };
  vz::shell::testing::ProgramFolder program("vz_number_roads_rows_");
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> lines = linesOf(shippedExample());
    const int at = rowLine(lines, c.section, c.key);
    ASSERT_GE(at, 0);
    std::string& line = lines[static_cast<std::size_t>(at)];
    const std::size_t eq = line.find('=');
    if (!c.from) {
      line = line.substr(0, eq + 1) + c.to;
    } else {
      const std::size_t piece = line.find(c.from, eq);
      ASSERT_NE(piece, std::string::npos) << line;
      line.replace(piece, std::string(c.from).size(), c.to);
    }
    const std::string edited = joinLines(lines);
    auto expectNamed = [&](const std::string& road, const std::string& said) {
      const std::optional<Named> named = cellNamed(said);
      ASSERT_TRUE(named) << road << " names no cell: " << said;
      EXPECT_EQ(named->table, c.table) << road << ": " << said;
      EXPECT_EQ(named->row, c.row) << road << ": " << said;
      EXPECT_EQ(named->col, c.col) << road << ": " << said;
      EXPECT_NE(said.find(c.named), std::string::npos) << road << ": " << said;
    };
    // The window's open: one box, the project not taken.
    {
      const fs::path dir = program.dir() / ("w" + std::to_string(++n));
      fs::create_directories(dir);
      const fs::path p = dir / "row.VORz";
      spit(p, edited);
      vz::model::ClearProjectModified();
      vz::shell::ui::Tfrm_vorMain window;
      EveryBox boxes;
      int opened;
      {
        vz::os::ScopedDialogPresenter scoped(boxes);
        opened = window.Open_VORz_Project(p.string());
      }
      EXPECT_LT(opened, 0) << boxes.all();
      EXPECT_EQ(boxes.texts.size(), 1u) << boxes.all();
      expectNamed("the window's open", boxes.all());
      EXPECT_EQ(slurp(p), edited);
    }
    // The batch line: the preparation refuses.
    {
      const fs::path dir = program.dir() / ("b" + std::to_string(++n));
      fs::create_directories(dir);
      const fs::path p = dir / "row.VORz";
      spit(p, edited);
      const BatchRun r = runBatch(p, 1);
      EXPECT_EQ(r.status, 20) << r.err;
      EXPECT_TRUE(r.report.empty());
      expectNamed("the batch line", r.err);
      EXPECT_EQ(slurp(p), edited);
    }
    // The batch's conversion of the old shaft with the row so written.
    if (c.oldRow) {
      const fs::path dir = program.dir() / ("c" + std::to_string(++n));
      fs::create_directories(dir);
      std::string old = slurp(fs::path(VZ_TEST_DATA_DIR) / "shaft_old.VORk");
      const std::string row = "a= 1, 5, LIN, x, 120, 0, -0.2";
      const std::size_t piece = old.find(row);
      ASSERT_NE(piece, std::string::npos);
      old.replace(piece, row.size(), c.oldRow);
      spit(dir / "shaft.VORk", old);
      const std::string cmd = "cd " + quoted(dir.string()) + " && XDG_CONFIG_HOME=" + quoted((dir / "cfg").string()) +
                              " " + quoted(std::string(VZ_BIN_DIR) + "/vortena-z") +
                              " --covert-vork=" + quoted((dir / "shaft.VORk").string()) + " >/dev/null 2>" +
                              quoted((dir / "err.txt").string());
      const int st = std::system(cmd.c_str());
      EXPECT_NE(WIFEXITED(st) ? WEXITSTATUS(st) : -1, 0);
      EXPECT_FALSE(fs::exists(dir / "shaft.VORz")) << "no project is written";
      expectNamed("the conversion", slurp(dir / "err.txt"));
    }
  }
  vz::model::ClearProjectModified();
}

// An old project's nominal the conversion carries over as it stands, whose
// number is no number as anyone writes one: the converted project's
// calculation refuses it at its cell with the sentence of a nominal that is
// no number, as it refuses «120-0.2»; a number written as numbers are
// written is read (12e1 is 120, the row keeping 0 / -0.2). The old shaft's
// rows a, c and m become drawing rows 1 and 3 and technology row 13.
TEST(ConvertedRows, AnOldNominalNotWrittenAsANumberIsRefusedAtItsCellOnceConverted) {
  const struct {
    const char* row;      ///< the old shaft's row, as it stands there
    const char* was;      ///< its nominal
    const char* nominal;  ///< the nominal written instead
    const char* table;
    int tableRow, col;
    const char* shows;  ///< read: the report's numbers of drawing row 1; nullptr: refused
  } cases[] = {
      {"a= 1, 5, LIN, x, 120, 0, -0.2", "120", "40.5-1", "Чертеж", 1, 3, nullptr},
      {"a= 1, 5, LIN, x, 120, 0, -0.2", "120", "120-0.2", "Чертеж", 1, 3, nullptr},
      {"c= 6, 2, DIAM, x, D30h7, 0, -0.021", "D30h7", "D30.-1h7", "Чертеж", 3, 3, nullptr},
      {"m=015, 4, 1, , 1, 5, x, 120, 0, -0.2, 11, 0.3", "120", "1.2+1", "Технология", 13, 6, nullptr},
      {"a= 1, 5, LIN, x, 120, 0, -0.2", "120", "12e1", "Чертеж", 1, 3, "120.000 0 -0.200"},
  };
  vz::shell::testing::ProgramFolder program("vz_number_roads_converted_");
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("«") + c.nominal + "» in «" + c.row + "»");
    const fs::path dir = program.dir() / ("c" + std::to_string(++n));
    fs::create_directories(dir);
    std::string old = slurp(fs::path(VZ_TEST_DATA_DIR) / "shaft_old.VORk");
    const std::string row = c.row;
    const std::size_t at = old.find(row);
    ASSERT_NE(at, std::string::npos);
    const std::string was = std::string(", ") + c.was + ", 0, ";
    std::string edited = row;
    ASSERT_NE(edited.find(was), std::string::npos);
    edited.replace(edited.find(was), was.size(), std::string(", ") + c.nominal + ", 0, ");
    old.replace(at, row.size(), edited);
    spit(dir / "shaft.VORk", old);
    const std::string cmd = "cd " + quoted(dir.string()) + " && XDG_CONFIG_HOME=" + quoted((dir / "cfg").string()) +
                            " " + quoted(std::string(VZ_BIN_DIR) + "/vortena-z") +
                            " --covert-vork=" + quoted((dir / "shaft.VORk").string()) + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << "the conversion takes the row";
    const fs::path converted = dir / "shaft.VORz";
    EXPECT_NE(slurp(converted).find(std::string(", ") + c.nominal + ", "), std::string::npos)
        << "the nominal is carried over as written";
    const BatchRun r = runBatch(converted, 1);
    if (c.shows) {
      EXPECT_EQ(r.status, 0) << r.err;
      EXPECT_EQ(reportShows(r.report, placeInfo(Place::Nominal)), c.shows);
      continue;
    }
    EXPECT_EQ(r.status, 20) << r.err;
    EXPECT_TRUE(r.report.empty()) << "the kernel never ran";
    const std::optional<Named> named = cellNamed(r.err);
    ASSERT_TRUE(named) << r.err;
    EXPECT_EQ(named->table, c.table) << r.err;
    EXPECT_EQ(named->row, c.tableRow) << r.err;
    EXPECT_EQ(named->col, c.col) << r.err;
    EXPECT_EQ(named->reason, "Номинал размера не является числом") << r.err;
  }
}

std::string caseName(const ::testing::TestParamInfo<NumberCase>& info) {
  static const char* places[] = {"Nominal",     "Diameter", "Upper", "Tag",    "Coordinate",
                                 "TechNominal", "Zkpr",     "Pogr",  "Lgauss", "Optfl",
                                 "Allowance",   "Location"};
  return std::to_string(info.index) + "_" + places[static_cast<int>(info.param.place)] +
         (info.param.classes ? "_Classes" : "");
}

INSTANTIATE_TEST_SUITE_P(Table, NumberRoads, ::testing::ValuesIn(kNumberCases), caseName);

}  // namespace

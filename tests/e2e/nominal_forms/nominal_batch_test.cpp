// The example shaft with its operation sizes left to the kernel, typed the
// ways the table's hints teach ("L*"/"D*", a kind letter alone, "*" alone),
// and with a drawing size given by its limits: each copy is prepared and
// calculated through the batch line of the README ("Размерный расчет"), and
// the report holds the nominals the kernel computed. The expected nominals
// are worked out by hand from the chart: every operation size is the size
// after it plus its minimal allowance, the tolerance below the nominal.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string quoted(const std::string& s) { return "'" + s + "'"; }

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

int runBatch(const fs::path& dir, const fs::path& project) {
  const std::string cmd = "cd " + quoted(dir.string()) + " && XDG_CONFIG_HOME=" + quoted((dir / "cfg").string()) + " " +
                          quoted(std::string(VZ_BIN_DIR) + "/vortena-z") +
                          " --load-prepare-tkr-ttr=" + quoted(project.string()) + " --exec-kernod-silence=1 >" +
                          quoted((dir / "out.txt").string()) + " 2>&1";
  const int st = std::system(cmd.c_str());
  return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

/// The project's lines with field `field` (1-based, after the key) of the
/// rows of `section` rewritten by `edit` (given the row's fields).
using RowEdit = std::function<void(std::vector<std::string>&)>;
std::string editRows(const std::string& text, const std::string& section, const RowEdit& edit) {
  std::istringstream in(text);
  std::string out, current;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.front() == '[') current = line;
    const auto eq = line.find('=');
    if (current == section && eq != std::string::npos && line.front() != ';') {
      std::vector<std::string> fields;
      std::stringstream fs(line.substr(eq + 1));
      for (std::string f; std::getline(fs, f, ',');) fields.push_back(f);
      edit(fields);
      std::string joined;
      for (std::size_t i = 0; i < fields.size(); ++i) joined += (i ? "," : "") + fields[i];
      line = line.substr(0, eq + 1) + joined;
    }
    out += line + "\n";
  }
  return out;
}

std::string trim(const std::string& s) {
  const auto a = s.find_first_not_of(' ');
  if (a == std::string::npos) return {};
  return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

/// The result lines of the report: "operation start end" -> the dimension's
/// name and nominal as printed ("10.3 1 3" -> "L5 40.500").
std::map<std::string, std::string> resultNominals(const fs::path& report) {
  std::map<std::string, std::string> nominals;
  std::istringstream in(slurp(report));
  // "   10.3        1    3 L5       40.500         -0.250 ..."
  const std::regex line(R"(^ +(\d+(\.\d+)?) +(\d+) +(\d+) ([LD]\d+) +(-?\d+\.\d+) )");
  std::smatch m;
  for (std::string l; std::getline(in, l);)
    if (std::regex_search(l, m, line))
      nominals[m[1].str() + " " + m[3].str() + " " + m[4].str()] = m[5].str() + " " + m[6].str();
  return nominals;
}

struct Variant {
  const char* name;
  RowEdit technology;                           ///< edits each technology row (null: none)
  RowEdit drawing;                              ///< edits each drawing row (null: none)
  std::map<std::string, std::string> nominals;  ///< expected in the results
  const char* reportLine = nullptr;             ///< a pattern some line of the report matches
};

// Operation rows (operation other than 0) get `linear` or `diameter` in the
// nominal field (field 7), by the kind their nominal had.
RowEdit operationSizes(const std::string& linear, const std::string& diameter) {
  return [=](std::vector<std::string>& f) {
    if (f.size() < 7 || trim(f[0]) == "0") return;
    const std::string nom = trim(f[6]);
    f[6] = " " + (!nom.empty() && (nom[0] == 'D' || nom[0] == 'd') ? diameter : linear) + " ";
  };
}

}  // namespace

TEST(NominalForms, ExampleShaftWithNominalsLeftToTheKernelCalculates) {
  const fs::path base = fs::temp_directory_path() / ("vz_nominal_forms_" + std::to_string(::getpid()));
  fs::remove_all(base);
  const std::string eta = slurp(fs::path(VZ_BIN_DIR) / "EXT" / "VORTENA.ETA");
  ASSERT_FALSE(eta.empty());
  // Worked by hand, from the last operation back: a linear size is the size
  // after it plus its minimal allowance, the tolerance below the nominal
  // (15.4: 120 0/-0.2 from the drawing; 5.2: 120 + 0.3 + 0.4 = 120.7; 5.1:
  // 120.7 + 0.5 + 0.4 = 121.6; 15.3: 40 +-0.1; 10.3: 40.1 + 0.15 + 0.25 =
  // 40.5); a diameter twice its allowance (20.1: 30h7; 15.1: 30 + 0.2 +
  // 0.052 = 30.252; 10.1: 30.252 + 0.6 + 0.25 = 31.102; 15.2: 20h9; 10.2:
  // 20 + 0.6 + 0.21 = 20.81).
  const std::map<std::string, std::string> linear = {{"5.1 5 1", "L3 121.600"},
                                                     {"5.2 1 5", "L4 120.700"},
                                                     {"10.3 1 3", "L5 40.500"},
                                                     {"15.3 1 3", "L6 40.000"},
                                                     {"15.4 1 5", "L7 120.000"}};
  std::map<std::string, std::string> computed = linear;
  computed.insert({{"10.1 6 2", "D3 31.102"},
                   {"10.2 6 4", "D4 20.810"},
                   {"15.1 6 2", "D5 30.252"},
                   {"15.2 6 4", "D6 20.000"},
                   {"20.1 6 2", "D7 30.000"}});
  const Variant variants[] = {
      {"L* and D*", operationSizes("L*", "D*"), nullptr, computed},
      {"a kind letter alone", operationSizes("L", "D"), nullptr, computed},
      // Without its letter a diameter is no diameter to the kernel: only the
      // linear sizes are worked here.
      {"* alone", operationSizes("*", "*"), nullptr, linear},
      {"a drawing size by its limits",
       nullptr,
       [](std::vector<std::string>& f) {
         // 1-5: 120 0/-0.2 given as its limits instead
         if (f.size() >= 5 && trim(f[0]) == "1" && trim(f[1]) == "5") {
           f[2] = " 119.8..120 ";
           f[3] = f[4] = "  ";
         }
       },
       // The typed operation sizes stand; the drawing size is the middle of
       // its limits with half the span each way.
       {{"15.4 1 5", "L7 120.000"}},
       R"( 1 - +5 [^ ]+ +119\.900 +\+0\.100 +-0\.100)"},
  };
  for (const Variant& v : variants) {
    SCOPED_TRACE(v.name);
    const fs::path dir = base / std::to_string(&v - variants);
    fs::create_directories(dir);
    std::string text = eta;
    if (v.technology) text = editRows(text, "[dimsPARAM.T]", v.technology);
    if (v.drawing) text = editRows(text, "[dimsPARAM]", v.drawing);
    const fs::path project = dir / "shaft.VORz";
    std::ofstream(project, std::ios::binary) << text;
    EXPECT_EQ(runBatch(dir, project), 0) << slurp(dir / "out.txt");
    const auto nominals = resultNominals(dir / "$VORTENA.REZ");
    for (const auto& [row, nominal] : v.nominals) {
      const auto it = nominals.find(row);
      if (it == nominals.end()) {
        ADD_FAILURE() << row << " is not in the results";
        continue;
      }
      EXPECT_EQ(it->second, nominal) << row;
    }
    if (v.reportLine) {
      EXPECT_TRUE(std::regex_search(slurp(dir / "$VORTENA.REZ"), std::regex(v.reportLine)))
          << "no line of the report matches " << v.reportLine;
    }
  }
  fs::remove_all(base);
}

// The limits form is the drawing's: the kernel's technology reader refuses
// it, and so does the preparation, naming the cell (the fifth row of the
// technology, operation 005, its nominal column).
TEST(NominalForms, LimitsInTheTechnologyAreRefusedAtTheirCell) {
  const fs::path dir = fs::temp_directory_path() / ("vz_nominal_limits_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string eta = slurp(fs::path(VZ_BIN_DIR) / "EXT" / "VORTENA.ETA");
  const std::string text = editRows(eta, "[dimsPARAM.T]", [](std::vector<std::string>& f) {
    if (f.size() >= 7 && trim(f[0]) == "005" && trim(f[1]) == "1") f[6] = " 122..123 ";
  });
  const fs::path project = dir / "shaft.VORz";
  std::ofstream(project, std::ios::binary) << text;
  EXPECT_EQ(runBatch(dir, project), 20);
  const std::string said = slurp(dir / "out.txt");
  EXPECT_NE(said.find("строка 5, столбец 6: Номинал размера не является числом"), std::string::npos) << said;
  EXPECT_FALSE(fs::exists(dir / "$VORTENA.REZ")) << "the kernel never ran";
  fs::remove_all(dir);
}

// Slips in a drawing nominal that the kernel would read as other data, each
// in a copy of the example shaft through the batch line: a fit letter the
// system does not know ("30d7", whose "d" the kernel takes for the kind
// letter, reading 307) stops the preparation at its cell, naming the letter
// and the fit letters the system reads; a Latin B after a digit in the class
// system ("D30B3", meant as the class letter В) is warned of at its row
// before the kernel runs; a genuine runout row ("b0.05") gives no warning
// and calculates.
TEST(NominalForms, SlipsInDrawingNominalsAreSaidAtTheirRow) {
  enum Kernel { NotStarted, NotJudged, Calculated };
  struct Slip {
    const char* name;
    const char* row3;               ///< the nominal of drawing row 3 (6-2, D30h7 in the example)
    bool classes;                   ///< the class system, its fits in row 4 typed with the Cyrillic В
    const char* extraRow;           ///< a drawing row added after row 4 (null: none)
    int exitCode;                   ///< -1: not judged (the kernel's own verdict)
    std::vector<std::string> said;  ///< in the batch's output
    bool warned;                    ///< the runout warning is given
    Kernel kernel;
  };
  const Slip slips[] = {
      {"an ISO fit d7 the system does not read",
       "30d7",
       false,
       nullptr,
       20,
       {"строка 3, столбец 3: Латинская буква «d» после цифры в номинале «30d7»", "h, H, js, JS", "кириллические А, В"},
       false,
       NotStarted},
      {"a Latin B typed for the class letter",
       "D30B3",
       true,
       nullptr,
       -1,
       {"предупреждение шага --load-prepare-tkr-ttr: Таблица «Чертеж», строка 3: в номинале «D30B3» буква «B» "
        "(латинская) после цифры — знак биения",
        "Буква класса точности — кириллическая «В»"},
       true,
       NotJudged},
      {"a genuine runout row",
       "D30h7",
       false,
       " 6    , 2    , b0.05, 0    , 0    ,      ,      ,      ,      ,      ,      ",
       0,
       {},
       false,
       Calculated},
  };
  const fs::path base = fs::temp_directory_path() / ("vz_nominal_slips_" + std::to_string(::getpid()));
  fs::remove_all(base);
  const std::string eta = slurp(fs::path(VZ_BIN_DIR) / "EXT" / "VORTENA.ETA");
  ASSERT_FALSE(eta.empty());
  for (const Slip& s : slips) {
    SCOPED_TRACE(s.name);
    const fs::path dir = base / std::to_string(&s - slips);
    fs::create_directories(dir);
    std::string text = editRows(eta, "[dimsPARAM]", [&](std::vector<std::string>& f) {
      if (f.size() < 3) return;
      if (trim(f[0]) == "6" && trim(f[1]) == "2") f[2] = std::string(" ") + s.row3;
      if (s.classes && trim(f[0]) == "6" && trim(f[1]) == "4") f[2] = " D20В4";
    });
    if (s.classes) text = std::regex_replace(text, std::regex("\nISO_OCT=0\n"), "\nISO_OCT=2\n");
    if (s.extraRow) {
      const std::string row4 = "\n00000000400060004=";
      const std::size_t at = text.find('\n', text.find(row4) + 1);
      ASSERT_NE(at, std::string::npos);
      text.insert(at + 1, std::string("00000000500060002=") + s.extraRow + "\n");
    }
    const fs::path project = dir / "shaft.VORz";
    std::ofstream(project, std::ios::binary) << text;
    const int code = runBatch(dir, project);
    const std::string out = slurp(dir / "out.txt");
    if (s.exitCode >= 0) {
      EXPECT_EQ(code, s.exitCode) << out;
    }
    for (const std::string& words : s.said) EXPECT_NE(out.find(words), std::string::npos) << words << "\n" << out;
    EXPECT_EQ(out.find("знак биения") != std::string::npos, s.warned) << out;
    if (s.kernel == NotStarted) {
      EXPECT_FALSE(fs::exists(dir / "$VORTENA.REZ")) << out;
    }
    if (s.kernel == Calculated) {
      EXPECT_EQ(code, 0) << out;
    }
  }
  fs::remove_all(base);
}

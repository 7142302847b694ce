// The README's batch line on the example shaft with option lines edited by
// hand: the run goes through, one line of its output names the option, what
// is written and what is taken, and the kernel's options file holds what
// was taken, in the "." form the kernel reads. A real written with an
// exponent and no point reaches the kernel as the same number, in the form
// it reads, while the project keeps the text. The shaft cut inside its
// options is told which options took their defaults. The shipped examples
// and a converted old project are told nothing.

#include "tests/e2e/option_lines/option_edits.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <sys/wait.h>

namespace fs = std::filesystem;
using namespace vz::testing;

namespace {

std::string quoted(const std::string& s) { return shellQuoted(s); }

std::size_t count(const std::string& text, const std::string& piece) {
  std::size_t n = 0;
  for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++n;
  return n;
}

/// The words any of the option sentences holds.
const char* const kOptionWords[] = {"окна «Параметры»", "десятичной запятой", "принято значение по умолчанию",
                                    "вероятно, он обрезан"};

class OptionLinesBatch : public BatchLineTest {
 protected:
  OptionLinesBatch() : BatchLineTest("vz_option_lines_") {}
  /// The dimension calculation (mode 0) of a project.
  int calculate(const fs::path& p) {
    return run("--load-prepare-tkr-ttr=" + quoted(p.string()) + " --exec-kernod-silence=1");
  }
};

TEST_F(OptionLinesBatch, EachEditedOptionIsToldOnceAndTheKernelGetsWhatWasTaken) {
  for (const OptionEdit& e : kOptionEdits) {
    SCOPED_TRACE(e.to);
    const std::string text = editedShaft(e);
    ASSERT_FALSE(text.empty());
    const fs::path p = project("shaft.VORz", text);
    EXPECT_EQ(calculate(p), 0) << m_out;
    if (*e.said) {
      const std::string line =
          "vortena-z: предупреждение шага --load-prepare-tkr-ttr: Файл проекта " + p.string() + ": " + e.said + "\n";
      EXPECT_EQ(count(m_out, line), 1u) << m_out;
    } else {
      EXPECT_EQ(m_out.find("предупреждение шага"), std::string::npos) << m_out;
    }
    const std::string opt = slurpFile(p.parent_path() / "VORz.tmp" / "VORTENA.OPT");
    std::string line = "\n";
    line += e.key;
    line += '=';
    line += e.taken;
    line += '\n';
    EXPECT_NE(opt.find(line), std::string::npos) << opt;
    EXPECT_TRUE(fs::exists(p.parent_path() / "$VORTENA.REZ"));
  }
}

TEST_F(OptionLinesBatch, ARealWithAnExponentAndNoPointReachesTheKernelAsTheSameNumber) {
  for (const KernelFormEdit& e : kKernelFormEdits) {
    SCOPED_TRACE(e.to);
    const std::string text = editedShaft(e);
    ASSERT_FALSE(text.empty());
    const fs::path p = project("shaft.VORz", text);
    EXPECT_EQ(calculate(p), 0) << m_out;
    EXPECT_EQ(m_out.find("предупреждение шага"), std::string::npos) << m_out;
    const std::string opt = slurpFile(p.parent_path() / "VORz.tmp" / "VORTENA.OPT");
    // Built in steps: one expression of concatenations makes GCC warn.
    std::string line = "\n";
    line += e.kernel;
    line += '\n';
    EXPECT_NE(opt.find(line), std::string::npos) << opt;
    EXPECT_NE(slurpFile(p.parent_path() / "$VORTENA.REZ").find(e.echo), std::string::npos);
    EXPECT_EQ(slurpFile(p), text);
  }
  // An old project's options are copied as they stand by the conversion; the
  // kernel gets its own form of them all the same.
  std::string old = slurpFile(fs::path(VZ_SOURCE_DIR) / "tests/e2e/workbench/fixtures/old.VORk");
  const std::size_t at = old.find("FREEDOP=12\n");
  ASSERT_NE(at, std::string::npos);
  old.replace(at, 11, "FREEDOP=12\nZKPR=12e-1\n");
  const fs::path vork = project("old.VORk", old);
  ASSERT_EQ(run("--covert-vork=" + quoted(vork.string())), 0) << m_out;
  const fs::path converted = fs::path(vork).replace_extension(".VORz");
  EXPECT_NE(slurpFile(converted).find("\nZKPR=12e-1\n"), std::string::npos);
  EXPECT_EQ(calculate(converted), 0) << m_out;
  const std::string opt = slurpFile(converted.parent_path() / "VORz.tmp" / "VORTENA.OPT");
  EXPECT_NE(opt.find("\nZKPR=1.2\n"), std::string::npos) << opt;
}

TEST_F(OptionLinesBatch, AProjectCutInsideItsOptionsIsToldWhichTookTheirDefaults) {
  const std::string text = cutShaft();
  ASSERT_FALSE(text.empty());
  const fs::path p = project("cut.VORz", text);
  EXPECT_EQ(calculate(p), 0) << m_out;
  const std::string line = "vortena-z: предупреждение шага --load-prepare-tkr-ttr: Файл проекта " + p.string() + ": " +
                           cutShaftSaid() + "\n";
  EXPECT_EQ(count(m_out, line), 1u) << m_out;
  const std::string opt = slurpFile(p.parent_path() / "VORz.tmp" / "VORTENA.OPT");
  EXPECT_NE(opt.find("\nLGAUSS=5\n"), std::string::npos) << opt;
}

TEST_F(OptionLinesBatch, ExamplesAndAConvertedOldProjectAreToldNothing) {
  int seen = 0;
  for (const auto& f : fs::directory_iterator(fs::path(VZ_BIN_DIR) / "EXT")) {
    const std::string name = f.path().filename().string();
    if (!name.starts_with("VORTENA.ET")) continue;
    SCOPED_TRACE(name);
    ++seen;
    const fs::path p = project("example.VORz", slurpFile(f.path()));
    EXPECT_EQ(run("--load-prepare-tkr-ttr=" + quoted(p.string())), 0) << m_out;
    for (const char* w : kOptionWords) EXPECT_EQ(m_out.find(w), std::string::npos) << m_out;
  }
  EXPECT_EQ(seen, 10);
  const fs::path old =
      project("old.VORk", slurpFile(fs::path(VZ_SOURCE_DIR) / "tests/e2e/workbench/fixtures/old.VORk"));
  ASSERT_EQ(run("--covert-vork=" + quoted(old.string())), 0) << m_out;
  const fs::path converted = fs::path(old).replace_extension(".VORz");
  ASSERT_TRUE(fs::exists(converted));
  run("--load-prepare-tkr-ttr=" + quoted(converted.string()));
  for (const char* w : kOptionWords) EXPECT_EQ(m_out.find(w), std::string::npos) << m_out;
}

}  // namespace

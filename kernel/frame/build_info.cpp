/*
 * Composes the framed build description as code page 866 lines and sends them one by one to the
 * message output. Texts are converted before they are framed, because the frame is measured in
 * bytes and a Cyrillic letter takes two in UTF-8 but one in 866. Content rows get their right
 * border from a shared helper, while the top, separator and bottom rows carry their own.
 */
#include "kernel/frame/build_info.h"

#include "kernel/frame/format_catalogue.h"
#include "kernel/frame/run_clock.h"
#include "kernel/frame/text_lib.h"

#ifndef VZ_CMAKE_VERSION
#define VZ_CMAKE_VERSION "?"
#endif

namespace vz::kernel::frame {

namespace {

constexpr std::size_t kBoxWidth = 70;
constexpr std::size_t kBorderColumn = 68;  // 1-based column of the right border

std::string repeat(const std::string& s, int n) {
  std::string r;
  for (int i = 0; i < n; ++i) r += s;
  return r;
}

// A content line: blank-padded to 70 bytes, the right border in column 68.
std::string framed(const std::string& line866) {
  std::string l = fitWidth(line866, kBoxWidth);
  // Three bytes replace three, columns 68 to 70, so the length holds. Content has to end by column
  // 67, or the border overwrites it.
  l.replace(kBorderColumn - 1, 3, utf8To866("│  "));
  return std::string(trimRight(l));
}

std::string systemVersionText() {
  std::string v = utf8To866(kKernelSystemVersion);
  if (v.size() > 80) v.resize(80);
  const auto q = v.find('?');
  if (q != std::string::npos && q >= 2) v.resize(q);  // "?" at position 3 or later
  return v;
}

}  // namespace

// Clang is tested first because it defines __GNUC__ as well.
std::string compilerVersionText() {
#if defined(__clang__)
  return std::string("Clang ") + __clang_version__;
#elif defined(__GNUC__)
  return std::string("GNU C++ (g++) ") + __VERSION__;
#else
  return "C++";
#endif
}

std::string buildToolVersionText() { return std::string("CMake ") + VZ_CMAKE_VERSION; }

std::vector<std::string> buildInfoLines() {
  const std::string bar = utf8To866("│");
  const std::string dash = utf8To866("─");
  // Built by appending: GCC 12 warns falsely on "literal" + std::string.
  std::string lead(" ");
  lead += bar;
  lead += ' ';
  const std::string space(" ");
  std::vector<std::string> lines;
  // One blank, a corner, 65 dashes and a corner make 68 bytes, which puts the right corner above
  // the border column.
  lines.push_back(space + utf8To866("┌") + repeat(dash, 65) + utf8To866("┐"));
  lines.push_back(
      framed(lead + utf8To866("Информация о версии сборки ядра системы (") + BuildDateText() + BuildTimeText() + ")"));
  lines.push_back(framed(lead + systemVersionText()));
  lines.push_back(framed(lead + utf8To866(kProductLineVersion)));
  for (const char* module : {kModuleVersionContour, kModuleVersionDimensions, kModuleVersionStages})
    lines.push_back(framed(lead + "  " + utf8To866(module)));
  lines.push_back(framed(space + bar));
  // Not passed through framed: the literal is already 68 characters wide and ends in its own
  // border, so a change of wording must be balanced with dashes.
  lines.push_back(utf8To866(" ├── Программное обеспечение, примененное при разработке системы ──┤"));
  lines.push_back(framed(lead + utf8To866("Компилятор: ") + compilerVersionText()));
  lines.push_back(framed(lead + utf8To866("Сборка: ") + buildToolVersionText()));
  lines.push_back(framed(lead + "CAD: [AutoCAD, BricsCAD, GstarCAD, nanoCAD, ZWCAD] API-AutoLISP"));
  lines.push_back(framed(lead + utf8To866("КОМПАС-График (АСКОН), открытая 3D-система OpenSCAD")));
  lines.push_back(framed(lead + utf8To866("Визуализация графов:[Открытый пакет GraphViz 2.38 лицензия EPL]")));
  lines.push_back(space + utf8To866("└") + repeat(dash, 65) + utf8To866("┘"));
  for (auto& l : lines) l = std::string(trimRight(l));
  return lines;
}

void print_build_info() {
  for (const std::string& line : buildInfoLines()) printS_MSG(line);
}

}  // namespace vz::kernel::frame

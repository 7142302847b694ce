#pragma once
// Names that a user, a folder or another program may hand the workbench and
// that reach the files it writes for other programs (OpenSCAD models, CAD
// start-up files, mail headers): each one breaks a writer that pastes it
// in as it stands. Shared by the tests of every such writer.

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace vz::testing {

struct HostileName {
  const char* label;
  std::string text;
};

inline const std::vector<HostileName>& hostileNames() {
  static const std::vector<HostileName> names = {
      {"quote and backslash", "q\"u\\o"},
      {"newline and a LISP call", "x\n)(command \"shell\" \"id\")"},
      {"mail header injection", "a\"b\r\nBcc: x@example.invalid\r\n\r\nBODY"},
      {"shell substitution", "$(id)"},
      {"backticks", "`id`"},
      {"shell command", ";rm -rf x"},
      {"leading dash", "-rf"},
      {"format directive", "%n"},
      {"200 characters", std::string(100, 'N') + std::string(100, 'm')},
      {"Cyrillic with spaces", "Вал ступенчатый  №2 копия"},
  };
  return names;
}

/// The name without its line breaks, as a one-line field shows it.
inline std::string withoutLineBreaks(const std::string& s) {
  std::string out;
  for (char c : s)
    if (c != '\r' && c != '\n') out += c;
  return out;
}

/// True when the name holds a double quote or a line break.
inline bool holdsQuoteOrLineBreak(const std::string& s) { return s.find_first_of("\"\r\n") != std::string::npos; }

/// A project named `name` in a folder of that name below `root` (the file
/// holds an empty options section); returns the project file.
inline std::filesystem::path hostileProject(const std::filesystem::path& root, const std::string& name) {
  const std::filesystem::path dir = root / "hostile" / name;
  std::filesystem::create_directories(dir);
  const std::filesystem::path project = dir / (name + ".VORz");
  std::ofstream(project, std::ios::binary) << "[OPTIONS]\n";
  return project;
}

}  // namespace vz::testing

/*
 * Opens a written file with the desktop's default application and falls back to "xdg-open". The
 * file extension gives the MIME type, the type leads to a desktop file, and the command line of
 * that file becomes an argument list with the file filled in. An empty result at one of these
 * steps means there is no answer, and control moves on to the fallback. The search reads the
 * environment and the folders anew on each call and keeps nothing between calls.
 */
#include "workbench/cad/desktop_opener.h"

#include "workbench/cad/cad_startup.h"
#include "workbench/cad/cad_state.h"
#include "workbench/os/desktop_link.h"
#include "workbench/os/ini_file.h"
#include "workbench/os/log.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>

namespace vz::cad {

namespace fs = std::filesystem;

namespace {

// The types the workbench hands to the desktop, by file extension.
struct MimeByExtension {
  std::string_view extension;
  std::string_view mime;
};
// Extensions are written in lower case with their dot, since the lookup lowers the file's
// extension before comparing. A type not listed here goes straight to "xdg-open".
constexpr MimeByExtension kMimes[] = {{".scad", "application/x-openscad"}};

std::string mimeOfFile(const std::string& file) {
  std::string ext = fs::path(file).extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const auto& m : kMimes)
    if (m.extension == ext) return std::string(m.mime);
  return {};
}

std::string envOr(const char* name, const std::string& fallback) {
  const char* v = std::getenv(name);
  // A variable that is set but empty counts as unset, as the XDG rules ask.
  return v && *v ? std::string(v) : fallback;
}

// The non-empty items of a list ("a:b" of paths, "x;y;" of desktop keys).
std::vector<std::string> splitItems(const std::string& list, char sep) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start < list.size()) {
    const std::size_t at = list.find(sep, start);
    const std::string item = list.substr(start, at == std::string::npos ? std::string::npos : at - start);
    if (!item.empty()) out.push_back(item);
    if (at == std::string::npos) break;
    start = at + 1;
  }
  return out;
}

// The folders in the order the freedesktop rules search them.
std::vector<std::string> dataDirs() {
  const std::string home = envOr("HOME", "");
  // The user's own folder comes first, so an entry there hides one of the same name in the system
  // folders.
  std::vector<std::string> dirs{envOr("XDG_DATA_HOME", home + "/.local/share")};
  for (const auto& d : splitItems(envOr("XDG_DATA_DIRS", "/usr/local/share:/usr/share"), ':')) dirs.push_back(d);
  return dirs;
}

// Order is precedence: the user's configuration, the system configuration, then the data folders.
std::vector<std::string> mimeappsLists() {
  const std::string home = envOr("HOME", "");
  std::vector<std::string> files{envOr("XDG_CONFIG_HOME", home + "/.config") + "/mimeapps.list"};
  for (const auto& d : splitItems(envOr("XDG_CONFIG_DIRS", "/etc/xdg"), ':')) files.push_back(d + "/mimeapps.list");
  for (const auto& d : dataDirs()) files.push_back(d + "/applications/mimeapps.list");
  return files;
}

std::optional<std::string> findDesktopFile(const std::string& id) {
  if (id.find('/') != std::string::npos) return std::nullopt;  // an id names a file, never a path
  std::error_code ec;
  for (const auto& d : dataDirs()) {
    const fs::path p = fs::path(d) / "applications" / id;
    if (fs::is_regular_file(p, ec)) return p.string();
  }
  return std::nullopt;
}

bool declaresMime(const fs::path& desktop, const std::string& mime) {
  const os::IniFile ini(desktop);
  for (const auto& m : splitItems(ini.readString("Desktop Entry", "MimeType", ""), ';'))
    if (m == mime) return true;
  return false;
}

// Appends the word under way, unless a dropped field code left nothing of it.
void finishWord(std::vector<std::string>& out, std::string& word, bool& any) {
  // The flag, not the word's length, decides: an empty pair of quotes is a real, empty argument,
  // while a lone "%i" leaves none.
  if (any) out.push_back(word);
  word.clear();
  any = false;
}

}  // namespace

// The reference points into the current state object, so assigning to it replaces the opener.
DocumentOpener& openSCADDocumentOpener() { return cadState().OpenSCAD_DocumentOpener; }

// Reads the value once, character by character. For /t/m.scad, the value app %i "my dir" %f gives
// app, my dir, /t/m.scad. The file name is inserted whole and not scanned again, so blanks or
// quotes in it cannot split it.
std::vector<std::string> desktopExecArguments(const std::string& exec, const std::string& file) {
  std::vector<std::string> out;
  std::string word;
  bool any = false, quoted = false, fileUsed = false;
  for (std::size_t i = 0; i < exec.size(); ++i) {
    const char c = exec[i];
    // Within quotes blanks and "%" are ordinary characters, and a backslash escapes only the
    // quote, backquote, dollar sign and backslash.
    if (quoted) {
      if (c == '"') {
        quoted = false;
      } else if (c == '\\' && i + 1 < exec.size() &&
                 std::string_view("\"`$\\").find(exec[i + 1]) != std::string::npos) {
        word += exec[++i];
      } else {
        word += c;
      }
      continue;
    }
    if (c == ' ' || c == '\t') {
      finishWord(out, word, any);
    } else if (c == '"') {
      quoted = true;
      any = true;
    } else if (c == '%' && i + 1 < exec.size()) {
      const char code = exec[++i];
      if (code == '%') {
        word += '%';
        any = true;
      } else if (std::string_view("fFuU").find(code) != std::string::npos && !fileUsed) {
        word += file;
        any = true;
        fileUsed = true;
      }
      // Every other field code (icon, name, location, deprecated ones) is dropped.
    } else {
      word += c;
      any = true;
    }
  }
  if (quoted) return {};
  finishWord(out, word, any);
  if (out.empty()) return {};
  if (!fileUsed) out.push_back(file);
  return out;
}

// Configured defaults come before declared types. An id whose desktop file is not found is passed
// over, and the search goes on with the next id and then the next list.
std::string defaultDesktopFileForMime(const std::string& mime) {
  for (const auto& list : mimeappsLists()) {
    std::error_code ec;
    if (!fs::is_regular_file(list, ec)) continue;
    const os::IniFile ini(list);
    for (const auto& id : splitItems(ini.readString("Default Applications", mime, ""), ';'))
      if (auto f = findDesktopFile(id)) return *f;
  }
  for (const auto& d : dataDirs()) {
    std::error_code ec;
    std::vector<fs::path> files;
    // The error code ends the loop instead of throwing, so a missing folder simply adds no files.
    for (fs::directory_iterator it(fs::path(d) / "applications", ec), end; !ec && it != end; it.increment(ec))
      if (it->path().extension() == ".desktop") files.push_back(it->path());
    // The order of a directory listing is unspecified; sorting makes the choice among several
    // matching applications repeatable.
    std::sort(files.begin(), files.end());
    for (const auto& f : files)
      if (declaresMime(f, mime)) return f.string();
  }
  return {};
}

bool openWithDesktopDefault(const std::string& file) {
  const std::string mime = mimeOfFile(file);
  const std::string desktop = mime.empty() ? std::string() : defaultDesktopFileForMime(mime);
  std::string error;
  if (!desktop.empty()) {
    std::vector<std::string> args = desktopExecArguments(os::GetFileNameFromLink(desktop), file);
    // An empty list means the command line could not be used, and the first word is needed as the
    // program.
    if (!args.empty()) {
      const std::string program = args.front();
      args.erase(args.begin());
      if (startDetached(program, args, &error)) return true;
      // A failed start is only a warning here, because "xdg-open" still gets its turn. The result
      // is false only when that cannot be started either.
      os::logLine("{WARN} " + error);
    }
  }
  if (startDetached("xdg-open", {file}, &error)) return true;
  os::logLine("{ERR} " + error);
  return false;
}

}  // namespace vz::cad

#pragma once
// An INI text file: "[Section]" heads and "key=value" lines. The whole file is
// read when the object is made and written back, whole, on every change
// (unless `cacheUpdates`: then changes stay in memory until `updateFile()`,
// so a save of many keys writes the file once). The file is saved to a
// temporary file beside it and renamed into place, so a failed save leaves
// the old file intact.
//
// Reading rules: keys and values are trimmed of blanks; a value wrapped in
// double quotes loses them (when `stripQuotes`); lines beginning with ";" are
// comments, kept unless `stripComments`; lines that are neither a section head
// nor a key=value line are kept unless `stripInvalid`. Blank lines are never
// kept; one blank line separates the sections on writing. Section and key
// names compare without regard to the case of Latin letters. Texts are taken
// byte for byte: the class converts no code page and cuts no value.

#include <filesystem>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace vz::os {

struct IniOptions {
  bool stripComments = false;    ///< drop ";" lines when reading
  bool stripInvalid = false;     ///< drop lines that are neither head nor key=value
  bool stripQuotes = true;       ///< remove double quotes around a value
  bool escapeLineFeeds = false;  ///< a line ending with "\" continues on the next line
  bool cacheUpdates = false;     ///< changes stay in memory until updateFile()
};

class IniFile {
 public:
  using Pair = std::pair<std::string, std::string>;

  /// Reads `file` now. A missing file is an empty set of sections; a file
  /// that exists but cannot be read is empty too, with `loadError()` telling why.
  explicit IniFile(std::filesystem::path file, IniOptions options = {});
  virtual ~IniFile() = default;
  IniFile(const IniFile&) = delete;
  IniFile& operator=(const IniFile&) = delete;

  const std::filesystem::path& fileName() const { return m_file; }
  const IniOptions& options() const { return m_options; }
  /// Empty when the file was read (or did not exist); otherwise a Russian reason.
  const std::string& loadError() const { return m_loadError; }
  /// The reason of the last failed save; empty after a successful one.
  const std::string& lastError() const { return m_lastError; }

  bool sectionExists(std::string_view section) const;
  bool valueExists(std::string_view section, std::string_view key) const;
  std::string readString(std::string_view section, std::string_view key, std::string_view defaultValue = {}) const;
  /// A value that is not a whole decimal integer gives the default.
  long long readInteger(std::string_view section, std::string_view key, long long defaultValue) const;

  /// Section names in file order.
  std::vector<std::string> readSections() const;
  /// Key names of a section in file order (empty when the section is absent).
  virtual std::vector<std::string> readSection(std::string_view section) const;
  /// "key=value" items of a section in file order.
  std::vector<std::string> readSectionValues(std::string_view section) const;
  /// The key=value lines of a section as (key, value) pairs in file order.
  std::vector<Pair> readSectionPairs(std::string_view section) const;
  /// The lines of a section that are not comments: key=value lines and
  /// lines without "=" alike (0 when the section is absent).
  int sectionLineCount(std::string_view section) const;

  // Every change below saves the whole file at once (with `cacheUpdates` it
  // only marks the file as changed). The result is false when the save failed
  // (`lastError()` says why); the change stays in memory.
  bool writeString(std::string_view section, std::string_view key, std::string_view value);
  bool writeInteger(std::string_view section, std::string_view key, long long value);
  /// Appends `text` (a line beginning with ";") to the section as a comment
  /// line, written back exactly as given.
  bool writeComment(std::string_view section, std::string_view text);
  bool deleteKey(std::string_view section, std::string_view key);
  /// Removes the section with its lines. A section of that name written again
  /// later comes back at the place the erased one held, so that rewriting a
  /// section never moves it in the file.
  bool eraseSection(std::string_view section);

  /// The text the file holds after the next save.
  std::string text() const;
  /// Saves the present content (used after a failed save, for instance).
  bool updateFile();
  /// True when a change made with `cacheUpdates` has not been saved yet.
  bool hasPendingChanges() const { return m_pending; }

 private:
  struct Line {
    bool isPair = false;
    std::string key;    ///< key of a pair line
    std::string value;  ///< value of a pair line; the whole text of any other line
  };
  struct Section {
    std::string name;
    bool hasHead = true;  ///< false for lines written before the first head
    bool erased = false;  ///< erased, its place kept for a rewrite of the same name
    std::vector<Line> lines;
  };

  void parse(const std::string& content);
  const Section* findSection(std::string_view name) const;
  Section* findSection(std::string_view name);
  /// The live section of that name; a new one (at the place of an erased one
  /// of that name, or at the end) when there is none.
  Section& sectionForWrite(std::string_view name);
  static const Line* findPair(const Section& s, std::string_view key);
  bool changed();

  std::filesystem::path m_file;
  IniOptions m_options;
  std::vector<Section> m_sections;
  std::string m_loadError;
  std::string m_lastError;
  bool m_pending = false;
};

/// Writes `content` to `file` through a temporary file in the same folder and
/// a rename, keeping the mode bits of a file already there. A file without
/// any write permission bit is refused (even for root), as is one the process
/// may not write. Copies an ended save left beside the file go first
/// (removeStaleSaveCopies). Returns false with a Russian reason in `error` on failure
/// (and errno at the system's reason), and then leaves the old file whole.
bool writeFileAtomically(const std::filesystem::path& file, std::string_view content, std::string* error = nullptr);
/// What a file put in the place of another keeps of it: the mode bits of
/// `was`, and its owner and group where the process may set them (root may;
/// others keep their own). Given to the new file open at `fd` before the rename.
void keepModeAndOwner(int fd, const struct stat& was);

/// Removes the temporary copies ".<name>.<pid>.<n>.tmp" of `file` that a save
/// of an ended process left beside it (a save killed half way), and the
/// ".<name>.<pid>.new" an old project's conversion writes first (with the
/// copy its write makes), left untouched for a minute. A copy whose process still runs, this one
/// included, is a save in progress and stays; so does a fresh copy, which
/// may be the save of another computer sharing the folder.
/// The number of copies removed.
int removeStaleSaveCopies(const std::filesystem::path& file);
/// The reason of a failed file operation in the program's language ("нет
/// места на диске" for a full disk); the system's words for the rarer ones.
std::string errnoReason(int err);
/// "файл <file> не записан: <reason>", the one wording of a failed write.
std::string fileNotWrittenText(const std::string& file, int err);

/// True when an existing file may be written by this process: it has at least
/// one write permission bit and the process has write access.
bool isExistingFileWritable(const std::filesystem::path& file);

}  // namespace vz::os

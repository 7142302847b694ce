#include "workbench/os/ini_file.h"

#include "workbench/os/system_error_text.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vz::os {

namespace {

bool isBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

std::string trim(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && isBlank(s[b])) ++b;
  while (e > b && isBlank(s[e - 1])) --e;
  return std::string(s.substr(b, e - b));
}

char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool sameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
  return true;
}

// A line break inside a name or value would split it into lines of another
// meaning when the file is read back; such characters become blanks.
std::string oneLine(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c == '\n' || c == '\r') c = ' ';
  return r;
}

// The reasons a user can act on, in the program's language, with one
// wording for every file of the program.
std::string errnoText(int err) { return systemErrorText(err); }

bool readWholeFile(const std::filesystem::path& file, std::string& content, std::string& error) {
  int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = "Не удалось открыть файл «" + file.string() + "» для чтения: " + errnoText(errno);
    return false;
  }
  struct stat st {};
  if (::fstat(fd, &st) == 0 && !S_ISREG(st.st_mode)) {
    ::close(fd);
    error = "«" + file.string() + "» не является обычным файлом";
    return false;
  }
  content.clear();
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      error = "Ошибка чтения файла «" + file.string() + "»: " + errnoText(errno);
      ::close(fd);
      return false;
    }
    if (n == 0) break;
    content.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return true;
}

}  // namespace

std::string errnoReason(int err) { return errnoText(err != 0 ? err : EIO); }

std::string fileNotWrittenText(const std::string& file, int err) {
  return "файл " + file + " не записан: " + errnoReason(err);
}

bool isExistingFileWritable(const std::filesystem::path& file) {
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0) return false;
  if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return false;
  return ::access(file.c_str(), W_OK) == 0;
}

namespace {

// Whether the process may still be running: a signal 0 reaches it, or it
// exists under another user.
bool processAlive(long pid) {
  if (pid <= 0 || pid > 0x3fffffff) return false;
  if (::kill(static_cast<pid_t>(pid), 0) == 0) return true;
  return errno == EPERM;
}

// How long a copy of an ended process must lie untouched before it goes.
// A save holds a lock on its copy while it writes it, so a copy nobody
// holds is no save in progress: it goes once the moment between the end of
// its write and its rename is past. Where the file system takes no lock,
// a minute stands for it.
constexpr long kStaleCopySeconds = 60;
constexpr long kUnlockedCopySeconds = 2;

// Whether a copy is held by the save writing it: 1 held, 0 free, -1 the
// file system takes no lock.
int copyHeld(const std::filesystem::path& copy) {
  const int fd = ::open(copy.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  // Another user's copy that cannot be read is judged by its age alone.
  if (fd < 0) return errno == EACCES || errno == EPERM ? -1 : 1;
  int held = 0;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) held = errno == EWOULDBLOCK ? 1 : -1;
  ::close(fd);
  return held;
}

// The process id of a temporary copy's name: "." + base + ".<pid>.<n>.tmp"
// of a save, or "." + base + ".<pid>.new", the project an old project's
// conversion writes before it puts it in place, or the copy the write of
// that one makes, "." + "." + base + ".<pid>.new" + ".<pid>.<n>.tmp" (a
// conversion killed before its rename); -1 for any other name.
long saveCopyPid(const std::string& name, const std::string& base) {
  const std::string head = "." + base + ".";
  if (name.size() > head.size() + 1 && name[0] == '.' && name.compare(1, head.size(), head) == 0) {
    const std::size_t end = name.find(".new.", 1 + head.size());
    if (end != std::string::npos) {
      const std::string part = name.substr(1, end + 4 - 1);
      if (saveCopyPid(part, base) >= 0) return saveCopyPid(name, part);
    }
  }
  const std::string converted = ".new";
  if (name.size() > head.size() + converted.size() && name.size() <= head.size() + converted.size() + 10 &&
      name.compare(0, head.size(), head) == 0 &&
      name.compare(name.size() - converted.size(), converted.size(), converted) == 0) {
    const std::string pid = name.substr(head.size(), name.size() - head.size() - converted.size());
    for (char c : pid)
      if (c < '0' || c > '9') return -1;
    return std::stol(pid);
  }
  const std::string tail = ".tmp";
  if (name.size() <= head.size() + tail.size() || name.compare(0, head.size(), head) != 0 ||
      name.compare(name.size() - tail.size(), tail.size(), tail) != 0)
    return -1;
  const std::string middle = name.substr(head.size(), name.size() - head.size() - tail.size());
  const auto dot = middle.find('.');
  if (dot == std::string::npos || dot == 0 || dot + 1 == middle.size() || dot > 10) return -1;
  const std::string pid = middle.substr(0, dot), attempt = middle.substr(dot + 1);
  for (const std::string* part : {&pid, &attempt})
    for (char c : *part)
      if (c < '0' || c > '9') return -1;
  return std::stol(pid);
}

}  // namespace

int removeStaleSaveCopies(const std::filesystem::path& fileIn) {
  std::error_code ec;
  std::filesystem::path file = fileIn;
  if (std::filesystem::is_symlink(file, ec)) {
    auto target = std::filesystem::weakly_canonical(file, ec);
    if (!ec) file = target;
  }
  std::filesystem::path dir = file.parent_path();
  if (dir.empty()) dir = ".";
  const std::string base = file.filename().string();
  if (base.empty()) return 0;
  int removed = 0;
  std::filesystem::directory_iterator it(dir, ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    const long pid = saveCopyPid(name, base);
    if (pid < 0 || pid == static_cast<long>(::getpid()) || processAlive(pid)) continue;
    // Only a plain file: a link or a folder of that name is no copy of ours.
    struct stat st {};
    if (::lstat(it->path().c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    // A process id names a process of this computer only: a project in a
    // shared folder may be saved from another one right now, under an id
    // that is free here. That save holds its copy locked while it writes
    // it; one nobody holds, left untouched past the moment before its
    // rename, is no save in progress anywhere.
    const long age = ::time(nullptr) - st.st_mtime;
    if (age < kUnlockedCopySeconds) continue;
    const int held = copyHeld(it->path());
    if (held == 1 || (held < 0 && age < kStaleCopySeconds)) continue;
    if (::unlink(it->path().c_str()) == 0) ++removed;
  }
  return removed;
}

void keepModeAndOwner(int fd, const struct stat& was) {
  ::fchmod(fd, was.st_mode & 07777);
  if (::fchown(fd, was.st_uid, was.st_gid) != 0) {
    // Only root may give a file away; others keep their own ownership.
  }
}

bool writeFileAtomically(const std::filesystem::path& fileIn, std::string_view content, std::string* error) {
  // errno is left at the reason of the failure, for a caller that words it itself.
  auto fail = [&](std::string text, int err = EACCES) {
    if (error) *error = std::move(text);
    errno = err;
    return false;
  };
  std::error_code ec;
  std::filesystem::path file = fileIn;
  // Write through a link to the file it names, so the link stays a link.
  if (std::filesystem::is_symlink(file, ec)) {
    auto target = std::filesystem::weakly_canonical(file, ec);
    if (!ec) file = target;
  }
  struct stat st {};
  const bool exists = ::stat(file.c_str(), &st) == 0;
  if (exists) {
    if (!S_ISREG(st.st_mode)) return fail("«" + file.string() + "» не является обычным файлом", EISDIR);
    if (!isExistingFileWritable(file)) return fail("Файл доступен только для чтения: " + file.string());
  }
  std::filesystem::path dir = file.parent_path();
  if (dir.empty()) dir = ".";
  const std::string base = file.filename().string();
  removeStaleSaveCopies(file);

  std::filesystem::path tmp;
  int fd = -1;
  for (int attempt = 0; attempt < 1000 && fd < 0; ++attempt) {
    tmp = dir / ("." + base + "." + std::to_string(::getpid()) + "." + std::to_string(attempt) + ".tmp");
    fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    const int err = errno;
    return fail("Не удалось создать временный файл в каталоге «" + dir.string() + "»: " + errnoText(err), err);
  }
  // Held while it is written: no other save takes it for a stale copy.
  (void)::flock(fd, LOCK_EX | LOCK_NB);

  auto abandon = [&](const std::string& what, int err) {
    ::close(fd);
    ::unlink(tmp.c_str());
    return fail(what + " «" + file.string() + "»: " + errnoText(err), err);
  };
  size_t done = 0;
  while (done < content.size()) {
    ssize_t n = ::write(fd, content.data() + done, content.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return abandon("Ошибка записи файла", errno);
    }
    done += static_cast<size_t>(n);
  }
  if (exists) keepModeAndOwner(fd, st);
  if (::fsync(fd) != 0) return abandon("Ошибка записи файла", errno);
  if (::close(fd) != 0) {
    int err = errno;
    ::unlink(tmp.c_str());
    return fail("Ошибка записи файла «" + file.string() + "»: " + errnoText(err), err);
  }
  if (::rename(tmp.c_str(), file.c_str()) != 0) {
    int err = errno;
    ::unlink(tmp.c_str());
    return fail("Не удалось заменить файл «" + file.string() + "»: " + errnoText(err), err);
  }
  return true;
}

IniFile::IniFile(std::filesystem::path file, IniOptions options) : m_file(std::move(file)), m_options(options) {
  std::error_code ec;
  if (!std::filesystem::exists(m_file, ec)) return;
  std::string content;
  if (!readWholeFile(m_file, content, m_loadError)) return;
  parse(content);
}

void IniFile::parse(const std::string& content) {
  std::vector<std::string> physical;
  size_t pos = 0;
  if (content.compare(0, 3, "\xEF\xBB\xBF") == 0) pos = 3;
  while (pos <= content.size()) {
    size_t nl = content.find('\n', pos);
    if (nl == std::string::npos) nl = content.size();
    std::string line = content.substr(pos, nl - pos);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (nl < content.size() || !line.empty()) physical.push_back(std::move(line));
    pos = nl + 1;
  }

  m_sections.clear();
  m_sections.push_back(Section{"", false, false, {}});
  for (size_t i = 0; i < physical.size(); ++i) {
    std::string line = physical[i];
    if (m_options.escapeLineFeeds) {
      while (!line.empty() && line.back() == '\\' && i + 1 < physical.size()) {
        line.pop_back();
        line += '\n';
        line += physical[++i];
      }
    }
    const std::string t = trim(line);
    if (t.empty()) continue;
    if (t.front() == ';') {
      if (!m_options.stripComments) m_sections.back().lines.push_back(Line{false, "", t});
      continue;
    }
    if (t.front() == '[' && t.back() == ']') {
      m_sections.push_back(Section{trim(std::string_view(t).substr(1, t.size() - 2)), true, false, {}});
      continue;
    }
    const size_t eq = t.find('=');
    if (eq == std::string::npos || (m_options.stripInvalid && !m_sections.back().hasHead)) {
      if (!m_options.stripInvalid) m_sections.back().lines.push_back(Line{false, "", t});
      continue;
    }
    Line pair{true, trim(std::string_view(t).substr(0, eq)), trim(std::string_view(t).substr(eq + 1))};
    if (m_options.stripQuotes && pair.value.size() >= 2 && pair.value.front() == '"' && pair.value.back() == '"')
      pair.value = pair.value.substr(1, pair.value.size() - 2);
    m_sections.back().lines.push_back(std::move(pair));
  }
  if (m_sections.front().lines.empty()) m_sections.erase(m_sections.begin());
}

const IniFile::Section* IniFile::findSection(std::string_view name) const {
  for (const Section& s : m_sections)
    if (s.hasHead && !s.erased && sameName(s.name, name)) return &s;
  return nullptr;
}

IniFile::Section* IniFile::findSection(std::string_view name) {
  for (Section& s : m_sections)
    if (s.hasHead && !s.erased && sameName(s.name, name)) return &s;
  return nullptr;
}

IniFile::Section& IniFile::sectionForWrite(std::string_view name) {
  if (Section* s = findSection(name)) return *s;
  for (Section& s : m_sections)
    if (s.hasHead && s.erased && sameName(s.name, name)) {
      s.erased = false;
      return s;
    }
  m_sections.push_back(Section{std::string(name), true, false, {}});
  return m_sections.back();
}

const IniFile::Line* IniFile::findPair(const Section& s, std::string_view key) {
  for (const Line& l : s.lines)
    if (l.isPair && sameName(l.key, key)) return &l;
  return nullptr;
}

bool IniFile::sectionExists(std::string_view section) const { return findSection(section) != nullptr; }

bool IniFile::valueExists(std::string_view section, std::string_view key) const {
  const Section* s = findSection(section);
  return s && findPair(*s, key);
}

std::string IniFile::readString(std::string_view section, std::string_view key, std::string_view defaultValue) const {
  const Section* s = findSection(section);
  const Line* l = s ? findPair(*s, key) : nullptr;
  return l ? l->value : std::string(defaultValue);
}

long long IniFile::readInteger(std::string_view section, std::string_view key, long long defaultValue) const {
  const std::string v = trim(readString(section, key));
  if (v.empty()) return defaultValue;
  size_t i = (v[0] == '-' || v[0] == '+') ? 1 : 0;
  if (i == v.size() || v.size() - i > 18) return defaultValue;
  long long r = 0;
  for (size_t k = i; k < v.size(); ++k) {
    if (v[k] < '0' || v[k] > '9') return defaultValue;
    r = r * 10 + (v[k] - '0');
  }
  return v[0] == '-' ? -r : r;
}

std::vector<std::string> IniFile::readSections() const {
  std::vector<std::string> r;
  for (const Section& s : m_sections)
    if (s.hasHead && !s.erased) r.push_back(s.name);
  return r;
}

std::vector<std::string> IniFile::readSection(std::string_view section) const {
  std::vector<std::string> r;
  if (const Section* s = findSection(section))
    for (const Line& l : s->lines)
      if (l.isPair) r.push_back(l.key);
  return r;
}

std::vector<std::string> IniFile::readSectionValues(std::string_view section) const {
  std::vector<std::string> r;
  for (const Pair& p : readSectionPairs(section)) r.push_back(p.first + "=" + p.second);
  return r;
}

int IniFile::sectionLineCount(std::string_view section) const {
  int n = 0;
  if (const Section* s = findSection(section))
    for (const Line& l : s->lines)
      if (l.isPair || l.value.empty() || l.value.front() != ';') ++n;
  return n;
}

std::vector<IniFile::Pair> IniFile::readSectionPairs(std::string_view section) const {
  std::vector<Pair> r;
  if (const Section* s = findSection(section))
    for (const Line& l : s->lines)
      if (l.isPair) r.emplace_back(l.key, l.value);
  return r;
}

bool IniFile::writeString(std::string_view section, std::string_view key, std::string_view value) {
  const std::string name = trim(oneLine(section));
  const std::string k = trim(oneLine(key));
  const std::string v = m_options.escapeLineFeeds ? std::string(value) : oneLine(value);
  Section* s = &sectionForWrite(name);
  bool found = false;
  for (Line& l : s->lines)
    if (l.isPair && sameName(l.key, k)) {
      l.value = v;
      found = true;
      break;
    }
  if (!found) s->lines.push_back(Line{true, k, v});
  return changed();
}

bool IniFile::writeInteger(std::string_view section, std::string_view key, long long value) {
  return writeString(section, key, std::to_string(value));
}

bool IniFile::writeComment(std::string_view section, std::string_view text) {
  sectionForWrite(trim(oneLine(section))).lines.push_back(Line{false, "", trim(oneLine(text))});
  return changed();
}

bool IniFile::deleteKey(std::string_view section, std::string_view key) {
  Section* s = findSection(section);
  if (!s) return true;
  for (auto it = s->lines.begin(); it != s->lines.end(); ++it)
    if (it->isPair && sameName(it->key, key)) {
      s->lines.erase(it);
      return changed();
    }
  return true;
}

bool IniFile::eraseSection(std::string_view section) {
  if (Section* s = findSection(section)) {
    s->erased = true;
    s->lines.clear();
    return changed();
  }
  return true;
}

std::string IniFile::text() const {
  std::string out;
  bool first = true;
  for (const Section& s : m_sections) {
    if (s.erased) continue;
    if (!first) out += '\n';
    first = false;
    if (s.hasHead) out += "[" + s.name + "]\n";
    for (const Line& l : s.lines) {
      std::string line = l.isPair ? l.key + "=" + l.value : l.value;
      // A value ending with "\" would swallow the next line when read back;
      // quoted, it keeps its backslash and loses only the quotes.
      if (l.isPair && m_options.escapeLineFeeds && m_options.stripQuotes && !l.value.empty() && l.value.back() == '\\')
        line = l.key + "=\"" + l.value + "\"";
      if (m_options.escapeLineFeeds) {
        std::string esc;
        for (char c : line) {
          if (c == '\r') continue;
          if (c == '\n') esc += "\\\n";
          else esc += c;
        }
        line = std::move(esc);
      }
      out += line;
      out += '\n';
    }
  }
  return out;
}

bool IniFile::changed() {
  if (!m_options.cacheUpdates) return updateFile();
  m_pending = true;
  return true;
}

bool IniFile::updateFile() {
  std::string error;
  if (!writeFileAtomically(m_file, text(), &error)) {
    m_lastError = error;
    return false;
  }
  m_lastError.clear();
  m_pending = false;
  return true;
}

}  // namespace vz::os

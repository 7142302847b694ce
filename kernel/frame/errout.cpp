#include "kernel/frame/errout.h"

#include "kernel/frame/edit_format.h"
#include "kernel/frame/file_layer.h"
#include "kernel/frame/file_read_stream.h"
#include "kernel/frame/format_catalogue.h"
#include "kernel/frame/free_format.h"
#include "kernel/frame/halt.h"
#include "kernel/frame/int_indexed.h"
#include "kernel/frame/message_codes.h"
#include "kernel/frame/options.h"
#include "kernel/frame/run_startup.h"
#include "kernel/frame/run_tables.h"
#include "kernel/frame/text_lib.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace vz::kernel::frame {

// Never loaded: the list is its end line alone.
Array<std::string, kAddListLines> AddListForERROUT = {"@@@"};

namespace {

constexpr int kSlotCount = 9;
constexpr int kMaxMessageLines = 10;
constexpr int kMaxEntryTextLines = 8;
constexpr std::size_t kDrawingNameWidth = 100;

struct Slot {
  std::string tag = "  ";  ///< "I1", "R2", "C3"; blank when empty
  std::int32_t i = NO_PARAM;
  float r = 0.0f;
  std::string c;
};

struct ErroutState {
  std::string textDir;
  std::string textName;
  std::string onceList;
  std::string lastCode;
  bool levelDrop = false;
  int errorFilePosition = 1;
  bool noticePending = true;
  KernelFile errFile;
  KernelFile nvxFile;
  CadRowReferences refs;
};

ErroutState& state() {
  static ErroutState s;
  return s;
}

// The kernel's own texts, in code page 866.
const std::string& k866(const char* utf8) {
  // Each literal is converted once; map nodes keep their address.
  static std::map<const char*, std::string> cache;
  auto it = cache.find(utf8);
  if (it == cache.end()) it = cache.emplace(utf8, utf8To866(utf8)).first;
  return it->second;
}

std::string pad(std::string_view s, std::size_t width) { return fitWidth(s, width); }
std::string trimmed(std::string_view s) { return std::string(trimRight(s)); }

bool isWarningCode(std::string_view code) { return !code.empty() && (code[0] == 'W' || code[0] == 'w'); }

void initAddList() {
  for (auto& line : AddListForERROUT) line.clear();
  AddListForERROUT[0] = "@@@";
}

struct Message {
  std::vector<std::string> lines;  ///< each kMessageLineWidth bytes
  int addListLine = -1;            ///< index of the line replaced by the add list
  bool useCell = true;             ///< false for the fallbacks (row and column 0)
};

std::string fallbackLoadLine() {
  std::string line = k866(" Сбой при загрузке файла описания ошибок: ") + ERROUTFilePath();
  return pad(line, kMessageLineWidth);
}

Message fallbackA(std::string_view code) {
  Message m;
  m.lines.push_back(pad(std::string(code) + k866(" Сообщение об ошибке не распознано!"), kMessageLineWidth));
  m.lines.push_back(fallbackLoadLine());
  m.useCell = false;
  return m;
}

Message fallbackB(std::string_view code, std::string_view header) {
  Message m;
  m.lines.push_back(pad(std::string(code) + std::string(header), kMessageLineWidth));
  m.lines.push_back(fallbackLoadLine());
  m.useCell = false;
  return m;
}

// The values given with a message, for a message whose text cannot take
// them: nothing the caller said is lost.
std::string parameterLine(const Array<Slot, kSlotCount>& slots) {
  std::string values;
  for (const Slot& s : slots) {
    std::string v;
    if (s.tag[0] == 'I') v = std::to_string(s.i);
    else if (s.tag[0] == 'R') v = std::string(trimLeft(editFixed(s.r, 14, 3)));
    else if (s.tag[0] == 'C') v = trimmed(s.c);
    else continue;
    if (!values.empty()) values += "; ";
    values += v;
  }
  if (values.empty()) return {};
  return k866("  Параметры сообщения: ") + values;
}

// A text line whose slots were not filled is not shown: its brackets would
// read as part of the message. The values given follow instead.
Message fallbackC(std::string_view code, std::string_view header, const std::vector<std::string>& lines,
                  const Array<Slot, kSlotCount>& slots) {
  Message m;
  m.lines.push_back(pad(std::string(code) + trimmed(header), kMessageLineWidth));
  for (const auto& l : lines) {
    if (static_cast<int>(m.lines.size()) >= kMaxMessageLines) break;
    if (l.find('[') != std::string::npos) continue;
    m.lines.push_back(pad(l, kMessageLineWidth));
  }
  const std::string given = parameterLine(slots);
  if (!given.empty()) {
    if (static_cast<int>(m.lines.size()) >= kMaxMessageLines) m.lines.pop_back();
    m.lines.push_back(pad(given, kMessageLineWidth));
  }
  m.useCell = false;
  return m;
}

std::string badParameterText(std::string_view descriptor, const Slot& slot) {
  std::string key = std::string(descriptor) + "<>";
  if (key.size() > 5) key.resize(5);
  key = trimmed(key);
  const std::string tag = trimmed(slot.tag);
  const std::string detail = state().lastCode + ":" + key + ":" + tag;
  printS2("ERROUT bad parm: type:", detail);
  return "ERR:" + detail;
}

// The value of one slot "[descriptor]"; false when the descriptor's first
// character is not a known one (the message is then unrecognised).
bool slotValue(std::string_view descriptor, const Slot* slot, std::string& out) {
  static const Slot kEmpty;
  const Slot& s = slot ? *slot : kEmpty;
  const char first = descriptor.empty() ? ' ' : descriptor[0];
  std::string written;
  switch (first) {
    case 'I':
      if (s.tag[0] == 'I' && editValue(descriptor, FmtValue::I(s.i), written)) break;
      out = badParameterText(descriptor, s);
      return true;
    case 'D':
    case 'E':
    case 'F':
      if (s.tag[0] == 'R' && editValue(descriptor, FmtValue::R(s.r), written)) break;
      out = badParameterText(descriptor, s);
      return true;
    case 'A': {
      if (s.tag[0] != 'C') {
        out = badParameterText(descriptor, s);
        return true;
      }
      std::string text = trimmed(s.c);
      if (text.size() > 101) text = trimmed(std::string_view(text).substr(0, 93)) + " ..";
      if (!editValue(descriptor, FmtValue::A(text), written)) {
        out = badParameterText(descriptor, s);
        return true;
      }
      break;
    }
    default:
      return false;
  }
  out = std::string(trimLeft(written));
  return true;
}

// The slots of the message lines. False: unrecognised (fallback C).
// A line that its values make longer than a message line goes on in a
// continuation line (two blanks, as the texts' own second lines): a long
// text value (a path) must not push the next slot out of the line and
// leave it unfilled.
bool fillSlots(Message& m, const Array<Slot, kSlotCount>& slots) {
  int counter = 0;
  std::vector<std::string> out;
  int addListLine = -1;
  for (std::size_t li = 0; li < m.lines.size(); ++li) {
    const std::string& source = m.lines[li];
    std::string line;
    std::size_t from = 0;
    bool addList = false;
    while (true) {
      const std::size_t open = source.find('[', from);
      if (open == std::string::npos) {
        line += source.substr(from);
        break;
      }
      const std::size_t close = source.find(']', open);
      if (close == std::string::npos) return false;
      ++counter;
      const std::string descriptor = source.substr(open + 1, close - open - 1);
      std::string value;
      if (!descriptor.empty() && descriptor[0] == '*') {
        value = "###";
        addList = true;
        --counter;
      } else {
        const Slot* slot = counter <= kSlotCount ? &slots[counter - 1] : nullptr;
        if (!slotValue(descriptor, slot, value)) return false;
      }
      line += source.substr(from, open - from);
      line += value;
      from = close + 1;
    }
    std::string rest = trimmed(line);
    bool first = true;
    do {
      std::string piece = rest;
      rest.clear();
      if (piece.size() > kMessageLineWidth) {
        std::size_t cut = piece.rfind(' ', kMessageLineWidth);
        if (cut == std::string::npos || cut < kMessageLineWidth / 2) cut = kMessageLineWidth;
        rest = "  " + std::string(trimLeft(std::string_view(piece).substr(cut)));
        piece.resize(cut);
      }
      if (addList && first) addListLine = static_cast<int>(out.size());
      out.push_back(pad(piece, kMessageLineWidth));
      first = false;
    } while (!rest.empty() && static_cast<int>(out.size()) < kMaxMessageLines);
  }
  m.lines = std::move(out);
  m.addListLine = addListLine;
  return true;
}

bool levelSuppressed(int level) {
  // A code line with "." and no digit has no level: it is never suppressed,
  // and a free entry of the level list matches nothing.
  if (level == EMPTY_CELL) return false;
  for (int l : SuppressedWarningLevels)
    if (l != EMPTY_CELL && l == level) return true;
  return false;
}

enum class Lookup { Found, Dropped };

// The first four bytes of a line as the look-up compares them: a shorter
// line is filled with blanks.
std::uint32_t codeKey(std::string_view line) {
  std::uint32_t key = 0;
  for (std::size_t i = 0; i < 4; ++i) key = (key << 8) | static_cast<unsigned char>(i < line.size() ? line[i] : ' ');
  return key;
}

// Whether every substitution field of a message line fills as the message
// routine fills it; the line as the look-up shows it (cut to its width).
bool fieldsFill(std::string_view line) {
  // A file has a few kinds of field ("I6", "F10.3") among its hundreds:
  // each is tried on the formatter once.
  static std::map<std::string, bool, std::less<>> tried;
  for (std::size_t open = line.find('['); open != std::string_view::npos; open = line.find('[', open + 1)) {
    const std::size_t close = line.find(']', open);
    const std::string_view d =
        close == std::string_view::npos ? std::string_view() : line.substr(open + 1, close - open - 1);
    auto it = tried.find(d);
    if (it == tried.end()) {
      const char first = d.empty() ? ' ' : d[0];
      std::string out;
      const bool fills = first == '*' || (first == 'I' && editValue(d, FmtValue::I(1), out)) ||
                         ((first == 'D' || first == 'E' || first == 'F') && editValue(d, FmtValue::R(1.0f), out)) ||
                         (first == 'A' && editValue(d, FmtValue::A("x"), out));
      it = tried.emplace(std::string(d), fills).first;
    }
    if (!it->second) return false;
    open = close;
  }
  return true;
}

// The entries of the codes the kernel issues, followed through the lines of
// the message file as they are read, once and in order: an entry is whole
// when its code line (the first line after the header whose first four
// bytes are the code, as the look-up finds it) and its text lines fill
// their fields and an "@" line ends it within the lines an entry may have.
class EntryCheck {
 public:
  enum class Fault { None, NoEntry, NoEnd, BadField };

  /// Line `index` of the file (0 is the header).
  void line(std::size_t index, std::string_view raw) {
    const std::string_view shown = raw.substr(0, std::min(raw.size(), kMessageLineWidth));
    for (auto it = m_open.begin(); it != m_open.end();) {
      Fault f = Fault::None;
      bool done = false;
      if (!shown.empty() && shown[0] == '@') done = true;
      else if (!fieldsFill(shown)) f = Fault::BadField, done = true;
      else if (++it->lines > kMaxEntryTextLines) f = Fault::NoEnd, done = true;
      if (done) {
        m_faults[it->key] = f;
        it = m_open.erase(it);
      } else {
        ++it;
      }
    }
    if (index == 0) return;
    const std::uint32_t key = codeKey(raw);
    if (!issued(key) || m_faults.count(key) || isOpen(key)) return;
    if (!fieldsFill(shown)) m_faults[key] = Fault::BadField;
    else m_open.push_back({key, 0});
  }
  /// The file ended: an entry still open has no end line.
  void end() {
    for (const Open& o : m_open) m_faults[o.key] = Fault::NoEnd;
    m_open.clear();
  }
  Fault fault(std::string_view code) const {
    const auto it = m_faults.find(codeKey(pad(code, 4)));
    return it == m_faults.end() ? Fault::NoEntry : it->second;
  }

 private:
  struct Open {
    std::uint32_t key;
    int lines;  ///< text lines after the code line
  };
  static bool issued(std::uint32_t key) {
    static const std::vector<std::uint32_t> keys = [] {
      std::vector<std::uint32_t> k;
      for (const std::string_view c : kKernelMessageCodes) k.push_back(codeKey(pad(c, 4)));
      std::sort(k.begin(), k.end());
      return k;
    }();
    return std::binary_search(keys.begin(), keys.end(), key);
  }
  bool isOpen(std::uint32_t key) const {
    return std::any_of(m_open.begin(), m_open.end(), [&](const Open& o) { return o.key == key; });
  }
  std::vector<Open> m_open;
  std::map<std::uint32_t, Fault> m_faults;
};

// The message-text file split into its lines as the look-up reads them
// (without the carriage return, cut or filled to the message width), with
// the first line of every code. Built once for the file's bytes and kept
// while the file layer serves the same bytes: a message no longer reads the
// catalogue line by line.
struct CatalogueIndex {
  std::shared_ptr<const std::string> bytes;  ///< the bytes the index was built from
  std::vector<std::string_view> lines;       ///< into `bytes`; line 0 is the header
  /// (code key, line) of every line after the header, in the order of the
  /// keys and, for one key, of the lines.
  std::vector<std::pair<std::uint32_t, int>> codeLines;
  /// The entries of the kernel's codes, checked in the pass that made the index.
  EntryCheck check;
  /// The first line of the code key; 0 for none.
  int firstLine(std::uint32_t key) const {
    const auto it = std::lower_bound(codeLines.begin(), codeLines.end(), std::pair<std::uint32_t, int>{key, 0});
    return it != codeLines.end() && it->first == key ? it->second : 0;
  }
};

const CatalogueIndex& catalogueIndex(const std::shared_ptr<const std::string>& bytes) {
  static CatalogueIndex index;
  if (index.bytes == bytes) return index;
  index.bytes = bytes;
  index.lines.clear();
  index.codeLines.clear();
  index.check = {};
  const std::string_view text(*bytes);
  for (std::size_t from = 0; from < text.size();) {
    std::size_t end = text.find('\n', from);
    const std::size_t next = end == std::string_view::npos ? text.size() : end + 1;
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(from, end - from);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!index.lines.empty()) index.codeLines.emplace_back(codeKey(line), static_cast<int>(index.lines.size()));
    index.check.line(index.lines.size(), line);
    index.lines.push_back(line);
    from = next;
  }
  index.check.end();
  std::sort(index.codeLines.begin(), index.codeLines.end());
  return index;
}

// The lines of a message-text file as the look-up reads them: from the
// index of the file's bytes when the file layer has them, else from the
// file itself.
class CatalogueLines {
 public:
  CatalogueLines(const std::string& path, std::shared_ptr<const std::string> bytes) : m_bytes(std::move(bytes)) {
    if (m_bytes) {
      m_index = &catalogueIndex(m_bytes);
    } else {
      m_file.emplace(path);
    }
  }
  bool opened() { return m_index || m_file->stream(); }
  /// The next line: 0 read, 1 end, 2 error.
  int next(std::string& line) {
    if (m_index) {
      if (m_pos >= m_index->lines.size()) return 1;
      line = pad(m_index->lines[m_pos++], kMessageLineWidth);
      return 0;
    }
    std::istream& in = m_file->stream();
    if (!std::getline(in, line)) return in.bad() ? 2 : 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    line = pad(line, kMessageLineWidth);
    return 0;
  }
  /// Moves on to the first line of the code after the header and reads it
  /// into `line`: the last line read stays in `last` when there is none.
  /// 0 found, 1 end, 2 error.
  int seek(const std::string& code4, std::string& line, std::string& last) {
    if (m_index) {
      const int first = m_index->firstLine(codeKey(code4));
      if (first == 0) {
        if (m_index->lines.size() > 1) last = pad(m_index->lines.back(), kMessageLineWidth);
        m_pos = m_index->lines.size();
        return 1;
      }
      m_pos = static_cast<std::size_t>(first);
      return next(line);
    }
    while (true) {
      const int r = next(line);
      if (r != 0) return r;
      last = line;
      if (line.compare(0, 4, code4) == 0) return 0;
    }
  }

 private:
  std::shared_ptr<const std::string> m_bytes;
  const CatalogueIndex* m_index = nullptr;
  std::optional<FileReadStream> m_file;
  std::size_t m_pos = 0;
};

// The message lines of the code.
Lookup lookUpMessage(std::string_view code, const Array<Slot, kSlotCount>& slots, Message& m) {
  ErroutState& st = state();
  const std::string path = ERROUTFilePath();
  struct stat info {};
  // The file layer's copy of the bytes is of a plain file that is there;
  // without one the file is looked at as it is.
  std::shared_ptr<const std::string> bytes = st.textName.empty() ? nullptr : fileBytes(path);
  if (st.textName.empty() || (!bytes && (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)))) {
    m = fallbackA(code);
    return Lookup::Found;
  }
  CatalogueLines source(path, std::move(bytes));
  std::string header;
  if (!source.opened() || source.next(header) != 0) {
    m = fallbackB(code, "");
    return Lookup::Found;
  }
  const std::string code4 = pad(code, 4);
  std::string line;
  std::string last = header;
  {
    const int r = source.seek(code4, line, last);
    if (r == 2) {
      m = fallbackB(code, header);
      return Lookup::Found;
    }
    if (r == 1) {
      m = fallbackC(code, header, {last}, slots);
      return Lookup::Found;
    }
  }
  const std::string codeLine = line;
  if (isWarningCode(code) && codeLine[4] == '.') {
    const int level = StrToInt2Def(codeLine.substr(5, 1), static_cast<std::int16_t>(EMPTY_CELL));
    if (levelSuppressed(level)) {
      st.levelDrop = true;
      return Lookup::Dropped;
    }
  }
  st.levelDrop = false;
  std::vector<std::string> lines{codeLine};
  bool ended = false;
  for (int k = 0; k <= kMaxEntryTextLines; ++k) {
    const int r = source.next(line);
    if (r == 2) {
      m = fallbackB(code, header);
      return Lookup::Found;
    }
    if (r == 1) {
      lines.push_back(std::string(kMessageLineWidth, ' '));
      m = fallbackC(code, header, lines, slots);
      return Lookup::Found;
    }
    if (line[0] == '@') {
      ended = true;
      break;
    }
    lines.push_back(line);
  }
  if (!ended) {
    lines.resize(1 + kMaxEntryTextLines);
    m = fallbackC(code, header, lines, slots);
    return Lookup::Found;
  }
  m.lines = lines;
  m.addListLine = -1;
  m.useCell = true;
  if (!fillSlots(m, slots)) {
    Message original;
    original.lines = lines;
    m = fallbackC(code, header, original.lines, slots);
  }
  return Lookup::Found;
}

std::string fit3(int v) {
  if (v < -99 || v > 999) return "***";
  return editInteger(v, 3);
}

void openErrorFiles() {
  ErroutState& st = state();
  if (st.errFile.isOpen()) return;
  // A work directory that cannot take the error file does not end the run
  // here: the message still reaches the report and the stop policy holds.
  openKernelFile(st.errFile, WorkDir + "VORTENA.ERR", "w");
  if (Opt.NOVARILMODE == 1) openKernelFile(st.nvxFile, WorkDir + "VOR_NVX.ERR", "w");
  st.errorFilePosition = 1;
}

int kindByColumnForDrawing(int col) {
  switch (col) {
    case 0:
      return 0;
    case 1:
      return 1;
    case 2:
    case 3:
      return 2;
    default:
      return 4;
  }
}

int kindByColumnForTechnology(int col) {
  switch (col) {
    case 0:
      return 0;
    case 1:
      return 3;
    case 4:
      return 5;
    case 5:
      return 4;
    case 11:
      return 5;
    default:
      return 4;
  }
}

void writeCadBlock(char firstLetter, int row, int col) {
  ErroutState& st = state();
  KernelFile& f = st.nvxFile;
  f.writeLine("@@@");
  int kind = -1, op = 0, base = 0, nr = 0, kr = 0;
  std::string name;
  if (row == 0) {
    f.writeLine(FreeLine().int4(0).line());
  } else if (firstLetter == 'K') {
    kind = kindByColumnForDrawing(col);
    op = -1000;
    base = -1;
    if (st.refs.drawingRow) {
      const CadDrawingRowRef ref = st.refs.drawingRow(row);
      nr = ref.startSurface;
      kr = ref.endSurface;
      name = ref.drawingName;
    }
  } else {
    kind = kindByColumnForTechnology(col);
    if (st.refs.technologyLine) {
      const CadTechnologyLineRef ref = st.refs.technologyLine(row);
      op = ref.operation;
      base = ref.base;
      nr = ref.startSurface;
      kr = ref.endSurface;
      name = ref.drawingName;
    }
  }
  if (DebugSwitch) {
    writeDebugLine(FreeLine()
                       .text("ERROUT CAD row:")
                       .int2(row)
                       .text(" col:")
                       .int2(col)
                       .text(" NOP:")
                       .int2(op)
                       .text(" BASE:")
                       .int2(base)
                       .text(" NR:")
                       .int2(nr)
                       .text(" KR:")
                       .int2(kr)
                       .line());
  }
  f.writeLine(Text866To1251(detail::cadRecordLine(kind, RunStep, op, base, nr, kr, name)));
  f.writeLine(std::string(34, '='));
  f.writeLine(FreeLine().text("  x=").int2(col).line());
  f.writeLine(FreeLine().text("  y=").int2(row).line());
  f.writeLine(FreeLine().text("pos=").int2(st.errorFilePosition).line());
}

void emitMessageLine(const std::string& line, int& written) {
  ErroutState& st = state();
  const std::string t = trimmed(line);
  writeLogLine(" " + t);
  st.errFile.writeLine(t);
  if (Opt.NOVARILMODE == 1) st.nvxFile.writeLine(trimmed(Text866To1251(t)));
  ++written;
}

}  // namespace

namespace detail {
std::string cadRecordLine(int kind, int step, int operation, int base, int startSurface, int endSurface,
                          std::string_view drawingName) {
  FreeLine l;
  l.text("(");
  auto pair = [&](const char* key, int v) { l.text(std::string("(\"") + key + "\" . ").int2(v).text(")"); };
  pair("ERRTYPE", kind);
  pair("VORSTEP", step);
  pair("NOP", operation);
  pair("BASE", base);
  pair("NR", startSurface);
  pair("KR", endSurface);
  l.text("(\"DWGNAME\" . ").text("\"" + fitWidth(drawingName, kDrawingNameWidth) + "\"").text(")");
  l.text(")");
  return l.line();
}
}  // namespace detail

void SetERROUTFile(std::string_view dir, std::string_view name) {
  ErroutState& st = state();
  st.textDir = AddSlashToDir(dir);
  st.textName = trimmed(name.substr(0, std::min<std::size_t>(name.size(), 20)));
}

std::string ERROUTFilePath() { return state().textDir + state().textName; }

bool checkMessageTextFile(std::string* why) {
  const std::string path = ERROUTFilePath();
  struct stat info {};
  // Read as the messages will read it (the index made here serves them).
  std::shared_ptr<const std::string> bytes = state().textName.empty() ? nullptr : fileBytes(path);
  if (state().textName.empty() || (!bytes && (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)))) {
    if (why) *why = utf8To866("файл не найден");
    return false;
  }
  CatalogueLines source(path, bytes);
  std::string header;
  if (!source.opened() || source.next(header) != 0) {
    if (why) *why = utf8To866("файл не читается или пуст");
    return false;
  }
  // Every code the kernel issues must find a whole entry: a file cut short
  // or overwritten would otherwise show its stray lines as message texts.
  // The entries are checked as the file is read: in the pass that indexes
  // its bytes for the messages, else here, line by line.
  EntryCheck streamed;
  const EntryCheck* check = &streamed;
  if (bytes) {
    check = &catalogueIndex(bytes).check;
  } else {
    streamed.line(0, header);
    std::string line;
    for (std::size_t i = 1; source.next(line) == 0; ++i) streamed.line(i, line);
    streamed.end();
  }
  for (const std::string_view code : kKernelMessageCodes) {
    const std::string c(code);
    switch (check->fault(code)) {
      case EntryCheck::Fault::None:
        continue;
      case EntryCheck::Fault::NoEntry:
        if (why) *why = utf8To866("нет сообщения " + c + ": файл обрезан или поврежден");
        return false;
      case EntryCheck::Fault::NoEnd:
        if (why) *why = utf8To866("сообщение " + c + " без конца (строки \"@\"): файл обрезан или поврежден");
        return false;
      case EntryCheck::Fault::BadField:
        if (why) *why = utf8To866("в сообщении " + c + " испорчено поле подстановки: файл поврежден");
        return false;
    }
  }
  return true;
}

void LoadSurfSeqToAddListForERROUT(std::span<const std::int16_t> surfaces, int count) {
  if (DebugSwitch) writeDebugLine(FreeLine().text("LoadSurfSeqToAddListForERROUT").int2(count).line());
  for (auto& line : AddListForERROUT) line.clear();
  const int n = std::clamp(count, 0, static_cast<int>(surfaces.size()));
  constexpr int kPerLine = 21;
  int lineIndex = 0;
  for (int i = 0; i < n && lineIndex < kAddListLines - 1; i += kPerLine) {
    std::string line = "  ";
    for (int k = i; k < std::min(n, i + kPerLine); ++k) {
      if (k > i) line += ",";
      line += std::string(trimLeft(editInteger(surfaces[k], 4)));
    }
    AddListForERROUT[lineIndex++] = line;
  }
  AddListForERROUT[lineIndex] = "@@@";
}

void setCadRowReferences(CadRowReferences refs) { state().refs = std::move(refs); }

void clearErroutState() {
  ErroutState& st = state();
  st.errFile.close();
  st.nvxFile.close();
  st.textDir.clear();
  st.textName.clear();
  st.onceList.clear();
  st.lastCode.clear();
  st.levelDrop = false;
  st.errorFilePosition = 1;
  st.noticePending = true;
  initAddList();
}

void closeErroutFiles() {
  state().errFile.close();
  state().nvxFile.close();
}

void ERROUT(std::string_view codeIn, const std::vector<ErrParam>& params, int row, int col) {
  ErroutState& st = state();
  const std::string code = pad(codeIn.substr(0, std::min<std::size_t>(codeIn.size(), 4)), 4);
  const bool warning = isWarningCode(code);
  // Trace
  if (DebugSwitch) writeDebugLine(" CALL ERROUT(" + code + ")");
  // Entry checks
  if (warning && Opt.PRINWARN == 0) return;
  if (code == "W000" && st.levelDrop) return;
  st.lastCode = code;
  // Parameters, in group order and within a group integer, real, text
  Array<Slot, kSlotCount> slots{};
  std::vector<ErrParam> ordered(params);
  auto kindRank = [](char k) { return k == 'I' ? 0 : k == 'R' ? 1 : 2; };
  std::stable_sort(ordered.begin(), ordered.end(), [&](const ErrParam& a, const ErrParam& b) {
    return a.group != b.group ? a.group < b.group : kindRank(a.kind) < kindRank(b.kind);
  });
  int next = 0;
  for (const ErrParam& p : ordered) {
    if (p.group < 1 || p.group > kSlotCount || (p.kind != 'I' && p.kind != 'R' && p.kind != 'C')) {
      printS("ERROUT bad sequence of params:" + code + ":" + std::string(1, p.kind) + std::to_string(p.group));
      continue;
    }
    if (next >= kSlotCount) break;
    Slot& s = slots[next];
    s.tag = std::string(1, p.kind) + static_cast<char>('0' + p.group);
    if (p.kind == 'I') s.i = p.i;
    if (p.kind == 'R') s.r = p.r;
    if (p.kind == 'C') s.c = p.c.substr(0, std::min(p.c.size(), kMessageLineWidth));
    ++next;
    if (next != p.group) printS("ERROUT bad sequence of params:" + code + ":" + s.tag);
  }
  if (DebugSwitch) {
    for (int k = 0; k < next; ++k) {
      const Slot& s = slots[k];
      FreeLine l;
      l.int2(k + 1).text(" T:" + s.tag);
      if (s.tag[0] == 'I') l.text(" Ival=").int4(s.i);
      else if (s.tag[0] == 'R') l.text(" Rval=").real(s.r);
      else l.text(" Cval=" + trimmed(s.c));
      writeDebugLine(l.line());
    }
  }
  // Error files
  openErrorFiles();
  // The message lines from the message-text file, parameters put in
  Message m;
  if (lookUpMessage(code, slots, m) == Lookup::Dropped) return;
  if (!m.useCell) {
    row = 0;
    col = 0;
  }
  // Continuation: its lines replace the closing line of the message before
  if (code == "W000" && !reportIsStandardOutput()) backspaceReport();
  // Writing
  const bool error = !warning;
  const bool testMode = Opt.ERROUT_TEST == 1;
  if (code[0] == 'E') {
    for (std::size_t k = 0; k < m.lines.size() && k < 3; ++k) printS_MSG(m.lines[k]);
  }
  if (error && !testMode) printS_MSG(k866(" При выполнении расчета возникла ошибка: ") + code);
  if (testMode) m.lines[0] = pad("W" + m.lines[0].substr(0, 4), kMessageLineWidth);
  if (m.lines[0][0] == 'w') {
    for (std::size_t p = 0; p + 4 <= st.onceList.size(); p += 4)
      if (st.onceList.compare(p, 4, code) == 0) return;
    st.onceList = trimmed(st.onceList) + code;
    if (st.onceList.size() > 255) st.onceList.resize(255);
    m.lines[0].replace(0, 4, "    ");
  }
  int written = 0;
  for (std::size_t k = 0; k < m.lines.size(); ++k) {
    if (static_cast<int>(k) == m.addListLine) {
      for (int a = 0; a < kAddListShown; ++a) {
        const std::string& add = AddListForERROUT[a];
        if (add.compare(0, 3, "@@@") == 0) break;
        emitMessageLine(add, written);
      }
      continue;
    }
    emitMessageLine(m.lines[k], written);
  }
  writeLogLine("~");
  if (!error) {
    st.errorFilePosition += written + 1;
    st.errFile.flush();
    st.nvxFile.flush();
    return;
  }
  st.errorFilePosition = std::clamp(st.errorFilePosition + written - 3, 1, 75);
  st.errFile.writeLine(std::string(1, '\x1A'));
  st.errFile.writeLine(testMode ? "W" + code : code);
  st.errFile.writeLine(fit3(col));
  st.errFile.writeLine(fit3(row));
  st.errFile.writeLine("  0");
  st.errFile.close();
  if (Opt.NOVARILMODE == 1 && st.nvxFile.isOpen()) {
    writeCadBlock(testMode ? 'W' : code[0], row, col);
    st.nvxFile.close();
  }
  // stop policy
  const bool errorOff = Opt.ERROROFF == 1;
  if (!testMode && !errorOff) HALT(kStopStatus);
  if (testMode)
    writeLogLine(
        FreeLine().text(k866("В режиме \"Этапы обработки\" останов по ошибке связанности контура подавляется")).line());
  if (errorOff) {
    if (code[0] == 'E') HALT(kStopStatus);
    if (st.noticePending) {
      st.noticePending = false;
      writeLogLine(FreeLine().text(k866("Включен режим подавления останова при возникновении ошибки")).line());
    }
  }
}

}  // namespace vz::kernel::frame

namespace vz::kernel::frame {

std::vector<ErrParam> internalErrorParams(std::string_view whatUtf8, std::int32_t check, std::string_view tail866) {
  return {ErrC(1, utf8To866(whatUtf8) + std::string(tail866)), ErrI(2, check), ErrC(3, __DATE__)};
}

}  // namespace vz::kernel::frame

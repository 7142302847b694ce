// The engine of the record formats: walks a parsed item tree to write values
// into lines or to read fixed-width fields back into targets.
#include "kernel/frame/edit_format.h"

#include "kernel/frame/edit_format_items.h"
#include "kernel/frame/int_indexed.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace vz::kernel::frame {

using detail::editEngineering;
using detail::editExponentScaled;
using detail::editGeneral;
using detail::editIntegerBase;
using detail::editScientific;
using detail::k866;
using detail::rightAlign;

namespace {

// Returns the name in the encoding of the source; failKind converts it with k866 before it goes
// into a message.
const char* kindName(FmtValue::Kind k) {
  switch (k) {
    case FmtValue::Kind::Int:
      return "целое";
    case FmtValue::Kind::Real:
    case FmtValue::Kind::Double:
      return "вещественное";
    case FmtValue::Kind::Text:
      return "текст";
    case FmtValue::Kind::Logical:
      return "логическое";
  }
  return "?";
}

}  // namespace

// Walks the item tree for writing or reading. Writing keeps a line buffer and
// a position; blanks from X and T moves appear only when something follows.
struct EditEngine {
  // common
  const FmtValues* values = nullptr;                 // writing
  // One call sets either values or targets, and a null values pointer is what marks reading
  // throughout the engine. Both pointers refer to the caller's containers, which must outlive the
  // run.
  const std::vector<ReadTarget>* targets = nullptr;  // reading
  const std::vector<std::string>* records = nullptr;
  // Runs on across reversion, so a repeated pass over the format takes up the next value and does
  // not start over.
  std::size_t next = 0;  // next value / target
  std::size_t itemCount() const { return values ? values->size() : targets->size(); }
  bool plus = false;
  bool blankZero = false;
  int scale = 0;
  std::string error;
  int status = kReadOk;
  // Also set at a normal end, when a data item or a colon finds no value left. Only error and
  // status tell a failure from that.
  bool stop = false;
  // Lets run notice a pass that used up no value, which would otherwise repeat without end.
  int dataSinceRevert = 0;

  // writing
  std::vector<std::string> lines;
  std::string line;
  std::size_t pos = 0;
  std::size_t leftTab = 0;  // position the last T/TL moved from (Fortran's left tab limit is the record start)

  // reading
  std::size_t record = 0;

  // Bounds of one call: nested repeat counts of items that take no value
  // ("99999(99999X)") must end with an error, not run for hours.
  static constexpr long kMaxSteps = 2000000;
  static constexpr std::size_t kMaxLine = 1000000;
  // Counts group rounds as well as items, so that a large repeat count on an empty group is
  // bounded too.
  long steps = 0;

  void tooLong() {
    error = k866("Формат выводит слишком много: вывод прерван");
    status = kReadBadFormat;
    stop = true;
  }

  // Fills the gap up to pos with blanks, then overwrites from there. After a move to the left the
  // new text replaces what stood in the line, and the part behind it stays.
  void put(const std::string& s) {
    if (pos + s.size() > kMaxLine) return tooLong();
    if (line.size() < pos) line.resize(pos, ' ');
    if (line.size() < pos + s.size()) line.resize(pos + s.size(), ' ');
    line.replace(pos, s.size(), s);
    pos += s.size();
  }
  void newLine() {
    if (values) {
      lines.push_back(line);
      line.clear();
    } else {
      // May step past the last record; readData reports that when the next data item asks for a
      // field.
      ++record;
    }
    pos = 0;
  }

  // Only the top level is entered with from other than 0, when run reverts to a group. Nested
  // groups start at their first item.
  bool runList(const std::vector<Node>& items, std::size_t from) {
    for (std::size_t i = from; i < items.size() && !stop; ++i) {
      const Node& it = items[i];
      if (it.type == NType::Group) {
        for (int r = 0; r < it.repeat && !stop; ++r) {
          if (++steps > kMaxSteps) tooLong();
          else runList(it.children, 0);
        }
      } else {
        // The repeat count is applied to these types alone; literals and the sign, blank and scale
        // settings run once.
        const int reps = (it.type == NType::Data || it.type == NType::Slash || it.type == NType::Skip ||
                          it.type == NType::TabLeft || it.type == NType::TabTo)
                             ? it.repeat
                             : 1;
        for (int r = 0; r < reps && !stop; ++r) item(it);
      }
    }
    return !stop;
  }

  void item(const Node& it) {
    if (++steps > kMaxSteps) return tooLong();
    switch (it.type) {
      case NType::Group:
        break;
      case NType::Literal:
        // In reading, a literal only skips its own length; the bytes of the record are not
        // compared with it.
        if (values) put(it.text);
        else pos += it.text.size();
        break;
      case NType::Skip:
        pos += toSize(it.n);
        break;
      case NType::TabTo:
        // Columns count from 1 and pos from 0, so T10 moves to position 9.
        pos = toSize(it.n - 1);
        break;
      case NType::TabLeft:
        // Stops at the start of the record, since the unsigned difference would wrap: TL5 at
        // position 3 gives 0.
        pos = pos > toSize(it.n) ? pos - toSize(it.n) : 0;
        break;
      case NType::Slash:
        newLine();
        break;
      case NType::Colon:
        // Ends the output before the text that follows when no value is left, so a separator
        // behind the colon is not written after the last value.
        if (next >= itemCount()) stop = true;
        break;
      case NType::Sign:
        // Sign, blank and scale settings stay in force until another item changes them, also over
        // new lines and reversion.
        plus = it.n == 1;
        break;
      case NType::Blank:
        blankZero = it.n == 1;
        break;
      case NType::Scale:
        scale = it.n;
        break;
      case NType::Data:
        // Literals in front of this item are already in the line: (I2,' x ',I2) with one value
        // still writes the " x ".
        if (next >= itemCount()) {
          stop = true;
          return;
        }
        ++dataSinceRevert;
        if (values) writeData(it, (*values)[next++]);
        else readData(it, (*targets)[next++]);
        break;
    }
  }

  void failKind(const Node& it, const FmtValue& v) {
    error = k866("Элемент формата ") + std::string(1, it.code == 'S' ? 'E' : it.code) +
            k866(" не может вывести значение ") + std::to_string(next) + " (" + k866(kindName(v.kind)) + ")";
    stop = true;
  }

  void writeData(const Node& it, const FmtValue& v) {
    using K = FmtValue::Kind;
    const bool isReal = v.kind == K::Real || v.kind == K::Double;
    switch (it.code) {
      case 'I':
      case 'B':
      case 'O':
      case 'Z': {
        if (v.kind != K::Int) return failKind(it, v);
        const int base = it.code == 'I' ? 10 : it.code == 'B' ? 2 : it.code == 'O' ? 8 : 16;
        put(editIntegerBase(v.i, it.w, it.d, plus, base));
        return;
      }
      case 'F':
        if (!isReal) return failKind(it, v);
        // With scale 2 the value 0.125 is printed as 12.5. E and D pass the scale to their own
        // editor; S, N and G do not use it.
        put(editFixed(scale == 0 ? v.r : v.r * std::pow(10.0, scale), it.w, it.d, plus));
        return;
      case 'E':
      case 'D':
        if (!isReal) return failKind(it, v);
        put(editExponentScaled(v.r, it.w, it.d, it.e, it.code, plus, scale));
        return;
      case 'S':
        if (!isReal) return failKind(it, v);
        put(editScientific(v.r, it.w, it.d, it.e, plus));
        return;
      case 'N':
        if (!isReal) return failKind(it, v);
        put(editEngineering(v.r, it.w, it.d, it.e, plus));
        return;
      case 'G':
        // G accepts each kind of value and picks the editor by it, so it has no failKind branch.
        if (isReal) put(editGeneral(v.r, v.kind == K::Real, it.w, it.d, it.e, plus));
        else if (v.kind == K::Int) put(editIntegerBase(v.i, it.w, -1, plus, 10));
        else if (v.kind == K::Logical) put(rightAlign(v.b ? "T" : "F", it.w));
        else put(editText(v.s, it.w));
        return;
      case 'L':
        if (v.kind != K::Logical) return failKind(it, v);
        // The test for a positive width keeps toSize(w) - 1 from wrapping. L3 writes two blanks
        // and the letter.
        put(it.w > 0 ? std::string(toSize(it.w) - 1, ' ') + (v.b ? "T" : "F") : std::string());
        return;
      case 'A':
        if (v.kind != K::Text) return failKind(it, v);
        put(editText(v.s, it.w));
        return;
    }
  }

  // --- reading ---
  std::string field(std::size_t w) {
    std::string f;
    if (record < records->size()) {
      const std::string& rec = (*records)[record];
      // A field that reaches past the end of the record is filled up with blanks, and pos still
      // moves by the full width, so later fields keep their columns.
      if (pos < rec.size()) f = rec.substr(pos, w);
    }
    f.resize(w, ' ');
    pos += w;
    return f;
  }

  // Targets filled before the failure keep their new values.
  void readFail(int code, const std::string& what) {
    status = code;
    error = what;
    stop = true;
  }

  void readData(const Node& it, const ReadTarget& target) {
    if (record >= records->size()) return readFail(kReadEnd, k866("Конец данных при чтении по формату"));
    std::size_t w = it.w > 0 ? toSize(it.w) : 0;
    // Without a width, A takes the present length of the target text, so a caller can preset the
    // width by sizing the string. An empty target gets the rest of the record.
    if (it.code == 'A' && it.w < 0) {
      if (auto* s = std::get_if<std::string*>(&target); s && *s && !(*s)->empty()) w = (*s)->size();
      else {
        const std::string& rec = (*records)[record];
        w = pos < rec.size() ? rec.size() - pos : 0;
      }
    }
    const std::string f = field(w);
    if (it.code == 'A') {
      if (auto* s = std::get_if<std::string*>(&target); s && *s) {
        **s = f;
        return;
      }
      return readFail(kReadBadValue, k866("Поле A читается только в текст"));
    }
    if (it.code == 'L') {
      // Accepts forms such as "T", ".true." and "f": blanks and one point are skipped and the
      // letter is made upper case. A blank field is an error here, whereas a blank numeric field
      // reads as 0.
      std::size_t i = f.find_first_not_of(' ');
      if (i != std::string::npos && f[i] == '.') ++i;
      const char c = i < f.size() ? static_cast<char>(f[i] & ~0x20) : ' ';
      if (c != 'T' && c != 'F') return readFail(kReadBadValue, k866("Поле \"") + f + k866("\" не логическое значение"));
      if (auto* b = std::get_if<bool*>(&target); b && *b) {
        **b = c == 'T';
        return;
      }
      return readFail(kReadBadValue, k866("Поле L читается только в логическое значение"));
    }
    // Numeric field: blanks are dropped (BN) or are zeros (BZ).
    std::string t;
    // Leading blanks are dropped in both modes. The field "1 2 " gives "12" under BN and "1020"
    // under BZ; the blanks that field adds to a short record count in the same way.
    const std::size_t first = f.find_first_not_of(' ');
    for (std::size_t i = 0; i < f.size(); ++i) {
      if (f[i] == ' ') {
        if (blankZero && first != std::string::npos && i > first) t += '0';
      } else {
        t += f[i];
      }
    }
    if (it.code == 'I' || it.code == 'B' || it.code == 'O' || it.code == 'Z') {
      const int base = it.code == 'I' ? 10 : it.code == 'B' ? 2 : it.code == 'O' ? 8 : 16;
      long long v = 0;
      if (!t.empty()) {
        std::size_t s = 0;
        bool neg = false;
        // The sign is taken off here because std::from_chars does not accept a leading plus.
        if (t[0] == '+' || t[0] == '-') {
          neg = t[0] == '-';
          s = 1;
        }
        if (s >= t.size()) return readFail(kReadBadValue, k866("Поле \"") + f + k866("\" не целое число"));
        auto [p, ec] = std::from_chars(t.data() + s, t.data() + t.size(), v, base);
        // The whole text must be used up, so a digit outside the base, such as 8 in an octal
        // field, fails.
        if (ec != std::errc() || p != t.data() + t.size())
          return readFail(kReadBadValue, k866("Поле \"") + f + k866("\" не целое число"));
        if (neg) v = -v;
      }
      return storeInt(target, v, f);
    }
    double v = 0.0;
    if (!t.empty() && !parseRealField(t, it.d < 0 ? 0 : it.d, v))
      return readFail(kReadBadValue, k866("Поле \"") + f + k866("\" не число"));
    storeReal(target, v, f);
  }

  // Collects the digits without the point and moves the point into the exponent. With d = 2,
  // "1234" becomes 1234e-2, that is 12.34; a written point overrides d, so "1.5E3" becomes 15e2.
  static bool parseRealField(const std::string& t, int d, double& out) {
    std::size_t i = 0;
    bool neg = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) neg = t[i++] == '-';
    std::string mant;
    bool point = false;
    int fracDigits = 0;
    bool any = false;
    for (; i < t.size(); ++i) {
      const char c = t[i];
      if (c >= '0' && c <= '9') {
        mant += c;
        any = true;
        if (point) ++fracDigits;
      } else if (c == '.' && !point) {
        point = true;
      } else {
        break;
      }
    }
    if (!any) return false;
    long exp = 0;
    if (i < t.size()) {
      // The exponent letter may be left out if a sign stands in its place: "1.5+3" reads as 1500.
      char c = static_cast<char>(t[i] & ~0x20);
      if (c == 'E' || c == 'D' || c == 'Q') ++i;
      else if (t[i] != '+' && t[i] != '-') return false;
      if (i >= t.size()) return false;
      auto [p, ec] = std::from_chars(t.data() + i + (t[i] == '+' ? 1 : 0), t.data() + t.size(), exp);
      if (ec != std::errc() || p != t.data() + t.size()) return false;
    }
    const long scale = exp - (point ? fracDigits : d);
    const std::string txt = mant + "e" + std::to_string(scale);
    double v = 0.0;
    auto [p, ec] = std::from_chars(txt.data(), txt.data() + txt.size(), v);
    if (ec != std::errc() && ec != std::errc::result_out_of_range) return false;
    (void)p;
    out = neg ? -v : v;
    return true;
  }

  // An integer field may go into a real target, but not into text or a logical. A null pointer
  // uses up the field and stores nothing.
  void storeInt(const ReadTarget& target, long long v, const std::string& f) {
    auto range = [&](long long lo, long long hi) {
      if (v < lo || v > hi) {
        readFail(kReadBadValue, k866("Число \"") + f + k866("\" вне допустимого диапазона"));
        return false;
      }
      return true;
    };
    if (auto* p = std::get_if<std::int16_t*>(&target)) {
      if (range(-32768, 32767) && *p) **p = static_cast<std::int16_t>(v);
    } else if (auto* p = std::get_if<std::int32_t*>(&target)) {
      if (range(std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()) && *p)
        **p = static_cast<std::int32_t>(v);
    } else if (auto* p = std::get_if<std::int64_t*>(&target)) {
      if (*p) **p = v;
    } else if (auto* p = std::get_if<float*>(&target)) {
      if (*p) **p = static_cast<float>(v);
    } else if (auto* p = std::get_if<double*>(&target)) {
      if (*p) **p = static_cast<double>(v);
    } else {
      readFail(kReadBadValue, k866("Целое поле читается только в число"));
    }
  }

  // Integer targets are refused, so a fraction is not cut off silently.
  void storeReal(const ReadTarget& target, double v, const std::string& f) {
    if (auto* p = std::get_if<float*>(&target)) {
      if (*p) **p = static_cast<float>(v);
    } else if (auto* p = std::get_if<double*>(&target)) {
      if (*p) **p = v;
    } else {
      readFail(kReadBadValue, k866("Вещественное поле \"") + f + k866("\" читается только в вещественное число"));
    }
  }

  // Runs the whole format with reversion.
  void run(const Node& root) {
    // Reversion goes back to the last top-level group, with its repeat count, or to the start if
    // there is none. (A,2(I3)) with a text and five integers writes the text and two integers,
    // then two, then one.
    std::size_t revert = 0;
    for (std::size_t i = 0; i < root.children.size(); ++i)
      if (root.children[i].type == NType::Group) revert = i;
    dataSinceRevert = 0;
    runList(root.children, 0);
    while (!stop && next < itemCount()) {
      // (I3,(' x')) with two values ends here: the group it reverts to takes no value, so the
      // second could never be written.
      if (dataSinceRevert == 0) {
        error = k866("В формате нет элементов для оставшихся значений");
        status = kReadBadFormat;
        break;
      }
      dataSinceRevert = 0;
      newLine();
      runList(root.children, revert);
    }
    // The open line is added even when empty or after a failure, so a write yields at least one
    // line, and a slash at the end of the format yields an empty last line.
    if (values) lines.push_back(line);
  }
};

WriteResult writeFormatted(const EditFormat& format, const FmtValues& values) {
  WriteResult r;
  if (!format.ok()) {
    // Even a bad format returns one line, which keeps lines.front() valid.
    r.lines.emplace_back();
    r.error = format.error();
    return r;
  }
  EditEngine e;
  e.values = &values;
  e.run(*format.root());
  r.lines = std::move(e.lines);
  r.error = std::move(e.error);
  if (r.lines.empty()) r.lines.emplace_back();
  return r;
}

WriteResult writeFormatted(std::string_view format, const FmtValues& values) {
  return writeFormatted(EditFormat::parse(format), values);
}

std::string formatLine(std::string_view format, const FmtValues& values) {
  WriteResult r = writeFormatted(format, values);
  // The error text takes the place of the line, so a caller that must tell them apart needs
  // writeFormatted. Lines after the first are dropped.
  if (!r.ok()) return r.error;
  return r.lines.front();
}

bool editValue(std::string_view descriptor, const FmtValue& value, std::string& out) {
  std::string f = "(";
  f += descriptor;
  f += ")";
  const EditFormat fmt = EditFormat::parse(f);
  // On failure out keeps its old value.
  if (!fmt.ok()) return false;
  WriteResult r = writeFormatted(fmt, {value});
  if (!r.ok()) return false;
  out = r.lines.front();
  return true;
}

int readFormatted(const EditFormat& format, const std::vector<std::string>& records,
                  const std::vector<ReadTarget>& targets, std::string* error) {
  if (!format.ok()) {
    if (error) *error = format.error();
    return kReadBadFormat;
  }
  EditEngine e;
  e.targets = &targets;
  e.records = &records;
  e.run(*format.root());
  // A successful read clears the caller's error text, since the engine's own is then empty.
  if (error) *error = e.error;
  return e.status;
}

int readFormatted(std::string_view format, std::string_view record, const std::vector<ReadTarget>& targets,
                  std::string* error) {
  // There is one record only, so a data item reached after a slash or by reversion returns
  // kReadEnd.
  return readFormatted(EditFormat::parse(format), std::vector<std::string>{std::string(record)}, targets, error);
}

}  // namespace vz::kernel::frame

#include "workbench/model/text_code_page.h"

#include "workbench/model/model_state.h"
#include "workbench/model/number_text.h"
#include "workbench/model/options_table.h"
#include "workbench/model/project_tables.h"
#include "workbench/os/utf8_check.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace vz::model {

namespace {

bool inRange(unsigned char c, unsigned char lo, unsigned char hi) { return c >= lo && c <= hi; }

/// Letters that only code page 866 has among its bytes (А-Я, а-п), and
/// those that only 1251 has (А-Я, т-я, ё).
bool only866Letter(unsigned char c) { return inRange(c, 0x80, 0xAF) && c != 0xA8; }
bool only1251Letter(unsigned char c) { return inRange(c, 0xC0, 0xDF) || inRange(c, 0xF2, 0xFF) || c == 0xB8; }

bool beyondAscii(char c) { return static_cast<unsigned char>(c) >= 0x80; }

/// The first byte of a Cyrillic letter of UTF-8 (U+0400 to U+04FF).
bool cyrillicUtf8Lead(char c) { return inRange(static_cast<unsigned char>(c), 0xD0, 0xD3); }

/// Whether a section head names one of the sections an old project's conversion carries.
bool carriedSection(std::string_view head) {
  static constexpr std::string_view kCarried[] = {SURFS_Section,       DIMS_Section,        DIMS_T_Section,
                                                  OPT_SECTION_OPTIONS, OPT_SECTION_NOVARIL, "SURFS"};
  const std::string name = upperLatin(trimBlanks(head));
  return std::any_of(std::begin(kCarried), std::end(kCarried),
                     [&](std::string_view s) { return upperLatin(s) == name; });
}

}  // namespace

std::optional<TProjectCodePage> Plain_Text_CodePage(std::string_view text) {
  if (!vz::os::firstInvalidUtf8(text)) return TProjectCodePage::UTF8_;
  std::size_t in866 = 0, in1251 = 0;
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    in866 += only866Letter(c);
    in1251 += only1251Letter(c);
  }
  if (in866 > in1251) return TProjectCodePage::_866_;
  if (in1251 > in866) return TProjectCodePage::_1251_;
  return std::nullopt;
}

std::vector<TNumberedLine> Old_Project_Letter_Lines(std::string_view bytes) {
  const std::size_t cut = Cut_UTF8_Tail(bytes);
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  std::vector<TNumberedLine> out;
  bool carried = false;
  int number = 0;
  for (std::size_t pos = 0; pos < bytes.size();) {
    std::size_t nl = bytes.find('\n', pos);
    const bool last = nl == std::string_view::npos;
    if (last) nl = bytes.size();
    std::string_view line = bytes.substr(pos, nl - pos);
    pos = nl + 1;
    ++number;
    if (line.ends_with('\r')) line.remove_suffix(1);
    const std::string t = trimBlanks(line);
    if (t.empty() || t.front() == ';') continue;
    if (t.front() == '[' && t.back() == ']') {
      carried = carriedSection(std::string_view(t).substr(1, t.size() - 2));
      continue;
    }
    if (!carried || t.find('=') == std::string::npos || std::none_of(line.begin(), line.end(), beyondAscii)) continue;
    TNumberedLine l{number, std::string(line)};
    if (last && cut > 0 && cut <= l.text.size()) l.text.resize(l.text.size() - cut);
    out.push_back(std::move(l));
  }
  return out;
}

std::optional<std::pair<std::size_t, std::size_t>> Mixed_CodePage_Lines(const std::vector<TNumberedLine>& lines) {
  std::optional<std::size_t> utf8, other;
  for (std::size_t i = 0; i < lines.size() && !(utf8 && other); ++i) {
    const std::string& text = lines[i].text;
    if (vz::os::firstInvalidUtf8(text)) {
      if (!other) other = i;
    } else if (!utf8 && std::any_of(text.begin(), text.end(), cyrillicUtf8Lead)) {
      // A line of 1251 is seldom UTF-8 by chance, and then rarely of its
      // Cyrillic: each letter would have to stand before a sign.
      utf8 = i;
    }
  }
  if (utf8 && other) return std::make_pair(*utf8, *other);
  return std::nullopt;
}

std::size_t Cut_UTF8_Tail(std::string_view text) {
  for (std::size_t k = 1; k <= 3 && k <= text.size(); ++k) {
    const auto c = static_cast<unsigned char>(text[text.size() - k]);
    if ((c & 0xC0) == 0x80) continue;  // a continuation byte: its lead lies further back
    const std::size_t length = inRange(c, 0xC2, 0xDF) ? 2 : inRange(c, 0xE0, 0xEF) ? 3 : inRange(c, 0xF0, 0xF4) ? 4 : 0;
    if (length <= k) return 0;
    // A lead alone may begin any character of its length; with the byte
    // after it, the bytes missing completed must make a character.
    if (k == 1) return 1;
    std::string whole(text.substr(text.size() - k));
    whole.append(length - k, '\x80');
    return vz::os::firstInvalidUtf8(whole) ? 0 : k;
  }
  return 0;
}

TProjectCodePage Unnamed_Old_Project_CodePage(std::string_view bytes, TProjectCodePage current) {
  const std::vector<TNumberedLine> lines = Old_Project_Letter_Lines(bytes);
  if (lines.empty()) return TProjectCodePage::_1251_;
  std::string text;
  for (const TNumberedLine& l : lines) text += l.text + '\n';
  const std::optional<TProjectCodePage> plain = Plain_Text_CodePage(text);
  if (plain == TProjectCodePage::UTF8_ || plain == TProjectCodePage::_1251_) return *plain;
  return current;
}

std::unique_ptr<TVORz_IniFile> Open_VORk_File_For_Read(const std::string& FileName) {
  auto ini = TVORz_IniFile::CreateForRead(FileName);
  if (!ini->loadError().empty() || !trimBlanks(ini->readString(COMMONDATA_Section, CODEPAGE_Key, "")).empty())
    return ini;
  std::ifstream in(FileName, std::ios::binary);
  if (!in) return ini;  // no text to judge
  const std::string bytes{std::istreambuf_iterator<char>(in), {}};
  modelState().CURRENT_Project_CodePage = Unnamed_Old_Project_CodePage(bytes, modelState().CURRENT_Project_CodePage);
  return ini;
}

}  // namespace vz::model

#include "workbench/model/text_code_page.h"

#include "workbench/model/model_state.h"
#include "workbench/model/number_text.h"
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
  if (std::none_of(bytes.begin(), bytes.end(), beyondAscii)) return TProjectCodePage::_1251_;
  bytes.remove_suffix(Cut_UTF8_Tail(bytes));
  const std::optional<TProjectCodePage> plain = Plain_Text_CodePage(bytes);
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

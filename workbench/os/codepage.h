#pragma once
// Code-page conversion between the workbench's UTF-8 texts and the code pages
// 866 (the kernel's files) and 1251 (older projects, the CAD error file).
// Conversion happens only at file edges; everything inside is UTF-8.

#include <optional>
#include <string>
#include <string_view>

namespace vz::os {

enum class CodePage { Utf8, Cp866, Cp1251 };

/// Exact conversion. A character with no mapping in the target code page (or a
/// byte sequence invalid in the source) gives std::nullopt and, when `error`
/// is given, a Russian description naming the offending position.
std::optional<std::string> convertCodePage(std::string_view text, CodePage from, CodePage to,
                                           std::string* error = nullptr);

/// Lenient conversion: every unmappable character becomes `replacement`;
/// the rest of the text is kept whole.
std::string convertCodePageOr(std::string_view text, CodePage from, CodePage to, char replacement = '?');

inline std::string utf8ToCp866(std::string_view s) { return convertCodePageOr(s, CodePage::Utf8, CodePage::Cp866); }
inline std::string cp866ToUtf8(std::string_view s) { return convertCodePageOr(s, CodePage::Cp866, CodePage::Utf8); }
inline std::string utf8ToCp1251(std::string_view s) { return convertCodePageOr(s, CodePage::Utf8, CodePage::Cp1251); }
inline std::string cp1251ToUtf8(std::string_view s) { return convertCodePageOr(s, CodePage::Cp1251, CodePage::Utf8); }

/// The iconv name of a code page ("UTF-8", "CP866", "CP1251").
const char* codePageName(CodePage cp);

}  // namespace vz::os

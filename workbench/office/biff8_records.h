#pragma once
// The record level of BIFF8 workbook streams: little-endian fields, records
// of type and length, Unicode strings, the shared-string table split over
// continuation records, and the unit conversions of widths and heights.

#include "workbench/office/biff8_workbook.h"
#include "workbench/office/le_bytes.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vz::office::biff {

/// The longest record body BIFF8 allows.
inline constexpr std::size_t MAX_RECORD_DATA = 8224;

using le::get16;
using le::get32;
using le::put16;
using le::put32;
using le::set16;
using le::set32;

/// One record: type, length, body.
std::string record(std::uint16_t type, std::string_view data);
/// Reads the record at `at` into `out`; false at the end or on a cut record.
bool readRecord(std::string_view stream, std::size_t& at, std::vector<XlsWorkbook::Record>& out);
/// `at` on a sheet's BOF: moves it behind the matching EOF; false when none.
bool sheetSubstreamEnd(std::string_view stream, std::size_t& at);

std::u16string utf8ToUtf16(std::string_view s);
std::string utf16ToUtf8(std::u16string_view s);
/// At most `maxChars` characters of the UTF-8 text.
std::string utf8Prefix(std::string_view s, std::size_t maxChars);
/// A string with an 8-bit length: 8-bit characters when all fit, else UTF-16.
std::string shortUnicodeString(std::string_view utf8);
std::u16string readShortUnicodeString(std::string_view data, std::size_t& at);
/// A string with a 16-bit length (UTF-16), as a number format holds it.
std::string unicodeString(std::string_view utf8);
std::u16string readUnicodeString(std::string_view data, std::size_t& at);

/// Reads the shared strings from the bodies of SST and its continuations.
bool readSst(const std::vector<std::string>& bodies, std::vector<XlsWorkbook::SstString>& out, std::uint32_t& total);
/// SST, continuation and string-index records; `streamPos` is where they start.
std::string sstRecords(const std::vector<XlsWorkbook::SstString>& strings, std::uint32_t total, std::size_t streamPos);

vz::model::TColor rgbToColor(std::string_view data, std::size_t at);
std::string paletteRecord(const std::vector<std::uint32_t>& palette);

/// Column width in 1/256 of the width of a digit of the default font.
std::uint32_t colWidthUnits(double mm);
/// Row height in twentieths of a point.
std::uint32_t rowHeightTwips(double mm);

}  // namespace vz::office::biff

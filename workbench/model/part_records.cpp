/*
 * Converts between the compact values of the part model: surface type codes and literals, surface
 * numbers and their thousands, operation numbers and texts. The type functions share two constant
 * tables, and an older code reaches its current one through the literal both have in common. The
 * record set makes its 1600 records on the first non-const access and until then reads from one
 * shared default record. A negative operation number is written with a trailing K, so parsing and
 * formatting have to agree on that sign.
 */
#include "workbench/model/part_records.h"

#include "workbench/model/int_index.h"
#include "workbench/model/number_text.h"

#include <cstdlib>
#include <limits>
#include <stdexcept>

namespace vz::model {

namespace {

const TDimensionAndBienItemSet& freshDimensionRecord() {
  static const TDimensionAndBienItemSet fresh{};
  return fresh;
}

}  // namespace

// Access through a non-const set makes the full 1600 records even if the caller then just reads. A
// bad index throws before anything is allocated. A reference taken earlier from the const overload
// still points at the shared default record and will not show later writes.
TDimensionAndBienItemSet& Tarr_ALL_DimensionAndBienSet::at(int i) {
  if (!validIndex(i)) throw std::out_of_range("Tarr_ALL_DimensionAndBienSet: index " + std::to_string(i));
  if (items.size() != static_cast<std::size_t>(CAPACITY)) items.resize(CAPACITY);
  return nth(items, i);
}

const TDimensionAndBienItemSet& Tarr_ALL_DimensionAndBienSet::at(int i) const {
  if (!validIndex(i)) throw std::out_of_range("Tarr_ALL_DimensionAndBienSet: index " + std::to_string(i));
  if (items.size() != static_cast<std::size_t>(CAPACITY)) return freshDimensionRecord();
  return nth(items, i);
}

bool Tarr_ALL_DimensionAndBienSet::operator==(const Tarr_ALL_DimensionAndBienSet& other) const {
  // Bounds compared as numbers, as the member-wise comparison did (a NaN
  // bound makes two sets unequal).
  if (!(minX == other.minX && minY == other.minY && maxX == other.maxX && maxY == other.maxY && count == other.count))
    return false;
  if (items.empty() && other.items.empty()) return true;
  // Both sides are const here, so at() picks the reading overload and comparing makes no records;
  // a side without them is compared as 1600 default ones.
  for (int i = 1; i <= CAPACITY; ++i)
    if (!(at(i) == other.at(i))) return false;
  return true;
}

void Init_CTRline(TCTRline& line) {
  // The neighbour fields are left as they stand: the surface editor shows them.
  const auto near1 = line.sNear1, near2 = line.sNear2;
  line = TCTRline{};
  line.sNear1 = near1;
  line.sNear2 = near2;
}

// ROWID and the unused text survive the reset, so a cleared record keeps its row number.
void Init_DimensionAndBienItemSet(TDimensionAndBienItemSet& rec) {
  const auto unused = rec.unusedText;
  const auto rowId = rec.ROWID;
  rec = TDimensionAndBienItemSet{};
  rec.unusedText = unused;
  rec.ROWID = rowId;
}

namespace {
struct SurfLiteral {
  int code;
  std::string_view literal;
};
constexpr SurfLiteral kSurfLiterals[] = {
    {1, "ЛВ"}, {2, "ОТВ"}, {4, "ОСЬ"}, {6, "ПР"}, {7, "ВАЛ"}, {40, "СТЫК"}, {199, "ПОВ"},
};
// Older codes that still name one of the literals.
constexpr SurfLiteral kSurfLiteralAliases[] = {
    {9, "ЛВ"}, {10, "ОТВ"}, {11, "ОСЬ"}, {12, "ПР"}, {13, "ВАЛ"}, {14, "ВАЛ"},
};
}  // namespace

std::string GetSURFliteralType(int iType) {
  for (const auto& s : kSurfLiterals)
    if (s.code == iType) return std::string(s.literal);
  for (const auto& s : kSurfLiteralAliases)
    if (s.code == iType) return std::string(s.literal);
  return "???";
}

// The older codes 9 to 14 are not known here; they have to pass through Surf_Type_Of_Code first.
bool isKnownSurfType(std::int32_t code) {
  for (const auto& s : kSurfLiterals)
    if (s.code == code) return true;
  return false;
}

// Goes by way of the literal: 13 finds "ВАЛ", which the current table gives as 7. A literal in the
// alias table must therefore also stand in kSurfLiterals, or the result would be 0.
std::int32_t Surf_Type_Of_Code(std::int32_t code) {
  for (const auto& s : kSurfLiteralAliases)
    if (s.code == code) return Get_SURF_Type_Via_Literal(s.literal);
  return code;
}

int Get_SURF_Type_Via_Literal(std::string_view text) {
  for (const auto& s : kSurfLiterals)
    if (s.literal == text) return s.code;
  return 0;
}

std::int32_t surfTypeOfCellText(std::string_view trimmedText) {
  if (const auto n = parseInt32(trimmedText)) return *n;
  return Get_SURF_Type_Via_Literal(trimmedText);
}

bool IsSurfID_1000_or_2000(std::int32_t n) {
  auto t = n / 1000;
  return t == 1 || t == 2;
}

bool IsSurfID_3000(std::int32_t n) { return n / 1000 == 3; }

std::int32_t GetSurfID_Thousands(std::int32_t n) {
  auto t = n / 1000;
  return (t >= 1 && t <= 3) ? t * 1000 : 0;
}

// 2345 splits into 2000 and 345, but 4005 into 0 and 5, because GetSurfID_Thousands stops at 3000.
// Numbers below 1000, negatives included, come back unchanged.
std::int32_t GetSurfID_Base(std::int32_t n) { return n >= 1000 ? n % 1000 : n; }

// The whole mask must be set, not just one of its bits; a zero mask is met by any value.
bool IsFlagsSet(std::int64_t value, std::int64_t mask) { return (value & mask) == mask; }

bool IsCommentStr(std::string_view text) { return text.find('*') != std::string_view::npos; }

std::string Get_OPER_only(std::string_view operSubOper) {
  auto p = operSubOper.find('.');
  return std::string(p == std::string_view::npos ? operSubOper : operSubOper.substr(0, p));
}

std::string Get_SEQNO_only(std::string_view operSubOper) {
  auto p = operSubOper.find('.');
  return p == std::string_view::npos ? std::string() : std::string(operSubOper.substr(p + 1));
}

namespace {
constexpr std::string_view kCyrillicK = "К";  // U+041A, the capital only

// The search resumes at the erase position because the following text has moved there. The
// searched text must not be empty: an empty match would keep the loop running forever.
bool removeAll(std::string& s, std::string_view what) {
  bool removed = false;
  for (auto p = s.find(what); p != std::string::npos; p = s.find(what, p)) {
    s.erase(p, what.size());
    removed = true;
  }
  return removed;
}
}  // namespace

// A Latin or Cyrillic K marks a control operation and makes the number negative: "20K" is read as
// 20 and returned as -20.
std::int32_t Get_OPER_NUMBER_From_STR(std::string_view text) {
  std::string s = upperLatin(text);
  bool control = removeAll(s, "K");
  if (!control) control = removeAll(s, kCyrillicK);
  std::int32_t n = GetIntFromStr(s, NOT_SET_INT);
  if (!control) return n;
  // The marker reads as itself; a control operation is never positive.
  if (n == NOT_SET_INT) return n;
  // The smallest 32-bit value has no positive counterpart for std::abs, and it is already
  // negative.
  return n == std::numeric_limits<std::int32_t>::min() ? n : -std::abs(n);
}

std::string Get_STR_OPER_NUMBER(std::int32_t oper) {
  std::string s = std::to_string(std::llabs(static_cast<long long>(oper)));
  if (oper < 0) s += "K";
  return s;
}

std::string Get_OPER_Alias(std::int32_t iOper) {
  if (iOper == DRAWING_OPER) return "Чертеж";
  std::string digits = std::to_string(std::llabs(static_cast<long long>(iOper)));
  if (digits.size() < 4) digits.insert(0, 4 - digits.size(), '0');
  return "Оп. " + digits + (iOper < 0 ? "K" : "");
}

std::string get_Dim_Generic_STR_ID_via_OPER_RAW_and_NR_KR_Surfs(std::int64_t oper, std::int64_t iline, std::int64_t nr,
                                                                std::int64_t kr) {
  const std::int64_t s = oper < 0 ? -1 : 1;
  // Unsigned arithmetic: wraps instead of overflowing on absurd inputs.
  const std::uint64_t a = static_cast<std::uint64_t>(oper < 0 ? -oper : oper);
  const std::int64_t b = iline < -11109 ? 0 : iline;
  std::uint64_t u = a * 1000000000000ull + static_cast<std::uint64_t>(b) * 100000000ull +
                    static_cast<std::uint64_t>(nr) * 10000ull + static_cast<std::uint64_t>(kr);
  const std::int64_t v = s * static_cast<std::int64_t>(u);
  std::string text = std::to_string(v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v));
  if (text.size() < 17) text.insert(0, 17 - text.size(), '0');
  // The sign replaces the first character instead of being added, which keeps the length at 17;
  // for operations below 10000 in size that character is a padding zero.
  if (v < 0) text[0] = '-';
  return text;
}

bool Is_Old_Runout_Kind(std::string_view text) {
  // An empty text would be found at position 0 of the list and count as a kind.
  if (text.empty()) return false;
  return OLD_RUNOUT_KINDS.find(upperLatin(text)) != std::string_view::npos;
}

bool IsRezLine_With_Marked_WarnCode(std::string_view line) {
  for (auto code : MARKED_WARN_CODES)
    if (line.find(code) != std::string_view::npos) return true;
  return false;
}

namespace detail {
std::string GET_VORTENA_NAME_AND_VERSION_FOR_VORTENA_OPT_UTF8() { return std::string(VORTENA_NAME_AND_VERSION); }
std::string GET_1string_VNVX_NAME_MIRSEL_AND_VERSION_UTF8() {
  return std::string(VORTENA_NAME_AND_VERSION) + " " + std::string(MIRSEL_COPYRIGHTS);
}
std::string GET_MIRSEL_COPYRIGHTS_UTF8() { return std::string(MIRSEL_COPYRIGHTS); }
}  // namespace detail

}  // namespace vz::model

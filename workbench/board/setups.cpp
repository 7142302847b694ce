/*
 * Converts one setup between its text forms and its fields. It can be read from a keyed record,
 * where a missing key gives a default, or from an ini line, where the position of a word decides
 * its field. Only the keyed form is written back. Both readers share ParsePerehodRange, whose
 * result IsDimInPerehodRange later tests dimensions against.
 */
#include "workbench/board/setups.h"

#include "workbench/board/record_pairs.h"
#include "workbench/model/dim_records.h"
#include "workbench/model/number_text.h"

#include <memory>
#include <vector>

namespace vz::board {

namespace {

// Changes only the letters a to z and leaves other bytes as they are, so multi-byte text passes
// through unharmed.
std::string upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

std::string twoDecimals(float v) { return model::FloatToStrVOR(v, "0.00"); }

std::int32_t intOr(const std::string& word, std::int32_t def) { return model::parseInt32(word).value_or(def); }

float realOr(const std::string& word, float def) {
  const auto v = model::parseReal(word);
  return v ? static_cast<float>(*v) : def;
}

// Words of a comma list: a run of commas is one separator, each word trimmed.
std::vector<std::string> commaWords(const std::string& text) {
  std::vector<std::string> words;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t comma = text.find(',', start);
    const std::string piece = model::trimBlanks(text.substr(start, comma == std::string::npos ? comma : comma - start));
    // Empty pieces are dropped, so they take up no position: "a,, b," gives just "a" and "b".
    if (!piece.empty()) words.push_back(piece);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return words;
}

}  // namespace

TUstanov::TUstanov(const std::string& id) { SetUstID(id); }

void TUstanov::SetUstID(const std::string& id) {
  UstID = id;
  const std::size_t dot = id.find('.');
  // The split is at the first dot: "10.2" gives "2", "10.2.1" gives "2.1", and an identifier
  // without a dot gives an empty number.
  UstNo = dot == std::string::npos ? std::string() : id.substr(dot + 1);
}

std::unique_ptr<TUstanov> TUstanov::CreateFromRecord(const std::string& line) {
  std::string id = FieldText(line, "NOP");
  const std::string suffix = FieldText(line, "UST_ID");
  if (!suffix.empty()) id += "." + suffix;
  auto u = std::make_unique<TUstanov>(id);
  u->OperNameCode = FieldInt(line, "UST_OPERNAMECOD", static_cast<std::int32_t>(OPER_NAME_CODE_DEFAULT));
  u->PerehodRange = ParsePerehodRange(FieldText(line, "UST_PEREHODS"));
  u->RzRa = FieldText(line, "UST_RZRA");
  u->BaseD = FieldInt(line, "UST_BASED", 0);
  u->BaseDBien = FieldReal(line, "UST_BASEDBIEN", 0.0f);
  u->BaseL = FieldInt(line, "UST_BASEL", 0);
  u->BaseLBien = FieldReal(line, "UST_BASELBIEN", 0.0f);
  u->ZminD = FieldReal(line, "UST_ZMIND", 0.0f);
  u->ZminL = FieldReal(line, "UST_ZMINL", 0.0f);
  u->Mirror = upper(FieldText(line, "UST_MIRROR")) == UST_MIRROR_TEXT;
  u->CADFile = FieldText(line, "UST_CAD_FILE");
  return u;
}

std::unique_ptr<TUstanov> TUstanov::CreateFromIniLine(const std::string& line) {
  const std::size_t eq = line.find('=');
  // Without "=" the identifier becomes UST_ID_NOT_SET and the whole line is read as values.
  auto u = std::make_unique<TUstanov>(eq == std::string::npos ? std::string(UST_ID_NOT_SET) : line.substr(0, eq));
  // What the line does not reach stays zero, empty or off.
  u->OperNameCode = 0;
  u->PerehodRange = {0, 0};
  u->RzRa.clear();
  const std::vector<std::string> w = commaWords(eq == std::string::npos ? line : line.substr(eq + 1));
  for (std::size_t i = 0; i < w.size(); ++i) {
    const std::string& s = w[i];
    // A word with "*" holds its position but leaves the field at its start value. In
    // "10.2=5,*,abc" the 5 is the name code, the range stays 0..0 and "abc" becomes RzRa. A field
    // cannot be skipped by leaving it blank, because commaWords would move the later words
    // forward.
    if (s.find('*') != std::string::npos) continue;
    switch (i) {
      case 0:
        u->OperNameCode = intOr(s, static_cast<std::int32_t>(OPER_NAME_CODE_DEFAULT));
        break;
      case 1:
        u->PerehodRange = ParsePerehodRange(s);
        break;
      case 2:
        u->RzRa = s;
        break;
      case 3:
        u->BaseD = intOr(s, 0);
        break;
      case 4:
        u->BaseDBien = realOr(s, 0.0f);
        break;
      case 5:
        u->BaseL = intOr(s, 0);
        break;
      case 6:
        u->BaseLBien = realOr(s, 0.0f);
        break;
      case 7:
        u->ZminD = static_cast<float>(intOr(s, 0));
        break;
      case 8:
        u->ZminL = static_cast<float>(intOr(s, 0));
        break;
      case 9:
        u->Mirror = upper(s) == UST_MIRROR_TEXT;
        break;
      case 10:
        u->CADFile = s;
        break;
      default:
        break;
    }
  }
  return u;
}

std::string TUstanov::Make_ONE_OperUstanov_Fld_Key_string() const {
  std::string nop = UstID;
  const std::size_t at = nop.find("." + UstNo);
  // Undoes the joining done in CreateFromRecord: "10.2" with number "2" loses ".2" and is written
  // as "10", with "2" going under its own key. The extra 1 in the length covers the dot.
  if (at != std::string::npos) nop.erase(at, UstNo.size() + 1);
  return model::MakeFLDstringLine({
      MakeLoggedFLDS("NOP", nop),
      MakeLoggedFLDS("UST_ID", UstNo),
      MakeLoggedFLDS("UST_OPERNAMECOD", std::to_string(OperNameCode)),
      MakeLoggedFLDS("UST_PEREHODS", _make_perehodRange(PerehodRange.From, PerehodRange.To)),
      MakeLoggedFLDS("UST_RZRA", RzRa),
      MakeLoggedFLDS("UST_BASED", BaseD),
      MakeLoggedFLDS("UST_BASEDBIEN", twoDecimals(BaseDBien)),
      MakeLoggedFLDS("UST_BASEL", BaseL),
      MakeLoggedFLDS("UST_BASELBIEN", twoDecimals(BaseLBien)),
      MakeLoggedFLDS("UST_ZMIND", twoDecimals(ZminD)),
      MakeLoggedFLDS("UST_ZMINL", twoDecimals(ZminL)),
      MakeLoggedFLDS("UST_MIRROR", Mirror ? UST_MIRROR_TEXT : UST_NORMAL_TEXT),
      MakeLoggedFLDS("UST_CAD_FILE", CADFile),
  });
}

bool TUstanov::IsDimInPerehodRange(const model::TDimensionAndBienItemSet& r) const {
  const auto in = [this](std::int32_t n) { return PerehodRange.From <= n && n <= PerehodRange.To; };
  // Either number is enough, and both ends of the range count: with 5..10, a SEQNO of 12 and a
  // TMAR of 7 match. A range whose start is above its end matches nothing.
  return in(r.SEQNO) || in(r.TMAR);
}

TPerehodRange ParsePerehodRange(const std::string& text) {
  std::string t = text;
  if (const std::size_t a = t.find('['); a != std::string::npos) t.erase(a, 1);
  if (const std::size_t b = t.find(']'); b != std::string::npos) t.erase(b, 1);
  const std::size_t dots = t.find("..");
  if (dots == std::string::npos) return {PEREHOD_FROM_DEFAULT, PEREHOD_TO_DEFAULT};
  // Each side falls back on its own: "[5..10]" gives 5 and 10, while "[5..]" gives 5 and
  // PEREHOD_TO_OPEN. Text without ".." does not get this far and takes both defaults, even if it
  // is a single number.
  return {intOr(t.substr(0, dots), PEREHOD_FROM_OPEN), intOr(t.substr(dots + 2), PEREHOD_TO_OPEN)};
}

#pragma GCC diagnostic push
// GCC 12 warns falsely of overlapping copies in std::string insert and replace once they are inlined.
#pragma GCC diagnostic ignored "-Wrestrict"
std::string _make_perehodRange(std::int32_t from, std::int32_t to) {
  // This is the form ParsePerehodRange reads, so 5 and 10 become "[5..10]" and come back
  // unchanged.
  return "[" + std::to_string(from) + ".." + std::to_string(to) + "]";
}
#pragma GCC diagnostic pop

}  // namespace vz::board

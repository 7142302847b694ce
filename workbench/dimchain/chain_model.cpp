/*
 * Fills the program's one dimension-chain model from a project copy or from a pair of sketch
 * files, and with the two Load_ functions goes on to the minimal path search. Surfaces come first,
 * because each dimension is checked against the surface numbers already stored. A row marked "@"
 * becomes the closing link and leaves the dimension list, while a row marked "#" stays in it as
 * the compensating link. Every reader works on the shared model in dimchainState() and replaces it
 * before reading, so a failed load leaves a partly filled model behind its error code.
 */
#include "workbench/dimchain/chain_model.h"

#include "workbench/dimchain/chain_errors.h"
#include "workbench/dimchain/chain_search.h"
#include "workbench/dimchain/chain_sketch.h"
#include "workbench/dimchain/dimchain_state.h"
#include "workbench/dimchain/int_index.h"
#include "workbench/model/cell_checks_nominal.h"
#include "workbench/model/cell_texts.h"
#include "workbench/model/dim_names.h"
#include "workbench/model/kernel_fields.h"
#include "workbench/model/markers.h"
#include "workbench/model/model_state.h"
#include "workbench/model/options_table.h"
#include "workbench/model/quoted_text.h"
#include "workbench/model/service_files.h"
#include "workbench/model/vorz_ini_file.h"
#include "workbench/os/codepage.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <fstream>

namespace vz::dimchain {

namespace {

constexpr std::string_view kSurfsSection = "[surfsPARAM]";
constexpr std::string_view kDimsSection = "[dimsPARAM]";
constexpr std::int32_t kDrawingTable = 1;
// Columns in message addresses count from 1, so the nominal, word 2 of a row counted from 0, is
// column 3; the two deviations take columns 4 and 5.
constexpr std::int32_t kNominalColumn = 3;
constexpr std::size_t kTagChars = 50;

bool contains(std::string_view s, char c) { return s.find(c) != std::string_view::npos; }

// Comma-separated words; a run of separators counts as one, so an empty
// field must hold at least a blank.
std::vector<std::string> words(std::string_view s, std::string_view separators = ",") {
  std::vector<std::string> out;
  std::size_t start = 0;
  // Runs one step past the last character so that a final word without a separator after it is
  // still stored; the size test comes first and keeps s[i] from being read there.
  for (std::size_t i = 0; i <= s.size(); ++i)
    if (i == s.size() || separators.find(s[i]) != std::string_view::npos) {
      if (i > start) out.emplace_back(s.substr(start, i - start));
      start = i + 1;
    }
  return out;
}

// A row shorter than expected gives empty cells instead of an out-of-range access, so "1,2" reads
// as a dimension with an empty nominal and empty deviations.
std::string word(const std::vector<std::string>& w, std::size_t i) {
  return i < w.size() ? model::trimBlanks(w[i]) : std::string();
}

// The whole trimmed text must be one integer: "+12" gives 12, while "12x", "+" and a number too
// large for 32 bits fail. After a failure value may already hold the leading digits (12 for
// "12x"), so the caller must not use it.
bool parseInt(std::string_view text, std::int32_t& value) {
  const std::string t = model::trimBlanks(text);
  if (t.empty()) return false;
  const char* b = t.data() + (t[0] == '+' ? 1 : 0);
  const auto r = std::from_chars(b, t.data() + t.size(), value);
  return r.ec == std::errc() && r.ptr == t.data() + t.size();
}

// An empty cell reads as 0, anything else must be an integer.
bool parseIntOrEmpty(std::string_view text, std::int32_t& value) {
  value = 0;
  return model::trimBlanks(text).empty() || parseInt(text, value);
}

// The tag as a workbench text: the project copy keeps its texts in the project's code page.
class TagReader {
 public:
  void setCodePage(std::string_view value) {
    // Once a CODEPAGE line has been seen, it takes precedence over the code page of the currently
    // open project for the tags read after it.
    m_known = true;
    m_utf8 = model::Get_Project_CodePage_From_Text(value) == model::TProjectCodePage::UTF8_;
  }
  std::string read(std::string_view raw) const {
    const bool utf8 = m_known ? m_utf8 : model::modelState().CURRENT_Project_CodePage == model::TProjectCodePage::UTF8_;
    std::string text = utf8 ? std::string(raw) : os::cp1251ToUtf8(raw);
    return model::cutToChars(text, kTagChars);
  }

 private:
  bool m_known = false, m_utf8 = true;
};

// A nominal written with a decimal comma, by the numbers' one rule
// («1,2,3» holds none); the project writer separates the cells by ", ".
bool hasDecimalComma(std::string_view afterKey) {
  // Splits at comma plus blank, not at the bare comma as words() does, so a comma inside a cell
  // survives. "1, 2, 40,5, 0.1" gives "40,5" as its third cell, which is then tested for a decimal
  // comma.
  std::vector<std::string> cells;
  std::size_t start = 0;
  for (std::size_t p = afterKey.find(", ");; p = afterKey.find(", ", start)) {
    cells.emplace_back(afterKey.substr(start, p == std::string_view::npos ? std::string_view::npos : p - start));
    if (p == std::string_view::npos) break;
    start = p + 2;
  }
  if (cells.size() < 3) return false;
  return !model::decimalCommaPositions(cells[2]).empty();
}

bool isXtoCoatSurface(std::int32_t s) { return model::Get_XTO_COAT_BaseDimType(s) != 0; }

// Only meaningful once the surfaces are loaded: against an empty list every number is unknown.
bool knownSurface(std::int32_t s) {
  const auto& ids = dimchainState().DimsChain_Model.surfIDs;
  return std::find(ids.begin(), ids.end(), s) != ids.end();
}

// Reads one project copy in two passes over the same stream. An object serves a single run, since
// the row counter and the code page noted from the file stay in its members.
class ProjectCopyReader {
 public:
  explicit ProjectCopyReader(const std::string& fileName) : m_file(fileName) {}

  std::int32_t run() {
    std::ifstream in;
    if (!model::Reset_ServiceFile(in, m_file))
      return dimchainState().DimsChain_Err.SetLastError(errReadVORzfile, {m_file});
    std::int32_t code = readSurfaces(in);
    if (code == DC_OK) {
      // The first pass may have stopped at the end of the file, and seekg does not move a stream
      // whose fail state is set. Going back to the start lets the dimension section stand before
      // the surface section.
      in.clear();
      in.seekg(0);
      code = readDimensions(in);
    }
    return code;
  }

 private:
  static std::string trimmedLine(std::ifstream& in, bool& ok) {
    std::string line;
    // A last line without a line end still counts as read; ok turns false only on the attempt
    // after it.
    ok = static_cast<bool>(std::getline(in, line));
    return model::trimBlanks(line);
  }

  // Skips to the section header; false at the end of the file. Notes the code page on the way.
  bool seekSection(std::ifstream& in, std::string_view header) {
    bool ok = true;
    for (std::string line = trimmedLine(in, ok); ok; line = trimmedLine(in, ok)) {
      if (line == header) return true;
      // Nine is the length of "CODEPAGE=", so the rest of the line is the value.
      if (line.rfind("CODEPAGE=", 0) == 0) m_tags.setCodePage(line.substr(9));
    }
    return false;
  }

  // Stores number, type and direction from rows of the form "12=3,1": surface 12, type 3,
  // direction 1. A file without the section is no error here, but then the first dimension that
  // gets as far as the surface check is refused.
  std::int32_t readSurfaces(std::ifstream& in) {
    if (!seekSection(in, kSurfsSection)) return DC_OK;
    bool ok = true;
    std::int32_t lineNo = 0;
    for (std::string line = trimmedLine(in, ok); ok; line = trimmedLine(in, ok)) {
      // Counts blank and legend lines too, with the line after the header as 1.
      ++lineNo;
      if (contains(line, '[')) break;
      if (line.empty() || line[0] == ';' || words(line).size() < 2) continue;
      const std::string key = model::trimBlanks(line.substr(0, line.find('=')));
      if (contains(key, '*')) continue;
      T_SURFline s;
      if (!parseInt(key, s.surf)) return dimchainState().DimsChain_Err.SetLastError(errBadVORzfileGSURF, {key});
      // "=" and "," both separate here, so the type is the word after the key; the direction is
      // taken below from the part behind "=" alone. In "12= ,1" the blank keeps the type's place,
      // and the type reads as 0.
      const std::string type = word(words(line, ",="), 1);
      if (!parseIntOrEmpty(type, s.type))
        return dimchainState().DimsChain_Err.SetLastError(errBadVORzfileGSURFtype, {type});
      const auto eq = line.find('=');
      const std::string dir = word(words(eq == std::string::npos ? std::string() : line.substr(eq + 1)), 1);
      if (!parseIntOrEmpty(dir, s.dir))
        return dimchainState().DimsChain_Err.SetLastError(errBadVORzfileGSURFdir, {dir});
      if (knownSurface(s.surf)) continue;  // the first definition wins
      s.contour = 1;
      s.defined = 1;
      s.lineNo = lineNo;
      // Both lists grow together, so an index into surfIDs is also an index into surfs.
      dimchainState().DimsChain_Model.surfIDs.push_back(s.surf);
      dimchainState().DimsChain_Model.surfs.push_back(s);
    }
    return DC_OK;
  }

  // Reads on through further dimension sections after the first. lineNo and m_row are not reset
  // between them, and the closing link is demanded only after the last one, so it may stand in any
  // of them.
  std::int32_t readDimensions(std::ifstream& in) {
    std::int32_t lineNo = 0;
    while (seekSection(in, kDimsSection)) {
      bool ok = true;
      for (std::string line = trimmedLine(in, ok); ok; line = trimmedLine(in, ok)) {
        ++lineNo;
        if (contains(line, '[')) break;
        // The table's row, as the user sees it, leaves out the legend lines.
        if (!line.empty() && line[0] != ';') ++m_row;
        // A row with fewer than two words is skipped, but m_row has already counted it, so the row
        // numbers in messages stay in step with the table.
        if (line.empty() || line[0] == ';' || words(line).size() < 2) continue;
        const std::int32_t code = readDimension(line, lineNo);
        if (code != DC_OK) return code;
      }
    }
    if (!dimchainState().DimsChain_Model.zamFound)
      return dimchainState().DimsChain_Err.SetLastErrorWithGridAddr(errBadVORzfileNotFindChainZAM, {FormatArg("")},
                                                                    {kDrawingTable, lineNo});
    return DC_OK;
  }

  // Turns one row into a dimension, the closing link or a message. The words are surface, surface,
  // nominal, upper and lower deviation, with the tag as the seventh; a key with "=" before the
  // first surface is cut off. The dimension is stored only after all cell checks have passed.
  std::int32_t readDimension(const std::string& line, std::int32_t lineNo) {
    auto& m = dimchainState().DimsChain_Model;
    const auto w = words(line);
    std::string first = word(w, 0);
    if (first.empty() || contains(first, '*')) return DC_OK;
    std::string afterKey = line;
    if (const auto eq = first.find('='); eq != std::string::npos) {
      first = model::trimBlanks(first.substr(eq + 1));
      afterKey = line.substr(line.find('=') + 1);
    }
    T_DimensionItemSet d;
    // A failed parse can leave part of a number behind, so it is replaced by -1, which the surface
    // check below refuses unless a surface has that number.
    if (!parseInt(first, d.NR)) d.NR = -1;
    if (!parseInt(word(w, 1), d.KR)) d.KR = -1;
    if (isXtoCoatSurface(d.NR) || isXtoCoatSurface(d.KR)) {
      // Only a warning: the dimension is left out and reading goes on. The test must precede the
      // surface check, which would otherwise end the load if that surface is not listed.
      dimchainState().DimsChain_Err.SetLastError(warnDimChainXTO_COAT_dim, {d.NR, d.KR});
      return DC_OK;
    }
    for (const std::int32_t s : {d.NR, d.KR})
      if (!knownSurface(s))
        return dimchainState().DimsChain_Err.SetLastErrorWithGridAddr(errBadVORzfileGTKR, {s}, {kDrawingTable, lineNo});
    std::string nominal = word(w, 2);
    // Keeps the cell as the user wrote it for the message, since the "#" may be erased from
    // nominal below.
    const std::string written = nominal;
    // Must come before the cells are used: words() splits "1, 2, 40,5, 0.1" into 1, 2, 40, 5 and
    // 0.1, so 5 would be taken for the upper deviation and 0.1 for the lower.
    if (hasDecimalComma(afterKey))
      return dimchainState().DimsChain_Err.SetLastErrorWithGridAddr(
          errBadVORzfileGTKRnomComma, {m_row, model::trimBlanks(afterKey)}, {kDrawingTable, lineNo, kNominalColumn});
    d.NOP = model::DRAWING_OPER;
    std::string bo = word(w, 3), ho = word(w, 4);
    // The number cells' one rule (Number_Cell_Fault): a blank inside a
    // number or a value that is no number would read here as another number.
    const struct {
      const char* name;
      std::int32_t col;
      const std::string& text;
    } numbers[] = {{"Номинал", kNominalColumn, nominal},
                   {"Верхнее отклонение", kNominalColumn + 1, bo},
                   {"Нижнее отклонение", kNominalColumn + 2, ho}};
    for (const auto& n : numbers)
      if (const std::string fault = model::Number_Cell_Fault(model::GRID_TKR, n.col, n.text); !fault.empty())
        return dimchainState().DimsChain_Err.SetLastErrorWithGridAddr(
            errBadVORzfileGTKRnomNumber, {FormatArg(n.name), m_row, fault}, {kDrawingTable, lineNo, n.col});
    // An empty tag is replaced by the line number, which gives the dimension a label all the same.
    const std::string tag = word(w, 6);
    d.TAG = tag.empty() ? std::to_string(lineNo) : m_tags.read(tag);
    if (contains(nominal, '#')) {
      if (m.compensFound)
        return dimchainState().DimsChain_Err.SetLastErrorWithGridAddr(errBadVORzfileChaincompensationUnitNotUnic,
                                                                      {FormatArg("")}, {kDrawingTable, lineNo});
      m.compensFound = true;
      m.compensNR = d.NR;
      m.compensKR = d.KR;
      // The mark must be gone before readNominal, which strips only "@". The deviations are
      // dropped because this link's tolerance is what the direct problem works out.
      std::erase(nominal, '#');
      bo.clear();
      ho.clear();
      d.CompensationChain = true;
    }
    // Taken from the text before NOM is replaced by the plain number: "-40" gives -1, "40" gives
    // +1.
    d.ZNAK = contains(nominal, '-') ? -1 : 1;
    d.BO = bo;
    d.HO = ho;
    d.PrefixedTolerance = (!bo.empty() || !ho.empty()) && !d.CompensationChain;
    std::string number;
    if (const std::int32_t code = readNominal(nominal, written, lineNo, number); code != DC_OK) return code;
    d.NOM = number;
    // dims, NRs and KRs are parallel lists, so each push or pop must be done on all three.
    m.NRs.push_back(d.NR);
    m.KRs.push_back(d.KR);
    m.dims.push_back(d);
    if (contains(nominal, '@')) {
      if (m.zamFound)
        return dimchainState().DimsChain_Err.SetLastErrorWithGridAddr(errBadVORzfileChainZAMNotUnic, {FormatArg("")},
                                                                      {kDrawingTable, lineNo, kNominalColumn});
      m.zamFound = true;
      // The row is still the last of the dimensions while the link is made from its two surfaces;
      // it is taken out only afterwards.
      Make_DimsChain_Link(m.zam, -1, d.NR, d.KR);
      // The closing dimension does not stay among the dimensions.
      m.dims.pop_back();
      m.NRs.pop_back();
      m.KRs.pop_back();
    }
    return DC_OK;
  }

  // The chain takes a nominal's number as the calculation's preparation
  // reads it: what the preparation refuses ("40.5-1", "120-0.2", "abc") is
  // refused here in its words, and the number is the one before the fit,
  // after the kind letter ("30h7" is 30, "12e1" 120), not the digits left
  // when every letter is dropped (307, 121). A form that gives the chain no
  // single number (limits, "*", a runout row) is refused too: each read as 0
  // would make a chain of another size; the closing link's nominal is what
  // the chain computes, so there such a form, as "@" alone, stays 0.
  std::int32_t readNominal(const std::string& nominal, const std::string& written, std::int32_t lineNo,
                           std::string& number) const {
    std::string text = nominal;
    const bool closing = contains(text, '@');
    std::erase(text, '@');
    text = model::trimBlanks(text);
    number.clear();
    // With nothing left after the marks, as for "@" or "#" alone, the number stays an empty text
    // and the row is accepted.
    if (text.empty()) return DC_OK;
    // The reason becomes an argument inside a longer message, so its closing full stops are cut
    // off.
    auto refuse = [&](std::string reason) {
      while (!reason.empty() && reason.back() == '.') reason.pop_back();
      return dimchainState().DimsChain_Err.SetLastErrorWithGridAddr(
          errBadVORzfileGTKRnomNotRead, {FormatArg(reason), m_row, FormatArg(model::quotedCellText(written))},
          {kDrawingTable, lineNo, kNominalColumn});
    };
    if (!model::isNominalTakenByPreparation(text, model::NominalTable::Drawing, m_gradeSystem))
      return refuse(model::nominalRefusalReason(text, model::NominalTable::Drawing));
    // Limits and a runout row give no value; "*" is the kernel's to compute.
    const model::TKernelNominalParts parts = model::Kernel_Nominal_Parts(text, m_gradeSystem);
    // The second gate: the preparation accepts these forms, but they hold no single number. For
    // the closing link that is enough, and number stays empty.
    if (text.find('*') != std::string::npos || !parts.value) {
      if (closing) return DC_OK;
      return refuse(
          "Номинал размера не является одним числом, а размерная цепь считается по номиналу и отклонениям: "
          "впишите номинал числом, а отклонения - в их столбцы");
    }
    char buf[32];
    // to_chars does not depend on the locale, so no decimal comma can appear, and it writes no
    // terminating zero, so the text ends at r.ptr.
    const auto r = std::to_chars(buf, buf + sizeof buf, *parts.value);
    number.assign(buf, r.ptr);
    return DC_OK;
  }

  std::string m_file;
  TagReader m_tags;
  std::int32_t m_row = 0;  ///< the drawing table's row of the line read
  // Read once when the reader is made, so a changed option takes effect with the next load.
  int m_gradeSystem = model::KernelGradeSystem(
      model::Get_Option_Record(model::OPT_SECTION_OPTIONS, "ISO_OCT", model::modelState().vnvxOPTIONS).Value);
};

}  // namespace

void Init_DimensionChain(T_DimensionChain& link) { link = T_DimensionChain{}; }

std::int32_t Read_DimsChain_Model_From_Project_File(const std::string& fileName) {
  // The reader appends to the lists and tests the found flags, so leftovers of an earlier load
  // would mix with the new chain or raise false "not unique" messages.
  dimchainState().DimsChain_Model = TDimsChainModel{};
  return ProjectCopyReader(fileName).run();
}

std::int32_t Load_DimsChain_From_Project_File(const std::string& fileName) {
  // Cleared here and not in the Read_ function, so a caller of that one keeps earlier messages. A
  // result of 0 may still come with a coating warning.
  TErr::ClearLastError();
  const std::int32_t code = Read_DimsChain_Model_From_Project_File(fileName);
  if (code != DC_OK) return code;
  return Find_DimsChain_MinPath();
}

// Takes the surfaces from the .CTR file and the dimensions from the .DIM file, both for the
// drawing operation only. A missing file and a file that yields no records have separate codes.
std::int32_t Read_DimsChain_Model_From_Sketch_Files(const std::string& base) {
  auto& m = dimchainState().DimsChain_Model;
  m = TDimsChainModel{};
  const std::string ctr = base + ".CTR", dim = base + ".DIM";
  // With an error code argument is_regular_file reports a failure as false instead of throwing.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(ctr, ec))
    return dimchainState().DimsChain_Err.SetLastError(errReadSURFfile, {ctr});
  if (!std::filesystem::is_regular_file(dim, ec))
    return dimchainState().DimsChain_Err.SetLastError(errReadDIMfile, {dim});
  Load_Oper_SURFlines_From_CTR_File(ctr, model::DRAWING_OPER, m.surfs, m.surfIDs);
  if (m.surfs.empty()) return dimchainState().DimsChain_Err.SetLastError(errBadSURFfile, {ctr});
  T_arrDimensionItemSet records;
  Load_Oper_Dims_From_DIM_File(dim, model::DRAWING_OPER, records);
  if (records.empty()) return dimchainState().DimsChain_Err.SetLastError(errBadDIMfile, {dim});
  std::erase_if(records, [](const T_DimensionItemSet& d) { return contains(d.DNAME, '*'); });
  for (auto& d : records) {
    // An unknown surface is reported by its negated number, 120 as -120, with no message set here.
    if (!knownSurface(d.NR)) return -d.NR;
    if (!knownSurface(d.KR)) return -d.KR;
    if (contains(d.NOM, '#')) {
      if (m.compensFound) return dimchainState().DimsChain_Err.SetLastErrorCode(errBadDIMfileChainCOMPENS);
      m.compensFound = true;
      m.compensNR = d.NR;
      m.compensKR = d.KR;
      d.CompensationChain = true;
      d.PrefixedTolerance = false;
      d.BO.clear();
      d.HO.clear();
    }
    d.ZNAK = contains(d.NOM, '-') ? -1 : 1;
    // The sign and the closing mark are read before the next line overwrites the raw nominal with
    // the cleaned one. Only the first "@" makes the closing link; a later one stays among the
    // dimensions.
    const bool closing = !m.zamFound && contains(d.NOM, '@');
    d.NOM = model::Clear_TKR_Nom(d.NOM);
    m.dims.push_back(d);
    if (closing) {
      m.zamFound = true;
      Make_DimsChain_Link(m.zam, -1, d.NR, d.KR);
      m.dims.pop_back();
    }
  }
  if (!m.zamFound) return dimchainState().DimsChain_Err.SetLastErrorCode(errBadDIMfileChainZAM);
  // Filled only now, when the closing dimension has left dims, so the three lists match index by
  // index.
  for (const auto& d : m.dims) {
    m.NRs.push_back(d.NR);
    m.KRs.push_back(d.KR);
  }
  return DC_OK;
}

std::int32_t Load_DimsChain_From_Sketch_Files(const std::string& base) {
  TErr::ClearLastError();
  const std::int32_t code = Read_DimsChain_Model_From_Sketch_Files(base);
  if (code != DC_OK) return code;
  return Find_DimsChain_MinPath();
}

std::int32_t Get_DimsChain_SurfType(std::int32_t surf) {
  const std::int32_t i = Get_DimsChain_SurfIndex(surf);
  // The not-set marker is no valid position, so it is passed on before the list is indexed.
  return i == DC_NOT_SET_INT ? DC_NOT_SET_INT : item(dimchainState().DimsChain_Model.surfs, i).type;
}

std::int32_t Get_DimsChain_SurfIndex(std::int32_t surf) {
  const auto& s = dimchainState().DimsChain_Model.surfs;
  for (std::size_t i = 0; i < s.size(); ++i)
    if (s[i].surf == surf) return static_cast<std::int32_t>(i);
  return DC_NOT_SET_INT;
}

}  // namespace vz::dimchain

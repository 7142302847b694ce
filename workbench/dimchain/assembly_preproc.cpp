/*
 * Joins the drawings of an assembly's parts into one. The description file names the parts and the
 * pairs of surfaces that link them; each part is rewritten with surface numbers that carry its
 * part, the rewritten copies are merged into one .CTR and .DIM pair, and a last pass replaces the
 * numbers by positions in a second pair. The steps share the assembly record in dimchainState():
 * PreProcess_Assembly clears it, loads the links and axes and then converts the parts, and merging
 * reads what both have left there. A failing step stores its error in DimsChain_Err and returns
 * the code.
 */
#include "workbench/dimchain/assembly_preproc.h"

#include "workbench/dimchain/assembly_layout.h"
#include "workbench/dimchain/chain_errors.h"
#include "workbench/dimchain/chain_sketch.h"
#include "workbench/dimchain/dimchain_state.h"
#include "workbench/dimchain/int_index.h"
#include "workbench/model/contour_files.h"
#include "workbench/model/markers.h"
#include "workbench/model/part_records.h"
#include "workbench/model/service_files.h"
#include "workbench/os/dialog_service.h"
#include "workbench/os/os_helpers.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace vz::dimchain {

namespace {

detail::AssemblyState& assembly() { return dimchainState().assembly; }

// The whole trimmed text must be a number: an empty text, 12a or a value beyond 32 bits gives
// DC_NOT_FOUND.
std::int32_t toInt(std::string_view text) {
  const std::string t = model::trimBlanks(text);
  std::int32_t v = 0;
  const auto r = std::from_chars(t.data(), t.data() + t.size(), v);
  return r.ec == std::errc() && r.ptr == t.data() + t.size() && !t.empty() ? v : DC_NOT_FOUND;
}

// Empty fields are kept, so 1..2 gives three of them, and an empty text gives one empty field. The
// result has at least one element, which Load_Assembly_Pairs relies on when it reads w[0].
std::vector<std::string> split(std::string_view s, char sep) {
  std::vector<std::string> out;
  std::size_t start = 0;
  for (std::size_t p = s.find(sep);; p = s.find(sep, start)) {
    out.emplace_back(s.substr(start, p == std::string_view::npos ? std::string_view::npos : p - start));
    if (p == std::string_view::npos) break;
    start = p + 1;
  }
  return out;
}

// A bare name is looked for beside the description file. A value with a folder is used as it
// stands, so a relative one counts from the current directory.
std::string stemOf(const std::string& descFile, const std::string& value) {
  const fs::path p(model::trimBlanks(value));
  return p.has_parent_path() ? p.string() : (fs::path(descFile).parent_path() / p).string();
}

// Binary mode leaves a carriage return at the end of a line where the file has one. A file that
// cannot be opened gives no lines.
std::vector<std::string> fileLines(const std::string& f) {
  std::vector<std::string> lines;
  std::ifstream in(f, std::ios::binary);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

// Surface 12 of part 2 becomes 20012. A surface listed in EQ_AXES gets the first number of that
// list instead, without a part, so the shared axis is one surface throughout the assembly.
std::int32_t partSurf(std::int32_t part, std::int32_t surf) {
  std::int32_t s = surf;
  if (!Map_EQ_AXES_SurfID(s)) s = Make_AliasIDbaseSURF(part) + surf;
  return s;
}

// Writes one dimension line per pair, NR to KR. DIR is the direction stored for the NR surface, so
// the parts must be converted before this is called; a surface not found among them gets
// DC_NOT_SET_INT.
std::string pairLines(const TIntArr& pairs, const std::string& section, const std::string& nom) {
  std::string text;
  const auto& a = assembly();
  for (std::size_t i = 0; i + 1 < pairs.size(); i += 2) {
    const std::int32_t k = IndexOf_Pos1(a.surfs, pairs[i]);
    // IndexOf_Pos1 counts from 1, hence the minus one. surfs and dirs are filled together, so one
    // index serves both.
    const std::int32_t dir = k == DC_NOT_FOUND ? DC_NOT_SET_INT : item(a.dirs, k - 1);
    text +=
        MakeFLDstringLine({Make_FLDS("NOP", std::to_string(model::DRAWING_OPER)), Make_FLDS("DNAME", section),
                           Make_FLDS("TAG", section), Make_FLDS("NR", std::to_string(pairs[i])),
                           Make_FLDS("KR", std::to_string(pairs[i + 1])), Make_FLDS("DIR", std::to_string(dir)),
                           Make_FLDS("NOM", nom), Make_FLDS("ZNAK", "+1"), Make_FLDS("BO", ""), Make_FLDS("HO", "")}) +
        "\n";
  }
  return text;
}

std::string headerText(const model::TCTRheader& h) {
  return model::make_CTR_LTR_ETR_file_operHeader(h.MAXpointX, h.MAXpointY, h.operationID, h.segSize) + "\n";
}

}  // namespace

std::vector<std::string> Read_Assembly_Section(const std::string& descFile, const std::string& section) {
  std::vector<std::string> lines;
  std::ifstream in(descFile, std::ios::binary);
  bool inside = false;
  for (std::string l; std::getline(in, l);) {
    const std::string t = model::trimBlanks(l);
    if (t.empty() || t[0] == ';') continue;
    if (t.front() == '[' && t.back() == ']') {
      // The name between the brackets must match exactly, blanks and case included. A section that
      // appears twice gives the lines of both.
      inside = t.substr(1, t.size() - 2) == section;
      continue;
    }
    if (inside) lines.push_back(t);
  }
  return lines;
}

// Replaces `surf` by the first number of the axes list if it is anywhere in that list; otherwise
// it is left alone and the result is false. The list holds surface numbers without their part.
bool Map_EQ_AXES_SurfID(std::int32_t& surf) {
  const auto& eq = assembly().eqAxes;
  if (std::find(eq.begin(), eq.end(), surf) == eq.end()) return false;
  surf = eq.front();
  return true;
}

// Gives the position of the first match counted from 1, so a repeated value has the position of
// its first occurrence.
std::int32_t IndexOf_Pos1(const TIntArr& list, std::int32_t value) {
  const auto it = std::find(list.begin(), list.end(), value);
  return it == list.end() ? DC_NOT_FOUND : static_cast<std::int32_t>(it - list.begin()) + 1;
}

std::int32_t Get_IntList_Item(const TIntArr& list, std::int32_t index) {
  return inRange(list, index) ? item(list, index) : DC_NOT_FOUND;
}

// Returns a flat list with two numbers per line: 1.12-2.5 gives 10012 and 20005 with parts, 12 and
// 5 without. One bad line discards the pairs read before it, and the caller gets an empty list.
TIntArr Load_Assembly_Pairs(const std::string& descFile, const std::string& section, bool withParts) {
  const auto lines = Read_Assembly_Section(descFile, section);
  if (lines.empty()) {
    // The code is the one of a missing closing link, but the words must be
    // the assembly's: the drawing table has nothing to do with it here.
    dimchainState().DimsChain_Err.SetLastErrorText(
        errBadVORzfileNotFindChainZAM, "В файле описания сборки " + descFile + " нет строк в секции [" + section + "]");
    return {};
  }
  TIntArr pairs;
  for (const auto& line : lines) {
    // A line with an asterisk anywhere in it is passed over, before its numbers are checked.
    if (line.find('*') != std::string::npos) continue;
    const auto halves = split(line, '-');
    // A half or a number that the line lacks keeps this value and goes through the range checks
    // below like one that was read.
    std::int32_t part[2] = {DC_NOT_FOUND, DC_NOT_FOUND}, surf[2] = {DC_NOT_FOUND, DC_NOT_FOUND};
    for (std::size_t h = 0; h < 2 && h < halves.size(); ++h) {
      const auto w = split(halves[h], '.');
      part[h] = toInt(w[0]);
      if (w.size() > 1) surf[h] = toInt(w[1]);
    }
    for (const auto p : part)
      if (p < 1 || p > ASSEMBLY_MAX_PART) {
        dimchainState().DimsChain_Err.SetLastError(errReadAssInifileAliasID, {descFile, line});
        return {};
      }
    for (const auto s : surf)
      if (s < 1 || s > ASSEMBLY_MAX_SURF) {
        dimchainState().DimsChain_Err.SetLastError(errReadAssInifileSurfID, {descFile, line});
        return {};
      }
    for (int h = 0; h < 2; ++h) pairs.push_back(withParts ? Make_AliasIDbaseSURF(part[h]) + surf[h] : surf[h]);
  }
  return pairs;
}

std::int32_t PreProcess_Assembly(const std::string& descFile, const std::string& out, std::vector<std::string>* files) {
  auto& a = assembly();
  // Starts from an empty record, since the surfaces, the largest sizes and the contour count are
  // added up over the parts and must not continue from an earlier run.
  a = detail::AssemblyState{};
  a.header.operationID = model::DRAWING_OPER;
  if (!os::regularFileExists(descFile))
    return dimchainState().DimsChain_Err.SetLastError(errReadAssInifile, {descFile});
  // The master links are required: without them the run ends with the code the loader has stored.
  // The other two lists may be empty.
  a.masterLinks = Load_Assembly_Pairs(descFile, "MASTER_LINKS", true);
  if (a.masterLinks.empty()) return TErr::lastCode();
  // Must be loaded before any part is converted, because partSurf looks up each surface in this
  // list.
  a.eqAxes = Load_Assembly_Pairs(descFile, "EQ_AXES", false);
  a.joints = Load_Assembly_Pairs(descFile, "JOINTS", true);

  const auto aliases = Read_Assembly_Section(descFile, "ALIASES");
  std::vector<std::pair<std::string, std::string>> parts;
  // Splits at the first equals sign, so the value may contain others; a line without one names no
  // part.
  for (const auto& l : aliases)
    if (const auto eq = l.find('='); eq != std::string::npos)
      parts.emplace_back(model::trimBlanks(l.substr(0, eq)), model::trimBlanks(l.substr(eq + 1)));
  if (parts.empty()) return dimchainState().DimsChain_Err.SetLastError(errReadAssInifileSECTION, {descFile, "ALIASES"});
  // The list receives the ALIASES lines themselves as well as the file names added below. It may
  // be null when the caller does not want it.
  if (files)
    for (const auto& l : aliases) files->push_back(l);

  std::vector<std::string> stems, headerLines;
  for (const auto& [key, value] : parts) {
    const std::int32_t p = toInt(key);
    if (p < 1 || p > ASSEMBLY_MAX_PART)
      return dimchainState().DimsChain_Err.SetLastError(errReadAssInifileAliasID, {descFile, key});
    const std::string stem = stemOf(descFile, value);
    if (!os::regularFileExists(stem + ".CTR"))
      return dimchainState().DimsChain_Err.SetLastError(errReadAssSURFfile, {stem + ".CTR"});
    if (!os::regularFileExists(stem + ".DIM"))
      return dimchainState().DimsChain_Err.SetLastError(errReadAssDIMfile, {stem + ".DIM"});
    if (files) {
      files->push_back(stem + ".CTR");
      files->push_back(stem + ".DIM");
    }
    // The first part that fails ends the run, so nothing is merged from an incomplete set.
    if (const std::int32_t code = Convert_Assembly_Part(p, stem); code != DC_OK) return code;
    stems.push_back(stem);
    // A separator line put before the part's dimensions. Its NR is the part number and not a
    // surface; the asterisk in DNAME is what keeps Renumber_Assembly_Surfaces from changing it.
    headerLines.push_back("((\"NOP\" . -1000 )(\"DNAME\" . \"*\")(\"ZNAK\" . 1 )(\"NR\" . " + key + " )(\"NOM\" . \"" +
                          fs::path(stem).filename().string() + "\"))");
  }
  return Merge_Assembly_Files(out, stems, headerLines);
}

std::int32_t Convert_Assembly_Part(std::int32_t part, const std::string& stem) {
  auto& a = assembly();
  T_arrSURFlines lines;
  TIntArr ids;
  model::TCTRheader h;
  Load_Oper_SURFlines_From_CTR_File(stem + ".CTR", model::DRAWING_OPER, lines, ids, &h);
  if (lines.empty()) return dimchainState().DimsChain_Err.SetLastError(errBadSURFfile, {stem + ".CTR"});
  // The assembly's header grows with each part: the largest sizes over all parts and the sum of
  // their line counts. It is complete only after the last part.
  a.header.MAXpointX = std::max(a.header.MAXpointX, h.MAXpointX);
  a.header.MAXpointY = std::max(a.header.MAXpointY, h.MAXpointY);
  a.header.operationID = model::DRAWING_OPER;
  a.header.segSize += static_cast<std::int32_t>(lines.size());
  std::ostringstream ctr;
  // The copy begins with the part's own header, which the merge leaves out in favour of the
  // assembly's.
  ctr << headerText(h);
  std::int32_t previous = 0;
  for (auto line : lines) {
    line.surf = partSurf(part, line.surf);
    a.surfs.push_back(line.surf);
    a.dirs.push_back(line.dir);
    // Contours are numbered on through all parts, with a new number wherever the contour differs
    // from the line before. If the count stands at 2, the next part's contours 1, 1, 2 become 3,
    // 3, 4.
    if (line.contour != previous) ++a.group;
    previous = line.contour;
    line.contour = a.group;
    Write_CTR_SurfLine(ctr, line);
  }
  if (!model::writeContourFileWhole(stem + ".CTR#", ctr.str()))
    return dimchainState().DimsChain_Err.SetLastError(errWriteAssSURFfile, {stem + ".CTR#"});

  T_arrDimensionItemSet dims;
  Load_Oper_Dims_From_DIM_File(stem + ".DIM", model::DRAWING_OPER, dims);
  if (dims.empty()) return dimchainState().DimsChain_Err.SetLastError(errBadDIMfile, {stem + ".DIM"});
  std::string text;
  for (auto d : dims) {
    // Both ends go through the same mapping as the surface lines, so a dimension still meets its
    // surfaces in the merged drawing.
    d.NR = partSurf(part, d.NR);
    d.KR = partSurf(part, d.KR);
    text += MakeFLDstringTKRLine_from_ONE_DIMS(d) + "\n";
  }
  if (!model::writeContourFileWhole(stem + ".DIM#", text))
    return dimchainState().DimsChain_Err.SetLastError(errWriteAssDIMfile, {stem + ".DIM#"});
  return DC_OK;
}

std::int32_t Merge_Assembly_Files(const std::string& out, const std::vector<std::string>& stems,
                                  const std::vector<std::string>& headerLines) {
  // The header is written first but holds totals, so the parts must have been converted by now.
  std::string ctr = headerText(assembly().header);
  for (const auto& stem : stems) {
    if (!os::regularFileExists(stem + ".CTR#"))
      return dimchainState().DimsChain_Err.SetLastError(errReadAssSURFfile, {stem + ".CTR#"});
    const auto lines = fileLines(stem + ".CTR#");
    // Starts at 1 to drop the header line of each copy; the merged file has a single one.
    for (std::size_t i = 1; i < lines.size(); ++i) ctr += lines[i] + "\n";
  }
  if (!model::writeContourFileWhole(out + ".CTR", ctr))
    return dimchainState().DimsChain_Err.SetLastError(errWriteAssSURFfile, {out + ".CTR"});
  std::vector<std::string> copies;
  copies.reserve(stems.size());
  for (const auto& stem : stems) copies.push_back(stem + ".DIM#");
  // The links and joints go in front of the parts' own dimensions. Copies and header lines are in
  // the same order as the stems.
  return Merge_Assembly_DIM_Files(out + ".DIM", copies, AddMASTER_LINKS_Pairs() + AddJOINTS_Pairs(), headerLines);
}

std::int32_t Merge_Assembly_DIM_Files(const std::string& dimFile, const std::vector<std::string>& files,
                                      const std::string& front, const std::vector<std::string>& headerLines) {
  std::string text = front;
  for (std::size_t i = 0; i < files.size(); ++i) {
    // headerLines[i] belongs to files[i]; a missing or empty one is left out.
    if (i < headerLines.size() && !headerLines[i].empty()) text += headerLines[i] + "\n";
    for (const auto& l : fileLines(files[i])) text += l + "\n";
  }
  if (!model::writeContourFileWhole(dimFile, text))
    return dimchainState().DimsChain_Err.SetLastError(errWriteAssDIMfile, {dimFile});
  return DC_OK;
}

std::string AddMASTER_LINKS_Pairs() { return pairLines(assembly().masterLinks, "MASTER_LINKS", "@"); }
std::string AddJOINTS_Pairs() { return pairLines(assembly().joints, "JOINTS", "0.0001"); }

std::int32_t Renumber_Assembly_Surfaces(const std::string& in, const std::string& out) {
  T_arrSURFlines lines;
  TIntArr ids;
  model::TCTRheader h;
  Load_Oper_SURFlines_From_CTR_File(in + ".CTR", model::DRAWING_OPER, lines, ids, &h);
  // The limit counts the entries of `ids` and is checked before either output file is written.
  if (ids.size() > static_cast<std::size_t>(ASSEMBLY_MAX_RENUMBERED))
    return dimchainState().DimsChain_Err.SetLastError(errTooManySurfsInAssSURFfile,
                                                      {ASSEMBLY_MAX_RENUMBERED, in + ".CTR"});
  h.segSize = static_cast<std::int32_t>(lines.size());
  std::ostringstream ctr;
  ctr << headerText(h);
  // Runs of cone sides (attribute bit 256) share the base of their first line.
  TIntArr rememberedPos, rememberedNew;
  std::int32_t runBase = DC_NOT_FOUND;
  for (auto line : lines) {
    const std::int32_t pos = IndexOf_Pos1(ids, line.surf);
    // The part is taken off first, so the thousands are those of the surface number within its
    // part.
    const std::int32_t t = model::GetSurfID_Thousands(Get_AliasID_Surf(line.surf));
    // A surface in the 1000 group begins a new run, so two cones that follow each other do not
    // share a base.
    if (t == 1000) runBase = DC_NOT_FOUND;
    if ((line.defined & model::CTR_ATTR_CONE) != 0) {
      if (runBase == DC_NOT_FOUND) runBase = pos;
      // Sides at positions 5 and 6 with thousands 1000 and 2000 become 1005 and 2005: both take
      // the base 5 of the first.
      line.surf = t + runBase;
      rememberedPos.push_back(pos);
      rememberedNew.push_back(line.surf);
    } else {
      runBase = DC_NOT_FOUND;
      line.surf = pos;
    }
    Write_CTR_SurfLine(ctr, line);
  }
  if (!model::writeContourFileWhole(out + ".CTR", ctr.str()))
    return dimchainState().DimsChain_Err.SetLastError(errWriteAssSURFfile, {out + ".CTR"});

  // Gives a dimension's end the same number its surface line received: the position in the file,
  // or for a cone side the number remembered for that position.
  auto renumber = [&](std::int32_t s) {
    const std::int32_t pos = IndexOf_Pos1(ids, s);
    const std::int32_t k = IndexOf_Pos1(rememberedPos, pos);
    return k == DC_NOT_FOUND ? pos : item(rememberedNew, k - 1);
  };
  T_arrDimensionItemSet dims;
  Load_Oper_Dims_From_DIM_File(in + ".DIM", model::DRAWING_OPER, dims);
  std::string text;
  for (auto d : dims) {
    // A line with an asterisk in its name carries a part number in NR, so NR stays as it is.
    if (d.NR != DC_NOT_SET_INT && d.DNAME.find('*') == std::string::npos) d.NR = renumber(d.NR);
    if (d.KR != DC_NOT_SET_INT) d.KR = renumber(d.KR);
    text += MakeFLDstringTKRLine_from_ONE_DIMS(d) + "\n";
  }
  if (!model::writeContourFileWhole(out + ".DIM", text))
    return dimchainState().DimsChain_Err.SetLastError(errWriteAssDIMfile, {out + ".DIM"});
  return DC_OK;
}

// For dir/box.ini this gives dir/box_ass, beside the description file.
std::string Assembly_Out_Stem(const std::string& descFile) {
  const fs::path p(descFile);
  return (p.parent_path() / p.stem()).string() + "_ass";
}

std::int32_t Run_Assembly_PreProcessing(const std::string& descFile, std::vector<std::string>& files) {
  files.clear();
  const std::string out = Assembly_Out_Stem(descFile);
  std::int32_t code = PreProcess_Assembly(descFile, out, &files);
  // Listed before the code is looked at, so the caller has these names after a failed run too.
  files.push_back(out + ".CTR");
  files.push_back(out + ".DIM");
  if (code != DC_OK) {
    os::ShowMessage_and_LOG(TErr::getLAST_ERR_MSG(true));
    return code;
  }
  // Reads the merged pair and writes a second one with # in its name, so the numbers that carry
  // the part stay available in the first.
  code = Renumber_Assembly_Surfaces(out, out + "#");
  files.push_back(out + "#.CTR");
  files.push_back(out + "#.DIM");
  if (code != DC_OK) os::ShowMessage_and_LOG(TErr::getLAST_ERR_MSG(true));
  return code;
}

}  // namespace vz::dimchain

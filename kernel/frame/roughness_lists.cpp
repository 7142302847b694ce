/*
 * Parses the roughness texts of part and blank into lists of surface numbers with designations,
 * decodes each designation to a signed number, and answers lookups by surface. `LoadSHERRlists`
 * must run after the options are read and before the lookups, which only read the two shared
 * lists.
 */
#include "kernel/frame/roughness_lists.h"

#include "kernel/frame/array_utils.h"
#include "kernel/frame/free_format.h"
#include "kernel/frame/options.h"
#include "kernel/frame/text_lib.h"

namespace vz::kernel::frame {

SherrList DetSherrList;
SherrList ZagSherrList;

namespace {

void blankFirst(std::string& text, std::string_view what) {
  const std::size_t pos = text.find(what);
  if (pos != std::string::npos) text.replace(pos, what.size(), what.size(), ' ');
}

void loadList(std::string_view optionText, SherrList& list) {
  list = SherrList{};
  FreeReader reader(trimRight(optionText));
  for (long k = 0; k < kSherrCapacity; ++k) {
    SherrEntry& e = list.entries(k);
    std::int16_t surface = e.surface;
    // Stored only after a successful read, so a failed one leaves the entry's initial surface for
    // the count below.
    if (reader.read(surface) != kReadOk) break;
    e.surface = surface;
    std::string designation;
    if (reader.read(designation) != kReadOk) break;
    if (designation.size() > kSherrDesignationWidth) designation.resize(kSherrDesignationWidth);
    e.designation = designation;
    if (reader.slashSeen()) break;
  }
  list.count = kSherrCapacity;
  for (int i = 0; i < kSherrCapacity; ++i) {
    // The first free marker ends the list, so -10000 cannot serve as a surface number.
    if (list.entries(i).surface == EMPTY_CELL) {
      list.count = i;
      break;
    }
  }
  for (int i = 0; i < list.count; ++i) {
    SherrEntry& e = list.entries(i);
    // Decoding alters its argument, so it gets a copy and the stored designation stays as given.
    std::string text = fitWidth(e.designation, kSherrDesignationWidth);
    e.value = DecodRZRA(text);
    list.surfaces(i) = e.surface;
  }
}

}  // namespace

void clearSHERRlists() {
  DetSherrList = SherrList{};
  ZagSherrList = SherrList{};
}

void LoadSHERRlists() {
  loadList(Opt.dSHERR, DetSherrList);
  loadList(Opt.zSHERR, ZagSherrList);
}

float FindSHERR(int surface, const SherrList& list) {
  const auto used = list.surfaces.head(list.count);
  int p = IsInSet(surface, used, list.count);
  // Surface 0 holds the default for surfaces not listed; positions are 1-based, 0 meaning not
  // found.
  if (p == 0) p = IsInSet(0, used, list.count);
  if (p == 0) return kNoRoughness;
  return list.entries(p - 1).value;
}

float GetDetSHERR(int surface) { return FindSHERR(surface, DetSherrList); }
float GetZagSHERR(int surface) { return FindSHERR(surface, ZagSherrList); }

// The sign is kept: 20 gives 5, 8 gives 1.6, -20 gives -5.
float RzToRa(float x) { return (x >= 10.0f || x <= -10.0f) ? x / 4.0f : x / 5.0f; }

// A negative result marks an Rz value: "Rz20" gives -20, "Ra1,6" gives 1.6, and a bare number
// stays as written. Blank or unreadable text gives 0.
float DecodRZRA(std::string& text) {
  for (char& ch : text)
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  const bool rz = text.find("RZ") != std::string::npos;
  const bool ra = text.find("RA") != std::string::npos;
  const float sign = (rz && !ra) ? -1.0f : 1.0f;
  blankFirst(text, "RZ");
  blankFirst(text, "RA");
  const std::size_t comma = text.find(',');
  if (comma != std::string::npos) text[comma] = '.';
  if (isBlank(text)) return 0.0f;
  float value = 0.0f;
  if (readFree(text, {&value}) != kReadOk) return 0.0f;
  return value * sign;
}

}  // namespace vz::kernel::frame

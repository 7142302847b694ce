/*
 * Turns contour option texts into one run-wide ordered list of distinct surfaces with a group code
 * beside each. A text goes through ParseContourSeq first, which takes out comments and starred
 * items, and then through MakeSurfAsList, which expects a text without them. MakeSurfAsList reads
 * the bracket groups, reads the whole sequence again for the order, and merges the result into the
 * shared arrays behind the surfaces of earlier sequences. The order of the calls therefore decides
 * both position and code. The arrays are replaced only after the last check has passed.
 */
#include "kernel/frame/contour_seq.h"

#include "kernel/frame/errout.h"
#include "kernel/frame/free_format.h"
#include "kernel/frame/int_indexed.h"
#include "kernel/frame/options.h"
#include "kernel/frame/run_startup.h"
#include "kernel/frame/text_lib.h"

#include <algorithm>
#include <vector>

namespace vz::kernel::frame {

Array<int, kSurfUnicAsListCapacity> surfUnicAsList;
Array<int, kSurfUnicAsListCapacity> surfUnicAsListGroup;
// Reads 1 over an empty list too, so code that appends takes its start from listCount and not from
// this value.
int surfUnicAsListSize = 1;

void clearContourSurfaces() {
  surfUnicAsList.fill(EMPTY_CELL);
  surfUnicAsListGroup.fill(EMPTY_CELL);
  surfUnicAsListSize = 1;
}

namespace {

// The comma expression runs the preset during static initialization. It has to stay below the
// arrays, because definitions in one source file are initialized in order.
const bool kPreset = (clearContourSurfaces(), true);

// An optional sign and digits, within 16 bits.
bool plainInteger(std::string_view item, int& value) {
  // The item must not be empty, which readSurfaceItems ensures by skipping separators first. A
  // lone sign is refused.
  std::size_t i = (item[0] == '+' || item[0] == '-') ? 1 : 0;
  if (i == item.size()) return false;
  long v = 0;
  for (; i < item.size(); ++i) {
    if (item[i] < '0' || item[i] > '9') return false;
    v = v * 10 + (item[i] - '0');
    // Stops long digit strings before v can overflow, yet lets 32768 through because the sign is
    // applied later: "-32768" is accepted, "32768" fails the final range test.
    if (v > 32768) return false;
  }
  if (item[0] == '-') v = -v;
  if (v < -32768 || v > 32767) return false;
  value = static_cast<int>(v);
  return true;
}

// Integers separated by commas or blanks; empty items are skipped. False when
// an item is not a 16-bit integer.
bool readSurfaceItems(std::string_view text, std::vector<int>& out) {
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == ',' || text[i] == ' ') {
      ++i;
      continue;
    }
    std::size_t j = i;
    while (j < text.size() && text[j] != ',' && text[j] != ' ') ++j;
    const std::string_view item = text.substr(i, j - i);
    int v = 0;
    if (!plainInteger(item, v)) return false;
    out.push_back(v);
    i = j;
  }
  return true;
}

// Commas that enclose nothing: at the start or end, after "(" or another
// comma, before ")".
std::string removeEmptyItems(std::string_view t) {
  std::string out;
  for (std::size_t i = 0; i < t.size(); ++i) {
    const char c = t[i];
    if (c == ',') {
      const bool afterNothing = out.empty() || out.back() == ',' || out.back() == '(';
      // The look back uses the output and the look ahead uses the input, so a run of commas
      // shrinks to one: in "1,,2" the first comma goes and the second stays. "(,5,)" becomes
      // "(5)".
      const bool beforeNothing = i + 1 == t.size() || t[i + 1] == ')' || t[i + 1] == ',';
      if (afterNothing || beforeNothing) continue;
    }
    out.push_back(c);
  }
  return out;
}

// Debug lines: a label and the values of a list, 20 a line.
void debugList(std::string_view label, const std::vector<int>& a, const std::vector<int>& b) {
  writeDebugLine(FreeLine().text(label).line());
  for (std::size_t i = 0; i < a.size(); i += 20) {
    FreeLine first, second;
    for (std::size_t k = i; k < a.size() && k < i + 20; ++k) {
      first.int2(a[k]);
      second.int2(k < b.size() ? b[k] : EMPTY_CELL);
    }
    writeDebugLine(first.line());
    writeDebugLine(second.line());
  }
}

int listCount() {
  // Gives 0 for an empty list. The count relies on there being no EMPTY_CELL between entries.
  const auto it = std::find(surfUnicAsList.begin(), surfUnicAsList.end(), EMPTY_CELL);
  return static_cast<int>(it - surfUnicAsList.begin());
}

}  // namespace

void ParseContourSeq(std::string& text) {
  const std::size_t at = text.find('@');
  if (at != std::string::npos) text.resize(at);
  // The comma ends the last item; the blank after it stands for the padding
  // of the text, so that the final cut finds "," followed by a blank.
  std::string w(trimRight(text));
  w += ", ";
  for (;;) {
    const std::size_t s = w.find('*');
    if (s == std::string::npos) break;
    const std::size_t bAt = w.find(')', s + 1);
    const std::size_t cAt = w.find(',', s + 1);
    // Distances from the star are at least 1, which leaves 0 free to mean that the character was
    // not found.
    const std::size_t b = bAt == std::string::npos ? 0 : bAt - s;
    const std::size_t c = cAt == std::string::npos ? 0 : cAt - s;
    if (b == 0 && c == 0) break;
    const std::size_t i = (b == 0) ? c : (c == 0) ? b : std::min(b, c);
    if (DebugSwitch) {
      writeDebugLine(FreeLine().text("0sCONTOUR:").int2(static_cast<int>(s + 1)).text(w).line());
      writeDebugLine(FreeLine()
                         .text("istar rscob, icomma, i:")
                         .int2(static_cast<int>(s + 1))
                         .int2(static_cast<int>(b))
                         .int2(static_cast<int>(c))
                         .int2(static_cast<int>(i))
                         .line());
    }
    // A comma goes with the dropped item; a ")" stays to close its group.
    const std::size_t last = (i == c) ? s + i : s + i - 1;
    // Blanks instead of erasing, so positions stay put. "12,*13,14" keeps "12," and "14" with
    // blanks between them; "(12,*13),14" keeps its ")" and a comma that removeEmptyItems drops
    // later.
    for (std::size_t k = s; k <= last && k < w.size(); ++k) w[k] = ' ';
    if (DebugSwitch) writeDebugLine(FreeLine().text("*:").text(w).line());
  }
  const std::size_t cut = w.rfind(", ");
  if (DebugSwitch)
    writeDebugLine(
        FreeLine().text("icomma lastrscob:").int2(cut == std::string::npos ? 0 : static_cast<int>(cut + 1)).line());
  if (cut != std::string::npos) w.resize(cut);
  text = std::string(trimRight(w));
}

std::string MakeSurfAsList(std::string& text, int n) {
  std::string t;
  for (char c : text)
    if (c != ' ') t.push_back(c);
  // Copied before commas and brackets are changed, so the message shows the sequence as it was
  // given, apart from its blanks.
  const std::string forMessage = t;
  auto refuse = [&]() {
    ERROUT("TPGR", {ErrC(1, fitWidth(forMessage, kContourSeqWidth))});
    return std::string();
  };
  t = removeEmptyItems(t);
  if (DebugSwitch) writeDebugLine(FreeLine().text("0:").text(t).line());

  std::vector<int> grouped;  // surfAsList of the call
  Vector<int> groupedCode;   // surfAsListGroup of the call
  int g = 0;
  for (;;) {
    const std::size_t l = t.find('(');
    const std::size_t r = t.find(')');
    if (l == std::string::npos && r == std::string::npos) break;
    if (l == std::string::npos || r == std::string::npos || r <= l) return refuse();
    ++g;
    const std::string groupText = t.substr(l + 1, r - l - 1);
    // The bracket becomes a blank, so the next pass finds the next pair and the blank still
    // separates items: "1(2,3)4" is later read as 1, 2, 3, 4. In a nested group the text up to the
    // first ")" still holds a "(", which readSurfaceItems refuses.
    t[l] = ' ';
    t[r] = ' ';
    std::vector<int> items;
    if (DebugSwitch) {
      writeDebugLine(FreeLine().text("2:").text(t).line());
      writeDebugLine(FreeLine().text("3:").text(groupText).line());
    }
    if (!readSurfaceItems(groupText, items)) return refuse();
    if (grouped.size() + items.size() > kSurfAsListCapacity - 1) return refuse();
    for (int s : items) {
      grouped.push_back(s);
      groupedCode.push_back(10 * n + g);
    }
  }

  if (DebugSwitch) debugList("SubGRPs:surfAsList surfAsListGroup", grouped, groupedCode);
  std::vector<int> items;
  if (!readSurfaceItems(t, items)) return refuse();

  const int before = listCount();
  // Work goes on in copies, so a refusal further down leaves the shared arrays as they were.
  std::vector<int> list(surfUnicAsList.begin(), surfUnicAsList.begin() + before);
  std::vector<int> codes(surfUnicAsListGroup.begin(), surfUnicAsListGroup.begin() + before);
  for (int s : items) {
    if (std::find(list.begin(), list.end(), s) != list.end()) continue;  // first position wins
    int code = 10 * n;
    const auto at = std::find(grouped.begin(), grouped.end(), s);
    // The bracket code applies even if the surface first appears outside the brackets. With n = 2
    // and empty lists, "10,(11,12),13" gets the codes 20, 21, 21, 20.
    if (at != grouped.end()) code = groupedCode[at - grouped.begin()];
    list.push_back(s);
    codes.push_back(code);
  }
  // Keeps at least one EMPTY_CELL behind the last entry as the end mark.
  if (list.size() > kSurfUnicAsListCapacity - 1) return refuse();
  if (DebugSwitch) debugList("C:=surfUnicAsList surfUnicAsListGroup", list, codes);

  surfUnicAsList.fill(EMPTY_CELL);
  surfUnicAsListGroup.fill(EMPTY_CELL);
  std::copy(list.begin(), list.end(), surfUnicAsList.begin());
  std::copy(codes.begin(), codes.end(), surfUnicAsListGroup.begin());
  surfUnicAsListSize = static_cast<int>(list.size());

  // Shortens only the kept text; the surfaces beyond the cut are already in the list.
  if (t.size() > kContourSeqWidth) t.resize(kContourSeqWidth);
  text = std::string(trimRight(t));
  return text;
}

}  // namespace vz::kernel::frame

// The shipped message-text file: its structure as the message routine reads
// it, an entry for every code the kernel issues, and slots that match the
// arguments of every ERROUT call in the kernel's sources.

#include "kernel/frame/edit_format.h"
#include "kernel/frame/message_codes.h"
#include "kernel/frame/text_lib.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace vz::kernel::frame;

namespace {

// The message files under EXT and the kernel sources are both found from this root, so the tests
// do not depend on the working directory.
const fs::path kSource = fs::path(VZ_SOURCE_DIR);

// Binary mode keeps every byte as stored, which the comparison with the code page 866 form needs.
// A file that cannot be opened gives an empty string and no error, so callers have to check for
// that themselves.
std::string readBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// A final newline adds no empty last line. A carriage return would stay at the end of its line and
// count towards its length.
std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  std::istringstream in(text);
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

struct Entry {
  std::vector<std::string> lines;  ///< code line and text lines
  // F, E and D slots are all recorded as R, and A slots as C, so that the string can be compared
  // directly with Call::kinds.
  std::string kinds;               ///< slot kinds in order: I, R, C
  // Set by a slot that starts with "*"; such a slot adds no letter to kinds.
  bool addList = false;
};

// The entries of the file as the message routine finds them: the first line
// after the header whose columns 1-4 hold the code.
std::map<std::string, Entry> readEntries(const std::vector<std::string>& lines, std::vector<std::string>& faults) {
  std::map<std::string, Entry> entries;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::string& l = lines[i];
    // Between entries, blank lines and lines starting with "!", a space or "@" are passed over.
    // Inside an entry the loop below takes them as text, except for "@", which ends it.
    if (l.empty() || l[0] == '!' || l[0] == ' ' || l[0] == '@') continue;
    const std::string code = l.substr(0, 4);
    Entry e;
    e.lines.push_back(l);
    std::size_t k = i + 1;
    // Without an "@" line the entry runs to the end of the file, swallowing any entries after it;
    // the next check reports that.
    for (; k < lines.size() && lines[k].rfind('@', 0) != 0; ++k) e.lines.push_back(lines[k]);
    if (k >= lines.size()) faults.push_back(code + ": no end line");
    // The limit is 9 because lines also holds the code line: 1 + 8 text lines.
    if (e.lines.size() > 9) faults.push_back(code + ": more than 8 text lines");
    for (const std::string& t : e.lines) {
      std::size_t from = 0;
      // Collects the slots from left to right over all lines of the entry, the code line included.
      // For example, a text with [I3] and then [A] gives kinds "IC".
      while ((from = t.find('[', from)) != std::string::npos) {
        const std::size_t close = t.find(']', from);
        if (close == std::string::npos) {
          faults.push_back(code + ": slot without ]");
          // Leaves only this line; the entry's remaining lines are still searched for slots.
          break;
        }
        const std::string d = t.substr(from + 1, close - from - 1);
        const char c = d.empty() ? ' ' : d[0];
        std::string out;
        if (c == '*') e.addList = true;
        else if (c == 'I') {
          e.kinds += 'I';
          // Formats a sample value to test the descriptor; the text produced is not used, only
          // whether the edit succeeded.
          if (!editValue(d, FmtValue::I(1), out)) faults.push_back(code + ": bad descriptor " + d);
        } else if (c == 'F' || c == 'E' || c == 'D') {
          e.kinds += 'R';
          if (!editValue(d, FmtValue::R(1.0f), out)) faults.push_back(code + ": bad descriptor " + d);
        } else if (c == 'A') {
          e.kinds += 'C';
        } else {
          faults.push_back(code + ": unknown slot " + d);
        }
        from = close + 1;
      }
    }
    // The first entry of a code is the one kept, matching the routine's rule of taking the first
    // line found.
    if (entries.count(code)) faults.push_back(code + ": entry given twice");
    else entries.emplace(code, e);
    // Continues from the "@" line, which the loop's own increment then steps past.
    i = k;
  }
  return entries;
}

std::map<std::string, Entry> shippedEntries() {
  std::vector<std::string> faults;
  auto entries = readEntries(splitLines(readBytes(kSource / "EXT" / "ERRORS13.CNT")), faults);
  // The message is evaluated only when the check fails, so front() is never called on an empty
  // list. The check is not fatal: the entries are returned even when there are faults.
  EXPECT_TRUE(faults.empty()) << faults.front();
  return entries;
}

struct Call {
  std::string file;
  int line = 0;
  std::string code;
  std::string kinds;  ///< kinds of the arguments in slot order
  // True when kinds was really read from the call: either there are no parameters or they stand in
  // a braced list. When false, an empty kinds says nothing about the arguments.
  bool literalParams = false;
};

// The slot order of the arguments: by group, within a group integer, real, text.
std::string orderedKinds(std::vector<std::pair<int, char>> args) {
  auto rank = [](char k) { return k == 'I' ? 0 : k == 'R' ? 1 : 2; };
  // Groups sort by number first and the kind decides only within a group: {3,C}, {1,I}, {2,R}
  // becomes "IRC", while {1,C}, {1,I} becomes "IC".
  std::stable_sort(args.begin(), args.end(), [&](const auto& a, const auto& b) {
    return a.first != b.first ? a.first < b.first : rank(a.second) < rank(b.second);
  });
  std::string kinds;
  for (const auto& a : args) kinds += a.second;
  return kinds;
}

std::vector<Call> scanCalls() {
  std::vector<Call> calls;
  // Matches only codes written as a literal of one to four characters; a code held in a variable
  // is not found here. The backslash before the last quote must stay, since a bracket directly
  // followed by a quote would end the raw string early.
  const std::regex callRe(R"(ERROUT\s*\(\s*"([^"]{1,4})\")");
  // Captures the kind letter and the group number, which must be written in digits to match.
  const std::regex argRe(R"(Err([IRC])\s*\(\s*(\d+))");
  for (const auto& dirEntry : fs::recursive_directory_iterator(kSource / "kernel")) {
    const fs::path& p = dirEntry.path();
    if (!dirEntry.is_regular_file()) continue;
    if (p.extension() != ".cpp" && p.extension() != ".h") continue;
    // By the path inside the project: the checkout's own folder may be named "tests".
    if (fs::relative(p, kSource).string().find("/tests/") != std::string::npos) continue;
    const std::string text = readBytes(p);
    for (auto it = std::sregex_iterator(text.begin(), text.end(), callRe); it != std::sregex_iterator(); ++it) {
      // A call named in a comment is no call.
      const std::size_t lineStart = text.rfind('\n', static_cast<std::size_t>(it->position()));
      const std::size_t from = lineStart == std::string::npos ? 0 : lineStart + 1;
      if (text.substr(from, static_cast<std::size_t>(it->position()) - from).find("//") != std::string::npos) continue;
      Call c;
      c.file = fs::relative(p, kSource).string();
      c.code = (*it)[1].str();
      c.line = 1 + static_cast<int>(std::count(text.begin(), text.begin() + it->position(), '\n'));
      // Just past the code's closing quote, where either the call ends or the next argument
      // begins.
      std::size_t pos = static_cast<std::size_t>(it->position() + it->length());
      while (pos < text.size() && std::isspace(static_cast<unsigned char>(text[pos]))) ++pos;
      if (pos < text.size() && text[pos] == ')') {
        c.literalParams = true;  // no parameters at all
      } else if (pos < text.size() && text[pos] == ',') {
        ++pos;
        while (pos < text.size() && std::isspace(static_cast<unsigned char>(text[pos]))) ++pos;
        if (pos < text.size() && text[pos] == '{') {
          // Counts braces so that a nested pair inside an argument does not end the list too soon.
          int depth = 0;
          std::size_t end = pos;
          for (; end < text.size(); ++end) {
            if (text[end] == '{') ++depth;
            if (text[end] == '}' && --depth == 0) break;
          }
          const std::string body = text.substr(pos, end - pos + 1);
          std::vector<std::pair<int, char>> args;
          for (auto a = std::sregex_iterator(body.begin(), body.end(), argRe); a != std::sregex_iterator(); ++a)
            args.emplace_back(std::stoi((*a)[2].str()), (*a)[1].str()[0]);
          c.kinds = orderedKinds(args);
          c.literalParams = true;
        }
      }
      // Recorded even if the parameters could not be read, so its code is still checked against
      // the list and the file.
      calls.push_back(c);
    }
  }
  return calls;
}

}  // namespace

TEST(MessagesFile, ShippedFileIsTheCodePage866FormOfItsSource) {
  const std::string source = readBytes(kSource / "EXT" / "src" / "ERRORS13.CNT.utf8");
  const std::string shipped = readBytes(kSource / "EXT" / "ERRORS13.CNT");
  // Two unreadable files would both read as empty and compare equal, so an empty source stops the
  // test here.
  ASSERT_FALSE(source.empty());
  EXPECT_EQ(utf8To866(source), shipped) << "EXT/ERRORS13.CNT is out of date: convert EXT/src/ERRORS13.CNT.utf8";
}

TEST(MessagesFile, EntriesAreWellFormedAndFitTheMessageLine) {
  const auto lines = splitLines(readBytes(kSource / "EXT" / "ERRORS13.CNT"));
  ASSERT_GT(lines.size(), 2u);
  for (std::size_t i = 0; i < lines.size(); ++i)
    EXPECT_LE(lines[i].size(), 132u) << "line " << i + 1 << " is longer than a message line";
  std::vector<std::string> faults;
  const auto entries = readEntries(lines, faults);
  for (const auto& f : faults) ADD_FAILURE() << f;
  for (const auto& [code, e] : entries) {
    const std::string& codeLine = e.lines.front();
    const bool warning = code[0] == 'W' || code[0] == 'w';
    // A level follows the code directly, as in "W001.2", where column 5 is the point and column 6
    // the digit.
    if (codeLine.size() > 4 && codeLine[4] == '.') {
      EXPECT_TRUE(warning) << code << ": only warnings carry a level";
      // Fatal, because the next check reads the sixth character.
      ASSERT_GT(codeLine.size(), 5u);
      EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(codeLine[5]))) << code << ": a level needs its digit";
    } else {
      EXPECT_TRUE(codeLine.size() == 4 || codeLine[4] == ' ') << code << ": code must be followed by a blank";
    }
  }
}

TEST(MessagesFile, EveryKernelCodeHasAnEntry) {
  const auto entries = shippedEntries();
  for (const std::string_view code : kKernelMessageCodes)
    EXPECT_TRUE(entries.count(std::string(code))) << "no entry for " << code;
}

// The start-up checks the file against the kernel's list of codes: a code
// that a call issues and the list lacks would go unchecked.
TEST(MessagesFile, EveryCodeOfTheKernelSourcesIsInTheKernelsList) {
  const auto calls = scanCalls();
  // Guards against a scan that finds nothing, with which the loop below would pass without
  // checking a single call.
  EXPECT_FALSE(calls.empty());
  const std::set<std::string_view> listed(kKernelMessageCodes.begin(), kKernelMessageCodes.end());
  for (const Call& c : calls)
    EXPECT_TRUE(listed.count(c.code)) << c.file << ":" << c.line << ": " << c.code << " is not in kKernelMessageCodes";
}

TEST(MessagesFile, EveryCallInTheKernelSourcesMatchesItsEntry) {
  const auto entries = shippedEntries();
  const auto calls = scanCalls();
  EXPECT_FALSE(calls.empty());
  for (const Call& c : calls) {
    const auto it = entries.find(c.code);
    if (it == entries.end()) {
      ADD_FAILURE() << c.file << ":" << c.line << ": ERROUT(\"" << c.code << "\") has no entry in ERRORS13.CNT";
      // There is no entry to compare with, and it must not be dereferenced below.
      continue;
    }
    if (!c.literalParams) continue;  // parameters built elsewhere: not checked here
    EXPECT_EQ(c.kinds, it->second.kinds) << c.file << ":" << c.line << ": ERROUT(\"" << c.code << "\") passes ["
                                         << c.kinds << "], the text's slots take [" << it->second.kinds << "]";
  }
}

TEST(MessagesFile, CallScanFindsKindsInSlotOrder) {
  EXPECT_EQ(orderedKinds({{3, 'C'}, {1, 'I'}, {2, 'R'}}), "IRC");
  EXPECT_EQ(orderedKinds({{1, 'C'}, {1, 'I'}}), "IC");
}

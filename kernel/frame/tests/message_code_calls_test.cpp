// The codes the kernel can issue, derived from its sources rather than kept
// by hand: the functions that take a message code and bring it to ERROUT
// are found from ERROUT outwards (a function that passes one of its own
// parameters where a code goes is one more of them), and every call of any
// of them gives its code: a literal, or a variable or field whose value is
// set from literals or from a function that returns them. The start-up's
// list must be exactly that set, so a code issued through a new wrapper, or
// a new code through an old one, is not left unchecked.

#include "kernel/frame/message_codes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Token {
  enum Kind { Id, Str, Other } kind;
  std::string text;  ///< a literal with its quotes
  int line;
};

struct Source {
  std::string path;
  std::vector<Token> tokens;
};

bool isIdStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool isIdChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

/// The tokens of a C++ text: comments dropped, literals whole (raw ones too).
std::vector<Token> tokenize(const std::string& s) {
  std::vector<Token> out;
  int line = 1;
  std::size_t i = 0;
  auto advance = [&](std::size_t to) {
    line += static_cast<int>(std::count(s.begin() + static_cast<long>(i), s.begin() + static_cast<long>(to), '\n'));
    i = to;
  };
  while (i < s.size()) {
    const char c = s[i];
    if (std::isspace(static_cast<unsigned char>(c))) {
      advance(i + 1);
    } else if (s.compare(i, 2, "//") == 0) {
      advance(std::min(s.find('\n', i), s.size()));
    } else if (s.compare(i, 2, "/*") == 0) {
      advance(std::min(s.find("*/", i + 2), s.size() - 2) + 2);
    } else if (c == 'R' && i + 1 < s.size() && s[i + 1] == '"') {
      const std::size_t open = s.find('(', i);
      const std::string close = ")" + s.substr(i + 2, open - i - 2) + "\"";
      const std::size_t end = s.find(close, open) + close.size();
      out.push_back({Token::Str, s.substr(i + 1, end - i - 1), line});
      advance(end);
    } else if (c == '"' || c == '\'') {
      std::size_t j = i + 1;
      while (j < s.size() && s[j] != c) j += s[j] == '\\' ? 2 : 1;
      out.push_back({c == '"' ? Token::Str : Token::Other, s.substr(i, j + 1 - i), line});
      advance(j + 1);
    } else if (isIdStart(c)) {
      std::size_t j = i;
      while (j < s.size() && isIdChar(s[j])) ++j;
      out.push_back({Token::Id, s.substr(i, j - i), line});
      advance(j);
    } else if (std::isdigit(static_cast<unsigned char>(c))) {
      std::size_t j = i;  // digit separators ('), suffixes, exponents
      while (j < s.size() && (isIdChar(s[j]) || s[j] == '.' || s[j] == '\'')) ++j;
      out.push_back({Token::Other, s.substr(i, j - i), line});
      advance(j);
    } else {
      const std::size_t n =
          s.compare(i, 2, "::") == 0 || s.compare(i, 2, "->") == 0 || s.compare(i, 2, "==") == 0 ? 2 : 1;
      out.push_back({Token::Other, s.substr(i, n), line});
      advance(i + n);
    }
  }
  return out;
}

/// The index of the bracket that closes the one at `open`.
std::size_t closing(const std::vector<Token>& t, std::size_t open) {
  const std::string o = t[open].text;
  const std::string c = o == "(" ? ")" : o == "[" ? "]" : "}";
  int depth = 0;
  for (std::size_t j = open; j < t.size(); ++j) {
    if (t[j].kind != Token::Other) continue;
    if (t[j].text == o) ++depth;
    else if (t[j].text == c && --depth == 0) return j;
  }
  return t.size() - 1;
}

using Tokens = std::vector<Token>;

/// The arguments of the call whose "(" is at `open`, split at its own commas.
std::vector<Tokens> arguments(const Tokens& t, std::size_t open) {
  std::vector<Tokens> out(1);
  int depth = 0;
  const std::size_t end = closing(t, open);
  for (std::size_t j = open + 1; j < end; ++j) {
    const std::string& x = t[j].text;
    if (t[j].kind == Token::Other && (x == "(" || x == "[" || x == "{")) ++depth;
    if (t[j].kind == Token::Other && (x == ")" || x == "]" || x == "}")) --depth;
    if (depth == 0 && t[j].kind == Token::Other && x == ",") out.emplace_back();
    else out.back().push_back(t[j]);
  }
  if (out.size() == 1 && out[0].empty()) out.clear();
  return out;
}

/// A function or a named lambda with a body.
struct Definition {
  const Source* file;
  std::string name;
  std::vector<std::string> params;  ///< names, in order
  std::size_t begin, end;           ///< the body's braces
};

const std::set<std::string> kNotNames = {"if",       "for",      "while",    "switch",   "catch",
                                         "return",   "sizeof",   "decltype", "alignof",  "static_assert",
                                         "noexcept", "operator", "defined",  "requires", "throw"};

std::vector<std::string> paramNames(const Tokens& t, std::size_t open) {
  // A parameter's type may hold commas between its angle brackets.
  std::vector<Tokens> params;
  int angles = 0;
  for (Tokens& a : arguments(t, open)) {
    if (angles > 0) {
      params.back().push_back({Token::Other, ",", 0});
      params.back().insert(params.back().end(), a.begin(), a.end());
    } else {
      params.push_back(a);
    }
    for (const Token& x : a) angles += x.text == "<" ? 1 : x.text == ">" ? -1 : 0;
  }
  std::vector<std::string> names;
  for (Tokens p : params) {
    const auto eq = std::find_if(p.begin(), p.end(), [](const Token& x) { return x.text == "="; });
    p.erase(eq, p.end());
    std::string last;
    for (const Token& x : p)
      if (x.kind == Token::Id) last = x.text;
    names.push_back(last);
  }
  return names;
}

std::size_t bodyAfter(const Tokens& t, std::size_t close) {
  std::size_t q = close + 1;
  while (q < t.size() && (t[q].text == "const" || t[q].text == "noexcept" || t[q].text == "override" ||
                          t[q].text == "final" || t[q].text == "mutable"))
    ++q;
  if (q < t.size() && t[q].text == "->")
    while (q < t.size() && t[q].text != "{" && t[q].text != ";") ++q;
  return q < t.size() && t[q].text == "{" ? q : 0;
}

std::vector<Definition> definitions(const Source& f) {
  std::vector<Definition> out;
  const Tokens& t = f.tokens;
  for (std::size_t i = 0; i + 1 < t.size(); ++i) {
    if (t[i].kind == Token::Id && !kNotNames.count(t[i].text) && t[i + 1].text == "(") {
      const std::size_t close = closing(t, i + 1);
      if (const std::size_t body = bodyAfter(t, close))
        out.push_back({&f, t[i].text, paramNames(t, i + 1), body, closing(t, body)});
    }
    // auto name = [captures](parameters) { ... }
    if (t[i].text == "[" && i >= 2 && t[i - 1].text == "=" && t[i - 2].kind == Token::Id) {
      const std::size_t captures = closing(t, i);
      if (captures + 1 < t.size() && t[captures + 1].text == "(") {
        const std::size_t close = closing(t, captures + 1);
        if (const std::size_t body = bodyAfter(t, close))
          out.push_back({&f, t[i - 2].text, paramNames(t, captures + 1), body, closing(t, body)});
      }
    }
  }
  return out;
}

/// A call, not a declaration: what stands before the name is no type.
bool isCall(const Tokens& t, std::size_t i) {
  if (i + 1 >= t.size() || t[i].kind != Token::Id || t[i + 1].text != "(") return false;
  if (i == 0) return true;
  const Token& before = t[i - 1];
  if (before.kind == Token::Id)
    return before.text == "return" || before.text == "else" || before.text == "case" || before.text == "throw";
  if ((before.text == "*" || before.text == "&") && i >= 2 && t[i - 2].kind == Token::Id) return false;
  return true;
}

bool looksLikeCode(const std::string& literal) {
  const std::string s = literal.substr(1, literal.size() - 2);
  return !s.empty() && s.size() <= 4 && std::isalpha(static_cast<unsigned char>(s[0])) &&
         std::all_of(s.begin(), s.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
}

struct Scan {
  /// Every function that takes a code, with the positions its codes take.
  std::map<std::string, std::set<std::size_t>> takers;
  /// Every code issued, with the first place that issues it.
  std::map<std::string, std::string> codes;
  /// Calls whose code was not found: the derivation would miss it.
  std::vector<std::string> unresolved;
};

Scan scanSources(const std::vector<Source>& files) {
  std::vector<Definition> defs;
  for (const Source& f : files) {
    const std::vector<Definition> d = definitions(f);
    defs.insert(defs.end(), d.begin(), d.end());
  }
  // The code positions of each function found to take a code; a call in a
  // file that has its own function of that name is a call of that one.
  std::map<const Definition*, std::set<std::size_t>> takes;
  std::map<std::pair<const Source*, std::string>, std::vector<const Definition*>> own;
  for (const Definition& d : defs) own[{d.file, d.name}].push_back(&d);
  auto positions = [&](const Source& f, const std::string& name) {
    std::set<std::size_t> out;
    if (name == "ERROUT") return std::set<std::size_t>{0};
    const auto mine = own.find({&f, name});
    for (const auto& [d, p] : takes)
      if (d->name == name && (mine == own.end() || d->file == &f)) out.insert(p.begin(), p.end());
    return out;
  };
  for (bool grew = true; grew;) {
    grew = false;
    for (const Definition& d : defs) {
      const Tokens& t = d.file->tokens;
      for (std::size_t i = d.begin; i < d.end; ++i) {
        if (!isCall(t, i) || t[i].text == d.name) continue;
        const std::set<std::size_t> code = positions(*d.file, t[i].text);
        if (code.empty()) continue;
        const std::vector<Tokens> args = arguments(t, i + 1);
        for (const std::size_t k : code) {
          if (k >= args.size()) continue;
          const bool literal =
              std::any_of(args[k].begin(), args[k].end(), [](const Token& x) { return x.kind == Token::Str; });
          for (std::size_t p = 0; p < d.params.size() && !literal; ++p)
            if (std::any_of(args[k].begin(), args[k].end(), [&](const Token& x) { return x.text == d.params[p]; }))
              grew |= takes[&d].insert(p).second;
        }
      }
    }
  }
  Scan scan;
  scan.takers["ERROUT"] = {0};
  for (const auto& [d, p] : takes) scan.takers[d->name].insert(p.begin(), p.end());

  auto innermost = [&](const Source& f, std::size_t i) -> const Definition* {
    const Definition* best = nullptr;
    for (const Definition& d : defs)
      if (d.file == &f && d.begin < i && i < d.end && (!best || d.end - d.begin < best->end - best->begin)) best = &d;
    return best;
  };
  auto codesIn = [](const Tokens& t, std::size_t from, std::size_t to, std::vector<std::string>& out) {
    for (std::size_t j = from; j < to; ++j)
      if (t[j].kind == Token::Str && looksLikeCode(t[j].text)) out.push_back(t[j].text.substr(1, t[j].text.size() - 2));
  };
  // The codes a name is given in the function (or file): `name = ...;`,
  // `name[] = {...};`, `name{...}`, and what a function called there returns.
  auto valuesOf = [&](const Source& f, const Definition* where, const std::string& name) {
    std::vector<std::string> out;
    const Tokens& t = f.tokens;
    const std::size_t from = where ? where->begin : 0, to = where ? where->end : t.size();
    for (std::size_t i = from; i < to; ++i) {
      if (t[i].kind != Token::Id || t[i].text != name) continue;
      std::size_t q = i + 1;
      if (q < to && t[q].text == "[") q = closing(t, q) + 1;
      if (q >= to || (t[q].text != "=" && t[q].text != "{")) continue;
      std::size_t end = q;
      while (end < to && t[end].text != ";") end = t[end].text == "{" ? closing(t, end) + 1 : end + 1;
      codesIn(t, q, end, out);
      for (std::size_t j = q; j + 1 < end; ++j) {
        if (!isCall(t, j)) continue;
        for (const Definition& g : defs) {
          if (g.name != t[j].text) continue;
          const Tokens& gt = g.file->tokens;
          for (std::size_t r = g.begin; r < g.end; ++r) {
            if (gt[r].text != "return") continue;
            std::size_t e = r;
            while (e < g.end && gt[e].text != ";") ++e;
            codesIn(gt, r, e, out);
          }
        }
      }
    }
    return out;
  };

  for (const Source& f : files) {
    const Tokens& t = f.tokens;
    for (std::size_t i = 0; i < t.size(); ++i) {
      if (!isCall(t, i)) continue;
      const std::set<std::size_t> code = positions(f, t[i].text);
      if (code.empty()) continue;
      const Definition* where = innermost(f, i);
      const std::vector<Tokens> args = arguments(t, i + 1);
      for (const std::size_t k : code) {
        if (k >= args.size()) continue;  // a default, which the taker's own calls show
        const Tokens& a = args[k];
        const std::string place = f.path + ":" + std::to_string(t[i].line) + " " + t[i].text;
        std::vector<std::string> found;
        codesIn(a, 0, a.size(), found);
        bool literal = false;  // a literal that is no code: "*..." asks for no message
        for (const Token& x : a) literal |= x.kind == Token::Str && !looksLikeCode(x.text) && x.text[1] == '*';
        if (found.empty() && !literal) {
          bool forwarded = false;  // the caller's own code parameter: its callers give the code
          for (const Token& x : a) {
            if (x.kind != Token::Id) continue;
            if (where && takes.count(where)) {
              const auto p = std::find(where->params.begin(), where->params.end(), x.text);
              if (p != where->params.end() && takes[where].count(static_cast<std::size_t>(p - where->params.begin())))
                forwarded = true;
            }
            const std::vector<std::string> v = valuesOf(f, where, x.text);
            found.insert(found.end(), v.begin(), v.end());
          }
          if (found.empty() && !forwarded) scan.unresolved.push_back(place);
        }
        for (const std::string& c : found) scan.codes.emplace(c, place);
      }
    }
  }
  return scan;
}

std::vector<Source> kernelSources() {
  const fs::path root = fs::path(VZ_SOURCE_DIR);
  std::vector<Source> files;
  for (const auto& e : fs::recursive_directory_iterator(root / "kernel")) {
    const fs::path& p = e.path();
    if (!e.is_regular_file() || (p.extension() != ".cpp" && p.extension() != ".h")) continue;
    const std::string rel = fs::relative(p, root).string();
    if (rel.find("/tests/") != std::string::npos) continue;
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    files.push_back({rel, tokenize(ss.str())});
  }
  return files;
}

}  // namespace

TEST(MessageCodeCalls, TheStartupListIsEveryCodeTheKernelSourcesIssue) {
  const Scan scan = scanSources(kernelSources());
  for (const std::string& u : scan.unresolved) ADD_FAILURE() << u << ": the code it is given is not found";
  const std::set<std::string> listed(vz::kernel::frame::kKernelMessageCodes.begin(),
                                     vz::kernel::frame::kKernelMessageCodes.end());
  for (const auto& [code, place] : scan.codes)
    EXPECT_TRUE(listed.count(code)) << place << " issues " << code << ", which kKernelMessageCodes lacks";
  for (const std::string& code : listed)
    EXPECT_TRUE(scan.codes.count(code)) << code << " is listed, and no call of the kernel issues it";
  EXPECT_GT(scan.takers.size(), 1u) << "no wrapper of ERROUT found";
}

// The derivation on small sources of its own: a wrapper of a wrapper, the
// code as a later parameter, a code chosen into a variable, one returned in
// a record by a function, a lambda wrapper, a function of a taker's name
// that takes none, the "no message" form, and a code the scan cannot see.
TEST(MessageCodeCalls, TheScanFollowsEveryFormOfPassingACode) {
  const std::vector<Source> files = {
      {"a.cpp", tokenize(R"(
        void ERROUT(std::string_view code, const std::vector<ErrParam>& p = {}, int row = 0, int col = 0);
        void raise(std::string_view code, int row) { frame::ERROUT(code, {}, row); }
        void raiseTwice(int row, const char* code) { raise(code, row); }  // raise("X000") in a comment
        struct Codes { const char* one; const char* two; };
        Codes codesOf(int k) { if (k) return {"A001", "A002"}; return {"A003", "A004"}; }
        void checks(bool found, int k) {
          raise("A005", 1);
          raiseTwice(2, "A006");
          const char* code = found ? "A007" : "A008";
          frame::ERROUT(code);
          const Codes codes = codesOf(k);
          raise(codes.two, 3);
          auto warn = [&](std::string_view c, int v) { ERROUT(c, {ErrI(1, v)}); };
          warn("A009", 4);
          raise("*TPZ", 5);
          raise(nameFromElsewhere(), 6);
        }
      )")},
      {"b.cpp", tokenize(R"(
        void warn(const std::string& text) { logLine(text); }
        void other() { warn("B001 not a code"); warn("B002"); }
      )")},
  };
  const Scan scan = scanSources(files);
  std::set<std::string> codes;
  for (const auto& [code, place] : scan.codes) codes.insert(code);
  EXPECT_EQ(codes, (std::set<std::string>{"A001", "A002", "A003", "A004", "A005", "A006", "A007", "A008", "A009"}));
  EXPECT_EQ(scan.takers.at("raise"), std::set<std::size_t>{0});
  EXPECT_EQ(scan.takers.at("raiseTwice"), std::set<std::size_t>{1});
  ASSERT_EQ(scan.unresolved.size(), 1u) << ::testing::PrintToString(scan.unresolved);
  EXPECT_EQ(scan.unresolved[0], "a.cpp:17 raise");
}

/*
 * Turns the board's colour and size sets into comma-separated text and back, and reads and writes
 * the current sets in boardState(). InstallBoardOptionHooks puts four lambdas into the model
 * state, so the options layer goes through these same converters. Reading splits the text into
 * words and matches them to the primitive kinds by position.
 */
#include "workbench/board/color_sets.h"

#include "workbench/board/board_state.h"
#include "workbench/board/line_entities.h"
#include "workbench/model/model_state.h"

#include <algorithm>
#include <vector>

namespace vz::board {

void InstallBoardOptionHooks() {
  auto& h = model::modelState().BoardOptionHooks;
  h.SetColorSet = [](const std::string& text) { boardState().CURRENT_ColorGamma = GetColorSetFromString(text); };
  h.SetSizeSet = [](const std::string& text) { boardState().CURRENT_EntitySize = GetEntitySizeDefFromString(text); };
  h.GetColorSet = [] { return GetColorSetAsString(boardState().CURRENT_ColorGamma); };
  h.GetSizeSet = [] { return GetEntitySizeDefAsString(boardState().CURRENT_EntitySize); };
}

TColorGamma GetCurrentColorGamma() { return boardState().CURRENT_ColorGamma; }
void SetCurrentColorGamma(const TColorGamma& g) { boardState().CURRENT_ColorGamma = g; }
TEntitySize GetCurrentEntitySize() { return boardState().CURRENT_EntitySize; }
void SetCurrentEntitySize(const TEntitySize& s) { boardState().CURRENT_EntitySize = s; }

namespace {

// Words between runs of blanks and commas; empty fields are no words.
std::vector<std::string> words(const std::string& text) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : text) {
    if (c == ' ' || c == ',') {
      if (!cur.empty()) out.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) out.push_back(cur);
  return out;
}

// Parses in 64 bits and checks the range before narrowing. On false v keeps its value, so the
// caller's default survives.
bool wordAsInt(const std::vector<std::string>& w, std::size_t i, std::int32_t& v) {
  std::int64_t x = 0;
  if (i >= w.size() || !TryTextToInt64(w[i], x) || x < INT32_MIN || x > INT32_MAX) return false;
  v = static_cast<std::int32_t>(x);
  return true;
}

}  // namespace

std::string GetColorSetAsString(const TColorGamma& g) {
  std::string s;
  for (TColor c : g) s += std::to_string(static_cast<std::int32_t>(c)) + ",";
  return s;
}

// A slot whose word is missing or unreadable keeps its current colour. Empty fields are dropped
// before matching, so "255,,0" sets slots 0 and 1.
TColorGamma GetColorSetFromString(const std::string& text) {
  TColorGamma g = boardState().CURRENT_ColorGamma;
  if (text.empty()) return g;
  const auto w = words(text);
  for (std::size_t i = 0; i < g.size(); ++i) {
    std::int32_t v = 0;
    if (wordAsInt(w, i, v)) g[i] = static_cast<TColor>(v);
  }
  return g;
}

std::string GetEntitySizeDefAsString(const TEntitySize& s) {
  std::string out;
  // Sizes are raised to the floor here too: a stored 0 or 1 is written as 2.
  for (std::int32_t v : s) out += std::to_string(std::max(v, MIN_ENTITY_SIZE)) + ",";
  return out;
}

// Empty text keeps the current sizes, but in any other text a bad or missing word becomes the
// floor: "1,x,7" gives 2, 2, 7 and then 2 for the rest.
TEntitySize GetEntitySizeDefFromString(const std::string& text) {
  if (text.empty()) return boardState().CURRENT_EntitySize;
  TEntitySize s{};
  const auto w = words(text);
  for (std::size_t i = 0; i < s.size(); ++i) {
    std::int32_t v = MIN_ENTITY_SIZE;
    if (!wordAsInt(w, i, v)) v = MIN_ENTITY_SIZE;
    s[i] = std::max(v, MIN_ENTITY_SIZE);
  }
  return s;
}

}  // namespace vz::board

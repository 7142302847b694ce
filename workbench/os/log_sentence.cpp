#include "workbench/os/log_sentence.h"

namespace vz::os {

namespace {

bool allDigits(std::string_view t) {
  if (!t.empty() && t.front() == '-') t.remove_prefix(1);
  if (t.empty()) return false;
  for (char c : t)
    if (c < '0' || c > '9') return false;
  return true;
}

std::string_view trimmedRight(std::string_view t) {
  while (!t.empty() && (t.back() == ' ' || t.back() == '\n' || t.back() == '\r')) t.remove_suffix(1);
  return t;
}

}  // namespace

std::string messageSentence(std::string_view line) {
  std::string_view t = trimmedRight(line);
  // The box's answer: the log line of a box ends with it.
  constexpr std::string_view result = " mrRes= ";
  if (const size_t r = t.rfind(result); r != std::string_view::npos && allDigits(t.substr(r + result.size())))
    t = trimmedRight(t.substr(0, r));
  // The code line a box shows under its text, last in it; without the box
  // it is a bare number (65535 for a code word that holds none, as "{ERR}").
  constexpr std::string_view code = "Код ошибки: ";
  if (const size_t c = t.rfind(code); c != std::string_view::npos && allDigits(t.substr(c + code.size())) &&
                                      (c == 0 || t[c - 1] == '\n' || t[c - 1] == ' '))
    t = trimmedRight(t.substr(0, c));
  return std::string(t);
}

}  // namespace vz::os

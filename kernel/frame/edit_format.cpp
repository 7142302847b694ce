#include "kernel/frame/edit_format.h"

namespace vz::kernel::frame {

struct EditFormat::Node {};

EditFormat EditFormat::parse(std::string_view) { EditFormat f; f.m_error = "не готово"; return f; }
WriteResult writeFormatted(const EditFormat&, const FmtValues&) { return {{""}, "не готово"}; }
WriteResult writeFormatted(std::string_view, const FmtValues&) { return {{""}, "не готово"}; }
std::string formatLine(std::string_view, const FmtValues&) { return {}; }
bool editValue(std::string_view, const FmtValue&, std::string&) { return false; }
std::string editInteger(std::int64_t, int w, int, bool) { return std::string(w > 0 ? w : 0, '*'); }
std::string editFixed(double, int w, int, bool) { return std::string(w > 0 ? w : 0, '*'); }
std::string editExponent(double, int w, int, int, char, bool) { return std::string(w > 0 ? w : 0, '*'); }
std::string editText(std::string_view s, int) { return std::string(s); }
int readFormatted(const EditFormat&, const std::vector<std::string>&, const std::vector<ReadTarget>&, std::string*) {
  return kReadBadFormat;
}
int readFormatted(std::string_view, std::string_view, const std::vector<ReadTarget>&, std::string*) {
  return kReadBadFormat;
}

}  // namespace vz::kernel::frame

#include "kernel/input/drawing_update.h"

#include "kernel/frame/array_utils.h"
#include "kernel/frame/edit_format.h"
#include "kernel/frame/format_catalogue.h"
#include "kernel/frame/run_clock.h"
#include "kernel/frame/text_lib.h"
#include "kernel/input/drawing_tables.h"

#include <cmath>
#include <filesystem>
#include <fstream>

namespace vz::kernel::input {

using frame::ErrC;
using frame::ErrI;

DrawingUpdateContext drawingUpdateContext;

namespace {

constexpr std::size_t kDrawingNameWidth = 8;
constexpr std::size_t kCheckPathWidth = 79;
constexpr float kChanged = 1e-6f;

std::string head(std::string_view s, std::size_t n) { return std::string(s.substr(0, std::min(n, s.size()))); }
std::string trimmed(std::string_view s) { return std::string(frame::trimBoth(s)); }

void line(std::ostream& out, std::string_view text) { frame::WriteTrimmedToUnit(out, text); }

std::string shortText(float v) { return frame::RealToShortStr(v); }

std::string signedText(float v) { return (v >= 0.0f ? "+" : "") + shortText(v); }

std::string nominalPrefix(float coefficient) {
  const DrawingUpdateContext& c = drawingUpdateContext;
  if (frame::EQreal(coefficient, 2.0f)) return c.prefixDiameter;
  if (frame::EQreal(coefficient, -2.0f)) return c.prefixRadius;
  if (frame::EQreal(coefficient, -1.0f)) return c.prefixMinus;
  return "";
}

const CheckRecord* findRecord(const std::vector<CheckRecord>& records, const std::string& handle,
                              const std::string& name, const std::int32_t* key) {
  for (const CheckRecord& r : records)
    if (trimmed(r.handle) == handle && trimmed(r.name) == name && (key == nullptr || r.key == *key)) return &r;
  return nullptr;
}

void writeUpdateRecord(std::ostream& out, const UpdateTexts& tx, float nominal, float upper, float lower,
                       float coefficient) {
  const std::string code = trimmed(tx.code);
  const bool dimension = code.empty();
  line(out, frame::trimRight(tx.source));
  line(out, dimension ? "__DD" : "_$TA");
  line(out, trimmed(tx.name));
  line(out, code + "1");
  const std::string prefix = dimension ? nominalPrefix(coefficient) : std::string();
  const std::string nominalText = shortText(frame::RoundToDigits(nominal, 3));
  std::string work;
  if (std::fabs(upper + lower) < kChanged) {
    line(out, prefix + nominalText + drawingUpdateContext.prefixSymmetric + shortText(upper));
    line(out, code + "2");
    out << " \n";
    line(out, code + "3");
    out << " \n";
  } else {
    line(out, prefix + nominalText);
    WriteDatValue(out, code + "2", work, upper);
    WriteDatValue(out, code + "3", work, lower);
  }
  line(out, "@@@");
}

}  // namespace

bool isPlainFileName(std::string_view name) {
  if (frame::isBlank(name)) return false;
  if (name.find('/') != std::string_view::npos || name.find('\\') != std::string_view::npos) return false;
  if (name.find("..") != std::string_view::npos) return false;
  for (unsigned char c : name)
    if (c < 0x20 || c == 0x7f) return false;
  return true;
}

void WriteDatValue(std::ostream& out, std::string_view label, std::string& work, float value) {
  line(out, label);
  work = signedText(value);
  if (work.empty()) out << '\n';
  else line(out, work);
}

std::vector<CheckRecord> readCheckFile(const std::string& path) {
  std::vector<CheckRecord> records;
  std::ifstream in(path, std::ios::binary);
  if (!in) return records;
  const std::string format = frame::FOUT(5, 45);
  for (std::string text; std::getline(in, text);) {
    if (!text.empty() && text.back() == '\r') text.pop_back();
    CheckRecord r;
    if (frame::readFormatted(format, text, {&r.handle, &r.name, &r.key, &r.nominal, &r.upper, &r.lower}) !=
        frame::kReadOk)
      break;
    if (static_cast<int>(records.size()) >= kCheckRecordCapacity) {
      frame::printS(frame::utf8To866(" UPDATE_M: в файле проверки больше 200 записей, остальные не учтены: ") + path);
      break;
    }
    records.push_back(std::move(r));
  }
  return records;
}

void UpdateDrawingDims(const std::vector<UpdateDim>& dims, const std::vector<UpdateTexts>& texts,
                       std::int32_t keyComponent, bool keyPerDimension) {
  DrawingUpdateContext& ctx = drawingUpdateContext;
  if (ctx.updateMode == 0) return;
  auto textsAt = [&](int address) -> const UpdateTexts* {
    if (address < 1 || address > static_cast<int>(texts.size())) return nullptr;
    return &texts[static_cast<std::size_t>(address - 1)];
  };
  // The drawing code.
  std::string code;
  for (int a = 1; a <= 5; ++a)
    if (const UpdateTexts* t = textsAt(a); t != nullptr && !frame::isBlank(t->source)) code = head(t->source, 2);
  if (code.empty()) return;
  if (!isPlainFileName(code)) {
    raiseDrawingMessage("W556", {ErrC(1, code)});
    return;
  }
  // The check records.
  const std::vector<CheckRecord> records = readCheckFile(head(ctx.drawingDir + code + ".CHK", kCheckPathWidth));
  // Drawing by drawing.
  std::vector<bool> done(dims.size(), false);
  for (std::size_t g = 0; g < dims.size(); ++g) {
    if (done[g]) continue;
    const UpdateTexts* first = textsAt(dims[g].address);
    const std::string drawing = first ? head(frame::fitWidth(first->source, kDrawingNameWidth), kDrawingNameWidth)
                                      : std::string(kDrawingNameWidth, ' ');
    const std::string drawingName = trimmed(drawing);
    const bool safe = isPlainFileName(drawingName);
    if (!safe) raiseDrawingMessage("W556", {ErrC(1, drawingName)});
    std::ofstream out;
    for (std::size_t i = g; i < dims.size(); ++i) {
      const UpdateTexts* tx = textsAt(dims[i].address);
      const std::string own = tx ? head(frame::fitWidth(tx->source, kDrawingNameWidth), kDrawingNameWidth)
                                 : std::string(kDrawingNameWidth, ' ');
      if (done[i] || own != drawing) continue;
      done[i] = true;
      if (!safe || tx == nullptr) continue;
      // The dimension against its check record.
      const UpdateDim& d = dims[i];
      float nominal = d.nominal, upper = d.upper, lower = d.lower;
      frame::ScaleNomBOHO(nominal, upper, lower, d.coefficient);
      const std::string name = trimmed(tx->name);
      const CheckRecord* rec = findRecord(records, drawingName, name, nullptr);
      bool changed = records.empty();
      if (!records.empty()) {
        if (rec == nullptr) {
          raiseDrawingMessage("W555", {ErrC(1, drawingName), ErrC(2, name)});
          continue;
        }
        const std::int32_t key =
            d.operation * 100000 + (keyPerDimension ? d.keyComponent : keyComponent) + d.second * 100;
        if (rec->key != key) {
          const CheckRecord* same = findRecord(records, drawingName, name, &key);
          if (same == nullptr) {
            const std::int32_t op = rec->key / 100000;
            raiseDrawingMessage("W550", {ErrC(1, d.designation), ErrI(2, d.operation), ErrI(3, d.second), ErrI(4, op),
                                         ErrI(5, rec->key / 100 - 1000 * op)});
            continue;
          }
          rec = same;
        }
        changed = std::fabs(nominal - rec->nominal) >= kChanged || std::fabs(upper - rec->upper) >= kChanged ||
                  std::fabs(lower - rec->lower) >= kChanged;
      }
      if (!changed) continue;
      // The update file of the drawing, opened before its first record.
      if (!out.is_open()) {
        const std::string path = ctx.drawingDir + drawingName + ".DAT";
        bool again = false;
        for (const std::string& w : ctx.writtenDrawings) again = again || w == drawingName;
        std::error_code ec;
        const bool append = again && std::filesystem::exists(path, ec);
        out.open(path, std::ios::binary | (append ? std::ios::app : std::ios::trunc));
        if (!again) ctx.writtenDrawings.push_back(drawingName);
      }
      writeUpdateRecord(out, *tx, nominal, upper, lower, d.coefficient);
    }
    if (out.is_open()) out.close();
  }
}

}  // namespace vz::kernel::input

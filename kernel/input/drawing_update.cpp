#include "kernel/input/drawing_update.h"

#include "kernel/frame/array_utils.h"
#include "kernel/frame/edit_format.h"
#include "kernel/frame/format_catalogue.h"
#include "kernel/frame/int_indexed.h"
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

#pragma GCC diagnostic push
// GCC 12 warns falsely of overlapping copies in std::string insert and replace once they are inlined.
#pragma GCC diagnostic ignored "-Wrestrict"
std::string signedText(float v) { return (v >= 0.0f ? "+" : "") + shortText(v); }
#pragma GCC diagnostic pop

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

/// The texts of a dimension by its 1-based table address (none outside the table).
const UpdateTexts* textsAt(frame::Span<const UpdateTexts> texts, int address) {
  if (address < 1 || address > texts.count()) return nullptr;
  return &texts(address);
}

/// The first eight bytes of a source text, which name the drawing (blank without texts).
std::string drawingField(const UpdateTexts* tx) {
  return tx ? head(frame::fitWidth(tx->source, kDrawingNameWidth), kDrawingNameWidth)
            : std::string(kDrawingNameWidth, ' ');
}

/// The code that names the check file: the first two bytes of the last
/// non-blank source among the first five addresses.
std::string drawingCode(const std::vector<UpdateTexts>& texts) {
  std::string code;
  for (int a = 1; a <= 5; ++a)
    if (const UpdateTexts* t = textsAt(texts, a); t != nullptr && !frame::isBlank(t->source)) code = head(t->source, 2);
  return code;
}

/// A dimension's values as the update writes them.
struct ScaledValues {
  float nominal = 0.0f, upper = 0.0f, lower = 0.0f;
};

bool differs(const ScaledValues& v, const CheckRecord& rec) {
  return std::fabs(v.nominal - rec.nominal) >= kChanged || std::fabs(v.upper - rec.upper) >= kChanged ||
         std::fabs(v.lower - rec.lower) >= kChanged;
}

/// Opens the update file of a drawing before its first record: a drawing
/// already written in this run is appended to.
void openUpdateFile(std::ofstream& out, const std::string& drawingName) {
  DrawingUpdateContext& ctx = drawingUpdateContext;
  const std::string path = ctx.drawingDir + drawingName + ".DAT";
  bool again = false;
  for (const std::string& w : ctx.writtenDrawings) again = again || w == drawingName;
  std::error_code ec;
  const bool append = again && std::filesystem::exists(path, ec);
  out.open(path, std::ios::binary | (append ? std::ios::app : std::ios::trunc));
  if (!again) ctx.writtenDrawings.push_back(drawingName);
}

/// One call of the update: the dimensions are taken drawing by drawing, in
/// the order of each drawing's first dimension.
struct UpdateRun {
  const std::vector<UpdateDim>& dims;
  const std::vector<UpdateTexts>& texts;
  std::vector<CheckRecord> records;
  std::int32_t keyComponent;
  bool keyPerDimension;
  std::vector<bool> done;

  /// The key of a dimension in the check file.
  std::int32_t keyOf(const UpdateDim& d) const {
    return d.operation * 100000 + (keyPerDimension ? d.keyComponent : keyComponent) + d.second * 100;
  }

  /// The check record of a dimension: the one with its drawing, name and
  /// key, or its drawing and name alone where the key is the first one's.
  /// None (after the message) where the drawing has no such record.
  const CheckRecord* checkRecord(const UpdateDim& d, const std::string& drawingName, const std::string& name) const {
    const CheckRecord* rec = findRecord(records, drawingName, name, nullptr);
    if (rec == nullptr) {
      raiseDrawingMessage("W555", {ErrC(1, drawingName), ErrC(2, name)});
      return nullptr;
    }
    const std::int32_t key = keyOf(d);
    if (rec->key == key) return rec;
    if (const CheckRecord* same = findRecord(records, drawingName, name, &key)) return same;
    const std::int32_t op = rec->key / 100000;
    raiseDrawingMessage("W550", {ErrC(1, d.designation), ErrI(2, d.operation), ErrI(3, d.second), ErrI(4, op),
                                 ErrI(5, rec->key / 100 - 1000 * op)});
    return nullptr;
  }

  /// Writes the record of one dimension when its values differ from its
  /// check record (every dimension, without a check file).
  void updateDimension(std::ofstream& out, const UpdateDim& d, const UpdateTexts& tx, const std::string& drawingName) {
    ScaledValues v{d.nominal, d.upper, d.lower};
    frame::ScaleNomBOHO(v.nominal, v.upper, v.lower, d.coefficient);
    if (!records.empty()) {
      const CheckRecord* rec = checkRecord(d, drawingName, trimmed(tx.name));
      if (rec == nullptr || !differs(v, *rec)) return;
    }
    if (!out.is_open()) openUpdateFile(out, drawingName);
    writeUpdateRecord(out, tx, v.nominal, v.upper, v.lower, d.coefficient);
  }

  /// The drawing of dimension g: every dimension from g on whose source
  /// names it is taken (and done); its records go to one update file.
  void updateDrawing(std::size_t g) {
    const std::string drawing = drawingField(textsAt(texts, dims[g].address));
    const std::string drawingName = trimmed(drawing);
    const bool safe = isPlainFileName(drawingName);
    if (!safe) raiseDrawingMessage("W556", {ErrC(1, drawingName)});
    std::ofstream out;
    for (std::size_t i = g; i < dims.size(); ++i) {
      const UpdateTexts* tx = textsAt(texts, dims[i].address);
      if (done[i] || drawingField(tx) != drawing) continue;
      done[i] = true;
      if (safe && tx != nullptr) updateDimension(out, dims[i], *tx, drawingName);
    }
    if (out.is_open()) out.close();
  }
};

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
  if (drawingUpdateContext.updateMode == 0) return;
  const std::string code = drawingCode(texts);
  if (code.empty()) return;
  if (!isPlainFileName(code)) {
    raiseDrawingMessage("W556", {ErrC(1, code)});
    return;
  }
  UpdateRun run{dims,
                texts,
                readCheckFile(head(drawingUpdateContext.drawingDir + code + ".CHK", kCheckPathWidth)),
                keyComponent,
                keyPerDimension,
                std::vector<bool>(dims.size(), false)};
  for (std::size_t g = 0; g < dims.size(); ++g)
    if (!run.done[g]) run.updateDrawing(g);
}

}  // namespace vz::kernel::input

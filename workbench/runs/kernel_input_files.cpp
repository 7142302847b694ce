#include "workbench/runs/kernel_input_files.h"

#include "workbench/model/cell_checks.h"
#include "workbench/model/dim_names.h"
#include "workbench/model/int_index.h"
#include "workbench/model/kernel_fields.h"
#include "workbench/model/model_state.h"
#include "workbench/model/pln_file.h"
#include "workbench/model/service_files.h"
#include "workbench/os/codepage.h"
#include "workbench/os/dialog_service.h"
#include "workbench/os/log.h"
#include "workbench/runs/kernel_model.h"
#include "workbench/runs/runs_state.h"

#include <fstream>

namespace vz::runs {

using namespace vz::model;

namespace {

std::size_t charCount(std::string_view s) {
  std::size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

std::string textField(std::string_view s, int width) {
  std::string out(s);
  const std::size_t n = charCount(s);
  if (n < static_cast<std::size_t>(width)) out.append(static_cast<std::size_t>(width) - n, ' ');
  return out;
}

std::string intField(std::int64_t v, int width) { return LeftPad(std::to_string(v), width); }

// Assembles one line field by field and notes the first field that does not
// fit its width (only fields the kernel reads are checked).
class LineBuilder {
 public:
  void text(std::string_view s, int width, int col, bool checked = true) {
    note(charCount(s), width, col, s, checked);
    m_line += textField(s, width);
  }
  void cutText(std::string_view s, int width) {
    m_line += textField(cutToChars(s, static_cast<std::size_t>(width)), width);
  }
  void integer(std::int64_t v, int width, int col, bool checked = true) {
    const std::string s = std::to_string(v);
    note(s.size(), width, col, s, checked);
    m_line += LeftPad(s, width);
  }
  void real(float v, int width, int decimals, int col, bool checked = true) {
    const std::string s = FloatToFixedStr(v, width, decimals);
    note(s.size(), width, col, trimBlanks(s), checked);
    m_line += s;
  }
  /// A real the kernel reads from the fixed field of a table's column: in
  /// its usual form where the kernel reads that as the same 32-bit real,
  /// else in the shortest one of the field's width that it does
  /// (kernel_fields.h); a value with none is refused as too wide.
  void number(double v, int table, int col) {
    const TKernelNumberField& f = *Kernel_Number_Field(table, col);
    if (const auto s = Kernel_Field_Text(v, f)) {
      m_line += LeftPad(*s, f.width);
      return;
    }
    real(static_cast<float>(v), f.width, f.decimals, col);
  }
  /// A real the kernel reads from the first places of a text field: its
  /// usual text where the kernel reads that as the same real, else the
  /// form of the field's width that it does.
  void numberText(float v, int width, int table, int col) {
    const TKernelNumberField& f = *Kernel_Number_Field(table, col);
    std::string s = GetFloatStr(v, f.decimals);
    if (charCount(s) > static_cast<std::size_t>(f.width) || Kernel_Field_Reading(f, s) != std::optional<float>(v))
      if (const auto form = Kernel_Field_Text(v, f)) s = *form;
    text(s, width, col);
  }
  /// A text of a number field (a nominal, an allowance, a runout value):
  /// its numbers in the form the kernel reads as the cell shows them.
  void numberField(const std::string& s, int width, int table, int col) {
    text(Kernel_Cell_Text(*Kernel_Number_Field(table, col), s).value_or(s), width, col);
  }
  void raw(std::string_view s) { m_line += s; }
  const std::string& line() const { return m_line; }
  int badCol() const { return m_badCol; }
  const std::string& badValue() const { return m_badValue; }
  int badWidth() const { return m_badWidth; }

 private:
  void note(std::size_t n, int width, int col, std::string_view value, bool checked) {
    if (!checked || m_badCol != 0 || n <= static_cast<std::size_t>(width)) return;
    m_badCol = col;
    m_badValue = std::string(value);
    m_badWidth = width;
  }
  std::string m_line;
  int m_badCol = 0;
  std::string m_badValue;
  int m_badWidth = 0;
};

// The refusal is said once, by the failed preparation at the marked cell;
// the log keeps the whole line.
int refuseWideValue(const LineBuilder& b, int table, int row, std::string_view tableName) {
  SetCheckGRIDsCellErrCode(static_cast<std::int8_t>(GRID_CODE_BAD_PARAM), b.badCol(), row, table);
  lastValueTooWide() = "Значение \"" + b.badValue() + "\" не помещается в поле таблицы " + std::string(tableName) +
                       " (не более " + std::to_string(b.badWidth()) +
                       " знаков). Расчёт не выполнен: исправьте значение в таблице.";
  os::logLine("{ERR}Значение \"" + b.badValue() + "\" не помещается в поле таблицы " + std::string(tableName) +
              " (строка " + std::to_string(row) + ", столбец " + std::to_string(b.badCol()) + ": не более " +
              std::to_string(b.badWidth()) + " знаков). Расчёт не выполнен: исправьте значение в таблице.");
  return KERNOD_WIDTH_ERROR;
}

void writeLine(std::ofstream& out, const std::string& line) { out << os::utf8ToCp866(line) << '\n'; }

// A drawing deviation: "*" and an empty text are 0, a text that is no number -7.77.
float drawingDeviation(const std::string& s) {
  if (s.find('*') != std::string::npos) return 0.0f;
  return static_cast<float>(GetFloatFromStr(s, -7.77));
}

std::int32_t rowMark(std::int32_t row) {
  if (row < 1 || row > GTTR_RowMarksCount) return 0;
  return vz::model::nth(runsState().GTTR_RowMarks, row);
}

std::string callOr(const std::function<std::string(const std::string&)>& f, const std::string& arg) {
  return f ? f(arg) : std::string();
}

}  // namespace

std::string& lastValueTooWide() {
  static std::string why;
  return why;
}

std::string Make_KERNOD_TKR_RootLine(std::int32_t root) {
  std::string line(4, ' ');
  line += intField(root, 4);
  line += textField(cutToChars(Get_MainDETALUnicSurfList_SurfLiteralType(root), 4), 4);
  line += intField(Get_Surf_Dir(root), 2);
  return line;
}

#pragma GCC diagnostic push
// GCC 12 warns falsely of overlapping copies in std::string insert and replace once they are inlined.
#pragma GCC diagnostic ignored "-Wrestrict"
std::string Make_KERNOD_TTR_OperText(const TDimensionAndBienItemSet& d) {
  std::string s = Get_STR_OPER_NUMBER(d.NOP);
  if (d.SEQNO != 0) s += "." + std::to_string(d.SEQNO);
  return s == "0" ? std::string() : s;
}
#pragma GCC diagnostic pop

int Write_KERNOD_TKR_File(const std::string& fileName, const std::vector<std::int32_t>& roots) {
  lastValueTooWide().clear();
  std::ofstream out;
  if (!Rewrite_ServiceFile(out, fileName)) return KERNOD_FILE_ERROR;
  for (const std::int32_t root : roots) {
    if (Get_MainDETALUnicSurfList_SurfLiteralType(root) == "???")
      SetCheckGRIDsCellErrCode(static_cast<std::int8_t>(GRID_CODE_BAD_ROOT), 1, 1, CURRENT_TABLE);
    writeLine(out, Make_KERNOD_TKR_RootLine(root));
  }
  SetCheckRowsArr(0, static_cast<int>(roots.size()), GRID_TKR);
  for (const auto& d : modelState().TKR_Dims_Model) {
    const bool runout = Is_BIEN_Nom(d.NOM.str());
    std::string literal;
    std::int32_t dir = -1;
    if (runout) {
      literal = Get_MainDETALUnicSurfList_BienLiteralType(d.NR, d.KR);
    } else {
      literal = Get_MainDETALUnicSurfList_SurfLiteralType(d.KR);
      if (literal == "???" && Is_XTO_COAT_delta(d.NR, d.KR)) literal = Get_MainDETALUnicSurfList_SurfLiteralType(d.NR);
      const std::int32_t d1 = Get_Surf_Dir(d.NR);
      std::int32_t d2 = Get_Surf_Dir(d.KR);
      if ((d1 != d2 || d2 < 0) && d.NR != -300 && Is_XTO_COAT_delta(d.NR, d.KR)) d2 = d1;
      if (d1 != d2 || d2 < 0) {
        SetCheckGRIDsCellErrCode(static_cast<std::int8_t>(GRID_CODE_DIFF_DIRS), 1, d.IDTTRRAW, GRID_TKR);
        SetCheckGRIDsCellErrCode(static_cast<std::int8_t>(GRID_CODE_DIFF_DIRS), 2, d.IDTTRRAW, GRID_TKR);
        out.close();
        return KERNOD_DIR_ERROR;
      }
      dir = d2;
    }
    LineBuilder b;
    b.integer(d.NR, 4, 1);
    b.integer(d.KR, 4, 2);
    b.cutText(literal, 4);
    b.integer(dir, 2, 0, false);
    b.numberField(d.NOM.str(), 30, GRID_TKR, 3);
    b.number(drawingDeviation(d.BO.str()), GRID_TKR, 4);
    b.number(drawingDeviation(d.HO.str()), GRID_TKR, 5);
    b.number(d.METRIX, GRID_TKR, 6);
    b.text(d.TAG.str(), 10, 7);
    b.text(d.DWGNAME.str(), 50, 8);
    // The kernel reads the line up to the drawing file; what follows may grow.
    b.real(d.DIMTEXTX, 8, 2, 9, false);
    b.real(d.DIMTEXTY, 8, 2, 10, false);
    b.raw(d.CAD_ID.str());
    if (b.badCol() != 0) {
      out.close();
      return refuseWideValue(b, GRID_TKR, d.IDTTRRAW, "размеров чертежа");
    }
    writeLine(out, b.line());
  }
  // A table that did not reach the disk whole must stop the preparation:
  // the kernel would otherwise run on a short or empty file.
  if (!Close_ServiceFile(out, fileName)) return KERNOD_FILE_ERROR;
  return 0;
}

int Write_KERNOD_TTR_File(const std::string& fileName) {
  lastValueTooWide().clear();
  std::ofstream out;
  if (!Rewrite_ServiceFile(out, fileName)) return KERNOD_FILE_ERROR;
  for (const auto& d : modelState().TTR_Dims_Model) {
    const std::int32_t mark = rowMark(d.IDTTRRAW);
    const std::string operText = d.unusedText.str();
    std::string nom = d.NOM.str();
    if (mark & ROWMARK_NOM_FREE) nom += "*";
    float bo = static_cast<float>(GetFloatFromStr(d.BO.str(), 0.0));
    float ho = static_cast<float>(GetFloatFromStr(d.HO.str(), 0.0));
    if (mark & ROWMARK_DEV_FREE) bo = ho = 0.0f;
    // A row without a grade field keeps the not-set text, which is wider than
    // the grade column: it goes to the kernel as no grade.
    std::string grade = isSetText(d.IT.str()) ? d.IT.str() : std::string();
    if (mark & ROWMARK_IT) grade = callOr(runsState().CalcModeOperValues.Grade, operText);
    std::string zmin = d.ZMIN.str();
    if (mark & ROWMARK_ZMIN) {
      if (Is_Axis_Surf(d.KR)) {
        zmin.clear();
      } else {
        zmin = callOr(runsState().CalcModeOperValues.Zmin, operText);
        if (zmin.empty()) zmin = "0.0001";
      }
    }
    LineBuilder b;
    b.text(Make_KERNOD_TTR_OperText(d), 10, 1);
    b.integer(d.BIENBASE, 4, 2);
    // A runout value in the form the kernel reads as the cell shows it; a
    // number with none is refused as too wide, any other text (the not-set
    // one of a row without a runout) cut to the field as it always went.
    const std::string bienValue = d.BIENVALUE.str();
    if (const auto form = isSetText(bienValue) ? Kernel_Runout_Value_Text(bienValue) : bienValue) b.cutText(*form, 10);
    else b.text(bienValue, 10, 3);
    b.integer(d.NR, 4, 4);
    b.integer(d.KR, 4, 5);
    b.raw("-1");
    b.numberField(nom, 11, GRID_TTR, 6);
    b.number(bo, GRID_TTR, 7);
    b.number(ho, GRID_TTR, 8);
    b.text(grade, 4, 9);
    // A row without an allowance field keeps the not-set text, as it always went.
    if (isSetText(zmin)) b.numberField(zmin, 11, GRID_TTR, 10);
    else b.text(zmin, 11, 10);
    b.numberText(d.METRIX, 10, GRID_TTR, 11);
    b.text(d.TAG.str(), 10, 12);
    b.text(d.DWGNAME.str(), 50, 13);
    if (b.badCol() != 0) {
      out.close();
      return refuseWideValue(b, GRID_TTR, d.IDTTRRAW, "технологических размеров");
    }
    writeLine(out, b.line());
  }
  // A table that did not reach the disk whole must stop the preparation:
  // the kernel would otherwise run on a short or empty file.
  if (!Close_ServiceFile(out, fileName)) return KERNOD_FILE_ERROR;
  return 0;
}

int Write_KERNOD_PLN_File(const std::string& fileName) { return Write_PLN_Array_To_PLN_File(fileName); }

}  // namespace vz::runs

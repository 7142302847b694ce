#pragma once
// The kernel's record-format engine: Fortran-style format texts such as
// "(1x, A, 3I4)", "(F9.3)" or "(2(I3,'x'),/,E12.4)" parsed once and used to
// write a list of values into lines, or to read fixed-width fields back.
//
// Items (letters in either case, blanks ignored outside quotes):
//   nX              n blanks (a position move: blanks that nothing follows on
//                   the line are not written, as Fortran does)
//   'text', "text"  the text unchanged; a doubled quote inside stands for one
//   /               ends the current line
//   Iw, Iw.m        integer right-aligned in w, at least m digits; I0 = minimal
//   Fw.d            fixed point, rounded (ties to even on the exact binary
//                   value), "0" before the point only when there is room,
//                   "-" also for values that round to zero; F0.d = minimal
//   Ew.d[Ee], Dw.d  "0.ddd" with exponent; ESw.d, ENw.d scientific/engineering
//   Gw.d            F or E form as Fortran chooses
//   Lw              T or F right-aligned
//   Aw, A           text right-aligned in w (first w bytes when longer) / whole
//   Tn, TLn, TRn    tab to column n, left or right n columns
//   SP, SS, S       plus signs on / off; BN, BZ blanks in numeric input
//   kP              scale factor for the output of the items after it: F writes
//                   the value times 10^k, E and D put k digits before the
//                   point (0 for none, -k zeros after it for k < 0); ES, EN, G
//                   and every input ignore it
//   :               ends the output when no value is left
//   n(...)          repeated group; a number before any item repeats it
// A field that does not fit in w columns is w asterisks. Values are taken in
// order by the data items; output stops before the first data item without a
// value. When values remain after the last item, the format starts again, on
// a new line, at its last parenthesised group of the outer level (with that
// group's repeat count), or at its beginning.
//
// A format text that cannot be parsed, or a value of the wrong kind for its
// item (a real for I, a text for F), is an error with a Russian message (code
// page 866, like every kernel text); no
// call ever reads or writes outside its buffers.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace vz::kernel::frame {

/// One value for a format's data items.
struct FmtValue {
  enum class Kind { Int, Real, Double, Text, Logical };
  Kind kind = Kind::Int;
  std::int64_t i = 0;
  double r = 0.0;  ///< Real holds a float's exact value, Double a double
  std::string s;
  bool b = false;

  static FmtValue I(std::int64_t v) {
    FmtValue x;
    x.kind = Kind::Int;
    x.i = v;
    return x;
  }
  static FmtValue R(float v) {
    FmtValue x;
    x.kind = Kind::Real;
    x.r = v;
    return x;
  }
  static FmtValue D(double v) {
    FmtValue x;
    x.kind = Kind::Double;
    x.r = v;
    return x;
  }
  static FmtValue A(std::string_view v) {
    FmtValue x;
    x.kind = Kind::Text;
    x.s = std::string(v);
    return x;
  }
  static FmtValue L(bool v) {
    FmtValue x;
    x.kind = Kind::Logical;
    x.b = v;
    return x;
  }
};
using FmtValues = std::vector<FmtValue>;

/// A parsed format text. Cheap to copy (shares its item tree).
class EditFormat {
 public:
  /// Parses "(...)" (the outer parentheses may be left out). On failure ok()
  /// is false and error() names the fault and its position.
  static EditFormat parse(std::string_view text);

  bool ok() const { return m_error.empty(); }
  const std::string& error() const { return m_error; }

  struct Node;  ///< internal item tree
  const Node* root() const { return m_root.get(); }

 private:
  std::shared_ptr<const Node> m_root;
  std::string m_error;
};

/// Lines written by a format.
struct WriteResult {
  std::vector<std::string> lines;  ///< at least one line (maybe empty)
  std::string error;               ///< empty on success
  bool ok() const { return error.empty(); }
};

WriteResult writeFormatted(const EditFormat& format, const FmtValues& values);
WriteResult writeFormatted(std::string_view format, const FmtValues& values);
/// The first line that writeFormatted gives (the whole output when it is one
/// line); on an error the error text.
std::string formatLine(std::string_view format, const FmtValues& values);

/// One value written with "(" + descriptor + ")", e.g. descriptor "I4" or
/// "F8.3". False when the descriptor cannot be parsed or cannot write a value
/// of that kind; asterisks for a value too wide are a success.
bool editValue(std::string_view descriptor, const FmtValue& value, std::string& out);

/// The single fields, for callers that have width and digits as numbers.
std::string editInteger(std::int64_t v, int w, int m = -1, bool plus = false);
std::string editFixed(double v, int w, int d, bool plus = false);
/// letter 'E' or 'D'; e = exponent digits (0 = Fortran's default form).
std::string editExponent(double v, int w, int d, int e = 0, char letter = 'E', bool plus = false);
/// The real of list-directed output in w columns with d significant digits:
/// fixed point followed by e + 2 blanks for 0 and for magnitudes from 0.1 to
/// below 10^d (after rounding), else the scientific form d.ddd with e exponent
/// digits. isFloat: the value is a float (limits taken in float precision).
std::string editListReal(double v, bool isFloat, int w, int d, int e);
/// w < 0: the whole text.
std::string editText(std::string_view s, int w = -1);

// --- reading fixed-width fields --------------------------------------------
using ReadTarget = std::variant<std::int16_t*, std::int32_t*, std::int64_t*, float*, double*, std::string*, bool*>;

constexpr int kReadOk = 0;
constexpr int kReadEnd = -1;          ///< input ended before every target had a value
constexpr int kReadBadValue = 5010;   ///< a field is not a number of the target's kind
constexpr int kReadBadFormat = 5006;  ///< the format text is faulty

/// Reads the record through the format into the targets, in order, as
/// Fortran's formatted READ does: I, F, E, D, G, L and A take w bytes (the
/// record is taken as padded with blanks); blanks inside a numeric field are
/// ignored (BN) or zeros (BZ); an all-blank numeric field is 0; a real field
/// without a point has d implied decimals. "/" moves to the next record.
/// Returns kReadOk or one of the codes above; `error` gets a Russian text.
int readFormatted(const EditFormat& format, const std::vector<std::string>& records,
                  const std::vector<ReadTarget>& targets, std::string* error = nullptr);
int readFormatted(std::string_view format, std::string_view record, const std::vector<ReadTarget>& targets,
                  std::string* error = nullptr);

}  // namespace vz::kernel::frame

#pragma once
// Shared by the three parts of the record-format engine: the item tree that
// the parser builds and the engine walks, and the field editors the engine
// calls with a scale factor or a number base that the public calls do not take.

#include "kernel/frame/edit_format.h"
#include "kernel/frame/text_lib.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vz::kernel::frame {

struct EditFormat::Node {
  enum class Type {
    Group,    ///< n( ... )
    Data,     ///< I, B, O, Z, F, E, D, G, L, A
    Literal,  ///< quoted text or nH
    Skip,     ///< nX, TRn
    TabTo,    ///< Tn
    TabLeft,  ///< TLn
    Slash,    ///< /
    Colon,    ///< :
    Sign,     ///< SP (1), SS / S (0)
    Blank,    ///< BN (0), BZ (1)
    Scale     ///< kP
  };
  Type type = Type::Group;
  int repeat = 1;
  char code = 0;  ///< data item letter; 'S' for ES, 'N' for EN
  int w = -1;     ///< width, -1 when not given
  int d = -1;     ///< digits after the point / minimum digits of I
  int e = -1;     ///< exponent digits
  int n = 0;      ///< count of X, T, TL, TR, P; flag of Sign and Blank
  std::string text;
  std::vector<Node> children;
};

using Node = EditFormat::Node;
using NType = Node::Type;

namespace detail {

// Messages are kernel texts: code page 866 like everything the kernel writes.
inline std::string k866(const std::string& utf8) { return utf8To866(utf8); }

/// The item tree of a format text; false with a Russian message on a fault.
bool parseFormatItems(std::string_view text, Node& root, std::string& error);

/// Right-aligned in w columns; asterisks when longer, the text itself for w <= 0.
std::string rightAlign(const std::string& s, int w);
/// I, B, O and Z fields: base 10, 2, 8 or 16.
std::string editIntegerBase(std::int64_t v, int w, int m, bool plus, int base);
/// Ew.d / Dw.d with the scale factor k of kP.
std::string editExponentScaled(double v, int w, int d, int e, char letter, bool plus, int k);
std::string editScientific(double v, int w, int d, int e, bool plus);
std::string editEngineering(double v, int w, int d, int e, bool plus);
/// Gw.d[Ee] of a real; isFloat: limits taken in float precision.
std::string editGeneral(double v, bool isFloat, int w, int d, int e, bool plus);

}  // namespace detail

}  // namespace vz::kernel::frame

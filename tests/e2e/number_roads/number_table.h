#pragma once
// The table of numbers fed to every road, with what each road must make of
// it, written by hand. The places are cells of the example shaft
// (VORTENA.ETA), counted by hand in its text; the values shown are the
// kernel report's columns (nominal, upper and lower deviation, a blank
// deviation written 0) or the kernel's contour coordinate.

#include <string>

namespace vz::testing {

/// Where a number is typed or written.
enum class Place {
  Nominal,      ///< «Чертеж» row 1 (1-5, «120», 0 / -0.2), the nominal
  Diameter,     ///< «Чертеж» row 3 (6-2, «D30h7», 0 / -0.021), the nominal
  Upper,        ///< «Чертеж» row 2 (1-3, «40», +0.1 / -0.1), the upper deviation
  Tag,          ///< «Чертеж» row 1, the tag
  Coordinate,   ///< «Поверхности» row 5 (surface 5, (120, 10) - (120, 0)), X2
  TechNominal,  ///< «Технология» row 13 (015.4, 1-5, «120» 0/-0.2, the drawing's 1-5 made), the nominal
  Zkpr,         ///< the option ZKPR (1.0; the options window allows 1 to 1.3)
  Pogr,         ///< the option POGR (0.50; 0.5 to 5)
  Lgauss,       ///< the option LGAUSS (5; 2 to 7)
  Optfl,        ///< the option OPTFL, a list (3,6)
  Allowance,    ///< «Технология» row 13 (015.4, 1-5), the minimal allowance «0.3»
  Location,     ///< «Технология» row 13, the location tolerance of its base (blank)
};

struct PlaceInfo {
  std::string table;  ///< the table's name as the sentences give it; empty for an option
  int grid = 0, row = 0, col = 0;
  std::string section, key;  ///< the file's section and the row's key (the option's key)
  std::string convertedKey;  ///< the row's key in the converted old shaft
  int field = 0;             ///< the row's field (from 1)
  int nr = 0, kr = 0;        ///< the dimension's surfaces on the board's drawing (a diameter: its surface twice)
  int calculation = 1;  ///< the calculation that reads it (1 «Размерный расчет», 2 «Облик детали»)
  std::string reportLine;  ///< a pattern of the line the kernel shows it in; its groups are shown
};

// A drawing row of the report's «Таблица чертежа»: the kind letter, the
// nominal, the upper and the lower deviation (a deviation of 0 is blank;
// the upper one stands a few blanks after the nominal).
inline std::string drawingLine(int nr, int kr) {
  return "^ +" + std::to_string(nr) + " -  +" + std::to_string(kr) +
         " \\S+ +(?:([DR=]) +)?(-?\\d+\\.\\d+)(?: {1,5}([+-]\\d+\\.\\d+))?(?: +([+-]\\d+\\.\\d+))?";
}

inline PlaceInfo placeInfo(Place p) {
  switch (p) {
    case Place::Nominal:
      return {"Чертеж", 1, 1, 3, "dimsPARAM", "00000000100010005", "00000000100010005", 3, 1, 5, 1, drawingLine(1, 5)};
    case Place::Diameter:
      return {"Чертеж", 1, 3, 3, "dimsPARAM", "00000000300060002", "00000000300060002", 3, 2, 2, 1, drawingLine(6, 2)};
    case Place::Upper:
      return {"Чертеж", 1, 2, 4, "dimsPARAM", "00000000200010003", "00000000200010003", 4, 1, 3, 1, drawingLine(1, 3)};
    case Place::Tag:
      return {"Чертеж", 1, 1, 7, "dimsPARAM", "00000000100010005", "00000000100010005", 7, 1, 5, 1, drawingLine(1, 5)};
    case Place::Coordinate:
      // The part's contour (its first block), surface 5's line: number,
      // direction, block, type, then X1, Y1, X2, Y2.
      return {"Поверхности", 0, 5, 8, "surfsPARAM", "5", "5", 7, 0, 0, 2, "^ +5 +0 +1 +6 +1 +0 +0 +\\S+ +\\S+ +(\\S+)"};
    case Place::TechNominal:
      // The converted old shaft numbers its rows from 1 in the key.
      return {"Технология",
              2,
              13,
              6,
              "dimsPARAM.T",
              "00015001200010005",
              "00015001300010005",
              7,
              1,
              5,
              1,
              "^ +15\\.4 +1 +5 (L\\d+) +(-?\\d+\\.\\d+)"};
    case Place::Zkpr:
      return {"", 0, 0, 0, "OPTIONS", "ZKPR", "ZKPR", 0, 0, 0, 1, "^ +ZKPR \\.+ +(\\S+)"};
    case Place::Pogr:
      return {"", 0, 0, 0, "OPTIONS", "POGR", "POGR", 0, 0, 0, 1, "^ +POGR \\.+ +(\\S+)"};
    case Place::Lgauss:
      return {"", 0, 0, 0, "OPTIONS", "LGAUSS", "LGAUSS", 0, 0, 0, 1, "^ +LGAUSS \\.+ +(\\S+)"};
    case Place::Optfl:
      return {"", 0, 0, 0, "OPTIONS", "OPTFL", "OPTFL", 0, 0, 0, 1, ""};
    case Place::Allowance:
      // The report's table of technological dimensions: operation, surfaces, Zmin.
      return {"Технология", 2, 13, 10, "dimsPARAM.T", "00015001200010005", "00015001300010005", 11, 1, 5, 1,
              "^ +15 +1 +5 +(\\d+\\.\\d+) "};
    case Place::Location:
      return {"Технология", 2, 13, 3, "dimsPARAM.T", "00015001200010005", "00015001300010005", 4, 1, 5, 1, ""};
  }
  return {};
}

/// What an option road must do with its value.
enum class OptionRule {
  None,          ///< not an option
  Read,          ///< read as `written`, without a word
  ReadOrRefuse,  ///< read as `written` with a word naming the option, or refused naming it
  Told,          ///< a word naming the option and its range (`key` holds the range's bounds)
};

struct NumberCase {
  const char* text;
  Place place;
  const char* typed;          ///< shown when typed into the cell or the board's editor; nullptr: refused
  const char* written;        ///< shown when written into the file's row or option line; nullptr: refused
  const char* key = nullptr;  ///< a piece every refusal says (where the issue fixes one)
  bool classes = false;       ///< the project in the class system (ISO_OCT=2)
  OptionRule option = OptionRule::None;
  bool marks = false;  ///< typed, the cell is marked at once (not only at the calculation)
};

// Worked by hand:
// - a plain nominal keeps the row's deviations (1-5: 0 / -0.2);
// - the limits «a..b» (blanks around ".." allowed) give the middle (a+b)/2
//   with half the span each way, the row's deviations ignored:
//   119.8 .. 120 → 119.900 +0.100 -0.100;
// - "L" marks a linear size (no change), "=" and "T" both a symmetric one
//   (the report's letter "="), "R" a radius, "-" a size the other way;
// - a fit replaces the row's deviations, from the tolerance tables: ISO 286,
//   over 18 to 30 mm IT6 = 13 µm, IT7 = 21 µm; over 80 to 120 mm IT11 =
//   220 µm; h below the nominal, H above it; the class system's shaft В3
//   over 18 to 30 mm: 52 µm (the shipped class table CKLTWW.DBF read with
//   python: column KL3, row 18..30);
// - «*» leaves the technology nominal of 015.4 (1-5) to the kernel: it is
//   the last size made on 1-5, so it is the drawing's 1-5 itself, 120;
// - a comma typed into a cell is the decimal point (the cells' rule); a
//   comma with a digit on both sides in a row written with ", " between
//   its fields is a decimal comma the row cannot hold: the row is refused
//   (its sentence says "десятичн…"); any other comma inside a value is
//   refused as well;
// - a blank between two digits or between a digit and a point, «nan»,
//   «inf» and numbers beyond the kernel's fields (9e99, 1e308) are refused;
// - a nominal's number with a negative exponent is read as its value with
//   the sign typed before it («D300e-1h7» D30h7);
// - an exponent belongs to the number, not to a fit («1.2E+02» is 120 with
//   the row's deviations 0 / -0.2, as «120» is);
// - a deviation is read with all its decimals where the kernel's 7 places
//   hold them («0.12349» is 0.12349, the report's 0.123; «0.123456» is
//   ".123456"), refused where they do not («-0.123456», 8 places);
// - a nominal's number written with a sign after its digits («40.5-1»,
//   «1.2+1», «120.-1», «D30.-1h7») is no number as anyone writes one and is
//   refused, though the kernel would read it (as -4.05, 12, -12, D -3): its
//   reader takes the sign for an exponent's and any "-" for the nominal's
//   sign; an exponent after «e» is read («12e1» is 120);
// - a nominal's number wider than the kernel's 10 places is read as written
//   («0000000119.8» is 119.8, «D0000000030h7» and «D3.00000e+01h7» D30h7);
// - an option's decimal comma is read as the point or refused, the user
//   being told either way; a value out of the options window's range is
//   told with the range.
inline const NumberCase kNumberCases[] = {
    // The drawing's linear nominal.
    {"120", Place::Nominal, "120.000 0 -0.200", "120.000 0 -0.200"},
    {"119.8 .. 120", Place::Nominal, "119.900 +0.100 -0.100", "119.900 +0.100 -0.100"},
    {"119.8..120", Place::Nominal, "119.900 +0.100 -0.100", "119.900 +0.100 -0.100"},
    {"119.8 ..120", Place::Nominal, "119.900 +0.100 -0.100", "119.900 +0.100 -0.100"},
    {"L120", Place::Nominal, "120.000 0 -0.200", "120.000 0 -0.200"},
    {"=120", Place::Nominal, "= 120.000 0 -0.200", "= 120.000 0 -0.200"},
    {"T120", Place::Nominal, "= 120.000 0 -0.200", "= 120.000 0 -0.200"},
    {"-120", Place::Nominal, "-120.000 0 -0.200", "-120.000 0 -0.200"},
    {"120h11", Place::Nominal, "120.000 0 -0.220", "120.000 0 -0.220"},
    {"30 5", Place::Nominal, nullptr, nullptr, nullptr, false, OptionRule::None, true},
    {"4 0", Place::Nominal, nullptr, nullptr, nullptr, false, OptionRule::None, true},
    {"4 .5", Place::Nominal, nullptr, nullptr, nullptr, false, OptionRule::None, true},
    {"nan", Place::Nominal, nullptr, nullptr},
    {"inf", Place::Nominal, nullptr, nullptr},
    {"9e99", Place::Nominal, nullptr, nullptr},
    {"1e308", Place::Nominal, nullptr, nullptr},
    {"12,,15", Place::Nominal, nullptr, nullptr},
    {"12,,5", Place::Nominal, nullptr, nullptr},
    {"1,2,3", Place::Nominal, nullptr, nullptr},
    {"119,8", Place::Nominal, "119.800 0 -0.200", nullptr, "десятичн"},
    {"12,5", Place::Nominal, "12.500 0 -0.200", nullptr, "десятичн"},
    {"59,8", Place::Nominal, "59.800 0 -0.200", nullptr, "десятичн"},
    {"a,b", Place::Nominal, nullptr, nullptr},
    {"4=0", Place::Nominal, nullptr, nullptr},
    // Wider than the 10 places the kernel reads a nominal's number from: the
    // number written, or refused when no form of it fits (12345678901 is the
    // 32-bit real 12345678848, 11 digits).
    {"0000000119.8", Place::Nominal, "119.800 0 -0.200", "119.800 0 -0.200"},
    {"00000000120", Place::Nominal, "120.000 0 -0.200", "120.000 0 -0.200"},
    {"0000000000120", Place::Nominal, "120.000 0 -0.200", "120.000 0 -0.200"},
    {"12345678901", Place::Nominal, nullptr, nullptr, "10 знаков"},
    // An exponent is part of the number, no fit: the row keeps its deviations
    // (1.2E+02 is 120; 1200e-1 is 120, with no sign from the exponent's "-").
    {"1.2E+02", Place::Nominal, "120.000 0 -0.200", "120.000 0 -0.200"},
    {"1.2e2", Place::Nominal, "120.000 0 -0.200", "120.000 0 -0.200"},
    {"1200e-1", Place::Nominal, "120.000 0 -0.200", "120.000 0 -0.200"},
    {"L1.20E+02", Place::Nominal, "120.000 0 -0.200", "120.000 0 -0.200"},
    {"-1.2E+02", Place::Nominal, "-120.000 0 -0.200", "-120.000 0 -0.200"},
    {"1.2E+02h11", Place::Nominal, "120.000 0 -0.220", "120.000 0 -0.220"},
    {"12e1", Place::Nominal, "120.000 0 -0.200", "120.000 0 -0.200"},
    {"120h12", Place::Nominal, "120.000 0 -0.350", "120.000 0 -0.350"},
    // A sign after the digits, an exponent to the kernel's reader: refused.
    {"40.5-1", Place::Nominal, nullptr, nullptr},
    {"120.5+1", Place::Nominal, nullptr, nullptr},
    {"1.2-1", Place::Nominal, nullptr, nullptr},
    {"120.-1", Place::Nominal, nullptr, nullptr},
    {"1.2+1", Place::Nominal, nullptr, nullptr},
    {"1.2-1..120", Place::Nominal, nullptr, nullptr},
    // The drawing's diameter, ISO.
    {"D30h7", Place::Diameter, "D 30.000 0 -0.021", "D 30.000 0 -0.021"},
    {"D30h6", Place::Diameter, "D 30.000 0 -0.013", "D 30.000 0 -0.013"},
    {"D30H7", Place::Diameter, "D 30.000 +0.021 0", "D 30.000 +0.021 0"},
    {"R15", Place::Diameter, "R 15.000 0 -0.021", "R 15.000 0 -0.021"},
    {"D3 0h7", Place::Diameter, nullptr, nullptr, nullptr, false, OptionRule::None, true},
    {"D0000000030h7", Place::Diameter, "D 30.000 0 -0.021", "D 30.000 0 -0.021"},
    {"D3.00000e+01h7", Place::Diameter, "D 30.000 0 -0.021", "D 30.000 0 -0.021"},
    // A negative exponent: the kernel takes a "-" anywhere in the nominal for
    // its sign, so the number goes to it without one (30, not -30).
    {"D300e-1h7", Place::Diameter, "D 30.000 0 -0.021", "D 30.000 0 -0.021"},
    {"D300.0E-01h7", Place::Diameter, "D 30.000 0 -0.021", "D 30.000 0 -0.021"},
    {"D30.-1h7", Place::Diameter, nullptr, nullptr},
    // The drawing's diameter in the class system.
    {"D30В3", Place::Diameter, "D 30.000 0 -0.052", "D 30.000 0 -0.052", nullptr, true},
    {"D30h7", Place::Diameter, nullptr, nullptr, "h7", true},
    // A deviation.
    {"0.2", Place::Upper, "40.000 +0.200 -0.100", "40.000 +0.200 -0.100"},
    {"0,2", Place::Upper, "40.000 +0.200 -0.100", nullptr, "десятичн"},
    {"4 0", Place::Upper, nullptr, nullptr, nullptr, false, OptionRule::None, true},
    {"nan", Place::Upper, nullptr, nullptr},
    {"9e99", Place::Upper, nullptr, nullptr},
    // More decimals than the field's four reach the kernel unrounded: 0.12349
    // (the report's 3 decimals: 0.123), not 0.1235 (0.124); more than its 7
    // places hold are refused, naming them.
    {"0.12349", Place::Upper, "40.000 +0.123 -0.100", "40.000 +0.123 -0.100"},
    {"1.2e-1", Place::Upper, "40.000 +0.120 -0.100", "40.000 +0.120 -0.100"},
    {"0.123456", Place::Upper, "40.000 +0.123 -0.100", "40.000 +0.123 -0.100"},
    {"-0.123456", Place::Upper, nullptr, nullptr, "7 знаков"},
    // A text with a comma: no row can hold it, typed or written.
    {"a,b", Place::Tag, nullptr, nullptr},
    // A surface coordinate.
    {"120", Place::Coordinate, "120.000000", "120.000000"},
    {"120.0", Place::Coordinate, "120.000000", "120.000000"},
    {"120,0", Place::Coordinate, "120.000000", nullptr, "десятичн"},
    {"4 0", Place::Coordinate, nullptr, nullptr, nullptr, false, OptionRule::None, true},
    {"nan", Place::Coordinate, nullptr, nullptr},
    {"inf", Place::Coordinate, nullptr, nullptr},
    {"9e99", Place::Coordinate, nullptr, nullptr},
    {"1e308", Place::Coordinate, nullptr, nullptr},
    // A technology nominal.
    {"120", Place::TechNominal, "L7 120.000", "L7 120.000"},
    {"*", Place::TechNominal, "L7 120.000", "L7 120.000"},
    {"L*", Place::TechNominal, "L7 120.000", "L7 120.000"},
    {"120,0", Place::TechNominal, "L7 120.000", nullptr, "десятичн"},
    {"12 0", Place::TechNominal, nullptr, nullptr, nullptr, false, OptionRule::None, true},
    {"00000000120", Place::TechNominal, "L7 120.000", "L7 120.000"},
    {"12345678901", Place::TechNominal, nullptr, nullptr, "10 знаков"},
    {"40.5-1", Place::TechNominal, nullptr, nullptr},
    {"1.2+1", Place::TechNominal, nullptr, nullptr},
    // A technology allowance and location tolerance: a sign after the digits
    // is the start of an exponent to the kernel's fixed-field read (0.3-1
    // would be 0.03): refused; «3e-1» is 0.3.
    {"3e-1", Place::Allowance, "0.30", "0.30"},
    {"0.3-1", Place::Allowance, nullptr, nullptr, "записано не так"},
    {"0.5-1", Place::Location, nullptr, nullptr, "записано не так"},
    // Option values (the report's echo of the calculation's parameters).
    {"1.2", Place::Zkpr, nullptr, "1.2000", nullptr, false, OptionRule::Read},
    {"1,3", Place::Zkpr, nullptr, "1.3000", nullptr, false, OptionRule::ReadOrRefuse},
    {"0,5", Place::Zkpr, nullptr, nullptr, "1.3", false, OptionRule::Told},
    {"1,5", Place::Pogr, nullptr, "1.5000", nullptr, false, OptionRule::ReadOrRefuse},
    {"-5", Place::Lgauss, nullptr, nullptr, "7", false, OptionRule::Told},
    {"3", Place::Lgauss, nullptr, "3", nullptr, false, OptionRule::Read},
    {"3,6", Place::Optfl, nullptr, "", nullptr, false, OptionRule::Read},
};

}  // namespace vz::testing

// dbfgen: writes one dBase III table from a readable source table.
//
//   dbfgen <source.csv> <table.DBF>
//
// Source table: lines starting with "#" are comments; the first other line
// lists the fields as NAME:TYPE:LENGTH:DECIMALS[:SHIFT], separated by commas
// (TYPE N numeric or C text; SHIFT n writes each value times 10^n, so that a
// column can be given in the units of the published table, e.g. micrometres
// with SHIFT -3 for a table in millimetres). Every further non-blank line is
// one record, its values separated by commas.
//
// The generator checks everything the kernel's reader relies on and refuses
// a table it could not read: at most 128 fields, field offsets within the
// first 255 bytes, a record of at most 400 bytes, at most 550 values, numbers
// that are exact at the field's decimals and fit its width. Numbers are
// converted as decimal texts, never through the locale or binary floating
// point, so the file holds exactly the digits of the source.

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kMaxFields = 128;
constexpr int kMaxRecordLength = 400;
constexpr int kMaxFieldOffset = 255;
constexpr int kMaxValues = 550;

struct Field {
  std::string name;
  char type = 'N';
  int length = 0;
  int decimals = 0;
  int shift = 0;
  int offset = 0;
};

struct Failure {
  std::string text;
};

std::string trim(const std::string& s) {
  const auto b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return {};
  const auto e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

std::vector<std::string> splitCommas(const std::string& line) {
  std::vector<std::string> parts;
  std::string item;
  std::istringstream in(line);
  while (std::getline(in, item, ',')) parts.push_back(trim(item));
  if (!line.empty() && line.back() == ',') parts.emplace_back();
  return parts;
}

int toInt(const std::string& s, const std::string& what) {
  if (s.empty()) throw Failure{"missing " + what};
  std::size_t pos = 0;
  int v = 0;
  try {
    v = std::stoi(s, &pos);
  } catch (...) {
    throw Failure{"bad " + what + " '" + s + "'"};
  }
  if (pos != s.size()) throw Failure{"bad " + what + " '" + s + "'"};
  return v;
}

Field parseField(const std::string& desc) {
  std::vector<std::string> p;
  std::string item;
  std::istringstream in(desc);
  while (std::getline(in, item, ':')) p.push_back(trim(item));
  if (p.size() < 4 || p.size() > 5)
    throw Failure{"field description '" + desc + "' is not NAME:TYPE:LENGTH:DECIMALS[:SHIFT]"};
  Field f;
  f.name = p[0];
  if (f.name.empty() || f.name.size() > 10) throw Failure{"field name '" + f.name + "' must have 1..10 characters"};
  if (p[1] != "N" && p[1] != "C") throw Failure{"field " + f.name + ": type must be N or C"};
  f.type = p[1][0];
  f.length = toInt(p[2], "length of " + f.name);
  f.decimals = toInt(p[3], "decimals of " + f.name);
  if (p.size() == 5) f.shift = toInt(p[4], "shift of " + f.name);
  if (f.length < 1 || f.length > 254) throw Failure{"field " + f.name + ": length must be 1..254"};
  if (f.type == 'C' && (f.decimals != 0 || f.shift != 0))
    throw Failure{"field " + f.name + ": a text field has no decimals"};
  if (f.type == 'N' && (f.decimals < 0 || (f.decimals > 0 && f.decimals > f.length - 2)))
    throw Failure{"field " + f.name + ": decimals do not fit the length"};
  return f;
}

// The decimal text of value * 10^shift with exactly `decimals` decimals,
// or a failure when it would need more.
#pragma GCC diagnostic push
// GCC 12 warns falsely of overlapping copies in std::string insert and replace once they are inlined.
#pragma GCC diagnostic ignored "-Wrestrict"
std::string numberText(const std::string& value, const Field& f) {
  std::string s = value;
  bool negative = false;
  if (!s.empty() && (s[0] == '-' || s[0] == '+')) {
    negative = s[0] == '-';
    s.erase(0, 1);
  }
  const auto point = s.find('.');
  std::string intPart = point == std::string::npos ? s : s.substr(0, point);
  std::string fracPart = point == std::string::npos ? std::string() : s.substr(point + 1);
  if (intPart.empty() && fracPart.empty()) throw Failure{"empty number in field " + f.name};
  for (char c : intPart + fracPart)
    if (c < '0' || c > '9') throw Failure{"'" + value + "' is not a number (field " + f.name + ")"};
  std::string digits = intPart + fracPart;  // value = digits * 10^exponent
  int exponent = -static_cast<int>(fracPart.size()) + f.shift;
  // Bring to exactly `decimals` decimals.
  while (exponent > -f.decimals) {
    digits += '0';
    --exponent;
  }
  while (exponent < -f.decimals) {
    if (digits.empty() || digits.back() != '0')
      throw Failure{"'" + value + "' needs more than " + std::to_string(f.decimals) + " decimals (field " + f.name +
                    ")"};
    digits.pop_back();
    ++exponent;
  }
  while (digits.size() < static_cast<std::size_t>(f.decimals) + 1) digits.insert(0, "0");
  std::string out = digits.substr(0, digits.size() - static_cast<std::size_t>(f.decimals));
  out.erase(0, std::min(out.find_first_not_of('0'), out.size() - 1));
  if (f.decimals > 0) out += "." + digits.substr(digits.size() - static_cast<std::size_t>(f.decimals));
  if (negative) out.insert(0, "-");
  if (out.size() > static_cast<std::size_t>(f.length))
    throw Failure{"'" + value + "' does not fit " + std::to_string(f.length) + " characters (field " + f.name + ")"};
  return std::string(static_cast<std::size_t>(f.length) - out.size(), ' ') + out;
}
#pragma GCC diagnostic pop

void put16(std::string& b, std::size_t at, std::uint32_t v) {
  b[at] = static_cast<char>(v & 0xFF);
  b[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}
void put32(std::string& b, std::size_t at, std::uint32_t v) {
  put16(b, at, v & 0xFFFF);
  put16(b, at + 2, v >> 16);
}

int run(const std::string& sourcePath, const std::string& outPath) {
  std::ifstream in(sourcePath);
  if (!in) throw Failure{"cannot open " + sourcePath};
  std::vector<Field> fields;
  std::vector<std::vector<std::string>> rows;
  std::string line;
  int lineNo = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    const std::string t = trim(line);
    if (t.empty() || t[0] == '#') continue;
    const auto parts = splitCommas(t);
    if (fields.empty()) {
      for (const auto& desc : parts) fields.push_back(parseField(desc));
      continue;
    }
    if (parts.size() != fields.size())
      throw Failure{"line " + std::to_string(lineNo) + ": " + std::to_string(parts.size()) + " values for " +
                    std::to_string(fields.size()) + " fields"};
    rows.push_back(parts);
  }
  if (in.bad()) throw Failure{"read error in " + sourcePath};
  if (fields.empty()) throw Failure{"no field line in " + sourcePath};
  if (static_cast<int>(fields.size()) > kMaxFields) throw Failure{"more than 128 fields"};

  int offset = 1;  // the deletion mark is byte 0 of a record
  for (Field& f : fields) {
    if (offset > kMaxFieldOffset) throw Failure{"field " + f.name + " starts beyond byte 255 of the record"};
    f.offset = offset;
    offset += f.length;
  }
  const int recordLength = offset;
  if (recordLength > kMaxRecordLength) throw Failure{"record length " + std::to_string(recordLength) + " beyond 400"};
  if (rows.size() * fields.size() > static_cast<std::size_t>(kMaxValues))
    throw Failure{std::to_string(rows.size() * fields.size()) + " values beyond 550"};

  const std::size_t n = fields.size();
  const std::size_t headerLength = 32 + 32 * n + 1;
  std::string out(headerLength, '\0');
  out[0] = 0x03;  // dBase III without memo
  out[1] = 126;   // last update 2026-01-01: fixed, so that the file depends only on its source
  out[2] = 1;
  out[3] = 1;
  put32(out, 4, static_cast<std::uint32_t>(rows.size()));
  put16(out, 8, static_cast<std::uint32_t>(headerLength));
  put16(out, 10, static_cast<std::uint32_t>(recordLength));
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t d = 32 + 32 * i;
    const Field& f = fields[i];
    for (std::size_t k = 0; k < f.name.size(); ++k) out[d + k] = f.name[k];
    out[d + 11] = f.type;
    put32(out, d + 12, static_cast<std::uint32_t>(f.offset));
    out[d + 16] = static_cast<char>(f.length);
    out[d + 17] = static_cast<char>(f.decimals);
  }
  out[headerLength - 1] = 0x0D;
  for (const auto& row : rows) {
    std::string rec = " ";
    for (std::size_t i = 0; i < n; ++i) {
      const Field& f = fields[i];
      if (f.type == 'N') {
        rec += numberText(row[i], f);
      } else {
        if (row[i].size() > static_cast<std::size_t>(f.length))
          throw Failure{"text '" + row[i] + "' longer than field " + f.name};
        rec += row[i] + std::string(static_cast<std::size_t>(f.length) - row[i].size(), ' ');
      }
    }
    out += rec;
  }
  out += '\x1A';

  const std::string tmp = outPath + ".tmp";
  {
    std::ofstream o(tmp, std::ios::binary | std::ios::trunc);
    if (!o) throw Failure{"cannot write " + tmp};
    o.write(out.data(), static_cast<std::streamsize>(out.size()));
    if (!o) throw Failure{"write error on " + tmp};
  }
  if (std::rename(tmp.c_str(), outPath.c_str()) != 0) throw Failure{"cannot rename " + tmp + " to " + outPath};
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: dbfgen <source.csv> <table.DBF>\n";
    return 2;
  }
  try {
    return run(argv[1], argv[2]);
  } catch (const Failure& f) {
    std::cerr << "dbfgen: " << argv[1] << ": " << f.text << '\n';
    return 1;
  }
}

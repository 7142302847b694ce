/*
 * Writes and reads compound files, containers that hold named streams in chains of fixed-size
 * sectors. The writer lays out the header, the streams, the directory, the sector table (FAT) and,
 * for large files, the DIFAT that lists further FAT sectors. The reader goes the other way: from
 * the header to the FAT, through it to the directory, and from the entry found to the stream's
 * bytes. The writer pads short streams so that it needs no mini stream, while the reader handles
 * both kinds.
 */
#include "workbench/office/ole_compound.h"

#include "workbench/office/le_bytes.h"

#include <algorithm>
#include <cstdint>

namespace vz::office {

namespace {

constexpr std::uint32_t FREESECT = 0xFFFFFFFFu;
constexpr std::uint32_t ENDOFCHAIN = 0xFFFFFFFEu;
constexpr std::uint32_t FATSECT = 0xFFFFFFFDu;
constexpr std::uint32_t DIFSECT = 0xFFFFFFFCu;
// Same bits as FREESECT, but used for links between directory entries, not for sectors.
constexpr std::uint32_t NOSTREAM = 0xFFFFFFFFu;
constexpr std::size_t kSector = 512;
constexpr std::size_t kMiniCutoff = 4096;
// These slots fill the header from byte 76 to its end: 76 + 4 * 109 = 512.
constexpr std::size_t kHeaderDifat = 109;
constexpr std::size_t kDirEntry = 128;
constexpr unsigned char kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};

using le::get16;
using le::get32;
/// The compound file writes its fields in place.
void put16(std::string& s, std::size_t at, std::uint32_t v) { le::set16(s, at, v); }
void put32(std::string& s, std::size_t at, std::uint32_t v) { le::set32(s, at, v); }

// Rounds up: 512 bytes take one sector, 513 take two, and none take zero.
std::size_t sectorsFor(std::size_t bytes) { return (bytes + kSector - 1) / kSector; }

/// One directory entry: name, kind (1 storage, 2 stream, 5 root), links.
std::string dirEntry(std::string_view name, int kind, std::uint32_t left, std::uint32_t right, std::uint32_t child,
                     std::uint32_t start, std::uint32_t size) {
  std::string e(kDirEntry, '\0');
  // The name field has 64 bytes, that is 31 characters and a closing zero; longer names are cut.
  const std::size_t n = std::min<std::size_t>(name.size(), 31);
  // Each byte becomes one 16-bit unit, so names are expected to be plain ASCII.
  for (std::size_t i = 0; i < n; ++i) put16(e, 2 * i, static_cast<unsigned char>(name[i]));
  // The length is in bytes and counts the closing zero: eight characters give 2 * (8 + 1) = 18.
  put16(e, 64, kind == 0 ? 0 : static_cast<std::uint32_t>(2 * (n + 1)));
  e[66] = static_cast<char>(kind);
  e[67] = 1;  // black
  put32(e, 68, left);
  put32(e, 72, right);
  put32(e, 76, child);
  put32(e, 116, start);
  put32(e, 120, size);
  return e;
}

std::string upperAscii(std::string_view s) {
  std::string u(s);
  for (char& c : u)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return u;
}

/// The directory's own order: shorter names first, then by upper case.
bool dirLess(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return a.size() < b.size();
  return upperAscii(a) < upperAscii(b);
}

}  // namespace

// Sector s lies at byte (s + 1) * 512, because the header takes the first 512 bytes. The parts
// must therefore be appended to `body` in the same order in which `next` hands out their numbers.
std::string writeCompoundFile(const std::vector<CompoundStream>& input) {
  std::vector<CompoundStream> streams = input;
  // The sibling links written below are valid only in this order.
  std::sort(streams.begin(), streams.end(), [](const auto& a, const auto& b) { return dirLess(a.name, b.name); });
  // The padded length is also the recorded one: a stream of 100 bytes reads back as 4096 bytes
  // with zeros at the end.
  for (auto& s : streams)
    if (s.data.size() < kMiniCutoff) s.data.resize(kMiniCutoff, '\0');

  std::size_t dataSectors = 0;
  for (const auto& s : streams) dataSectors += sectorsFor(s.data.size());
  // Four entries of 128 bytes fit a sector and the root needs one: four streams make five entries,
  // (4 + 1 + 3) / 4 = 2 sectors.
  const std::size_t dirSectors = (streams.size() + 1 + 3) / 4;
  std::size_t fatSectors = 1, difatSectors = 0;
  // The FAT must also cover its own sectors and those of the DIFAT, so its size is raised until it
  // fits. With 127 data sectors and one for the directory, one FAT sector makes 129, more than its
  // 128 entries; two make 130, within 256.
  for (;;) {
    // A DIFAT sector lists 127 FAT sectors and keeps its last word for a link: 110 FAT sectors
    // need one, 237 need two.
    difatSectors = fatSectors > kHeaderDifat ? (fatSectors - kHeaderDifat + 126) / 127 : 0;
    const std::size_t total = dataSectors + dirSectors + fatSectors + difatSectors;
    if (fatSectors * (kSector / 4) >= total) break;
    ++fatSectors;
  }
  std::vector<std::uint32_t> fat(fatSectors * (kSector / 4), FREESECT);

  std::string body;
  std::vector<std::uint32_t> starts;
  std::uint32_t next = 0;
  for (const auto& s : streams) {
    const std::size_t n = sectorsFor(s.data.size());
    starts.push_back(next);
    // Each entry names the following sector and the last one ends the chain: a stream of eight
    // sectors from 0 runs 0 to 7.
    for (std::size_t k = 0; k < n; ++k)
      fat[next + k] = k + 1 < n ? next + static_cast<std::uint32_t>(k) + 1 : ENDOFCHAIN;
    next += static_cast<std::uint32_t>(n);
    std::string padded = s.data;
    padded.resize(n * kSector, '\0');
    body += padded;
  }
  const std::uint32_t dirStart = next;
  std::string dir = dirEntry("Root Entry", 5, NOSTREAM, NOSTREAM, streams.empty() ? NOSTREAM : 1, ENDOFCHAIN, 0);
  // The root is entry 0 and stream i is entry i + 1, so its right sibling is i + 2. With two
  // streams, entry 1 links to 2 and entry 2 to nothing.
  for (std::size_t i = 0; i < streams.size(); ++i) {
    // A chain of right siblings in directory order is a valid search tree.
    const std::uint32_t right = i + 1 < streams.size() ? static_cast<std::uint32_t>(i + 2) : NOSTREAM;
    dir += dirEntry(streams[i].name, 2, NOSTREAM, right, NOSTREAM, starts[i],
                    static_cast<std::uint32_t>(streams[i].data.size()));
  }
  while (dir.size() < dirSectors * kSector) dir += dirEntry("", 0, NOSTREAM, NOSTREAM, NOSTREAM, 0, 0);
  for (std::size_t k = 0; k < dirSectors; ++k)
    fat[dirStart + k] = k + 1 < dirSectors ? dirStart + static_cast<std::uint32_t>(k) + 1 : ENDOFCHAIN;
  body += dir;
  next += static_cast<std::uint32_t>(dirSectors);
  const std::uint32_t fatStart = next;
  // FAT sectors are marked, not chained; they are found through the header and the DIFAT.
  for (std::size_t k = 0; k < fatSectors; ++k) fat[fatStart + k] = FATSECT;
  next += static_cast<std::uint32_t>(fatSectors);
  const std::uint32_t difatStart = next;
  for (std::size_t k = 0; k < difatSectors; ++k) fat[difatStart + k] = DIFSECT;

  // The table can be turned into bytes only now that every part has entered its sectors.
  std::string fatBytes(fatSectors * kSector, '\0');
  for (std::size_t i = 0; i < fat.size(); ++i) put32(fatBytes, 4 * i, fat[i]);
  body += fatBytes;
  std::string difat(difatSectors * kSector, '\0');
  for (std::size_t k = 0; k < difatSectors; ++k) {
    for (std::size_t j = 0; j < 127; ++j) {
      // The first 109 FAT sectors are listed in the header, so the second DIFAT sector starts with
      // number 109 + 127 = 236.
      const std::size_t f = kHeaderDifat + k * 127 + j;
      put32(difat, k * kSector + 4 * j, f < fatSectors ? fatStart + static_cast<std::uint32_t>(f) : FREESECT);
    }
    put32(difat, k * kSector + 508, k + 1 < difatSectors ? difatStart + static_cast<std::uint32_t>(k) + 1 : ENDOFCHAIN);
  }
  body += difat;

  std::string header(kSector, '\0');
  for (std::size_t i = 0; i < 8; ++i) header[i] = static_cast<char>(kSignature[i]);
  put16(header, 24, 0x003E);
  put16(header, 26, 0x0003);
  put16(header, 28, 0xFFFE);
  // Sector sizes are stored as powers of two: 9 stands for 512 bytes, and 6 on the next line for
  // mini sectors of 64.
  put16(header, 30, 9);
  put16(header, 32, 6);
  put32(header, 44, static_cast<std::uint32_t>(fatSectors));
  put32(header, 48, dirStart);
  put32(header, 56, static_cast<std::uint32_t>(kMiniCutoff));
  // There is no mini FAT, since all streams were padded up to the cutoff.
  put32(header, 60, ENDOFCHAIN);
  put32(header, 68, difatSectors ? difatStart : ENDOFCHAIN);
  put32(header, 72, static_cast<std::uint32_t>(difatSectors));
  for (std::size_t j = 0; j < kHeaderDifat; ++j)
    put32(header, 76 + 4 * j, j < fatSectors ? fatStart + static_cast<std::uint32_t>(j) : FREESECT);
  return header + body;
}

namespace {

// Only a view of the file is held, so its bytes must outlive the reader.
class CompoundReader {
 public:
  explicit CompoundReader(std::string_view f) : m_f(f) {}

  std::optional<std::string> stream(std::string_view name, std::string& error) {
    // The size is tested first, which keeps the header reads at fixed offsets inside the data.
    if (m_f.size() < kSector ||
        !std::equal(kSignature, kSignature + 8, reinterpret_cast<const unsigned char*>(m_f.data()))) {
      error = "файл не является составным документом";
      return std::nullopt;
    }
    const std::uint32_t shift = get16(m_f, 30);
    if (shift != 9 && shift != 12) return fail(error);
    m_sector = std::size_t{1} << shift;
    if (!readFat()) return fail(error);
    std::string dir;
    if (!chain(get32(m_f, 48), m_fat, dir)) return fail(error);
    const std::string wanted = upperAscii(name);
    std::optional<std::size_t> root, found;
    // Entries are scanned in storage order without following the sibling links, so the search does
    // not depend on how the tree is sorted. The first stream whose name matches, ignoring ASCII
    // case, wins.
    for (std::size_t at = 0; at + kDirEntry <= dir.size(); at += kDirEntry) {
      const int kind = static_cast<unsigned char>(dir[at + 66]);
      if (kind == 5 && !root) root = at;
      if (kind != 2) continue;
      // The length is capped at the field's size. The loop below drops the closing zero: 18 bytes
      // are nine units, eight of them characters.
      const std::size_t len = std::min<std::size_t>(get16(dir, at + 64), 64);
      std::string n;
      for (std::size_t i = 0; i + 1 < len / 2; ++i) n += static_cast<char>(get16(dir, at + 2 * i) & 0xFF);
      if (upperAscii(n) == wanted) {
        found = at;
        break;
      }
    }
    if (!found) {
      error = "в составном документе нет потока \"" + std::string(name) + "\"";
      return std::nullopt;
    }
    const std::uint32_t start = get32(dir, *found + 116);
    const std::size_t size = get32(dir, *found + 120);
    std::string data;
    // The cutoff comes from the file's own header, not from kMiniCutoff.
    if (size < get32(m_f, 56)) {
      // A small stream lives in the mini stream of the root entry.
      std::string mini, miniFatBytes;
      if (!root || !chain(get32(dir, *root + 116), m_fat, mini)) return fail(error);
      if (!chain(get32(m_f, 60), m_fat, miniFatBytes)) return fail(error);
      std::vector<std::uint32_t> miniFat;
      for (std::size_t i = 0; i + 4 <= miniFatBytes.size(); i += 4) miniFat.push_back(get32(miniFatBytes, i));
      std::uint32_t s = start;
      // The step limit ends a chain that loops back on itself.
      for (std::size_t steps = 0; s != ENDOFCHAIN && data.size() < size; ++steps) {
        if (s >= miniFat.size() || steps > miniFat.size() || (std::size_t{s} + 1) * 64 > mini.size())
          return fail(error);
        data.append(mini, std::size_t{s} * 64, 64);
        s = miniFat[s];
      }
    } else if (!chain(start, m_fat, data)) {
      return fail(error);
    }
    // Chains deliver whole sectors, so the data is normally longer than the stream and gets cut;
    // shorter data means damage.
    if (data.size() < size) return fail(error);
    data.resize(size);
    return data;
  }

 private:
  std::optional<std::string> fail(std::string& error) {
    error = "составной документ поврежден";
    return std::nullopt;
  }

  // The upper values are marks, not sector numbers. `out` points into the file and copies nothing.
  bool sectorAt(std::uint32_t s, std::string_view& out) const {
    const std::size_t at = (static_cast<std::size_t>(s) + 1) * m_sector;
    if (s >= 0xFFFFFFFAu || at + m_sector > m_f.size()) return false;
    out = m_f.substr(at, m_sector);
    return true;
  }

  bool readFat() {
    std::vector<std::uint32_t> fatSectors;
    const std::size_t count = get32(m_f, 44);
    // A file cannot hold more FAT sectors than it has sectors at all.
    const std::size_t fileSectors = m_f.size() / m_sector;
    if (count > fileSectors) return false;
    for (std::size_t j = 0; j < kHeaderDifat && fatSectors.size() < count; ++j)
      fatSectors.push_back(get32(m_f, 76 + 4 * j));
    std::uint32_t d = get32(m_f, 68);
    // The last word of a DIFAT sector links to the next: 512 / 4 - 1 = 127 entries, or 1023 with
    // sectors of 4096.
    const std::size_t per = m_sector / 4 - 1;
    for (std::size_t steps = 0; fatSectors.size() < count && d != ENDOFCHAIN && d != FREESECT; ++steps) {
      std::string_view sec;
      if (steps > fileSectors || !sectorAt(d, sec)) return false;
      for (std::size_t j = 0; j < per && fatSectors.size() < count; ++j) fatSectors.push_back(get32(sec, 4 * j));
      d = get32(sec, 4 * per);
    }
    if (fatSectors.size() < count) return false;
    // The listed order matters, as an entry's position in m_fat is the number of the sector it
    // describes.
    for (std::uint32_t f : fatSectors) {
      std::string_view sec;
      if (!sectorAt(f, sec)) return false;
      for (std::size_t j = 0; j < m_sector / 4; ++j) m_fat.push_back(get32(sec, 4 * j));
    }
    return true;
  }

  // Appends whole sectors until the end mark; a chain that starts with the mark gives empty data
  // and succeeds. A number outside the table, or more steps than it has entries, fails, which also
  // stops loops.
  bool chain(std::uint32_t s, const std::vector<std::uint32_t>& fat, std::string& out) const {
    for (std::size_t steps = 0; s != ENDOFCHAIN; ++steps) {
      std::string_view sec;
      if (s >= fat.size() || steps > fat.size() || !sectorAt(s, sec)) return false;
      out.append(sec);
      s = fat[s];
    }
    return true;
  }

  std::string_view m_f;
  std::size_t m_sector = kSector;
  std::vector<std::uint32_t> m_fat;
};

}  // namespace

// `error` may be null and is written only on failure; the result is a copy independent of `file`.
std::optional<std::string> readCompoundStream(std::string_view file, std::string_view name, std::string* error) {
  std::string err;
  CompoundReader reader(file);
  auto s = reader.stream(name, err);
  if (!s && error) *error = err;
  return s;
}

}  // namespace vz::office

/*
 * Reads and writes contour files, in which blocks of surface lines each follow a header giving the
 * operation and the number of lines, and loads drawing dimensions from dimension files. A reader
 * object turns the text into tokens and throws on malformed input; the functions around it turn
 * that exception into a code and a message. A block that is found replaces the lines held in the
 * shared model state. Writing goes through fixed-width codecs or whole-file writes, and the last
 * write failure is kept as text until a caller takes it.
 */
#include "workbench/model/contour_files.h"

#include "workbench/model/dim_names.h"
#include "workbench/model/dim_records.h"
#include "workbench/model/record_file_lines.h"
#include "workbench/model/model_state.h"
#include "workbench/model/service_files.h"
#include "workbench/os/dialog_service.h"
#include "workbench/os/ini_file.h"
#include "workbench/os/log.h"
#include "workbench/os/system_error_text.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <sstream>
#include <unistd.h>
#include <utility>

namespace fs = std::filesystem;

namespace vz::model {

// Resets the three pieces of shared state that the readers below fill, so no lines or dimensions
// of an earlier file remain.
void clearContourFileState() {
  Init_CTRline(modelState().CTR_SurfLine_Buffer);
  modelState().SurfsCTR_ONE_oper_Data.clear();
  modelState().DETAIL_DIM_Items.clear();
}

namespace {

// A right-aligned field of the fixed layout. A text that fills (or overflows)
// its field gets one blank in front unless it opens the line, so that the
// fields stay apart for every reader.
std::string field(const std::string& text, int width, bool first = false) {
  // The width is a minimum, not a limit: with width 7, "123456" is padded to seven characters,
  // while "1234567" becomes eight and shifts the rest of the line. Reading still works because the
  // reader splits at blanks and ignores column positions.
  if (!first && static_cast<int>(text.size()) >= width) return " " + text;
  return LeftPad(text, width);
}

std::string intField(std::int32_t v, int width, bool first = false) { return field(std::to_string(v), width, first); }

std::string realField(float v, int width, int decimals, bool first = false) {
  return field(formatFixed(v, decimals), width, first);
}

// Runs of blanks count as one separator and a blank line gives no tokens. The carriage return is
// treated as a blank so that lines ending in CR LF do not leave it glued to the last number.
void splitBlanks(const std::string& line, std::vector<std::string>& out) {
  out.clear();
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    std::size_t j = i;
    while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r') ++j;
    if (j > i) out.push_back(line.substr(i, j - i));
    i = j;
  }
}

}  // namespace

// ---- reader -------------------------------------------------------------------

CtrFileReader::CtrFileReader(const std::string& fileName) : m_name(fileName) {
  std::error_code ec;
  // On Linux a directory can be opened as a stream and fails only when read, which would look like
  // an empty file. Leaving the stream closed lets callers report an open failure instead.
  if (!fs::is_directory(fileName, ec)) m_in.open(fileName, std::ios::binary);
}

void CtrFileReader::fail(int code, const std::string& what) const {
  throw ContourReadError(
      code, "Ошибка чтения файла контура " + m_name + ", строка " + std::to_string(m_lineNo) + ": " + what);
}

// Hands out the next token and fetches further lines as needed, so blank lines are skipped and a
// record may continue on the next line. The end of the file is acceptable only where mayEnd is
// set, that is before a header; elsewhere it means a truncated record and throws.
bool CtrFileReader::nextToken(std::string& tok, bool mayEnd) {
  while (m_pos >= m_tokens.size()) {
    std::string line;
    if (!std::getline(m_in, line)) {
      if (mayEnd) return false;
      fail(CTR_ERR_TRUNCATED, "строка оборвана, не хватает чисел");
    }
    ++m_lineNo;
    splitBlanks(line, m_tokens);
    m_pos = 0;
  }
  tok = m_tokens[m_pos++];
  return true;
}

// Discards what is left of the current line, so extra fields after the expected ones are ignored
// and the next record begins on a fresh line.
void CtrFileReader::endRecord() { m_pos = m_tokens.size(); }

std::int32_t CtrFileReader::readInt() {
  std::string t;
  nextToken(t, false);
  // Parsed as 64 bits first so that a value such as 3000000000 is reported as out of range and not
  // as malformed.
  std::int64_t v = 0;
  const char* b = t.data();
  const char* e = b + t.size();
  // std::from_chars does not accept a leading plus sign, so it is stepped over here. Tokens are
  // never empty, so reading the first character is valid.
  if (*b == '+') ++b;
  auto [p, ec] = std::from_chars(b, e, v);
  // The whole token must be consumed: "12.5" stops at the point and is refused, not cut to 12.
  if (ec == std::errc() && p == e) {
    if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
      fail(CTR_ERR_NOT_A_NUMBER, "целое вне допустимого диапазона: " + t);
    return static_cast<std::int32_t>(v);
  }
  fail(CTR_ERR_NOT_A_NUMBER, "не целое число: " + t);
}

float CtrFileReader::readReal() {
  std::string t;
  nextToken(t, false);
  const auto v = parseReal(t);
  // The magnitude is checked before the cast, because converting a value outside the range of
  // float is undefined behaviour. Infinities and NaN are refused too.
  if (!v || !std::isfinite(*v) || std::fabs(*v) > std::numeric_limits<float>::max())
    fail(CTR_ERR_NOT_A_NUMBER, "не число: " + t);
  return static_cast<float>(*v);
}

// Returns false only when the file ends before another header begins, which is the normal end of
// the block loop. An end inside the header throws.
bool CtrFileReader::readHeader(TCTRheader& h) {
  std::string t;
  if (!nextToken(t, true)) return false;
  --m_pos;  // the header's first field: read it again as a number
  h.MAXpointX = readReal();
  h.MAXpointY = readReal();
  h.operationID = readInt();
  h.segSize = readInt();
  endRecord();
  // A negative count would make the line loops run zero times and the block's lines would then be
  // taken for headers. Zero is allowed and means an empty block.
  if (h.segSize < 0) fail(CTR_ERR_NOT_A_NUMBER, "отрицательное число строк блока: " + std::to_string(h.segSize));
  return true;
}

void CtrFileReader::readSurfLine(TCTRline& l) {
  l.sID = readInt();
  l.coordDir = readInt();
  l.sContour = readInt();
  l.sType = readInt();
  l.sAttr = readInt();
  l.sOwner = readInt();
  l.sExtAxe = readInt();
  l.x1 = readReal();
  l.y1 = readReal();
  l.x2 = readReal();
  l.y2 = readReal();
  endRecord();
}

// Skipped lines are parsed in full, not just counted, because a record may span several lines. A
// malformed line in a block nobody asked for therefore still fails the read.
void CtrFileReader::skipLines(std::int32_t n) {
  TCTRline scratch;
  for (std::int32_t i = 0; i < n; ++i) readSurfLine(scratch);
}

// ---- codecs -------------------------------------------------------------------

std::string make_CTR_LTR_ETR_file_operHeader(float MAXpointX, float MAXpointY, std::int32_t operationID,
                                             std::int32_t segSize) {
  return realField(MAXpointX, 8, 2, true) + realField(MAXpointY, 17, 2) + intField(operationID, 16) +
         intField(segSize, 7);
}

// The field order must match readSurfLine, which identifies values by position alone. The
// operation number is not written here; it stands in the block's header, and readCtrBlock puts it
// back into each line.
std::string make_CTR_LTR_ETR_SurfLine(const TCTRline& s) {
  return intField(s.sID, 7, true) + intField(s.coordDir, 7) + intField(s.sContour, 7) + intField(s.sType, 7) +
         intField(s.sAttr, 7) + intField(s.sOwner, 7) + intField(s.sExtAxe, 7) + realField(s.x1, 13, 4) +
         realField(s.y1, 17, 4) + realField(s.x2, 17, 4) + realField(s.y2, 17, 4);
}

void Write_CTR_File_OperHeader(std::ostream& f, std::int32_t operationID, std::int32_t segSize, float MAXpointX,
                               float MAXpointY) {
  f << make_CTR_LTR_ETR_file_operHeader(MAXpointX, MAXpointY, operationID, segSize) << '\n';
}

void Write_CTR_File_SurfLine(std::ostream& f, const TCTRline& line) { f << make_CTR_LTR_ETR_SurfLine(line) << '\n'; }

void Read_CTR_LTR_ETR_SurfLine(CtrFileReader& f, TCTRline& line) { f.readSurfLine(line); }

void Make_CTRline(TCTRline& line, std::int32_t sID, std::int32_t coordDir, std::int32_t sContour, std::int32_t sType,
                  std::int32_t sAttr, float x1, float y1, float x2, float y2) {
  // Initialising first gives the fields that are not parameters, such as sOwner and sExtAxe, their
  // default values instead of those of the line's previous use.
  Init_CTRline(line);
  line.sID = sID;
  line.coordDir = coordDir;
  line.sContour = sContour;
  line.sType = sType;
  line.sAttr = sAttr;
  line.x1 = x1;
  line.y1 = y1;
  line.x2 = x2;
  line.y2 = y2;
}

// ---- readers ------------------------------------------------------------------

int readCtrBlock(const std::string& file, std::int32_t operationID, TCTRheader& last, std::string* error) {
  std::error_code ec;
  if (!fs::exists(file, ec)) return CTR_BLOCK_NOT_FOUND;
  CtrFileReader in(file);
  auto reason = [&](int code, const std::string& text) {
    if (error) *error = text;
    return code;
  };
  if (!in.isOpen()) return reason(CTR_ERR_OPEN, "Файл контура не открывается: " + file);
  try {
    bool any = false;
    TCTRheader h;
    while (in.readHeader(h)) {
      any = true;
      last = h;
      if (h.operationID != operationID) {
        in.skipLines(h.segSize);
        continue;
      }
      // Checked before any line is read, so an oversized count from the file cannot drive the loop
      // or the memory use.
      if (h.segSize > CTR_PartBlockCapacity)
        return reason(CTR_ERR_TOO_MANY_LINES, "В блоке операции " + std::to_string(operationID) + " файла контура " +
                                                  file + " больше " + std::to_string(CTR_PartBlockCapacity) +
                                                  " строк: " + std::to_string(h.segSize));
      // Lines are gathered locally and moved into the model state only once the whole block has
      // been read. If a line throws halfway, the previously loaded block stays, although the
      // single-line buffer has already been overwritten.
      std::vector<TCTRline> lines;
      for (std::int32_t i = 0; i < h.segSize; ++i) {
        in.readSurfLine(modelState().CTR_SurfLine_Buffer);
        modelState().CTR_SurfLine_Buffer.sOper = operationID;
        lines.push_back(modelState().CTR_SurfLine_Buffer);
      }
      modelState().SurfsCTR_ONE_oper_Data = std::move(lines);
      return CTR_BLOCK_FOUND;
    }
    // A file without a single header is an error, while one with headers but no matching operation
    // is an ordinary "not found".
    if (!any) return reason(CTR_ERR_EMPTY_FILE, "Файл контура пуст: " + file);
    return CTR_BLOCK_NOT_FOUND;
  } catch (const ContourReadError& e) {
    return reason(e.code(), e.what());
  }
}

bool Read_Block_From_CTR_File(const std::string& file, std::int32_t operationID, float& MAXpointX, float& MAXpointY,
                              std::int32_t& segSize) {
  // Seeded with the caller's values, so they come back unchanged when the file is missing or
  // yields no header.
  TCTRheader h{MAXpointX, MAXpointY, operationID, segSize};
  std::string error;
  const int r = readCtrBlock(file, operationID, h, &error);
  MAXpointX = h.MAXpointX;
  MAXpointY = h.MAXpointY;
  segSize = h.segSize;
  // Negative results are failures and are shown to the user; an absent block is silent and only
  // returns false.
  if (r < 0) os::ShowMessage_and_LOG("{ERR} " + error);
  return r == CTR_BLOCK_FOUND;
}

bool Read_CTR_DETAIL_PORTION_to_SurfsCTR_ONE_oper_Data(const std::string& file, float& MAXpointX, float& MAXpointY,
                                                       std::int32_t& segSize) {
  return Read_Block_From_CTR_File(file, DRAWING_OPER, MAXpointX, MAXpointY, segSize);
}

// Lists operations in file order, keeping duplicates. When a later block is malformed, the numbers
// read before it are still returned, so callers need `code` to tell a partial list from a whole
// one.
std::vector<std::string> Get_OperIDs_From_CTR_File(const std::string& file, int* code) {
  std::vector<std::string> ids;
  if (code) *code = 0;
  CtrFileReader in(file);
  if (!in.isOpen()) {
    os::ShowMessage_and_LOG("{ERR} Файл контура не открывается: " + file);
    if (code) *code = CTR_ERR_OPEN;
    return ids;
  }
  try {
    TCTRheader h;
    while (in.readHeader(h)) {
      ids.push_back(std::to_string(h.operationID));
      in.skipLines(h.segSize);
    }
  } catch (const ContourReadError& e) {
    os::ShowMessage_and_LOG(std::string("{ERR} ") + e.what());
    if (code) *code = e.code();
  }
  return ids;
}

std::vector<std::string> Get_OperIDs_From_DIM_File(const std::string& file) {
  std::vector<std::string> ids;
  // Only neighbouring repeats are dropped: 5, 5, 10, 5 gives 5, 10, 5. The "@" start value lets a
  // first record with an empty operation be listed as well.
  std::string previous = "@";
  for (const auto& line : Get_DimRecordLines_From_File(file)) {
    const std::string nop = fld(line, "NOP");
    if (nop == previous) continue;
    ids.push_back(nop);
    previous = nop;
  }
  return ids;
}

namespace {

TDimensionAndBienItemSet detailDimOf(const std::string& line) {
  TDimensionAndBienItemSet r;
  readCommonDimKeys(line, r);
  r.ZNAK = parseInt32(fld(line, "ZNAK")).value_or(NOT_SET_INT);
  const std::string m = trimBlanks(fld(line, "METRIX"));
  // A missing metric and one that does not parse both become NOT_SET_REAL, so a bad value does not
  // stop the load.
  r.METRIX = m.empty() ? NOT_SET_REAL : static_cast<float>(parseReal(m).value_or(NOT_SET_REAL));
  return r;
}

}  // namespace

// `count` also carries the outcome: -1 when the file cannot be opened, -2 when there are too many
// dimensions, otherwise the number loaded. The old items are cleared in each case.
void Load_DETAIL_TKR_Dims_From_DIM_File(const std::string& file, std::int32_t& count) {
  count = -1;
  modelState().DETAIL_DIM_Items.clear();
  std::ifstream in;
  if (!Reset_ServiceFile(in, file)) return;
  count = 0;
  const bool kernelFile = Is_Kernel_Record_File(file);
  std::string line;
  while (std::getline(in, line)) {
    line = trimBlanks(Dim_Record_Line_Text(kernelFile, line));
    // The first blank record ends the list; anything after it is not read.
    if (line.empty()) break;
    TDimensionAndBienItemSet r = detailDimOf(line);
    // Keeps only the drawing's own dimensions, leaving out the BIEN types and names containing
    // "*". Lines dropped here do not count towards the capacity.
    if (r.NOP != DRAWING_OPER || Is_BIEN_DimType(r.DTYPE) || r.DNAME.str().find('*') != std::string::npos) continue;
    // Tested before adding, so exactly DETAIL_DIM_Capacity items are accepted and the next
    // matching one fails. The items already loaded remain in the list.
    if (count >= DETAIL_DIM_Capacity) {
      os::ShowMessage_and_LOG("{ERR} В файле размеров больше " + std::to_string(DETAIL_DIM_Capacity) +
                              " размеров чертежа: " + file);
      count = -2;
      return;
    }
    modelState().DETAIL_DIM_Items.push_back(r);
    ++count;
  }
}

// ---- writing ------------------------------------------------------------------

namespace {
// Holds one text for the whole program, so a later failure replaces an earlier one that was not
// taken.
std::string& contourWriteFailure() {
  static std::string text;
  return text;
}
}  // namespace

// Taking the text also empties it, so one failure is reported once.
std::string takeContourWriteFailure() { return std::exchange(contourWriteFailure(), std::string()); }

void noteContourWriteFailure(const std::string& file, int err) {
  contourWriteFailure() = "файл " + file + " не записан: " + os::systemErrorText(err);
}

bool writeContourFileWhole(const std::string& file, const std::string& content) {
  std::string error;
  if (os::writeFileAtomically(file, content, &error)) return true;
  // A caller that says the failure itself, with the file and the reason,
  // keeps the general box for the case it has nothing better to say.
  if (ServiceWriteBoxesKept::alive()) ServiceWriteBoxesKept::keep(serviceWriteErrorMessage() + "\n" + file);
  else os::MessageBox_Caption_and_LOG(SERVICE_FILE_CAPTION, serviceWriteErrorMessage() + "\n" + file);
  if (!error.empty()) os::logError(error);
  contourWriteFailure() = error.empty() ? "файл " + file + " не записан" : error;
  return false;
}

namespace {

/// The whole file into `content`; 0, or the errno of the open or read that failed.
int readWholeFile(const std::string& file, std::string& content) {
  // Plain system calls are used so that the errno of a failed open or read reaches the caller's
  // message.
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno != 0 ? errno : EIO;
  content.clear();
  char buf[65536];
  int err = 0;
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n > 0) {
      content.append(buf, static_cast<std::size_t>(n));
    } else if (n == 0) {
      // A read may return fewer bytes than asked, so only zero marks the end of the file. A call
      // interrupted by a signal (EINTR) is simply repeated.
      break;
    } else if (errno != EINTR) {
      err = errno != 0 ? errno : EIO;
      break;
    }
  }
  ::close(fd);
  // The error was saved before close, which may change errno. After a failed read `content` may
  // hold part of the file and must not be used.
  return err;
}

}  // namespace

bool copyFileOver(const std::string& from, const std::string& to) {
  std::error_code ec;
  if (!fs::is_regular_file(from, ec)) return false;
  // Copied through memory and a whole write: a disk that fills up is told
  // as the full disk it is (the library's copy calls a short write an
  // input-output error), and a copy cut short never stands as the whole.
  std::string content;
  // A source that cannot be read (no read permission for this user, an
  // input-output error) fails the copy before the target is touched: an
  // empty or partial copy must never stand as the file.
  if (const int readErr = readWholeFile(from, content); readErr != 0) {
    contourWriteFailure() =
        "файл " + to + " не записан: файл " + from + " не читается: " + os::systemErrorText(readErr);
    os::logError("Копия файла контура не записана: " + contourWriteFailure());
    return false;
  }
  std::string error;
  if (os::writeFileAtomically(to, content, &error)) return true;
  int err = errno != 0 ? errno : EIO;
  std::error_code rc;
  if (fs::is_regular_file(fs::symlink_status(to, rc)) && fs::file_size(to, rc) != content.size()) fs::remove(to, rc);
  contourWriteFailure() = os::fileNotWrittenText(to, err);
  os::logError("Копия файла контура не записана: " + contourWriteFailure());
  return false;
}

}  // namespace vz::model

#pragma once
// The kernel's small file and path services: opening a kernel file with a
// fixed failure policy, appending to an existing file, deleting files (the
// result files of the previous run among them) and the path helpers for
// directories.
//
// Paths are plain texts without padding; trailing blanks never count, so
// every service trims them first. A directory that is not empty ends in "/".

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace vz::kernel::frame {

/// Width of the kernel's path texts: a directory with its "/" must fit.
inline constexpr std::size_t kPathWidth = 260;

/// The result files of a run, deleted at start-up in this order.
inline constexpr const char* kRunResultFiles[] = {"VORTENA.ERR", "VOR_NVX.ERR", "VORTENA.RTB", "VORTENA.NDB",
                                                  "VORTENA.RTR", "VORTENA.CTR", "VORTENA.DIM", "VORTENA.DBG",
                                                  "VORTENA.GV",  "VORTENA.LTR", "VORTENA.ETR"};

/// One open kernel file (a "connection"). Lines are written with "\n".
/// Move-only; the destructor closes an owned file.
class KernelFile {
 public:
  KernelFile() = default;
  ~KernelFile();
  KernelFile(KernelFile&& other) noexcept;
  KernelFile& operator=(KernelFile&& other) noexcept;
  KernelFile(const KernelFile&) = delete;
  KernelFile& operator=(const KernelFile&) = delete;

  /// Wraps a stream the kernel does not own (standard output or error).
  static KernelFile borrow(std::FILE* stream, std::string_view name);

  bool isOpen() const { return m_file != nullptr; }
  bool isBorrowed() const { return m_borrowed; }
  const std::string& path() const { return m_path; }
  std::FILE* handle() const { return m_file; }

  /// Writes the text and a line end; false when nothing is open or the
  /// write failed.
  bool writeLine(std::string_view line);
  /// Writes the bytes as they stand (no line end added); false as writeLine.
  bool writeText(std::string_view text);
  /// Reads one line without its line end (a trailing CR is dropped too);
  /// false at the end of the file or on a read error.
  bool readLine(std::string& line);
  /// Moves back to the start of the last line written, so that the next line
  /// replaces it (the file is cut there). Nothing happens on a borrowed stream
  /// or before the first line.
  void backspace();
  void flush();
  /// Closes the file; a failed close of a file written (the last buffered
  /// lines did not reach the disk) is a write failure (see
  /// setWriteFailureStop).
  void close();
  /// Closes the file and deletes it.
  void closeAndDelete();

 private:
  friend int openKernelFile(KernelFile& f, std::string_view name, const char* mode);
  friend void openLaterFile(KernelFile& f, std::string_view name);
  friend void discardUnfinishedFiles();
  void closeFile(bool mayStop);
  void writeFailed(int error);
  std::FILE* m_file = nullptr;
  bool m_borrowed = false;
  bool m_writing = false;  ///< opened for writing (kept in the list of files being written)
  bool m_failed = false;   ///< a write or flush of it failed: what it holds is a part only
  bool m_written = false;  ///< a line was written since the open
  std::string m_path;
  long m_lastLineLength = -1;  ///< bytes of the last line written, its end of line included; -1 none
  char* m_memory = nullptr;    ///< the lines of a file written later (see openLaterFile)
  std::size_t m_memorySize = 0;
  bool m_later = false;  ///< written to memory, handed to the files written later at the close
};

/// Opens the file with the stdio mode ("r", "w", "w+", "a") without any
/// failure policy: 0 = opened, otherwise the platform's error number.
int openKernelFile(KernelFile& f, std::string_view name, const char* mode);

/// The status of the last OpenReadWriteFile or OpenWriteFile (0 = opened;
/// otherwise the platform's error number).
std::int32_t lastOpenStatus();

/// Opens the file for reading and writing, created when missing and written
/// from its start. On failure writes " Ошибка открытия для чтения/записи
/// внутреннего файла системы: " and the name to standard output (code page
/// 866, that of the report standard output may carry) and ends the run with
/// the error number as exit status.
void OpenReadWriteFile(KernelFile& f, std::string_view name);
/// The same for writing only ("Ошибка открытия или записи внутреннего файла
/// системы:").
void OpenWriteFile(KernelFile& f, std::string_view name);
/// Closes the connection, then opens the existing file positioned at its
/// end. 0 = opened; a missing file gives a non-zero status and leaves the
/// connection closed.
std::int16_t OpenOldAppend(KernelFile& f, std::string_view name);
/// Opens an existing file for reading; 0 = opened, else the error number.
int OpenOldRead(KernelFile& f, std::string_view name);
/// The bytes of a plain file as it is now (read once while it stays the same
/// file, as OpenOldRead does); null when it is no plain file or cannot be read.
std::shared_ptr<const std::string> fileBytes(std::string_view name);

/// Files a run makes more than once (the graph files: the drawing's graph,
/// then the scheme's) need reach the disk only once: while this is on,
/// openLaterFile keeps a file's lines in memory and its close hands them to
/// writeLaterFiles. Off by default, so that a step called alone writes at once.
void setWritesLater(bool on);
bool writesLater();
/// Opens the file for writing as OpenWriteFile does; while writesLater() is
/// on, the lines go to memory instead and the file is written by
/// writeLaterFiles unless a later open for writing or a deletion of that
/// name comes first (which makes this version moot).
void openLaterFile(KernelFile& f, std::string_view name);
/// Writes the files kept by openLaterFile, each whole, in the order they
/// were kept, and forgets them: at the end of the run and at a stop, so
/// that a run leaves on the disk what it would have left had each been
/// written at once. A failed open or write ends the run as OpenWriteFile and
/// a write of a KernelFile do.
void writeLaterFiles();
/// The number of files kept to be written later (tests).
std::size_t laterFileCount();

/// Deletes the file (a plain file or a link: a device or a folder of that
/// name stays); a missing file or a failure is ignored.
void DeleteFile(std::string_view name);
/// Deletes the result files of kRunResultFiles in the directory.
void DeleteOldResults(std::string_view dir);

/// The trimmed text with "/" added when it is not blank and does not end in
/// "/"; a blank text gives an empty one.
std::string AddSlashToDir(std::string_view text);
/// The path up to and including its last "/"; empty when it has none.
std::string DirPart(std::string_view path);
/// The part after the last "/"; the whole (trimmed) path when it has none.
std::string FileNamePart(std::string_view path);
/// DirPart of the program's own path (command-line argument 0).
std::string ProgramDir();
/// TMPDIR trimmed followed by "/", or "/tmp/" when it is unset or blank.
std::string GetTmpDir();
/// Copies the source text file line by line (each line's first 1000 bytes,
/// trailing blanks cut). 0 on success, 1 on failure.
int CopyTextFile(std::string_view source, std::string_view target);
/// Sets the option ERROUT_TEST to 0.
void ClearErroutTest();

/// The first write of the run that did not reach the disk: the file and the
/// error number (0: none).
struct WriteFailure {
  std::string path;
  int error = 0;
  bool told = false;  ///< the stop routine has said it on standard error
};
/// Marks the recorded failure as told.
void markWriteFailureTold();
const WriteFailure& firstWriteFailure();
/// The Russian reason of a write failure's error number ("нет места на
/// диске" for a full disk).
std::string writeFailureReason(int error);
/// What a failed write of a kernel file does: the stop routine (installed by
/// the run's start-up) reports it and ends the run; without one the failure
/// is only recorded. The stop is never called from a destructor, and a
/// second failure while it runs is only recorded.
void setWriteFailureStop(std::function<void(const WriteFailure&)> stop);
/// A write of the file (not through a KernelFile) that failed with the error
/// number: recorded and stopped at as a KernelFile's.
void writeFailedAt(const std::string& path, int error);
/// The report and the message file of the run: kept at a stop when all that
/// was written reached them, since they then end with the run's own account
/// of the stop (see discardUnfinishedFiles).
void markRunOutputFile(const std::string& path);
/// Forgets the recorded failure, the run's output files and the stop routine (start of a run, tests).
void resetWriteFailures();
/// A run stopped by a failed write leaves no file of its own unfinished:
/// every file still open for writing is closed and deleted, since it holds
/// only the lines written before the stop. The report and the message files
/// are kept when every line written reached them and they are not empty
/// (they then end with the message that says why the run stopped);
/// otherwise they go too.
void discardUnfinishedFiles();
/// The number of files open for writing now (tests).
std::size_t openWrittenFileCount();

}  // namespace vz::kernel::frame

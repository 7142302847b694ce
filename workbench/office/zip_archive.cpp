/*
 * Writes and reads ZIP packages through libzip, with each call opening its own archive handle.
 * Writing builds the whole package in a ".part" file beside the target and renames it over the
 * target once libzip has closed it, so a failure before that leaves the old file in place. Reading
 * finds the entry by name, holds its declared size against the caller's limit, then unpacks it in
 * pieces and refuses it when the byte count disagrees with the declaration.
 */
#include "workbench/office/zip_archive.h"

#include "workbench/os/ini_file.h"

#include <array>
#include <filesystem>
#include <memory>
#include <zip.h>

namespace vz::office {

namespace {

// Read-only handles have no changes to save, so they are discarded rather than closed.
struct ZipCloser {
  void operator()(zip_t* z) const {
    if (z) zip_discard(z);
  }
};

std::string zipErrorText(int code) {
  zip_error_t e;
  zip_error_init_with_code(&e, code);
  std::string s = zip_error_strerror(&e);
  zip_error_fini(&e);
  return s;
}

}  // namespace

bool writeZipArchive(const std::string& file, const std::vector<ZipEntry>& entries, std::string* error) {
  namespace fs = std::filesystem;
  const std::string part = file + ".part";
  std::error_code ec;
  // Clears what an interrupted write may have left; `ec` is ignored because the file is usually
  // absent.
  fs::remove(part, ec);
  auto fail = [&](const std::string& why) {
    fs::remove(part, ec);
    if (error) *error = "не удалось записать архив " + file + ": " + why;
    return false;
  };
  int code = 0;
  zip_t* z = zip_open(part.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  if (!z) return fail(zipErrorText(code));
  for (const ZipEntry& e : entries) {
    // The buffers stay alive until the archive is closed below.
    zip_source_t* src = zip_source_buffer(z, e.data.data(), e.data.size(), 0);
    if (!src) {
      zip_discard(z);
      return fail(zip_strerror(z));
    }
    // On success the archive owns the source, so it is freed by hand only when adding fails. A
    // repeated name replaces the earlier entry.
    const zip_int64_t index = zip_file_add(z, e.name.c_str(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
    if (index < 0) {
      zip_source_free(src);
      // The message belongs to the archive and must be copied before the discard.
      const std::string why = zip_strerror(z);
      zip_discard(z);
      return fail(why);
    }
    zip_set_file_compression(z, static_cast<zip_uint64_t>(index), e.stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0);
  }
  // libzip compresses and writes the data here, so disk errors surface now, not while entries are
  // added. A failed close leaves the handle open, hence the discard below.
  if (zip_close(z) != 0) {
    // A failure of the disk (no room above all) in the user's words.
    zip_error_t* ze = zip_get_error(z);
    const std::string why = ze && zip_error_system_type(ze) == ZIP_ET_SYS && zip_error_code_system(ze) != 0
                                ? vz::os::errnoReason(zip_error_code_system(ze))
                                : std::string(zip_strerror(z));
    zip_discard(z);
    return fail(why);
  }
  fs::rename(part, file, ec);
  if (ec) return fail(ec.message());
  return true;
}

std::optional<std::string> readZipEntry(const std::string& file, std::string_view name, std::string* error,
                                        std::size_t maxSize) {
  auto fail = [&](const std::string& why) -> std::optional<std::string> {
    if (error) *error = file + ": " + why;
    return std::nullopt;
  };
  int code = 0;
  std::unique_ptr<zip_t, ZipCloser> z(zip_open(file.c_str(), ZIP_RDONLY, &code));
  if (!z) return fail("файл не является ZIP-архивом (" + zipErrorText(code) + ")");
  // libzip needs a terminated string, which a string_view does not promise.
  const std::string n(name);
  const zip_int64_t index = zip_name_locate(z.get(), n.c_str(), ZIP_FL_ENC_GUESS);
  if (index < 0) return fail("в архиве нет \"" + n + "\"");
  zip_stat_t st;
  zip_stat_init(&st);
  if (zip_stat_index(z.get(), static_cast<zip_uint64_t>(index), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
    return fail("запись \"" + n + "\" не читается");
  if (st.size > maxSize) return fail("запись \"" + n + "\" слишком велика");
  zip_file_t* f = zip_fopen_index(z.get(), static_cast<zip_uint64_t>(index), 0);
  if (!f) return fail("запись \"" + n + "\" не читается");
  // The declared size is the entry's own claim: a damaged package may claim
  // far more than its few compressed bytes hold, so the text grows with what
  // is actually read instead of being made that large up front.
  std::string data;
  std::array<char, 64 * 1024> chunk;
  bool damaged = false;
  for (;;) {
    const zip_int64_t got = zip_fread(f, chunk.data(), chunk.size());
    // Zero is the normal end, a negative count is a read error, and bytes beyond the declared size
    // count as damage before they are appended.
    if (got <= 0 || data.size() + static_cast<std::size_t>(got) > st.size) {
      damaged = got != 0;
      break;
    }
    data.append(chunk.data(), static_cast<std::size_t>(got));
  }
  zip_fclose(f);
  // Catches the opposite case too: an entry that ends before reaching its declared size.
  if (damaged || data.size() != st.size) return fail("запись \"" + n + "\" повреждена");
  return data;
}

std::vector<std::string> zipEntryNames(const std::string& file) {
  std::vector<std::string> names;
  int code = 0;
  std::unique_ptr<zip_t, ZipCloser> z(zip_open(file.c_str(), ZIP_RDONLY, &code));
  if (!z) return names;
  const zip_int64_t n = zip_get_num_entries(z.get(), 0);
  for (zip_int64_t i = 0; i < n; ++i)
    if (const char* s = zip_get_name(z.get(), static_cast<zip_uint64_t>(i), 0)) names.emplace_back(s);
  return names;
}

}  // namespace vz::office

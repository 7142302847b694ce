/*
 * Turns a report and its pictures into an ODT package. Convert_RTF_and_PNGs_To_ODT drives the
 * work: it settles on usable paths, reads the report lines, extracts the template parts into the
 * temporary folder, has the XML built there and packs the parts with the pictures. Problems go
 * into the shared officeState() as messages, while their codes add up to the result, so a
 * conversion can finish with notes. Most path problems lead to a fallback folder or file before
 * the conversion gives up.
 */
#include "workbench/office/odt_document.h"

#include "workbench/model/model_state.h"
#include "workbench/model/project_files.h"
#include "workbench/model/template_file.h"
#include "workbench/office/document_files.h"
#include "workbench/office/odt_content.h"
#include "workbench/office/office_state.h"
#include "workbench/office/rtf_text.h"
#include "workbench/office/zip_archive.h"
#include "workbench/os/ini_file.h"

#include <cerrno>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace vz::office {

namespace {

// An empty path counts as missing, and the error_code form answers false instead of throwing when
// the path cannot be examined.
bool exists(const std::string& p) {
  std::error_code ec;
  return !p.empty() && fs::exists(p, ec);
}

bool isDir(const std::string& p) {
  std::error_code ec;
  return !p.empty() && fs::is_directory(p, ec);
}

// create_directories also returns false for a folder that was already there, so success is judged
// by looking for the folder afterwards.
bool makeDir(const std::string& p) {
  std::error_code ec;
  fs::create_directories(p, ec);
  return isDir(p);
}

// An empty folder stays empty: a lone "/" would turn the names appended later into paths from the
// root.
std::string withSlash(std::string d) {
  if (!d.empty() && d.back() != '/') d += '/';
  return d;
}

// The slash is kept so that a name can be appended directly: "out/a.odt" gives "out/", and "a.odt"
// gives "./".
std::string folderOf(const std::string& file) {
  const std::size_t slash = file.rfind('/');
  return slash == std::string::npos ? std::string("./") : file.substr(0, slash + 1);
}

std::string nameOf(const std::string& file) {
  const std::size_t slash = file.rfind('/');
  return slash == std::string::npos ? file : file.substr(slash + 1);
}

/// One message into the channel and its code into the result.
struct Channel {
  // Codes are summed, so several notes pile up and the size of the total tells whether the
  // document was written.
  std::int32_t result = 0;
  void add(std::int32_t kind, const std::string& text, std::int32_t code) {
    AddODTMessage(kind, text);
    result += code;
  }
};

/// The report's lines from the RTF file; false when it cannot be read as RTF.
bool loadRtfLines(const std::string& rtfFile, std::vector<std::string>& lines) {
  // `lines` is assigned only after both reading and parsing have succeeded.
  std::string rtf;
  if (!readWholeFile(rtfFile, rtf)) return false;
  bool ok = false;
  const std::vector<RichLine> rich = readRtf(rtf, &ok);
  if (!ok) return false;
  lines = richLineTexts(rich);
  return true;
}

// `dir` must end with a slash. Removing a file that is not there is no error, so absent parts do
// not count as failures. A null `ch` cleans silently; otherwise several failures still give one
// message and one code.
void removePartFiles(const std::string& dir, Channel* ch) {
  bool failed = false;
  for (const char* f : {"content.xml", "manifest.xml", "styles.xml"}) {
    std::error_code ec;
    fs::remove(dir + f, ec);
    if (ec) failed = true;
  }
  if (failed && ch)
    ch->add(ODT_MSG_WARNING, "Can not delete temp XML files from temporary directory : " + dir, ODT_CODE_TEMP_LEFT);
}

}  // namespace

// Leaves either the whole text or, after a failed write or close, no file. `error` may be null and
// is set only on failure.
bool writeOdtPartFile(const std::string& file, std::string_view text, std::string* error) {
  int err = 0;
  {
    errno = 0;
    std::FILE* f = std::fopen(file.c_str(), "wb");
    if (!f) {
      err = errno;
    } else {
      // The cause is saved at once, because the fclose below may overwrite errno.
      const bool wrote = std::fwrite(text.data(), 1, text.size(), f) == text.size();
      if (!wrote) err = errno;
      errno = 0;
      // Buffered bytes may reach the disk only on closing, so a full disk can first show here. An
      // earlier cause takes precedence.
      if (std::fclose(f) != 0 && err == 0) err = errno;
      // A short write that left errno at zero would otherwise pass for success.
      if (!wrote && err == 0) err = EIO;
      if (err != 0) std::remove(file.c_str());
    }
  }
  if (err == 0) return true;
  if (error) *error = vz::os::fileNotWrittenText(file, err);
  return false;
}

// Only the first failure is kept; later ones are dropped until the next conversion clears the
// field.
void noteOdtWriteFailure(const std::string& text) {
  if (officeState().ODT_WriteFailure.empty()) officeState().ODT_WriteFailure = text;
}

std::string UnixDirSeparator(std::string APath) {
  for (char& c : APath)
    if (c == '\\') c = '/';
  return APath;
}

// An entry that cannot be read or written is reported and skipped, so true does not mean that all
// the parts are on disk.
bool UnZip_ODT_Template_Files(const std::string& templateFile, const std::vector<std::string>& entries,
                              std::string destDir) {
  if (!exists(templateFile)) {
    AddODTMessage(ODT_MSG_ERROR, "Can not find ODT template file: " + templateFile);
    return false;
  }
  destDir = withSlash(destDir);
  for (const std::string& name : entries) {
    const std::optional<std::string> data = readZipEntry(templateFile, name);
    // The later steps fall back on their defaults for what is missing.
    if (!data) {
      AddODTMessage(ODT_MSG_ERROR, "Can not unzip ODT template file: " + templateFile);
      // The template is the program's own file: told so, once, beside the line.
      if (officeState().ODT_TemplateFault.empty()) {
        officeState().ODT_TemplateFault =
            "Шаблон документа ODT: " +
            vz::model::Shipped_File_Fault(templateFile,
                                          "в нем не читается часть " + name + ": архив шаблона обрезан или испорчен");
        AddODTMessage(ODT_MSG_ERROR, officeState().ODT_TemplateFault);
      }
      continue;
    }
    std::string error;
    if (!writeOdtPartFile(destDir + name, *data, &error)) {
      // The template is fine: its part did not reach the disk.
      AddODTMessage(ODT_MSG_ERROR, "Can not write ODT template part: " + destDir + name);
      noteOdtWriteFailure(error);
    }
  }
  return true;
}

bool Zip_ODT_Report_File(const std::string& outputFile, const std::vector<std::string>& files,
                         const std::vector<std::string>& archiveNames) {
  std::vector<ZipEntry> entries;
  // Lists of unequal length fail the package. The loop still runs over the shorter length, so that
  // missing files among the pairs are reported.
  bool complete = files.size() == archiveNames.size();
  for (std::size_t i = 0; i < files.size() && i < archiveNames.size(); ++i) {
    ZipEntry e;
    e.name = UnixDirSeparator(archiveNames[i]);
    // The OpenDocument format wants this entry uncompressed, so that the file type can be
    // recognised from the raw bytes.
    e.stored = e.name == ODT_MIMETYPE_FILE;
    if (!exists(files[i]) || !readWholeFile(files[i], e.data)) {
      AddODTMessage(ODT_MSG_ERROR, "Unable to create ODT report file, file for zip is not exists: " + files[i]);
      complete = false;
    }
    entries.push_back(std::move(e));
  }
  // A package lacking one of its parts is no document: the old file stays.
  std::string error;
  // The archive is not even started when a part is missing. `error` is then empty, so
  // ODT_WriteFailure receives only real write failures.
  if (!complete || !writeZipArchive(outputFile, entries, &error)) {
    if (!error.empty()) noteOdtWriteFailure(error);
    AddODTMessage(ODT_MSG_ERROR, "Unable to create ODT report file: " + outputFile);
    return false;
  }
  return true;
}

std::int32_t Convert_RTF_and_PNGs_To_ODT(const std::string& rtfFile, std::vector<std::string>& pictures,
                                         std::string templateFile, std::string xmlTemplateDir, std::int32_t rowsOnPage,
                                         std::int32_t columns, double aspect, std::string tempDir,
                                         std::string outputFile) {
  const std::string programDir = withSlash(vz::model::modelState().CURRENT_VORz_Files.ProgramDir);
  // Must precede the first message: the messages accumulate, and the other two fields keep the
  // first text they are given.
  officeState().ODT_Messages.clear();
  officeState().ODT_WriteFailure.clear();
  officeState().ODT_TemplateFault.clear();
  Channel ch;

  if (!exists(rtfFile)) {
    ch.add(ODT_MSG_ERROR, "RTF file  :" + rtfFile + "  is not exists", ODT_CODE_STOP);
    return ch.result;
  }
  // A folder also passes the existence test, hence the separate check.
  if (!exists(templateFile) || isDir(templateFile)) {
    ch.add(ODT_MSG_WARNING, "Template ODT file : " + templateFile + "  is not exists, try to use integrated template",
           ODT_CODE_NOTE);
    templateFile = programDir + ODT_DEFAULT_TEMPLATE;
    if (!exists(templateFile)) {
      ch.add(ODT_MSG_ERROR, "Template ODT file : " + templateFile + "  is not exists", ODT_CODE_STOP);
      return ch.result;
    }
  }
  tempDir = withSlash(tempDir);
  const std::string outDir = folderOf(outputFile);
  // The fallback keeps the file name: "/a/r.odt" with the temporary folder "/tmp/" becomes
  // "/tmp/r.odt".
  if (!isDir(outDir) && !makeDir(outDir)) {
    ch.add(ODT_MSG_WARNING,
           "Can not create output directory to save report ODT file : " + outDir + " , try to use temporary directory",
           ODT_CODE_FALLBACK);
    outputFile = tempDir + nameOf(outputFile);
    if (!isDir(tempDir) && !makeDir(tempDir)) {
      ch.add(ODT_MSG_ERROR, "Can not create output directory for report ODT file : " + tempDir, ODT_CODE_NOT_WRITTEN);
      return ch.result;
    }
  }
  if (!isDir(tempDir)) {
    ch.add(ODT_MSG_WARNING, "Temporary directory is not exists: " + tempDir + " , try to create", ODT_CODE_NOTE);
    if (!makeDir(tempDir)) {
      ch.add(ODT_MSG_WARNING,
             "Can not create temporary directory : " + tempDir + " , try to use report ODT file output directory",
             ODT_CODE_FALLBACK);
      // This folder exists by now: had the output been redirected into tempDir, tempDir would have
      // been created above.
      tempDir = folderOf(outputFile);
    }
  }
  xmlTemplateDir = withSlash(xmlTemplateDir);
  if (!isDir(xmlTemplateDir)) {
    ch.add(ODT_MSG_WARNING,
           "Can not find XML template directory: " + xmlTemplateDir + ", try to find files in program directory",
           ODT_CODE_FALLBACK);
    xmlTemplateDir = programDir;
    // The three files are checked only for this fallback. One missing from the caller's own folder
    // is found when the package is packed.
    for (const char* f : {ODT_SETTINGS_FILE, ODT_META_FILE, ODT_MIMETYPE_FILE}) {
      if (!exists(xmlTemplateDir + f)) {
        ch.add(ODT_MSG_ERROR, "Can not find XML template directory / files in: " + xmlTemplateDir, ODT_CODE_STOP);
        return ch.result;
      }
    }
  }

  std::vector<std::string> lines;
  // Read before the temporary parts are touched, so an unreadable report stops the conversion
  // early.
  if (!loadRtfLines(rtfFile, lines)) {
    ch.add(ODT_MSG_ERROR, "Can not open to read RTF file : " + rtfFile, ODT_CODE_UNREADABLE);
    return ch.result;
  }
  officeState().ODT_FontName = "Courier New";
  officeState().ODT_FontSize = 6;
  ch.add(ODT_MSG_INFO,
         "Font:  name: " + officeState().ODT_FontName + " size : " + std::to_string(officeState().ODT_FontSize), 0);

  // Parts left by an earlier failed conversion must never reach this package.
  removePartFiles(tempDir, nullptr);
  if (!UnZip_ODT_Template_Files(templateFile, {"content.xml", "styles.xml"}, tempDir)) {
    ch.add(ODT_MSG_ERROR, "Can not Unzip template ODT file : " + templateFile + " to folder : " + tempDir,
           ODT_CODE_UNREADABLE);
    return ch.result;
  }

  bool removed = false;
  // erase returns the next element, so the iterator advances by itself only past pictures that are
  // kept.
  for (auto it = pictures.begin(); it != pictures.end();) {
    if (exists(picturePath(*it))) {
      ++it;
      continue;
    }
    ch.add(ODT_MSG_WARNING, "Image file is not exists, link will be deleted: " + picturePath(*it), 0);
    it = pictures.erase(it);
    removed = true;
  }
  // The note counts once however many pictures are gone. If all three of three are missing, there
  // are three warnings, this note and one more for the empty list.
  if (removed) ch.result += ODT_CODE_NOTE;
  if (pictures.empty()) ch.add(ODT_MSG_INFO, "Images not found", ODT_CODE_NOTE);

  const std::string contentFile = tempDir + "content.xml";
  const std::string manifestFile = tempDir + "manifest.xml";
  const std::int32_t sum = Make_ODT_Content_Styles_and_Manifest_XML(lines, pictures, rowsOnPage, columns, tempDir,
                                                                    contentFile, aspect, manifestFile);
  ch.result += sum;
  // This step's own sum is tested, not ch.result, which may already hold codes of fallbacks that
  // worked.
  if (sum > ODT_LAST_GOOD_RESULT) {
    ch.add(ODT_MSG_ERROR, "Can not save XML files to directory : " + tempDir, ODT_CODE_FALLBACK);
    // Parts of a document that was not made are of no use to anyone.
    removePartFiles(tempDir, nullptr);
    return ch.result;
  }

  // `files` and `names` are parallel lists and their order is the package order: mimetype has to
  // come first in an OpenDocument package. The manifest gets its META-INF folder only inside the
  // archive.
  std::vector<std::string> files = {
      xmlTemplateDir + ODT_MIMETYPE_FILE, contentFile, tempDir + "styles.xml", xmlTemplateDir + ODT_SETTINGS_FILE,
      xmlTemplateDir + ODT_META_FILE,     manifestFile};
  std::vector<std::string> names = {ODT_MIMETYPE_FILE, "content.xml", "styles.xml",
                                    ODT_SETTINGS_FILE, ODT_META_FILE, "META-INF/manifest.xml"};
  // Names are made after the missing pictures were dropped, so both lists share their indexes.
  const std::vector<std::string> pictureNames = odtPictureArchiveNames(pictures);
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    files.push_back(picturePath(pictures[i]));
    names.push_back(pictureNames[i]);
  }
  if (!Zip_ODT_Report_File(outputFile, files, names)) {
    ch.add(ODT_MSG_ERROR, "Unable to create ODT report file : " + outputFile, ODT_CODE_NOT_WRITTEN);
    removePartFiles(tempDir, nullptr);
    return ch.result;
  }
  // Only here can leftover parts add a warning; on the failure paths the result already tells of a
  // worse problem.
  removePartFiles(tempDir, &ch);
  return ch.result;
}

}  // namespace vz::office

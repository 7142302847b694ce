#pragma once
// The project's notes without their window: the picture kept in the project
// file as the Base64 text of a PNG file (section "NOTES", key "PNG", at most
// 500000 characters), the change flags, and handing the edited text and
// picture back to the options. The window in ui/ decodes, scales and shows
// the picture; the files it keeps are named here.

#include "workbench/os/ini_file.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace vz::shell {

inline constexpr const char* NOTES_SECTION = "NOTES";
inline constexpr const char* NOTES_KEY_PNG = "PNG";
inline constexpr std::size_t NOTES_MAX_BASE64 = 500000;
inline constexpr int NOTES_MAX_PICTURE_WIDTH = 1800;
inline constexpr std::string_view NOTES_ERR_MARK = "@ERR";

std::string base64Encode(std::string_view bytes);
/// False for a text that is not standard Base64.
bool base64Decode(std::string_view text, std::string& bytes);

/// The Base64 text of a file; empty when it does not exist; "@ERR " and the
/// length when the text would exceed 500000 characters.
std::string NormalFile_To_X_String(const std::filesystem::path& inputfile);
/// Writes the decoded bytes into a new file; false when that fails.
bool X_String_To_NormalFile(std::string_view text, const std::filesystem::path& fileName);
/// The stored size of a picture: true (and the new size) when it is wider
/// than the maximum and scaled to it, the height rounded.
bool Fit_Width(int& width, int& height, int maximum);

/// The three picture files in the temporary folder: as loaded, decoded from
/// the project, and the last picture in its stored form.
std::filesystem::path notesLoadedPictureFile();
std::filesystem::path notesDecodedPictureFile();
std::filesystem::path notesLastPictureFile();

/// What the notes window keeps between its uses.
struct TNotesState {
  std::string EncodedPicture;
  std::filesystem::path ProjectFile;
  bool TextChanged = false;
  bool PictureChanged = false;
  bool Notes_IsModified() const { return TextChanged || PictureChanged; }
  bool operator==(const TNotesState&) const = default;
};
/// The notes of the shell state.
TNotesState& notesState();

/// The picture text of a project ("NOTES"/"PNG"); remembers the file.
std::string Load_Notes_Picture_Text(const std::filesystem::path& projectFile);
/// Hands the changes back: `targetText` takes `notesText` when the text
/// changed; a changed picture is encoded again from the last-picture file, and
/// one too large is dropped with its message. Returns false when it was dropped.
bool Apply_Changes_To_Target(std::string& targetText, const std::string& notesText);
/// Writes the encoded picture into the project (a picture that was cleared
/// removes the key); false when the file could not be written.
bool Save_IMG_To_Ini(const std::filesystem::path& projectFile);
/// The same into a project file object, saved with the project.
void Save_IMG_To_Ini(vz::os::IniFile& ini);
/// Clearing the picture: no last-picture file, an empty text, changed.
void Clear_Notes_Picture();
/// Program start: the last picture of an earlier run is gone.
void Reset_Notes_At_Start();

}  // namespace vz::shell

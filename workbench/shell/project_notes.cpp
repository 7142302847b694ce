/*
 * Carries a project's notes picture between image files in the temporary folder, base64 text in
 * the shared notes state, and a key of the project's INI file. Apply_Changes_To_Target brings the
 * state's text up to date from the last picture file, and Save_IMG_To_Ini then stores that text,
 * so applying must come before saving. Empty text stands for no picture throughout.
 */
#include "workbench/shell/project_notes.h"

#include "workbench/os/dialog_service.h"
#include "workbench/os/ini_file.h"
#include "workbench/shell/shell_state.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <system_error>

namespace vz::shell {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int base64Value(char ch) {
  if (ch >= 'A' && ch <= 'Z') return ch - 'A';
  if (ch >= 'a' && ch <= 'z') return ch - 'a' + 26;
  if (ch >= '0' && ch <= '9') return ch - '0' + 52;
  if (ch == '+') return 62;
  if (ch == '/') return 63;
  return -1;
}

// The names are fixed, such as vortena_notes_img0.PNG, so runs sharing one temporary folder share
// these files. Throws when the system offers no temporary folder.
std::filesystem::path tempPicture(const char* ending) {
  return std::filesystem::temp_directory_path() / (std::string("vortena_notes_img") + ending);
}

}  // namespace

std::string base64Encode(std::string_view bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    // Without the unsigned casts, a byte from 0x80 up could be sign-extended and overwrite the
    // bits of its neighbours.
    const unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) | (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                       static_cast<unsigned char>(bytes[i + 2]);
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += kAlphabet[(v >> 6) & 63];
    out += kAlphabet[v & 63];
  }
  // One or two bytes remain: the single byte "A" (65) gives indexes 16 and 16, hence "QQ==".
  if (i < bytes.size()) {
    unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
    if (i + 1 < bytes.size()) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += i + 1 < bytes.size() ? kAlphabet[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

// Strict decoding: line breaks, blanks and a length that is no multiple of four are refused. On
// failure `bytes` may already hold the groups decoded so far; empty text succeeds with no bytes.
bool base64Decode(std::string_view text, std::string& bytes) {
  bytes.clear();
  if (text.size() % 4 != 0) return false;
  for (std::size_t i = 0; i < text.size(); i += 4) {
    int v[4];
    int pad = 0;
    for (int k = 0; k < 4; ++k) {
      const char ch = text[i + static_cast<std::size_t>(k)];
      // Padding counts only in the last two places of the final group. Once seen, `pad` makes any
      // later character but "=" fail, so "QQ=A" is refused.
      if (ch == '=' && i + 4 == text.size() && k >= 2) {
        v[k] = 0;
        ++pad;
      } else if ((v[k] = base64Value(ch)) < 0 || pad) {
        return false;
      }
    }
    const unsigned n = (static_cast<unsigned>(v[0]) << 18) | (static_cast<unsigned>(v[1]) << 12) |
                       (static_cast<unsigned>(v[2]) << 6) | static_cast<unsigned>(v[3]);
    bytes += static_cast<char>((n >> 16) & 255);
    if (pad < 2) bytes += static_cast<char>((n >> 8) & 255);
    if (pad < 1) bytes += static_cast<char>(n & 255);
  }
  return true;
}

std::string NormalFile_To_X_String(const std::filesystem::path& inputfile) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(inputfile, ec)) return {};
  std::ifstream in(inputfile, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string text = base64Encode(bytes);
  // The limit applies to the encoded length, about 4/3 of the file size. The mark travels in place
  // of the picture, and Apply_Changes_To_Target recognises it by its prefix.
  if (text.size() > NOTES_MAX_BASE64) return std::string(NOTES_ERR_MARK) + " " + std::to_string(text.size());
  return text;
}

bool X_String_To_NormalFile(std::string_view text, const std::filesystem::path& fileName) {
  std::string bytes;
  // Decoding comes first, so damaged text leaves an existing file untouched.
  if (!base64Decode(text, bytes)) return false;
  std::error_code ec;
  std::filesystem::remove(fileName, ec);
  std::ofstream out(fileName, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out.flush());
}

// Only shrinks, keeping the proportions: 1600x900 with maximum 800 becomes 800x450. False means
// both sizes are unchanged.
bool Fit_Width(int& width, int& height, int maximum) {
  if (width <= maximum || width <= 0) return false;
  height = static_cast<int>(std::lround(static_cast<double>(height) * maximum / width));
  width = maximum;
  return true;
}

std::filesystem::path notesLoadedPictureFile() { return tempPicture("0.PNG"); }
std::filesystem::path notesDecodedPictureFile() { return tempPicture("X.PNG"); }
std::filesystem::path notesLastPictureFile() { return tempPicture("_LAST.PNG"); }

TNotesState& notesState() { return shellState().Notes; }

// Only remembers the project and returns the stored text; EncodedPicture, from which saving works,
// is not set here.
std::string Load_Notes_Picture_Text(const std::filesystem::path& projectFile) {
  notesState().ProjectFile = projectFile;
  return vz::os::IniFile(projectFile).readString(NOTES_SECTION, NOTES_KEY_PNG);
}

// False means the picture was too big and has been dropped from the state; a changed text has
// still reached `targetText` by then.
bool Apply_Changes_To_Target(std::string& targetText, const std::string& notesText) {
  TNotesState& st = notesState();
  if (st.TextChanged) targetText = notesText;
  if (st.PictureChanged) st.EncodedPicture = NormalFile_To_X_String(notesLastPictureFile());
  if (st.EncodedPicture.rfind(NOTES_ERR_MARK, 0) == 0) {
    vz::os::currentDialogPresenter().showNotice(
        "", "PNG-файл заметок слишком большой: " + st.EncodedPicture.substr(NOTES_ERR_MARK.size()));
    st.EncodedPicture.clear();
    return false;
  }
  return true;
}

void Save_IMG_To_Ini(vz::os::IniFile& ini) {
  const TNotesState& st = notesState();
  if (st.EncodedPicture.empty()) ini.deleteKey(NOTES_SECTION, NOTES_KEY_PNG);
  else ini.writeString(NOTES_SECTION, NOTES_KEY_PNG, st.EncodedPicture);
}

bool Save_IMG_To_Ini(const std::filesystem::path& projectFile) {
  vz::os::IniFile ini(projectFile);
  const TNotesState& st = notesState();
  if (st.EncodedPicture.empty()) {
    // An absent key is already the wanted outcome, so it counts as success.
    if (!ini.valueExists(NOTES_SECTION, NOTES_KEY_PNG)) return true;
    return ini.deleteKey(NOTES_SECTION, NOTES_KEY_PNG);
  }
  return ini.writeString(NOTES_SECTION, NOTES_KEY_PNG, st.EncodedPicture);
}

void Clear_Notes_Picture() {
  std::error_code ec;
  std::filesystem::remove(notesLastPictureFile(), ec);
  notesState().EncodedPicture.clear();
  // With the file gone, the flag makes the next apply encode a missing file to empty text, and
  // saving then deletes the key.
  notesState().PictureChanged = true;
}

void Reset_Notes_At_Start() {
  std::error_code ec;
  // The fixed name may still hold a picture from an earlier run, which must not be taken for this
  // one's.
  std::filesystem::remove(notesLastPictureFile(), ec);
  notesState() = TNotesState{};
}

}  // namespace vz::shell

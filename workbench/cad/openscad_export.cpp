/*
 * Turns a finished OpenSCAD text list into a ".scad" file and hands it to the desktop.
 * Export_OpenSCAD_Model_and_Open asks for the mode, stores the heading in the CAD state, lets
 * MakeOpenSCADfile join heading, variables and list lines, and then calls the desktop opener. The
 * lists live in the CAD state and must have been filled before an export.
 * Install_OpenSCAD_Routines puts the entry points into the seams table, through which the CAD
 * exchange reaches them.
 */
#include "workbench/cad/openscad_export.h"

#include "workbench/cad/cad_exchange.h"
#include "workbench/cad/cad_programs.h"
#include "workbench/cad/cad_state.h"
#include "workbench/cad/contour_axis.h"
#include "workbench/cad/desktop_opener.h"
#include "workbench/cad/openscad_model.h"
#include "workbench/model/contour_files.h"
#include "workbench/model/int_index.h"
#include "workbench/model/model_state.h"
#include "workbench/model/project_files.h"
#include "workbench/os/dialog_service.h"

#include <cctype>
#include <ctime>
#include <filesystem>

namespace vz::cad {

namespace {

constexpr std::string_view kProduct = "«VORTENA-Новарил ТМ»";
constexpr std::string_view kExportQuestion =
    "Будет произведен экспорт 3D-модели и запуск системы OpenSCAD.\nВыберите режим моделирования - \"Нормальный\", "
    "для классического отображения 3D-тела,\nили \"Прозрачный\", с отображением исходной геометрией всех 3D-частей "
    "модели.";
constexpr std::string_view kFlatPart =
    "{WARN} Данная ДЕТАЛЬ определена, как ПЛОСКАЯ.\nПостроение 3D-модели в этом случае невозможно.";
constexpr std::string_view kNoContour =
    "{WARN} В режиме визуализации  <Селта> модель рассматривается без контура.\nПостроение 3D-модели в этом случае "
    "невозможно.";

// The first occurrence of `what` (any case) replaced.
std::string replaceFirstNoCase(const std::string& s, std::string_view what, std::string_view with) {
  // Folding goes byte by byte and keeps the length, so a position found in the folded copy is
  // valid in the original text.
  auto lower = [](std::string t) {
    for (auto& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return t;
  };
  const std::size_t at = lower(s).find(lower(std::string(what)));
  if (at == std::string::npos) return s;
  return s.substr(0, at) + std::string(with) + s.substr(at + what.size());
}

// Case matters here. Without a match the text comes back unchanged.
std::string replaceFirst(const std::string& s, std::string_view what, std::string_view with) {
  const std::size_t at = s.find(what);
  return at == std::string::npos ? s : s.substr(0, at) + std::string(with) + s.substr(at + what.size());
}

/// The sketch as a part of the model's file name: a "/" would carry the
/// file out of the work folder, so it stands as "_".
std::string fileNamePart(std::string s) {
  for (char& c : s)
    if (c == '/') c = '_';
  return s;
}

// The program's short date and time ("dd.mm.yyyy", "hh:nn").
std::string nowText() {
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  char buf[64];
  std::strftime(buf, sizeof buf, "%d.%m.%Y/%H:%M", &tm);
  return buf;
}

}  // namespace

std::string openSCADCommentText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    // Only the CR is dropped; the LF after it becomes the blank, so "a\r\nb" gives "a b". A CR
    // standing alone is caught by the control character test below.
    if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;  // CR LF is one break
    if (c < 0x20 || c == 0x7f) {
      out += ' ';
    } else if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x85) {
      out += ' ';  // NEL
      ++i;
    } else if (c == 0xE2 && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x80 &&
               (static_cast<unsigned char>(text[i + 2]) == 0xA8 || static_cast<unsigned char>(text[i + 2]) == 0xA9)) {
      out += ' ';  // LINE SEPARATOR, PARAGRAPH SEPARATOR
      i += 2;
    } else {
      // Other bytes pass unchanged, so Cyrillic names in UTF-8 stay whole.
      out += static_cast<char>(c);
    }
  }
  return out;
}

std::string MakeOpenSCADfile(int n, int fn, const std::string& fileName, bool transparent) {
  // n counts from 1; outside 1..100 nothing is written and the name comes back empty.
  if (n < 1 || n > OpenSCAD_ListCount) return {};
  std::string body;
  // Each line is taken by value, so transparent mode alters only the written text and the list
  // stays as built.
  for (std::string line : model::nth(cadState().OpenSCAD_Model_Lists, n)) {
    if (transparent) {
      // With a union the sub-contours stand as solids instead of being cut out. The "#" is
      // OpenSCAD's debug modifier, which draws the main body see-through. The text searched for
      // must match what Add_OpenSCAD_Contours_Difference writes, character for character.
      line = replaceFirstNoCase(line, "difference", "union");
      line = replaceFirst(line, "translate([dX1,dY1,0])", "#translate([dX1,dY1,0])");
    }
    body += "\n" + line;
  }
  // $Z has to be set in the file because the bands of machined surfaces are written in terms of
  // it, as in "10.000+$Z".
  const std::string text =
      cadState().OpenSCAD_Model_Header + "\n" +
      "//Имя файла проекта:" + openSCADCommentText(model::modelState().CURRENT_VORz_Files.ProjectFile) + "\n" +
      "//Дата/время генерации модели:" + nowText() + "\n" + "$fn=" + std::to_string(fn) +
      ";// число фрагментов (точность сглаживания)\n" + "$Z=0.1;// Визуальная толщина припуска\n" + body;
  // Written whole beside the target and renamed, so a failed write leaves
  // no half model for OpenSCAD to open.
  if (!model::writeContourFileWhole(fileName, text)) return {};
  return fileName;
}

int Ask_OpenSCAD_Modelling_Mode(const std::string& text) {
  // The default result and the button captions outlast this call, so both are put back after the
  // answer; otherwise later questions would inherit them.
  const int previous = os::Get_DefaultDialogResult();
  os::Set_DefaultDialogResult(os::mrYes);
  os::Set_YesNoCancel_Buttons_Captions_and_Images({os::TYesNoCancelButton{"Нормальный", 73},
                                                   os::TYesNoCancelButton{"\"Прозрачный\"", 80},
                                                   os::TYesNoCancelButton{}});
  const int r = os::AskYesNoCancelMsg_PopUp(text, os::DEFAULT_PopUpSeconds);
  os::Set_YesNoCancel_Buttons_Captions_and_Images({});
  os::Set_DefaultDialogResult(previous);
  return r;
}

void Export_OpenSCAD_Model_and_Open(int index, const std::string& sketch) {
  const int mode = Ask_OpenSCAD_Modelling_Mode("[" + sketch + "]: " + std::string(kExportQuestion));
  if (mode == os::mrCancel) return;
  // Cancel has already left, so any answer but Yes means transparent.
  const bool transparent = mode != os::mrYes;
  // MakeOpenSCADfile reads this heading from the state, so it must be set before the file is
  // written.
  cadState().OpenSCAD_Model_Header = std::string(OpenSCAD_HeaderLine) + "\n// Эскиз: " + openSCADCommentText(sketch);
  // index counts from 0, while MakeOpenSCADfile counts from 1: index 0 is list 1.
  if (index < 0 || index >= OpenSCAD_ListCount || model::at(cadState().OpenSCAD_Model_Lists, index).empty()) {
    os::ShowErrCodeMsg_and_LOG("{ERR} Not Make OpenSCAD file", true);
    return;
  }
  const std::string file = model::modelState().KERNEL_WORK_FILES[model::kwf3DPrefix] + fileNamePart(sketch) + ".scad";
  MakeOpenSCADfile(index + 1, Get_OpenSCAD_FN_Setting(), file, transparent);
  // With the error code a failed lookup counts as no file instead of throwing.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    os::MessageBox_Caption_and_LOG(kProduct, "TMP_OpenSCAD_File_Oper: " + file);
    return;
  }
  // An opener that was never set is reported in the same way as one that failed.
  const auto& open = openSCADDocumentOpener();
  if (!open || !open(file))
    os::MessageBox_Caption_and_LOG(kProduct, "Не удалось открыть 3D-модель в приложении рабочего стола: " + file);
}

bool Check_OpenSCAD_Model_Possible() {
  if (!model::Is_MainAxe_Defined()) {
    os::ShowWarningMsg_PopUp(kFlatPart, os::DEFAULT_PopUpSeconds);
    return false;
  }
  if (cadState().OpenSCAD_Model_Lists[0].size() <= 1) {
    os::ShowWarningMsg_PopUp(kNoContour, os::DEFAULT_PopUpSeconds);
    return false;
  }
  return true;
}

void Install_OpenSCAD_Routines() {
  Install_OpenSCAD_Model_Builder();
  auto& seams = openSCADSeams();
  seams.Check_OpenSCAD_Model_Possible = Check_OpenSCAD_Model_Possible;
  seams.Load_CONTOUR_SEQs_From_OPT_File = [] { Load_CONTOUR_SEQs_From_OPT_File(); };
  seams.Export_OpenSCAD_Model_and_Open = Export_OpenSCAD_Model_and_Open;
}

}  // namespace vz::cad

#pragma once
// The OpenSCAD model written to "$3D_<sketch>.scad" in the work folder and
// handed to the desktop: the modelling-mode question (normal or transparent),
// the file with its heading lines, and the check the CAD exchange makes
// before it offers the 3-D view.

#include <string>
#include <string_view>

namespace vz::cad {

inline constexpr const char* OpenSCAD_HeaderLine = "// Модель интерфейса OpenSCAD и системы «VORTENA-Новарил ТМ»";
inline constexpr const char* OpenSCAD_DrawingSketch = "Чертеж";

/// The text as the rest of a "//" comment line. A project folder or a
/// sketch name is outside input: a line break in it would end the comment
/// and make the rest of the name live OpenSCAD code, so every line break
/// (and every other control character) stands as a blank.
std::string openSCADCommentText(std::string_view text);

/// Writes list n with the "$fn" value; transparent mode shows every part of
/// the solid. The file name when written, empty when it cannot be created.
std::string MakeOpenSCADfile(int n, int fn, const std::string& fileName, bool transparent);
/// Asks for the mode, writes list index + 1 as the sketch's model and opens it.
void Export_OpenSCAD_Model_and_Open(int index, const std::string& sketch);
/// Yes "Нормальный", No "\"Прозрачный\"", Cancel; a question that closes
/// itself answers Yes. The modal result.
int Ask_OpenSCAD_Modelling_Mode(const std::string& text);
/// True when the part has a main axis and list 1 holds more than one line;
/// otherwise a warning and false.
bool Check_OpenSCAD_Model_Possible();

/// The OpenSCAD routines the CAD exchange window and the contour reader use
/// (called once at start-up).
void Install_OpenSCAD_Routines();

}  // namespace vz::cad

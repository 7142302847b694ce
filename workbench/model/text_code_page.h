#pragma once
// Which code page the text of a project file is written in, told by its
// bytes. The checks of a file tell a text that is not in the code page the
// file names; the conversion of an old project (".VORk"), whose files seldom
// name one, reads such a file in the code page its text is plainly in, so
// that it converts alike on the batch line and in the window, whatever
// project the window has open.

#include "workbench/model/vorz_ini_file.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vz::model {

/// The code page a text is plainly written in: UTF-8 when its bytes are
/// valid UTF-8 (ASCII alone included), else 866 or 1251 when it holds more
/// of the letters that only that code page has (866: А-Я, а-п; 1251: А-Я,
/// т-я, ё). None when its letters tell neither.
std::optional<TProjectCodePage> Plain_Text_CodePage(std::string_view text);

/// A line of a file's text, with its number from 1.
struct TNumberedLine {
  int number = 0;
  std::string text;
};

/// The lines of an old project that reach its new project and hold bytes
/// beyond ASCII: keys and values of the sections the conversion carries
/// ([surfsPARAM], [dimsPARAM], [dimsPARAM.T], [OPTIONS], [NOVARIL-TM],
/// [SURFS]), as the reader sees them (the byte-order mark skipped, "\r" of
/// a line end dropped). A comment, a head or a line of another section
/// reaches no project, and its letters neither spoil nor tell anything. A
/// letter of UTF-8 cut at the end of the file is dropped from the last.
std::vector<TNumberedLine> Old_Project_Letter_Lines(std::string_view bytes);

/// Lines written in two code pages: the first that is UTF-8 holding a
/// Cyrillic letter of it, and the first holding bytes that are no UTF-8
/// (1251 or 866), as indexes into `lines`; none when they are all of one
/// kind. Read in either code page, the letters of the other kind would
/// become other letters.
std::optional<std::pair<std::size_t, std::size_t>> Mixed_CodePage_Lines(const std::vector<TNumberedLine>& lines);

/// The bytes at the end of a text that begin a UTF-8 character and stop
/// short of it (a file cut inside a letter); 0 when it ends on a whole one.
std::size_t Cut_UTF8_Tail(std::string_view text);

/// The code page the conversion reads an old project in that names none,
/// given the file's bytes: UTF-8 or 1251 when the text of its lines that
/// reach the new project (Old_Project_Letter_Lines) is plainly in that one,
/// 1251 - the program's own at its start, in which the batch line reads
/// such a file - when they are of ASCII alone, which reads alike in every
/// code page; the current one for a text that could be 866 or tells
/// nothing, which the check of its code page then judges as it always did.
TProjectCodePage Unnamed_Old_Project_CodePage(std::string_view bytes, TProjectCodePage current);

/// An old project opened for its conversion: as CreateForRead opens it
/// (its own [COMMONDATA] CODEPAGE made current), and, when it names none
/// (no key, or an empty one), Unnamed_Old_Project_CodePage made current.
/// A file that cannot be read keeps the current one. Whoever converts puts
/// the code page of the project open back afterwards.
std::unique_ptr<TVORz_IniFile> Open_VORk_File_For_Read(const std::string& FileName);

}  // namespace vz::model

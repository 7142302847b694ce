#pragma once
// The converter's drawing before its window opens: the DOT file checked for
// its code page, drawn by the graph view, the output file written beside its
// place and moved in only when the drawing and the file are whole. A caller
// that asked for a file learns of every failure by the exit status; a caller
// that only wants to see the graph gets the message and the window.

#include "graphview/graph_view.h"
#include "tools/dotconv/dotconv_command.h"
#include "workbench/os/utf8_check.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vz::tools::dotconv {

/// The converter names the first bad byte of a DOT file that is not UTF-8;
/// the graph view refuses such a text with the same check.
using vz::os::firstInvalidUtf8;

/// The message for a DOT file that is not UTF-8 (a kernel graph still in
/// code page 866, say); `offset` is the first bad byte, counted from 0.
std::string notUtf8Message(const std::string& file, std::size_t offset);
/// The message for an output file the drawing did not write.
std::string outputNotWrittenMessage(const std::string& file);
/// The message when no display can show the window.
std::string noDisplayMessage();

/// Shows a message of the converter: the line goes to the log (standard
/// error) first, then the box waits for its click.
void showConverterMessage(std::string_view text);

/// The name the output is drawn to before it is moved to `target`.
std::string partialOutputName(const std::string& target);
/// The name an older output file keeps while the new one is being finished.
std::string olderOutputName(const std::string& target);

/// What the drawing left.
struct ConverterDrawing {
  bool failed = false;  ///< a message has been shown
  int status = 0;       ///< 0: open the window; DOTCONV_FAILED: end now
};

/// Draws `command`'s DOT file with `view` (libraries loaded) and writes its
/// output file when one is asked; every failure is shown as a message. The
/// graph view's state names the command's files afterwards.
ConverterDrawing drawForConverter(graphview::GraphVizualization& view, const DotConvCommand& command);

}  // namespace vz::tools::dotconv

#pragma once
// The kernel's main program after its start-up: the version banner, the
// command title and the echo of the options, the pre-reads of the tables,
// the dispatch on the command key, the runout pre-pass, the loop over the
// machining directions, the steps after the loop and the end of the run.
//
// Commands (the key "NOVARIL-TM_cmd"): -1 part coordinates per direction,
// 0 calculation of the operational dimensions, 1 part sketch, 2 sketches of
// the part and of the operations, 3 synthesis of the machining stages,
// 4 calculation on the basis of the stages, 5 stage board, 6 topology check.
// Commands 4 and 5 load the stage plan and then run as command 0 on the
// technology the plan wrote ("VORTENA.TTP"); `CommandCodeAsRead` keeps the
// command as it was given.
//
// Every step that belongs to another kernel library goes through the
// KernelServices table.

#include "kernel/frame/dispatch_state.h"
#include "kernel/frame/int_indexed.h"
#include "kernel/frame/kernel_services.h"

#include <array>
#include <string>

namespace vz::kernel::frame {

/// Width of a command title.
inline constexpr std::size_t kCommandTitleWidth = 66;
/// Built-in titles of commands 0..6 (UTF-8 here; written in code page 866),
/// shown when the format catalogue has none. Command -1 has none.
inline constexpr Array<const char*, 7> CommandTitles = {
    "Проектный расчет операционных размеров и отклонений расположения.",
    "Формирование эскиза детали по таблице чертежа и описанию контуров.",
    "Формирование эскизов детали и операций по описанию контуров.",
    "Формирование этапов обработки по чертежу детали [и заготовке].",
    "Проектный расчет на основе этапов обработки.",
    "Подготовка визуального плато этапов обработки.",
    "Топологический контроль облика детали .",
};

/// WCM0 with the calculation operations and the mode text, when the
/// workbench has set a calculation-mode text.
void WarnCalcModeInfo();
/// Switches the printouts off: PRINDAN, PRINCHEM, PRINEQV, PRINCONTR,
/// PRININFO, ResultPrintSwitch, DIM_MAKE and DIM_DRAW become 0.
void ClearPrintSwitches();

/// Catalogue number (group 13) of the command title.
int commandTitleKey(int command, int prinbien);
/// The command title (code page 866, trailing blanks removed): the
/// catalogue's text, or the built-in one when that is blank.
std::string commandTitleText();

/// Commands 1 and 6: the part's contour from the drawing table.
void RunPartSketch(const KernelServices& s);
/// Command 3: the plan of machining stages.
void RunStagePlan(const KernelServices& s, bool noBlankFromTTR);
/// Commands 4 and 5: the stage plan is read and its technology written.
void RunLoadPlan(const KernelServices& s, bool noBlankFromTTR);

/// The main program from the banner on (after the start-up has read the
/// options). Returns at the normal end of every command; a stopping message
/// ends the run through KernelStop.
void runKernelCommand(const KernelServices& s);

}  // namespace vz::kernel::frame

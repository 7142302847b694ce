#pragma once
// Every message code the kernel issues, through ERROUT or any of the
// functions that bring a code to it (its test derives the same set from the
// kernel's sources: a code added to a call and not here fails it). The message-text file is shipped
// with the program, not written by the user: the start-up checks that it
// holds a whole entry for each of these codes, so that a file cut short or
// overwritten is told at once as the program's own fault, and not later as
// an unrecognised message or as stray lines in the report.

#include <array>
#include <string_view>

namespace vz::kernel::frame {

inline constexpr std::array<std::string_view, 281> kKernelMessageCodes = {
    "E001", "E101", "E102", "E168", "E355", "E412", "E431", "E999", "EFS1", "EFS2", "EFS3", "EFS4", "EOPT", "EPLN",
    "ER03", "ESRV", "ESYS", "GR00", "GR01", "GR02", "GR03", "GR04", "GR05", "GR06", "GR07", "GR08", "GR10", "GR11",
    "GR21", "GR25", "GR26", "GR27", "GR30", "GR31", "GR32", "GR90", "K001", "K002", "K004", "K005", "K006", "K008",
    "K009", "K010", "K011", "K012", "K013", "K014", "K048", "K049", "K050", "K051", "K052", "K053", "K065", "K066",
    "K067", "K068", "K069", "K115", "K116", "K117", "K118", "K119", "K121", "K123", "K138", "K157", "K158", "K159",
    "K161", "K162", "K163", "K201", "K261", "K265", "K414", "K415", "K420", "K601", "K701", "T001", "T002", "T004",
    "T047", "T048", "T049", "T050", "T051", "T052", "T065", "T066", "T067", "T069", "T140", "T141", "T142", "T143",
    "T145", "T148", "T149", "T14B", "T150", "T151", "T152", "T155", "T156", "T157", "T158", "T159", "T164", "T165",
    "T168", "T178", "T201", "T202", "T213", "T214", "T215", "T251", "T262", "T263", "T264", "T274", "T331", "T391",
    "T393", "T416", "T417", "T441", "T442", "T443", "T444", "T445", "T604", "T605", "T606", "T658", "T659", "T660",
    "T661", "T662", "TB00", "TBAS", "TPGR", "TPL0", "TPLG", "TPLK", "TPLN", "TPLP", "TPLR", "W000", "W001", "W002",
    "W003", "W004", "W010", "W012", "W122", "W124", "W125", "W142", "W163", "W169", "W202", "W215", "W216", "W217",
    "W250", "W252", "W265", "W266", "W274", "W275", "W276", "W301", "W320", "W351", "W398", "W399", "W400", "W401",
    "W402", "W403", "W404", "W405", "W406", "W411", "W413", "W414", "W415", "W416", "W417", "W418", "W419", "W420",
    "W421", "W422", "W530", "W531", "W540", "W543", "W549", "W550", "W555", "W556", "W600", "W601", "W602", "W603",
    "W604", "W605", "W606", "W607", "W642", "W650", "W658", "WBAD", "WBAZ", "WBIT", "WCM0", "WDBF", "WERR", "WETK",
    "WFLT", "WG02", "WG03", "WGP2", "WGR2", "WGR3", "WGR4", "WGR5", "WGR6", "WGR7", "WGRA", "WGRB", "WGRE", "WGRG",
    "WGRJ", "WGRK", "WK00", "WK53", "WP00", "WP01", "WP02", "WP03", "WP04", "WP05", "WP06", "WP07", "WP08", "WP09",
    "WP10", "WP11", "WP12", "WP13", "WP14", "WP16", "WP20", "WP21", "WP22", "WP23", "WP30", "WPBZ", "WPCT", "WPEB",
    "WPK7", "WPLR", "WPW6", "WPZ0", "WPZ1", "WPZC", "WPZG", "WPZS", "WR40", "WR41", "WR42", "WSYS", "WT01", "WZ01",
    "wP10"};

}  // namespace vz::kernel::frame

#include "workbench/cad/cad_startup.h"

#include "workbench/cad/cad_files.h"
#include "workbench/cad/cad_state.h"
#include "workbench/cad/tests/cad_test_env.h"
#include "workbench/cad/tests/hostile_names.h"
#include "workbench/model/model_state.h"

#include <algorithm>
#include <map>

using namespace vz::cad;
using namespace vz::cad::testing;
using vz::model::modelState;

namespace {

constexpr const char* kActionTail =
    "(setvar \"CMDECHO\" 0)(setq $nvxUnderScript T)(nvxSCR_MODE 4 -1000)(setq $nvxUnderScript NIL)"
    "(princ \"\\nend of NVX-script\")(prin1)";

/// A file the file-kind test takes for a Windows program.
void writeWindowsExe(const fs::path& p) {
  std::string head = "MZ\x90";
  head += '\0';
  head += '\x03';
  head.resize(512, '\0');
  writeText(p, head);
}

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t nl = text.find('\n', start);
    out.push_back(text.substr(start, nl - start));
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  return out;
}

}  // namespace

using CadStartup = CadEnv;

TEST_F(CadStartup, ExportOfTheDrawingStartsTheProgramWithItsArgumentsAndStartUpFiles) {
  const fs::path standIn = makeRecorder("acad");
  ASSERT_EQ(Set_CAD_System_From_File(standIn.string()), AutoCAD);
  EXPECT_EQ(cadState().CAD_FILE_EXT, ".dwg");
  const std::string dwg = modelState().CURRENT_VORz_Files.ProjectBase + ".dwg";
  Export_Model_To_CAD(dwg);

  const std::string record = waitRecord();
  ASSERT_FALSE(record.empty()) << "the stand-in was not started";
  const std::string folder = modelState().CURRENT_VORz_Files.ProjectDir;
  EXPECT_EQ(recordedArgs(record),
            (std::vector<std::string>{"/nologo", "\"" + dwg + "\"", "/b", "\"" + folder + "$NVX.SCR\""}));
  const std::string lsp = record.substr(record.find("===LSP===\n") + 10);
  const auto l = lines(lsp);
  ASSERT_GE(l.size(), 9u);
  EXPECT_EQ(l[0], "(setq $VORx-LoadMode T)(setenv \"VORTENA\" \"" + modelState().CURRENT_VORz_Files.ProgramDir + "\")");
  EXPECT_EQ(l[1], "(setenv \"VOR_TARGET\" \"" + projectFile.string() + "\")");
  EXPECT_EQ(l[4], "(setenv \"VOR_DWGNAME\" \"" + dwg + "\")");
  EXPECT_EQ(l[5], "(setenv \"VOR_OS\" \"Linux 64-bit\")");
  EXPECT_EQ(l[6], "(setenv \"VOR_INTEGRATIONMODE\" \"1\")");
  EXPECT_EQ(l[7], "(defun nvxSCR_MODE (m o) (princ m))") << "the loader's text follows unchanged";
  EXPECT_EQ(l.back(), kActionTail);
  EXPECT_EQ(readText(projectDir / "$NVX.SCR"), "(load \"" + folder + "$NVX.LSP\")\n");
  EXPECT_NE(settingsText().find("CAD-system=" + standIn.string()), std::string::npos) << settingsText();
  EXPECT_TRUE(dialogs.saw("Выполняется загрузка CAD-системы AutoCAD"));
}

TEST_F(CadStartup, WindowsProgramsRunThroughWineAndOnlyWhenWineIsThere) {
  const fs::path exe = program / "ROZU" / "acadlt.exe";
  fs::create_directories(exe.parent_path());
  writeWindowsExe(exe);
  ASSERT_EQ(Set_CAD_System_From_File(exe.string()), AutoCAD) << "acadlt.exe belongs to the AutoCAD row";
  const fs::path wine = makeRecorder("wine");
  cadState().WINE_Program = wine.string();
  const std::vector<std::string> params = {"/b", "\"/p/$NVX.SCR\""};
  const CadCommandLine cmd = Make_CAD_Command_Line("/p/shaft.dwg", params);
  EXPECT_EQ(cmd.program, wine.string());
  EXPECT_EQ(cmd.args, (std::vector<std::string>{exe.string(), "/nologo", "\"/p/shaft.dwg\"", "/b", "\"/p/$NVX.SCR\""}));
  ASSERT_EQ(Exec_CAD_System("/p/shaft.dwg", params), 0);
  EXPECT_EQ(recordedArgs(waitRecord()), cmd.args);

  cadState().WINE_Program = (root / "no-wine").string();
  EXPECT_EQ(Exec_CAD_System("/p/shaft.dwg", params), -1);
  EXPECT_TRUE(dialogs.saw("Установите wine"));
  // A launcher that is there but cannot be run: the start fails, and the
  // log keeps why, as the start itself says it.
  const fs::path unrunnable = root / "wine-not-runnable";
  writeText(unrunnable, "#!/bin/sh\n");
  fs::permissions(unrunnable, fs::perms::owner_read | fs::perms::owner_write);
  cadState().WINE_Program = unrunnable.string();
  std::string why;
  ASSERT_FALSE(startDetached(unrunnable.string(), {}, &why));
  ASSERT_FALSE(why.empty());
  vz::os::LogCapture log;
  EXPECT_EQ(Exec_CAD_System("/p/shaft.dwg", params), -1);
  EXPECT_TRUE(log.contains("{ERR}" + why)) << ::testing::PrintToString(log.lines());
  cadState().WINE_Program = "/usr/bin/wine";
}

TEST_F(CadStartup, AQuoteInAFolderNameStaysInsideTheLispStrings) {
  // A folder named so that an unescaped path would close the string and run code.
  const fs::path evil = root / "a\")(command \"_.SHELL\" \"rm\")(\"";
  fs::create_directories(evil);
  writeText(evil / "shaft.VORz", "[OPTIONS]\n");
  vz::model::Set_VORz_ProjectFileNames((evil / "shaft.VORz").string());
  cadState().CURRENT_CAD = AutoCAD;
  const std::string lspFile = CopyLISPstartupFile("(setq $VORx-LoadMode T)", MakeACTstring(0, 4), "x.dwg");
  ASSERT_FALSE(lspFile.empty());
  const std::string text = readText(lspFile);
  const std::string escapedDir = *lispStringText(evil.string());
  EXPECT_NE(text.find("(setenv \"VOR_TARGET\" \"" + escapedDir + "/shaft.VORz\")"), std::string::npos) << text;
  EXPECT_EQ(text.find("a\")("), std::string::npos) << "no quote of the folder closes a string";
  EXPECT_NE(text.find("a\\\")("), std::string::npos);
  EXPECT_EQ(readText(MakeStartUpSCRfile()), "(load \"" + escapedDir + "/$NVX.LSP\")\n");

  struct Case {
    std::string in;
    std::optional<std::string> out;
  } cases[] = {{"C:\\a\\b", "C:\\\\a\\\\b"},
               {"say \"hi\"", "say \\\"hi\\\""},
               {"two\nlines\ttab", "two\\nlines\\ttab"},
               {"bell\x07", std::nullopt},
               {"Проект 1", "Проект 1"}};
  for (const auto& c : cases) EXPECT_EQ(lispStringText(c.in), c.out) << c.in;
}

namespace {

/// The values of the "(setenv \"NAME\" \"value\")" and "(load \"value\")"
/// forms of a start-up file, read back by the LISP reader's string rules.
std::map<std::string, std::string> lispStrings(const std::string& text) {
  std::map<std::string, std::string> out;
  auto readString = [&](std::size_t& i) {
    std::string v;
    for (++i; i < text.size() && text[i] != '"'; ++i) {
      if (text[i] != '\\' || i + 1 >= text.size()) {
        v += text[i];
        continue;
      }
      const char e = text[++i];
      v += e == 'n' ? '\n' : e == 'r' ? '\r' : e == 't' ? '\t' : e;
    }
    ++i;
    return v;
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text.compare(i, 9, "(setenv \"") == 0) {
      i += 8;
      const std::string name = readString(i);
      ++i;  // the blank
      out[name] = readString(i);
    } else if (text.compare(i, 7, "(load \"") == 0) {
      i += 6;
      out["load"] = readString(i);
    }
  }
  return out;
}

}  // namespace

// A project folder whose name holds a quote, brackets, a backslash and a
// semicolon. Every path the CAD side is given names that very folder: the
// LISP strings, read back by the LISP rules, and the script argument. With
// the quote the command line refuses the names (a quote would close the
// quoted argument early); without it the program starts with them.
TEST_F(CadStartup, APathHandedToTheCadSideNamesTheRealFolder) {
  const struct {
    const char* folder;
    bool started;
  } cases[] = {{"ho\"st (x) \\y;z", false}, {"host (x) \\y;z", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder);
    fs::remove(program / "record");
    projectDir = root / c.folder;
    fs::create_directories(projectDir);
    projectFile = projectDir / "shaft.VORz";
    writeText(projectFile, "[OPTIONS]\n");
    vz::model::Set_VORz_ProjectFileNames(projectFile.string());
    const fs::path standIn = makeRecorder("acad");
    ASSERT_EQ(Set_CAD_System_From_File(standIn.string()), AutoCAD);
    const std::string folder = modelState().CURRENT_VORz_Files.ProjectDir;
    ASSERT_EQ(folder, projectDir.string() + "/");
    const std::string dwg = folder + "shaft.dwg";
    writeText(dwg, "");
    dialogs.texts.clear();
    Export_Model_To_CAD(dwg);

    const auto lsp = lispStrings(readText(projectDir / "$NVX.LSP"));
    EXPECT_EQ(lsp.at("VOR_TARGET"), projectFile.string());
    EXPECT_EQ(lsp.at("VOR_ROOTNAME"), (projectDir / "shaft").string());
    EXPECT_EQ(lsp.at("VOR_DWGNAME"), dwg);
    for (const char* name : {"VORTENA", "VOR_TARGET", "VOR_DWGNAME"})
      EXPECT_TRUE(fs::exists(lsp.at(name))) << name << " names " << lsp.at(name);
    EXPECT_EQ(lsp.at("VOR_tmp").rfind(folder, 0), 0u) << lsp.at("VOR_tmp");
    const auto scr = lispStrings(readText(projectDir / "$NVX.SCR"));
    EXPECT_EQ(scr.at("load"), (projectDir / "$NVX.LSP").string());
    EXPECT_TRUE(fs::exists(scr.at("load")));

    if (c.started) {
      const std::string record = waitRecord();
      ASSERT_FALSE(record.empty()) << "the stand-in was not started";
      const auto args = recordedArgs(record);
      ASSERT_EQ(args.size(), 4u);
      EXPECT_EQ(args[1], "\"" + dwg + "\"");
      EXPECT_EQ(args[2], "/b");
      ASSERT_GE(args[3].size(), 2u);
      EXPECT_TRUE(fs::exists(args[3].substr(1, args[3].size() - 2))) << args[3];
    } else {
      EXPECT_TRUE(dialogs.saw("содержит двойную кавычку или перевод строки"));
      EXPECT_FALSE(dialogs.saw("Выполняется загрузка CAD-системы"));
    }
  }
  // A backslash is a character of a name here, not a separator.
  EXPECT_EQ(cadSidePath("a\\b/c"), "a\\b/c");
}

TEST_F(CadStartup, TheActionLineTakesOnlyAnIntegerOperation) {
  cadState().CAD_OPER_LIST.Count = 3;
  cadState().CAD_OPER_LIST.Items[3].Oper = "5";
  EXPECT_EQ(MakeACTstring(3, 2),
            "(setvar \"CMDECHO\" 0)(setq $nvxUnderScript T)(nvxSCR_MODE 2 5)(setq $nvxUnderScript NIL)"
            "(princ \"\\nend of NVX-script\")(prin1)");
  EXPECT_EQ(MakeACTstring(0, 4), kActionTail);
  cadState().CAD_OPER_LIST.Items[2].Oper = "5)(command \"x\"";
  EXPECT_EQ(MakeACTstring(2, 1), "");
  EXPECT_TRUE(dialogs.saw("не является целым числом"));
}

TEST_F(CadStartup, NothingIsWrittenWithoutAProgramOrWithoutTheLoader) {
  EXPECT_EQ(CopyLISPstartupFile("(setq $VORx-LoadMode T)", "(x)", "a.dwg"), "");
  EXPECT_FALSE(fs::exists(projectDir / "$NVX.LSP"));
  cadState().CURRENT_CAD = AutoCAD;
  fs::remove(program / "nvx" / "VOR-NVX-Loader.LSP");
  EXPECT_EQ(CopyLISPstartupFile("(setq $VORx-LoadMode T)", "(x)", "a.dwg"), "");
  EXPECT_FALSE(fs::exists(projectDir / "$NVX.LSP"));
  EXPECT_TRUE(dialogs.saw("Ошибка копирования стартового ЛИСП-файла:\n" + modelState().CURRENT_VORz_Files.CADFilesDir +
                          "VOR-NVX-Loader.LSP"));
}

TEST_F(CadStartup, AChattyProgramRunsOnDetachedFromTheWorkbench) {
  // Two megabytes on standard output would fill an unread pipe and stop the
  // program before it writes its record.
  const fs::path chatty = program / "chatty";
  // Its record is written beside and renamed into place, as the recorder's:
  // a record written in place could be seen before its line is in.
  const std::string record = (program / "record").string();
  writeText(chatty, "#!/bin/sh\nhead -c 2000000 /dev/zero\nhead -c 2000000 /dev/zero >&2\necho done > \"" + record +
                        ".tmp\"\nmv \"" + record + ".tmp\" \"" + record + "\"\n");
  fs::permissions(chatty, fs::perms::owner_all);
  ASSERT_TRUE(startDetached(chatty.string(), {}));
  EXPECT_EQ(waitRecord(), "done\n");
  std::string why;
  EXPECT_FALSE(startDetached((root / "missing").string(), {}, &why));
  EXPECT_FALSE(why.empty());
  EXPECT_FALSE(startDetached("vz-no-such-program-here", {}, &why)) << "a bare name not in PATH";
}

// The CAD file and the script are handed over between literal quotes: a
// name with a double quote or a line break is refused (a message, no
// program); any other name stands in its argument whole. The LISP start-up
// file escapes every one of them.
TEST_F(CadStartup, NamesInQuotedArgumentsHoldNoQuoteOrLineBreak) {
  const fs::path standIn = makeRecorder("acad");
  ASSERT_EQ(Set_CAD_System_From_File(standIn.string()), AutoCAD);
  for (const auto& [label, name] : vz::testing::hostileNames()) {
    SCOPED_TRACE(label);
    const fs::path project = vz::testing::hostileProject(root, name);
    const fs::path dir = project.parent_path();
    vz::model::Set_VORz_ProjectFileNames(project.string());
    const std::string dwg = (dir / (name + ".dwg")).string();
    const std::string script = "\"" + (dir / "$NVX.SCR").string() + "\"";
    dialogs.texts.clear();
    cadState().CURRENT_CAD = AutoCAD;
    const CadCommandLine cmd = Make_CAD_Command_Line(dwg, {"/b", script});
    const bool refused = vz::testing::holdsQuoteOrLineBreak(name);
    if (refused) {
      EXPECT_EQ(cmd.program, "");
      EXPECT_TRUE(dialogs.saw("содержит двойную кавычку или перевод строки"));
      EXPECT_EQ(Exec_CAD_System(dwg, {"/b", script}), -1);
    } else {
      EXPECT_EQ(cmd.program, standIn.string());
      EXPECT_EQ(cmd.args, (std::vector<std::string>{"/nologo", "\"" + dwg + "\"", "/b", script}));
      EXPECT_TRUE(dialogs.texts.empty());
    }
    // KOMPAS also gets the project file's own name in quotes.
    cadState().CURRENT_CAD = KompasCAD;
    cadState().CAD_DEFS[KompasCAD].CADFULLEXEFILE = standIn.string();
    const CadCommandLine kompas = Make_CAD_Command_Line("", {});
    EXPECT_EQ(kompas.program.empty(), refused);
    if (!refused) {
      EXPECT_EQ(kompas.args.at(kompas.args.size() - 2), "\"" + name + ".VORz\"");
    }

    // The LISP file escapes the same name inside its strings (a backslash
    // is a character of the name here and stays one).
    cadState().CURRENT_CAD = AutoCAD;
    const std::string lsp = CopyLISPstartupFile(std::string(CAD_LoadModeText), MakeACTstring(0, 4), dwg);
    ASSERT_FALSE(lsp.empty());
    EXPECT_NE(readText(lsp).find("(setenv \"VOR_DWGNAME\" \"" + *lispStringText(dwg) + "\")\n"), std::string::npos);
  }
}

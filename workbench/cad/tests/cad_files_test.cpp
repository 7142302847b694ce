/*
 * Checks how operation numbers and CAD file names turn into each other, how the operation list is
 * built from the model or from the files on disk, and how CAD files are backed up and carried to a
 * new project. The tests use real files of a project named shaft. They read the results from the
 * disk, from the operation list in the global cadState() and from the recorded dialogs. The list
 * counts its entries from 1, and other functions take that number to name an entry.
 */
#include "workbench/cad/cad_files.h"

#include "workbench/cad/cad_files_copy.h"
#include "workbench/cad/cad_state.h"
#include "workbench/cad/tests/cad_test_env.h"
#include "workbench/cad/tests/hostile_names.h"
#include "workbench/model/model_state.h"
#include "workbench/runs/runs_state.h"

using namespace vz::cad;
using namespace vz::cad::testing;
using vz::model::modelState;

struct CadFiles : CadEnv {
  void SetUp() override {
    CadEnv::SetUp();
    cadState().CURRENT_CAD = AutoCAD;
    // Assigning CURRENT_CAD does not set the extension; the name functions need both, so the
    // extension is set here as well.
    Set_CAD_File_Extensions(AutoCAD);
  }
  std::string p(const std::string& name) const { return (projectDir / name).string(); }
};

TEST_F(CadFiles, NamesOfTheOperationFilesAndTheirReverse) {
  // Operation -1000 is the whole drawing and takes the bare project name. Other numbers are padded
  // to four digits, and a negative one is written without its minus and with a K behind: -5 gives
  // 0005K. Blanks around the number do not matter, and text that is no number gives an empty name.
  const struct {
    std::string oper, file;
  } names[] = {{"-1000", "shaft.dwg"},
               {"5", "shaft_0005.dwg"},
               {"-5", "shaft_0005K.dwg"},
               {"0", "shaft_0000.dwg"},
               {" 12 ", "shaft_0012.dwg"},
               {"12345", ""},
               {"x", ""}};
  for (const auto& n : names)
    EXPECT_EQ(getCADfileNameByOperNativeName(n.oper), n.file.empty() ? "" : p(n.file)) << n.oper;
  EXPECT_TRUE(dialogs.saw("12345")) << "a number beyond four digits is refused, not mapped onto operation 2345";

  // One name is read in two ways: `oper` is the plain number, `fourDigits` the padded one, so
  // shaft_0005K.dwg gives "-5" and "-0005". The case of the K and of the extension is ignored. For
  // a name without an operation the first way gives an empty string, the second falls back to
  // -1000.
  const struct {
    std::string file, oper, fourDigits;
  } back[] = {{"shaft_0005K.dwg", "-5", "-0005"}, {"shaft_0005k.DWG", "-5", "-0005"}, {"shaft_0012.dwg", "12", "0012"},
              {"shaft.dwg", "-1000", "-1000"},    {"shaft_x.dwg", "", "-1000"},       {"my_shaft.dwg", "", "-1000"}};
  for (const auto& b : back) {
    // The first function is given the project name shaft, which my_shaft.dwg does not begin with;
    // that name is tried with the second function only.
    if (b.file != "my_shaft.dwg") {
      EXPECT_EQ(retOperFromCADfileName("shaft", p(b.file)), b.oper) << b.file;
    }
    EXPECT_EQ(getOperFromVORxProjectName(p(b.file)), b.fourDigits) << b.file;
  }
  EXPECT_EQ(getOperationAliasCosmeticName("-1000"), "Чертеж");
  EXPECT_EQ(getOperationAliasCosmeticName("0"), "Заготовка");
  EXPECT_EQ(getOperationAliasCosmeticName("5"), "Оп. 5");
  EXPECT_EQ(getOperationAliasCosmeticName("-5"), "Оп. 5K");
  EXPECT_EQ(getOperationAliasCosmeticName("-2000"), "Все опер.");
  // Blanks part groups of three digits counted from the right, and none is put in front of a full
  // first group.
  EXPECT_EQ(GetStrWithBlank("1234567"), "1 234 567");
  EXPECT_EQ(GetStrWithBlank("123"), "123");
}

TEST_F(CadFiles, TheListFromTheModelNamesEveryOperationAndWritesTheListFile) {
  vz::runs::runsState().LAST_Kernod_Calc_Number = 2;
  // The five lines hold four different operations, as -1000 is repeated; with the entry of all
  // operations the list has 5.
  writeText(modelState().KERNEL_WORK_FILES[vz::model::kwfDIM],
            dimLine(-1000) + dimLine(-1000) + dimLine(0) + dimLine(5) + dimLine(-5));
  writeText(p("shaft_0005K.dwg"), "x");
  ASSERT_TRUE(Make_CAD_Oper_List(true));
  ASSERT_EQ(cadState().CAD_OPER_LIST.Count, 5);
  // The first string only fills place 0, so that alias[i] matches the entries, which begin at 1.
  const char* alias[] = {"", "Чертеж", "Заготовка", "Оп. 5", "Оп. 5K", "Все опер."};
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(cadState().CAD_OPER_LIST.Items[i].AliasName, alias[i]);
  EXPECT_TRUE(cadState().DIM_MODEL_EXISTS);
  EXPECT_FALSE(cadState().CTR_MODEL_EXISTS);
  EXPECT_TRUE(Get_CADfile_Exists(4));
  EXPECT_TRUE(Get_CADfile_Exists(5)) << "the entry of all operations exists when one of its files does";
  EXPECT_EQ(getCADfileName(5), p("shaft.dwgLIST"));
  // The list file leaves out the drawing and names the files of operations 0 and 5 although they
  // are not on disk. Operation -5 stands as "-0005" in front, while its file name carries the K.
  EXPECT_EQ(readText(p("shaft.dwgLIST")), "\"0000\" \"" + p("shaft_0000.dwg") + "\"\n\"0005\" \"" +
                                              p("shaft_0005.dwg") + "\"\n\"-0005\" \"" + p("shaft_0005K.dwg") + "\"\n");

  fs::remove(p("shaft.dwgLIST"));
  writeText(modelState().KERNEL_WORK_FILES[vz::model::kwfDIM], dimLine(5) + dimLine(5));
  ASSERT_TRUE(Make_CAD_Oper_List(true));
  EXPECT_EQ(cadState().CAD_OPER_LIST.Count, 1) << "one operation: no entry of all operations";
  EXPECT_FALSE(fs::exists(p("shaft_0005.dwgLIST")));
  fs::remove(modelState().KERNEL_WORK_FILES[vz::model::kwfDIM]);
  EXPECT_FALSE(Make_CAD_Oper_List(true));
  // A failed build empties the list; the entry of the build before does not survive.
  EXPECT_EQ(cadState().CAD_OPER_LIST.Count, 0);
}

TEST_F(CadFiles, TheListFromTheProjectsCadFilesKeepsAPlaceForAStrayName) {
  writeText(p("shaft.dwg"), "d");
  writeText(p("shaft_0010.dwg"), "a");
  writeText(p("shaft_old.dwg"), "b");
  writeText(p("other_0001.dwg"), "c");
  ASSERT_TRUE(Make_CAD_Oper_List(false));
  // The three are the drawing, operation 10 and the stray name. The file of another project is
  // left out, and this way of building adds no entry of all operations.
  ASSERT_EQ(cadState().CAD_OPER_LIST.Count, 3);
  EXPECT_EQ(cadState().CAD_OPER_LIST.Items[1].Oper, "-1000");
  EXPECT_EQ(cadState().CAD_OPER_LIST.Items[2].Oper, "10");
  EXPECT_EQ(cadState().CAD_OPER_LIST.Items[3].Oper, "") << "shaft_old.dwg names no operation";
  EXPECT_TRUE(dialogs.saw("По имени CAD-файла не удалось определить тип модели"));
  EXPECT_FALSE(cadState().DIM_MODEL_EXISTS);
}

TEST_F(CadFiles, BackupsRotateWhenAllNumbersAreTakenAndAnUnchangedFileGetsNoCopy) {
  const std::string f = p("shaft_0005.dwg");
  writeText(f, "current drawing");
  writeText(f + ".BAK01", "oldest");
  writeText(f + ".BAK02", "newer");
  // Both allowed numbers are taken, so the rotation has to free the higher one: the new copy gets
  // the highest number and 01 stays the oldest.
  cadState().CAD_MAX_BACKUPS = 2;
  std::string bak;
  ASSERT_TRUE(Get_CAD_Backup_Name(f, bak));
  EXPECT_EQ(bak, f + ".BAK02");
  EXPECT_EQ(readText(f + ".BAK01"), "newer") << "01 deleted, 02 moved down";
  EXPECT_FALSE(fs::exists(f + ".BAK02"));

  cadState().CAD_MAX_BACKUPS = 3;
  fs::remove(f + ".BAK01");
  writeText(f + ".BAK01", "same size here!");  // as long as the file
  // Both texts are 15 characters long, and equal size counts as unchanged. No copy is asked for
  // although 02 and 03 are free, and `bak` names the backup that matches.
  EXPECT_FALSE(Get_CAD_Backup_Name(f, bak));
  EXPECT_EQ(bak, f + ".BAK01");
  // A limit of 0 turns backups off, and the caller's `bak` is then left untouched.
  cadState().CAD_MAX_BACKUPS = 0;
  bak = "kept";
  EXPECT_FALSE(Get_CAD_Backup_Name(f, bak));
  EXPECT_EQ(bak, "kept");
}

TEST_F(CadFiles, AnExistingFileIsBackedUpAndTheAnswerDecides) {
  const std::string f = p("shaft.dwg");
  writeText(f, "drawing");
  Add_CAD_Oper_Entry("-1000", 1);
  cadState().CAD_MAX_BACKUPS = 1;
  // The existing drawing is kept for use, and the backup is still made without a question.
  EXPECT_EQ(Prepare_Existing_CAD_File(1, 3), DWGisOriginal) << "mode 3 asks nothing";
  EXPECT_TRUE(dialogs.texts.empty());
  EXPECT_EQ(readText(f + ".BAK01"), "drawing");

  writeText(f, "changed drawing");
  // The old copy is removed so that the number 01 in the message can only come from the new
  // backup.
  fs::remove(f + ".BAK01");
  dialogs.answers = {vz::os::mrNo};
  // No means that the existing drawing is not to be used, so the export begins from the template;
  // the copy is saved all the same.
  EXPECT_EQ(Prepare_Existing_CAD_File(1, 0), DWGisDWT);
  EXPECT_TRUE(dialogs.saw("Копия существующего CAD-файл сохранена под именем:\n" + f + ".BAK01"));
  dialogs.answers = {vz::os::mrCancel};
  fs::remove(f + ".BAK01");
  EXPECT_EQ(Prepare_Existing_CAD_File(1, 5), DWGisUserAbort);
  EXPECT_FALSE(fs::exists(f + ".BAK01")) << "a cancelled export makes no copy";
  Add_CAD_Oper_Entry("5", 2);
  // Operation 5 has no file on disk, so there is nothing to back up.
  EXPECT_EQ(Prepare_Existing_CAD_File(2, 0), DWGisAbsent);
}

TEST_F(CadFiles, SavingUnderANewNameCarriesTheCadFilesAlong) {
  writeText(p("shaft.dwg"), "d");
  writeText(p("shaft_0005K.dwg"), "k");
  writeText(p("shaft_old.dwg"), "o");
  const fs::path newDir = root / "q";
  fs::create_directories(newDir);
  const fs::path templ = root / "t" / "mine.dwt";
  fs::create_directories(templ.parent_path());
  writeText(templ, "t");
  vz::model::Set_Option_Value(vz::model::modelState().OPT_IND_USEPROJECTDWT, "1");
  vz::model::Set_Option_Value(vz::model::modelState().OPT_IND_PROJECTDWTFILE, templ.string());
  auto items = Collect_CAD_Files_For_New_Project(projectFile.string(), (newDir / "Vala.VORz").string());
  ASSERT_EQ(items.size(), 3u) << "shaft_old.dwg names no operation";
  EXPECT_EQ(items[0].File, p("shaft.dwg"));
  EXPECT_EQ(items[1].File, p("shaft_0005K.dwg"));
  // The project's template comes after the operation files, and the angle brackets around its path
  // set it apart from them.
  EXPECT_EQ(items[2].File, "<" + templ.string() + ">");
  items[0].Ticked = false;
  const auto copied = Copy_CAD_Files_To_New_Project(items, projectFile.string(), (newDir / "Vala.VORz").string());
  // An operation file trades the old project name for the new one and keeps its ending,
  // shaft_0005K to Vala_0005K; the template keeps its own name. The unticked drawing is skipped.
  EXPECT_EQ(copied, (std::vector<std::string>{"Vala_0005K.dwg", "mine.dwt"}));
  EXPECT_FALSE(fs::exists(newDir / "Vala.dwg"));
  EXPECT_EQ(readText(newDir / "Vala_0005K.dwg"), "k");
  EXPECT_TRUE(dialogs.saw("Асоциированные CAD-файлы были скопированы в каталог размещения проекта:\n" +
                          newDir.string() + "\nVala_0005K.dwg\nmine.dwt"));
}

// The list file holds each operation's CAD file between literal quotes, one
// record a line: a project whose path holds a quote or a line break gets no
// list file (a message says why); every other name is written as it stands.
TEST_F(CadFiles, AListFileRecordHoldsNoQuoteOrLineBreakOfAName) {
  for (const auto& [label, name] : vz::testing::hostileNames()) {
    SCOPED_TRACE(label);
    const fs::path project = vz::testing::hostileProject(root, name);
    const fs::path dir = project.parent_path();
    vz::model::Set_VORz_ProjectFileNames(project.string());
    // Messages and list are shared by all rounds of the loop, so both are emptied before the next
    // name is tried.
    dialogs.texts.clear();
    Clear_CAD_Oper_List();
    Add_CAD_Oper_Entry("-1000", 1);
    Add_CAD_Oper_Entry("0", 2);
    Add_CAD_Oper_Entry("5", 3);
    Add_All_Opers_Entry_and_LIST_File("-2000");
    // The entry of all operations is added for every name, also when its list file is refused.
    ASSERT_EQ(cadState().CAD_OPER_LIST.Count, 4);
    const std::string base = (dir / name).string();
    const fs::path list = base + ".dwgLIST";
    if (vz::testing::holdsQuoteOrLineBreak(name)) {
      EXPECT_FALSE(fs::exists(list));
      EXPECT_TRUE(dialogs.saw("Путь CAD-файла содержит двойную кавычку или перевод строки")) << name;
    } else {
      EXPECT_EQ(readText(list), "\"0000\" \"" + base + "_0000.dwg\"\n\"0005\" \"" + base + "_0005.dwg\"\n");
      EXPECT_TRUE(dialogs.texts.empty());
    }
  }
}

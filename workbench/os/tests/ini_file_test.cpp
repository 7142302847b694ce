#include "workbench/os/ini_file.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using vz::os::IniFile;
using vz::os::IniOptions;

namespace {

class IniFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device rd;
    m_dir = fs::temp_directory_path() / ("vz_ini_test_" + std::to_string(rd()));
    fs::create_directories(m_dir);
  }
  void TearDown() override {
    std::error_code ec;
    fs::permissions(m_dir, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(m_dir, ec);
  }
  fs::path put(const std::string& name, const std::string& content) {
    fs::path p = m_dir / name;
    std::ofstream(p, std::ios::binary) << content;
    return p;
  }
  static std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  size_t entries() const { return static_cast<size_t>(std::distance(fs::directory_iterator(m_dir), {})); }
  fs::path m_dir;
};

const std::string kSample =
    "\xEF\xBB\xBF; head comment\r\n"
    "[Main]\r\n"
    "  Name =  \"  quoted value \"  \r\n"
    "Plain= a = b \n"
    "; inner comment\n"
    "not a pair line\n"
    "name=second one is hidden\n"
    "\n"
    "[Пустая]\n"
    "[Other]\n"
    "X=\"\n";

}  // namespace

TEST_F(IniFileTest, ReadingRulesTrimQuotesCaseAndFirstDuplicate) {
  IniFile ini(put("a.ini", kSample));
  EXPECT_TRUE(ini.loadError().empty());
  EXPECT_EQ(ini.readSections(), (std::vector<std::string>{"Main", "Пустая", "Other"}));
  EXPECT_EQ(ini.readString("MAIN", "NAME"), "  quoted value ");
  EXPECT_EQ(ini.readString("main", "plain"), "a = b");
  EXPECT_EQ(ini.readString("Other", "X"), "\"") << "a lone quote is not a pair of quotes";
  EXPECT_EQ(ini.readString("Main", "absent", "def"), "def");
  EXPECT_TRUE(ini.sectionExists("Пустая"));
  EXPECT_FALSE(ini.valueExists("Пустая", "x"));
  EXPECT_EQ(ini.readSection("Main"), (std::vector<std::string>{"Name", "Plain", "name"}));
  EXPECT_EQ(ini.readSectionValues("Main"),
            (std::vector<std::string>{"Name=  quoted value ", "Plain=a = b", "name=second one is hidden"}));

  IniFile keepQuotes(m_dir / "a.ini", IniOptions{.stripQuotes = false});
  EXPECT_EQ(keepQuotes.readString("Main", "Name"), "\"  quoted value \"");
}

TEST_F(IniFileTest, EveryWriteSavesTheWholeFileWithTheChosenLinesKept) {
  const fs::path p = put("a.ini", kSample);
  {
    IniFile keepAll(p);
    ASSERT_TRUE(keepAll.writeString("Main", "plain", "new"));
    EXPECT_EQ(slurp(p),
              "; head comment\n"
              "\n"
              "[Main]\n"
              "Name=  quoted value \n"
              "Plain=new\n"
              "; inner comment\n"
              "not a pair line\n"
              "name=second one is hidden\n"
              "\n"
              "[Пустая]\n"
              "\n"
              "[Other]\n"
              "X=\"\n");
  }
  IniFile stripped(p, IniOptions{.stripComments = true, .stripInvalid = true});
  ASSERT_TRUE(stripped.writeString("Новая", "Ключ", "Значение"));
  ASSERT_TRUE(stripped.eraseSection("other"));
  ASSERT_TRUE(stripped.deleteKey("Main", "NAME"));
  EXPECT_EQ(slurp(p),
            "[Main]\n"
            "Plain=new\n"
            "name=second one is hidden\n"
            "\n"
            "[Пустая]\n"
            "\n"
            "[Новая]\n"
            "Ключ=Значение\n");
  EXPECT_EQ(entries(), 1u) << "no temporary file is left beside the file";
}

TEST_F(IniFileTest, MissingFileIsEmptyAndCreatedByTheFirstWrite) {
  const fs::path p = m_dir / "new.ini";
  IniFile ini(p);
  EXPECT_TRUE(ini.loadError().empty());
  EXPECT_TRUE(ini.readSections().empty());
  EXPECT_FALSE(fs::exists(p));
  ASSERT_TRUE(ini.writeInteger("S", "N", -42));
  EXPECT_EQ(slurp(p), "[S]\nN=-42\n");
  EXPECT_EQ(ini.readInteger("S", "N", 7), -42);
  ini.writeString("S", "Bad", "12x");
  EXPECT_EQ(ini.readInteger("S", "Bad", 7), 7);
  EXPECT_EQ(ini.readInteger("S", "None", 7), 7);
}

TEST_F(IniFileTest, FileWithoutWriteBitsIsNotReplacedEvenForRoot) {
  const fs::path p = put("ro.ini", "[S]\nK=old\n");
  fs::permissions(p, fs::perms::owner_read | fs::perms::group_read);
  EXPECT_FALSE(vz::os::isExistingFileWritable(p));
  IniFile ini(p);
  EXPECT_FALSE(ini.writeString("S", "K", "new"));
  EXPECT_NE(ini.lastError().find("только для чтения"), std::string::npos) << ini.lastError();
  EXPECT_EQ(slurp(p), "[S]\nK=old\n");
  EXPECT_EQ(entries(), 1u);
}

TEST_F(IniFileTest, SaveKeepsModeBitsAndWritesThroughALink) {
  const fs::path p = put("m.ini", "[S]\n");
  fs::permissions(p, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  fs::create_symlink(p, m_dir / "link.ini");
  IniFile ini(m_dir / "link.ini");
  ASSERT_TRUE(ini.writeString("S", "K", "v")) << ini.lastError();
  EXPECT_TRUE(fs::is_symlink(m_dir / "link.ini"));
  EXPECT_EQ(slurp(p), "[S]\nK=v\n");
  EXPECT_EQ(fs::status(p).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(IniFileTest, FailedSaveIntoMissingFolderIsReportedNotThrown) {
  IniFile ini(m_dir / "no" / "such" / "x.ini");
  EXPECT_FALSE(ini.writeString("S", "K", "v"));
  EXPECT_FALSE(ini.lastError().empty());
  EXPECT_EQ(ini.readString("S", "K"), "v") << "the change stays in memory";
}

TEST_F(IniFileTest, LongValuesAreReadWholeAndLineBreaksCannotForgeKeys) {
  const std::string longValue(100000, 'x');
  const fs::path p = m_dir / "l.ini";
  {
    IniFile ini(p);
    ASSERT_TRUE(ini.writeString("S", "Long", longValue));
    ASSERT_TRUE(ini.writeString("S", "Evil", "a\n[S]\nLong=forged"));
  }
  IniFile back(p);
  EXPECT_EQ(back.readString("S", "Long"), longValue);
  EXPECT_EQ(back.readString("S", "Evil"), "a [S] Long=forged");
  EXPECT_EQ(back.readSections().size(), 1u);
}

TEST_F(IniFileTest, EscapedLineFeedsRoundTrip) {
  const fs::path p = m_dir / "e.ini";
  const IniOptions opt{.escapeLineFeeds = true};
  {
    IniFile ini(p, opt);
    ASSERT_TRUE(ini.writeString("S", "K", "one\ntwo"));
  }
  EXPECT_EQ(slurp(p), "[S]\nK=one\\\ntwo\n");
  IniFile back(p, opt);
  EXPECT_EQ(back.readString("S", "K"), "one\ntwo");

  ASSERT_TRUE(back.writeString("S", "Dir", "C:\\gv\\"));
  ASSERT_TRUE(back.writeString("S", "Next", "1"));
  IniFile again(p, opt);
  EXPECT_EQ(again.readString("S", "Dir"), "C:\\gv\\") << "a closing backslash does not join lines";
  EXPECT_EQ(again.readString("S", "Next"), "1");
}

TEST_F(IniFileTest, UnreadablePathGivesEmptyContentAndAReason) {
  fs::create_directories(m_dir / "dir.ini");
  IniFile ini(m_dir / "dir.ini");
  EXPECT_FALSE(ini.loadError().empty());
  EXPECT_TRUE(ini.readSections().empty());
  EXPECT_FALSE(ini.writeString("S", "K", "v"));
}

TEST_F(IniFileTest, RewrittenSectionsKeepTheirPlaceAndCommentsStayComments) {
  // Each case: the file, the rewrite (erase a section, then write its lines
  // again, comments first) and the text the file must hold after it.
  struct Case {
    const char* name;
    std::string file;
    std::string section;
    std::vector<std::string> comments;
    std::vector<std::pair<std::string, std::string>> pairs;
    std::string expected;
  };
  const Case cases[] = {
      {"middle section, new value",
       "[A]\na=1\n\n[B]\n; b=comment\nb=2\n\n[C]\nc=3\n",
       "b",
       {"; b=comment", ";1=2  3"},
       {{"b", "20"}},
       "[A]\na=1\n\n[B]\n; b=comment\n;1=2  3\nb=20\n\n[C]\nc=3\n"},
      {"first section", "[A]\na=1\n\n[B]\nb=2\n", "A", {}, {{"a", "1"}, {"x", "y"}}, "[A]\na=1\nx=y\n\n[B]\nb=2\n"},
      {"new section goes after the others",
       "[A]\na=1\n\n[B]\nb=2\n",
       "N",
       {";n"},
       {{"n", "1"}},
       "[A]\na=1\n\n[B]\nb=2\n\n[N]\n;n\nn=1\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path f = put("rewrite.ini", c.file);
    {
      IniFile ini(f, IniOptions{.cacheUpdates = true});
      ASSERT_TRUE(ini.eraseSection(c.section));
      EXPECT_FALSE(ini.sectionExists(c.section));  // erased until written again
      for (const std::string& comment : c.comments) ASSERT_TRUE(ini.writeComment(c.section, comment));
      for (const auto& [k, v] : c.pairs) ASSERT_TRUE(ini.writeString(c.section, k, v));
      ASSERT_TRUE(ini.updateFile());
    }
    EXPECT_EQ(slurp(f), c.expected);
  }
  // An erased section that is not written again is gone from the file.
  const fs::path f = put("erase.ini", "[A]\na=1\n\n[B]\nb=2\n");
  IniFile ini(f);
  ASSERT_TRUE(ini.eraseSection("A"));
  EXPECT_EQ(slurp(f), "[B]\nb=2\n");
  EXPECT_EQ(ini.readSections(), std::vector<std::string>{"B"});
}

namespace {

// A process id that no process has now: a child that has ended and been
// waited for.
pid_t endedPid() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  int status = 0;
  ::waitpid(child, &status, 0);
  return child;
}

}  // namespace

// A save killed half way leaves its temporary copy beside the file; the next
// save removes the copies of ended processes and only those: a running
// process's copy is a save in progress, and other files that look alike are
// not copies of this file.
TEST_F(IniFileTest, ASaveRemovesTheCopiesEndedSavesLeftAndNothingElse) {
  const fs::path file = put("p.VORz", "[A]\nk=1\n");
  const pid_t dead = endedPid();
  const pid_t running = ::fork();
  if (running == 0) {
    ::pause();
    ::_exit(0);
  }
  const std::string d = std::to_string(dead), r = std::to_string(running), self = std::to_string(::getpid());
  struct Case {
    std::string name;
    bool removed;
  };
  const Case cases[] = {
      {".p.VORz." + d + ".0.tmp", true},
      {".p.VORz." + d + ".17.tmp", true},
      {".p.VORz." + r + ".0.tmp", false},     // the running process's save
      {".p.VORz." + self + ".5.tmp", false},  // this process's own
      {".q.VORz." + d + ".0.tmp", false},     // another file's copy
      {".p.VORz." + d + ".x.tmp", false},
      {".p.VORz." + d + ".0.tmp.keep", false},
      {"p.VORz." + d + ".0.tmp", false},
      {".p.VORz..0.tmp", false},
      // The project a killed conversion of an old project left unplaced.
      {".p.VORz." + d + ".new", true},
      {".p.VORz." + r + ".new", false},
      {".p.VORz..new", false},
      {".p.VORz.x" + d + ".new", false},
      // The copy the write of that project makes, the conversion killed before its rename.
      {"..p.VORz." + d + ".new." + d + ".0.tmp", true},
      {"..p.VORz." + r + ".new." + r + ".0.tmp", false},
      {"..q.VORz." + d + ".new." + d + ".0.tmp", false},
      {"..p.VORz.x.new." + d + ".0.tmp", false},
      {"..p.VORz." + d + ".new." + d + ".x.tmp", false},
  };
  // The copies were left some minutes ago.
  const auto old = fs::file_time_type::clock::now() - std::chrono::minutes(5);
  for (const Case& c : cases) fs::last_write_time(put(c.name, "half a project"), old);
  fs::create_directory(m_dir / (".p.VORz." + d + ".1.tmp"));  // a folder of that name is no copy
  // A copy of a free process id written a moment ago may be the save of
  // another computer sharing the folder: it stays.
  const fs::path fresh = put(".p.VORz." + d + ".2.tmp", "a save in progress elsewhere");
  std::string error;
  ASSERT_TRUE(vz::os::writeFileAtomically(file, "[A]\nk=2\n", &error)) << error;
  for (const Case& c : cases) EXPECT_EQ(fs::exists(m_dir / c.name), !c.removed) << c.name;
  EXPECT_TRUE(fs::is_directory(m_dir / (".p.VORz." + d + ".1.tmp")));
  EXPECT_TRUE(fs::exists(fresh));
  EXPECT_EQ(slurp(file), "[A]\nk=2\n");
  // Once the running process has ended, its copy goes too.
  ::kill(running, SIGKILL);
  int status = 0;
  ::waitpid(running, &status, 0);
  EXPECT_EQ(vz::os::removeStaleSaveCopies(file), 3);
  EXPECT_FALSE(fs::exists(m_dir / (".p.VORz." + r + ".0.tmp")));
  EXPECT_FALSE(fs::exists(m_dir / (".p.VORz." + r + ".new")));
  EXPECT_FALSE(fs::exists(m_dir / ("..p.VORz." + r + ".new." + r + ".0.tmp")));
}

// A save killed between the write of its copy and its rename leaves the
// copy, which nobody holds any more: the next save removes it a few
// seconds later, not a minute later. A copy held by the save writing it
// (another computer's, whose process id means nothing here) stays however
// old, and so does one written a moment ago.
TEST_F(IniFileTest, ACopyNoSaveHoldsGoesAtTheNextSave) {
  const fs::path file = put("p.VORz", "[A]\nk=1\n");
  const std::string d = std::to_string(endedPid());
  const auto ago = [](int seconds) { return fs::file_time_type::clock::now() - std::chrono::seconds(seconds); };
  const fs::path killed = put(".p.VORz." + d + ".0.tmp", std::string(650 * 1024, 'x'));
  fs::last_write_time(killed, ago(5));
  const fs::path held = put(".p.VORz." + d + ".1.tmp", "a save in progress elsewhere");
  fs::last_write_time(held, ago(600));
  const int holder = ::open(held.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(holder, 0);
  ASSERT_EQ(::flock(holder, LOCK_EX), 0);
  const fs::path fresh = put(".p.VORz." + d + ".2.tmp", "written a moment ago");
  std::string error;
  ASSERT_TRUE(vz::os::writeFileAtomically(file, "[A]\nk=2\n", &error)) << error;
  EXPECT_FALSE(fs::exists(killed));
  EXPECT_TRUE(fs::exists(held));
  EXPECT_TRUE(fs::exists(fresh));
  ::close(holder);
  fs::last_write_time(fresh, ago(5));
  EXPECT_EQ(vz::os::removeStaleSaveCopies(file), 2);
  EXPECT_EQ(slurp(file), "[A]\nk=2\n");
}

// A symbolic link that carries a stale copy's name (an ended process, left
// minutes ago) is no copy of ours: the link stays, and so does the file it
// names, whether that is an old plain file, a folder or nothing at all.
TEST_F(IniFileTest, ALinkNamedLikeAStaleCopyIsNeverDeleted) {
  const fs::path file = put("p.VORz", "[A]\nk=1\n");
  const std::string d = std::to_string(endedPid());
  const fs::path other = m_dir / "elsewhere";
  fs::create_directories(other / "folder");
  const fs::path victim = other / "victim.txt";
  std::ofstream(victim, std::ios::binary) << "someone's work";
  struct Case {
    std::string name;
    fs::path target;
  };
  const Case cases[] = {
      {".p.VORz." + d + ".0.tmp", victim},
      {".p.VORz." + d + ".1.tmp", other / "folder"},
      {".p.VORz." + d + ".2.tmp", other / "gone.txt"},
  };
  // Every link and the file it names are old; the times of the links are
  // set on the links themselves.
  const auto old = fs::file_time_type::clock::now() - std::chrono::minutes(10);
  fs::last_write_time(victim, old);
  const timespec times[2] = {{::time(nullptr) - 600, 0}, {::time(nullptr) - 600, 0}};
  for (const Case& c : cases) {
    fs::create_symlink(c.target, m_dir / c.name);
    ASSERT_EQ(::utimensat(AT_FDCWD, (m_dir / c.name).c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << c.name;
  }
  // A plain copy beside them shows the clean-up did run.
  const fs::path stale = put(".p.VORz." + d + ".3.tmp", "half a project");
  fs::last_write_time(stale, old);
  EXPECT_EQ(vz::os::removeStaleSaveCopies(file), 1);
  std::string error;
  ASSERT_TRUE(vz::os::writeFileAtomically(file, "[A]\nk=2\n", &error)) << error;
  EXPECT_FALSE(fs::exists(stale));
  for (const Case& c : cases) EXPECT_TRUE(fs::is_symlink(m_dir / c.name)) << c.name;
  EXPECT_EQ(slurp(victim), "someone's work");
  EXPECT_TRUE(fs::is_directory(other / "folder"));
  EXPECT_EQ(slurp(file), "[A]\nk=2\n");
}

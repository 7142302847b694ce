/*
 * Drives the helpers that open, append to, close, create and delete service files against a real
 * temporary folder. Error boxes are checked as lines of the captured log: the tests expect one
 * line for a failed operation and none for a successful one, so both the wording and the count
 * matter. The write helpers also keep the reason for their last refusal, which is read back
 * separately.
 */
#include "workbench/model/service_files.h"

#include "workbench/os/dialog_service.h"
#include "workbench/os/log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace vz::model;

namespace {
// Gives each test an empty folder of its own and a log capture that lives as long as the test.
// Captured lines add up over a test, so the checks on counts and indexes depend on the order of
// the calls before them.
class ServiceFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "vz_sf_XXXXXX").string();
    // mkdtemp writes the chosen name over the six X's in place, so it needs a writable buffer and
    // not a temporary or a literal.
    dir = ::mkdtemp(tmpl.data());
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  std::string file(const char* name) const { return (dir / name).string(); }
  fs::path dir;
  vz::os::LogCapture log;
};
}  // namespace

TEST_F(ServiceFiles, WriteAppendRead) {
  std::ofstream out;
  ASSERT_TRUE(Rewrite_ServiceFile(out, file("a.txt")));
  out << "one\n";
  // The service close leaves the stream closed, so that the same stream
  // opens the next file.
  ASSERT_TRUE(Close_ServiceFile(out, file("a.txt")));
  EXPECT_FALSE(out.is_open());
  ASSERT_TRUE(Append_ServiceFile(out, file("a.txt")));
  out << "two\n";
  ASSERT_TRUE(Close_ServiceFile(out, file("a.txt")));
  std::ifstream in;
  ASSERT_TRUE(Reset_ServiceFile(in, file("a.txt")));
  std::string a, b;
  in >> a >> b;
  // Extraction with >> drops the line ends, so "one\ntwo\n" gives "onetwo"; had the append emptied
  // the file, the result would be "two".
  EXPECT_EQ(a + b, "onetwo");
  ASSERT_TRUE(Rewrite_ServiceFile(out, file("a.txt")));
  out.close();
  EXPECT_EQ(fs::file_size(file("a.txt")), 0u) << "rewrite empties the file";
  EXPECT_TRUE(log.lines().empty()) << "no box on success";
}

TEST_F(ServiceFiles, MissingFileGivesTheReadBox) {
  std::ifstream in;
  EXPECT_FALSE(Reset_ServiceFile(in, file("none.txt")));
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0],
            "Критическая ошибка: Ошибка чтения служебного файла системы.\n"
            "Каталог/файл не обнаружен: \n" +
                file("none.txt"));
  // A folder is refused as well as a missing file, and a caller's own text replaces the whole
  // default message, with the path still on the line after it.
  EXPECT_FALSE(Reset_ServiceFile(in, dir.string(), "Нет файла контура"));
  EXPECT_EQ(log.lines().back(), "Критическая ошибка: Нет файла контура\n" + dir.string());
}

TEST_F(ServiceFiles, UnwritablePlaceGivesTheWriteBox) {
  std::ofstream out;
  const std::string bad = (dir / "no_such_folder" / "x.txt").string();
  EXPECT_FALSE(Rewrite_ServiceFile(out, bad));
  EXPECT_FALSE(Append_ServiceFile(out, bad));
  EXPECT_FALSE(Create_Empty_ServiceFile(bad, "Файл отчёта"));
  ASSERT_EQ(log.lines().size(), 3u);
  EXPECT_EQ(log.lines()[0],
            "Критическая ошибка: Ошибка обработки служебного файла системы.\n"
            "Проверьте права доступа (запись) к каталогу/файлу\n"
            "или запустите систему с правами Администратора. Файл:\n" +
                bad);
  // The third line comes from the create call, the only one of the three given its own text.
  EXPECT_EQ(log.lines()[2], "Критическая ошибка: Файл отчёта\n" + bad);
  // The reason each refusal keeps for the message that names it.
  EXPECT_FALSE(Rewrite_ServiceFile(out, bad));
  EXPECT_EQ(lastServiceWriteFailure(), "файл " + bad + " не записан: нет такого файла или папки");
  // The same call now fails for another reason, and the kept reason must follow the latest
  // refusal, not the first.
  EXPECT_FALSE(Rewrite_ServiceFile(out, dir.string()));
  EXPECT_EQ(lastServiceWriteFailure(), "файл " + dir.string() + " не записан: это папка, а не файл");
}

TEST_F(ServiceFiles, CreateAndDelete) {
  EXPECT_TRUE(Create_Empty_ServiceFile(file("e.txt")));
  EXPECT_EQ(fs::file_size(file("e.txt")), 0u);
  EXPECT_TRUE(Delete_ServiceFile(file("e.txt")));
  EXPECT_FALSE(fs::exists(file("e.txt")));
  EXPECT_TRUE(Delete_ServiceFile(file("e.txt"))) << "an absent file needs no box";
  EXPECT_TRUE(log.lines().empty());
  fs::create_directory(file("sub"));
  EXPECT_FALSE(Delete_ServiceFile(file("sub"))) << "a folder is no service file";
  EXPECT_EQ(log.lines().size(), 1u);
}

// A name given for a project is refused, with its reason, unless it is a
// regular file that can be read; the check never waits on what it is given.
#include "workbench/model/project_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace fs = std::filesystem;

TEST(ProjectFileCheck, OnlyAReadableRegularFileIsTaken) {
  const fs::path dir = fs::temp_directory_path() / ("vz_project_check_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "folder.VORz");
  std::ofstream(dir / "p.VORz") << "[OPTIONS]\n";
  std::ofstream(dir / "empty.VORz");
  ASSERT_EQ(::mkfifo((dir / "pipe.VORz").c_str(), 0600), 0);
  fs::create_symlink(dir / "p.VORz", dir / "link.VORz");
  fs::create_symlink(dir / "gone.VORz", dir / "dangling.VORz");
  // A listening socket in the folder (its path is short enough for sun_path).
  const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(sock, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  const std::string sockPath = (dir / "s.VORz").string();
  ASSERT_LT(sockPath.size(), sizeof addr.sun_path);
  sockPath.copy(addr.sun_path, sockPath.size());
  ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);

  const auto in = [&](const char* name) { return (dir / name).string(); };
  const struct {
    std::string path;
    std::string refusal;  ///< empty: taken
  } cases[] = {
      {in("p.VORz"), ""},
      {in("empty.VORz"), ""},  // an empty file is the preparation's to judge
      {in("link.VORz"), ""},
      {in("none.VORz"), "файл проекта «" + in("none.VORz") + "» не существует"},
      {in("dangling.VORz"), "файл проекта «" + in("dangling.VORz") + "» не существует: символическая ссылка указывает на отсутствующий файл"},
      {in("folder.VORz"), "«" + in("folder.VORz") + "» — это папка, а не файл проекта"},
      {in("pipe.VORz"), "«" + in("pipe.VORz") + "» — это именованный канал (FIFO), а не файл проекта"},
      {sockPath, "«" + sockPath + "» — это сокет, а не файл проекта"},
      {"/dev/null", "«/dev/null» — это устройство, а не файл проекта"},
      {in("p.VORz/x.VORz"), "файл проекта «" + in("p.VORz/x.VORz") + "» не существует: часть пути к нему не папка"},
      {"", "файл проекта не указан"},
  };
  for (const auto& c : cases) EXPECT_EQ(vz::model::projectFileRefusal(c.path), c.refusal) << c.path;

  // Without the right to read (not for root, who reads everything).
  if (::geteuid() != 0) {
    fs::permissions(dir / "p.VORz", fs::perms::none);
    EXPECT_EQ(vz::model::projectFileRefusal(in("p.VORz")), "файл проекта «" + in("p.VORz") + "» не читается: нет прав на чтение");
  }
  ::close(sock);
  fs::remove_all(dir);
}

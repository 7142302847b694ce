/*
 * Tests how project notes keep their picture: as Base64 text, under a size limit, stored in the
 * project file and scaled to a maximum width. The fixture gives each test a private temporary
 * folder, a presenter that records notices, and notes state reset before and after. Tests write
 * the picture file, set the changed flags by hand, call Apply_Changes_To_Target to encode it, and
 * then Save_IMG_To_Ini to store the result.
 */
#include "workbench/shell/project_notes.h"

#include "workbench/os/dialog_service.h"
#include "workbench/os/ini_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <unistd.h>

namespace vz::shell {
namespace {

struct Notices : os::BatchDialogPresenter {
  std::vector<std::string> shown;
  void showNotice(std::string_view, std::string_view t) override { shown.emplace_back(t); }
};

void writeBytes(const std::filesystem::path& f, std::size_t n) {
  std::ofstream out(f, std::ios::binary);
  // The cast keeps the low byte, and as 7 is odd all 256 byte values occur before the pattern
  // repeats.
  for (std::size_t i = 0; i < n; ++i) out.put(static_cast<char>(i * 7));
}

/// Base64 by another route: the system's base64 program.
std::string systemBase64(const std::filesystem::path& f) {
  // Without -w0 the program breaks its output into lines, and the 1000-byte case would no longer
  // match.
  std::string cmd = "base64 -w0 '" + f.string() + "'";
  FILE* p = popen(cmd.c_str(), "r");
  std::string out;
  char buf[4096];
  std::size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  pclose(p);
  return out;
}

struct Notes : ::testing::Test {
  Notices notices;
  // Declared after notices because it is built from that object and must be destroyed before it.
  os::ScopedDialogPresenter scope{notices};
  // Each test process has its own folder, also for the picture files the
  // notes keep in the temporary folder.
  std::filesystem::path dir = std::filesystem::temp_directory_path() / ("vz_notes_test_" + std::to_string(::getpid()));
  void SetUp() override {
    std::filesystem::create_directories(dir);
    ::setenv("TMPDIR", dir.c_str(), 1);
    Reset_Notes_At_Start();
  }
  void TearDown() override {
    Reset_Notes_At_Start();
    ::unsetenv("TMPDIR");
    std::filesystem::remove_all(dir);
  }
};

TEST_F(Notes, Base64AgreesWithTheSystemProgramAndRoundTrips) {
  // The sizes cover every remainder modulo 3, so endings with no, one and two padding characters
  // are all compared, as is an empty file.
  for (std::size_t n : {0u, 1u, 2u, 3u, 4u, 1000u}) {
    const auto f = dir / "b.bin";
    writeBytes(f, n);
    const std::string text = NormalFile_To_X_String(f);
    EXPECT_EQ(text, systemBase64(f)) << n;
    ASSERT_TRUE(X_String_To_NormalFile(text, dir / "c.bin"));
    EXPECT_EQ(std::filesystem::file_size(dir / "c.bin"), n);
  }
  EXPECT_EQ(NormalFile_To_X_String(dir / "missing.png"), "");
  // Four characters is a valid Base64 length, so the refusal comes from the $ alone.
  EXPECT_FALSE(X_String_To_NormalFile("ab$d", dir / "d.bin"));
}

TEST_F(Notes, PictureAtTheLimitIsKeptOneMoreIsDropped) {
  // 375000 bytes encode to exactly 500000 characters; 375001 to 500004.
  writeBytes(notesLastPictureFile(), 375000);
  notesState().PictureChanged = true;
  std::string target = "old";
  EXPECT_TRUE(Apply_Changes_To_Target(target, "new"));
  EXPECT_EQ(target, "old") << "the text is handed back only when it changed";
  EXPECT_EQ(notesState().EncodedPicture.size(), 500000u);
  EXPECT_TRUE(notices.shown.empty());

  writeBytes(notesLastPictureFile(), 375001);
  // With the text flag set, the new text reaches target even though the call returns false for the
  // oversized picture.
  notesState().TextChanged = true;
  EXPECT_FALSE(Apply_Changes_To_Target(target, "new"));
  EXPECT_EQ(target, "new");
  EXPECT_TRUE(notesState().EncodedPicture.empty());
  ASSERT_EQ(notices.shown.size(), 1u);
  EXPECT_EQ(notices.shown[0], "PNG-файл заметок слишком большой:  500004");
}

TEST_F(Notes, ChangedPictureIsWrittenIntoTheProjectAndAClearedOneRemoved) {
  const auto project = dir / "p.VORz";
  writeBytes(notesLastPictureFile(), 30);
  notesState().PictureChanged = true;
  std::string target;
  ASSERT_TRUE(Apply_Changes_To_Target(target, ""));
  ASSERT_TRUE(Save_IMG_To_Ini(project));
  EXPECT_EQ(Load_Notes_Picture_Text(project), systemBase64(notesLastPictureFile()));
  Clear_Notes_Picture();
  ASSERT_TRUE(Apply_Changes_To_Target(target, ""));
  ASSERT_TRUE(Save_IMG_To_Ini(project));
  // The key itself must be gone, not merely left with an empty value.
  EXPECT_FALSE(os::IniFile(project).valueExists(NOTES_SECTION, NOTES_KEY_PNG));
  EXPECT_EQ(Load_Notes_Picture_Text(dir / "none.VORz"), "");
}

TEST(NotesPictureSize, WideningPicturesAreScaledTo1800) {
  struct Case {
    int w, h, outW, outH;
    bool scaled;
  };
  // A width of exactly 1800 stays untouched and smaller pictures are not enlarged. For 2700 by
  // 1001 the height is 1001 * 1800 / 2700 = 667.3, giving 667.
  for (const Case c : {Case{3600, 1000, 1800, 500, true}, Case{1800, 700, 1800, 700, false},
                       Case{400, 300, 400, 300, false}, Case{2700, 1001, 1800, 667, true}}) {
    int w = c.w, h = c.h;
    EXPECT_EQ(Fit_Width(w, h, NOTES_MAX_PICTURE_WIDTH), c.scaled);
    EXPECT_EQ(w, c.outW);
    EXPECT_EQ(h, c.outH);
  }
}

}  // namespace
}  // namespace vz::shell

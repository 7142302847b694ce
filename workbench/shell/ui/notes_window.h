#pragma once
// The project notes window: a copy of the options window's notes text and
// the project's picture, both handed back on request. The picture is kept
// as the Base64 text of its PNG (project_notes.h); pictures wider than
// 1800 pixels are stored scaled down to that width.

#include <QDialog>
#include <QImage>

#include <filesystem>
#include <string>

class QCheckBox;
class QLabel;
class QPushButton;
class QTextEdit;

namespace vz::shell::ui {

class Tfrm_Notes_IMG_RTF : public QDialog {
 public:
  Tfrm_Notes_IMG_RTF(QWidget* parent = nullptr);

  void Link_Target_Memo(QTextEdit* target);
  bool Load_IMG_From_Ini(const std::filesystem::path& projectFile);
  /// Hands the text and the picture back to the target and the options.
  void Apply_Changes_To_Target();
  bool Show_IMG_From_X_String(const std::string& text);
  void Load_IMG_From_File(const QString& fileName);

  // Actions.
  void actClearIMGExecute();
  void actLoadIMGExecute();
  void actCopyFromClipExecute();
  void actCopyToClipExecute();
  void actSaveIMGExecute();
  void actLoadRTFExecute();
  /// The notes text from an RTF file (the dialog's choice).
  void loadNotesFile(const QString& file);
  void actPasteRTFExecute();
  void actSaveAllToINIExecute();

  const QImage& picture() const { return m_source; }

  QTextEdit* rmNotes = nullptr;
  QLabel* imgReflect = nullptr;
  QCheckBox* cbNoneHide = nullptr;
  QPushButton* btnSaveAllToINI = nullptr;

 protected:
  void changeEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void showPicture();
  /// Writes the last-picture file in its stored size.
  void Save_Notes_PNG(const QImage& image);
  QTextEdit* m_target = nullptr;
  QImage m_source;  ///< imgSource: the picture at full size
};

}  // namespace vz::shell::ui

/*
 * Shows one picture and plain-text notes for a project, and hands the edited text back to another
 * memo. The full-size picture lives in m_source; the label shows a scaled copy, and PNG files hold
 * the versions that the notes code works with. The text comes in through Link_Target_Memo() and
 * goes back through Apply_Changes_To_Target(), so the target has to be linked before saving. The
 * flags in the shared notesState() record what was changed, and the save button acts only when
 * that state reports a modification.
 */
#include "workbench/shell/ui/notes_window.h"

#include "workbench/model/ui/model_ui_state.h"
#include "workbench/model/ui/options_window.h"
#include "workbench/office/rtf_text.h"
#include "workbench/os/dialog_service.h"
#include "workbench/shell/project_notes.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <fstream>
#include <iterator>
#include <vector>

namespace vz::shell::ui {

namespace {

QString q(const std::filesystem::path& p) { return QString::fromStdString(p.string()); }
void notice(const std::string& text) { vz::os::currentDialogPresenter().showNotice("", text); }

/// A tool button of the window's bars: its hint, its caption and the command it runs.
struct TNotesTool {
  const char* hint;
  const char* glyph;
  // A pointer to a member function without arguments, so that one table can drive a whole bar of
  // buttons.
  void (Tfrm_Notes_IMG_RTF::*command)();
};

// The buttons appear in the order of the rows; a further command needs only a new row here.
constexpr TNotesTool kPictureTools[] = {
    {"Очистить картинку", "Очистить", &Tfrm_Notes_IMG_RTF::actClearIMGExecute},
    {"Сохранить картинку в файл", "В файл", &Tfrm_Notes_IMG_RTF::actSaveIMGExecute},
    {"Загрузить картинку из файла", "Из файла", &Tfrm_Notes_IMG_RTF::actLoadIMGExecute},
    {"Вставить картинку из буфера обмена", "Из буфера", &Tfrm_Notes_IMG_RTF::actCopyFromClipExecute},
    {"Скопировать картинку в буфер", "В буфер", &Tfrm_Notes_IMG_RTF::actCopyToClipExecute},
};

constexpr TNotesTool kTextTools[] = {
    {"Вставить текст из буфера обмена", "Из буфера", &Tfrm_Notes_IMG_RTF::actPasteRTFExecute},
    {"Загрузить из RTF-файла", "Из файла", &Tfrm_Notes_IMG_RTF::actLoadRTFExecute},
};

// Makes one button for each row. The array is taken by reference so that its length N is deduced
// and no count has to be kept beside the table. The window is the context of each connection,
// while the parent only holds the button.
template <std::size_t N>
void addTools(Tfrm_Notes_IMG_RTF* window, QWidget* parent, QLayout* into, const TNotesTool (&tools)[N]) {
  for (const TNotesTool& t : tools) {
    auto* b = new QToolButton(parent);
    b->setText(QString::fromUtf8(t.glyph));
    b->setToolTip(QString::fromUtf8(t.hint));
    into->addWidget(b);
    QObject::connect(b, &QToolButton::clicked, window, [window, command = t.command] { (window->*command)(); });
  }
}

}  // namespace

Tfrm_Notes_IMG_RTF::Tfrm_Notes_IMG_RTF(QWidget* parent) : QDialog(parent) {
  setObjectName("frm_Notes_IMG_RTF");
  setWindowTitle("Панель заметок к проекту");
  setWindowFlag(Qt::WindowStaysOnTopHint);
  resize(900, 520);
  auto* lay = new QHBoxLayout(this);

  auto* panel1 = new QGroupBox("Место для картинки", this);
  auto* p1 = new QVBoxLayout(panel1);
  auto* bar1 = new QHBoxLayout;
  addTools(this, panel1, bar1, kPictureTools);
  bar1->addStretch(1);
  p1->addLayout(bar1);
  imgReflect = new QLabel(panel1);
  imgReflect->setObjectName("imgReflect");
  imgReflect->setAlignment(Qt::AlignCenter);
  imgReflect->setMinimumSize(320, 240);
  p1->addWidget(imgReflect, 1);
  auto* bottom = new QHBoxLayout;
  btnSaveAllToINI = new QPushButton("Сохранить картинку и заметки в файле проекта", panel1);
  cbNoneHide = new QCheckBox(panel1);
  cbNoneHide->setToolTip("Зафиксировать видимость окна");
  bottom->addWidget(btnSaveAllToINI, 1);
  bottom->addWidget(cbNoneHide);
  p1->addLayout(bottom);
  lay->addWidget(panel1, 3);

  auto* panel2 = new QWidget(this);
  auto* p2 = new QVBoxLayout(panel2);
  auto* bar2 = new QHBoxLayout;
  addTools(this, panel2, bar2, kTextTools);
  bar2->addStretch(1);
  p2->addLayout(bar2);
  rmNotes = new QTextEdit(panel2);
  rmNotes->setObjectName("rmNotes");
  // The notes are read and handed back as plain text, so formatting is refused on pasting instead
  // of being lost later.
  rmNotes->setAcceptRichText(false);
  p2->addWidget(rmNotes, 1);
  lay->addWidget(panel2, 2);

  // Any change of the memo raises the flag, also one made by code. A method that fills the memo
  // without meaning an edit must lower the flag afterwards.
  QObject::connect(rmNotes, &QTextEdit::textChanged, this, [] { notesState().TextChanged = true; });
  QObject::connect(btnSaveAllToINI, &QPushButton::clicked, this, [this] { actSaveAllToINIExecute(); });
}

// Takes the target's text as the starting point for editing. A null target is allowed: the notes
// are then empty, and Apply_Changes_To_Target() has no memo to write to.
void Tfrm_Notes_IMG_RTF::Link_Target_Memo(QTextEdit* target) {
  m_target = target;
  rmNotes->setPlainText(target ? target->toPlainText() : QString());
  // setPlainText() has just raised the flag through textChanged, so it is lowered here, after the
  // text is set, and not before.
  notesState().TextChanged = false;
}

// The picture's text from the project file is decoded into a file, and that file is then loaded
// like any other picture. The result is false if the project has no picture or its text cannot be
// decoded.
bool Tfrm_Notes_IMG_RTF::Load_IMG_From_Ini(const std::filesystem::path& projectFile) {
  const std::string text = Load_Notes_Picture_Text(projectFile);
  if (text.empty()) {
    // A project without a picture: nothing to hand back until the user adds one.
    Clear_Notes_Picture();
    // Lowered after the clearing, so that the flag is down whatever the clearing did to it.
    notesState().PictureChanged = false;
    m_source = QImage();
    showPicture();
    return false;
  }
  return Show_IMG_From_X_String(text);
}

bool Tfrm_Notes_IMG_RTF::Show_IMG_From_X_String(const std::string& text) {
  notesState().PictureChanged = false;
  // If the text cannot be decoded, the picture shown so far stays in place.
  if (!X_String_To_NormalFile(text, notesDecodedPictureFile())) return false;
  Load_IMG_From_File(q(notesDecodedPictureFile()));
  // The encoded text is kept as it was read, and only once it has been decoded.
  notesState().EncodedPicture = text;
  return true;
}

void Tfrm_Notes_IMG_RTF::Load_IMG_From_File(const QString& fileName) {
  TNotesState& st = notesState();
  const QImage image(fileName);
  // QImage is null when the file is missing or its format cannot be read. The old picture is then
  // dropped, so that it is not taken for the one asked for.
  if (image.isNull()) {
    notice("Заметки к проекту: Ошибка открытия графики в файле проекта: " + st.ProjectFile.string());
    m_source = QImage();
    showPicture();
    st.PictureChanged = true;
    return;
  }
  m_source = image;
  showPicture();
  // This copy keeps the full size; Save_Notes_PNG() writes the one limited in width.
  m_source.save(q(notesLoadedPictureFile()), "PNG");
  Save_Notes_PNG(m_source);
  st.PictureChanged = true;
}

// Writes the picture no wider than NOTES_MAX_PICTURE_WIDTH. The picture passed in is not changed,
// so m_source keeps its full size.
void Tfrm_Notes_IMG_RTF::Save_Notes_PNG(const QImage& image) {
  int w = image.width(), h = image.height();
  // The scaling can ignore the aspect ratio because w and h already come from Fit_Width(). A side
  // of 0 would make scaled() return an empty image, so such a picture is saved in its own size.
  if (Fit_Width(w, h, NOTES_MAX_PICTURE_WIDTH) && w > 0 && h > 0)
    image.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).save(q(notesLastPictureFile()), "PNG");
  else image.save(q(notesLastPictureFile()), "PNG");
}

void Tfrm_Notes_IMG_RTF::showPicture() {
  if (m_source.isNull()) {
    imgReflect->clear();
    return;
  }
  // The scaling starts from m_source each time, not from the pixmap on show, so that repeated
  // resizing does not blur the picture. The proportions are kept: 1000 by 250 in a label of 320 by
  // 240 becomes 320 by 80.
  imgReflect->setPixmap(
      QPixmap::fromImage(m_source).scaled(imgReflect->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void Tfrm_Notes_IMG_RTF::Apply_Changes_To_Target() {
  std::string target = m_target ? m_target->toPlainText().toStdString() : std::string();
  // The flag is read before the call below, which works on the same notes state and might reset
  // it.
  const bool textChanged = notesState().TextChanged;
  // The qualified name picks the free function that works on strings; without it the name would
  // mean this method.
  vz::shell::Apply_Changes_To_Target(target, rmNotes->toPlainText().toStdString());
  // An unchanged text is not written back, because setPlainText() would discard the target's undo
  // history and cursor position.
  if (textChanged && m_target) m_target->setPlainText(QString::fromStdString(target));
  // The notes text is an option: the table hears of it at once.
  if (auto* options = vz::model::ui::modelUiState().frm_all_Options) options->unloadToTable();
}

void Tfrm_Notes_IMG_RTF::actClearIMGExecute() {
  m_source = QImage();
  showPicture();
  Clear_Notes_Picture();
}

void Tfrm_Notes_IMG_RTF::actLoadIMGExecute() {
  const QStringList files = QFileDialog::getOpenFileNames(this, "Картинка", {}, "Картинки (*.png *.jpg *.jpeg *.bmp)");
  // The dialog allows several files, but only a choice of exactly one is used. Cancelling gives
  // none, and that or a larger choice is passed over without a message.
  if (files.size() != 1 || !QFileInfo::exists(files.front())) return;
  Load_IMG_From_File(files.front());
}

void Tfrm_Notes_IMG_RTF::actCopyFromClipExecute() {
  const QImage image = QApplication::clipboard()->image();
  if (image.isNull()) {
    notice("Буфер обмена не содержит приемлемой графики.");
    return;
  }
  // The clipboard's image replaces the picture directly, and the flag has to be raised here
  // because Load_IMG_From_File() is not involved.
  m_source = image;
  showPicture();
  Save_Notes_PNG(m_source);
  notesState().PictureChanged = true;
}

// Copies the full-size picture, not the one scaled for the label.
void Tfrm_Notes_IMG_RTF::actCopyToClipExecute() { QApplication::clipboard()->setImage(m_source); }

void Tfrm_Notes_IMG_RTF::actSaveIMGExecute() {
  std::error_code ec;
  // With the error code the check does not throw; a file that cannot be examined counts as absent.
  if (!std::filesystem::exists(notesLastPictureFile(), ec)) {
    notice("Картинка пуста");
    return;
  }
  const QString f =
      QFileDialog::getSaveFileName(this, "Сохранить картинку", {}, "PNG (*.png);;JPEG (*.jpg);;BMP (*.bmp)");
  // The format follows from the extension of the chosen name.
  if (!f.isEmpty()) m_source.save(f);
}

void Tfrm_Notes_IMG_RTF::actLoadRTFExecute() {
  const QString f = QFileDialog::getOpenFileName(this, "Заметки", {}, "RTF-файлы (*.rtf *.RTF)");
  if (!f.isEmpty()) loadNotesFile(f);
}

void Tfrm_Notes_IMG_RTF::loadNotesFile(const QString& f) {
  std::ifstream in(f.toStdString(), std::ios::binary);
  if (!in) {
    notice("Ошибка открытия файла: " + f.toStdString());
    return;
  }
  // The stream is binary, so the RTF parser gets the bytes exactly as they are in the file.
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The memo is emptied before parsing, so after a file that cannot be read as RTF it stays empty.
  rmNotes->clear();
  bool ok = false;
  const std::vector<std::string> lines = vz::office::richLineTexts(vz::office::readRtf(text, &ok));
  if (in.bad() || !ok) {
    notice("Ошибка загрузка содержимого файла: " + f.toStdString());
    return;
  }
  QStringList l;
  for (const std::string& line : lines) l << QString::fromStdString(line);
  // Only the text of the lines is taken over, without formatting. Setting it raises TextChanged,
  // so the loaded notes count as an edit to be saved.
  rmNotes->setPlainText(l.join('\n'));
}

void Tfrm_Notes_IMG_RTF::actPasteRTFExecute() {
  // A clipboard that holds an image is refused even if it offers text as well.
  if (QApplication::clipboard()->mimeData()->hasImage()) {
    notice("Буфер обмена не содержит текст.");
    return;
  }
  rmNotes->paste();
}

void Tfrm_Notes_IMG_RTF::actSaveAllToINIExecute() {
  // With nothing modified the button has no effect, and the window stays open.
  if (!notesState().Notes_IsModified()) return;
  Apply_Changes_To_Target();
  close();
}

void Tfrm_Notes_IMG_RTF::changeEvent(QEvent* event) {
  // Losing the focus hides the window unless it is pinned; a dialog opened
  // from it does not count.
  if (event->type() == QEvent::ActivationChange && isVisible() && !isActiveWindow() && !cbNoneHide->isChecked() &&
      !QApplication::activeModalWidget())
    hide();
  QDialog::changeEvent(event);
}

// Escape closes the window without handing the notes to the target memo; only the save button does
// that.
void Tfrm_Notes_IMG_RTF::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    close();
    return;
  }
  QDialog::keyPressEvent(event);
}

// The label's pixmap does not grow with the label, so it is made anew for the new size.
void Tfrm_Notes_IMG_RTF::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  showPicture();
}

}  // namespace vz::shell::ui

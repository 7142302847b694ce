/*
 * Collects a reply address and notes, writes them to a request file and passes that file on for
 * mailing, with or without the project. showEvent prepares the title, tick box, file name and
 * position; the send button runs BbSendEmailClick and then closes the dialog whatever the result.
 * The mailbox settings are read again for each show and each send, so nothing is cached between
 * them. installSupportStatusBox is independent of the dialog object and routes status texts to the
 * GUI thread.
 */
#include "workbench/shell/ui/support_mail_window.h"

#include "workbench/dialogs/screen_fit.h"
#include "workbench/model/model_state.h"
#include "workbench/model/project_files.h"
#include "workbench/model/project_tables.h"
#include "workbench/os/dialog_service.h"
#include "workbench/shell/support_mail.h"
#include "workbench/shell/ui/main_window.h"
#include "workbench/shell/ui/shell_ui_state.h"

#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>

#include <filesystem>
#include <fstream>

namespace vz::shell::ui {

using vz::model::modelState;

namespace {

/// The user's settings of the support mailbox; empty texts when there are none.
TSupportMailSettings supportSettings(std::string* error = nullptr) {
  TSupportMailSettings s;
  std::string e;
  if (!Load_Support_Mail_Settings(supportSettingsFile(modelState().CURRENT_VORz_Files.ConfigDir), s, e)) {
    // A failed load may have filled some fields already, so the result is reset to defaults. The
    // error text is written only on failure, which is why BbSendEmailClick can take an empty text
    // as success.
    s = TSupportMailSettings{};
    if (error) *error = e;
  }
  return s;
}

// Replaces any earlier request in the same file. Binary mode keeps line ends as they are in the
// text, and a final newline is added only when missing: "abc" becomes "abc\n", while an empty text
// leaves an empty file.
bool writeRequest(const std::filesystem::path& file, const std::string& text) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
  if (!text.empty() && text.back() != '\n') out << '\n';
  // Flushing here brings out errors of buffered writes before the result is taken. A file that
  // could not be opened also ends up as false, because the stream stays in its failed state.
  return static_cast<bool>(out.flush());
}

}  // namespace

Tfrm_SendEmail::Tfrm_SendEmail(QWidget* parent) : QDialog(parent) {
  setObjectName("frm_SendEmail");
  setModal(true);
  setWindowFlags(windowFlags() & ~Qt::WindowMinMaxButtonsHint);
  auto* lay = new QVBoxLayout(this);
  lay->addWidget(new QLabel("Адрес электронной почты для обратной связи", this));
  EEmailAddress = new QLineEdit(this);
  EEmailAddress->setToolTip(
      "Адрес почты, на которую нужно направить ответ на обращение в техподдержку.\nЕсли ответ не требуется, поле "
      "может быть пустым.");
  lay->addWidget(EEmailAddress);
  lay->addWidget(new QLabel("Поле для заметок и комментариев", this));
  MEmailNotes = new QPlainTextEdit(this);
  MEmailNotes->setToolTip(
      "Сообщение/обращение в техподдержку с описанием сути проблемы или\nпредложениями/комментариями по работе "
      "системы VORTENA - Новарил ТМ.");
  lay->addWidget(MEmailNotes, 1);
  CBAttachVORxFile = new QCheckBox("Прикрепить к письму текущий файл проекта", this);
  CBAttachVORxFile->setToolTip("Загруженный в систему VORTENA проект будет вложен в письмо");
  lay->addWidget(CBAttachVORxFile);
  LbVORxFileName = new QLabel(this);
  lay->addWidget(LbVORxFileName);
  BbSendEmail = new QPushButton("Отправить", this);
  BbSendEmail->setDefault(true);
  lay->addWidget(BbSendEmail);
  resize(520, 360);
  // The label with the project's file name follows the tick box, so it is seen only while the
  // project is to be attached.
  QObject::connect(CBAttachVORxFile, &QCheckBox::toggled, LbVORxFileName, &QLabel::setVisible);
  QObject::connect(BbSendEmail, &QPushButton::clicked, this, [this] {
    BbSendEmailClick();
    done(vz::os::mrOK);
  });
}

void Tfrm_SendEmail::showEvent(QShowEvent* event) {
  setWindowTitle(QString::fromStdString("Обращение в техподдержку: " + supportSettings().SUPPORT_MAILBOX));
  // toggled is emitted only when the state changes, so a box that is already ticked would not
  // update the label; the next line therefore shows it explicitly.
  CBAttachVORxFile->setChecked(true);
  LbVORxFileName->setVisible(true);
  LbVORxFileName->setText(
      QString::fromStdString(std::filesystem::path(modelState().CURRENT_VORz_Files.ProjectFile).filename().string()));
  // The parent is preferred, with the main window from the shared state as the fallback. With
  // neither, the dialog is not moved here and only fitIntoScreen acts on its position.
  if (QWidget* main = parentWidget() ? parentWidget() : shellUiState().frm_vorMain)
    move(main->geometry().center() - rect().center());
  // Over a main window near the screen's edge, the centred box stays on the screen.
  vz::dialogs::fitIntoScreen(this);
  QDialog::showEvent(event);
}

// Checks run in a fixed order: an empty request without attachment is refused first, then the file
// is written, and only then do missing settings stop the sending. False means that no sending was
// started.
bool Tfrm_SendEmail::BbSendEmailClick() {
  const std::string text =
      Support_Request_Text(EEmailAddress->text().toStdString(), MEmailNotes->toPlainText().toStdString());
  const std::string project = modelState().CURRENT_VORz_Files.ProjectFile;
  const std::filesystem::path request = Support_Request_File(project);
  std::string error;
  const TSupportMailSettings settings = supportSettings(&error);
  const bool attach = CBAttachVORxFile->isChecked();
  if (!attach && text.empty()) {
    vz::os::ShowErrCodeMsg_and_LOG_2("Вы пытаетесь отправить в техподдержку (" + settings.SUPPORT_MAILBOX +
                                         ")\nпустое письмо без вложенного файла VORx-проекта. Это нецелесообразно",
                                     true);
    writeRequest(request, text);
    return false;
  }
  if (!writeRequest(request, text)) {
    vz::os::ShowMessage_and_LOG("Не удалось записать файл обращения: " + request.string());
    return false;
  }
  // Without the user's own mailbox settings nothing can be sent; the
  // request stays in its file for the next try.
  if (!error.empty()) {
    vz::os::ShowMessage_and_LOG(error);
    return false;
  }
  if (attach) {
    // The project is saved before the request starts, so that the attached file can hold the
    // current state of the tables and options and not just the last save.
    if (vz::model::Write_ALL_Grids_and_Options_To_VORz_File(project) < 0) vz::os::ShowMessage_and_LOG("ERROR SAVE");
    return Start_Support_Mail_Request(request, project, settings);
  }
  return Start_Support_Mail_Request(request, SUPPORT_NO_ATTACHMENT, settings);
}

// Registers a reporter that may be called from any thread. From the GUI thread, or without an
// application object, the notice is shown directly; from another thread it is queued to the
// application's thread and the caller blocks until it has been closed.
void installSupportStatusBox() {
  Set_Support_Status_Reporter([](const std::string& text) {
    auto show = [text] { vz::os::currentDialogPresenter().showNotice("", text); };
    QCoreApplication* app = QCoreApplication::instance();
    // A blocking queued call to one's own thread would deadlock, hence the direct call. For the
    // same reason the GUI thread must keep handling events while a worker reports, and must not
    // wait for that worker.
    if (!app || QThread::currentThread() == app->thread()) show();
    else QMetaObject::invokeMethod(app, show, Qt::BlockingQueuedConnection);
  });
}

}  // namespace vz::shell::ui

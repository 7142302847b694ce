/*
 * Answers the message calls of the programs with modal Qt message boxes. Each entry point calls
 * ready() first and then goes to one of two helpers: okBox for plain notices, askBox for a set of
 * buttons. askBox turns the button mask into Qt buttons and the pressed one back into an os::mr
 * result.
 */
#include "graphview/ui/notice_presenter.h"

#include <QApplication>
#include <QMessageBox>

namespace vz::graphview::ui {

namespace {

QString qs(std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

/// The programs' texts break lines with a carriage return, too.
QString shownText(std::string_view s) {
  QString t = qs(s);
  // The pair has to go first: replacing lone returns before it would turn "a\r\nb" into two line
  // breaks.
  t.replace("\r\n", "\n");
  t.replace('\r', '\n');
  return t;
}

QString captionOr(std::string_view caption) {
  return caption.empty() ? QCoreApplication::applicationName() : qs(caption);
}

int okBox(std::string_view caption, std::string_view text) {
  QMessageBox box(QMessageBox::NoIcon, captionOr(caption), shownText(text), QMessageBox::Ok);
  box.exec();
  // The result is mrOK however the box was closed.
  return os::mrOK;
}

int askBox(std::string_view caption, std::string_view text, os::TMsgDlgButtons buttons) {
  QMessageBox::StandardButtons qb;
  if (buttons & os::mbYes) qb |= QMessageBox::Yes;
  if (buttons & os::mbNo) qb |= QMessageBox::No;
  if (buttons & os::mbCancel) qb |= QMessageBox::Cancel;
  if (buttons & os::mbIgnore) qb |= QMessageBox::Ignore;
  // A mask with none of the four buttons above still needs a way out, so the box gets OK.
  if (!qb) qb = QMessageBox::Ok;
  QMessageBox box(QMessageBox::Question, captionOr(caption), shownText(text), qb);
  switch (box.exec()) {
    case QMessageBox::Yes:
      return os::mrYes;
    case QMessageBox::No:
      return os::mrNo;
    case QMessageBox::Cancel:
      return os::mrCancel;
    case QMessageBox::Ignore:
      return os::mrIgnore;
    default:
      // OK ends up here, including the one added for an otherwise empty set.
      return os::mrOK;
  }
}

}  // namespace

// An empty mask gives a notice without an icon, any other mask a question. The dialog type and the
// last argument have no influence.
int PlainMessageBoxPresenter::showDialog(std::string_view caption, std::string_view text, os::TMsgDlgType,
                                         os::TMsgDlgButtons buttons, int) {
  ready();
  return buttons ? askBox(caption, text, buttons) : okBox(caption, text);
}
void PlainMessageBoxPresenter::showNotice(std::string_view caption, std::string_view text) {
  ready();
  okBox(caption, text);
}
int PlainMessageBoxPresenter::askQuestion(std::string_view caption, std::string_view text, os::TMsgDlgButtons buttons) {
  ready();
  // Unlike showDialog, an empty mask still shows the question icon, with OK as the only button.
  return askBox(caption, text, buttons);
}
int PlainMessageBoxPresenter::messageBox(std::string_view caption, std::string_view text, int) {
  ready();
  // The integer argument is ignored, so the caller gets mrOK whatever it asked for.
  return okBox(caption, text);
}

}  // namespace vz::graphview::ui

#include "workbench/shell/ui/memo_fix_font.h"

#include "workbench/shell/ui/shell_ui_state.h"

#include <QEvent>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vz::shell::ui {

Tfrm_MemoFixFont::Tfrm_MemoFixFont() {
  setObjectName(QStringLiteral("frm_MemoFixFont"));
  setWindowTitle(QStringLiteral("Заметки к проекту (вкладка <Параметры VORTENA>)"));
  setMinimumSize(589, 449);
  auto* layout = new QVBoxLayout(this);
  mMessageFixFont = new QPlainTextEdit(this);
  mMessageFixFont->setObjectName(QStringLiteral("mMessageFixFont"));
  mMessageFixFont->setReadOnly(true);
  mMessageFixFont->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  mMessageFixFont->installEventFilter(this);
  layout->addWidget(mMessageFixFont);
  auto* row = new QHBoxLayout();
  row->addStretch();
  bbMessageFixFont = new QPushButton(QStringLiteral("Закрыть"), this);
  bbMessageFixFont->setObjectName(QStringLiteral("bbMessageFixFont"));
  bbMessageFixFont->setDefault(true);
  row->addWidget(bbMessageFixFont);
  layout->addLayout(row);
  QObject::connect(bbMessageFixFont, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
}

void Tfrm_MemoFixFont::setVisible(bool visible) {
  // The font is looked for when the window is first shown, before its size
  // is worked out: finding out whether the wanted face exists costs a search
  // of the system's fonts, and most runs never show this window.
  if (visible && !m_fontChosen) {
    m_fontChosen = true;
    QFont font(QStringLiteral("Lucida Console"));
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    if (!QFontInfo(font).fixedPitch()) font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mMessageFixFont->setFont(font);
  }
  QDialog::setVisible(visible);
}

void Tfrm_MemoFixFont::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    close();
    return;
  }
  QDialog::keyPressEvent(event);
}

bool Tfrm_MemoFixFont::eventFilter(QObject* watched, QEvent* event) {
  // Escape closes the window also when it is pressed in the memo.
  if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    close();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void MemoFixFont_Load(const QPlainTextEdit& source, bool readOnly) {
  auto& st = shellUiState();
  if (!st.frm_MemoFixFont) st.frm_MemoFixFont = new Tfrm_MemoFixFont();
  st.frm_MemoFixFont->mMessageFixFont->setPlainText(source.toPlainText());
  st.frm_MemoFixFont->mMessageFixFont->setReadOnly(readOnly);
}

}  // namespace vz::shell::ui

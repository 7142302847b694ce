#include "workbench/board/ui/ktm_window.h"

#include "workbench/board/board_actions.h"
#include "workbench/board/board_state.h"
#include "workbench/board/oper_frame.h"
#include "workbench/board/ui/board_ui_state.h"
#include "workbench/board/ui/entity_popup_menu.h"
#include "workbench/board/ui/ktm_config_window.h"
#include "workbench/board/ui/make_dims_dialog.h"
#include "workbench/board/ui/symbol_params_dialog.h"
#include "workbench/board/ui/tool_palette.h"
#include "workbench/os/ini_file.h"
#include "workbench/os/log.h"

#include <QAction>
#include <QBuffer>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

namespace vz::board::ui {

bool QtPictureBitmap::SaveToPNG(const std::string& fileName) {
  // Encoded in memory and written whole through a file beside it: the image
  // writer alone reports success for a file the disk cut short, and a failed
  // write must leave no picture (or the old one) behind.
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!m_bitmap.Image().save(&buffer, "PNG")) {
    vz::os::logError("Эскиз не записан: " + fileName + ": не удалось построить изображение PNG");
    return false;
  }
  std::string error;
  if (!vz::os::writeFileAtomically(fileName, std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())),
                                   &error)) {
    vz::os::logError("Эскиз не записан: " + error);
    return false;
  }
  return true;
}

/// The strip under the board: the window state's cells, painted.
class DimStripWidget : public QWidget {
 public:
  DimStripWidget(TKtmWindow& w, QWidget* parent) : QWidget(parent), m_w(w) {
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, toQColor(TDimParamsStrip::STRIP_COLOR));
    setPalette(p);
  }
  void refit() {
    QImage probe(1, 1, QImage::Format_RGB32);
    QPainter p(&probe);
    QtBoardCanvas c(p);
    setFixedHeight(std::max(m_w.Strip.Height(c, width()), m_w.Strip.BigFont + 12));
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    QtBoardCanvas c(p);
    m_w.Strip.Draw(c, width(), 0, false);
  }
  void resizeEvent(QResizeEvent*) override { refit(); }
  void wheelEvent(QWheelEvent* e) override {
    if (m_w.Strip.MouseWheel(e->modifiers() & Qt::ControlModifier, e->angleDelta().y())) refit();
  }

 private:
  TKtmWindow& m_w;
};

namespace {

// The lamp of the status line by its tag; an unknown tag keeps the last colour.
QString lampStyle(int tag, const QString& previous) {
  switch (tag) {
    case STATUS_IDLE:
      return QString();
    case STATUS_WARN:
      return QStringLiteral("background: #FFFF00;");
    case STATUS_ERROR:
      return QStringLiteral("background: #FF0000;");
    case STATUS_PROMPT:
      return QStringLiteral("background: #C0DCC0;");
    default:
      return previous;
  }
}

}  // namespace

Tfrm_KTM::Tfrm_KTM(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("frm_KTM"));
  setWindowTitle(QStringLiteral("Плато КТМ"));
  resize(DESIGN_WIDTH, DESIGN_HEIGHT);
  m_popup = new KtmEntityPopupMenu(*this, this);
  boardUiState().EntityLabelPopup = [this](TEntityLabel& label, QPoint at) { m_popup->OpenFor(label, at); };

  auto* left = new QGroupBox(QStringLiteral("Операции"), this);
  auto* leftLayout = new QVBoxLayout(left);
  m_opers = new QListWidget(left);
  m_opers->setObjectName(QStringLiteral("rgOpers"));
  m_opers->addItem(QString::fromUtf8(DRAWING_ALIAS));
  leftLayout->addWidget(m_opers);
  auto* save = new QPushButton(QStringLiteral("Сохранить"), left);
  save->setObjectName(QStringLiteral("btExportToETAPS_TABLE"));
  auto* saveAction = new QAction(QStringLiteral("Сохранить"), this);
  saveAction->setObjectName(QStringLiteral("actSaveCurrentOper"));
  QObject::connect(saveAction, &QAction::triggered, this, [this] { actSaveCurrentOperExecute(); });
  QObject::connect(save, &QPushButton::clicked, saveAction, &QAction::trigger);
  addAction(saveAction);
  leftLayout->addWidget(save);
  left->setFixedWidth(160);
  QObject::connect(m_opers, &QListWidget::currentRowChanged, this, [this](int row) {
    if (!m_updatingList) SetOperIndex(row);
  });

  m_box = new KtmScrollBoxWidget(this);
  m_box->setObjectName(QStringLiteral("VORScrollBox"));
  m_strip = new DimStripWidget(*this, this);
  m_strip->setObjectName(QStringLiteral("pnlUnder"));

  auto* right = m_right = new QToolBar(this);
  right->setObjectName(QStringLiteral("tb_KTM_1"));
  right->setOrientation(Qt::Vertical);
  // Top to bottom as the board's commands have always stood; each button
  // carries its action's name.
  addCommand(right, "sb_tLoadOpenSCAD", "ac_LoadOpenSCAD", "OpenSCAD",
             "Загрузить 3D-модель эскиза (тело вращения) в систему openSCAD.", [this] { ac_LoadOpenSCADExecute(); });
  addCommand(right, "SpeedButton10", "ac_LoadOffice", "Офис", "Загрузка проколоа расчета и КТМ-графики в офисный пакет",
             [this] {
               const int keep = OperIndex();
               if (OnLoadOffice) OnLoadOffice();
               SetOperIndex(keep);
             });
  addCommand(right, "sb_LoadCAD", "ac_LoadCAD", "CAD",
             "Загрузить модель размерной структуры эскиза в выбранную CAD-систему.",
             [this] { ac_LoadCADExecute(std::max(OperIndex(), 0)); });
  addCommand(right, "sb_IncreaseOperFrameScale", "ac_IncreaseOperFrameScale", "+",
             "Увеличить масштаб эскиза на плато КТМ.", [this] { Change_KTM_Frame_Scale(KTM_ZoomStep); });
  addCommand(right, "sb_ReduceOperFrameScale", "ac_ReduceOperFrameScale", "-", "Уменьшить масштаб эскиза на плато КТМ.",
             [this] { Change_KTM_Frame_Scale(-KTM_ZoomStep); });
  addCommand(right, "sb_CalibrateScaleAllOpers", "ac_CalibrateScaleAllOpers", "=",
             "Выставить масштаб эскизов всех операций по текущему эскизу на плато КТМ.",
             [this] { CalibrateScaleAllOpers(); });
  m_acSurfIDs = addCommand(right, "sb_SurfsIDvisibleOnOff", "ac_SurfsIDvisibleOnOff", "ID",
                           "Показать/Скрыть идентификаторы поверхностей.", [this] { ToggleSurfIDs(); });
  m_acDims = addCommand(right, "sb_DIMsVisibleOnOff", "ac_DIMsVisibleOnOff", "Размеры", "Показать/Скрыть размеры.",
                        [this] { ToggleDims(); });
  m_acBiens = addCommand(right, "sb_BIENsVisibleOnOff", "ac_BIENsVisibleOnOff", "Биения",
                         "Показать/Скрыть отклонения расположения поверхностей.", [this] { ToggleBiens(); });
  m_acStrip = addCommand(right, "sb_DIMs_NOM_BO_HOpnlVisibleOnOff", "ac_DIMs_NOM_BO_HOpnlVisibleOnOff", "Параметры",
                         "Показать/Скрыть панель параметров размеров.",
                         [this] { Set_DimParams_Strip_Visible(!Is_DimParams_Strip_Visible()); });
  addCommand(right, "sb_KTM_config", "ac_KTM_config", "Настройка", "Настройка визуального представления объектов",
             [] { KtmActions().ac_KTM_configExecute(); });
  addCommand(right, "sb_ShowMainForm", "ac_ShowMainForm", "Главная", "Вернуться в главную систему.", [this] {
    if (OnShowMainForm) OnShowMainForm();
  });
  right->addSeparator();
  auto* second = m_second = new QToolBar(this);
  second->setObjectName(QStringLiteral("tbKTM_2"));
  second->setOrientation(Qt::Vertical);
  // The palette button has no action of its own: its click is the handler.
  addCommand(second, "sb_ToolBar", "sb_ToolBar", "Панель", "Показать/Скрыть панель инструментов",
             [this] { ac_ToolBarExecute(); });
  // Stepping through the operations and picking any entity for its popup have no buttons: keys do it.
  struct Key {
    const char* name;
    const char* caption;
    QKeySequence key;
    std::function<void()> run;
  };
  const Key keys[] = {
      {"ac_KTM_NextOper", "Следующая оп.", QKeySequence(Qt::Key_PageDown),
       [] { KtmActions().ac_KTM_Next_Prev_Operation_Execute_Via_ActionTag(1); }},
      {"ac_KTM_PrevOper", "Предыдщая оп.", QKeySequence(Qt::Key_PageUp),
       [] { KtmActions().ac_KTM_Next_Prev_Operation_Execute_Via_ActionTag(-1); }},
      {"ac_AnyEntitySelect", "ac_EntitySelect", QKeySequence(Qt::Key_F2),
       [] { KtmActions().ac_AnyEntitySelectExecute(); }},
      {"ac_KTM_Help", "Справка", QKeySequence(Qt::Key_F1), [this] {
         if (OnShowHelp) OnShowHelp();
       }},
  };
  for (const Key& k : keys) {
    auto* a = new QAction(QString::fromUtf8(k.caption), this);
    a->setObjectName(QString::fromUtf8(k.name));
    a->setShortcut(k.key);
    QObject::connect(a, &QAction::triggered, this, [run = k.run] { run(); });
    addAction(a);
  }

  m_palette = new Tfrm_objects_manage_tools(this);
  m_palette->Commands = Tfrm_objects_manage_tools::BoardCommands();
  m_params = new Tfrm_base_bien_rzra_edit(this);
  m_makeDims = new Tfrm_MakeDims(this);
  TKtmActions& actions = KtmActions();
  actions.Popup.OpenAtLabel = [this](TEntityLabel& l) {
    m_popup->exec(m_box->mapToGlobal(QPoint(l.Left() + 2 * l.Width(), l.Top() + 2 * l.Height())));
  };
  actions.Dialogs.SymbolEdit = [this](TBaseBienRzRaDialog& d) { return m_params->Edit(d); };
  actions.Dialogs.MakeDims = [this](TMakeDimsDialog& d) { return m_makeDims->Edit(d); };
  actions.ToggleToolPalette = [this] { ac_ToolBarExecute(); };
  actions.ShowConfig = [this] {
    if (OnShowConfig) return OnShowConfig();
    // One configuration window, made at its first opening and reused.
    if (!m_config) m_config = new Tfrm_KTM_config(this);
    m_config->exec();
  };
  for (QAction* a : {m_acSurfIDs, m_acDims, m_acBiens, m_acStrip}) a->setCheckable(true), a->setChecked(true);

  auto* status = new QWidget(this);
  status->setObjectName(QStringLiteral("stbarKTM"));
  auto* statusLayout = new QHBoxLayout(status);
  statusLayout->setContentsMargins(2, 0, 2, 0);
  m_lamp = new QLabel(status);
  m_lamp->setFixedSize(40, 18);
  m_statusText = new QLabel(status);
  QFont bold = m_statusText->font();
  bold.setBold(true);
  m_statusText->setFont(bold);
  // A long sentence is cut at the window's edge, never widens the window
  // past its screen; the whole of it is the label's tooltip.
  m_statusText->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  m_statusText->setMinimumWidth(0);
  statusLayout->addWidget(m_lamp);
  statusLayout->addWidget(m_statusText, 1);

  auto* centre = new QVBoxLayout;
  centre->addWidget(m_box, 1);
  centre->addWidget(m_strip);
  auto* row = new QHBoxLayout;
  row->addWidget(left);
  row->addLayout(centre, 1);
  row->addWidget(right);
  row->addWidget(second);
  auto* top = new QVBoxLayout(this);
  top->setContentsMargins(2, 2, 2, 2);
  top->addLayout(row, 1);
  top->addWidget(status);

  m_statusTimer.setSingleShot(true);
  m_statusTimer.setInterval(KTM_STATUS_TIMER_MS);
  QObject::connect(&m_statusTimer, &QTimer::timeout, this, [this] { StatusTimerTick(); });
  boardState().KTM_ShowStatusPrompt = [this](const std::string& prompt) {
    Show_KTM_Status_Prompt(prompt, KTM_FollowUpMessage);
  };
  boardState().KTM_ClearStatus = [this] { Clear_KTM_Status(false); };
  boardState().KTM_ShowStatusError = [this](const std::string& text) { Show_KTM_Status_Error(text); };
  boardState().KTM_AppendFollowUp = [this](const std::string& tail) { KTM_FollowUpMessage += tail; };
  vz::board::boardState().Refresh_DimParams_Strip = [this] { TKtmWindow::Refresh_DimParams_Strip(); };
  boardState().KTM_PictureHook = [this](TBoardBitmap& bmp, TPoint offset) {
    Draw_DimParams_Strip_To_Canvas(bmp, offset);
  };
  // Hidden windows are laid out too: the pictures take the board area's size.
  layout()->activate();
}

Tfrm_KTM::~Tfrm_KTM() {
  auto& st = boardState();
  TKtmActions& actions = KtmActions();
  if (actions.KTM_LinkedWindow == this) actions.LinkTo_KTM_Form(nullptr);
  actions.Popup.OpenAtLabel = nullptr;
  actions.Dialogs.SymbolEdit = nullptr;
  actions.Dialogs.MakeDims = nullptr;
  actions.ToggleToolPalette = nullptr;
  actions.ShowConfig = nullptr;
  boardUiState().EntityLabelPopup = nullptr;
  st.KTM_PictureHook = nullptr;
  st.KTM_ShowStatusPrompt = nullptr;
  st.KTM_ClearStatus = nullptr;
  st.KTM_ShowStatusError = nullptr;
  st.KTM_AppendFollowUp = nullptr;
  st.Refresh_DimParams_Strip = nullptr;
  SetCurrentFrame(nullptr, true);
  KTM_Model.reset();
}

QAction* Tfrm_KTM::addCommand(QToolBar* bar, const char* button, const char* action, const char* caption,
                              const char* hint, std::function<void()> run) {
  QAction* a = bar->addAction(QString::fromUtf8(caption));
  a->setObjectName(QString::fromUtf8(action));
  a->setToolTip(QString::fromUtf8(hint));
  if (QWidget* w = bar->widgetForAction(a)) w->setObjectName(QString::fromUtf8(button));
  QObject::connect(a, &QAction::triggered, this, [run = std::move(run)] { run(); });
  return a;
}

void Tfrm_KTM::showCADExchangeWindow() {
  if (OnShowCADExchange) OnShowCADExchange();
}

std::unique_ptr<TPictureBitmap> Tfrm_KTM::CreatePicture() { return std::make_unique<QtPictureBitmap>(); }

void Tfrm_KTM::ShowWindow() {
  if (isMinimized()) showNormal();
  show();
  raise();
  activateWindow();
  // A palette left open stays above the window it serves: one hidden behind
  // another window would make the first click on «Панель» hide it unseen.
  if (m_palette->isVisible()) m_palette->raise();
}

void Tfrm_KTM::operListChanged() {
  m_updatingList = true;
  m_opers->clear();
  for (const std::string& s : OperItems()) m_opers->addItem(QString::fromStdString(s));
  m_opers->setCurrentRow(OperIndex());
  m_updatingList = false;
}

void Tfrm_KTM::switchesChanged() {
  m_acSurfIDs->setChecked(Is_SurfIDs_Visible());
  m_acDims->setChecked(Is_Dims_Visible());
  m_acBiens->setChecked(Is_Biens_Visible());
  m_acStrip->setChecked(Is_DimParams_Strip_Visible());
  m_strip->setVisible(Is_DimParams_Strip_Visible());
}

void Tfrm_KTM::statusChanged() {
  m_lamp->setStyleSheet(lampStyle(StatusTag(), m_lamp->styleSheet()));
  m_statusText->setText(QString::fromStdString(StatusText()));
  m_statusText->setToolTip(m_statusText->text());
}

void Tfrm_KTM::stripChanged() { m_strip->refit(); }

void Tfrm_KTM::statusTimerChanged(bool on) {
  if (on) m_statusTimer.start();
  else m_statusTimer.stop();
}

QPoint Tfrm_KTM::PaletteFirstPlace(const QRect& window, const QRect& rightPanel, const QSize& palette,
                                   const QRect& screen) {
  // Its left edge at the right panel's left, its top two palette heights
  // above the panel's bottom; the whole palette on the screen, as a palette
  // beyond an edge looks as if the button did nothing.
  QPoint at(window.left() + rightPanel.left(),
            window.top() + rightPanel.top() + rightPanel.height() - 2 * palette.height());
  if (!screen.isEmpty()) {
    at.setX(std::clamp(at.x(), screen.left(), std::max(screen.left(), screen.right() + 1 - palette.width())));
    at.setY(std::clamp(at.y(), screen.top(), std::max(screen.top(), screen.bottom() + 1 - palette.height())));
  }
  return at;
}

void Tfrm_KTM::ac_ToolBarExecute() {
  if (m_palette->FirstShow()) {
    QSize size = m_palette->FirstFrameSize();
    // Before its first showing the palette's frame is not known: the board
    // window's own frame stands for it, so that the whole frame is on the screen.
    if (m_palette->frameGeometry().size() == m_palette->size()) size += frameGeometry().size() - this->size();
    // The right panel holds both toolbars: the commands and the palette's button.
    const QRect panel = m_right->geometry().united(m_second->geometry());
    const QRect area = screen() ? screen()->availableGeometry() : QRect();
    const QPoint at = PaletteFirstPlace(QRect(mapToGlobal(QPoint(0, 0)), this->size()), panel, size, area);
    m_palette->Place_Tools_Palette(at.x(), at.y());
  }
  m_palette->Toggle();
}

void Tfrm_KTM::refitBoardToArea() {
  if (!KTM_Model) return;
  const TRect now{0, 0, m_box->width(), m_box->height()};
  if (now.Right <= 0 || now.Bottom <= 0 || boardState().FittedArea == now) return;
  KTM_Model->FitFramesToDrawing();
  KTM_Model->AlignOriginsToFirst();
  if (KTM_CurrentFrame) SetFrameVisible(KTM_CurrentFrame, true);
  repaintBoard();
}

QRect Tfrm_KTM::FirstGeometry(const QRect& area, const QSize& frame, const QPoint& at) {
  const QSize size(std::min(DESIGN_WIDTH, area.width() - frame.width()),
                   std::min(DESIGN_HEIGHT, area.height() - frame.height()));
  // The frame's top left corner is the window's place; it moves only as far
  // as the whole frame needs to lie inside the area.
  const int x = std::clamp(at.x(), area.left(), std::max(area.left(), area.right() + 1 - size.width() - frame.width()));
  const int y =
      std::clamp(at.y(), area.top(), std::max(area.top(), area.bottom() + 1 - size.height() - frame.height()));
  return {QPoint(x, y), size};
}

void Tfrm_KTM::fitIntoScreen() {
  const QScreen* s = screen();
  if (!s) return;
  QSize frame = frameGeometry().size() - size();
  if (frame.isEmpty() && windowType() == Qt::Window) frame = QSize(FRAME_RESERVE_WIDTH, FRAME_RESERVE_HEIGHT);
  const QRect g = FirstGeometry(s->availableGeometry(), frame, frameGeometry().topLeft());
  resize(g.size().expandedTo(minimumSizeHint()));
  move(g.topLeft());
}

void Tfrm_KTM::showEvent(QShowEvent* e) {
  // A window as large as its design does not fit a laptop's screen: the
  // second toolbar (the only road to the palette) and the status line with
  // the pick prompts would lie beyond its edges.
  if (!m_shownOnce && !e->spontaneous() && isWindow()) {
    m_shownOnce = true;
    fitIntoScreen();
    // A board built while the window was still at its design size was
    // fitted into a larger area than the user sees: it is fitted again.
    layout()->activate();
    refitBoardToArea();
  }
  QWidget::showEvent(e);
  if (m_palette->wasVisible) m_palette->show();
}

void Tfrm_KTM::hideEvent(QHideEvent* e) {
  m_palette->wasVisible = m_palette->isVisible();
  m_palette->hide();
  QWidget::hideEvent(e);
}

void Tfrm_KTM::keyPressEvent(QKeyEvent* e) {
  TKtmKey k = TKtmKey::Other;
  switch (e->key()) {
    case Qt::Key_Left:
      k = TKtmKey::Left;
      break;
    case Qt::Key_Up:
      k = TKtmKey::Up;
      break;
    case Qt::Key_Right:
      k = TKtmKey::Right;
      break;
    case Qt::Key_Down:
      k = TKtmKey::Down;
      break;
    default:
      break;
  }
  if (e->key() == Qt::Key_Escape) {
    // Esc gives the pick up, and the line that asked for it or said why the
    // last pick was refused goes with it.
    BoardKeyPress(27);
    Clear_KTM_Status(true);
  }
  FormKeyDown(k, e->modifiers() & Qt::ControlModifier);
}

}  // namespace vz::board::ui

/*
 * Builds the palette from a fixed table of buttons and controls its first placement. The
 * constructor makes two coloured bars and connects the make buttons to the public Commands member,
 * which is read at the moment of a press. The owner stores a position through Place_Tools_Palette
 * before the first showing. showEvent then lets FormShow apply that position and a computed size
 * once, and later showings leave the geometry alone.
 */
#include "workbench/board/ui/tool_palette.h"

#include "workbench/board/ui/board_canvas_qt.h"
#include "workbench/os/dialog_service.h"

#include <QHBoxLayout>
#include <QShowEvent>
#include <QToolBar>
#include <QToolButton>

namespace vz::board::ui {

namespace {

constexpr TColor kMakeBarColor = 0xC0DCC0;   // money green
// The bytes of a TColor run blue, green, red from the high end: 0xF0CAA6 is blue F0, green CA, red
// A6.
constexpr TColor kOtherBarColor = 0xF0CAA6;  // sky blue
/// The room the first showing leaves around the toolbar.
constexpr int kFirstShowMargin = 10;

// The command is a pointer to a member of TCommands, not a function, so one constant table can
// serve whatever functions an instance holds at the time.
struct TMakeButton {
  const char* name;
  const char* text;  ///< what the button shows
  const char* hint;
  std::function<void()> Tfrm_objects_manage_tools::TCommands::*command;
};
using C = Tfrm_objects_manage_tools::TCommands;
// The table order is the order on the bar. The names are the keys for Button(), so they must be
// used as they stand: the base button is "tb_MakeTechBien" although it runs MakeTechBase.
const TMakeButton kMakeButtons[] = {
    {"tb_ToolBar", "Панель", "Показать/Скрыть панель инструментов", &C::ToolBar},
    {"tb_MakeSurf", "Поверхн.",
     "Нарисовать на плато КТМ поверхность, задать ее атрибуты.\r\n"
     "С возможность ее переноса в таблицу \"Поверхности\"",
     &C::MakeSurf},
    {"tb_MakeDim", "Размер",
     "Добавить новый размер к паре выбранных поверхностей одного направления.\r\n"
     "С возможность переноса в таблицу \"Чертеж\" или \"Технология\".",
     &C::MakeDim},
    {"tb_MakeDim_XTO_COAT", "ХТО",
     "Добавить новый размер ХТО или ПОКРЫТИЯ к выбранной поверхности.\r\n"
     "С возможность переноса в таблицу \"Чертеж\" или \"Технология\".",
     &C::MakeDim_XTO_COAT},
    {"tb_MakeBien", "Биение",
     "Добавить новое отклонение расположения пары выбранных поверхностей.\r\n"
     "С возможность переноса в таблицу \"Чертеж\" или \"Технология\".",
     &C::MakeBien},
    {"tb_MakeTechBien", "База", "Создать значок базы", &C::MakeTechBase},
    {"tb_MakeRaRz", "Rz/Ra", "Создать значок шероховатости", &C::MakeRzRa},
    {"tb_MakeDims", "Группа", "Групповая простановка размеров", &C::MakeDims},
};

QToolBar* makeBar(QWidget* parent, const char* name, TColor color) {
  auto* bar = new QToolBar(parent);
  bar->setObjectName(QString::fromUtf8(name));
  bar->setOrientation(Qt::Vertical);
  bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  bar->setMovable(false);
  // A band of the bar runs the palette's whole height, its colour with it.
  bar->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
  // A child widget does not paint its own background by default, so without this the Window colour
  // set below would not show across the band.
  bar->setAutoFillBackground(true);
  QPalette p = bar->palette();
  p.setColor(QPalette::Window, toQColor(color));
  p.setColor(QPalette::Button, toQColor(color));
  bar->setPalette(p);
  return bar;
}

}  // namespace

Tfrm_objects_manage_tools::Tfrm_objects_manage_tools(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setObjectName(QStringLiteral("frm_objects_manage_tools"));
  m_make = makeBar(this, "tbMake", kMakeBarColor);
  m_other = makeBar(this, "tbOther", kOtherBarColor);
  // The owner may replace a command later: each button looks its command up when pressed.
  for (const TMakeButton& b : kMakeButtons)
    addButton(m_make, b.name, b.text, b.hint, [this, command = b.command] {
      // Calling an empty std::function throws, so the test turns a command nobody has set into a
      // press that does nothing.
      if (const auto& f = Commands.*command) f();
    });
  // The spare buttons have no command of the board; the first one names itself.
  addButton(m_other, "ToolButton6", "Action4", "", [] { os::ShowMessage_and_LOG("Action4"); });
  // An empty lambda, not an empty std::function, because addButton calls what it is given without
  // testing it.
  addButton(m_other, "ToolButton7", "Action5", "", [] {});

  auto* bands = new QHBoxLayout(this);
  bands->setContentsMargins(0, 0, 0, 0);
  bands->setSpacing(2);
  bands->addWidget(m_make);
  bands->addWidget(m_other);
  // The stretch takes the spare width when the palette is widened, so the bars stay side by side
  // at the left.
  bands->addStretch(1);
  wasVisible = isVisible();
}

void Tfrm_objects_manage_tools::addButton(QToolBar* bar, const char* name, const char* text, const char* hint,
                                          std::function<void()> run) {
  QAction* a = bar->addAction(QString::fromUtf8(text));
  a->setToolTip(QString::fromUtf8(hint));
  QObject::connect(a, &QAction::triggered, this, [run = std::move(run)] { run(); });
  // The bar creates the button widget when the action is added, so it can be named only after
  // addAction. Button() finds it by this name through a recursive child search and returns null
  // for an unknown one.
  bar->widgetForAction(a)->setObjectName(QString::fromUtf8(name));
}

QToolButton* Tfrm_objects_manage_tools::Button(const char* objectName) const {
  return findChild<QToolButton*>(QString::fromUtf8(objectName));
}

// Only stores the position; FormShow reads it, so a call after the first showing moves nothing.
void Tfrm_objects_manage_tools::Place_Tools_Palette(int left, int top) {
  m_firstLeft = left;
  m_firstTop = top;
}

void Tfrm_objects_manage_tools::Toggle() { setVisible(!isVisible()); }

void Tfrm_objects_manage_tools::showEvent(QShowEvent* e) {
  // Spontaneous show events come from the window system, for example on restoring a minimised
  // window, and must not use up the first showing.
  if (!e->spontaneous()) FormShow();
  QWidget::showEvent(e);
}

void Tfrm_objects_manage_tools::FormShow() {
  if (!m_firstShow) return;
  m_firstShow = false;
  move(m_firstLeft, m_firstTop);
  resize(firstSize());
}

QSize Tfrm_objects_manage_tools::firstSize() const {
  const QSize bar = m_make->sizeHint();
  // Twice the make bar's hint plus the margin each way: a hint of 60 by 200 gives 130 by 410.
  return {bar.width() * 2 + kFirstShowMargin, bar.height() * 2 + kFirstShowMargin};
}

QSize Tfrm_objects_manage_tools::FirstFrameSize() const { return firstSize() + (frameGeometry().size() - size()); }

}  // namespace vz::board::ui

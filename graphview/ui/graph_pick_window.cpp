/*
 * Builds the modal window in which the user picks a graph file and an output format, and connects
 * it to the pick hook. installGraphPickWindow creates one window and every call of the hook reuses
 * it: pick refills the graph list, runs the dialog and returns both indices. Button ids equal
 * positions in the lists they were made from, which lets the checked id serve as the index. The
 * configuration button stores another Graphviz tool path in the shared state and the settings,
 * then renews its hint.
 */
#include "graphview/ui/graph_pick_window.h"

#include "graphview/graphview_state.h"
#include "workbench/model/settings_file.h"
#include "workbench/model/ui/standard_icons.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QRadioButton>
#include <QStyle>
#include <QUrl>
#include <QVBoxLayout>

namespace vz::graphview::ui {

namespace {

// Passes the length along because a string_view need not end in a null character.
QString qs(std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

constexpr std::string_view kLogoHint =
    "Graphviz — открытый пакет программ визуализации графов (graphviz.org).\nЩелчок открывает страницу лицензии.";

std::string realOpenToolDialog(QWidget* parent, const std::string& title, const std::string& dir) {
  return QFileDialog::getOpenFileName(parent, QString::fromStdString(title), QString::fromStdString(dir)).toStdString();
}

// Holds the dialog function in one place for the whole process. It is returned by reference so
// that setOpenToolDialog can replace it, and starts out as the real dialog on first use.
OpenFileDialogFn& openToolDialog() {
  static OpenFileDialogFn fn = realOpenToolDialog;
  return fn;
}

QPixmap drawLogo() {
  QPixmap pm(96, 96);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(40, 60, 140), 3));
  const QPointF a(48, 18), b(22, 74), c(74, 74);
  p.drawLine(a, b);
  p.drawLine(a, c);
  p.drawLine(b, c);
  p.setBrush(QColor(120, 170, 230));
  // Drawn after the lines, so that the filled circles cover the line ends at the corners.
  for (QPointF pt : {a, b, c}) p.drawEllipse(pt, 12, 12);
  return pm;
}

}  // namespace

GraphvizLogo::GraphvizLogo(QWidget* parent) : QLabel(parent) {
  setPixmap(drawLogo());
  setCursor(Qt::PointingHandCursor);
}
// Reacts to the press itself, with whichever mouse button, and does not wait for the release.
void GraphvizLogo::mousePressEvent(QMouseEvent*) { emit clicked(); }

// An empty function brings the real dialog back, so the stored function can be called without a
// check.
void setOpenToolDialog(OpenFileDialogFn fn) { openToolDialog() = fn ? std::move(fn) : realOpenToolDialog; }

Tfrm_GraphViz::Tfrm_GraphViz(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint) {
  setWindowTitle("Визуализация графов размерных связей");
  setFixedSize(932, 531);

  rgGV = new QGroupBox("Сформированные системой файлы описания графов (DOT)", this);
  auto* graphList = new QVBoxLayout(rgGV);
  // This stretch has to stay the last item: it pushes the buttons to the top, and pick counts on
  // it when inserting.
  graphList->addStretch();
  m_graphButtons = new QButtonGroup(this);

  rgEXTlist = new QGroupBox("Выбор формата представления файла графа", this);
  rgEXTlist->setToolTip("Выбор формата файла представления графа.\r\nxdot=json");
  auto* formatGrid = new QGridLayout(rgEXTlist);
  m_formatButtons = new QButtonGroup(this);
  for (std::size_t i = 0; i < GRAPH_PICK_FORMATS.size(); ++i) {
    auto* b = new QRadioButton(qs(GRAPH_PICK_FORMATS[i]), rgEXTlist);
    // The id is the index in GRAPH_PICK_FORMATS, which selectedFormat later returns. Without it Qt
    // would hand out negative ids of its own.
    m_formatButtons->addButton(b, int(i));
    // Index 4, for example, lands in row 1, column 1.
    formatGrid->addWidget(b, int(i) / 3, int(i) % 3);  // three columns, row by row
  }
  // Needs at least one entry in GRAPH_PICK_FORMATS, since button(0) would be null otherwise.
  m_formatButtons->button(0)->setChecked(true);

  btLoad = new QPushButton("&Загрузить", this);
  btLoad->setDefault(true);
  btCancel = new QPushButton("Отмена", this);
  connect(btLoad, &QPushButton::clicked, this, &QDialog::accept);
  connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);

  imgGraphViz = new GraphvizLogo(this);
  imgGraphViz->setToolTip(qs(kLogoHint));
  connect(imgGraphViz, &GraphvizLogo::clicked, this, [this] { imgGraphVizClick(); });
  lGraphViz = new QLabel("GraphViz", this);
  QFont f("Lucida Sans Unicode");
  f.setBold(true);
  f.setPixelSize(25);
  lGraphViz->setFont(f);
  lGraphViz->setToolTip(qs(kLogoHint));

  sbConfig = new QToolButton(this);
  sbConfig->setAutoRaise(true);
  sbConfig->setIcon(vz::model::ui::standardIcon(style(), QStyle::SP_FileDialogDetailedView));
  sbConfig->setIconSize(QSize(48, 48));
  sbConfig->setToolTip(qs(GRAPHVIZ_CONFIG_HINT));
  connect(sbConfig, &QToolButton::clicked, this, [this] { sbConfigClick(); });

  auto* side = new QVBoxLayout;
  side->addWidget(imgGraphViz, 0, Qt::AlignHCenter);
  side->addWidget(lGraphViz, 0, Qt::AlignHCenter);
  side->addStretch();
  side->addWidget(sbConfig, 0, Qt::AlignHCenter);
  auto* main = new QVBoxLayout;
  main->addWidget(rgGV, 1);
  main->addWidget(rgEXTlist);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btLoad);
  buttons->addWidget(btCancel);
  main->addLayout(buttons);
  auto* top = new QHBoxLayout(this);
  top->addLayout(main, 1);
  top->addLayout(side);

  // Comes last because it reads the tooltip that was set on sbConfig above.
  FormCreate();
}

void Tfrm_GraphViz::FormCreate() {
  // Keeps the hint as first written. Later hints start from this text and not from the one on
  // show, so a change of tool does not build on an earlier result.
  ConfigHintBase = sbConfig->toolTip().toStdString();
  rebuildHint();
}

void Tfrm_GraphViz::rebuildHint() { sbConfig->setToolTip(QString::fromStdString(graphVizConfigHint(ConfigHintBase))); }

// The window outlives a single pick, so the buttons of the last call are removed first and ids
// start again at 0. The format chosen last time stays selected.
GraphPickChoice Tfrm_GraphViz::pick(const std::vector<GraphFileItem>& items) {
  // buttons() returns a list of its own, so removing buttons from the group does not disturb the
  // loop. Deleting a button also takes it out of the layout.
  for (QAbstractButton* b : m_graphButtons->buttons()) {
    m_graphButtons->removeButton(b);
    delete b;
  }
  for (std::size_t i = 0; i < items.size(); ++i) {
    auto* b = new QRadioButton(QString::fromStdString(items[i].caption), rgGV);
    m_graphButtons->addButton(b, int(i));
    auto* list = static_cast<QVBoxLayout*>(rgGV->layout());
    // With two buttons present the layout counts 3 items, so the new one goes in at index 2 and
    // the stretch moves to 3.
    list->insertWidget(list->count() - 1, b);  // above the closing stretch
  }
  // An empty list has no button 0; nothing is checked then and selectedGraph returns -1.
  if (!items.empty()) m_graphButtons->button(0)->setChecked(true);
  if (parentWidget()) move(parentWidget()->geometry().center() - rect().center());
  GraphPickChoice choice;
  choice.accepted = exec() == QDialog::Accepted;
  // Both indices are filled in after a cancel too, so the caller has to look at accepted before
  // using them.
  choice.fileIndex = selectedGraph();
  choice.formatIndex = selectedFormat();
  return choice;
}

void Tfrm_GraphViz::sbConfigClick() {
  const std::string& tool = graphviewState().GraphVizUtilPath;
  // "/usr/bin/dot" gives "/usr/bin/". Without a slash find_last_of returns npos, npos + 1 wraps to
  // 0 and the folder is empty.
  std::string dir = tool.substr(0, tool.find_last_of('/') + 1);
  std::string file = openToolDialog()(this, "Выбор утилиты пакета GraphViz", dir);
  // A cancelled dialog leaves path, setting and hint as they were.
  if (file.empty()) return;
  // The state takes the value returned by the settings call, not the chosen name itself. The hint
  // is rebuilt only after this.
  graphviewState().GraphVizUtilPath = model::SetVORTENARegistryValueUTF8(GRAPHVIZ_SETTING_KEY, file);
  rebuildHint();
}

void Tfrm_GraphViz::imgGraphVizClick() { QDesktopServices::openUrl(QUrl(qs(GRAPHVIZ_LICENCE_URL))); }

Tfrm_GraphViz* installGraphPickWindow(QWidget* mainWindow) {
  auto* window = new Tfrm_GraphViz(mainWindow);
  // The hook keeps a bare pointer, so it may be called only while the window lives. Given a main
  // window, that one owns the pick window as its Qt parent and deletes it.
  setGraphPickHook([window](const std::vector<GraphFileItem>& items) { return window->pick(items); });
  return window;
}

}  // namespace vz::graphview::ui
